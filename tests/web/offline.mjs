// Offline: after one visit the service worker controls the page; with the
// server stopped, a reload and a fresh tab both load the game, and a game
// is played.
import http from 'node:http';
import {
    check, checkStartState, launchChromium, log, openGame, poll, runGroup, snapshot, startGameByMouse,
    waitForReady, waitForYear, withBrowser,
} from './harness.mjs';

// Resolves to the error a request to `url` meets, or null when it is answered.
function requestError(url) {
    return new Promise((resolve) => {
        const request = http.get(url, (response) => {
            response.resume();
            resolve(null);
        });
        request.on('error', (error) => resolve(error.code || error.message));
    });
}

async function playAYear(page, age, what) {
    await startGameByMouse(page, age);
    const before = await snapshot(page);
    await page.click('#play');
    const { won, state } = await waitForYear(page, before);
    log(`${what}: age ${age} and Set: a new game; a year ${won ? 'won' : `lost, now ${state.year}`}`);
}

runGroup('WebOffline', async ({ server }) => {
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        const worker = await poll(page, async () => {
            if (!('serviceWorker' in navigator)) {
                return 'no service worker support';
            }
            const registration = await navigator.serviceWorker.getRegistration();
            return registration && registration.active && registration.active.state === 'activated' &&
                registration.active.scriptURL;
        }, null, 'a service worker registered and activated');
        check(/sw\.js$/.test(worker), `the service worker is sw.js: ${worker}`);
        if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
            log(`service worker ${worker} activated; it controls the page from the next load on: reloading`);
            await page.reload({ waitUntil: 'load' });
            await waitForReady(page);
        }
        await poll(page, () => !!navigator.serviceWorker.controller, null, 'the service worker to control the page');
        log(`service worker ${worker} activated and controlling the page`);

        await server.stop();
        const error = await requestError(server.url);
        check(error, 'the server is stopped: a request to it fails');
        log(`server stopped (a request now meets ${error})`);

        await page.reload({ waitUntil: 'load' });
        await waitForReady(page);
        await checkStartState(page);
        log('offline reload: the page loads and is ready');
        await playAYear(page, 60, 'offline');

        const tab = await browser.newPage();
        await openGame(browser, server.url, { page: tab });
        await checkStartState(tab);
        log('offline, a new tab: the page loads and is ready');
        await playAYear(tab, 19, 'offline, new tab');
    });
});
