// The game in WebKit, the engine of every browser on an iPhone or an iPad and
// of Safari on a Mac: WebKitGTK's MiniBrowser driven over W3C WebDriver
// (webkit-browser.mjs), played with WebDriver's element clicks and key
// presses, checked by the same in-page functions as in Chromium:
// - desktop: the window at 1x and at 2x against the layout table, the @2x
//   pictures at 2x, the fonts loaded, the head (title, icons, manifest), the
//   module fetched once; on a desktop with room, the window drawn larger;
//   the keyboard start (the reminder, an age by keys, Tab, Return), lost
//   years by clicks with their exact texts and the live region's news;
// - game: a game to a win, Yes, a second win, No, the ended page and a new
//   game; the fatal box of a module that fails; offline after one visit;
// - update: a new release from a host that caches, broken publishes first;
// - phone: the hand layout in a frame of a phone's width (the browser's
//   window has a least width; media queries follow the frame): texts of 16
//   px or more, targets of 48 x 48 or more, no sideways scrolling, the play
//   button whole on screen after Set and in its place year after year, with
//   the reminder, the win box and the fatal box open and on the ended page.
// - policy (in the desktop part): a script put into the page does not run,
//   and the test server hears of it and of each of kBrokenPages, as it would
//   of a breach of the page's policy in any WebKit test.
// WebKitGTK has no touch: a phone's coarse pointer is not played here.
// `node webkit.mjs SITE-DIR LAYOUT-JSON desktop|game|phone|update`, under the X
// display run-webkit.sh starts. With QUINDOR_WEB_SCREENSHOTS set to a folder,
// what WebKit drew is kept there as PNG files.
import fs from 'node:fs';
import path from 'node:path';

import {
    check, checkEnded, checkEqual, checkStartState, checkWinDialog, fail, focusOutline, kFeePerYear, kLoadFailedLines,
    log, lossNews, parseSituation, playUntilWin, poll, readDialog, recordNews, recordedNews, runGroup, snapshot, stopServer,
    waitForNewGame, waitForReady, waitForServiceWorker, waitForYear, withBrowser,
} from './harness.mjs';
import {
    checkAgeList, checkFontsLoaded, checkHead, checkLayout, checkLinks, checkModuleFetchedOnce, checkOnScreen,
    desktopFactor, showWidestTexts,
} from './checks.mjs';
import { changedPage, checkReportsName, injectScript, kBrokenPages, reportsOf } from './breaches.mjs';
import { checkHand, checkPlayInReach, checkWidestTexts, playPlace, pressYears } from './hand.mjs';
import { checkBrokenPublish, checkCaches, checkRelease, makeReleases, waitForTakeOver } from './releases.mjs';
import { serve } from './serve.mjs';
import { Key, launchWebKit } from './webkit-browser.mjs';

const kScreenshots = process.env.QUINDOR_WEB_SCREENSHOTS || '';

async function keepScreenshot(page, name) {
    if (!kScreenshots) {
        return;
    }
    fs.mkdirSync(kScreenshots, { recursive: true });
    // A screenshot taken right after a click may still show the frame before it.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const file = path.join(kScreenshots, `webkit-${name}.png`);
    await page.screenshot(file);
    log(`screenshot: ${file}`);
}

// The banner and the hand's picture of the scale (WebP: WebKit takes it),
// loaded by the page itself once the pointer is over a link, and neither of
// the other scale.
async function checkPicturesOfScale(page, scale) {
    const suffix = scale === 2 ? '@2x' : '';
    const wanted = [`/banner${suffix}.webp`, `/hand-cursor${suffix}.png`];
    await page.hover('#korvalLabel');
    const pictures = await poll(page, (paths) => {
        const loaded = performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
            .filter((p) => /^\/(banner|hand-cursor)/.test(p));
        return paths.every((p) => loaded.includes(p)) && loaded;
    }, wanted, `the pictures of ${scale}x: ${wanted.join(', ')}`);
    const others = pictures.filter((p) => !wanted.includes(p));
    check(others.length === 0, `${scale}x: pictures of another scale loaded: ${JSON.stringify(pictures)}`);
    log(`${scale}x: the page loaded ${[...new Set(pictures)].join(', ')}`);
}

async function openGame(browser, url) {
    const { page } = browser;
    await page.goto(url);
    await waitForReady(page);
    return page;
}

