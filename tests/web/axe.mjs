// axe-core's rules over the page in each of its states: at the start, with
// the reminder open, in a game, after a lost year, with the win dialog open,
// and once the game has ended; on a desktop driven with the mouse and on a
// phone (Chromium's mobile emulation) driven with taps. The rules: axe's
// default set, best practices included, and besides every rule of WCAG 2.0,
// 2.1 and 2.2 at levels A and AA, also those axe leaves off by default (such
// as target-size). Any violation fails the test and is printed in full.
import { audit } from './axe-audit.mjs';
import {
    check, checkEnded, dialogButton, fail, kDesktopViewport, launchChromium, log, openGame, poll,
    playUntilWin, runGroup, snapshot, waitForNewGame, waitForYear, withBrowser,
} from './harness.mjs';

const kDevices = [
    { name: 'desktop', viewport: kDesktopViewport, touch: false },
    { name: 'phone', viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true },
];

// Presses a control as the device's user does: a click, or a tap.
async function press(page, device, target) {
    const handle = typeof target === 'string' ? await page.$(target) : target;
    check(handle, `${device.name}: no control ${target} to press`);
    await (device.touch ? handle.tap() : handle.click());
}

// Walks through the page's states on one device, auditing each.
async function auditStates(browser, server, device) {
    const violations = [];
    const page = await browser.newPage();
    await openGame(browser, server.url, { page, viewport: device.viewport });
    violations.push(...await audit(page, device, 'at the start'));

    await press(page, device, '#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
    violations.push(...await audit(page, device, 'with the reminder open'));
    await press(page, device, await dialogButton(page, 'reminderDialog', 'OK'));
    await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close');

    // The age is chosen as a script would on both: a list is not tapped.
    await page.select('#ageCombo', '33');
    await press(page, device, '#ageCommand');
    await waitForNewGame(page, 33);
    violations.push(...await audit(page, device, 'in a new game'));
    // A year pressed and lost is audited; then the years are played on by
    // script until one is won (about one in 130), which the other tests
    // press year by year.
    const before = await snapshot(page);
    await press(page, device, '#play');
    const { won } = await waitForYear(page, before);
    if (!won) {
        violations.push(...await audit(page, device, 'after a lost year'));
        const { years } = await playUntilWin(page);
        log(`${device.name}: a year won after ${years + 1} played`);
    }
    violations.push(...await audit(page, device, 'with the win dialog open'));
    await press(page, device, await dialogButton(page, 'winDialog', 'No'));
    await checkEnded(page);
    violations.push(...await audit(page, device, 'after the game ended'));
    await page.close();
    return violations;
}

runGroup('WebAccessibility', async ({ server }) => {
    const violations = [];
    for (const device of kDevices) {
        violations.push(...await withBrowser(launchChromium, (browser) => auditStates(browser, server, device)));
    }
    if (violations.length) {
        fail(`axe-core found ${violations.length} violation(s):\n${JSON.stringify(violations, null, 2)}`);
    }
});
