// A game played with the mouse: Set, years played with clicks (a win answered
// Yes), the web link opening its address in a new tab while the game stays as
// it was, and bursts of rapid clicks, each of which must play exactly one
// year: clicks sent in one task by a script, and real mouse clicks sent
// without waiting for each other.
import {
    centre, check, checkEqual, checkGameShown, checkStartState, clickDialogButton, fail, launchChromium, log, lossNews, lossStatus,
    openGame, parseSituation, poll, recordNews, recordedNews, runGroup, sleep, snapshot, startGameByMouse,
    waitForNewGame, waitForYear, withBrowser, kFeePerYear,
} from './harness.mjs';

// Waits until the page has stopped changing: the same year label and news
// count in several reads in a row.
async function settle(page) {
    let last = null;
    for (let same = 0; same < 5;) {
        await sleep(100);
        const now = JSON.stringify(await page.evaluate(() => [document.getElementById('currentYearLabel').innerText,
            window.__news.length, document.getElementById('winDialog').open]));
        same = now === last ? same + 1 : 0;
        last = now;
    }
}

// Sends `count` clicks on play as fast as `how` can, and checks that exactly
// `count` years were played, each reported in the live region in order. A
// year won in the burst drops the clicks still waiting, so such a burst is
// only checked for consistency, answered Yes and tried again.
async function burst(page, count, how, age) {
    for (let attempt = 1; attempt <= 20; attempt++) {
        const before = await snapshot(page);
        const was = parseSituation(before.info);
        await recordNews(page);
        if (how === 'script') {
            await page.evaluate((n) => {
                const play = document.getElementById('play');
                for (let i = 0; i < n; i++) {
                    play.click();
                }
            }, count);
        } else {
            const { x, y } = await centre(page, '#play');
            const session = await page.createCDPSession();
            await session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
            const sent = [];
            for (let i = 0; i < count; i++) {
                for (const type of ['mousePressed', 'mouseReleased']) {
                    sent.push(session.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 }));
                }
            }
            await Promise.all(sent);
            await session.detach();
        }
        const target = String(was.year + count);
        await poll(page, (y) => document.getElementById('winDialog').open ||
            document.getElementById('currentYearLabel').innerText.trim() === y,
        target, `${count} years played after a burst of ${count} ${how} clicks in ${was.year}`);
        await settle(page);
        const state = await snapshot(page);
        const news = await recordedNews(page);
        const expected = [];
        for (let k = 1; k <= count; k++) {
            expected.push(lossNews(was.year + k - 1, { year: was.year + k, age: was.age + k, spent: was.spent + k * kFeePerYear }));
        }
        if (state.dialogs.includes('winDialog')) {
            const lost = news.length;
            checkEqual(news, expected.slice(0, lost), `the news of the years lost before a win in the burst`);
            checkEqual(state.year, String(was.year + lost), 'the year label when the win dialog opened');
            log(`burst of ${count} ${how} clicks in ${was.year}: a year won after ${lost} lost; Yes, and again`);
            await clickDialogButton(page, 'winDialog', 'Yes');
            await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close after Yes');
            await waitForNewGame(page, age);
            continue;
        }
        checkEqual(news.length, count, `years reported in the live region after ${count} ${how} clicks (${JSON.stringify(news)})`);
        checkEqual(news, expected, `the live region's news, year by year, after ${count} ${how} clicks`);
        checkGameShown(state, { year: was.year + count, age: was.age + count, spent: was.spent + count * kFeePerYear },
            lossStatus(was.year + count - 1), expected[count - 1]);
        log(`burst of ${count} ${how} clicks in ${was.year}: exactly ${count} years played, now ${state.year}, ` +
            `${count} news in order`);
        return;
    }
    fail(`20 bursts of ${count} clicks each had a won year`);
}

runGroup('WebMouseGame', async ({ layout, server }) => {
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await checkStartState(page);
        const age = 42;
        await startGameByMouse(page, age);
        log(`age ${age} chosen, Set clicked: a new game`);
        let wins = 0;
        for (let i = 0; i < 5; i++) {
            const before = await snapshot(page);
            await page.click('#play');
            const { won, state } = await waitForYear(page, before);
            if (won) {
                wins += 1;
                log(`play clicked in ${before.year}: won; Yes clicked`);
                await clickDialogButton(page, 'winDialog', 'Yes');
                await poll(page, () => !document.getElementById('winDialog').open, null, 'the win dialog to close after Yes');
                await waitForNewGame(page, age);
            } else {
                log(`play clicked in ${before.year}: lost; status "${state.status}", now ${state.year}`);
            }
        }

        // The web link opens its address in a new tab; the game stays as it was.
        const korval = layout.control('korvalLabel');
        const before = await snapshot(page);
        await page.click('#korvalLabel');
        const tab = await browser.waitForTarget((t) => t.type() === 'page' && t.url() === korval.address,
            { timeout: 60_000 }).catch(() => null);
        check(tab, `a click on korvalLabel opens ${korval.address} in a new tab; the tabs: ` +
            JSON.stringify((await browser.pages()).map((p) => p.url())));
        const after = await snapshot(page);
        checkEqual({ ...after, focus: null }, { ...before, focus: null }, 'the game after a click on the web link');
        const opened = await tab.page();
        if (opened) {
            await opened.close();
        }
        log(`korvalLabel clicked: ${korval.address} opened in a new tab, the game unchanged`);

        await burst(page, 12, 'script', age);
        await burst(page, 12, 'mouse', age);
        log(`${wins} of 5 single clicks won`);
    });
    // The same once more in a fresh browser, so that a burst right after the
    // first game started is covered too.
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await startGameByMouse(page, 100);
        log('fresh page, age 100: a burst right after Set');
        await burst(page, 8, 'mouse', 100);
    });
});
