// The page zoomed to 200 % and 400 % in a window of 1280 x 800: a viewport of
// 640 x 400 CSS pixels at 2 device pixels to the pixel, and of 320 x 200 at 4,
// with a mouse and keys and no touch, in Chromium and Firefox ESR. At the
// start, with the reminder open, in a game, with the win box and the fatal box
// open and once the game has ended: no sideways scroll, every text whole, no
// smaller than the window's smallest and crossing no other, an open box in the
// viewport, scrolling what does not fit; and a game played by keys alone to a
// won year (Down, Tab and Return on Set, then Return year after year), the
// focused control always in view, Yes by Return, a second win answered No.
import { checkFits } from './fit.mjs';
import {
    check, checkEqual, checkEnded, launchChromium, launchFirefox, log, openGame, openWithModuleLost, poll, runGroup,
    snapshot, waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';

const kZooms = [
    { name: '200 %', viewport: { width: 640, height: 400, deviceScaleFactor: 2, isMobile: false, hasTouch: false } },
    { name: '400 %', viewport: { width: 320, height: 200, deviceScaleFactor: 4, isMobile: false, hasTouch: false } },
];

// Years a player presses at most before one is won (about 1 in 130 is).
const kPressLimit = 3000;

async function checkFocusInView(page, where) {
    const focus = await page.evaluate(() => {
        const element = document.activeElement;
        const r = element.getBoundingClientRect();
        return { id: element.id || element.innerText.trim(), left: r.left, top: r.top, right: r.right,
            bottom: r.bottom, width: innerWidth, height: innerHeight };
    });
    check(focus.left >= -0.5 && focus.top >= -0.5 && focus.right <= focus.width + 0.5 && focus.bottom <= focus.height + 0.5,
        `${where}: the focused control ${focus.id} lies in the viewport (${JSON.stringify(focus)})`);
}

// Return on the play button until a year is won; every lost year checked.
async function pressUntilWin(page, where) {
    for (let presses = 1; presses <= kPressLimit; presses++) {
        const before = await snapshot(page);
        await page.keyboard.press('Enter');
        const { won } = await waitForYear(page, before);
        if (won) {
            return presses;
        }
    }
    check(false, `${where}: no year won in ${kPressLimit} presses of Return`);
    return 0;
}

async function playByKeys(browser, server, zoom, smallestText) {
    const { viewport } = zoom;
    const where = (state) => `${browser.browserName}, ${zoom.name} (${viewport.width} x ${viewport.height}), ${state}`;
    const page = await openGame(browser, server.url, { viewport });
    await checkFits(page, where('at the start'), { smallestText });
    await checkFocusInView(page, where('at the start'));

    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after Return on Set');
    await checkFits(page, where('with the reminder open'), { smallestText });
    await checkFocusInView(page, where('with the reminder open'));
    await page.keyboard.press('Enter');
    await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close on Return');

    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const downs = 3;
    for (let i = 0; i < downs; i++) {
        await page.keyboard.press('ArrowDown');
    }
    const age = 18 + downs - 1;
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await waitForNewGame(page, age);
    checkEqual((await snapshot(page)).focus, 'play', `${where('after Set')}: the focus`);
    await checkFits(page, where('in a game'), { smallestText });
    await checkFocusInView(page, where('in a game'));

    const first = await pressUntilWin(page, where('the first game'));
    await checkFits(page, where('with the win box open'), { smallestText });
    await checkFocusInView(page, where('with the win box open'));
    await page.keyboard.press('Enter');
    await poll(page, () => !document.getElementById('winDialog').open, null, 'the win box to close on Return');
    await waitForNewGame(page, age);
    await checkFocusInView(page, where('after Yes'));

    const second = await pressUntilWin(page, where('the second game'));
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await checkEnded(page);
    await checkFits(page, where('once the game has ended'), { smallestText });
    log(`${where('by keys')}: won after ${first} presses of Return, Yes by Return; won again after ${second}, ` +
        'No by Tab and Return');
    await page.close();

    // The fatal box, of a page whose module never comes.
    const { context, page: failing } = await openWithModuleLost(
        browser, server.url, (failing) => failing.setViewport(viewport));
    await checkFits(failing, where('with the fatal box open'), { smallestText });
    await checkFocusInView(failing, where('with the fatal box open'));
    await context.close();
}

runGroup('WebZoom', async ({ layout, server }) => {
    // No text is drawn smaller than the window's smallest at 1x.
    const smallestText = Math.min(...layout.controls.map((control) => control.font.pointSize)) * 96 / 72;
    for (const [browserName, launch] of [['Chromium', launchChromium], ['Firefox', launchFirefox]]) {
        await withBrowser(launch, async (browser) => {
            browser.browserName = browserName;
            for (const zoom of kZooms) {
                await playByKeys(browser, server, zoom, smallestText);
            }
        });
    }
});
