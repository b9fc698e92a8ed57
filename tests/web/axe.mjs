// axe-core's rules, best practices included, over the page in each of its
// states: at the start, with the reminder open, in a game, with the win
// dialog open, and once the game has ended. Any violation fails the test and
// is printed in full.
import { createRequire } from 'node:module';
import {
    clickDialogButton, checkEnded, fail, launchChromium, log, openGame, playUntilWin, poll, runGroup,
    snapshot, startGameByMouse, waitForYear, withBrowser,
} from './harness.mjs';

const require = createRequire(import.meta.url);
const axeSource = require.resolve('axe-core/axe.min.js');

async function audit(page, what) {
    if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
        await page.addScriptTag({ path: axeSource });
    }
    const result = await page.evaluate(async () => {
        const found = await window.axe.run(document, { resultTypes: ['violations'] });
        return {
            version: found.testEngine.version,
            violations: found.violations.map((v) => ({
                id: v.id, impact: v.impact, tags: v.tags, help: v.help, helpUrl: v.helpUrl,
                nodes: v.nodes.map((n) => ({ target: n.target, html: n.html, failureSummary: n.failureSummary })),
            })),
        };
    });
    log(`axe-core ${result.version}, ${what}: ${result.violations.length} violation(s)` +
        (result.violations.length ? `: ${result.violations.map((v) => v.id).join(', ')}` : ''));
    return result.violations.map((violation) => ({ state: what, ...violation }));
}

runGroup('WebAccessibility', async ({ server }) => {
    const violations = [];
    await withBrowser(launchChromium, async (browser) => {
        const page = await browser.newPage();
        // axe is added as a script of the page, whatever its content policy.
        await page.setBypassCSP(true);
        await openGame(browser, server.url, { page });
        violations.push(...await audit(page, 'at the start'));

        await page.click('#ageCommand');
        await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
        violations.push(...await audit(page, 'with the reminder open'));
        await clickDialogButton(page, 'reminderDialog', 'OK');
        await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close');

        await startGameByMouse(page, 33);
        violations.push(...await audit(page, 'in a new game'));
        const before = await snapshot(page);
        await page.click('#play');
        const { won } = await waitForYear(page, before);
        if (!won) {
            violations.push(...await audit(page, 'after a lost year'));
        }
        if (!won) {
            await playUntilWin(page);
        }
        violations.push(...await audit(page, 'with the win dialog open'));
        await clickDialogButton(page, 'winDialog', 'No');
        await checkEnded(page);
        violations.push(...await audit(page, 'after the game ended'));
    });
    if (violations.length) {
        fail(`axe-core found ${violations.length} violation(s):\n${JSON.stringify(violations, null, 2)}`);
    }
});
