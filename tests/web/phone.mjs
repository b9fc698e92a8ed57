// The game on phones, in Chromium's mobile emulation (touch, 3 device pixels
// per CSS pixel) from 320 x 568 up to landscape 844 x 390, played with taps:
// at the start, with the reminder, in a game, with the widest texts the game
// can show, with the win box and the fatal box open and once the game has
// ended, every text a player reads is 16 CSS px or more and whole, every
// control a player presses is 48 x 48 CSS px or more and overlaps no other,
// and the page never scrolls sideways; after Set the play button is whole on
// screen without scrolling and keeps its place over a hundred tapped years
// and, at every width from 320 to 640 px, whatever the situation shows;
// at 360 x 640 a game is tapped to a win, Yes, a second win and No. A 3x
// phone loads the @2x WebP banner, and no more bytes than the build allows.
// Then the same layout in Firefox ESR at 360 px wide (its width is emulated,
// touch is not). Tablets (touch, 2x, up to 1024 x 1366) keep the hand layout
// and pass the same checks with fewer tapped years.
import {
    check, checkEnded, checkEqual, checkStartState, dialogButton, fail, fault, launchChromium,
    launchFirefox, log, openGame, playUntilWin, poll, runGroup, snapshot, waitForNewGame,
    waitForYear, withBrowser,
} from './harness.mjs';
import { kNarrowestSituation, kWidestSituation, showWidestTexts } from './checks.mjs';

const kTextPx = 16;
const kTargetPx = 48;
const kTappedYears = 100;
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const kPhones = [phone(320, 568), phone(360, 640), phone(390, 844), phone(412, 915), phone(640, 360),
    phone(844, 390)];
