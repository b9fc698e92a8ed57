// Lighthouse in its default mode (a phone: its screen, touch, a slow network
// and CPU) over the served page: accessibility, best practices and SEO must
// each score 100. Each audit that costs a category points is printed with its
// findings. The performance score is a timing and lies with the bench
// (bench/web/lighthouse.mjs).
//
// Served on http://127.0.0.1: Lighthouse, like Chromium, takes loopback as a
// secure origin, so "is-on-https" judges the page as an https deployment
// would, and "redirects-http" does not apply. Nothing here depends on the
// test server's headers: those audits (text compression, cache lifetimes)
// count for performance alone.
import { check, fail, lighthouseResult, log, runGroup } from './harness.mjs';

const kCategories = ['accessibility', 'best-practices', 'seo'];

// One value of an audit's table, in a line of text.
function describe(value) {
    if (value === null || typeof value !== 'object') {
        return String(value);
    }
    switch (value.type) {
    case 'node':
        return `${value.selector || value.path || ''} ${value.snippet || ''}`.trim();
    case 'source-location':
        return `${value.url}:${value.line + 1}:${value.column + 1}`;
    case 'url':
    case 'code':
    case 'text':
        return String(value.value);
    default:
        return JSON.stringify(value);
    }
}

// An audit's findings, one line each: its table's rows, or its list's tables'.
function findings(details) {
    if (!details) {
        return [];
    }
    if (details.type === 'list') {
        return details.items.flatMap(findings);
    }
    if (!Array.isArray(details.items)) {
        return [JSON.stringify(details)];
    }
    const keys = (details.headings || []).map((heading) => heading.key).filter((key) => key);
    return details.items.map((item) => (keys.length ? keys : Object.keys(item))
        .filter((key) => item[key] !== undefined && item[key] !== '')
        .map((key) => `${key}: ${describe(item[key])}`).join('; '));
}

runGroup('WebLighthouse', async ({ server }) => {
    const lhr = await lighthouseResult(server.url, kCategories);
    log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.environment.hostUserAgent.match(/\S*Chrome\/\S+/)}, ` +
        `${lhr.configSettings.formFactor}, screen ${lhr.configSettings.screenEmulation.width} x ` +
        `${lhr.configSettings.screenEmulation.height} at ${lhr.configSettings.screenEmulation.deviceScaleFactor}x`);
    for (const warning of lhr.runWarnings) {
        log(`Lighthouse warns: ${warning}`);
    }
    const failures = [];
    for (const id of kCategories) {
        const category = lhr.categories[id];
        check(category && category.auditRefs.length > 0, `Lighthouse scored no category ${id}`);
        const audits = category.auditRefs.map((ref) => ({ ref, audit: lhr.audits[ref.id] }));
        const counted = audits.filter(({ ref, audit }) => ref.weight > 0 && audit.score !== null);
        log(`${category.title}: ${category.score === null ? 'no score' : Math.round(category.score * 100)} ` +
            `(${counted.filter(({ audit }) => audit.score === 1).length} of ${counted.length} counted audits pass)`);
        if (category.score === 1) {
            continue;
        }
        const lost = audits.filter(({ ref, audit }) => audit.scoreDisplayMode === 'error' ||
            (ref.weight > 0 && audit.score !== null && audit.score < 1));
        failures.push(`${category.title} scores ${category.score === null ? 'nothing' : Math.round(category.score * 100)}` +
            ', not 100; the audits that cost it points:');
        for (const { ref, audit } of lost) {
            failures.push(`  ${audit.id} (weight ${ref.weight}): "${audit.title}": score ${audit.score}` +
                (audit.displayValue ? `, ${audit.displayValue}` : '') +
                (audit.explanation ? `; ${audit.explanation}` : '') +
                (audit.errorMessage ? `; error: ${audit.errorMessage}` : ''));
            failures.push(...findings(audit.details).map((line) => `      ${line}`));
        }
        if (!lost.length) {
            failures.push('  (no single audit is below 1: see the category\'s scoring)');
        }
    }
    if (failures.length) {
        fail(`Lighthouse, ${server.url}:\n${failures.join('\n')}`);
    }
});