async function expectFocus(page, id, what) {
    checkEqual((await snapshot(page)).focus, id, `the focus ${what}`);
    check(await focusOutline(page), `the focus on ${id} is drawn ${what}`);
}

// The start by keys: Tab and Return on Set with nothing chosen bring the
// reminder, Return closes it; Shift+Tab, Down three times, Tab and Return
// start a game at 20.
async function startByKeys(page) {
    await expectFocus(page, 'ageCombo', 'at the start');
    await page.press(Key.TAB);
    await expectFocus(page, 'ageCommand', 'after Tab');
    await page.press(Key.ENTER);
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after Return on Set');
    const reminder = await readDialog(page, 'reminderDialog');
    check(reminder.modal, 'the reminder is modal');
    checkEqual([reminder.title, reminder.textLines, reminder.buttons, reminder.focus],
        ['Important', ['Please make your choice!'], ['OK'], 'OK'], 'the reminder\'s title, text, buttons and focus');
    // The page behind is inert: a click on Set there reaches nothing (WebDriver
    // finds it covered) and leaves the reminder as it was.
    const behind = await page.click('#ageCommand').then(() => 'clicked', (error) => error.name);
    checkEqual([(await snapshot(page)).dialogs, (await readDialog(page, 'reminderDialog')).focus],
        [['reminderDialog'], 'OK'], `the reminder and its focus after a click on Set behind it (${behind})`);
    await page.press(Key.ENTER);
    await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close on Return');
    await checkStartState(page);
    log('Tab, Return on Set with nothing chosen: the reminder "Important" / "Please make your choice!" [OK], ' +
        `modal, OK focused; a click on Set behind it: ${behind}, nothing changed; Return closed it, nothing chosen`);
    await page.pressShifted(Key.TAB);
    await expectFocus(page, 'ageCombo', 'after Shift+Tab');
    await page.press(Key.ARROW_DOWN, Key.ARROW_DOWN, Key.ARROW_DOWN);
    checkEqual((await snapshot(page)).age, '20', 'the age after Down x3 from nothing chosen');
    await page.press(Key.TAB);
    await expectFocus(page, 'ageCommand', 'after Tab from the age list');
    await page.press(Key.ENTER);
    await waitForNewGame(page, 20);
    await expectFocus(page, 'play', 'after Set');
    log('Down x3, Tab, Return: a new game at 20, the play button focused and the focus drawn');
}

// Years lost by clicks on the play button: each year's texts exact, and the
// live region's news of each year in order. A win on the way is answered Yes.
async function loseYearsByClicks(page, count, age) {
    for (let attempt = 0; attempt < 20; attempt++) {
        const first = parseSituation((await snapshot(page)).info);
        await recordNews(page);
        let lost = 0;
        for (; lost < count; lost++) {
            const before = await snapshot(page);
            await page.click('#play');
            if ((await waitForYear(page, before)).won) {
                break;
            }
        }
        if (lost < count) {
            log(`a year won after ${lost} clicked years; Yes clicked, again`);
            await page.clickBoxButton('winDialog', 'Yes');
            await waitForNewGame(page, age);
            continue;
        }
        const expected = [];
        for (let k = 1; k <= count; k++) {
            expected.push(lossNews(first.year + k - 1,
                { year: first.year + k, age: first.age + k, spent: first.spent + k * kFeePerYear }));
        }
        checkEqual(await recordedNews(page), expected, `the live region's news of ${count} clicked years`);
        log(`${count} years lost by clicks from ${first.year}: status lines, situations and the live ` +
            'region\'s news exact, year by year');
        return;
    }
    fail(`20 tries of ${count} clicked years each had a won year`);
}

async function desktopAt1x(server, layout) {
    await withBrowser(() => launchWebKit(), async (browser) => {
        log(`browser: ${await browser.version()}`);
        const since = server.log.length;
        const page = await openGame(browser, server.url);
        checkEqual(await page.evaluate(() => devicePixelRatio), 1, '1x: devicePixelRatio');
        checkModuleFetchedOnce(server, since, 'WebKit 1x, a first visit');
        await checkHead(page, layout);
        await checkStartState(page);
        await checkAgeList(page);
        await checkLinks(page, layout);
        await checkLayout(page, layout, { what: 'WebKit 1x, age panel' });
        await checkPicturesOfScale(page, 1);
        await keepScreenshot(page, '1x-start');
        await startByKeys(page);
        await checkLayout(page, layout, { what: 'WebKit 1x, game panel' });
        await checkFontsLoaded(page, 'WebKit 1x, game panel');
        await loseYearsByClicks(page, 3, 20);
        await keepScreenshot(page, '1x-game');
        await showWidestTexts(page);
        await checkLayout(page, layout, { what: 'WebKit 1x, game panel with the widest texts' });
    });
}