const tablet = (width, height) => ({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const kTablets = [tablet(768, 1024), tablet(1024, 768), tablet(820, 1180), tablet(1024, 1366)];
const kTabletTappedYears = 5;
// What a first visit on a 3x phone may load, in bytes: the build's own limit.
const kPhoneBudget = Number(process.env.QUINDOR_WEB_PHONE_BUDGET || 0);

// Everything the hand layout promises, measured in the page (pure data out):
// a list of faults, empty when all is well.
function handFaults({ textPx, targetPx }) {
    const faults = [];
    const name = (element) => (element.id ? `#${element.id}` : element.tagName.toLowerCase() +
        (element.className && typeof element.className === 'string' ? `.${element.className.split(' ')[0]}` : ''));
    const where = (element) => {
        const path = [];
        for (let e = element; e && e !== document.body && path.length < 3; e = e.parentElement) {
            path.unshift(name(e));
        }
        return path.join(' > ');
    };
    const fmt = (n) => Math.round(n * 10) / 10;
    // Shown to the eye: rendered, not hidden from view, and not a screen
    // reader's text clipped to a pixel.
    const seen = (element) => {
        if (element.getClientRects().length === 0) {
            return false;
        }
        for (let e = element; e; e = e.parentElement) {
            const style = getComputedStyle(e);
            if (style.visibility !== 'visible' || style.display === 'none' || Number(style.opacity) === 0) {
                return false;
            }
            const r = e.getBoundingClientRect();
            if (style.overflow !== 'visible' && (r.width <= 1 || r.height <= 1)) {
                return false;
            }
        }
        return true;
    };
    const viewport = { width: document.documentElement.clientWidth, height: window.innerHeight };
    // The hand layout: the window a column of its controls, not a desktop's window.
    const frame = document.getElementById('MainFrm');
    if (frame && !frame.hidden && getComputedStyle(frame).display !== 'flex') {
        faults.push(`the window is no column for a hand: display ${getComputedStyle(frame).display}`);
    }
    if (document.documentElement.scrollWidth > viewport.width) {
        faults.push(`the page scrolls sideways: ${document.documentElement.scrollWidth} px in a ${viewport.width}-px screen`);
    }

    // Texts.
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    let texts = 0;
    while (walker.nextNode()) {
        const node = walker.currentNode;
        const element = node.parentElement;
        if (!node.data.trim() || element.closest('script, style, noscript, select') || !seen(element)) {
            continue;
        }
        texts += 1;
        const text = JSON.stringify(node.data.trim().slice(0, 40));
        const size = parseFloat(getComputedStyle(element).fontSize);
        if (size < textPx - 0.01) {
            faults.push(`${text} in ${where(element)} is ${fmt(size)} px, under ${textPx} px`);
        }
        const range = document.createRange();
        range.selectNodeContents(node);
        const t = range.getBoundingClientRect();
        const b = element.getBoundingClientRect();
        if (t.left < b.left - 1 || t.right > b.right + 1 || t.top < b.top - 1 || t.bottom > b.bottom + 1) {
            faults.push(`${text} runs out of ${where(element)}: text (${fmt(t.left)}, ${fmt(t.top)})-(${fmt(t.right)}, ` +
                `${fmt(t.bottom)}), box (${fmt(b.left)}, ${fmt(b.top)})-(${fmt(b.right)}, ${fmt(b.bottom)})`);
        }
        if (t.left < -0.5 || t.right > viewport.width + 0.5) {
            faults.push(`${text} in ${where(element)} lies partly off the screen's sides: ${fmt(t.left)} to ${fmt(t.right)}`);
        }
        for (let e = element; e && e !== document.body; e = e.parentElement) {
            const style = getComputedStyle(e);
            if (style.overflowX !== 'visible' && e.scrollWidth > e.clientWidth + 1 && e.tagName !== 'DIALOG') {
                faults.push(`${where(e)} cuts its text: ${e.scrollWidth} px wide in ${e.clientWidth} px`);
                break;
            }
        }
    }
    if (texts === 0) {
        faults.push('no text is shown at all');
    }

    // Controls a finger presses: those of the open box, which is modal, or else the page's.
    const open = document.querySelector('dialog[open]');
    const scope = open || document.body;
    const targets = [...scope.querySelectorAll('button, select, a[href], input, [role="button"]')].filter(seen);
    for (const select of scope.querySelectorAll('select')) {
        const size = parseFloat(getComputedStyle(select).fontSize);
        if (seen(select) && size < textPx - 0.01) {
            faults.push(`${where(select)} shows its choice at ${fmt(size)} px, under ${textPx} px`);
        }
    }
    const boxes = targets.map((target) => ({ target, r: target.getBoundingClientRect() }));
    for (const { target, r } of boxes) {
        if (r.width < targetPx - 0.5 || r.height < targetPx - 0.5) {
            faults.push(`${where(target)} is ${fmt(r.width)} x ${fmt(r.height)} px, under ${targetPx} x ${targetPx}`);
        }
        if (r.left < -0.5 || r.right > viewport.width + 0.5) {
            faults.push(`${where(target)} lies partly off the screen's sides: ${fmt(r.left)} to ${fmt(r.right)}`);
        }
    }
    boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
        const across = Math.min(a.r.right, b.r.right) - Math.max(a.r.left, b.r.left);
        const down = Math.min(a.r.bottom, b.r.bottom) - Math.max(a.r.top, b.r.top);
        if (across > 0.5 && down > 0.5) {
            faults.push(`${where(a.target)} and ${where(b.target)} overlap by ${fmt(across)} x ${fmt(down)} px`);
        }
    }));
    if (open) {
        const r = open.getBoundingClientRect();
        if (r.left < -0.5 || r.top < -0.5 || r.right > viewport.width + 0.5 || r.bottom > viewport.height + 0.5) {
            faults.push(`the box ${where(open)} does not fit the screen: (${fmt(r.left)}, ${fmt(r.top)})-` +
                `(${fmt(r.right)}, ${fmt(r.bottom)}) in ${viewport.width} x ${viewport.height}`);
        }
        if (open.scrollHeight > open.clientHeight + 1) {
            faults.push(`the box ${where(open)} must be scrolled: ${open.scrollHeight} px in ${open.clientHeight} px`);
        }
    }
    return { faults, texts, targets: targets.map(where) };
}

