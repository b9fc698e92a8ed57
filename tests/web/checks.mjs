// Checks of the page against the layout table, shared by the layout test and
// the Firefox test: each control's id, rectangle, font, colour and alignment,
// every text whole, the age list, the links, and the document's head.
import { TestFailure, check, checkEqual, fail, fault, log, poll } from './harness.mjs';

const kPxPerPt = 96 / 72;
// Nothing the player reads is drawn smaller than 8 pt.
const kSmallestPx = 8 * kPxPerPt;

// Measures every control the table lists, in the page (pure data out).
function measure(controls) {
    const frame = document.getElementById('MainFrm');
    if (!frame) {
        return { missingWindow: true };
    }
    const box = frame.getBoundingClientRect();
    const frameStyle = getComputedStyle(frame);
    // A transform scales the bounding box but not the layout sizes.
    const scale = frame.offsetWidth ? box.width / frame.offsetWidth : 1;
    const origin = {
        x: box.left + (frame.clientLeft + parseFloat(frameStyle.paddingLeft)) * scale,
        y: box.top + (frame.clientTop + parseFloat(frameStyle.paddingTop)) * scale,
    };
    // MainFrm's content box as drawn (transformed), in CSS pixels.
    const client = {
        width: (frame.clientWidth - parseFloat(frameStyle.paddingLeft) - parseFloat(frameStyle.paddingRight)) * scale,
        height: (frame.clientHeight - parseFloat(frameStyle.paddingTop) - parseFloat(frameStyle.paddingBottom)) * scale,
    };
    const shown = (element) => element.getClientRects().length > 0 &&
        getComputedStyle(element).visibility !== 'hidden';
    // The innermost element that holds the whole text: where it is drawn.
    const textElement = (element, text) => {
        let current = element;
        for (;;) {
            const inner = [...current.children].find((child) => child.textContent.trim() === text);
            if (!inner) {
                return current;
            }
            current = inner;
        }
    };
    // Whether the text of `element` fits it at `size` px (its own font otherwise).
    const fitsAt = (element, size) => {
        const saved = element.style.fontSize;
        element.style.fontSize = `${size}px`;
        const fits = element.scrollWidth <= element.clientWidth && element.scrollHeight <= element.clientHeight;
        element.style.fontSize = saved;
        return fits;
    };
    const result = { transform: scale, client, origin, controls: {} };
    for (const control of controls) {
        const element = document.getElementById(control.name);
        if (!element) {
            result.controls[control.name] = { missing: true };
            continue;
        }
        const rect = element.getBoundingClientRect();
        const text = control.text || '';
        const holder = text && control.kind !== 'AgeList' ? textElement(element, text) : element;
        const style = getComputedStyle(holder);
        let textBox = null;
        if (element.textContent.trim() && (control.kind !== 'Frame' || text)) {
            const range = document.createRange();
            range.selectNodeContents(control.kind === 'Frame' ? holder : element);
            const r = range.getBoundingClientRect();
            textBox = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        }
        const overflowOf = control.kind === 'Frame' ? holder : element;
        result.controls[control.name] = {
            tag: element.tagName,
            shown: shown(element),
            rect: {
                left: rect.left - origin.x,
                top: rect.top - origin.y,
                width: rect.width,
                height: rect.height,
            },
            box: { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom },
            text: (control.kind === 'Frame' ? (text ? holder.innerText : '') : element.innerText).trim(),
            textBox,
            overflow: {
                scrollWidth: overflowOf.scrollWidth,
                clientWidth: overflowOf.clientWidth,
                scrollHeight: overflowOf.scrollHeight,
                clientHeight: overflowOf.clientHeight,
                what: overflowOf === element ? control.name : `${control.name}'s ${overflowOf.tagName.toLowerCase()}`,
            },
            font: {
                families: style.fontFamily.split(',').map((family) => family.trim().replace(/^["']|["']$/g, '')),
                size: parseFloat(style.fontSize) * scale,
                fitsAtTableSize: control.tableSize ? fitsAt(holder, control.tableSize / scale) : null,
                weight: Number(style.fontWeight),
                colour: style.color,
                align: style.textAlign,
            },
        };
    }
    return result;
}

// Checks every control shown now against the table: its rectangle within
// `tolerance` CSS pixels of the table's times `factor` (the window drawn
// larger on a large desktop), its font (the table's size times the factor),
// colour and alignment, and its whole text. Collects every fault and fails
// with all of them.
export async function checkLayout(page, layout, { what, tolerance = 1, factor: scale = 1 }) {
    // tableSize: the table's font size as drawn at this scale.
    const controls = layout.controls.map(({ name, kind, text, panel, font }) => ({
        name, kind, text, panel, tableSize: font && font.pointSize ? font.pointSize * kPxPerPt * scale : 0,
    }));
    await page.evaluate(() => document.fonts.ready.then(() => true));
    const measured = await page.evaluate(measure, controls);
    check(!measured.missingWindow, 'the page has no element #MainFrm');
    const faults = [];
    const near = (a, b) => Math.abs(a - b) <= tolerance;
    if (!near(measured.client.width, layout.window.width * scale) ||
        !near(measured.client.height, layout.window.height * scale)) {
        faults.push(`MainFrm's content box is ${fmt(measured.client.width)} x ${fmt(measured.client.height)}, ` +
            `not ${layout.window.width} x ${layout.window.height}${scale !== 1 ? ` scaled by ${fmt(scale)}` : ''}`);
    }
    const shownPanels = new Set(layout.controls.filter((c) => c.kind === 'Frame' && c.panel === c.name &&
        measured.controls[c.name] && measured.controls[c.name].shown).map((c) => c.name));
    let checked = 0;
    for (const control of layout.controls) {
        const m = measured.controls[control.name];
        if (m.missing) {
            faults.push(`no element with id "${control.name}"`);
            continue;
        }
        const visible = control.panel === null || shownPanels.has(control.panel);
        if (!visible) {
            if (m.shown) {
                faults.push(`${control.name} is shown while its panel ${control.panel} is hidden`);
            }
            continue;
        }
        checked += 1;
        if (!m.shown) {
            faults.push(`${control.name} is not shown`);
            continue;
        }
        const t = control.windowRect;
        const e = { left: t.left * scale, top: t.top * scale, width: t.width * scale, height: t.height * scale };
        const r = m.rect;
        if (!near(r.left, e.left) || !near(r.top, e.top) || !near(r.width, e.width) || !near(r.height, e.height)) {
            faults.push(`${control.name} lies at (${fmt(r.left)}, ${fmt(r.top)}) ${fmt(r.width)} x ${fmt(r.height)}, ` +
                `not (${fmt(e.left)}, ${fmt(e.top)}) ${fmt(e.width)} x ${fmt(e.height)} in MainFrm's content box` +
                (scale !== 1 ? ` (the table's times ${scale})` : ''));
        }
        if (control.kind !== 'Frame' || control.text) {
            faults.push(...fontFaults(control, m, scale));
        }
        faults.push(...wholeTextFaults(control, m));
        if (control.text && control.kind !== 'AgeList' && m.text !== control.text) {
            faults.push(`${control.name} reads ${JSON.stringify(m.text)}, not ${JSON.stringify(control.text)}`);
        }
    }
    if (faults.length) {
        fault(`${what}: ${faults.length} fault(s) against the layout table:\n  - ${faults.join('\n  - ')}`);
        return measured;
    }
    const shrunk = layout.controls.filter((c) => measured.controls[c.name] && measured.controls[c.name].shrunk)
        .map((c) => `${c.name} ${fmt(measured.controls[c.name].font.size / scale)} px`);
    log(`${what}: ${checked} controls at their table rectangles${scale !== 1 ? ` times ${scale}` : ''} ` +
        `(within ${tolerance} px), fonts, colours and whole texts as the table says` +
        (shrunk.length ? ` (shrunk to fit: ${shrunk.join(', ')})` : ''));
    return measured;
}

const fmt = (n) => String(Math.round(n * 100) / 100);

// The factor the site generator's steps give a desktop viewport of this size
// (CSS pixels): the largest step whose least viewport it reaches, else 1.
export function desktopFactor(layout, { width, height }) {
    return layout.scales.filter((step) => width >= step.minWidth && height >= step.minHeight)
        .reduce((factor, step) => Math.max(factor, step.factor), 1);
}

// The window whole on screen, and the page not scrolling either way.
export async function checkOnScreen(page, what) {
    const at = await page.evaluate(() => {
        const r = document.getElementById('MainFrm').getBoundingClientRect();
        const root = document.documentElement;
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: root.clientWidth,
            height: root.clientHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight };
    });
    check(at.left >= 0 && at.top >= 0 && at.right <= at.width && at.bottom <= at.height,
        `${what}: the window is not whole on screen: ${JSON.stringify(at)}`);
    check(at.scrollWidth <= at.width && at.scrollHeight <= at.height, `${what}: the page scrolls: ${JSON.stringify(at)}`);
}

// The table's font: its face asked for (a stand-in of the page's own may come
// first); its size, or a smaller one only where the text would not fit at the
// table's size, never below 8 pt; its weight; its colour.
function fontFaults(control, m, scale) {
    const faults = [];
    const f = m.font;
    const font = control.font || {};
    if (font.face && !f.families.some((family) => family.toLowerCase() === font.face.toLowerCase())) {
        faults.push(`${control.name}'s font families ${JSON.stringify(f.families)} do not ask for ${JSON.stringify(font.face)}`);
    }
    if (font.pointSize) {
        const px = font.pointSize * kPxPerPt;
        const size = f.size / scale;
        if (size < px - 0.05 && size >= kSmallestPx - 0.05 && !f.fitsAtTableSize) {
            m.shrunk = true;
        } else if (Math.abs(size - px) > 0.05) {
            faults.push(`${control.name}'s font size is ${fmt(size)} px, not ${fmt(px)} px (${font.pointSize} pt)` +
                (size < px && f.fitsAtTableSize ? ', though its text fits at that size' : ''));
        }
    }
    const bold = f.weight >= 600;
    if (bold !== !!font.bold) {
        faults.push(`${control.name}'s font weight is ${f.weight}, not ${font.bold ? 'bold' : 'regular'}`);
    }
    const colour = control.textColour ? `rgb(${control.textColour.join(', ')})` : 'rgb(0, 0, 0)';
    if (f.colour !== colour) {
        faults.push(`${control.name}'s text colour is ${f.colour}, not ${colour}`);
    }
    if (control.kind === 'Label' || control.kind === 'Link') {
        const align = control.align === 'Centre' ? ['center'] : ['left', 'start'];
        if (!align.includes(f.align)) {
            faults.push(`${control.name}'s text is aligned ${f.align}, not ${align[0]}`);
        }
    }
    return faults;
}

function wholeTextFaults(control, m) {
    if (!['Label', 'Link', 'Button', 'Frame'].includes(control.kind) || !m.text) {
        return [];
    }
    const faults = [];
    const o = m.overflow;
    // Scroll sizes are rounded to whole pixels: one pixel more is rounding.
    if (o.scrollWidth > o.clientWidth + 1 || o.scrollHeight > o.clientHeight + 1) {
        faults.push(`${o.what}'s text does not fit: it needs ${o.scrollWidth} x ${o.scrollHeight}, ` +
            `has ${o.clientWidth} x ${o.clientHeight}`);
    }
    const t = m.textBox;
    const b = m.box;
    if (t && control.kind !== 'Frame' &&
        (t.left < b.left - 1 || t.top < b.top - 1 || t.right > b.right + 1 || t.bottom > b.bottom + 1)) {
        faults.push(`${control.name}'s text is drawn outside it: text (${fmt(t.left)}, ${fmt(t.top)})-(${fmt(t.right)}, ` +
            `${fmt(t.bottom)}), box (${fmt(b.left)}, ${fmt(b.top)})-(${fmt(b.right)}, ${fmt(b.bottom)})`);
    }
    return faults;
}

// The widest situation the game can show (an eight-digit entrant count, the
// year 2088, age 100, $888888), and the narrowest (a game just started at 18).
export const kWidestSituation = { entrants: 10000000, year: 2088, age: 100, spent: 888888 };
export const kNarrowestSituation = { entrants: 5000001, year: 2026, age: 18, spent: 0 };

// Puts into the labels the game fills the texts of `situation` (by default
// the widest), the status line of a year lost in its year, and its year,
// keeping the page's own markup, so that the next layout check sees whether
// they fit.
export async function showWidestTexts(page, situation = kWidestSituation) {
    await page.evaluate(({ entrants, year, age, spent }) => {
        const rewrite = (id, change) => {
            const walker = document.createTreeWalker(document.getElementById(id), NodeFilter.SHOW_TEXT);
            const nodes = [];
            while (walker.nextNode()) {
                nodes.push(walker.currentNode);
            }
            nodes.forEach((node, i) => { node.data = change(node.data, i); });
        };
        rewrite('infoLabel', (text) => text
            .replace(/currently \d+ participants/, `currently ${entrants} participants`)
            .replace(/year \d+/g, `year ${year}`)
            .replace(/be \d+ years/, `be ${age} years`)
            .replace(/\$\d+/, `$${spent}`));
        rewrite('statusLabel', (text, i) => (i === 0
            ? `Unfortunately you did not win the USA Green Card in the year ${year}. Please try again.` : ''));
        rewrite('currentYearLabel', (text, i) => (i === 0 ? String(year) : ''));
    }, situation);
}

// The age list: a native select of "18" ... "100" with nothing chosen.
export async function checkAgeList(page) {
    const list = await page.evaluate(() => {
        const select = document.getElementById('ageCombo');
        return {
            tag: select.tagName,
            multiple: select.multiple,
            size: select.size,
            value: select.value,
            selectedIndex: select.selectedIndex,
            options: [...select.options].map((o) => ({ text: o.text.trim(), value: o.value, selected: o.selected,
                disabled: o.disabled, hidden: o.hidden })),
        };
    });
    checkEqual(list.tag, 'SELECT', 'the age list\'s element');
    check(!list.multiple && list.size <= 1, 'the age list is a drop-down list (one choice, no list box)');
    const ages = list.options.filter((o) => /^\d+$/.test(o.text));
    const expected = Array.from({ length: 83 }, (_, i) => String(18 + i));
    checkEqual(ages.map((o) => o.text), expected, 'the age list\'s entries');
    checkEqual(ages.map((o) => o.value), expected, 'the age list\'s values');
    const others = list.options.filter((o) => !/^\d+$/.test(o.text));
    check(others.every((o) => o.value === '' && (o.disabled || o.hidden)),
        `the age list offers nothing but ages: ${JSON.stringify(others)}`);
    checkEqual(list.value, '', 'the age list\'s value at the start');
    check(ages.every((o) => !o.selected), 'no age is selected at the start');
    log(`age list: a <select> of ${ages.length} ages 18 ... 100, value "" and no age selected`);
}

// The two links: addresses from the table, a new browsing context without
// an opener for the web address, the hand cursor.
export async function checkLinks(page, layout) {
    const links = layout.controls.filter((control) => control.kind === 'Link');
    check(links.length === 2, `the table lists two links, not ${links.length}`);
    for (const link of links) {
        const a = await page.evaluate((id) => {
            const element = document.getElementById(id);
            return element && {
                tag: element.tagName,
                href: element.getAttribute('href'),
                target: element.getAttribute('target'),
                rel: (element.getAttribute('rel') || '').split(/\s+/),
                cursor: getComputedStyle(element).cursor,
            };
        }, link.name);
        check(a, `no element with id "${link.name}"`);
        checkEqual(a.tag, 'A', `${link.name}'s element`);
        checkEqual(a.href, link.address, `${link.name}'s href`);
        if (link.address.startsWith('http')) {
            checkEqual(a.target, '_blank', `${link.name}'s target`);
            check(a.rel.includes('noopener'), `${link.name}'s rel includes noopener: ${JSON.stringify(a.rel)}`);
        }
        check(/url\([^)]*hand[^)]*\)/i.test(a.cursor),
            `${link.name}'s cursor is the hand picture: ${JSON.stringify(a.cursor)}`);
        log(`link ${link.name}: <a href="${a.href}"${a.target ? ` target="${a.target}"` : ''} rel="${a.rel.join(' ')}">, ` +
            `cursor ${a.cursor}`);
    }
}

