// First visits of the web edition beside two pages that show the same
// window: a static copy of the game page (the built index.html with every
// script and the module taken out, its style sheets and fonts kept) and a
// bare page that writes the same controls, the same ages and the banner with
// the table's places, fonts and colours in style attributes, with no style
// sheet to fetch and no web fonts. Each is timed from the navigation's
// responseStart until the window is drawn as the table says, measured inside
// the page: the window at its table size in its colour, every control of the
// age panel and the links at its table rectangle in its colour and font
// size, the game panel not shown, the age list holding its 83 ages, and the
// banner painted (its largest-contentful-paint entry); for the game also
// until its module is ready. Each visit starts once the processors are
// quiet. Then the bytes the game page loads at 1x, file by file. It prints;
// it judges nothing.
//
// Usage: node bench/web/startup.mjs SITE-DIR LAYOUT-JSON [RUNS]   (RUNS defaults to 25)
// Needs the web tests' Node packages (npm ci in tests/web; the web build
// runs it) and Debian's chromium.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { desktopFactor } from '../../tests/web/checks.mjs';
import { launchChromium, loadLayout, poll } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';

const [siteDir, layoutJson, runsArg] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html')) || !layoutJson || !fs.existsSync(layoutJson)) {
    console.error('usage: node bench/web/startup.mjs SITE-DIR LAYOUT-JSON [RUNS]   (SITE-DIR holds the built index.html)');
    process.exit(2);
}
const runs = Number(runsArg || 25);
// The machine's load over 1, 5 and 15 minutes: the figures are only as good as the machine was idle.
const loadAverage = () => os.loadavg().map((load) => load.toFixed(2)).join(', ');
const loadAtStart = loadAverage();
// One Chromium has refused new pages after many: a fresh one now and then.
const kVisitsPerBrowser = 6;
const kViewport = { width: 800, height: 400, deviceScaleFactor: 1 };
const layout = loadLayout(layoutJson);