// Checks the hand layout in the page's present state; faults are collected.
async function checkHand(page, what) {
    await page.evaluate(() => document.fonts.ready.then(() => true));
    const found = await page.evaluate(handFaults, { textPx: kTextPx, targetPx: kTargetPx });
    if (found.faults.length) {
        fault(`${what}: ${found.faults.length} fault(s) of the hand layout:\n  - ${found.faults.join('\n  - ')}`);
    } else {
        log(`${what}: ${found.texts} texts of ${kTextPx} px or more, whole; ${found.targets.length} targets of ` +
            `${kTargetPx} px or more, apart (${found.targets.join(', ')}); no sideways scrolling`);
    }
}

// Where the play button lies on the page (not the screen), rounded to a hundredth of a pixel.
async function playPlace(page) {
    return page.evaluate(() => {
        const r = document.getElementById('play').getBoundingClientRect();
        const at = (n) => Math.round(n * 100) / 100;
        return { left: at(r.left + window.scrollX), top: at(r.top + window.scrollY), width: at(r.width),
            height: at(r.height) };
    });
}

async function checkPlayInReach(page, what) {
    const reach = await page.evaluate(() => {
        const r = document.getElementById('play').getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, scrollX: window.scrollX,
            scrollY: window.scrollY, width: document.documentElement.clientWidth, height: window.innerHeight };
    });
    check(reach.scrollX === 0 && reach.scrollY === 0,
        `${what}: the page has scrolled to (${reach.scrollX}, ${reach.scrollY}) after Set`);
    check(reach.left >= -0.5 && reach.top >= -0.5 && reach.right <= reach.width + 0.5 && reach.bottom <= reach.height + 0.5,
        `${what}: the play button is not whole on screen after Set: ${JSON.stringify(reach)}`);
    log(`${what}: after Set the play button lies whole on screen at (${Math.round(reach.left)}, ${Math.round(reach.top)})-` +
        `(${Math.round(reach.right)}, ${Math.round(reach.bottom)}) without scrolling`);
}

// Shows the widest texts the game can show in its labels, checks the layout
// and that the play button stays at `place`, then puts the game's own back.
async function checkWidestTexts(page, what, place) {
    const ids = ['infoLabel', 'statusLabel', 'currentYearLabel'];
    const saved = await page.evaluate((labels) => labels.map((id) => document.getElementById(id).textContent), ids);
    await showWidestTexts(page);
    await checkHand(page, `${what}, the widest texts the game can show`);
    checkEqual(await playPlace(page), place, `${what}: the play button's place with the widest texts shown`);
    await page.evaluate((labels, texts) => labels.forEach((id, i) => {
        document.getElementById(id).textContent = texts[i];
    }), ids, saved);
}

// At every width a phone may have, from 320 px up to the window's own, the
// play button lies at the same place whatever the situation shows: the
// narrowest a game shows at its start and the widest it can reach.
async function checkPlayStillAtEveryWidth(page, viewport) {
    const ids = ['infoLabel', 'statusLabel', 'currentYearLabel'];
    const saved = await page.evaluate((labels) => labels.map((id) => document.getElementById(id).textContent), ids);
    const moved = [];
    let widths = 0;
    for (let width = 320; width <= 640; width += 1) {
        await page.setViewport({ ...viewport, width });
        await showWidestTexts(page, kNarrowestSituation);
        const narrowest = await playPlace(page);
        await showWidestTexts(page, kWidestSituation);
        const widest = await playPlace(page);
        widths += 1;
        if (JSON.stringify(narrowest) !== JSON.stringify(widest)) {
            moved.push(`${width} px: ${JSON.stringify(narrowest)} / ${JSON.stringify(widest)}`);
        }
    }
    await page.setViewport(viewport);
    await page.evaluate((labels, texts) => labels.forEach((id, i) => {
        document.getElementById(id).textContent = texts[i];
    }), ids, saved);
    check(moved.length === 0, `the play button moves with the situation's texts at ${moved.length} of ${widths} ` +
        `widths (narrowest / widest texts):\n  ${moved.slice(0, 10).join('\n  ')}`);
    log(`at each of ${widths} widths from 320 to 640 px the play button lies at one place with the narrowest ` +
        'and the widest situation the game can show');
}

