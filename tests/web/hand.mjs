// The hand layout's checks, the same in every browser: measured in the page
// by functions that puppeteer's page.evaluate and WebDriver's execute script
// both run (plain data in and out), so each rule is written once for
// Chromium, Firefox and WebKit.
import { check, checkEqual, fail, fault, log, snapshot, waitForNewGame, waitForYear } from './harness.mjs';
import { showWidestTexts } from './checks.mjs';

export const kTextPx = 16;
export const kTargetPx = 48;

// Everything the hand layout promises, measured in the page (pure data out):
// a list of faults, empty when all is well.
export function handFaults({ textPx, targetPx }) {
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
export async function checkHand(page, what) {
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
export async function playPlace(page) {
    return page.evaluate(() => {
        const r = document.getElementById('play').getBoundingClientRect();
        const at = (n) => Math.round(n * 100) / 100;
        return { left: at(r.left + window.scrollX), top: at(r.top + window.scrollY), width: at(r.width),
            height: at(r.height) };
    });
}

export async function checkPlayInReach(page, what) {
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
export async function checkWidestTexts(page, what, place) {
    const ids = ['infoLabel', 'statusLabel', 'currentYearLabel'];
    const saved = await page.evaluate((labels) => labels.map((id) => document.getElementById(id).textContent), ids);
    await showWidestTexts(page);
    await checkHand(page, `${what}, the widest texts the game can show`);
    checkEqual(await playPlace(page), place, `${what}: the play button's place with the widest texts shown`);
    await page.evaluate((labels, texts) => labels.forEach((id, i) => {
        document.getElementById(id).textContent = texts[i];
    }), ids, saved);
}

// Presses the play button for `years` years of a game started at `age`,
// checking each year and that the button stays where it was; a win is
// answered by `answer(winsSoFar)` ('Yes', and a new game goes on; or 'No',
// which ends the game). `input` presses as a player does, in the browser's
// own way: press(selector), and pressBoxButton(dialogId, label), which
// resolves once the box has closed. Returns the wins and the years pressed.
export async function pressYears(page, input, what, { years, age, answer }) {
    const place = await playPlace(page);
    let wins = 0;
    for (let year = 1; year <= years; year++) {
        const before = await snapshot(page);
        await input.press('#play');
        const { won } = await waitForYear(page, before);
        if (won) {
            wins += 1;
            await checkHand(page, `${what}, the win box open (win ${wins})`);
            const reply = answer(wins);
            await input.pressBoxButton('winDialog', reply);
            log(`${what}: won in pressed year ${year}; ${reply} pressed`);
            if (reply === 'No') {
                return { wins, years: year };
            }
            await waitForNewGame(page, age);
        }
        const now = await playPlace(page);
        if (JSON.stringify(now) !== JSON.stringify(place)) {
            fail(`${what}: the play button moved after ${year} pressed years: from ${JSON.stringify(place)} to ${JSON.stringify(now)}`);
        }
    }
    return { wins, years };
}

