// Offline: after one visit the service worker controls the page; with the
// server stopped, a reload and a fresh tab both load the game, and a game
// is played.
import {
    checkStartState, launchChromium, log, openGame, runGroup, snapshot, startGameByMouse, stopServer,
    waitForReady, waitForServiceWorker, waitForYear, withBrowser,
} from './harness.mjs';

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
        await waitForServiceWorker(page);

        await stopServer(server);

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