// The static page: the game's own markup and style, no script, no module.
function staticPage(html) {
    return html
        .replace(/<script\b[\s\S]*?<\/script\s*>/gi, '')
        .replace(/<link\b[^>]*>/gi, (link) => (/\brel\s*=\s*["']?modulepreload\b/i.test(link) ||
            (/\brel\s*=\s*["']?(?:preload|prefetch)\b/i.test(link) &&
             (/\bas\s*=\s*["']?(?:script|fetch)\b/i.test(link) || /\bhref\s*=\s*["']?[^"'\s>]*\.(?:m?js|wasm)\b/i.test(link)))
            ? '' : link));
}

const rgb = (colour) => `rgb(${colour.join(', ')})`;
const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
// The table's faces as a page names them: the face, then the generic family.
const families = (font) => ({ Verdana: 'Verdana, sans-serif', 'Times New Roman': "'Times New Roman', serif" })[font.face] ||
    'Arial, sans-serif';

// The bare page: the window's controls as the table places them, each styled
// in its own attribute, the 83 ages in the list, the game panel hidden.
function barePage() {
    const style = (control) => {
        const r = control.rect;
        const font = control.font;
        return `position:absolute;box-sizing:border-box;margin:0;left:${r.left}px;top:${r.top}px;width:${r.width}px;` +
            `height:${r.height}px;font:${font.bold ? 'bold ' : ''}${font.pointSize * 4 / 3}px ${families(font)};` +
            `color:${control.textColour ? rgb(control.textColour) : '#000'};` +
            `text-align:${control.align === 'Centre' ? 'center' : 'left'}`;
    };
    const element = (control) => {
        const id = `id="${control.name}"`;
        const text = escaped(control.text);
        switch (control.kind) {
            case 'Frame': {
                const children = layout.controls.filter((child) => child.container === control.name).map(element).join('');
                const hidden = control.name === 'mainFrame' ? ' hidden' : '';
                return `<div ${id}${hidden} style="${style(control)};box-shadow:inset 0 0 0 1px #a0a0a0;` +
                    `background:${rgb(layout.window.colour)}">${children}</div>`;
            }
            case 'AgeList':
                return `<select ${id} style="${style(control)}">` +
                    Array.from({ length: 83 }, (_, i) => `<option>${18 + i}</option>`).join('') +
                    `</select><script>document.getElementById("${control.name}").selectedIndex=-1</script>`;
            case 'Button':
                return `<button ${id} type="button" style="${style(control)};padding:0 5px">${text}</button>`;
            case 'Link':
                return `<a ${id} href="${escaped(control.address)}" style="${style(control)};text-decoration:none">${text}</a>`;
            default:
                return control.name === 'Label1'
                    ? `<label ${id} for="ageCombo" style="${style(control)}">${text}</label>`
                    : `<div ${id} style="${style(control)};white-space:pre-line">${text}</div>`;
        }
    };
    const controls = layout.controls.filter((control) => control.container === layout.window.name).map(element).join('\n');
    const { width, height } = layout.window;
    return '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">' +
        '<meta name="viewport" content="width=device-width,initial-scale=1">' +
        `<title>${escaped(layout.window.caption)}</title></head>\n` +
        '<body style="margin:0;background:#e3e3e3"><main style="display:block;padding:8px 0">' +
        `<div id="${layout.window.name}" style="position:relative;margin:0 auto;width:${width}px;height:${height}px;` +
        `background:${rgb(layout.window.colour)} url(banner.webp) no-repeat 0 0/${layout.banner.width}px ` +
        `${layout.banner.height}px;overflow:hidden">\n${controls}\n</div></main></body></html>\n`;
}

// What "drawn as the table says" is checked against, at the bench's viewport:
// the window's size and colour, and each control shown at the start.
function expectation() {
    const factor = desktopFactor(layout, kViewport);
    const atStart = layout.controls.filter((control) => control.panel === null || control.panel === 'ageFrame');
    return {
        window: layout.window.name,
        width: layout.window.width * factor,
        height: layout.window.height * factor,
        colour: rgb(layout.window.colour),
        hidden: layout.controls.filter((control) => control.panel === 'mainFrame' && control.name === 'mainFrame')
            .map((control) => control.name),
        ageList: layout.controls.find((control) => control.kind === 'AgeList').name,
        ages: 83,
        controls: atStart.map((control) => ({
            name: control.name,
            left: control.windowRect.left * factor,
            top: control.windowRect.top * factor,
            width: control.windowRect.width * factor,
            height: control.windowRect.height * factor,
            colour: control.textColour ? rgb(control.textColour) : null,
            // A text too wide for its control at the table's size may be drawn
            // smaller, never below 8 pt.
            fontSize: control.kind === 'Frame' ? null
                : { most: control.font.pointSize * 4 / 3 * factor, least: 8 * 4 / 3 * factor },
        })),
    };
}

// Watches the page from its first line on: records when the window is drawn
// as `expect` says, and when the game's module is ready, in ms after
// responseStart; and the first contentful paint. It asks the page nothing
// until the browser reports the first paint: any look at the window's
// styles before then makes the browser work out style and layout on the
// spot. Looking at each change of the page and every 2 ms while it was
// parsed put 8 ms on the bare page's first paint and 2 ms on the game's (61
// visits each, side by side): a measure that weighed on the pages unevenly.
// At the first paint's report the window is checked once: drawn as
// the table says, it counts as drawn at that paint; if not, it is checked
// at each frame from then on, and counts as drawn at the start of the first
// frame that shows it so. "Drawn" is the later of that and the paint of the
// banner (its largest-contentful-paint entry): both as the browser reports
// the time the frame was shown.
function watch(expect) {
    const navigationStart = () => {
        const navigation = performance.getEntriesByType('navigation')[0];
        return navigation ? navigation.responseStart : 0;
    };
    const bench = { styled: null, banner: null, drawn: null, ready: null, firstContentfulPaint: null };
    window.__bench = bench;
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
            if (bench.banner === null && /banner/.test(entry.url || '')) {
                bench.banner = entry.startTime;
            }
        }
    }).observe({ type: 'largest-contentful-paint', buffered: true });
    const near = (a, b) => Math.abs(a - b) <= 1;
    const styled = () => {
        const frame = document.getElementById(expect.window);
        const list = document.getElementById(expect.ageList);
        if (!frame || !list || list.options.length !== expect.ages || !document.body) {
            return false;
        }
        const box = frame.getBoundingClientRect();
        if (!near(box.width, expect.width) || !near(box.height, expect.height) ||
            getComputedStyle(frame).backgroundColor !== expect.colour) {
            return false;
        }
        if (expect.hidden.some((id) => !document.getElementById(id) || document.getElementById(id).getClientRects().length)) {
            return false;
        }
        return expect.controls.every((control) => {
            const element = document.getElementById(control.name);
            if (!element || !element.getClientRects().length) {
                return false;
            }
            const r = element.getBoundingClientRect();
            const style = getComputedStyle(element);
            const size = parseFloat(style.fontSize);
            return near(r.left - box.left, control.left) && near(r.top - box.top, control.top) &&
                near(r.width, control.width) && near(r.height, control.height) &&
                style.visibility === 'visible' && (!control.colour || style.color === control.colour) &&
                (!control.fontSize || (size <= control.fontSize.most + 0.05 && size >= control.fontSize.least - 0.05));
        });
    };
    let timer = null;
    const check = () => {
        if (bench.drawn === null && bench.styled !== null && bench.banner !== null) {
            bench.drawn = Math.max(bench.styled, bench.banner) - navigationStart();
            // Which of the two came last: where a page's time goes.
            bench.styledAt = bench.styled - navigationStart();
            bench.bannerAt = bench.banner - navigationStart();
        }
        if (bench.ready === null && window.quindorReady && typeof window.quindorReady.then === 'function' &&
            !bench.readyHooked) {
            bench.readyHooked = true;
            window.quindorReady.then(() => { bench.ready = performance.now() - navigationStart(); });
        }
        if (bench.drawn !== null && bench.readyHooked) {
            clearInterval(timer);
        }
    };
    // Drawn as the table says in the frame shown at `frameStart`, or else
    // looked at again in the next.
    const frame = (frameStart) => {
        if (styled()) {
            bench.styled = frameStart;
        } else {
            requestAnimationFrame(frame);
        }
    };
    new PerformanceObserver((list, observer) => {
        const paint = list.getEntries().find((entry) => entry.name === 'first-contentful-paint');
        if (!paint) {
            return;
        }
        observer.disconnect();
        bench.firstContentfulPaint = paint.startTime - navigationStart();
        frame(paint.startTime);
        // From the first paint on, looks cost the measure nothing: the banner's
        // paint and the module's start are timed to 2 ms.
        timer = setInterval(check, 2);
        check();
    }).observe({ type: 'paint', buffered: true });
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// The processors' times so far (user, nice, system, idle, iowait, ...), from /proc/stat.
const processorTimes = () => fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
const kQuietShare = 0.85;
const kQuietWindowMs = 100;
const kQuietMostMs = 3000;
const quietWaits = [];
// Waits until the processors have been at least 85 % idle over 100 ms (3 s
// at most). Headless Chromium 156.0.8078.149 opens a window for each new
// browser context and loads its address bar's popup pages into two renderers
// of their own, the harness's flags given: about 0.5 s of work on this
// machine's two cores, which ran into a visit made at once and swung its times
// by tens of ms. A player's browser has its window open before the page is
// asked for.
async function quiet() {
    const start = Date.now();
    let before = processorTimes();
    while (Date.now() - start < kQuietMostMs) {
        await new Promise((resolve) => setTimeout(resolve, kQuietWindowMs));
        const after = processorTimes();
        const spent = after.map((value, i) => value - before[i]);
        before = after;
        const total = spent.reduce((sum, value) => sum + value, 0);
        if (total > 0 && (spent[3] + (spent[4] || 0)) / total >= kQuietShare) {
            break;
        }
    }
    quietWaits.push(Date.now() - start);
}

