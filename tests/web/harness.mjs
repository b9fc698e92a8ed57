// What every browser test of the web edition shares: the run of one group of
// checks (arguments, the site served on a loopback port, a transcript, exit
// status 0 / 1 / 77), fresh headless browsers, the layout table the site was
// built from, polls with generous deadlines, and the game's texts to compare
// the page with.
//
// Runs on Node 18 (Debian 12's nodejs): nothing newer is used.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from './serve.mjs';

export const kChromium = process.env.QUINDOR_CHROMIUM || '/usr/bin/chromium';
export const kFirefox = process.env.QUINDOR_FIREFOX || '/usr/bin/firefox-esr';
export const kSkipStatus = 77;
// How long a poll waits for what a healthy page does at once: only a hung
// page, or a wrong one, reaches it.
export const kDeadlineMs = 60_000;
// A window the 603 x 262 game fits in with room around it.
export const kDesktopViewport = { width: 800, height: 400, deviceScaleFactor: 1 };

export class TestFailure extends Error {}
class Skip extends Error {}

let groupName = 'web';

export function log(...parts) {
    console.log(`[${groupName}] ${parts.join(' ')}`);
}

export function fail(message) {
    throw new TestFailure(message);
}

// Faults that need not stop the group (a control off its place): each is
// printed at once, and the group fails at its end.
const faults = [];
export function fault(message) {
    faults.push(message);
    log(`FAULT: ${message}`);
}

export function check(condition, message) {
    if (!condition) {
        fail(message);
    }
}

export function checkEqual(actual, expected, what) {
    const a = JSON.stringify(actual);
    const e = JSON.stringify(expected);
    if (a !== e) {
        fail(`${what}: expected ${e}, got ${a}`);
    }
}

export function skip(message) {
    throw new Skip(message);
}

// Runs one group of checks: `node <file>.mjs SITE-DIR LAYOUT-JSON`. The body
// gets {site, layout, server}; the site is served for the whole group.
export async function runGroup(name, body) {
    groupName = name;
    const [siteDir, layoutJson] = process.argv.slice(2);
    let server = null;
    let status = 0;
    try {
        if (!siteDir || !layoutJson) {
            fail(`usage: node ${path.basename(process.argv[1])} SITE-DIR LAYOUT-JSON`);
        }
        check(fs.existsSync(path.join(siteDir, 'index.html')),
            `no index.html in the site folder ${siteDir}: build the site first`);
        const layout = loadLayout(layoutJson);
        server = await serve(siteDir);
        log(`serving ${siteDir} at ${server.url}`);
        await body({ site: siteDir, layout, server });
        if (faults.length) {
            fail(`${faults.length} fault(s):\n${faults.join('\n')}`);
        }
        log('PASS');
    } catch (error) {
        if (error instanceof Skip) {
            log(`SKIP: ${error.message}`);
            status = kSkipStatus;
        } else if (error instanceof TestFailure) {
            log(`FAIL: ${error.message}`);
            status = 1;
        } else {
            log(`FAIL: unexpected error: ${error && error.stack ? error.stack : error}`);
            status = 1;
        }
    } finally {
        await closeAllBrowsers();
        if (server) {
            try {
                await server.stop();
            } catch (error) {
                log(`FAIL: ${error.message}`);
                status = 1;
            }
        }
    }
    process.exit(status);
}

// ---------------------------------------------------------------- browsers

const openBrowsers = new Set();

const kChromiumFlags = [
    '--no-sandbox', // the tests run as root
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    // Headless Chromium loads the pages of its own address bar's popup in
    // renderers of their own for each new browser context, though it shows no
    // address bar: up to 105 ms of processor time beside a first visit, which
    // made the start-up bench's figures swing with it. 156.0.8078.149 loads
    // them still, these flags given (two renderers, about 0.5 s of work, for
    // each new context), so the bench waits for quiet processors before each visit.
    '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup,PreloadTopChromeWebUI',
];

