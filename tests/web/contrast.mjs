// The page in a contrast theme (forced colours): Chromium's emulation, light
// and dark, on a desktop and a phone, and Firefox ESR with its colours forced
// to a dark theme by its preferences. In each, at the start, in a game and with
// each box open (the reminder, the win box, the fatal box): the banner and its
// year drawn exactly as in normal colours; every text, control edge, frame line
// and the focus ring in the theme's system colours and in contrast with what
// lies behind them; the links underlined in the theme's link colour; and
// axe-core finding no violation.
import fs from 'node:fs';
import path from 'node:path';
import { audit } from './axe-audit.mjs';
import {
    check, clickDialogButton, dialogButton, fail, kDesktopViewport, launchChromium, launchFirefox, log,
    openGame, openWithModuleLost, playUntilWin, poll, runGroup, startGameByMouse, withBrowser,
} from './harness.mjs';

const kPhone = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A dark contrast theme, as Firefox's preferences force one (its own colours
// in place of the page's, always).
const kFirefoxDarkTheme = {
    'browser.display.document_color_use': 2,
    'browser.display.use_system_colors': false,
    'browser.display.background_color': '#000000',
    'browser.display.foreground_color': '#ffffff',
    'browser.anchor_color': '#ffff00',
    'browser.visited_color': '#00ffff',
};

const kShots = process.env.QUINDOR_WEB_SCREENSHOTS;

// Chromium's forced colours, emulated for one page (puppeteer's own call
// refuses the feature): the light or the dark theme.
async function forceColoursInChromium(page, scheme) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {
        features: [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: scheme }],
    });
}

// What the theme draws, read in the page: every visible text, control, frame
// line and the focus ring of each control that takes it, with the colours
// they are drawn in and behind them; and the theme's own system colours.
async function readColours(page) {
    return page.evaluate(() => {
        const kSystem = ['Canvas', 'CanvasText', 'LinkText', 'VisitedText', 'ActiveText', 'ButtonFace',
            'ButtonText', 'ButtonBorder', 'Field', 'FieldText', 'Highlight', 'HighlightText', 'GrayText',
            'Mark', 'MarkText', 'AccentColor', 'AccentColorText', 'SelectedItem', 'SelectedItemText'];
        const probe = document.createElement('span');
        probe.style.setProperty('forced-color-adjust', 'none');
        document.body.append(probe);
        const system = {};
        for (const name of kSystem) {
            probe.style.color = '';
            probe.style.color = name;
            if (probe.style.color) {
                system[name] = getComputedStyle(probe).color;
            }
        }
        probe.remove();

        const shown = (element) => element.getClientRects().length > 0 &&
            getComputedStyle(element).visibility !== 'hidden' && !element.closest('.hidden, [aria-hidden="true"]');
        const opaque = (colour) => !/^rgba\(.*,\s*0\)$/.test(colour) && colour !== 'transparent';
        // The colour behind an element: its own background or its nearest box's
        // that has one (a dialog lies over the page, its own ground).
        const ground = (element) => {
            for (let at = element; at; at = at.parentElement) {
                const colour = getComputedStyle(at).backgroundColor;
                if (opaque(colour)) {
                    return colour;
                }
                if (at.tagName === 'DIALOG') {
                    break;
                }
            }
            return getComputedStyle(document.documentElement).backgroundColor;
        };
        const name = (element) => element.id || `${element.tagName.toLowerCase()}.${element.className}` ||
            element.tagName.toLowerCase();
        const inBanner = (element) => !!element.closest('.heading');

        const texts = [];
        for (const element of document.querySelectorAll('body *')) {
            const own = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.data.trim());
            if (own && shown(element) && !inBanner(element) && element.tagName !== 'OPTION') {
                texts.push({ element: name(element), colour: getComputedStyle(element).color, ground: ground(element) });
            }
        }
        const lines = [];
        for (const frame of document.querySelectorAll('.frame')) {
            if (shown(frame)) {
                const line = getComputedStyle(frame, '::before');
                lines.push({ element: `${name(frame)}::before`, colour: line.borderTopColor,
                    width: line.borderTopWidth, style: line.borderTopStyle, ground: ground(frame) });
            }
        }
        const controls = [...document.querySelectorAll('button, select')].filter(shown);
        for (const control of controls) {
            const style = getComputedStyle(control);
            lines.push({ element: `${name(control)} (edge)`, colour: style.borderTopColor,
                width: style.borderTopWidth, style: style.borderTopStyle, ground: ground(control.parentElement) });
        }
        const links = [...document.querySelectorAll('a')].filter(shown).map((link) => {
            const style = getComputedStyle(link);
            return { element: name(link), colour: style.color, decoration: style.textDecorationLine };
        });
        // The focus ring of each control: focused by script, as after a key.
        const before = document.activeElement;
        const rings = [];
        for (const control of [...controls, ...document.querySelectorAll('a')].filter(shown)) {
            control.focus();
            if (document.activeElement !== control) {
                continue;
            }
            const style = getComputedStyle(control);
            rings.push({ element: name(control), colour: style.outlineColor, width: style.outlineWidth,
                style: style.outlineStyle, ground: ground(control.parentElement) });
        }
        if (before && before.focus) {
            before.focus();
        }
        return { forced: matchMedia('(forced-colors: active)').matches, system, texts, lines, links, rings };
    });
}

