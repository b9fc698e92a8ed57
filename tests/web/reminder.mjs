// Set with nothing chosen: the reminder each time, modal (the page behind
// takes no click and leaves the accessibility tree), closed with the mouse,
// Return or Space, the age panel unchanged after it; then a game starts.
import {
    check, checkEqual, checkStartState, launchChromium, log, openGame, poll, readDialog, runGroup,
    snapshot, startGameByMouse, withBrowser,
} from './harness.mjs';

// Points inside the elements that the open box does not cover: the page
// behind it, where a player could click (an element the box covers whole
// has none).
async function besideTheBox(page, selectors) {
    return page.evaluate((all) => {
        const box = document.querySelector('dialog[open]').getBoundingClientRect();
        const covered = (x, y) => x >= box.left - 1 && x <= box.right + 1 && y >= box.top - 1 && y <= box.bottom + 1;
        const points = [];
        for (const selector of all) {
            const r = document.querySelector(selector).getBoundingClientRect();
            const inside = [];
            for (let fy = 0.5; fy > 0; fy -= 0.2) {
                for (let fx = 0.05; fx < 1; fx += 0.1) {
                    inside.push({ selector, x: r.left + fx * r.width, y: r.top + fy * r.height });
                }
            }
            const free = inside.find((point) => !covered(point.x, point.y));
            if (free) {
                points.push(free);
            }
        }
        return points;
    }, selectors);
}

// Roles and names of the accessibility tree's interesting nodes.
async function accessibleNodes(page) {
    const nodes = [];
    const walk = (node) => {
        if (!node) {
            return;
        }
        nodes.push(`${node.role}:${node.name || ''}`);
        (node.children || []).forEach(walk);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: true }));
    return nodes;
}

runGroup('WebReminder', async ({ server }) => {
    await withBrowser(launchChromium, async (browser) => {
        const page = await openGame(browser, server.url);
        await checkStartState(page);
        const closers = ['the mouse on OK', 'Return', 'Space', 'the mouse on OK'];
        for (const [i, closer] of closers.entries()) {
            await page.click('#ageCommand');
            await poll(page, () => document.getElementById('reminderDialog').open, null,
                `the reminder after Set with nothing chosen (time ${i + 1})`);
            const dialog = await readDialog(page, 'reminderDialog');
            check(dialog.modal, 'the reminder is modal (opened with showModal)');
            checkEqual(dialog.title, 'Important', 'the reminder\'s title');
            check(dialog.titleInside, 'the reminder\'s title lies inside it');
            checkEqual(dialog.textLines, ['Please make your choice!'], 'the reminder\'s text');
            checkEqual(dialog.buttons, ['OK'], 'the reminder\'s buttons');
            checkEqual(dialog.focus, 'OK', 'the focused button when the reminder opens');
            const icons = await page.$$eval('#reminderDialog img, #reminderDialog svg, #reminderDialog [role="img"]',
                (found) => found.filter((e) => e.getClientRects().length > 0).length);
            checkEqual(icons, 0, 'pictures in the reminder (it has no icon)');
            checkEqual((await snapshot(page)).dialogs, ['reminderDialog'], 'the open dialogs');

            // The page behind is inert: clicks there do nothing (they may take
            // the focus off OK, so only before the mouse closes the dialog),
            // and only the dialog is in the accessibility tree.
            if (closer.startsWith('the mouse')) {
                const behind = await besideTheBox(page, ['#ageCommand', '#ageCombo']);
                check(behind.length > 0, 'the reminder covers Set and the age list whole');
                for (const point of behind) {
                    await page.mouse.click(point.x, point.y);
                }
                const after = await snapshot(page);
                checkEqual(after.dialogs, ['reminderDialog'], 'the open dialogs after clicks on the page behind');
                check(after.focus !== 'ageCombo' && after.focus !== 'ageCommand',
                    `a click behind the reminder moves no focus there (focus on ${after.focus})`);
            }
            const tree = await accessibleNodes(page);
            check(tree.some((node) => node.startsWith('button:OK')) &&
                !tree.some((node) => node === 'button:Set' || node.startsWith('combobox')),
            `with the reminder open, only it is in the accessibility tree: ${JSON.stringify(tree)}`);

            if (closer === 'Return') {
                await page.keyboard.press('Enter');
            } else if (closer === 'Space') {
                await page.keyboard.press('Space');
            } else {
                await page.click('#reminderDialog button');
            }
            await poll(page, () => !document.getElementById('reminderDialog').open, null, `the reminder to close with ${closer}`);
            await checkStartState(page);
            log(`reminder ${i + 1}: "Important" / "Please make your choice!" / [OK], modal, OK focused, ` +
                `${closer.startsWith('the mouse') ? 'clicks on the page behind it do nothing, ' : ''}only it in the accessibility tree; closed with ${closer}; the age panel stays, nothing chosen`);
        }
        await startGameByMouse(page, 18);
        log('then age 18 and Set: a new game');
    });
});
