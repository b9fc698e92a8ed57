// The game on phones, in Chromium's mobile emulation (touch, 3 device pixels
// per CSS pixel) from 320 x 568 up to landscape 844 x 390, played with taps:
// at the start, with the reminder, in a game, with the widest texts the game
// can show, with the win box and the fatal box open and once the game has
// ended, every text a player reads is 16 CSS px or more and whole, every
// control a player presses is 48 x 48 CSS px or more and overlaps no other,
// and the page never scrolls sideways; after Set the play button is whole on
// screen without scrolling and keeps its place over a hundred tapped years
// and, at every width from 320 to 640 px, whatever the situation shows;
// at 360 x 640 a game is tapped to a win, Yes, a second win and No. A 3x
// phone loads the @2x WebP banner, and no more bytes than the build allows.
// Then the same layout in Firefox ESR at 360 px wide (its width is emulated,
// touch is not). Tablets (touch, 2x, up to 1024 x 1366) keep the hand layout
// and pass the same checks with fewer tapped years.
import {
    check, checkEnded, checkEqual, checkStartState, dialogButton, launchChromium, launchFirefox, log,
    openGame, openWithModuleLost, playUntilWin, poll, runGroup, snapshot, waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';
import { kNarrowestSituation, kWidestSituation, showWidestTexts } from './checks.mjs';
import { checkHand, checkPlayInReach, checkWidestTexts, playPlace, pressYears } from './hand.mjs';

const kTappedYears = 100;
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const kPhones = [phone(320, 568), phone(360, 640), phone(390, 844), phone(412, 915), phone(640, 360),
    phone(844, 390)];
const tablet = (width, height) => ({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const kTablets = [tablet(768, 1024), tablet(1024, 768), tablet(820, 1180), tablet(1024, 1366)];
const kTabletTappedYears = 5;
// What a first visit on a 3x phone may load, in bytes: the build's own limit.
const kPhoneBudget = Number(process.env.QUINDOR_WEB_PHONE_BUDGET || 0);

// At every width a phone may have, from 320 px up to the window's own, the
// play button lies at the same place whatever the situation shows: the
// narrowest a game shows at its start and the widest it can reach.
async function checkPlayStillAtEveryWidth(page, viewport) {
    const ids = ['infoLabel', 'statusLabel', 'currentYearLabel'];
    const saved = await page.evaluate((labels) => labels.map((id) => document.getElementById(id).textContent), ids);
    const moved = [];
    let widths = 0;
    for (let width = 320; width <= 640; width += 1) {
        await page.setViewport({ ...viewport, width });
        await showWidestTexts(page, kNarrowestSituation);
        const narrowest = await playPlace(page);
        await showWidestTexts(page, kWidestSituation);
        const widest = await playPlace(page);
        widths += 1;
        if (JSON.stringify(narrowest) !== JSON.stringify(widest)) {
            moved.push(`${width} px: ${JSON.stringify(narrowest)} / ${JSON.stringify(widest)}`);
        }
    }
    await page.setViewport(viewport);
    await page.evaluate((labels, texts) => labels.forEach((id, i) => {
        document.getElementById(id).textContent = texts[i];
    }), ids, saved);
    check(moved.length === 0, `the play button moves with the situation's texts at ${moved.length} of ${widths} ` +
        `widths (narrowest / widest texts):\n  ${moved.slice(0, 10).join('\n  ')}`);
    log(`at each of ${widths} widths from 320 to 640 px the play button lies at one place with the narrowest ` +
        'and the widest situation the game can show');
}

async function tap(page, selector) {
    await page.tap(selector);
}

async function tapDialogButton(page, dialogId, label) {
    const button = await dialogButton(page, dialogId, label);
    await button.tap();
    await poll(page, (id) => !document.getElementById(id).open, dialogId, `the dialog ${dialogId} to close after ${label}`);
}

// A finger on the phone: what pressYears presses with.
const fingerOn = (page) => ({
    press: (selector) => tap(page, selector),
    pressBoxButton: (dialogId, label) => tapDialogButton(page, dialogId, label),
});

// The reminder, by a tap on Set with nothing chosen.
async function checkReminder(page, what) {
    await tap(page, '#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after a tap on Set');
    await checkHand(page, `${what}, the reminder open`);
    await tapDialogButton(page, 'reminderDialog', 'OK');
    await checkStartState(page);
}

// The game's bytes on a first visit: what the page itself loaded, as the
// browser counts it, by path.
async function firstVisitBytes(page) {
    return page.evaluate(() => {
        const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
        return entries.map((entry) => ({ path: new URL(entry.name).pathname, bytes: entry.encodedBodySize }));
    });
}

async function checkPhone(browser, server, viewport, tappedYears = kTappedYears) {
    const what = `${viewport.width} x ${viewport.height}`;
    const page = await browser.newPage();
    await openGame(browser, server.url, { page, viewport });
    const touch = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    check(touch, `${what}: the emulated phone's pointer is coarse`);
    await checkStartState(page);
    await checkHand(page, `${what}, at the start`);
    await checkReminder(page, what);

    await page.select('#ageCombo', '40');
    await tap(page, '#ageCommand');
    await waitForNewGame(page, 40);
    await checkPlayInReach(page, what);
    await checkHand(page, `${what}, in a game`);
    const place = await playPlace(page);
    await checkWidestTexts(page, what, place);

    const taps = await pressYears(page, fingerOn(page), what, { years: tappedYears, age: 40, answer: () => 'Yes' });
    log(`${what}: ${taps.years} tapped years, the play button always at (${place.left}, ${place.top}) ` +
        `${place.width} x ${place.height}; ${taps.wins} won`);
    await playUntilWin(page);
    await checkHand(page, `${what}, the win box open`);
    await tapDialogButton(page, 'winDialog', 'No');
    await checkEnded(page);
    await checkHand(page, `${what}, the game ended`);
    await page.close();

    // The fatal box, as a browser that cannot load the module shows it.
    const { context, page: failing } = await openWithModuleLost(
        browser, server.url, (failing) => failing.setViewport(viewport));
    await checkHand(failing, `${what}, the fatal box open`);
    await tapDialogButton(failing, 'fatalDialog', 'OK');
    await checkEnded(failing);
    await checkHand(failing, `${what}, ended after the fatal box`);
    await context.close();
}

// A game by taps alone, from Set to a win answered Yes, on to a second win
// answered No.
async function tapTwoWins(browser, server, viewport) {
    const what = `${viewport.width} x ${viewport.height}, by taps`;
    const page = await openGame(browser, server.url, { viewport });
    const requests = await firstVisitBytes(page);
    await page.evaluate(() => document.fonts.ready.then(() => true));
    await tap(page, '#ageCombo');
    await page.select('#ageCombo', '25');
    await tap(page, '#ageCommand');
    await waitForNewGame(page, 25);
    await checkPlayStillAtEveryWidth(page, viewport);
    const { wins, years } = await pressYears(page, fingerOn(page), what,
        { years: 3000, age: 25, answer: (win) => (win === 1 ? 'Yes' : 'No') });
    checkEqual(wins, 2, `${what}: wins before No`);
    await checkEnded(page);
    log(`${what}: a win answered Yes and a second answered No after ${years} tapped years of the second game`);

    const loaded = (await firstVisitBytes(page)).concat(requests)
        .filter((entry, i, all) => all.findIndex((other) => other.path === entry.path) === i);
    const total = loaded.reduce((sum, entry) => sum + entry.bytes, 0);
    const banners = loaded.filter((entry) => /banner/.test(entry.path)).map((entry) => entry.path);
    checkEqual(banners, ['/banner@2x.webp'], `${what}: the banners a 3x phone loads`);
    check(kPhoneBudget > 0, 'QUINDOR_WEB_PHONE_BUDGET names the bytes a phone may load');
    check(total <= kPhoneBudget, `${what}: a first visit loads ${total} bytes, more than ${kPhoneBudget}: ` +
        JSON.stringify(loaded));
    log(`${what}: a first visit at 3x loads ${total} bytes of at most ${kPhoneBudget} (${loaded.length} files)`);
    await page.close();
}

async function checkFirefox(browser, server) {
    const what = 'Firefox, 360 px wide';
    const page = await openGame(browser, server.url, { viewport: { width: 360, height: 640 } });
    await checkStartState(page);
    await checkHand(page, `${what}, at the start`);
    await page.click('#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
    await checkHand(page, `${what}, the reminder open`);
    await (await dialogButton(page, 'reminderDialog', 'OK')).click();
    await page.select('#ageCombo', '60');
    await page.click('#ageCommand');
    await waitForNewGame(page, 60);
    await checkPlayInReach(page, what);
    await checkHand(page, `${what}, in a game`);
    const place = await playPlace(page);
    await checkWidestTexts(page, what, place);
    const before = await snapshot(page);
    await page.click('#play');
    await waitForYear(page, before);
    await playUntilWin(page);
    await checkHand(page, `${what}, the win box open`);
    await (await dialogButton(page, 'winDialog', 'No')).click();
    await checkEnded(page);
    await checkHand(page, `${what}, the game ended`);
}

// The checks come in four parts, run as tests of their own side by side:
// `node phone.mjs SITE-DIR LAYOUT-JSON small|large|tablets|game`.
const kParts = {
    small: async (server) => {
        for (const viewport of kPhones.slice(0, 3)) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport));
        }
    },
    large: async (server) => {
        for (const viewport of kPhones.slice(3)) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport));
        }
    },
    tablets: async (server) => {
        for (const viewport of kTablets) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport, kTabletTappedYears));
        }
    },
    game: async (server) => {
        await withBrowser(launchChromium, (browser) => tapTwoWins(browser, server, phone(360, 640)));
        await withBrowser(launchFirefox, (browser) => checkFirefox(browser, server));
    },
};
const part = process.argv[4];
runGroup(`WebPhone ${part}`, async ({ server }) => {
    check(kParts[part], `usage: node phone.mjs SITE-DIR LAYOUT-JSON ${Object.keys(kParts).join('|')}`);
    await kParts[part](server);
});