// sRGB's relative luminance and WCAG's contrast ratio of two computed colours.
function parseColour(colour) {
    const parts = colour.match(/[\d.]+/g);
    check(parts && parts.length >= 3, `a colour the test can read: ${colour}`);
    return parts.slice(0, 3).map(Number);
}
function luminance(colour) {
    const [r, g, b] = parseColour(colour).map((value) => {
        const c = value / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

// Checks what readColours read: texts in the theme's system colours and at
// 4.5:1 at least against their ground, lines and rings at 3:1 (WCAG's
// figures; a browser draws its own controls' edges in shades of its own).
function checkColours(colours, where) {
    const faults = [];
    const systemColours = new Set(Object.values(colours.system));
    const inSystem = (colour) => systemColours.has(colour);
    for (const text of colours.texts) {
        if (!inSystem(text.colour) || !inSystem(text.ground)) {
            faults.push(`${text.element}: text ${text.colour} on ${text.ground}, not the theme's colours`);
        }
        if (contrast(text.colour, text.ground) < 4.5) {
            faults.push(`${text.element}: text ${text.colour} on ${text.ground}, contrast ` +
                `${contrast(text.colour, text.ground).toFixed(2)}`);
        }
    }
    for (const line of [...colours.lines, ...colours.rings]) {
        if (line.style === 'none' || parseFloat(line.width) <= 0) {
            faults.push(`${line.element}: no line drawn (${line.style} ${line.width})`);
        } else if (contrast(line.colour, line.ground) < 3) {
            faults.push(`${line.element}: line ${line.colour} on ${line.ground}, contrast ` +
                `${contrast(line.colour, line.ground).toFixed(2)}`);
        }
    }
    for (const link of colours.links) {
        if (!link.decoration.includes('underline') || link.colour !== colours.system.LinkText) {
            faults.push(`${link.element}: a link drawn ${link.colour}, ${link.decoration} ` +
                `(the theme's links: ${colours.system.LinkText}, underlined)`);
        }
    }
    check(colours.texts.length > 0 && colours.rings.length > 0, `${where}: texts and controls found to check`);
    if (faults.length) {
        fail(`${where}, in forced colours:\n  ${faults.join('\n  ')}`);
    }
    log(`${where}: ${colours.texts.length} texts, ${colours.lines.length} lines, ${colours.rings.length} focus ` +
        `rings and ${colours.links.length} links in the theme's colours (Canvas ${colours.system.Canvas}, ` +
        `CanvasText ${colours.system.CanvasText}, LinkText ${colours.system.LinkText})`);
}

// The banner with the year on it as drawn, in device pixels (inside the
// window's edge).
async function bannerShot(page) {
    const clip = await page.$eval('.heading', (heading) => {
        const r = heading.getBoundingClientRect();
        const left = Math.ceil(r.left) + 1;
        const top = Math.ceil(r.top) + 1;
        return { x: left, y: top, width: Math.floor(r.right) - 1 - left, height: Math.floor(r.bottom) - 1 - top };
    });
    return Buffer.from(await page.screenshot({ clip }));
}

function save(page, file) {
    return kShots ? page.screenshot({ path: path.join(kShots, file) }) : null;
}

// The states a player meets, each checked: at the start, the reminder, a
// game, the win box; the fatal box of a page whose module never comes.
async function checkStates(browser, server, { name, viewport, force, normalBanner }) {
    const states = [];
    const checkState = async (page, state) => {
        const where = `${name}, ${state}`;
        // A control under the pointer is drawn in the theme's hover colours.
        await page.mouse.move(0, 0);
        const colours = await readColours(page);
        check(colours.forced, `${where}: (forced-colors: active) matches`);
        checkColours(colours, where);
        states.push(...await audit(page, { name }, state));
    };
    const page = await browser.newPage();
    await force(page);
    await openGame(browser, server.url, { page, viewport });
    await checkState(page, 'at the start');
    if (kShots) {
        fs.mkdirSync(kShots, { recursive: true });
    }
    await save(page, `forced-${name.replace(/\W+/g, '-')}-start.png`);

    await page.click('#ageCommand');
    await poll(page, () => document.getElementById('reminderDialog').open, null, 'the reminder');
    await checkState(page, 'with the reminder open');
    await clickDialogButton(page, 'reminderDialog', 'OK');
    await poll(page, () => !document.getElementById('reminderDialog').open, null, 'the reminder to close');

    await startGameByMouse(page, 30);
    const banner = await bannerShot(page);
    check(banner.equals(await normalBanner(viewport)),
        `${name}: the banner and its year in a game are drawn as in normal colours`);
    await checkState(page, 'in a game');
    await save(page, `forced-${name.replace(/\W+/g, '-')}-game.png`);

    await playUntilWin(page);
    await checkState(page, 'with the win box open');
    await save(page, `forced-${name.replace(/\W+/g, '-')}-win.png`);
    await (await dialogButton(page, 'winDialog', 'No')).click();
    await page.close();

    const { context, page: failing } = await openWithModuleLost(browser, server.url, async (failing) => {
        await force(failing);
        await failing.setViewport(viewport);
    });
    await checkState(failing, 'with the fatal box open');
    await context.close();
    return states;
}

// The banner in a game at age 30, drawn in normal colours by a fresh page of
// the same browser.
function normalBannerIn(browser, server) {
    return async (viewport) => {
        const page = await browser.newPage();
        await openGame(browser, server.url, { page, viewport });
        await startGameByMouse(page, 30);
        const shot = await bannerShot(page);
        check(!(await page.evaluate(() => matchMedia('(forced-colors: active)').matches)),
            'a page in normal colours beside the forced ones');
        await page.close();
        return shot;
    };
}

runGroup('WebForcedColours', async ({ server }) => {
    const violations = [];
    await withBrowser(launchChromium, async (browser) => {
        const normalBanner = normalBannerIn(browser, server);
        for (const [name, viewport, scheme] of [
            ['Chromium, desktop, light theme', kDesktopViewport, 'light'],
            ['Chromium, desktop, dark theme', kDesktopViewport, 'dark'],
            ['Chromium, phone, dark theme', kPhone, 'dark'],
        ]) {
            violations.push(...await checkStates(browser, server, {
                name, viewport, force: (page) => forceColoursInChromium(page, scheme), normalBanner,
            }));
        }
    });
    // Firefox takes its theme for the whole browser: the normal banner comes from a second one.
    const normalFirefox = await launchFirefox();
    try {
        await withBrowser(() => launchFirefox({ prefs: kFirefoxDarkTheme }), async (browser) => {
            violations.push(...await checkStates(browser, server, {
                name: 'Firefox, desktop, dark theme', viewport: kDesktopViewport, force: async () => {},
                normalBanner: normalBannerIn(normalFirefox, server),
            }));
        });
    } finally {
        await normalFirefox.close();
    }
    if (violations.length) {
        fail(`axe-core found ${violations.length} violation(s) in forced colours:\n${JSON.stringify(violations, null, 2)}`);
    }
});
