// The window against the layout table on a desktop, at 1x and at 2x: every
// control's id, rectangle, font and colour, every text whole (the widest the
// game can show too), the age list, the links, the title, the icons and the
// pictures each scale loads. Phones have a layout of their own (phone.mjs).
import {
    check, checkEqual, checkStartState, launchChromium, log, openGame, runGroup, snapshot,
    startGameByMouse, trackRequests, withBrowser,
} from './harness.mjs';
import { checkAgeList, checkHead, checkLayout, checkLinks, showWidestTexts } from './checks.mjs';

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
    await openGame(browser, server.url, { page, viewport: { width: 800, height: 400, deviceScaleFactor: scale } });
    log(`${what}: page loaded and ready`);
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
    await showWidestTexts(page);
    await checkLayout(page, layout, { what: `${what}, game panel with the widest texts` });
    await page.close();
}

runGroup('WebLayout', async ({ layout, server }) => {
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 1));
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 2));
});