// WebDriver runs no script before the page's: the server's reports are how a
// breach in WebKit is caught.
async function policy(server, site) {
    await withBrowser(() => launchWebKit(), async (browser) => {
        const page = await openGame(browser, server.url);
        check(!(await page.evaluate(injectScript)), 'WebKit: a script put into the page ran');
        const injected = checkReportsName(await reportsOf(server, 'WebKit, a script put in'), 'script-src',
            'WebKit, a script put in');
        log(`WebKit: a script put into the page did not run; reported to the server (${injected})`);
        for (const { what, directive, change } of kBrokenPages) {
            const own = await serve(site, { pages: { '/index.html': changedPage(site, change) } });
            try {
                await page.goto(`${own.url}index.html`);
                const reported = checkReportsName(await reportsOf(own, `WebKit, ${what}`), directive, `WebKit, ${what}`);
                log(`WebKit, ${what}: reported to the server (${reported})`);
            } finally {
                own.takeReports();
                await own.stop();
            }
        }
    });
}

async function desktopAt2x(server, layout) {
    await withBrowser(() => launchWebKit({ scale: 2 }), async (browser) => {
        const page = await openGame(browser, server.url);
        checkEqual(await page.evaluate(() => devicePixelRatio), 2, '2x (GDK_SCALE=2): devicePixelRatio');
        await checkStartState(page);
        await checkLayout(page, layout, { what: 'WebKit 2x, age panel' });
        await checkPicturesOfScale(page, 2);
        await keepScreenshot(page, '2x-start');
        await (await page.element('#ageCombo')).sendKeys(Key.ARROW_DOWN);
        await page.click('#ageCommand');
        await waitForNewGame(page, 18);
        await checkLayout(page, layout, { what: 'WebKit 2x, game panel' });
        await checkFontsLoaded(page, 'WebKit 2x, game panel');
        await keepScreenshot(page, '2x-game');
    });
}

// A desktop with room: the window drawn larger, every rectangle and font the
// table's times the factor the site's steps give the page's viewport, whole
// on screen without scrolling. The X display (1600 x 1000) has room for a
// step at 1x only.
async function desktopLarger(server, layout) {
    await withBrowser(() => launchWebKit({ width: 1600, height: 1000 }), async (browser) => {
        const page = await openGame(browser, server.url);
        const viewport = await page.evaluate(() => ({ width: document.documentElement.clientWidth, height: innerHeight }));
        const factor = desktopFactor(layout, viewport);
        const what = `WebKit 1x, ${viewport.width} x ${viewport.height}, factor ${factor}`;
        check(factor > 1, `${what}: the page's viewport has no room for a larger window`);
        await checkLayout(page, layout, { what: `${what}, age panel`, factor });
        await checkOnScreen(page, what);
        await keepScreenshot(page, 'larger-start');
        await startGameByClicks(page, 30);
        await checkLayout(page, layout, { what: `${what}, game panel`, factor });
        await checkFontsLoaded(page, `${what}, game panel`);
        await showWidestTexts(page);
        await checkLayout(page, layout, { what: `${what}, game panel with the widest texts`, factor });
        await checkOnScreen(page, what);
        await keepScreenshot(page, 'larger-game');
    });
}

// Chooses `age` in the age list with the keys (Down from nothing chosen),
// clicks Set and waits for the new game.
async function startGameByClicks(page, age) {
    const downs = Array.from({ length: age - 17 }, () => Key.ARROW_DOWN);
    await (await page.element('#ageCombo')).sendKeys(...downs);
    checkEqual((await snapshot(page)).age, String(age), `the age after Down x${downs.length} in the age list`);
    await page.click('#ageCommand');
    return waitForNewGame(page, age);
}

