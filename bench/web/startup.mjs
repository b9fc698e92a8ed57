// First visits of the web edition next to a static page with the same banner
// and controls (the built index.html with every script and the module taken
// out, served the same way): the time from the navigation's responseStart
// until the window is drawn and the age list usable, measured inside the
// page; for the game also until its module is ready. Then the bytes the game
// page loads at 1x, file by file. It prints; it judges nothing.
//
// Usage: node bench/web/startup.mjs SITE-DIR [RUNS]   (RUNS defaults to 25)
// Needs the web tests' Node packages (npm ci in tests/web; the web build
// runs it) and Debian's chromium.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchChromium, poll } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';

const [siteDir, runsArg] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: node bench/web/startup.mjs SITE-DIR [RUNS]   (SITE-DIR holds the built index.html)');
    process.exit(2);
}
const runs = Number(runsArg || 25);
// One Chromium has refused new pages after many: a fresh one now and then.
const kVisitsPerBrowser = 4;
const kViewport = { width: 800, height: 400, deviceScaleFactor: 1 };

// The static page: the game's own markup and style, no script, no module.
function staticPage(html) {
    return html
        .replace(/<script\b[\s\S]*?<\/script\s*>/gi, '')
        .replace(/<link\b[^>]*>/gi, (link) => (/\brel\s*=\s*["']?modulepreload\b/i.test(link) ||
            (/\brel\s*=\s*["']?(?:preload|prefetch)\b/i.test(link) &&
             (/\bas\s*=\s*["']?(?:script|fetch)\b/i.test(link) || /\bhref\s*=\s*["']?[^"'\s>]*\.(?:m?js|wasm)\b/i.test(link)))
            ? '' : link));
}

// Watches the page from its first line on: records when the window is drawn
// and the age list usable (present, shown, enabled, and the first paint
// reported), and when the game's module is ready, in ms after responseStart.
function watch() {
    const since = () => {
        const navigation = performance.getEntriesByType('navigation')[0];
        return performance.now() - (navigation ? navigation.responseStart : 0);
    };
    const bench = { drawn: null, ready: null, firstPaint: null };
    window.__bench = bench;
    const usable = () => {
        const list = document.getElementById('ageCombo');
        if (!list || list.disabled) {
            return false;
        }
        const box = list.getBoundingClientRect();
        const style = getComputedStyle(list);
        return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.display !== 'none';
    };
    let watching = true;
    let observer = null;
    let timer = null;
    const check = () => {
        if (bench.drawn === null) {
            const paint = performance.getEntriesByType('paint').find((entry) => entry.name === 'first-paint');
            if (paint && usable()) {
                bench.drawn = since();
                const navigation = performance.getEntriesByType('navigation')[0];
                bench.firstPaint = paint.startTime - (navigation ? navigation.responseStart : 0);
            }
        }
        if (bench.ready === null && window.quindorReady && typeof window.quindorReady.then === 'function' &&
            !bench.readyHooked) {
            bench.readyHooked = true;
            window.quindorReady.then(() => { bench.ready = since(); });
        }
        if (bench.drawn !== null && (bench.readyHooked || document.readyState === 'complete') && watching) {
            watching = false;
            if (observer) {
                observer.disconnect();
            }
            clearInterval(timer);
        }
    };
    timer = setInterval(check, 2);
    observer = new MutationObserver(check);
    observer.observe(document, { childList: true, subtree: true, attributes: true });
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

async function visit(browser, url, isGame) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport(kViewport);
        await page.evaluateOnNewDocument(watch);
        await page.goto(url, { waitUntil: 'load' });
        return await poll(page, (game) => window.__bench && window.__bench.drawn !== null &&
            (!game || window.__bench.ready !== null) && window.__bench, isGame, 'the page drawn and usable');
    } finally {
        await context.close();
    }
}

// The bytes the game page asks for at 1x (response bodies), file by file;
// and what its service worker fetches besides, as the server saw it.
async function bytesLoaded(browser, server) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport(kViewport);
        const bodies = [];
        page.on('response', (response) => {
            bodies.push(response.buffer().then((body) => ({
                path: new URL(response.url()).pathname, bytes: body.length, type: response.headers()['content-type'] || '',
            }), () => null));
        });
        const before = server.log.length;
        await page.goto(server.url, { waitUntil: 'load' });
        await poll(page, () => window.quindorReady && window.quindorReady.then(() => true), null, 'the module ready');
        // Let the service worker finish caching, so that its fetches are counted apart.
        await poll(page, async () => !('serviceWorker' in navigator) || !(await navigator.serviceWorker.getRegistration()) ||
            !!(await navigator.serviceWorker.getRegistration()).active, null, 'the service worker active');
        await page.hover('#korvalLabel'); // the hand cursor's picture
        await new Promise((resolve) => setTimeout(resolve, 500));
        const files = (await Promise.all(bodies)).filter((file) => file);
        const served = server.log.slice(before);
        return { files, served };
    } finally {
        await context.close();
    }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quindor-web-bench-'));