async function visit(browser, url, isGame) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport(kViewport);
        await page.evaluateOnNewDocument(watch, expectation());
        await quiet();
        await page.goto(url, { waitUntil: 'load' });
        return await poll(page, (game) => window.__bench && window.__bench.drawn !== null &&
            window.__bench.firstContentfulPaint !== null && (!game || window.__bench.ready !== null) && window.__bench,
        isGame, 'the page drawn as the table says');
    } finally {
        await context.close();
    }
}

// A browser for the next visits, with one visit of a page that is none of
// the three first: the first page a fresh Chromium opens waits for its
// processes to start (15 to 30 ms more here), which no player's first visit
// to the game meets.
async function freshBrowser(url) {
    const browser = await launchChromium();
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await context.close();
    return browser;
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
    fs.writeFileSync(path.join(work, 'bare.html'), barePage());
    fs.writeFileSync(path.join(work, 'warm.html'), '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Warm</title></head><body><p>A first page.</p></body></html>\n');
    server = await serve(work);
    const pages = { game: server.url, static: `${server.url}static.html`, bare: `${server.url}bare.html` };
    const kinds = Object.keys(pages);
    const times = Object.fromEntries(kinds.map((kind) => [kind, { drawn: [], paint: [], styled: [], banner: [] }]));
    times.game.ready = [];
    let visits = 0;
    for (let run = 0; run < runs; run++) {
        // Taking turns: each page first, second and third in as many runs.
        const order = kinds.map((_, i) => kinds[(i + run) % kinds.length]);
        for (const which of order) {
            if (!browser || visits % kVisitsPerBrowser === 0) {
                if (browser) {
                    await browser.close();
                }
                browser = await freshBrowser(`${server.url}warm.html`);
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
                browser = await freshBrowser(`${server.url}warm.html`);
                result = await visit(browser, pages[which], which === 'game');
            }
            times[which].drawn.push(result.drawn);
            times[which].paint.push(result.firstContentfulPaint);
            times[which].styled.push(result.styledAt);
            times[which].banner.push(result.bannerAt);
            if (which === 'game') {
                times.game.ready.push(result.ready);
            }
        }
        process.stdout.write(`\rrun ${run + 1} of ${runs}`);
    }
    process.stdout.write('\n');
    const range = (values) => `${ms(Math.min(...values))} ... ${ms(Math.max(...values))}`;
    const line = (what, values) => console.log(`  ${what.padEnd(46)} ${ms(median(values)).padStart(9)}   (${range(values)})`);
    console.log(`First visits (fresh browser context each, no cache, no service worker), ${chromeVersion(await browser.version())}, ` +
        `${kViewport.width} x ${kViewport.height}, median of ${runs} each, the three pages in turn ` +
        `(load average ${loadAtStart} at the start, ${loadAverage()} at the end):`);
    line('game page, drawn as the table says:', times.game.drawn);
    line('static copy, drawn as the table says:', times.static.drawn);
    line('bare page, drawn as the table says:', times.bare.drawn);
    line('game page, module ready (quindorReady):', times.game.ready);
    line('game page, first contentful paint:', times.game.paint);
    line('static copy, first contentful paint:', times.static.paint);
    line('bare page, first contentful paint:', times.bare.paint);
    for (const kind of kinds) {
        line(`${kind === 'game' ? 'game page' : kind === 'static' ? 'static copy' : 'bare page'}, controls styled / banner painted:`,
            times[kind].styled);
        line('', times[kind].banner);
    }
    const ratio = (a, b) => (median(times[a].drawn) / median(times[b].drawn)).toFixed(2);
    console.log(`  drawn, game / static copy: ${ratio('game', 'static')}   (target <= 1.25)`);
    // Each run visits the three pages one after another: a pair's ratio is
    // less swayed by what else the machine did meanwhile than the medians'.
    const pairs = (a, b) => median(times[a].drawn.map((drawn, i) => drawn / times[b].drawn[i])).toFixed(2);
    console.log(`  drawn, game / bare page:   ${ratio('game', 'bare')}   (target <= 1.10); median of the ` +
        `${runs} pairs' ratios: ${pairs('game', 'bare')}`);
    console.log(`  first contentful paint, game / bare page: ${(median(times.game.paint) / median(times.bare.paint)).toFixed(2)}`);
    console.log(`  before each visit, the wait for quiet processors: median ${median(quietWaits)} ms, ` +
        `${quietWaits.filter((wait) => wait >= kQuietMostMs).length} of ${quietWaits.length} cut short at ${kQuietMostMs / 1000} s`);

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