// A game played to a win, Yes, a second win, No; the ended page, New game,
// and a year of the new game.
async function twoWins(server) {
    await withBrowser(() => launchWebKit(), async (browser) => {
        const page = await openGame(browser, server.url);
        await startGameByClicks(page, 25);
        for (const answer of ['Yes', 'No']) {
            const { situation, years } = await playUntilWin(page);
            await checkWinDialog(page, situation);
            await keepScreenshot(page, `win-${answer.toLowerCase()}`);
            await page.clickBoxButton('winDialog', answer);
            log(`won after ${years} years, in ${situation.year} at ${situation.age}: the box's title, lines, ` +
                `buttons and focus as the game says; ${answer} clicked`);
        }
        // After Yes the game went on at 25, from the present year.
        const ended = await checkEnded(page);
        await keepScreenshot(page, 'ended');
        log(`No: the window gone; "${ended.text.replace(/\s+/g, ' ')}"`);
        await page.click('#newGame');
        await poll(page, () => document.getElementById('ageFrame').getClientRects().length > 0, null,
            'the age panel after New game');
        await checkStartState(page);
        const before = await startGameByClicks(page, 30);
        await page.click('#play');
        const { won, state } = await waitForYear(page, before);
        log(`New game: the age panel; 30 and Set: a new game; a year ${won ? 'won' : `lost, now ${state.year}`}`);
    });
}

// After one visit the service worker keeps the game: with the server
// stopped, a reload loads it and a year is played. Stops the server.
async function offline(server) {
    await withBrowser(() => launchWebKit(), async (browser) => {
        const page = await openGame(browser, server.url);
        await waitForServiceWorker(page);
        await stopServer(server);
        await page.reload();
        await waitForReady(page);
        await checkStartState(page);
        const before = await startGameByClicks(page, 60);
        await page.click('#play');
        const { won, state } = await waitForYear(page, before);
        log(`offline reload: the game loads; 60 and Set, a year ${won ? 'won' : `lost, now ${state.year}`}`);
    });
}

// A new release from a host that caches (max-age=3600), in the one window
// WebKitWebDriver drives, visit by visit as a player's reloads: the broken
// publishes leave A, B runs by the second visit and then offline, and every
// visit and cache holds one release's files (update.mjs has the whole story
// in Chromium and Firefox ESR, a window of A left open included).
async function update(site) {
    const releases = makeReleases(site);
    const server = await serve(releases.A.dir, { cacheControl: 'max-age=3600' });
    const reloadGame = async (page) => {
        await page.reload();
        await waitForReady(page);
    };
    try {
        await withBrowser(() => launchWebKit(), async (browser) => {
            const page = await openGame(browser, server.url);
            await waitForServiceWorker(page);
            await checkRelease(page, ['A'], 'A, the first visit');
            await checkCaches(page, releases, ['A'], 'A kept');
            for (const [key, file] of [['halfway', 'quindor.css'], ['truncated', 'quindor.wasm']]) {
                await checkBrokenPublish(page, reloadGame, server, releases, key, file);
            }
            server.publish(releases.B.dir);
            await reloadGame(page);
            await checkRelease(page, ['A', 'B'], 'B published, first visit');
            await waitForTakeOver(page, releases.B.cache);
            await reloadGame(page);
            await checkRelease(page, ['B'], 'B published, second visit');
            await checkCaches(page, releases, ['A', 'B'], 'B kept');
            await stopServer(server);
            await reloadGame(page);
            await checkRelease(page, ['B'], 'offline, a reload');
            const before = await startGameByClicks(page, 60);
            await page.click('#play');
            const { won, state } = await waitForYear(page, before);
            log(`offline: 60 and Set, a year ${won ? 'won' : `lost, now ${state.year}`}`);
        });
    } finally {
        await server.stop();
        releases.remove();
    }
}

// ------------------------------------------------------------ phone widths

// Phones' screens in CSS pixels, portrait: the widths of the hand layout
// that a pointer that is no finger gets too.
const kPhoneScreens = [[320, 568], [360, 640], [390, 844], [412, 915]];
// Years clicked at each width, the play button's place checked after each.
const kClickedYears = 25;
// A page of the game's own origin that shows the game in a frame of a
// phone's size, as a phone's screen would.
const kPhonePage = '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A phone</title>' +
    '<style>html, body { margin: 0; background: #777; } iframe { display: block; border: 0; }</style></head>' +
    '<body><iframe id="phone" title="Quindor"></iframe></body></html>';

