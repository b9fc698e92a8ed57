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
    check, checkEqual, launchChromium, launchFirefox, log, openGame, poll, runGroup, snapshot, startGameByMouse,
    stopServer, waitForReady, waitForServiceWorker, waitForYear, withBrowser,
} from './harness.mjs';
import {
    checkBrokenPublish, checkCaches, checkRelease, fetchedDigest, makeReleases, waitForTakeOver,
} from './releases.mjs';
import { serve } from './serve.mjs';

const kEngines = { chromium: launchChromium, firefox: launchFirefox };
// A window wide and high enough for the larger desktop step, where the
// window is drawn larger and takes the @2x banner.
const kLargeViewport = { width: 1600, height: 700, deviceScaleFactor: 1 };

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

const engine = process.argv[4];
runGroup(`WebUpdate ${engine}`, async ({ site }) => {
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

            for (const [key, file] of [['halfway', 'quindor.css'], ['truncated', 'quindor.wasm']]) {
                await checkBrokenPublish(page, reload, server, releases, key, file);
                await playAYear(page, 30, `${key} publish`);
            }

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
                .some((entry) => new URL(entry.name).pathname.endsWith('/banner@2x.webp')), null, 'the grown window to take the @2x banner');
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
