// A new release, as a host that caches (max-age=3600 on every file) serves it
// to a returning player, in Chromium or Firefox ESR (`node update.mjs SITE
// LAYOUT chromium|firefox`). A is played and kept offline; a publish caught
// halfway (B's page and worker over A's other files) and then B with its module
// cut short each leave every visit on A, playing, with nothing of B kept; B
// published whole runs on the first or second visit (a reload and a new tab
// alike) and then offline. No visit runs a mix of the two, every cache holds
// one release's bytes only, and a window of A left open keeps A's files for
// what it asks for later (the @2x banner once the window grows, the cursors)
// and plays on.
import {
    check, checkEqual, fail, kDeadlineMs, launchChromium, launchFirefox, log, openGame, poll, runGroup, sleep,
    snapshot, startGameByMouse, stopServer, waitForReady, waitForServiceWorker, waitForYear, withBrowser,
} from './harness.mjs';
import { kMarker, makeReleases } from './releases.mjs';
import { serve } from './serve.mjs';

const kEngines = { chromium: launchChromium, firefox: launchFirefox };
// A window wide and high enough for the larger desktop step, where the
// window is drawn larger and takes the @2x banner.
const kLargeViewport = { width: 1600, height: 700, deviceScaleFactor: 1 };

// The release each part of the page came from, by the markers B carries.
async function markers(page) {
    return page.evaluate(() => ({
        page: document.documentElement.dataset.release || 'A',
        script: document.documentElement.dataset.script || 'A',
        style: getComputedStyle(document.documentElement).getPropertyValue('--release').replace(/["\s]/g, '') || 'A',
    }));
}

// Checks that the page, its script and its style are all of one release, and
// that it is `expected` (a list of the releases this visit may run).
async function checkRelease(page, expected, what) {
    const parts = await markers(page);
    const releases = [...new Set(Object.values(parts))];
    check(releases.length === 1, `${what}: a mix of releases ran: ${JSON.stringify(parts)}`);
    const release = releases[0] === kMarker ? 'B' : 'A';
    check(expected.includes(release), `${what}: release ${release} ran, expected ${expected.join(' or ')}`);
    log(`${what}: release ${release} (page, script and style alike)`);
    return release;
}

// Every release cache of the site, by name: each kept path's SHA-256.
async function cachedDigests(page) {
    return page.evaluate(async () => {
        const hex = async (bytes) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
            (byte) => byte.toString(16).padStart(2, '0')).join('');
        const result = {};
        for (const name of await caches.keys()) {
            if (!name.startsWith('quindor-')) continue;
            const cache = await caches.open(name);
            const files = {};
            for (const request of await cache.keys()) {
                const file = new URL(request.url).pathname.slice(1) || 'index.html';
                files[file] = await hex(await (await cache.match(request)).arrayBuffer());
            }
            result[name] = files;
        }
        return result;
    });
}

// Checks that the caches are exactly those of `expected` (release keys), each
// holding its own release's bytes only, every file a visit needs, and no
// banner of a format this browser never takes; returns what each keeps.
async function checkCaches(page, releases, expected, what) {
    const held = await cachedDigests(page);
    checkEqual(Object.keys(held).sort(), expected.map((key) => releases[key].cache).sort(), `${what}: the caches`);
    for (const key of expected) {
        const { cache, digests } = releases[key];
        for (const [file, digest] of Object.entries(held[cache])) {
            check(digest === digests[file], `${what}: ${cache} holds ${file} not as release ${key} has it`);
        }
        for (const file of ['index.html', 'quindor.css', 'quindor.js', 'quindor.wasm', 'banner.webp']) {
            check(file in held[cache], `${what}: ${cache} lacks ${file}`);
        }
        const extra = Object.keys(held[cache]).filter((file) => /\.jpg$|maskable|LICENSE|README/.test(file));
        checkEqual(extra, [], `${what}: files ${cache} needs not keep`);
    }
    log(`${what}: caches ${expected.join(', ')} whole: ${Object.keys(held[releases[expected[0]].cache]).sort().join(' ')}`);
}

async function waitUntil(condition, what) {
    const deadline = Date.now() + kDeadlineMs;
    while (!condition()) {
        if (Date.now() > deadline) {
            fail(`timed out waiting for ${what}`);
        }
        await sleep(50);
    }
}

// Waits until the worker of a broken publish has asked the host for `file`
// (its second try, past the HTTP cache) and its install is over.
async function waitForFailedInstall(page, server, mark, file) {
    await waitUntil(() => server.log.slice(mark).some((entry) => entry.path === `/${file}` && entry.from === '/sw.js'),
        `the new worker to ask the host for ${file}`);
    await poll(page, async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !registration.installing && !registration.waiting;
    }, null, 'the new worker\'s install to end');
}