// Loads the game into the phone frame, `width` x `height`, and runs `body`
// with the page inside it.
async function inPhone(page, url, [width, height], body) {
    await page.goto(new URL('phone.html', url).href);
    await page.evaluate((w, h) => {
        const frame = document.getElementById('phone');
        frame.style.width = `${w}px`;
        frame.style.height = `${h}px`;
        frame.src = './';
    }, width, height);
    return page.inFrame('#phone', async () => {
        await poll(page, () => typeof window.quindorReady === 'object' || document.getElementById('fatalDialog'),
            null, 'the game in the phone frame');
        checkEqual(await page.evaluate(() => [document.documentElement.clientWidth, innerHeight]), [width, height],
            'the phone frame\'s screen');
        return body();
    });
}

async function phoneGame(page, url, screen) {
    const what = `WebKit, ${screen.join(' x ')}`;
    await inPhone(page, url, screen, async () => {
        await waitForReady(page);
        await checkStartState(page);
        await checkHand(page, `${what}, at the start`);
        await page.click('#ageCommand');
        await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after Set');
        await checkHand(page, `${what}, the reminder open`);
        await page.clickBoxButton('reminderDialog', 'OK');
        await checkStartState(page);
        await startGameByClicks(page, 40);
        await checkPlayInReach(page, what);
        await checkHand(page, `${what}, in a game`);
        const place = await playPlace(page);
        await checkWidestTexts(page, what, place);
        await keepScreenshot(page, `${screen.join('x')}-game`);
        const clicked = await pressYears(page, page.clicks, what, { years: kClickedYears, age: 40, answer: () => 'Yes' });
        log(`${what}: ${clicked.years} clicked years, the play button always at (${place.left}, ${place.top}) ` +
            `${place.width} x ${place.height}; ${clicked.wins} won`);
        await playUntilWin(page);
        await checkHand(page, `${what}, the win box open`);
        await keepScreenshot(page, `${screen.join('x')}-win`);
        await page.clickBoxButton('winDialog', 'No');
        await checkEnded(page);
        await checkHand(page, `${what}, the game ended`);
    });
}

// The fatal box of a module that fails to compile, and the ended page after it.
async function phoneFatal(page, url, screen) {
    const what = `WebKit, ${screen.join(' x ')}, a module that fails`;
    await inPhone(page, url, screen, async () => {
        await poll(page, () => document.getElementById('fatalDialog').open, null, 'the fatal box');
        const box = await readDialog(page, 'fatalDialog');
        check(box.modal, 'the fatal box is modal');
        checkEqual([box.title, box.textLines, box.buttons, box.focus], ['Quindor', kLoadFailedLines, ['OK'], 'OK'],
            'the fatal box\'s title, text, buttons and focus');
        await checkHand(page, `${what}, the fatal box open`);
        await keepScreenshot(page, `${screen.join('x')}-fatal`);
        await page.clickBoxButton('fatalDialog', 'OK');
        await checkEnded(page);
        await checkHand(page, `${what}, ended after the fatal box`);
    });
}

async function phones(site) {
    const game = await serve(site, { pages: { '/phone.html': kPhonePage } });
    const failing = await serve(site, { pages: { '/phone.html': kPhonePage, '/quindor.wasm': 'not a module' } });
    try {
        await withBrowser(() => launchWebKit({ width: 800, height: 1000 }), async (browser) => {
            for (const screen of kPhoneScreens) {
                await phoneGame(browser.page, game.url, screen);
            }
            await phoneFatal(browser.page, failing.url, kPhoneScreens[1]);
        });
    } finally {
        await game.stop();
        await failing.stop();
    }
}

// The checks come in parts, run as tests of their own side by side.
const kParts = {
    desktop: async ({ server, layout, site }) => {
        await desktopAt1x(server, layout);
        await desktopAt2x(server, layout);
        await desktopLarger(server, layout);
        await policy(server, site);
    },
    game: async ({ server }) => {
        await twoWins(server);
        await offline(server);
    },
    phone: ({ site }) => phones(site),
    update: ({ site }) => update(site),
};

const part = process.argv[4];
runGroup(`WebKit ${part}`, async (group) => {
    check(kParts[part], `usage: node webkit.mjs SITE-DIR LAYOUT-JSON ${Object.keys(kParts).join('|')}`);
    await kParts[part](group);
});
