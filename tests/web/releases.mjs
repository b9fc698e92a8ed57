// Two releases of the site for the update tests, and the checks of what a
// visit ran and what the service worker kept, for any engine's page. A is the
// built site; B is a copy whose page, style, script, module and pictures
// differ in bytes the page can read back (an attribute, a custom property, a
// statement, a custom section of the module, the banners and cursors of each
// density swapped), its page naming its style by B's digest, with its service
// worker made again by the build's own step (Worker.cmake) so that its
// digests and cache name are B's. And the two ways a publish goes wrong: B
// with its module cut short, and B's page and worker over A's other files.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { check, checkEqual, fail, kDeadlineMs, log, poll, sleep } from './harness.mjs';

const kWorkerStep = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../ui/web/Worker.cmake');
export const kMarker = 'B';

// Files each release's worker may keep, by path; the page is kept as './'.
function digests(folder) {
    const files = {};
    const walk = (dir) => {
        for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
            const file = path.join(dir, entry.name);
            if (entry.isDirectory()) {
                walk(file);
            } else {
                files[path.relative(folder, file)] = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
            }
        }
    };
    walk(folder);
    return files;
}

export function cacheName(folder) {
    const match = /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'));
    if (!match) {
        throw new Error(`no cache name in ${folder}/sw.js`);
    }
    return match[1];
}

function edit(folder, file, change) {
    const at = path.join(folder, file);
    fs.writeFileSync(at, change(fs.readFileSync(at)));
}

function swap(folder, one, other) {
    const a = path.join(folder, one);
    const b = path.join(folder, other);
    const bytes = fs.readFileSync(a);
    fs.copyFileSync(b, a);
    fs.writeFileSync(b, bytes);
}

function copy(from, to) {
    fs.cpSync(from, to, { recursive: true });
    return to;
}

// The page with its content policy made again for its inline code as the
// page now holds it, as the site generator makes it: the SHA-256 of each
// inline script and style (their tags carry no attributes) in place of those
// of the release it was copied from.
function withPolicyOfItsCode(page) {
    const hashes = (tag) => [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))]
        .map(([, code]) => `'sha256-${crypto.createHash('sha256').update(code, 'utf8').digest('base64')}'`);
    const directive = (policy, name, sources) => policy.replace(new RegExp(`${name} ([^;]*)`), (_, list) =>
        `${name} ${[...list.split(' ').filter((source) => !source.startsWith("'sha256-")), ...sources].join(' ')}`);
    const policed = page.replace(/(<meta http-equiv="Content-Security-Policy" content=")([^"]*)"/, (_, head, policy) =>
        `${head}${directive(directive(policy, 'script-src', hashes('script')), 'style-src', hashes('style'))}"`);
    if (policed === page) {
        throw new Error('the page has no content policy to make again');
    }
    return policed;
}

function makeWorker(folder, version) {
    execFileSync('cmake', [`-DSITE_DIR=${folder}`, `-DVERSION=${version}`, '-P', kWorkerStep], { stdio: 'inherit' });
}

// A custom section (id 0) named "release" holding the marker: a module
// with it compiles and runs as before.
function withSection(module) {
    const name = Buffer.from('release');
    const payload = Buffer.from(kMarker);
    const body = Buffer.concat([Buffer.from([name.length]), name, payload]);
    return Buffer.concat([module, Buffer.from([0, body.length]), body]);
}

