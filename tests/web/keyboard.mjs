// A game played with the keyboard alone: the focus on the age list from the
// start and drawn; Tab and Return on Set with nothing chosen bring the
// reminder, Return closes it; Down chooses an age, Tab moves to Set, Return
// or Space starts the game; the play button then has the focus, drawn, and
// Space and Return play years; the labels and the live region say what the
// game says after each; a win is answered Yes with Return.
import {
    check, checkEqual, checkStartState, focusOutline, launchChromium, log, openGame, readDialog, runGroup,
    snapshot, waitForNewGame, waitForYear, withBrowser, poll,
} from './harness.mjs';

async function expectFocus(page, id, what) {
    const state = await snapshot(page);
    checkEqual(state.focus, id, `the focus ${what}`);
    const outline = await focusOutline(page);
    check(outline, `the focus on ${id} is drawn (an outline) ${what}`);
    return outline;
}

runGroup('WebKeyboardGame', async ({ server }) => {
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await checkStartState(page);
        log(`start: focus drawn on ${await expectFocus(page, 'ageCombo', 'at the start')}`);

        // Set with nothing chosen, by keyboard.
        await page.keyboard.press('Tab');
        await expectFocus(page, 'ageCommand', 'after Tab');
        await page.keyboard.press('Enter');
        await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after Return on Set');
        const reminder = await readDialog(page, 'reminderDialog');
        checkEqual(reminder.focus, 'OK', 'the reminder\'s focused button');
        await page.keyboard.press('Enter');
        await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close on Return');
        await checkStartState(page);
        log('Tab, Return on Set with nothing chosen: the reminder, closed with Return; the age panel stays');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        await expectFocus(page, 'ageCombo', 'after Shift+Tab from Set');

        const downs = 3;
        for (let i = 0; i < downs; i++) {
            await page.keyboard.press('ArrowDown');
        }
        const age = 18 + downs - 1;
        checkEqual((await snapshot(page)).age, String(age), `the age after Down x${downs} from nothing chosen`);
        log(`Down x${downs}: age ${age} chosen`);
        await page.keyboard.press('Tab');
        await expectFocus(page, 'ageCommand', 'after Tab from the age list');
        await page.keyboard.press('Space');
        await waitForNewGame(page, age);
        log(`Space on Set: a new game at ${age}, focus drawn on ${await expectFocus(page, 'play', 'after Set')}`);

        let wins = 0;
        const keys = ['Space', 'Enter', 'Space', 'Enter', 'Space', 'Enter'];
        for (const key of keys) {
            const before = await snapshot(page);
            await page.keyboard.press(key);
            const { won, state } = await waitForYear(page, before);
            if (won) {
                wins += 1;
                log(`${key} in ${before.year}: won; the win dialog, Yes focused; Return answers Yes`);
                await page.keyboard.press('Enter');
                await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close on Return');
                await waitForNewGame(page, age);
            } else {
                log(`${key} in ${before.year}: lost; now ${state.year}; news: ${state.news}`);
            }
            await expectFocus(page, 'play', `after ${key}`);
        }
        log(`${keys.length} years played with the keys (${wins} won)`);
    });
});