// Title, icons and manifest: the caption as title, the flag as icon and as
// iOS's home-screen icon, the manifest's short name as iOS's home-screen
// name, the manifest's flag icons of 192 and 512 px, maskable, and its
// screenshots.
export async function checkHead(page, layout) {
    const head = await page.evaluate(async () => {
        const load = async (href) => {
            const response = await fetch(href);
            const blob = await response.blob();
            let size = null;
            let opaque = null;
            if (response.ok && blob.type.startsWith('image/')) {
                try {
                    const bitmap = await createImageBitmap(blob);
                    size = [bitmap.width, bitmap.height];
                    const canvas = document.createElement('canvas');
                    canvas.width = bitmap.width;
                    canvas.height = bitmap.height;
                    const context = canvas.getContext('2d');
                    context.drawImage(bitmap, 0, 0);
                    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
                    opaque = pixels.every((value, i) => i % 4 !== 3 || value === 255);
                } catch {
                    size = 'undecodable';
                }
            }
            return { status: response.status, type: blob.type, size, opaque };
        };
        const icon = document.querySelector('link[rel~="icon"]');
        const touchIcon = document.querySelector('link[rel="apple-touch-icon"]');
        const homeScreenName = document.querySelector('meta[name="apple-mobile-web-app-title"]');
        const manifestLink = document.querySelector('link[rel="manifest"]');
        let manifest = null;
        if (manifestLink) {
            const response = await fetch(manifestLink.href);
            manifest = { status: response.status, type: response.headers.get('content-type'), json: null, icons: [] };
            try {
                manifest.json = await response.json();
                for (const entry of manifest.json.icons || []) {
                    manifest.icons.push({ ...entry, loaded: await load(new URL(entry.src, manifestLink.href).href) });
                }
                manifest.screenshots = [];
                for (const entry of manifest.json.screenshots || []) {
                    manifest.screenshots.push({ ...entry, loaded: await load(new URL(entry.src, manifestLink.href).href) });
                }
            } catch (error) {
                manifest.error = String(error);
            }
        }
        return {
            title: document.title,
            lang: document.documentElement.lang,
            icon: icon ? { href: icon.getAttribute('href'), loaded: await load(icon.href) } : null,
            touchIcon: touchIcon ? { href: touchIcon.getAttribute('href'), loaded: await load(touchIcon.href) } : null,
            homeScreenName: homeScreenName ? homeScreenName.content : null,
            manifest,
        };
    });
    checkEqual(head.title, layout.window.caption, 'the document\'s title');
    check(head.icon, 'the page names an icon (<link rel="icon">)');
    check(head.icon.loaded.status === 200 && head.icon.loaded.type.startsWith('image/') &&
        Array.isArray(head.icon.loaded.size) && /flag/i.test(head.icon.href),
    `the icon is the flag picture and loads: ${JSON.stringify(head.icon)}`);
    log(`title ${JSON.stringify(head.title)}; icon ${head.icon.href} (${head.icon.loaded.type}, ` +
        `${head.icon.loaded.size.join(' x ')})`);
    // The icon iOS puts on a home screen: 180 px for a 3x screen, and opaque,
    // since iOS draws black where it is transparent.
    check(head.touchIcon && /flag/i.test(head.touchIcon.href) && head.touchIcon.loaded.status === 200,
        `the page names the flag as its home-screen icon (<link rel="apple-touch-icon">): ${JSON.stringify(head.touchIcon)}`);
    checkEqual(head.touchIcon.loaded.size, [180, 180], 'the home-screen icon\'s picture size');
    check(head.touchIcon.loaded.opaque, `the home-screen icon ${head.touchIcon.href} is opaque`);
    log(`home-screen icon ${head.touchIcon.href} (${head.touchIcon.loaded.type}, 180 x 180, opaque)`);
    check(head.manifest && head.manifest.status === 200 && head.manifest.json,
        `the manifest loads as JSON: ${JSON.stringify(head.manifest)}`);
    for (const side of [192, 512]) {
        const entry = head.manifest.icons.find((icon) => icon.sizes.split(/\s+/).includes(`${side}x${side}`) &&
            (icon.purpose || '').split(/\s+/).includes('maskable'));
        check(entry, `the manifest lists a maskable icon of ${side} x ${side}: ${JSON.stringify(head.manifest.icons)}`);
        checkEqual(entry.loaded.size, [side, side], `the ${side}-px manifest icon's picture size`);
    }
    // Screenshots for the install dialog: one of a phone, one of a desktop,
    // each the size it says, which browsers check before they show it.
    for (const formFactor of ['narrow', 'wide']) {
        const shot = head.manifest.screenshots.find((entry) => entry.form_factor === formFactor);
        check(shot, `the manifest lists a ${formFactor} screenshot: ${JSON.stringify(head.manifest.json.screenshots)}`);
        check(shot.loaded.status === 200 && Array.isArray(shot.loaded.size) && shot.type === shot.loaded.type,
            `the ${formFactor} screenshot loads as its type says: ${JSON.stringify(shot)}`);
        checkEqual(shot.loaded.size.join('x'), shot.sizes, `the ${formFactor} screenshot's picture size`);
        check(shot.label && shot.label.trim(), `the ${formFactor} screenshot has a label`);
        const [w, h] = shot.loaded.size;
        check(formFactor === 'wide' ? w > h : h > w, `the ${formFactor} screenshot is ${w} x ${h}`);
    }
    // The name iOS offers for the home screen, where the title is too long for
    // an icon's label: the manifest's short name.
    checkEqual(head.homeScreenName, head.manifest.json.short_name,
        'the home-screen name iOS offers (apple-mobile-web-app-title)');
    log(`manifest: ${head.manifest.json.name || head.manifest.json.short_name}, icons ` +
        head.manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose || 'any'}`).join(', ') +
        `; screenshots ${head.manifest.screenshots.map((shot) => `${shot.form_factor} ${shot.sizes}`).join(', ')}`);
}

// Every face the page's style sheets declare has loaded: each is asked for by
// a text the game shows once a game is on. A face whose file is slow to come
// is reported "error" by WebKit (and document.fonts.ready settles) until the
// file is there, then "loaded"; a face whose file fails stays "error" and
// leaves a stand-in drawn.
export async function checkFontsLoaded(page, what) {
    const faces = () => page.evaluate(() => [...document.fonts]
        .map((face) => ({ family: face.family.replace(/^["']|["']$/g, ''), weight: face.weight, status: face.status })));
    try {
        await poll(page, () => document.fonts.size > 0 && [...document.fonts].every((face) => face.status === 'loaded'),
            null, 'every font face to load');
    } catch (error) {
        if (!(error instanceof TestFailure)) {
            throw error;
        }
        fail(`${what}: font faces not loaded: ${JSON.stringify((await faces()).filter((face) => face.status !== 'loaded'))}`);
    }
    const loaded = await faces();
    log(`${what}: ${loaded.length} font faces loaded (${loaded.map((face) => `${face.family} ${face.weight}`).join(', ')})`);
}

// The page asked the server for its module once (WebKit fetched it twice
// while the page preloaded it too), counted from `since`, an index into the
// server's log: the service worker's copy of the site, asked for by sw.js,
// is not the page's.
export function checkModuleFetchedOnce(server, since, what) {
    const asked = server.log.slice(since).filter((entry) => entry.path === '/quindor.wasm');
    const byPage = asked.filter((entry) => entry.from !== '/sw.js');
    checkEqual(byPage.length, 1, `${what}: the page's requests for quindor.wasm (asked by: ` +
        `${JSON.stringify(asked.map((entry) => entry.from))})`);
    log(`${what}: the page fetched quindor.wasm once (${byPage[0].bytes} bytes)`);
}
