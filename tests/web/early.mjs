// Input made before the game is ready. The page is drawn, and its age list
// usable, before its script and module arrive: the test's server holds them
// back, as a slow network would. An age chosen by keys and a click on Set
// before the script has run, or Return on Set before the module has, start
// exactly one game at that age once they arrive: the press is neither lost
// nor doubled, and a click where the play button will be is no play. The
// page asks for its banner from its head, before its style is applied, and
// for its script, module and later style only once its first paint is shown.
// A page script the network loses is a game that cannot start: the fatal box
// says so, and New game loads the page again. With scripts off the window is
// drawn as the table says and says what it needs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
    check, checkEnded, checkEqual, checkStartState, clickDialogButton, kLoadFailedLines, launchChromium, log, poll,
    readDialog, recordedNews, recordNews, runGroup, sleep, snapshot, startNews, waitForNewGame, waitForReady, withBrowser,
} from './harness.mjs';
import { serve } from './serve.mjs';
import { checkLayout } from './checks.mjs';

const kScript = /\/quindor\.js$/;
const kModule = /\/quindor\.wasm$/;

// Opens the page while the server holds back what `holdBack` matches, and
// waits until the window is drawn and the held files are asked for.
async function openHeldBack(browser, site, holdBack, held) {
    const server = await serve(site, { holdBack });
    const page = await browser.newPage();
    page.goto(server.url).catch(() => {}); // settles only once the held files come
    await poll(page, () => {
        const list = document.getElementById('ageCombo');
        return list && list.options.length === 83 && document.getElementById('MainFrm').getBoundingClientRect().width > 0;
    }, null, 'the window drawn before its script and module');
    const end = Date.now() + 60_000;
    while (!held.every((path) => server.waiting().includes(path))) {
        check(Date.now() < end, `the page never asked for ${held.join(', ')}; held: ${server.waiting().join(', ')}`);
        await sleep(25);
    }
    return { server, page };
}

// Still the start after the held-back input: the age panel with the age
// chosen, no box, no game.
async function checkNothingYet(page, age, what) {
    const state = await snapshot(page);
    check(state.agePanel && !state.gamePanel && state.dialogs.length === 0 && state.year === '',
        `${what}: the page changed before the game was there: ${JSON.stringify(state)}`);
    checkEqual(state.age, String(age), `${what}: the age chosen`);
}

// Once released: one game at `age`, announced once, no year played, no reminder.
async function checkOneGame(page, age, what) {
    await waitForReady(page);
    const state = await waitForNewGame(page, age);
    await sleep(500); // time for a doubled press to show
    const news = await recordedNews(page);
    checkEqual(news, [startNews({ year: Number(state.year), age })], `${what}: the news once the game is there`);
    const after = await snapshot(page);
    checkEqual(after.year, state.year, `${what}: the year (no year played)`);
    checkEqual(after.dialogs, [], `${what}: the boxes open`);
}

// Lets the held files come, checks the one game they start, and closes.
async function releaseAndCheckOneGame(page, server, age, what) {
    server.release();
    await checkOneGame(page, age, what);
    log(`released: one game at ${age}, announced once, no year played, no reminder`);
    await page.close();
    await server.stop();
}

