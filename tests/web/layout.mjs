// The window against the layout table on a desktop, at 1x and at 2x: every
// control's id, rectangle, font and colour, every text whole (the widest the
// game can show too), the age list, the links, the title, the icons and the
// pictures each scale loads. Then on larger desktops, where the window is
// drawn larger: the same, every rectangle and font the table's times the
// factor the site's steps give the screen, never more than 2, the whole
// window on screen without scrolling, text of 16 px or more on a 1920 x 1080
// screen, the @2x banner wherever the factor times the device's pixel ratio
// exceeds 1, the boxes and the ended page at the same factor; and the page
// at exactly the table's size where a larger step does not fit. Phones have a
// layout of their own (phone.mjs).
import {
    check, checkEnded, checkEqual, checkStartState, clickDialogButton, launchChromium, log, openGame,
    playUntilWin, poll, runGroup, snapshot, startGameByMouse, trackRequests, withBrowser,
} from './harness.mjs';
import {
    checkAgeList, checkFontsLoaded, checkHead, checkLayout, checkLinks, checkModuleFetchedOnce, checkOnScreen,
    desktopFactor, showWidestTexts,
} from './checks.mjs';

const banner1x = (path) => /banner/i.test(path) && !/@2x/i.test(path);
const banner2x = (path) => /banner/i.test(path) && /@2x/i.test(path);
const hand1x = (path) => /hand/i.test(path) && !/@2x/i.test(path);
const hand2x = (path) => /hand/i.test(path) && /@2x/i.test(path);

// The live region: polite, and out of sight.
async function checkNewsRegion(page) {
    const news = await page.evaluate(() => {
        const element = document.getElementById('news');
        if (!element) {
            return null;
        }
        const r = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return { live: element.getAttribute('aria-live'), width: r.width, height: r.height,
            display: style.display, clip: style.clip, clipPath: style.clipPath };
    });
    check(news, 'the page has a live region #news');
    checkEqual(news.live, 'polite', '#news aria-live');
    check(news.display !== 'none', '#news is in the accessibility tree (not display: none)');
    check(news.width <= 1 && news.height <= 1, `#news is visually hidden: ${JSON.stringify(news)}`);
}

