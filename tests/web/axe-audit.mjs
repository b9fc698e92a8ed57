// axe-core's rules as the page's audits run them: axe's default set, best
// practices included, and every rule of WCAG 2.0, 2.1 and 2.2 at levels A and
// AA, also those axe leaves off by default. Returns the violations found, each
// with where and in which state.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { check, log } from './harness.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The WCAG levels every state must meet, as axe-core tags its rules. Rules
// axe marks experimental or deprecated stay out, as its own choice by tags
// leaves them out.
const kWcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
const kLeftOut = ['experimental', 'deprecated'];

// Audits the page as it is; `device.name` and `state` say where, in the log and in each violation.
export async function audit(page, device, state) {
    // Run by the browser's automation, which the page's content policy does
    // not govern, as a script tag of the page would be.
    if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
        await page.evaluate(axeSource);
    }
    const result = await page.evaluate(async (wcagTags, leftOut) => {
        const wcagRules = window.axe.getRules(wcagTags)
            .filter((rule) => !rule.tags.some((tag) => leftOut.includes(tag))).map((rule) => rule.ruleId);
        const found = await window.axe.run(document, {
            resultTypes: ['violations'],
            rules: Object.fromEntries(wcagRules.map((id) => [id, { enabled: true }])),
        });
        const ran = new Set([...found.violations, ...found.passes, ...found.incomplete, ...found.inapplicable]
            .map((rule) => rule.id));
        return {
            version: found.testEngine.version,
            ran: ran.size,
            wcagNotRun: wcagRules.filter((id) => !ran.has(id)),
            violations: found.violations.map((v) => ({
                id: v.id, impact: v.impact, tags: v.tags, help: v.help, helpUrl: v.helpUrl,
                nodes: v.nodes.map((n) => ({ target: n.target, html: n.html, failureSummary: n.failureSummary })),
            })),
        };
    }, kWcagTags, kLeftOut);
    check(result.wcagNotRun.length === 0,
        `${device.name}, ${state}: axe-core did not run the WCAG rules ${result.wcagNotRun.join(', ')}`);
    log(`axe-core ${result.version}, ${device.name}, ${state}: ${result.ran} rules, ` +
        `${result.violations.length} violation(s)` +
        (result.violations.length ? `: ${result.violations.map((v) => v.id).join(', ')}` : ''));
    return result.violations.map((violation) => ({ device: device.name, state, ...violation }));
}
