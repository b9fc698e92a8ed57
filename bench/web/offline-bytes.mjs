// The bytes a host sends from a player's first request until the game would
// play offline: the first visit and the service worker's install, until the
// worker is activated, on a 1x desktop window, a 2x one and a 3x phone
// (Chromium's emulation, as the phone tests use), with every file served
// max-age=3600 as a caching host does, as they are on disk and gzipped. Each
// run then stops the server and reloads, to show that the game did come
// offline. It prints; it judges nothing.
//
// Usage: node bench/web/offline-bytes.mjs SITE-DIR
// Needs the web tests' Node packages (npm ci in tests/web) and Debian's chromium.
import fs from 'node:fs';
import path from 'node:path';

import { launchChromium, poll, waitForReady, withBrowser } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: node bench/web/offline-bytes.mjs SITE-DIR   (SITE-DIR holds the built index.html)');
    process.exit(2);
}

const kDevices = [
    ['a 1x desktop', { width: 800, height: 400, deviceScaleFactor: 1 }],
    ['a 2x desktop', { width: 800, height: 400, deviceScaleFactor: 2 }],
    ['a 3x phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

async function untilOffline(viewport, gzip) {
    const server = await serve(siteDir, { cacheControl: 'max-age=3600', gzip });
    try {
        return await withBrowser(launchChromium, async (browser) => {
            const page = await browser.newPage();
            await page.setViewport(viewport);
            await page.goto(server.url, { waitUntil: 'load' });
            await waitForReady(page);
            await poll(page, async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return !!registration && !!registration.active && registration.active.state === 'activated';
            }, null, 'the service worker to be activated');
            const sent = server.log.slice();
            await server.stop();
            await page.reload({ waitUntil: 'load' });
            await waitForReady(page);
            return sent;
        });
    } finally {
        await server.stop();
    }
}

for (const [device, viewport] of kDevices) {
    for (const gzip of [false, true]) {
        const sent = await untilOffline(viewport, gzip);
        const total = sent.reduce((sum, entry) => sum + entry.bytes, 0);
        console.log(`${device}, ${gzip ? 'gzipped' : 'as on disk'}: ${total} bytes (${kib(total)}) in ${sent.length} ` +
            'answers until the game would play offline; offline, a reload was ready');
        if (!gzip) {
            for (const entry of sent) {
                console.log(`  ${entry.path.padEnd(24)} ${String(entry.bytes).padStart(7)}  ${entry.from ? `asked by ${entry.from}` : ''}`);
            }
        }
    }
}
