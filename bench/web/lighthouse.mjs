// Lighthouse's scores for the web edition, in its default mode (a mid-range
// phone on a slow 4G network with a 4x slower CPU, both simulated from one
// real load on this machine, so the performance score follows how busy the
// machine is) and in its desktop mode: the performance score with the metrics
// it is made of, run by run and as medians, and the accessibility, best
// practices and SEO scores of each run. It prints; it judges nothing (the web
// tests hold the phone's other categories to 100). The site is served
// gzipped, as a web host serves it.
//
// Usage: node bench/web/lighthouse.mjs SITE-DIR [RUNS]   (RUNS defaults to 5, in each mode)
// Needs the web tests' Node packages (npm ci in tests/web; the web build
// runs it) and Debian's chromium.
import fs from 'node:fs';
import path from 'node:path';

import { lighthouseResult } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';

const [siteDir, runsArg] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: node bench/web/lighthouse.mjs SITE-DIR [RUNS]   (SITE-DIR holds the built index.html)');
    process.exit(2);
}
const runs = Number(runsArg || 5);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// A metric's value as Lighthouse shows it: ms as s, layout shift bare.
const shown = (id, value) => (id === 'cumulative-layout-shift' ? value.toFixed(3)
    : id === 'total-blocking-time' ? `${Math.round(value)} ms` : `${(value / 1000).toFixed(2)} s`);

const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const score = (category) => (category.score === null ? 'none' : String(Math.round(category.score * 100)));

async function mode(url, desktop) {
    const results = [];
    for (let run = 1; run <= runs; run++) {
        const lhr = await lighthouseResult(url, kCategories, { desktop });
        results.push(lhr);
        const category = lhr.categories.performance;
        const metrics = category.auditRefs.filter((ref) => ref.weight > 0)
            .map((ref) => `${lhr.audits[ref.id].title} ${lhr.audits[ref.id].displayValue}`);
        console.log(`${desktop ? 'desktop' : 'phone'} run ${run} of ${runs}: ` +
            kCategories.map((id) => `${id} ${score(lhr.categories[id])}`).join(', ') + `; ${metrics.join(', ')}`);
    }
    const last = results[results.length - 1];
    const chromium = last.environment.hostUserAgent.match(/Chrome\/\S+/)[0].replace('Chrome/', 'Chromium ');
    const settings = last.configSettings;
    console.log(`Lighthouse ${last.lighthouseVersion}, ${chromium}, ${settings.formFactor} ` +
        `(${settings.screenEmulation.width} x ${settings.screenEmulation.height}), ` +
        `${settings.throttlingMethod}d throttling (RTT ${settings.throttling.rttMs} ms, ` +
        `${settings.throttling.throughputKbps} kbit/s, CPU x${settings.throttling.cpuSlowdownMultiplier}), median of ${runs}:`);
    for (const id of kCategories) {
        console.log(`  ${`${last.categories[id].title} score:`.padEnd(45)} ` +
            `${Math.round(median(results.map((r) => r.categories[id].score)) * 100)}` +
            `   (${results.map((r) => score(r.categories[id])).join(', ')})`);
    }
    for (const ref of last.categories.performance.auditRefs.filter((r) => r.weight > 0)) {
        const values = results.map((r) => r.audits[ref.id].numericValue);
        console.log(`  ${`${last.audits[ref.id].title} (weight ${ref.weight}):`.padEnd(45)} ${shown(ref.id, median(values))}` +
            `   (${values.map((value) => shown(ref.id, value)).join(', ')})`);
    }
    console.log(`  this machine's benchmark index (Lighthouse's CPU measure): ` +
        `${Math.round(median(results.map((r) => r.environment.benchmarkIndex)))}`);
    for (const warning of new Set(results.flatMap((r) => r.runWarnings))) {
        console.log(`  Lighthouse warns: ${warning.replace(/\s+/g, ' ')}`);
    }
    const below = Object.values(last.audits).filter((audit) => audit.score !== null && audit.score < 0.9 &&
        audit.scoreDisplayMode !== 'informative' && audit.displayValue);
    if (below.length) {
        console.log('  audits below 90 in the last run:');
        for (const audit of below) {
            console.log(`    ${audit.id}: ${audit.title}: ${audit.displayValue}`);
        }
    }
}

const server = await serve(siteDir, { gzip: true });
try {
    await mode(server.url, false);
    await mode(server.url, true);
} finally {
    await server.stop();
}