let browser = null;
let server = null;
try {
    fs.cpSync(siteDir, work, { recursive: true });
    const html = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(work, 'static.html'), staticPage(html));
    server = await serve(work);
    const pages = { game: server.url, static: `${server.url}static.html` };
    const times = { game: [], ready: [], static: [] };
    let visits = 0;
    for (let run = 0; run < runs; run++) {
        // Taking turns, the static page first every other run.
        for (const which of run % 2 ? ['static', 'game'] : ['game', 'static']) {
            if (!browser || visits % kVisitsPerBrowser === 0) {
                if (browser) {
                    await browser.close();
                }
                browser = await launchChromium();
            }
            visits += 1;
            let result;
            try {
                result = await visit(browser, pages[which], which === 'game');
            } catch (error) {
                // Chromium sometimes loses its session after a few contexts
                // with service workers; such a visit is made again.
                console.log(`\n(visit ${visits}: ${error.message}; again in a fresh browser)`);
                await browser.close().catch(() => {});
                browser = await launchChromium();
                result = await visit(browser, pages[which], which === 'game');
            }
            times[which].push(result.drawn);
            if (which === 'game') {
                times.ready.push(result.ready);
            }
        }
        process.stdout.write(`\rrun ${run + 1} of ${runs}`);
    }
    process.stdout.write('\n');
    const game = median(times.game);
    const still = median(times.static);
    const range = (values) => `${ms(Math.min(...values))} ... ${ms(Math.max(...values))}`;
    console.log(`First visits (fresh browser context each, no cache, no service worker), ${chromeVersion(await browser.version())}, median of ${runs}:`);
    console.log(`  game page, window drawn and age list usable:   ${ms(game)}   (${range(times.game)})`);
    console.log(`  game page, module ready (quindorReady):         ${ms(median(times.ready))}   (${range(times.ready)})`);
    console.log(`  static page, window drawn and age list usable: ${ms(still)}   (${range(times.static)})`);
    console.log(`  ratio game / static: ${(game / still).toFixed(2)}   (target <= 1.25)`);

    await browser.close();
    browser = await launchChromium();
    const { files, served } = await bytesLoaded(browser, server);
    const total = files.reduce((sum, file) => sum + file.bytes, 0);
    console.log(`Bytes the game page loads at 1x (response bodies): ${total} (${kib(total)}; target <= 160 KiB)`);
    for (const file of files) {
        const onDisk = path.join(work, decodeURIComponent(file.path === '/' ? '/index.html' : file.path));
        const gz = fs.existsSync(onDisk) && fs.statSync(onDisk).isFile()
            ? zlib.gzipSync(fs.readFileSync(onDisk), { level: 9 }).length : null;
        console.log(`  ${file.path.padEnd(28)} ${String(file.bytes).padStart(8)}  ${(file.type || '').padEnd(32)}` +
            (gz === null ? '' : ` gzip -9: ${gz}`));
    }
    const pageSet = new Set(files.map((file) => file.path));
    const extra = served.filter((entry) => entry.status === 200 && !pageSet.has(entry.path));
    if (extra.length) {
        const extraBytes = extra.reduce((sum, entry) => sum + entry.bytes, 0);
        console.log(`  besides, the service worker fetched ${extra.length} file(s), ${extraBytes} bytes, to keep for ` +
            `offline use: ${extra.map((entry) => entry.path).join(', ')}`);
    }
    for (const file of listFiles(siteDir).filter((name) => name.endsWith('.wasm'))) {
        const body = fs.readFileSync(path.join(siteDir, file));
        console.log(`The module ${file}: ${body.length} bytes (${kib(body.length)}), ${zlib.gzipSync(body, { level: 9 }).length} gzipped`);
    }
} finally {
    if (browser) {
        await browser.close();
    }
    if (server) {
        await server.stop();
    }
    fs.rmSync(work, { recursive: true, force: true });
}

function chromeVersion(version) {
    return version.replace('Chrome/', 'Chromium ');
}

// Every file under `dir`, as paths relative to it.
function listFiles(dir, prefix = '') {
    return fs.readdirSync(path.join(dir, prefix), { withFileTypes: true }).flatMap((entry) => (entry.isDirectory()
        ? listFiles(dir, path.join(prefix, entry.name)) : [path.join(prefix, entry.name)]));
}
