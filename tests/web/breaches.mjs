// Pages that break the page's Content-Security-Policy, and the test server's
// reports of breaches: what proves, in each engine, that a breach in any web
// test would be caught.
import fs from 'node:fs';
import path from 'node:path';

import { check, kDeadlineMs, sleep } from './harness.mjs';

// The page as built with one change each that its policy blocks, and the
// directive a report of it names.
export const kBrokenPages = [
    { what: 'an inline script its hash does not allow', directive: 'script-src',
        change: (page) => page.replace('.selectedIndex=-1</script>', '.selectedIndex= -1</script>') },
    { what: 'a style attribute', directive: 'style-src',
        change: (page) => page.replace('<main>', '<main style="margin:0">') },
];

// The built page in `site` with `change` made.
export function changedPage(site, change) {
    const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const changed = change(page);
    check(changed !== page, 'the change applies to the page');
    return changed;
}

// Resolves to the server's reports, taken, once there are any.
export async function reportsOf(server, what) {
    const deadline = Date.now() + kDeadlineMs;
    for (;;) {
        const reports = server.takeReports();
        if (reports.length) {
            return reports;
        }
        check(Date.now() < deadline, `${what}: no report of a breach reached the server`);
        await sleep(50);
    }
}

// The directive each report names.
export const directivesOf = (reports) => reports.map((report) => {
    const body = report['csp-report'] || {};
    return body['effective-directive'] || body['violated-directive'] || JSON.stringify(report);
});

// Checks that the reports name `directive`, and says which they name.
export function checkReportsName(reports, directive, what) {
    const named = directivesOf(reports);
    check(named.some((name) => name.startsWith(directive)), `${what}: the reports name ${directive}: ${named}`);
    return named.join(', ');
}

// A script put into the page as an injection would put it; resolves to
// whether it ran.
export function injectScript() {
    const script = document.createElement('script');
    script.textContent = 'window.__injected = true';
    document.head.append(script);
    return new Promise((resolve) => requestAnimationFrame(() => resolve(window.__injected === true)));
}