// A fresh headless Chromium with a profile of its own, closed (and its
// profile removed) at the end of the group at the latest. After many pages
// one Chromium has refused new ones, so each group of checks takes its own.
export async function launchChromium() {
    if (!fs.existsSync(kChromium)) {
        skip(`Chromium is not installed (${kChromium})`);
    }
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quindor-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: kChromium,
        headless: true,
        userDataDir: profile,
        args: kChromiumFlags,
        defaultViewport: kDesktopViewport,
    });
    return watchPolicyOfEveryPage(track(browser, profile));
}

// A fresh headless Firefox ESR, driven over WebDriver BiDi, with `prefs` set in its profile.
export async function launchFirefox({ prefs = {} } = {}) {
    if (!fs.existsSync(kFirefox)) {
        skip(`Firefox ESR is not installed (${kFirefox})`);
    }
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: kFirefox,
        headless: true,
        defaultViewport: kDesktopViewport,
        extraPrefsFirefox: prefs,
    });
    return watchPolicyOfEveryPage(track(browser, null));
}

// ------------------------------------------------------------------ policy

// A breach of the page's Content-Security-Policy is a fault wherever it
// shows: an event in the page, or the browser's own report on the console.
// The page's event is told on the console too, where the test hears it.
export const kBreachTold = 'policy breach:';
const kBrowsersReport = /Content[- ]Security[- ]Policy|\bCSP\b/i;
const watchedPages = new WeakMap();
const pagesExpectingBreaches = new WeakSet();

// Starts watching `page` (a puppeteer page) before its next document's
// scripts run, and resolves to the list of the breaches it tells, which the
// group's faults get too, unless the test expects them (expectBreaches).
export async function watchPolicy(page) {
    if (!watchedPages.has(page)) {
        const breaches = [];
        watchedPages.set(page, (async () => {
            page.on('console', (message) => {
                const text = message.text();
                if (text.startsWith(kBreachTold) || kBrowsersReport.test(text)) {
                    breaches.push(text);
                    if (!pagesExpectingBreaches.has(page)) {
                        fault(`${page.url()}: ${text}`);
                    }
                }
            });
            await page.evaluateOnNewDocument((told) => {
                addEventListener('securitypolicyviolation', (event) => {
                    console.error(`${told} ${event.effectiveDirective} blocked ${event.blockedURI || 'inline'} ` +
                        `(${event.disposition}) at ${event.sourceFile}:${event.lineNumber}: ${event.sample}`);
                });
            }, kBreachTold);
            return breaches;
        })());
    }
    return watchedPages.get(page);
}

// From now on a breach in `page` is what its test looks for, not a fault.
export function expectBreaches(page) {
    pagesExpectingBreaches.add(page);
}

// Every page the browser opens is watched; a page a test opens and loads at
// once may be a step ahead of this, which openGame is not. (The test
// server's reports catch a breach in any page, watched or not.)
function watchPolicyOfEveryPage(browser) {
    browser.on('targetcreated', async (target) => {
        if (target.type() === 'page') {
            const page = await target.page().catch(() => null);
            if (page) {
                await watchPolicy(page).catch(() => {});
            }
        }
    });
    return browser;
}

// Closes the browser (any object with an async close()) at the end of the
// group at the latest, and then removes its profile folder, if any.
export function track(browser, profile) {
    const entry = { browser, profile };
    openBrowsers.add(entry);
    const close = browser.close.bind(browser);
    browser.close = async () => {
        openBrowsers.delete(entry);
        try {
            await close();
        } finally {
            if (profile) {
                fs.rmSync(profile, { recursive: true, force: true });
            }
        }
    };
    return browser;
}

async function closeAllBrowsers() {
    for (const { browser } of [...openBrowsers]) {
        try {
            await browser.close();
        } catch (error) {
            log(`closing a browser failed: ${error.message}`);
        }
    }
}

// Runs `body(browser)` in a fresh browser that is closed afterwards.
export async function withBrowser(launch, body) {
    const browser = await launch();
    try {
        return await body(browser);
    } finally {
        await browser.close();
    }
}

// ------------------------------------------------------------------ layout