// Waits until the release whose cache is `name` has taken over.
async function waitForTakeOver(page, name) {
    await poll(page, async (cache) => {
        const registration = await navigator.serviceWorker.getRegistration();
        const record = await (await caches.open('quindor.windows')).match('windows');
        return !registration.installing && !registration.waiting && registration.active.state === 'activated' &&
            !!record && (await record.json()).current === cache;
    }, name, `release ${name} to take over`);
}

async function playAYear(page, age, what) {
    await startGameByMouse(page, age);
    await playOn(page, `${what}: a game at ${age}`);
}

async function playOn(page, what) {
    const before = await snapshot(page);
    await page.click('#play');
    const { won, state } = await waitForYear(page, before);
    log(`${what}, a year ${won ? 'won' : `lost, now ${state.year}`}`);
}

async function reload(page) {
    await page.reload({ waitUntil: 'load' });
    await waitForReady(page);
}

// The SHA-256 of what the page gets when it asks for `file` now.
async function fetchedDigest(page, file) {
    return page.evaluate(async (name) => {
        const bytes = await (await fetch(name)).arrayBuffer();
        return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
            (byte) => byte.toString(16).padStart(2, '0')).join('');
    }, file);
}

async function brokenPublish(page, server, releases, key, file) {
    server.publish(releases[key].dir);
    const mark = server.log.length;
    await reload(page);
    await checkRelease(page, ['A'], `${key} publish, first visit`);
    await waitForFailedInstall(page, server, mark, file);
    await reload(page);
    await checkRelease(page, ['A'], `${key} publish, second visit`);
    await checkCaches(page, releases, ['A'], `${key} publish`);
    await playAYear(page, 30, `${key} publish`);
}

runGroup('WebUpdate', async ({ site }) => {
    const engine = process.argv[4];
    check(engine in kEngines, `the engine is one of ${Object.keys(kEngines).join(', ')}: ${engine}`);
    const releases = makeReleases(site);
    const server = await serve(releases.A.dir, { cacheControl: 'max-age=3600' });
    try {
        await withBrowser(kEngines[engine], async (browser) => {
            const left = await openGame(browser, server.url);
            await waitForServiceWorker(left);
            await checkRelease(left, ['A'], 'A, the first visit');
            await playAYear(left, 40, 'A');
            await checkCaches(left, releases, ['A'], 'A kept');
            const page = await openGame(browser, server.url);
            await checkRelease(page, ['A'], 'A, a second tab');

            await brokenPublish(page, server, releases, 'halfway', 'quindor.css');
            await brokenPublish(page, server, releases, 'truncated', 'quindor.wasm');

            server.publish(releases.B.dir);
            await reload(page);
            await checkRelease(page, ['A', 'B'], 'B published, first visit (a reload)');
            await waitForTakeOver(page, releases.B.cache);
            await reload(page);
            await checkRelease(page, ['B'], 'B published, second visit (a reload)');
            const tab = await openGame(browser, server.url);
            await checkRelease(tab, ['B'], 'B published, a new tab');
            await playAYear(tab, 25, 'B, a new tab');
            await checkCaches(tab, releases, ['A', 'B'], 'B kept beside A for the window left open');

            // A tab in the background runs no frames: the window is brought
            // to the front, as a player going back to it does.
            await left.bringToFront();
            await checkRelease(left, ['A'], 'the window of A left open');
            const mark = server.log.length;
            await left.setViewport(kLargeViewport);
            await poll(left, () => performance.getEntriesByType('resource')
                .some((entry) => entry.name.endsWith('/banner@2x.webp')), null, 'the grown window to take the @2x banner');
            checkEqual(server.log.slice(mark).map((entry) => entry.path), [], 'what the grown window of A asked the host for');
            for (const file of ['banner@2x.webp', 'hand-cursor.png', 'hand-cursor@2x.png']) {
                checkEqual(await fetchedDigest(left, file), releases.A.digests[file], `the window of A asks for ${file}`);
            }
            await playOn(left, 'the window of A left open plays on');

            await left.close();
            await tab.close();
            await stopServer(server);
            await reload(page);
            await checkRelease(page, ['B'], 'offline, a reload');
            await playAYear(page, 60, 'offline');
            const offline = await openGame(browser, server.url);
            await checkRelease(offline, ['B'], 'offline, a new tab');
        });
    } finally {
        await server.stop();
        releases.remove();
    }
});