// {A, B, truncated, halfway}: each {dir, cache, digests}, in a fresh
// temporary folder that remove() deletes.
export function makeReleases(site) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quindor-releases-'));
    const a = copy(site, path.join(root, 'A'));
    const version = /^quindor-(.+)-[0-9a-f]+$/.exec(cacheName(a))[1];

    const b = copy(a, path.join(root, 'B'));
    edit(b, 'index.html', (bytes) => {
        const page = bytes.toString('utf8');
        const marked = page.replace('<html lang="en">', `<html lang="en" data-release="${kMarker}">`);
        if (marked === page) {
            throw new Error('the page has no <html lang="en"> to mark');
        }
        return marked;
    });
    edit(b, 'quindor.css', (bytes) => Buffer.concat([bytes, Buffer.from(`\n:root{--release:"${kMarker}"}\n`)]));
    edit(b, 'quindor.js', (bytes) => Buffer.concat([bytes,
        Buffer.from(`\ndocument.documentElement.dataset.script = '${kMarker}';\n`)]));
    edit(b, 'quindor.wasm', withSection);
    const swapped = [['banner.webp', 'banner@2x.webp'], ['banner.jpg', 'banner@2x.jpg'],
        ['hand-cursor.png', 'hand-cursor@2x.png'], ['fonts/sans.woff2', 'fonts/sans-bold.woff2']];
    for (const [one, other] of swapped) {
        swap(b, one, other);
    }
    // The page and its style name each file with a digest of it, as the
    // generator writes them: B's name B's files, the style's digest taken once
    // the style names its own.
    const named = (text) => ['quindor.css', ...swapped.flat()].reduce((written, file) => {
        const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(b, file))).digest('hex');
        const pattern = new RegExp(`(["(]${file.replace(/\./g, '\\.')})\\?[0-9a-f]+`, 'g');
        return written.replace(pattern, `$1?${digest.slice(0, 8)}`);
    }, text);
    edit(b, 'quindor.css', (bytes) => named(bytes.toString('utf8')));
    edit(b, 'index.html', (bytes) => {
        const page = bytes.toString('utf8');
        check(/"quindor\.css\?[0-9a-f]+"/.test(page), 'the page names its style with a digest');
        return withPolicyOfItsCode(named(page));
    });
    makeWorker(b, version);

    const truncated = copy(b, path.join(root, 'truncated'));
    edit(truncated, 'quindor.wasm', (bytes) => bytes.subarray(0, Math.floor(bytes.length / 2)));

    const halfway = copy(a, path.join(root, 'halfway'));
    fs.copyFileSync(path.join(b, 'index.html'), path.join(halfway, 'index.html'));
    fs.copyFileSync(path.join(b, 'sw.js'), path.join(halfway, 'sw.js'));

    const release = (dir) => ({ dir, cache: cacheName(dir), digests: digests(dir) });
    return {
        A: release(a),
        B: release(b),
        truncated: release(truncated),
        halfway: release(halfway),
        remove: () => fs.rmSync(root, { recursive: true, force: true }),
    };
}

