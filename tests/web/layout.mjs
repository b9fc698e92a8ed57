// The window against the layout table, at 1x, at 2x and on a phone: every
// control's id, rectangle, font and colour, every text whole (the widest the
// game can show too), the age list, the links, the title, the icons and the
// pictures each scale loads; on the phone, the whole window in the width and
// a game played with taps.
import {
    check, checkEqual, checkStartState, launchChromium, log, openGame, runGroup, snapshot,
    startGameByMouse, trackRequests, waitForNewGame, waitForYear, withBrowser,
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

async function checkPhone(browser, server, layout) {
    const page = await browser.newPage();
    const viewport = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    await openGame(browser, server.url, { page, viewport });
    log('phone (360 px wide, touch): page loaded and ready');
    const fit = await page.evaluate(() => {
        const r = document.getElementById('MainFrm').getBoundingClientRect();
        const vv = window.visualViewport;
        return {
            scrollWidth: document.documentElement.scrollWidth,
            innerWidth: window.innerWidth,
            left: r.left,
            right: r.right,
            top: r.top,
            bottom: r.bottom,
            scale: vv.scale,
            screenWidth: r.width * vv.scale,
            screenBottom: r.bottom * vv.scale,
            viewportHeight: vv.height * vv.scale,
        };
    });
    check(fit.scrollWidth <= fit.innerWidth,
        `phone: no horizontal scrolling: the document is ${fit.scrollWidth} px wide in a ${fit.innerWidth}-px viewport`);
    check(fit.left >= -0.5 && fit.right <= fit.innerWidth + 0.5 && fit.top >= -0.5,
        `phone: the whole window lies in the viewport: ${JSON.stringify(fit)}`);
    check(fit.screenWidth >= 0.9 * 360 && fit.screenWidth <= 360.5,
        `phone: the window is scaled to the screen's width (360 px): it is ${fit.screenWidth} px wide on screen`);
    check(fit.screenBottom <= fit.viewportHeight + 0.5,
        `phone: the whole window is in sight without scrolling: its bottom at ${fit.screenBottom} of ${fit.viewportHeight}`);
    log(`phone: window ${Math.round(fit.screenWidth)} px wide on a 360-px screen, document ${fit.scrollWidth} px ` +
        `in a ${fit.innerWidth}-px viewport (scale ${Math.round(fit.scale * 1000) / 1000})`);
    await checkLayout(page, layout, { what: 'phone, age panel', scaled: true });

    // A select is awkward to tap; the age is chosen as a script would, Set and play are tapped.
    await page.select('#ageCombo', '40');
    await page.tap('#ageCommand');
    await waitForNewGame(page, 40);
    log('phone: age 40 chosen, Set tapped: a new game');
    await checkLayout(page, layout, { what: 'phone, game panel', scaled: true });
    for (let i = 0; i < 2; i++) {
        const before = await snapshot(page);
        await page.tap('#play');
        const { won } = await waitForYear(page, before);
        log(`phone: play tapped in ${before.year}: ${won ? 'won' : 'lost'}`);
        if (won) {
            break;
        }
    }
    await page.close();
}

runGroup('WebLayout', async ({ layout, server }) => {
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 1));
    await withBrowser(launchChromium, (browser) => checkDesktop(browser, server, layout, 2));
    await withBrowser(launchChromium, (browser) => checkPhone(browser, server, layout));
});
