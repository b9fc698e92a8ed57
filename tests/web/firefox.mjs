// The game in Firefox ESR (WebDriver BiDi): the window against the layout
// table, an age chosen with the keys, Set, years played with the mouse and
// their status lines and news.
import {
    checkEqual, checkStartState, clickDialogButton, launchFirefox, log, openGame, poll, runGroup, snapshot,
    waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';
import { checkLayout } from './checks.mjs';

runGroup('WebFirefoxGame', async ({ layout, server }) => {
    await withBrowser(launchFirefox, async (browser) => {
        log(`browser: ${await browser.version()}`);
        const page = await openGame(browser, server.url);
        checkEqual(await page.title(), layout.window.caption, 'the document\'s title');
        await checkStartState(page);
        checkEqual((await snapshot(page)).focus, 'ageCombo', 'the focused control at the start');
        await checkLayout(page, layout, { what: 'Firefox, age panel' });

        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('ArrowDown');
        checkEqual((await snapshot(page)).age, '19', 'the age after Down x2 from nothing chosen');
        await page.keyboard.press('Tab');
        checkEqual((await snapshot(page)).focus, 'ageCommand', 'the focus after Tab from the age list');
        await page.keyboard.press('Enter');
        await waitForNewGame(page, 19);
        checkEqual((await snapshot(page)).focus, 'play', 'the focus after Set');
        log('Down x2, Tab, Return: a new game at 19, play focused');
        await checkLayout(page, layout, { what: 'Firefox, game panel' });

        for (let i = 0; i < 4; i++) {
            const before = await snapshot(page);
            await page.click('#play');
            const { won, state } = await waitForYear(page, before);
            if (won) {
                log(`play clicked in ${before.year}: won; Yes clicked`);
                await clickDialogButton(page, 'winDialog', 'Yes');
                await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close after Yes');
                await waitForNewGame(page, 19);
            } else {
                log(`play clicked in ${before.year}: lost; status "${state.status}"; news "${state.news}"`);
            }
        }
    });
});
