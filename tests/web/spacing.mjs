// Text spaced out as a reader's own style may ask (WCAG's text-spacing
// figures: lines 1.5 times the font's size, letters 0.12 and words 0.16 of it
// apart, paragraphs 2 of it apart), in Chromium and Firefox ESR, in the
// desktop window (1280 x 800) and in the layout for a hand (a phone, 360 x
// 640): at the start, with the reminder open, in a game after a lost year
// (the longest status line), with the win box and the fatal box open and once
// the game has ended, every text whole and crossing no other, and no
// sideways scroll.
import { checkFits } from './fit.mjs';
import {
    checkEnded, clickDialogButton, kFeePerYear, launchChromium, launchFirefox, log, openGame, openWithModuleLost, playUntilWin, poll,
    runGroup, snapshot, startGameByMouse, waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';

const kSpacing = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
    'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';

const kDevices = [
    { name: 'desktop', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
    { name: 'phone', viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
];

// The reader's style, after the page's own as a user's style sheet is, and
// taken whatever the page's content policy (a sheet built by script is).
async function spaceOut(page) {
    await page.evaluate((css) => {
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(css);
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    }, kSpacing);
}

async function checkDevice(browser, browserName, server, device, smallestText) {
    const where = (state) => `${browserName}, ${device.name}, text spaced out, ${state}`;
    const check = (page, state) => checkFits(page, where(state), { smallestText });
    const page = await browser.newPage();
    await openGame(browser, server.url, { page, viewport: device.viewport });
    await spaceOut(page);
    await check(page, 'at the start');

    await page.click('#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
    await check(page, 'with the reminder open');
    await clickDialogButton(page, 'reminderDialog', 'OK');
    await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close');

    await startGameByMouse(page, 30);
    await check(page, 'in a new game');
    // A year lost, its status line the longest the game writes (a won first
    // year is rare: Yes, and the next year).
    let before = await snapshot(page);
    await page.click('#play');
    while ((await waitForYear(page, before)).won) {
        await clickDialogButton(page, 'winDialog', 'Yes');
        before = await waitForNewGame(page, 30);
        await page.click('#play');
    }
    await check(page, `in a game after a lost year ($${kFeePerYear} spent)`);
    await playUntilWin(page);
    await check(page, 'with the win box open');
    await clickDialogButton(page, 'winDialog', 'No');
    await checkEnded(page);
    await check(page, 'once the game has ended');
    await page.close();

    const { context, page: failing } = await openWithModuleLost(
        browser, server.url, (failing) => failing.setViewport(device.viewport));
    await spaceOut(failing);
    await check(failing, 'with the fatal box open');
    await context.close();
}

runGroup('WebTextSpacing', async ({ layout, server }) => {
    const smallestText = Math.min(...layout.controls.map((control) => control.font.pointSize)) * 96 / 72;
    for (const [browserName, launch] of [['Chromium', launchChromium], ['Firefox', launchFirefox]]) {
        await withBrowser(launch, async (browser) => {
            for (const device of kDevices) {
                await checkDevice(browser, browserName, server, device, smallestText);
            }
        });
    }
    log(`the reader's style: ${kSpacing}`);
});