runGroup('WebEarlyInput', async ({ site, layout }) => {
    await withBrowser(launchChromium, async (browser) => {
        // Before the script: keys choose the age, the mouse clicks Set, and
        // then where the play button will be.
        const { server, page } = await openHeldBack(browser, site, /\/quindor\.(js|wasm)$/, ['/quindor.js']);
        await checkStartState(page);
        for (let i = 0; i < 3; i++) {
            await page.keyboard.press('ArrowDown');
        }
        await page.click('#ageCommand');
        const play = layout.control('play').windowRect;
        const origin = await page.evaluate(() => {
            const r = document.getElementById('MainFrm').getBoundingClientRect();
            return { x: r.left, y: r.top };
        });
        await page.mouse.click(origin.x + play.left + play.width / 2, origin.y + play.top + play.height / 2);
        await checkNothingYet(page, 20, 'before the script');
        checkEqual(await page.evaluate(() => window.quindorEarly.map((press) => press.id)), ['ageCommand'],
            'the presses kept before the script');
        await recordNews(page);
        log(`before the script (held: ${server.waiting().join(', ')}): Down x3 chose 20, a click on Set and one ` +
            'where the play button will be; nothing changed');
        await releaseAndCheckOneGame(page, server, 20, 'a click on Set before the script');
    });

    await withBrowser(launchChromium, async (browser) => {
        // The script there, the module not: Tab to Set, Return.
        const { server, page } = await openHeldBack(browser, site, kModule, ['/quindor.wasm']);
        check(!kScript.test(server.waiting().join(' ')), 'the script is not held back');
        await poll(page, () => window.quindorEarly === null && typeof window.quindorReady === 'object', null,
            'the page\'s script to take over');
        for (let i = 0; i < 5; i++) {
            await page.keyboard.press('ArrowDown');
        }
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        await checkNothingYet(page, 22, 'before the module');
        await recordNews(page);
        log('before the module: Down x5 chose 22, Tab, Return on Set; nothing changed');
        await releaseAndCheckOneGame(page, server, 22, 'Return on Set before the module');
    });

    await withBrowser(launchChromium, async (browser) => {
        // The first screen has the page to itself until it is on screen:
        // the rest of the style, the script and the module are asked for only
        // after the browser reports the first paint shown. Three first visits,
        // each in a fresh context: the order once is no proof of the rule.
        // The banner, the first screen's picture, is asked for once, by the
        // page's head, not when the style is first applied to the window.
        const server = await serve(site);
        const later = ['quindor.css', 'quindor.js', 'quindor.wasm'];
        const seen = [];
        for (let visit = 1; visit <= 3; visit++) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.goto(server.url, { waitUntil: 'load' });
            await waitForReady(page);
            const times = await page.evaluate((files) => {
                const paint = performance.getEntriesByName('first-contentful-paint')[0];
                const resources = performance.getEntriesByType('resource')
                    .map((entry) => ({ path: new URL(entry.name).pathname, by: entry.initiatorType, at: entry.startTime }));
                const asked = (file) => resources.filter((entry) => entry.path === `/${file}`).map((entry) => entry.at);
                const banners = resources.filter((entry) => entry.path.startsWith('/banner'))
                    .map((entry) => ({ path: entry.path, by: entry.by }));
                return { paint: paint ? paint.startTime : null, asked: files.map(asked), banners };
            }, later);
            check(times.paint !== null, `visit ${visit}: Chromium reported no first contentful paint`);
            checkEqual(times.banners, [{ path: '/banner.webp', by: 'link' }],
                `visit ${visit}: the banners asked for at 1x, and by what`);
            later.forEach((file, i) => {
                checkEqual(times.asked[i].length, 1, `visit ${visit}: the page's requests for ${file}`);
                check(times.asked[i][0] > times.paint, `visit ${visit}: ${file} was asked for ` +
                    `${times.asked[i][0].toFixed(1)} ms after the navigation, before the first paint was shown ` +
                    `(${times.paint.toFixed(1)} ms)`);
            });
            seen.push(`${times.paint.toFixed(0)} ms / ${Math.min(...times.asked.flat()).toFixed(0)} ms`);
            await context.close();
        }
        log(`the later files asked for after the first paint was shown (first paint / first later request): ` +
            seen.join(', '));
        await server.stop();
    });

    await withBrowser(launchChromium, async (browser) => {
        // The page script lost on the way (the site without it): the fatal
        // box with the page's own text, the ended page once it is closed, and
        // New game loads the page again, which plays once the script is there.
        const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'quindor-no-script-'));
        try {
            fs.cpSync(site, copy, { recursive: true });
            fs.rmSync(path.join(copy, 'quindor.js'));
            const server = await serve(copy);
            const page = await browser.newPage();
            await page.goto(server.url, { waitUntil: 'load' });
            await poll(page, () => document.getElementById('fatalDialog').open, null, 'the fatal box without the page script');
            const box = await readDialog(page, 'fatalDialog');
            checkEqual([box.modal, box.title, box.textLines, box.buttons, box.focus],
                [true, 'Quindor', kLoadFailedLines, ['OK'], 'OK'],
                'the fatal box without the page script: modal, title, text, buttons and focus');
            await clickDialogButton(page, 'fatalDialog', 'OK');
            await checkEnded(page);
            checkEqual(await page.evaluate(() => document.activeElement.id), 'newGame', 'the focus on the ended page');
            fs.copyFileSync(path.join(site, 'quindor.js'), path.join(copy, 'quindor.js'));
            await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.keyboard.press('Enter')]);
            await waitForReady(page);
            await checkStartState(page);
            log('without the page script: the fatal box, OK, the ended page; New game by Return loaded the page ' +
                'again, which started once the script was there');
            await page.close();
            await server.stop();
        } finally {
            fs.rmSync(copy, { recursive: true, force: true });
        }
    });

    await withBrowser(launchChromium, async (browser) => {
        // No scripts at all: the window as the table says, the note, the ages.
        const server = await serve(site);
        const page = await browser.newPage();
        await page.setJavaScriptEnabled(false);
        await page.goto(server.url, { waitUntil: 'load' });
        await checkLayout(page, layout, { what: 'scripts off, age panel' });
        const note = await page.evaluate(() => {
            const p = document.querySelector('.noscript');
            return p && p.getClientRects().length > 0 ? p.innerText.trim() : null;
        });
        check(note, 'with scripts off the page says it needs them');
        const age = () => page.evaluate(() => document.getElementById('ageCombo').value);
        const before = Number(await age());
        await page.focus('#ageCombo');
        await page.keyboard.press('ArrowDown');
        checkEqual(Number(await age()), before + 1, 'the age after Down with scripts off');
        log(`scripts off: the window at its table rectangles, "${note}", Down in the age list from ${before} ` +
            `to ${before + 1}`);
        await page.close();
        await server.stop();
    });
});
