// The page's Content-Security-Policy in Chromium and Firefox ESR: the page
// as built breaks none of it, plays, and its boxes' forms close them; a
// script put into the page does not run; and the watch every web test keeps
// does catch a breach, in the page (the event, told on the console) and at
// the test server (the browser's report), for each of kBrokenPages. And
// every file of the site has its own type, which the server's nosniff makes
// browsers insist on.
import fs from 'node:fs';
import path from 'node:path';

import {
    check, checkStartState, clickDialogButton, expectBreaches, kBreachTold, kDeadlineMs, launchChromium, launchFirefox, log,
    openGame, poll, runGroup, sleep, snapshot, startGameByMouse, waitForYear, watchPolicy, withBrowser,
} from './harness.mjs';
import { changedPage, checkReportsName, injectScript, kBrokenPages, reportsOf } from './breaches.mjs';
import { contentType, serve } from './serve.mjs';

const isEvent = (text) => text.startsWith(kBreachTold);

// Resolves to what the page told of breaches, taken, once it told of one's event.
async function toldBreaches(breaches, what) {
    const deadline = Date.now() + kDeadlineMs;
    while (!breaches.some(isEvent)) {
        check(Date.now() < deadline, `${what}: the page's event told of no breach`);
        await sleep(50);
    }
    return breaches.splice(0);
}

const events = (told) => told.filter(isEvent).map((text) => text.replace(/ at .*/, '')).join('; ');

async function checkPolicyIn(launch, engine, { site, server }) {
    await withBrowser(launch, async (browser) => {
        const page = await openGame(browser, server.url);
        const breaches = await watchPolicy(page);
        await checkStartState(page);
        // Set with no age chosen: the reminder, closed by its form's OK.
        await page.click('#ageCommand');
        await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder to open');
        await clickDialogButton(page, 'reminderDialog', 'OK');
        await poll(page, () => !document.getElementById('reminderDialog').open, null,
            'the reminder to close by its form');
        await startGameByMouse(page, 30);
        const before = await snapshot(page);
        await page.click('#play');
        await waitForYear(page, before);
        check(breaches.length === 0 && server.takeReports().length === 0,
            `${engine}: the page as built breaks its policy: ${breaches.join('; ')}`);
        log(`${engine}: the page as built plays a year and closes the reminder by its form, no breach`);

        expectBreaches(page);
        check(!(await page.evaluate(injectScript)), `${engine}: a script put into the page ran`);
        const what = `${engine}, a script put in`;
        const reported = checkReportsName(await reportsOf(server, what), 'script-src', what);
        const told = await toldBreaches(breaches, what);
        log(`${what}: did not run; reported to the server (${reported}); the page told ${told.length} ` +
            `message(s), events: ${events(told)}`);
    });

    for (const { what: change, directive, change: changeOf } of kBrokenPages) {
        const what = `${engine}, ${change}`;
        await withBrowser(launch, async (browser) => {
            const page = await browser.newPage();
            const breaches = await watchPolicy(page);
            expectBreaches(page);
            const own = await serve(site, { pages: { '/index.html': changedPage(site, changeOf) } });
            try {
                await page.goto(`${own.url}index.html`, { waitUntil: 'load' });
                const reported = checkReportsName(await reportsOf(own, what), directive, what);
                const told = await toldBreaches(breaches, what);
                log(`${what}: reported to the server (${reported}); the page told ${told.length} message(s), ` +
                    `events: ${events(told)}`);
            } finally {
                own.takeReports();
                await own.stop();
            }
        });
    }
}

function filesOf(folder) {
    return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => (entry.isDirectory()
        ? filesOf(path.join(folder, entry.name)) : [path.join(folder, entry.name)]));
}

function checkTypes(site) {
    const files = filesOf(site);
    const untyped = files.filter((file) => contentType(file) === 'application/octet-stream');
    check(untyped.length === 0, `files of the site the server has no type for: ${untyped.join(', ')}`);
    log(`every one of the site's ${files.length} files is served with a type of its own`);
}

runGroup('WebPolicy', async (group) => {
    checkTypes(group.site);
    await checkPolicyIn(launchChromium, 'Chromium', group);
    await checkPolicyIn(launchFirefox, 'Firefox', group);
});
