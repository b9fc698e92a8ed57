// The web page as a player sees it, in headless Chromium, the site served on a
// loopback port, each after a game started at 25 and three years played:
//   OUT/web.png         a desktop browser (800 x 400 CSS px at 1x): the window
//                       with a margin of the page around it
//   OUT/web-narrow.png  a phone (360 x 640 CSS px at 2x, touch, mobile, the
//                       years played by taps): the whole screen, 720 x 1280 px;
//                       the README's phone picture and the manifest's narrow one
//   OUT/web-wide.png    for the manifest: the window of a desktop page at 2x,
//                       with a margin of the page, centred in 1280 x 720 px of
//                       the page's background
// Usage: node scripts/screenshots/web.mjs SITE-DIR OUTPUT-DIR
// Needs the web tests' Node packages (npm ci in tests/web; the web build runs
// it) and Debian's chromium.
import fs from 'node:fs';
import path from 'node:path';

import {
    clickDialogButton, launchChromium, openGame, poll, snapshot, startGameByMouse, waitForYear,
} from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: node scripts/screenshots/web.mjs SITE-DIR OUTPUT-DIR   (SITE-DIR holds the built index.html)');
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const kAge = 25;
const kYears = 3;
// CSS pixels of the page kept around the window, its shadow included.
const kMargin = 12;
const kDesktop = { width: 800, height: 400, deviceScaleFactor: 1 };
const kPhone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kWide = { width: 1280, height: 720 };

// Opens the game in a fresh page of the viewport, starts a game and plays the
// years by the play button as that viewport's player would (a tap on a touch
// screen); a won year is answered Yes, a new game. Then waits for a still
// page: the pointer off the window, the fonts loaded, every picture decoded.
async function playedPage(browser, server, viewport) {
    const page = await openGame(browser, server.url, { viewport });
    await startGameByMouse(page, kAge);
    for (let year = 0; year < kYears; year++) {
        const before = await snapshot(page);
        await (viewport.hasTouch ? page.tap('#play') : page.click('#play'));
        const { won } = await waitForYear(page, before);
        if (won) {
            await clickDialogButton(page, 'winDialog', 'Yes');
            await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close');
        }
    }
    await page.mouse.move(0, 0);
    await page.evaluate(async () => {
        await document.fonts.ready;
        await Promise.all([...document.images].map((image) => image.decode().catch(() => {})));
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    });
    return page;
}

// The window's box with the margin around it, kept inside the page.
async function windowClip(page) {
    return page.evaluate((margin) => {
        const box = document.getElementById('MainFrm').getBoundingClientRect();
        const x = Math.max(0, Math.floor(box.left - margin));
        const y = Math.max(0, Math.floor(box.top - margin));
        return {
            x, y,
            width: Math.min(document.documentElement.clientWidth, Math.ceil(box.right + margin)) - x,
            height: Math.ceil(box.bottom + margin) - y,
        };
    }, kMargin);
}

// The colour the page's canvas is painted with: the root element's
// background, or else the body's, which the canvas takes over then.
const pageBackground = (page) => page.evaluate(() => {
    for (const element of [document.documentElement, document.body]) {
        const colour = getComputedStyle(element).backgroundColor;
        if (colour !== 'transparent' && !/^rgba\(.*,\s*0\)$/.test(colour)) {
            return colour;
        }
    }
    return 'white';
});

const shots = {
    async 'web.png'(browser, server, file) {
        const page = await playedPage(browser, server, kDesktop);
        await page.screenshot({ path: file, clip: await windowClip(page) });
    },
    async 'web-narrow.png'(browser, server, file) {
        const page = await playedPage(browser, server, kPhone);
        await page.screenshot({ path: file });
    },
    async 'web-wide.png'(browser, server, file) {
        const page = await playedPage(browser, server, { ...kDesktop, deviceScaleFactor: 2 });
        const window = await page.screenshot({ encoding: 'base64', clip: await windowClip(page) });
        const background = await pageBackground(page);
        // Chromium itself lays the picture out, centred, at its own pixels.
        const canvas = await browser.newPage();
        await canvas.setViewport({ ...kWide, deviceScaleFactor: 1 });
        await canvas.setContent(
            `<body style="margin: 0; width: ${kWide.width}px; height: ${kWide.height}px; display: grid; ` +
            `place-items: center; background: ${background}"><img src="data:image/png;base64,${window}"></body>`);
        await canvas.evaluate(() => document.images[0].decode());
        await canvas.screenshot({ path: file });
    },
};

const server = await serve(siteDir);
let status = 0;
try {
    for (const [name, shoot] of Object.entries(shots)) {
        const browser = await launchChromium();
        try {
            const file = path.join(outDir, name);
            await shoot(browser, server, file);
            console.log(`screenshots: ${file}`);
        } finally {
            await browser.close();
        }
    }
} catch (error) {
    console.error(`screenshots: FAIL: ${error && error.stack ? error.stack : error}`);
    status = 1;
} finally {
    await server.stop();
}
process.exit(status);
