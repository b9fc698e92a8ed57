// Two releases of the site for the update tests: A is the built site; B is a
// copy whose page, style, script, module and pictures differ in bytes the page
// can read back (an attribute, a custom property, a statement, a custom
// section of the module, the banners and cursors of each density swapped),
// with its service worker made again by the build's own step (Worker.cmake)
// so that its digests and cache name are B's. And the two ways a publish goes
// wrong: B with its module cut short, and B's page and worker over A's other
// files.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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
    swap(b, 'banner.webp', 'banner@2x.webp');
    swap(b, 'banner.jpg', 'banner@2x.jpg');
    swap(b, 'hand-cursor.png', 'hand-cursor@2x.png');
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