// Hovers a link and waits until the hand picture `wanted` was asked for.
async function waitForHand(page, requests, wanted, what) {
    await page.hover('#korvalLabel');
    const end = Date.now() + 60_000;
    while (!requests.some(wanted)) {
        check(Date.now() < end, `${what}: the hand cursor's picture was never loaded; the page asked for ${JSON.stringify(requests)}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

async function checkDesktop(browser, server, layout, scale) {
    const what = `${scale}x`;
    const page = await browser.newPage();
    const requests = trackRequests(page);
    const since = server.log.length;
    await openGame(browser, server.url, { page, viewport: { width: 800, height: 400, deviceScaleFactor: scale } });
    log(`${what}: page loaded and ready`);
    checkModuleFetchedOnce(server, since, what);
    if (scale === 1) {
        await checkHead(page, layout);
    }
    await checkStartState(page);
    checkEqual((await snapshot(page)).focus, 'ageCombo', 'the focused control at the start');
    if (scale === 1) {
        await checkAgeList(page);
        await checkNewsRegion(page);
        await checkLinks(page, layout);
    }
    await checkLayout(page, layout, { what: `${what}, age panel` });
    const [wanted, unwanted, hand] = scale === 1 ? [banner1x, banner2x, hand1x] : [banner2x, banner1x, hand2x];
    check(requests.some(wanted) && !requests.some(unwanted),
        `${what}: the ${scale === 1 ? '1x' : '@2x'} banner alone is loaded; the page asked for ${JSON.stringify(requests)}`);
    await waitForHand(page, requests, hand, what);
    log(`${what}: pictures loaded: ${requests.filter((p) => /banner|hand/i.test(p)).join(', ')}`);

    await startGameByMouse(page, 18);
    log(`${what}: a game started at 18`);
    await checkLayout(page, layout, { what: `${what}, game panel` });
    await checkFontsLoaded(page, `${what}, game panel`);
    await showWidestTexts(page);
    await checkLayout(page, layout, { what: `${what}, game panel with the widest texts` });
    await page.close();
}

// Desktop screens less a browser's chrome, in CSS pixels: the smallest
// desktop and a laptop's at 1x and 2x, a common monitor's at 1x and 2x, a large one's.
const kScreens = [
    { screen: '1024 x 600', viewport: { width: 1024, height: 500, deviceScaleFactor: 1 } },
    { screen: '1024 x 600', viewport: { width: 1024, height: 500, deviceScaleFactor: 2 } },
    { screen: '1366 x 768', viewport: { width: 1366, height: 657, deviceScaleFactor: 1 } },
    { screen: '1366 x 768', viewport: { width: 1366, height: 657, deviceScaleFactor: 2 } },
    { screen: '1920 x 1080', viewport: { width: 1920, height: 900, deviceScaleFactor: 1 }, textFloor: 16 },
    { screen: '1920 x 1080', viewport: { width: 1920, height: 900, deviceScaleFactor: 2 } },
    { screen: '2560 x 1440', viewport: { width: 2560, height: 1300, deviceScaleFactor: 1 }, boxes: true },
];
const kLargestFactor = 2;

// The smallest text drawn in the window now, in CSS pixels, and where.
async function smallestText(page) {
    return page.evaluate(() => {
        const window = document.getElementById('MainFrm');
        const sizes = [];
        const walker = document.createTreeWalker(window, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            const element = walker.currentNode.parentElement;
            const shown = element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible' &&
                !element.closest('.hidden, option');
            if (walker.currentNode.data.trim() && shown) {
                sizes.push({ id: element.id || element.closest('[id]').id, size: parseFloat(getComputedStyle(element).fontSize) });
            }
        }
        sizes.push({ id: 'ageCombo', size: parseFloat(getComputedStyle(document.getElementById('ageCombo')).fontSize) });
        return sizes.reduce((least, text) => (text.size < least.size ? text : least));
    });
}

async function checkTextFloor(page, what, floor) {
    const least = await smallestText(page);
    check(least.size >= floor - 0.01, `${what}: ${least.id}'s text is ${least.size} px, under ${floor} px`);
    log(`${what}: the smallest text in the window is ${Math.round(least.size * 100) / 100} px (${least.id})`);
}

// An open box, or the ended page, drawn at the factor: its least width and
// its buttons' least height the 1x page's times the factor, whole on screen.
async function checkZoomed(page, selector, what, factor) {
    const drawn = await page.evaluate((s) => {
        const element = document.querySelector(s);
        const r = element.getBoundingClientRect();
        const buttons = [...element.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0)
            .map((b) => b.getBoundingClientRect().height);
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, buttons,
            screen: [document.documentElement.clientWidth, document.documentElement.clientHeight] };
    }, selector);
    const leastWidth = selector === '#ended' ? 603 * factor - 1 : 240 * factor;
    check(drawn.width >= leastWidth && drawn.buttons.length > 0 && drawn.buttons.every((h) => h >= 23 * factor - 0.5),
        `${what}: ${selector} is not drawn at ${factor}x (at least ${leastWidth} px wide, buttons at least ` +
        `${23 * factor} px high): ${JSON.stringify(drawn)}`);
    check(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= drawn.screen[0] && drawn.bottom <= drawn.screen[1],
        `${what}: ${selector} is not whole on screen: ${JSON.stringify(drawn)}`);
    log(`${what}: ${selector} drawn ${Math.round(drawn.width)} px wide with buttons ${drawn.buttons.map(Math.round).join(', ')} px high`);
}

async function checkLargerScreen(browser, server, layout, { screen, viewport, textFloor, boxes }) {
    const factor = desktopFactor(layout, viewport);
    const what = `${screen} (${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}x), factor ${factor}`;
    check(factor <= kLargestFactor, `${what}: the site's steps draw the window larger than ${kLargestFactor}x`);
    check(layout.window.width * factor <= viewport.width &&
        layout.window.height * factor + 2 * layout.pageMargin <= viewport.height,
    `${what}: the site's steps give a factor at which the window does not fit the screen`);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const requests = trackRequests(page);
    await openGame(browser, server.url, { page, viewport });
    await checkStartState(page);
    await checkOnScreen(page, what);
    await checkLayout(page, layout, { what: `${what}, age panel`, factor });
    const sharp = factor * viewport.deviceScaleFactor > 1;
    const [wanted, unwanted] = sharp ? [banner2x, banner1x] : [banner1x, banner2x];
    check(requests.some(wanted) && !requests.some(unwanted),
        `${what}: the ${sharp ? '@2x' : '1x'} banner alone is loaded; the page asked for ${JSON.stringify(requests)}`);
    if (textFloor) {
        await checkTextFloor(page, `${what}, age panel`, textFloor);
    }
    if (boxes) {
        await page.click('#ageCommand');
        await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after Set');
        await checkZoomed(page, '#reminderDialog', what, factor);
        await clickDialogButton(page, 'reminderDialog', 'OK');
        await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close');
    }
    await startGameByMouse(page, 30);
    await checkFontsLoaded(page, `${what}, game panel`);
    const labels = ['infoLabel', 'statusLabel', 'currentYearLabel'];
    const game = await page.evaluate((ids) => ids.map((id) => document.getElementById(id).textContent), labels);
    await showWidestTexts(page);
    await checkLayout(page, layout, { what: `${what}, game panel with the widest texts`, factor });
    if (textFloor) {
        await checkTextFloor(page, `${what}, game panel with the widest texts`, textFloor);
    }
    await checkOnScreen(page, what);
    await page.evaluate((ids, texts) => ids.forEach((id, i) => {
        document.getElementById(id).textContent = texts[i];
    }), labels, game);
    if (boxes) {
        await playUntilWin(page);
        await checkZoomed(page, '#winDialog', what, factor);
        await clickDialogButton(page, 'winDialog', 'No');
        await checkEnded(page);
        await checkZoomed(page, '#ended', what, factor);
    }
    log(`${what}: the ${sharp ? '@2x' : '1x'} banner loaded, the window whole on screen without scrolling`);
    await context.close();
}

// At each step's least viewport and a pixel short of it either way, the
// window has the step's size, or the smaller one's; on a very large screen
// it is no larger than the largest step.
async function checkSteps(browser, server, layout) {
    const page = await openGame(browser, server.url, { viewport: { width: 1024, height: 500, deviceScaleFactor: 1 } });
    const viewports = layout.scales.flatMap((step) => [
        { width: step.minWidth, height: step.minHeight },
        { width: step.minWidth - 1, height: step.minHeight },
        { width: step.minWidth, height: step.minHeight - 1 },
    ]).concat([{ width: 3840, height: 2100 }]);
    const seen = [];
    for (const viewport of viewports) {
        await page.setViewport({ ...viewport, deviceScaleFactor: 1 });
        const width = await page.evaluate(() => document.getElementById('MainFrm').getBoundingClientRect().width);
        const factor = desktopFactor(layout, viewport);
        check(Math.abs(width - layout.window.width * factor) <= 0.5,
            `at ${viewport.width} x ${viewport.height} the window is ${width} px wide, not ${layout.window.width} x ${factor}`);
        check(factor <= kLargestFactor, `at ${viewport.width} x ${viewport.height} the factor is ${factor}`);
        seen.push(`${viewport.width} x ${viewport.height}: ${factor}`);
    }
    log(`the window's factor at each step's edges: ${seen.join('; ')}`);
    await page.close();
}

runGroup('WebLayout', async ({ layout, server }) => {
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 1));
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 2));
    await withBrowser(launchChromium, async (browser) => {
        await checkSteps(browser, server, layout);
        for (const screen of kScreens) {
            await checkLargerScreen(browser, server, layout, screen);
        }
    });
});