// The layout table as the site generator wrote it, with each control's
// rectangle also relative to MainFrm's client area (`windowRect`): a child
// lies in its container's client area, which for the frames of this window
// is their whole box.
export function loadLayout(file) {
    let layout;
    try {
        layout = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (error) {
        fail(`cannot read the layout table ${file}: ${error.message}`);
    }
    check(layout.window && Array.isArray(layout.controls) && layout.controls.length > 0,
        `${file} holds no window and controls`);
    const byName = new Map(layout.controls.map((control) => [control.name, control]));
    const windowName = layout.window.name;
    for (const control of layout.controls) {
        let { left, top } = control.rect;
        let container = control.container;
        const seen = new Set();
        while (container !== windowName) {
            const parent = byName.get(container);
            check(parent && !seen.has(container),
                `${file}: ${control.name} lies in an unknown container ${container}`);
            seen.add(container);
            left += parent.rect.left;
            top += parent.rect.top;
            container = parent.container;
        }
        control.windowRect = { left, top, width: control.rect.width, height: control.rect.height };
        // The frame that shows or hides the control with itself, if any.
        let panel = control.container === windowName ? null : control.container;
        while (panel && byName.get(panel).container !== windowName) {
            panel = byName.get(panel).container;
        }
        control.panel = control.kind === 'Frame' && control.container === windowName
            ? control.name : panel;
    }
    layout.byName = byName;
    layout.control = (name) => {
        const control = byName.get(name);
        check(control, `the layout table has no control ${name}`);
        return control;
    };
    return layout;
}

// ------------------------------------------------------------------- polls

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export { sleep };

// Polls `fn(arg)` in the page until it returns a truthy value, which is
// returned. Survives navigations (a page that reloads itself). On the
// deadline it fails naming `what` and showing the page's state then.
export async function poll(page, fn, arg, what, { deadlineMs = kDeadlineMs, interval = 25 } = {}) {
    const end = Date.now() + deadlineMs;
    let lastError = null;
    for (;;) {
        try {
            const value = await page.evaluate(fn, arg);
            if (value) {
                return value;
            }
            lastError = null;
        } catch (error) {
            // A navigation in progress destroys the context: ask again.
            lastError = error;
        }
        if (Date.now() > end) {
            let state = '(unreadable)';
            try {
                state = JSON.stringify(await snapshot(page));
            } catch {
                // the page is gone; say what was waited for anyway
            }
            fail(`waited ${deadlineMs / 1000} s for ${what}; it never came` +
                (lastError ? ` (last error: ${lastError.message})` : '') + `; the page: ${state}`);
        }
        await sleep(interval);
    }
}

// A page whose module never comes, once its fatal box is open: in a browser
// context of its own, where no service worker keeps the module. `prepare`
// readies the page before it is opened (its viewport, an emulation). The
// caller closes the context.
export async function openWithModuleLost(browser, url, prepare = async () => {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await prepare(page);
    await page.setRequestInterception(true);
    page.on('request', (request) => (/\.wasm$/.test(new URL(request.url()).pathname)
        ? request.abort() : request.continue()));
    await page.goto(url, { waitUntil: 'load' });
    await poll(page, () => document.getElementById('fatalDialog').open, null, 'the fatal box of a module that cannot load');
    return { context, page };
}

// ----------------------------------------------------------- the game page

export const kStartStatus = 'Please try to win USA Green Card.';
export const lossStatus = (year) =>
    `Unfortunately you did not win the USA Green Card in the year ${year}. Please try again.`;
export const startNews = ({ year, age }) =>
    `${kStartStatus} Now it is ${year}: you are ${age} years old and have spent $0.`;
export const lossNews = (lostYear, { year, age, spent }) =>
    `${lossStatus(lostYear)} Now it is ${year}: you are ${age} years old and have spent $${spent}.`;
export const winLines = ({ year, age }) => [
    'You win USA Green Card!',
    `Now is the year ${year}.`,
    `You are now ${age} years old.`,
    'Do you want to play again?',
];
export const kFeePerYear = 64;
export const kWinners = 55000;
// What the fatal box says when the game cannot be loaded.
export const kLoadFailedLines = ['Quindor has met an error it cannot recover from and will close.',
    'The game could not be loaded in this browser.'];

// What the page shows now, read in one go: the labels, the news, which
// parts are shown, the open dialogs and the focus.
export async function snapshot(page) {
    return page.evaluate(() => {
        const byId = (id) => document.getElementById(id);
        const shown = (element) => !!element && element.getClientRects().length > 0 &&
            getComputedStyle(element).visibility !== 'hidden';
        const text = (id) => (byId(id) ? byId(id).innerText.trim() : null);
        // A text of several lines as the game wrote it: WebKit's innerText
        // joins the lines of a pre-line element with spaces, though it draws them apart.
        const lines = (id) => (byId(id)
            ? byId(id).textContent.split(/\r\n|\n|\r/).map((line) => line.trim()).filter((line) => line)
            : null);
        return {
            year: text('currentYearLabel'),
            info: lines('infoLabel'),
            status: text('statusLabel'),
            news: byId('news') ? byId('news').textContent.trim() : null,
            window: shown(byId('MainFrm')),
            agePanel: shown(byId('ageFrame')),
            gamePanel: shown(byId('mainFrame')),
            ended: shown(byId('ended')),
            age: byId('ageCombo') ? byId('ageCombo').value : null,
            dialogs: [...document.querySelectorAll('dialog')].filter((d) => d.open).map((d) => d.id),
            focus: document.activeElement ? document.activeElement.id || document.activeElement.tagName : null,
        };
    });
}

// Loads the game in a new page and waits until its module has made the
// controls live.
export async function openGame(browser, url, { viewport = kDesktopViewport, page = null } = {}) {
    const target = page || await browser.newPage();
    await watchPolicy(target);
    await target.setViewport(viewport);
    await target.goto(url, { waitUntil: 'load' });
    await waitForReady(target);
    return target;
}

export async function waitForReady(page) {
    await poll(page, () => typeof window.quindorReady === 'object' &&
        typeof window.quindorReady.then === 'function', null, 'window.quindorReady to exist');
    await poll(page, () => {
        if (!window.__quindorReadySeen) {
            window.__quindorReadySeen = 'waiting';
            window.quindorReady.then(() => { window.__quindorReadySeen = 'resolved'; },
                (error) => { window.__quindorReadySeen = `rejected: ${error}`; });
        }
        return window.__quindorReadySeen !== 'waiting' && window.__quindorReadySeen;
    }, null, 'window.quindorReady to settle').then((how) => {
        check(how === 'resolved', `window.quindorReady was ${how}`);
    });
}

// The present calendar year as the page's own clock says.
export const presentYear = (page) => page.evaluate(() => new Date().getFullYear());

const kSituation = [
    /^There are currently (\d+) participants in the USA Green Card lottery in the year (\d+)\.$/,
    /^There will be (\d+) USA Green Card winners in the year (\d+)\.$/,
    /^In the year (\d+) you will be (\d+) years old\.$/,
    /^You have spent \$(\d+) until now\.$/,
];

// Reads the four-line situation text; fails when it is not one.
export function parseSituation(lines) {
    check(Array.isArray(lines) && lines.length === 4,
        `the situation text has 4 lines, it has: ${JSON.stringify(lines)}`);
    const m = lines.map((line, i) => line.match(kSituation[i]));
    m.forEach((match, i) => check(match, `situation line ${i + 1} reads ${JSON.stringify(lines[i])}`));
    const situation = {
        entrants: Number(m[0][1]),
        winners: Number(m[1][1]),
        year: Number(m[0][2]),
        age: Number(m[2][2]),
        spent: Number(m[3][1]),
    };
    check(Number(m[1][2]) === situation.year && Number(m[2][1]) === situation.year,
        `the situation text names one year three times: ${JSON.stringify(lines)}`);
    check(situation.entrants >= 5000001 && situation.entrants <= 10000000,
        `entrants ${situation.entrants} lie in 5000001 ... 10000000`);
    check(situation.winners === kWinners, `winners are ${kWinners}, not ${situation.winners}`);
    return situation;
}

// Checks that the page shows a game at `expected` ({year, age, spent}) with
// `status` in the status line and `news` in the live region; returns what
// it read.
export function checkGameShown(state, expected, status, news) {
    check(state.gamePanel && !state.agePanel,
        `the game panel alone is shown (game panel ${state.gamePanel}, age panel ${state.agePanel})`);
    const situation = parseSituation(state.info);
    checkEqual({ year: situation.year, age: situation.age, spent: situation.spent },
        expected, 'year, age and money spent in the situation text');
    checkEqual(state.year, String(expected.year), 'the year label');
    checkEqual(state.status, status, 'the status line');
    checkEqual(state.news, news, 'the live region #news');
    return situation;
}

// Chooses `age` in the age list as a script would (value and change event)
// and presses Set with the mouse; checks the new game.
export async function startGameByMouse(page, age) {
    await page.select('#ageCombo', String(age));
    await page.click('#ageCommand');
    return waitForNewGame(page, age);
}

// Waits for the game started with `age` and checks it is shown as a new game.
export async function waitForNewGame(page, age) {
    const year = await presentYear(page);
    const state = await poll(page, (y) => {
        const label = document.getElementById('currentYearLabel');
        return label && label.innerText.trim() === String(y) &&
            document.getElementById('mainFrame').getClientRects().length > 0;
    }, year, `a new game in ${year}`).then(() => snapshot(page));
    checkGameShown(state, { year, age, spent: 0 }, kStartStatus, startNews({ year, age }));
    return state;
}

// After a play made from `before` (a snapshot), waits for its outcome: the
// win dialog or the next year. A lost year is checked in full. Returns
// {won, state}.
export async function waitForYear(page, before) {
    const was = parseSituation(before.info);
    await poll(page, (year) => {
        const dialog = document.getElementById('winDialog');
        const label = document.getElementById('currentYearLabel');
        return (dialog && dialog.open) || (label && label.innerText.trim() !== year);
    }, before.year, `the year after ${before.year} or the win dialog`);
    const state = await snapshot(page);
    if (state.dialogs.includes('winDialog')) {
        await checkWinDialog(page, was);
        return { won: true, state };
    }
    const next = { year: was.year + 1, age: was.age + 1, spent: was.spent + kFeePerYear };
    checkGameShown(state, next, lossStatus(was.year), lossNews(was.year, next));
    return { won: false, state };
}

// Reads an open dialog: its title and text through aria-labelledby and
// aria-describedby, its text's lines, its buttons and which has the focus.
export async function readDialog(page, id) {
    return page.evaluate((dialogId) => {
        const dialog = document.getElementById(dialogId);
        if (!dialog) {
            return null;
        }
        const byIdRefs = (attribute) => (dialog.getAttribute(attribute) || '').split(/\s+/)
            .filter((ref) => ref).map((ref) => document.getElementById(ref));
        const title = byIdRefs('aria-labelledby');
        const text = byIdRefs('aria-describedby');
        return {
            open: dialog.open,
            modal: dialog.matches(':modal'),
            title: title.map((element) => (element ? element.innerText.trim() : null)).join(' '),
            titleInside: title.every((element) => element && dialog.contains(element)),
            textLines: text.map((element) => (element ? element.textContent : ''))
                .join('\n').split(/\r\n|\n|\r/).map((line) => line.trim()).filter((line) => line),
            buttons: [...dialog.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0)
                .map((b) => b.innerText.trim()),
            focus: dialog.contains(document.activeElement) && document.activeElement !== dialog
                ? document.activeElement.innerText.trim() : null,
        };
    }, id);
}

// Checks the win dialog against the situation of the winning draw.
export async function checkWinDialog(page, situation) {
    const dialog = await readDialog(page, 'winDialog');
    check(dialog && dialog.open && dialog.modal, 'the win dialog is open and modal');
    checkEqual(dialog.title, 'Congratulations!', 'the win dialog\'s title');
    check(dialog.titleInside, 'the win dialog\'s title lies inside it');
    checkEqual(dialog.textLines, winLines(situation), 'the win dialog\'s lines');
    checkEqual(dialog.buttons, ['Yes', 'No'], 'the win dialog\'s buttons');
    checkEqual(dialog.focus, 'Yes', 'the button with the focus when the win dialog opens');
    const others = (await snapshot(page)).dialogs.filter((id) => id !== 'winDialog');
    checkEqual(others, [], 'other dialogs open beside the win dialog');
}

// Plays with clicks in the page until a year is won, at most `limit` years;
// every lost year's labels are checked on the way. Returns the situation of
// the winning draw and how many years it took. A year is won about once in
// 130, so not winning within `limit` years is a fault.
export async function playUntilWin(page, limit = 3000) {
    for (let played = 0; played < limit;) {
        const batch = Math.min(200, limit - played);
        const result = await page.evaluate(async (count) => {
            const byId = (id) => document.getElementById(id);
            const lines = () => byId('infoLabel').textContent.split(/\r\n|\n|\r/)
                .map((line) => line.trim()).filter((line) => line);
            for (let i = 0; i < count; i++) {
                const year = byId('currentYearLabel').innerText.trim();
                const before = lines();
                byId('play').click();
                const end = Date.now() + 60000;
                while (!byId('winDialog').open && byId('currentYearLabel').innerText.trim() === year) {
                    if (Date.now() > end) {
                        return { stuck: true, year, played: i };
                    }
                    await new Promise((resolve) => setTimeout(resolve, 0));
                }
                if (byId('winDialog').open) {
                    return { won: true, before, played: i + 1 };
                }
                const after = lines();
                const status = byId('statusLabel').innerText.trim();
                const expectedStatus = `Unfortunately you did not win the USA Green Card in the year ${year}. Please try again.`;
                if (status !== expectedStatus || !after[0].includes(` ${Number(year) + 1}.`)) {
                    return { wrong: true, year, status, after, played: i };
                }
            }
            return { played: count };
        }, batch);
        check(!result.stuck, `a play click in ${result.year} never ended (after ${played + result.played} years)`);
        check(!result.wrong, `after the lost year ${result.year}: status ${JSON.stringify(result.status)}, ` +
            `situation ${JSON.stringify(result.after)}`);
        played += result.played;
        if (result.won) {
            const situation = parseSituation(result.before);
            return { situation, years: played };
        }
    }
    fail(`no year was won in ${limit} years (about 1 in 130 is won)`);
    return null;
}

// Checks what the game shows after No: the window gone, the end sentence
// and the button that starts anew.
export async function checkEnded(page) {
    const state = await poll(page, () => {
        const ended = document.getElementById('ended');
        return ended && ended.getClientRects().length > 0;
    }, null, 'the "ended" element').then(() => snapshot(page));
    check(!state.window, 'MainFrm is gone after No');
    checkEqual(state.dialogs, [], 'dialogs open after No');
    const ended = await page.evaluate(() => {
        const button = document.getElementById('newGame');
        return {
            text: document.getElementById('ended').innerText.trim(),
            button: button && button.getClientRects().length > 0 ? button.tagName : null,
            inside: !!button && document.getElementById('ended').contains(button),
        };
    });
    check(/\bend/i.test(ended.text), `the "ended" element says the game has ended: ${JSON.stringify(ended.text)}`);
    checkEqual(ended.button, 'BUTTON', 'the new-game control #newGame');
    return ended;
}

// Checks the page as it is at the start: the age panel alone, nothing chosen.
export async function checkStartState(page) {
    const state = await snapshot(page);
    check(state.window, 'MainFrm is shown');
    check(state.agePanel && !state.gamePanel,
        `at the start the age panel alone is shown (age panel ${state.agePanel}, game panel ${state.gamePanel})`);
    checkEqual(state.age, '', 'the age list\'s value at the start');
    checkEqual(state.dialogs, [], 'dialogs open at the start');
    checkEqual(state.year, '', 'the year label at the start');
    return state;
}

// The style that draws the focus on the element that has it, or null when
// it draws none.
export async function focusOutline(page) {
    return page.evaluate(() => {
        const element = document.activeElement;
        if (!element || element === document.body) {
            return null;
        }
        const style = getComputedStyle(element);
        if (style.outlineStyle === 'none' || parseFloat(style.outlineWidth) <= 0) {
            return null;
        }
        return `${element.id}: ${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`;
    });
}

// Records every text the live region takes from now on, into window.__news
// (cleared). Each write is recorded even when several come in one task.
export async function recordNews(page) {
    await page.evaluate(() => {
        window.__news = [];
        if (window.__newsObserver) {
            window.__newsObserver.disconnect();
        }
        const news = document.getElementById('news');
        const pending = [];
        const take = (records) => {
            // A text node's later value is the old value of its next change.
            records.forEach((record, i) => {
                if (record.type === 'childList') {
                    record.addedNodes.forEach((node) => pending.push(node.textContent));
                } else if (record.type === 'characterData') {
                    const next = records.slice(i + 1).find((r) => r.type === 'characterData' && r.target === record.target);
                    pending.push(next ? next.oldValue : record.target.data);
                }
            });
            for (const text of pending.splice(0)) {
                if (text.trim()) {
                    window.__news.push(text.trim());
                }
            }
        };
        window.__newsTake = take;
        window.__newsObserver = new MutationObserver(take);
        window.__newsObserver.observe(news, { childList: true, characterData: true, characterDataOldValue: true, subtree: true });
    });
}

export async function recordedNews(page) {
    return page.evaluate(() => {
        window.__newsTake(window.__newsObserver.takeRecords());
        return window.__news.slice();
    });
}

// The paths the page itself asks for from now on (not its service worker's).
export function trackRequests(page) {
    const paths = [];
    page.on('request', (request) => {
        const url = new URL(request.url());
        if (url.protocol.startsWith('http')) {
            paths.push(url.pathname);
        }
    });
    return paths;
}

// Clicks the element's centre with real mouse or touch input.
export async function centre(page, selector) {
    const box = await page.$eval(selector, (element) => {
        const r = element.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    return box;
}

// The button whose text is `label` in a dialog.
export async function dialogButton(page, dialogId, label) {
    const buttons = await page.$$(`#${dialogId} button`);
    for (const button of buttons) {
        if ((await button.evaluate((b) => b.innerText.trim())) === label) {
            return button;
        }
    }
    fail(`the dialog ${dialogId} has no button ${label}`);
    return null;
}

// Clicks, with the mouse, the button whose text is `label` in a dialog.
export async function clickDialogButton(page, dialogId, label) {
    await (await dialogButton(page, dialogId, label)).click();
}

// ----------------------------------------------------------------- offline

// Waits until the service worker sw.js is activated and controls the page,
// reloading the page once where it only controls the next load.
export async function waitForServiceWorker(page) {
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
}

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

// Stops the server and checks that a request to it now fails.
export async function stopServer(server) {
    await server.stop();
    const error = await requestError(server.url);
    check(error, 'the server is stopped: a request to it fails');
    log(`server stopped (a request now meets ${error})`);
}

// ------------------------------------------------------------- Lighthouse

// Lighthouse's result (its JSON report as an object) for `url`, in its default
// mode: a mid-range phone's screen and touch, a slow 4G network and a slower
// CPU, the last two simulated; or with `desktop`, in its desktop mode (a
// 1350 x 940 screen, a fast network and CPU). It runs in a fresh Chromium of
// launchChromium's (headless, the same flags), in a tab of its own.
// `categories` are the ids of the categories to score.
export async function lighthouseResult(url, categories, { desktop = false } = {}) {
    const { default: lighthouse } = await import('lighthouse');
    const config = desktop ? (await import('lighthouse/core/config/desktop-config.js')).default : undefined;
    return withBrowser(launchChromium, async (browser) => {
        const endpoint = new URL(browser.wsEndpoint());
        const run = await lighthouse(url, {
            hostname: endpoint.hostname,
            port: Number(endpoint.port),
            onlyCategories: categories,
            logLevel: 'error',
        }, config);
        check(run && run.lhr, `Lighthouse gave no result for ${url}`);
        const { lhr } = run;
        check(!lhr.runtimeError, `Lighthouse could not audit ${url}: ` +
            `${lhr.runtimeError && `${lhr.runtimeError.code}: ${lhr.runtimeError.message}`}`);
        return lhr;
    });
}