async function tap(page, selector) {
    await page.tap(selector);
}

async function tapDialogButton(page, dialogId, label) {
    const button = await dialogButton(page, dialogId, label);
    await button.tap();
    await poll(page, (id) => !document.getElementById(id).open, dialogId, `the dialog ${dialogId} to close after ${label}`);
}

// The reminder, by a tap on Set with nothing chosen.
async function checkReminder(page, what) {
    await tap(page, '#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder after a tap on Set');
    await checkHand(page, `${what}, the reminder open`);
    await tapDialogButton(page, 'reminderDialog', 'OK');
    await checkStartState(page);
}

// Taps the play button for `years` years of a game started at `age`,
// checking each year and that the button stays where it was; a win is
// answered by `answer(winsSoFar)` ('Yes', and a new game goes on; or 'No',
// which ends the game). Returns the wins and the years tapped.
async function tapYears(page, what, { years, age, answer }) {
    const place = await playPlace(page);
    let wins = 0;
    for (let year = 1; year <= years; year++) {
        const before = await snapshot(page);
        await tap(page, '#play');
        const { won } = await waitForYear(page, before);
        if (won) {
            wins += 1;
            await checkHand(page, `${what}, the win box open (win ${wins})`);
            const reply = answer(wins);
            await tapDialogButton(page, 'winDialog', reply);
            log(`${what}: won in tapped year ${year}; ${reply} tapped`);
            if (reply === 'No') {
                return { wins, years: year };
            }
            await waitForNewGame(page, age);
        }
        const now = await playPlace(page);
        if (JSON.stringify(now) !== JSON.stringify(place)) {
            fail(`${what}: the play button moved after ${year} tapped years: from ${JSON.stringify(place)} to ${JSON.stringify(now)}`);
        }
    }
    return { wins, years };
}

// The game's bytes on a first visit: what the page itself loaded, as the
// browser counts it, by path.
async function firstVisitBytes(page) {
    return page.evaluate(() => {
        const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
        return entries.map((entry) => ({ path: new URL(entry.name).pathname, bytes: entry.encodedBodySize }));
    });
}

async function checkPhone(browser, server, viewport, tappedYears = kTappedYears) {
    const what = `${viewport.width} x ${viewport.height}`;
    const page = await browser.newPage();
    await openGame(browser, server.url, { page, viewport });
    const touch = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    check(touch, `${what}: the emulated phone's pointer is coarse`);
    await checkStartState(page);
    await checkHand(page, `${what}, at the start`);
    await checkReminder(page, what);

    await page.select('#ageCombo', '40');
    await tap(page, '#ageCommand');
    await waitForNewGame(page, 40);
    await checkPlayInReach(page, what);
    await checkHand(page, `${what}, in a game`);
    const place = await playPlace(page);
    await checkWidestTexts(page, what, place);

    const taps = await tapYears(page, what, { years: tappedYears, age: 40, answer: () => 'Yes' });
    log(`${what}: ${taps.years} tapped years, the play button always at (${place.left}, ${place.top}) ` +
        `${place.width} x ${place.height}; ${taps.wins} won`);
    await playUntilWin(page);
    await checkHand(page, `${what}, the win box open`);
    await tapDialogButton(page, 'winDialog', 'No');
    await checkEnded(page);
    await checkHand(page, `${what}, the game ended`);
    await page.close();

    // The fatal box, as a browser that cannot load the module shows it (a
    // context of its own: no service worker keeps the module there).
    const context = await browser.createBrowserContext();
    const failing = await context.newPage();
    await failing.setViewport(viewport);
    await failing.setRequestInterception(true);
    failing.on('request', (request) => (/\.wasm$/.test(new URL(request.url()).pathname) ? request.abort() : request.continue()));
    await failing.goto(server.url, { waitUntil: 'load' });
    await poll(failing, () => document.getElementById('fatalDialog').open, null, 'the fatal box of a module that cannot load');
    await checkHand(failing, `${what}, the fatal box open`);
    await tapDialogButton(failing, 'fatalDialog', 'OK');
    await checkEnded(failing);
    await checkHand(failing, `${what}, ended after the fatal box`);
    await context.close();
}