// The release each part of the page came from, by the markers B carries; the
// fonts by their faces' widths: B's regular face draws the bold one's glyphs,
// wider than its bold face's (in letters both faces hold: each is cut to the
// page's texts in it).
async function markers(page) {
    return page.evaluate(async () => {
        const width = async (weight) => {
            const font = `${weight} 20px "Quindor Sans"`;
            await document.fonts.load(font);
            const sample = document.createElement('span');
            sample.textContent = 'AuthorAuthorAuthor';
            sample.style.font = font;
            sample.style.position = 'absolute';
            document.body.append(sample);
            const drawn = sample.getBoundingClientRect().width;
            sample.remove();
            return drawn;
        };
        return {
            page: document.documentElement.dataset.release || 'A',
            script: document.documentElement.dataset.script || 'A',
            style: getComputedStyle(document.documentElement).getPropertyValue('--release').replace(/["\s]/g, '') || 'A',
            fonts: (await width(400)) > (await width(700)) ? 'B' : 'A',
        };
    });
}

// Checks that the page, its script and its style are all of one release, and
// that it is `expected` (a list of the releases this visit may run).
export async function checkRelease(page, expected, what) {
    const parts = await markers(page);
    const releases = [...new Set(Object.values(parts))];
    check(releases.length === 1, `${what}: a mix of releases ran: ${JSON.stringify(parts)}`);
    const release = releases[0] === kMarker ? 'B' : 'A';
    check(expected.includes(release), `${what}: release ${release} ran, expected ${expected.join(' or ')}`);
    log(`${what}: release ${release} (page, script, style and fonts alike)`);
    return release;
}

// Every release cache of the site, by name: each kept path's SHA-256.
export async function cachedDigests(page) {
    return page.evaluate(async () => {
        const hex = async (bytes) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
            (byte) => byte.toString(16).padStart(2, '0')).join('');
        const result = {};
        for (const name of await caches.keys()) {
            if (!name.startsWith('quindor-')) continue;
            const cache = await caches.open(name);
            const files = {};
            for (const request of await cache.keys()) {
                const file = new URL(request.url).pathname.slice(1) || 'index.html';
                files[file] = await hex(await (await cache.match(request)).arrayBuffer());
            }
            result[name] = files;
        }
        return result;
    });
}

// Checks that the caches are exactly those of `expected` (release keys), each
// holding its own release's bytes only, every file a visit needs, and no
// banner of a format this browser never takes; returns what each keeps.
export async function checkCaches(page, releases, expected, what) {
    const held = await cachedDigests(page);
    checkEqual(Object.keys(held).sort(), expected.map((key) => releases[key].cache).sort(), `${what}: the caches`);
    for (const key of expected) {
        const { cache, digests } = releases[key];
        for (const [file, digest] of Object.entries(held[cache])) {
            check(digest === digests[file], `${what}: ${cache} holds ${file} not as release ${key} has it`);
        }
        for (const file of ['index.html', 'quindor.css', 'quindor.js', 'quindor.wasm', 'banner.webp', 'hand-cursor.png',
            'hand-cursor@2x.png']) {
            check(file in held[cache], `${what}: ${cache} lacks ${file}`);
        }
        const extra = Object.keys(held[cache]).filter((file) => /\.jpg$|maskable|LICENSE|README/.test(file));
        checkEqual(extra, [], `${what}: files ${cache} needs not keep`);
    }
    log(`${what}: caches ${expected.join(', ')} whole: ${Object.keys(held[releases[expected[0]].cache]).sort().join(' ')}`);
}

async function waitUntil(condition, what) {
    const deadline = Date.now() + kDeadlineMs;
    while (!(await condition())) {
        if (Date.now() > deadline) {
            fail(`timed out waiting for ${what}`);
        }
        await sleep(50);
    }
}

// The cache of the release that took over last, by the worker's record.
const currentRelease = (page) => page.evaluate(async () => {
    const record = await (await caches.open('quindor.windows')).match('windows');
    return record ? (await record.json()).current : null;
});

// Waits until the worker of a broken publish is done with it: it has asked
// the host for `file` (its second try, past the HTTP cache) and its install
// is over; or (a worker that keeps what it should not) it has taken over,
// which the visits after show.
export async function waitForFailedInstall(page, server, mark, file, kept) {
    await waitUntil(async () => server.log.slice(mark).some((entry) => entry.path === `/${file}` && entry.from === '/sw.js') ||
        (await currentRelease(page)) !== kept, `the new worker to ask the host for ${file} past the HTTP cache, or to take over`);
    await poll(page, async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !registration.installing && !registration.waiting;
    }, null, 'the new worker\'s install to end');
}

// Waits until the release whose cache is `name` has taken over.
export async function waitForTakeOver(page, name) {
    await poll(page, async (cache) => {
        const registration = await navigator.serviceWorker.getRegistration();
        const record = await (await caches.open('quindor.windows')).match('windows');
        return !registration.installing && !registration.waiting && registration.active.state === 'activated' &&
            !!record && (await record.json()).current === cache;
    }, name, `release ${name} to take over`);
}

// The SHA-256 of what the page gets when it asks for `file` now.
export async function fetchedDigest(page, file) {
    return page.evaluate(async (name) => {
        const bytes = await (await fetch(name)).arrayBuffer();
        return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
            (byte) => byte.toString(16).padStart(2, '0')).join('');
    }, file);
}

// Publishes the broken release `key` and visits twice (`reload`: the engine's
// reload of the page, ready to play): both visits run A, the worker having
// failed its install on `file`, and the caches hold A alone.
export async function checkBrokenPublish(page, reload, server, releases, key, file) {
    server.publish(releases[key].dir);
    const mark = server.log.length;
    await reload(page);
    await checkRelease(page, ['A'], `${key} publish, first visit`);
    await waitForFailedInstall(page, server, mark, file, releases.A.cache);
    await reload(page);
    await checkRelease(page, ['A'], `${key} publish, second visit`);
    await checkCaches(page, releases, ['A'], `${key} publish`);
}
