// Won years: played until one is won (about 1 in 130), the win dialog's
// title, lines (the year and age of the winning draw), buttons and focus;
// Yes starts a new game from the present year with nothing spent at the
// chosen age; No ends the game (the window gone, the end sentence and a
// button that brings the age panel back); Escape is not a harmful answer.
import {
    checkEnded, checkEqual, checkStartState, checkWinDialog, clickDialogButton, fail, launchChromium, log,
    openGame, playUntilWin, poll, runGroup, snapshot, startGameByMouse, waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';

async function playToWin(page, age) {
    await startGameByMouse(page, age);
    const { situation, years } = await playUntilWin(page);
    await checkWinDialog(page, situation);
    const state = await snapshot(page);
    checkEqual(state.year, String(situation.year), 'the year label while the win dialog is open');
    log(`age ${age}: won after ${years} years, in ${situation.year} at ${situation.age}; the dialog reads ` +
        `"Congratulations!" / You win USA Green Card! / Now is the year ${situation.year}. / ` +
        `You are now ${situation.age} years old. / Do you want to play again? [Yes] [No], Yes focused`);
    return situation;
}

runGroup('WebWin', async ({ server }) => {
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await playToWin(page, 25);
        await clickDialogButton(page, 'winDialog', 'Yes');
        await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close after Yes');
        const fresh = await waitForNewGame(page, 25);
        checkEqual(fresh.focus, 'play', 'the focus after Yes');
        await page.click('#play');
        const { won, state } = await waitForYear(page, fresh);
        log(`Yes: a new game in ${fresh.year} at 25 with $0 spent, play focused; one more year ${won ? 'won' : `lost, now ${state.year}`}`);
    });

    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await playToWin(page, 77);
        await clickDialogButton(page, 'winDialog', 'No');
        const ended = await checkEnded(page);
        log(`No: the window gone; "${ended.text.replace(/\s+/g, ' ')}"`);
        await page.click('#newGame');
        await poll(page, () => {
            const frame = document.getElementById('ageFrame');
            return frame && frame.getClientRects().length > 0;
        }, null, 'the age panel after the new-game button');
        await checkStartState(page);
        await startGameByMouse(page, 30);
        const before = await snapshot(page);
        await page.click('#play');
        const { won, state } = await waitForYear(page, before);
        log(`new-game button: the age panel again; age 30 and Set: a new game; a year ${won ? 'won' : `lost, now ${state.year}`}`);
    });

    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await playToWin(page, 50);
        await page.keyboard.press('Escape');
        // Escape is either no answer (the dialog stays) or No (the game ends).
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
        await poll(page, () => {
            const dialog = document.getElementById('winDialog');
            const ended = document.getElementById('ended');
            return (dialog && dialog.open) || (ended && ended.getClientRects().length > 0);
        }, null, 'the win dialog to stay open or the game to end after Escape');
        const state = await snapshot(page);
        if (state.dialogs.includes('winDialog')) {
            await page.keyboard.press('Enter');
            await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close on Return');
            await waitForNewGame(page, 50);
            log('Escape in the win dialog: no answer, the dialog stays; Return then answers Yes');
        } else if (state.ended) {
            await checkEnded(page);
            log('Escape in the win dialog: taken as No, the game ended');
        } else {
            fail(`Escape closed the win dialog without ending the game or starting a new one: ${JSON.stringify(state)}`);
        }
    });
});