// A game by taps alone, from Set to a win answered Yes, on to a second win
// answered No.
async function tapTwoWins(browser, server, viewport) {
    const what = `${viewport.width} x ${viewport.height}, by taps`;
    const page = await openGame(browser, server.url, { viewport });
    const requests = await firstVisitBytes(page);
    await page.evaluate(() => document.fonts.ready.then(() => true));
    await tap(page, '#ageCombo');
    await page.select('#ageCombo', '25');
    await tap(page, '#ageCommand');
    await waitForNewGame(page, 25);
    await checkPlayStillAtEveryWidth(page, viewport);
    const { wins, years } = await tapYears(page, what,
        { years: 3000, age: 25, answer: (win) => (win === 1 ? 'Yes' : 'No') });
    checkEqual(wins, 2, `${what}: wins before No`);
    await checkEnded(page);
    log(`${what}: a win answered Yes and a second answered No after ${years} tapped years of the second game`);

    const loaded = (await firstVisitBytes(page)).concat(requests)
        .filter((entry, i, all) => all.findIndex((other) => other.path === entry.path) === i);
    const total = loaded.reduce((sum, entry) => sum + entry.bytes, 0);
    const banners = loaded.filter((entry) => /banner/.test(entry.path)).map((entry) => entry.path);
    checkEqual(banners, ['/banner@2x.webp'], `${what}: the banners a 3x phone loads`);
    check(kPhoneBudget > 0, 'QUINDOR_WEB_PHONE_BUDGET names the bytes a phone may load');
    check(total <= kPhoneBudget, `${what}: a first visit loads ${total} bytes, more than ${kPhoneBudget}: ` +
        JSON.stringify(loaded));
    log(`${what}: a first visit at 3x loads ${total} bytes of at most ${kPhoneBudget} (${loaded.length} files)`);
    await page.close();
}

async function checkFirefox(browser, server) {
    const what = 'Firefox, 360 px wide';
    const page = await openGame(browser, server.url, { viewport: { width: 360, height: 640 } });
    await checkStartState(page);
    await checkHand(page, `${what}, at the start`);
    await page.click('#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
    await checkHand(page, `${what}, the reminder open`);
    await (await dialogButton(page, 'reminderDialog', 'OK')).click();
    await page.select('#ageCombo', '60');
    await page.click('#ageCommand');
    await waitForNewGame(page, 60);
    await checkPlayInReach(page, what);
    await checkHand(page, `${what}, in a game`);
    const place = await playPlace(page);
    await checkWidestTexts(page, what, place);
    const before = await snapshot(page);
    await page.click('#play');
    await waitForYear(page, before);
    await playUntilWin(page);
    await checkHand(page, `${what}, the win box open`);
    await (await dialogButton(page, 'winDialog', 'No')).click();
    await checkEnded(page);
    await checkHand(page, `${what}, the game ended`);
}

// The checks come in four parts, run as tests of their own side by side:
// `node phone.mjs SITE-DIR LAYOUT-JSON small|large|tablets|game`.
const kParts = {
    small: async (server) => {
        for (const viewport of kPhones.slice(0, 3)) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport));
        }
    },
    large: async (server) => {
        for (const viewport of kPhones.slice(3)) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport));
        }
    },
    tablets: async (server) => {
        for (const viewport of kTablets) {
            await withBrowser(launchChromium, (browser) => checkPhone(browser, server, viewport, kTabletTappedYears));
        }
    },
    game: async (server) => {
        await withBrowser(launchChromium, (browser) => tapTwoWins(browser, server, phone(360, 640)));
        await withBrowser(launchFirefox, (browser) => checkFirefox(browser, server));
    },
};
const part = process.argv[4];
runGroup(`WebPhone ${part}`, async ({ server }) => {
    check(kParts[part], `usage: node phone.mjs SITE-DIR LAYOUT-JSON ${Object.keys(kParts).join('|')}`);
    await kParts[part](server);
});
