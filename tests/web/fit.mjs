// Whether the page's texts all fit where they are drawn: read in the page,
// for the zoomed and the spaced-out page. A text is every shown element's own
// text (a label, a caption, a button, a link, a box's title and lines); while
// a box is open, the box's alone (it lies over the rest on purpose).
import { check, fail, log } from './harness.mjs';

// Reads, in the page: the sideways scroll; each text's lines as drawn (its
// text's rectangles), its box, the overflow it has and what cuts it off (an
// ancestor that clips it, or the viewport's left and top edges, past which no
// scroll reaches); the smallest text size; and pairs of texts whose lines
// cross.
async function readFit(page) {
    return page.evaluate(() => {
        const open = [...document.querySelectorAll('dialog')].find((dialog) => dialog.open);
        const scope = open || document.body;
        const shown = (element) => element.getClientRects().length > 0 &&
            getComputedStyle(element).visibility !== 'hidden' && !element.closest('.hidden, [aria-hidden="true"]');
        const name = (element) => element.id || `${element.tagName.toLowerCase()}.${element.className}`;
        const lineRects = (element) => {
            const rects = [];
            for (const node of element.childNodes) {
                if (node.nodeType === Node.TEXT_NODE && node.data.trim()) {
                    const range = document.createRange();
                    range.selectNodeContents(node);
                    rects.push(...[...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0));
                }
            }
            return rects;
        };
        // The rectangle an ancestor shows of its contents, scrolled anywhere
        // it scrolls to: a clipping one its padding box, a scrolling one its
        // whole scrolled area.
        const shownArea = (box) => {
            const r = box.getBoundingClientRect();
            const style = getComputedStyle(box);
            const left = r.left + box.clientLeft;
            const top = r.top + box.clientTop;
            const scrolls = (value) => value === 'auto' || value === 'scroll';
            return {
                left: left - (scrolls(style.overflowX) ? box.scrollLeft : 0),
                top: top - (scrolls(style.overflowY) ? box.scrollTop : 0),
                right: left + (scrolls(style.overflowX) ? box.scrollWidth - box.scrollLeft : box.clientWidth),
                bottom: top + (scrolls(style.overflowY) ? box.scrollHeight - box.scrollTop : box.clientHeight),
            };
        };
        const kSlack = 0.5;
        const texts = [];
        for (const element of scope.querySelectorAll('*')) {
            const rects = lineRects(element);
            if (!rects.length || !shown(element) || element.tagName === 'OPTION') {
                continue;
            }
            const cuts = [];
            // Where the text lies with every box scrolled to its start.
            const unscrolled = { x: window.scrollX, y: window.scrollY };
            for (let at = element; at && at !== document.documentElement; at = at.parentElement) {
                const style = getComputedStyle(at);
                if (style.overflowX === 'visible' && style.overflowY === 'visible') {
                    continue;
                }
                unscrolled.x += at.scrollLeft;
                unscrolled.y += at.scrollTop;
                const area = shownArea(at);
                for (const r of rects) {
                    if (r.left < area.left - kSlack || r.right > area.right + kSlack ||
                        r.top < area.top - kSlack || r.bottom > area.bottom + kSlack) {
                        cuts.push(`by ${name(at)} (overflow ${style.overflowX} ${style.overflowY})`);
                        break;
                    }
                }
            }
            // Nothing scrolls to what lies left of the page's origin or above it.
            if (rects.some((r) => r.left + unscrolled.x < -kSlack || r.top + unscrolled.y < -kSlack)) {
                cuts.push('off the page\'s left or top edge');
            }
            texts.push({
                element, name: name(element), rects: rects.map((r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom })),
                cuts, fontSize: parseFloat(getComputedStyle(element).fontSize),
                text: element.textContent.trim().slice(0, 40),
            });
        }
        const crossings = [];
        for (let i = 0; i < texts.length; i++) {
            for (let j = i + 1; j < texts.length; j++) {
                const [a, b] = [texts[i], texts[j]];
                if (a.element.contains(b.element) || b.element.contains(a.element)) {
                    continue;
                }
                const cross = a.rects.some((p) => b.rects.some((q) => Math.min(p.right, q.right) - Math.max(p.left, q.left) > kSlack &&
                    Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top) > kSlack));
                if (cross) {
                    crossings.push(`${a.name} ("${a.text}") and ${b.name} ("${b.text}")`);
                }
            }
        }
        const root = document.documentElement;
        return {
            scrollWidth: root.scrollWidth,
            innerWidth: window.innerWidth,
            texts: texts.map(({ element, ...rest }) => rest),
            crossings,
            box: open ? (() => {
                const r = open.getBoundingClientRect();
                return { id: open.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                    innerHeight: window.innerHeight, scrollHeight: open.scrollHeight, clientHeight: open.clientHeight,
                    overflowY: getComputedStyle(open).overflowY };
            })() : null,
        };
    });
}

// Checks that the page scrolls only up and down and every text is whole, at
// least `smallestText` CSS pixels high and crossing no other; an open box
// lies in the viewport, scrolling what does not fit in it.
export async function checkFits(page, where, { smallestText }) {
    const fit = await readFit(page);
    const faults = [];
    if (fit.scrollWidth > fit.innerWidth) {
        faults.push(`the page scrolls sideways: ${fit.scrollWidth} px wide in a viewport of ${fit.innerWidth}`);
    }
    for (const text of fit.texts) {
        if (text.cuts.length) {
            faults.push(`${text.name} ("${text.text}") cut off ${text.cuts.join(', ')}`);
        }
        if (text.fontSize < smallestText) {
            faults.push(`${text.name} ("${text.text}") drawn at ${text.fontSize} px, smaller than ${smallestText}`);
        }
    }
    faults.push(...fit.crossings.map((pair) => `texts cross: ${pair}`));
    const box = fit.box;
    if (box) {
        if (box.left < 0 || box.top < 0 || box.right > fit.innerWidth + 0.5 || box.bottom > box.innerHeight + 0.5) {
            faults.push(`${box.id} (${box.left}, ${box.top}) to (${box.right}, ${box.bottom}) does not lie in the ` +
                `viewport, ${fit.innerWidth} x ${box.innerHeight}`);
        }
        if (box.scrollHeight > box.clientHeight + 1 && !['auto', 'scroll'].includes(box.overflowY)) {
            faults.push(`${box.id} is ${box.scrollHeight} px high in ${box.clientHeight} and does not scroll`);
        }
    }
    check(fit.texts.length > 0, `${where}: texts found to check`);
    if (faults.length) {
        fail(`${where}:\n  ${faults.join('\n  ')}`);
    }
    log(`${where}: ${fit.texts.length} texts whole, none crossing, no sideways scroll` +
        (box ? `; ${box.id} in the viewport${box.scrollHeight > box.clientHeight + 1
            ? `, scrolling ${box.scrollHeight} px in ${box.clientHeight}` : ''}` : ''));
    return fit;
}
