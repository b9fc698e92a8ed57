// A static file server for the web edition's tests and bench: serves one
// folder on a loopback port the system picks, with the types browsers insist
// on (application/wasm for the module, the manifest's own type), and on
// request gzipped as web hosts serve text and the module. It can hold back
// chosen files until told to let them go, as a slow network would, and be
// stopped at any moment, open connections included, to prove the page works
// offline.
//
// It sends the headers a host should add that the page's own policy element
// cannot carry (docs/web.md), and with a page that holds a policy element, the
// same policy as a report-only header whose reports come back to it: every
// breach of the policy in any browser reaches the test, which fails on it.
// Run alone: node serve.mjs FOLDER [PORT] prints the address.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const kTypes = new Map([
    ['.html', 'text/html; charset=utf-8'],
    ['.js', 'text/javascript; charset=utf-8'],
    ['.mjs', 'text/javascript; charset=utf-8'],
    ['.css', 'text/css; charset=utf-8'],
    ['.json', 'application/json'],
    ['.webmanifest', 'application/manifest+json'],
    ['.wasm', 'application/wasm'],
    ['.png', 'image/png'],
    ['.jpg', 'image/jpeg'],
    ['.jpeg', 'image/jpeg'],
    ['.webp', 'image/webp'],
    ['.svg', 'image/svg+xml'],
    ['.ico', 'image/x-icon'],
    ['.cur', 'image/x-icon'],
    ['.woff2', 'font/woff2'],
    ['.woff', 'font/woff'],
    ['.txt', 'text/plain; charset=utf-8'],
]);

export function contentType(file) {
    return kTypes.get(path.extname(file).toLowerCase()) ?? 'application/octet-stream';
}

// The types a web host gzips: text, JSON, SVG and the module; not pictures
// or fonts, which are compressed already.
const compressible = (type) => /^(text\/|application\/(json|manifest\+json|wasm)|image\/svg\+xml)/.test(type);

// What a host adds to every answer. Only a page of the same site may frame the
// game: WebKit's phone test shows it in a frame of its own page (a host that
// frames it nowhere says 'none'). The types are the right ones, so the browser
// may insist on them. The game's own requests tell the server which page
// asked; the page's links to other sites tell them nothing.
const kHostHeaders = {
    'Content-Security-Policy': "frame-ancestors 'self'",
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'same-origin',
};
// Where browsers send their reports of what broke a page's policy.
const kPolicyReportPath = '/policy-reports';
const kPolicyElement = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;

// The policy a page's own element gives, or null.
function pagePolicy(body) {
    const found = kPolicyElement.exec(body.subarray(0, 4096).toString('utf8'));
    return found ? found[1] : null;
}

// The file a request path names inside root, or null when it names none or
// would leave root (.. segments, encoded or not, and NUL bytes are refused).
function resolveInside(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) {
        return null;
    }
    if (decoded.endsWith('/')) {
        decoded += 'index.html';
    }
    const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
    if (file !== root && !file.startsWith(root + path.sep)) {
        return null;
    }
    return file;
}

// Starts serving `folder`. Resolves to {url, port, log, waiting, release,
// publish, stop}: url ends with '/'; log lists every answered request as {path,
// status, bytes, from} (the bytes sent; from: the path of the page or worker
// that asked, by its Referer, or ''); waiting() lists the paths of the requests
// held back now, and release() answers them and holds back nothing more;
// stop() closes the listener and every open connection at once, and rejects if
// a browser reported a breach of a page's policy that takeReports() did not
// take (which returns those reports' bodies, parsed). With `gzip`,
// what a web host would compress goes gzipped to a client that takes it;
// without, every file goes as it is on disk. `pages` maps request paths to
// contents (strings or Buffers) served in place of the folder's, with the
// type of their extension: a page of a test's own beside the site, or a file
// of the site broken. With `holdBack` (a regular expression), a request whose
// path it matches waits for release(). `cacheControl` is the Cache-Control
// header of every answer (a host that caches sends max-age=600 or more), and
// publish(folder) serves another folder from the next request on, as a host
// does once a new release is uploaded.
export function serve(folder, { port = 0, gzip = false, pages = {}, holdBack = null, cacheControl = 'no-cache' } = {}) {
    let root = fs.realpathSync(path.resolve(folder));
    const log = [];
    const reports = [];
    const sockets = new Set();
    let held = [];
    let holding = holdBack;
    const server = http.createServer((request, response) => {
        const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
        const referrer = request.headers.referer ? new URL(request.headers.referer, 'http://127.0.0.1').pathname : '';
        if (holding && holding.test(urlPath)) {
            held.push({ path: urlPath, answer: () => server.emit('request', request, response) });
            return;
        }
        const answer = (status, content, type) => {
            const headers = { 'Content-Type': type, 'Cache-Control': cacheControl, ...kHostHeaders };
            const policy = type.startsWith('text/html') && pagePolicy(content);
            if (policy) {
                headers['Content-Security-Policy-Report-Only'] = `${policy}; report-uri ${kPolicyReportPath}`;
            }
            let body = content;
            if (gzip && compressible(type)) {
                headers.Vary = 'Accept-Encoding';
                if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
                    body = zlib.gzipSync(content);
                    headers['Content-Encoding'] = 'gzip';
                }
            }
            headers['Content-Length'] = body.length;
            response.writeHead(status, headers);
            response.end(request.method === 'HEAD' ? undefined : body);
            log.push({ path: urlPath, status, bytes: request.method === 'HEAD' ? 0 : body.length, from: referrer });
        };
        if (request.method === 'POST' && urlPath === kPolicyReportPath) {
            const parts = [];
            request.on('data', (part) => parts.push(part));
            request.on('end', () => {
                const text = Buffer.concat(parts).toString('utf8');
                try {
                    reports.push(JSON.parse(text));
                } catch {
                    reports.push({ unreadable: text });
                }
                answer(204, Buffer.alloc(0), 'text/plain');
            });
            return;
        }
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            answer(405, Buffer.from('method not allowed\n'), 'text/plain');
            return;
        }
        if (Object.hasOwn(pages, urlPath)) {
            answer(200, Buffer.from(pages[urlPath]), contentType(urlPath));
            return;
        }
        const file = resolveInside(root, urlPath);
        if (file === null) {
            answer(404, Buffer.from('not found\n'), 'text/plain');
            return;
        }
        fs.readFile(file, (error, body) => {
            if (error) {
                answer(404, Buffer.from('not found\n'), 'text/plain');
            } else {
                answer(200, body, contentType(file));
            }
        });
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            const actualPort = server.address().port;
            resolve({
                url: `http://127.0.0.1:${actualPort}/`,
                port: actualPort,
                log,
                waiting: () => held.map((request) => request.path),
                publish: (next) => {
                    root = fs.realpathSync(path.resolve(next));
                },
                release: () => {
                    holding = null;
                    const answers = held;
                    held = [];
                    answers.forEach((request) => request.answer());
                },
                takeReports: () => reports.splice(0),
                stop: () =>
                    new Promise((done, broken) => {
                        server.close(() => {
                            const untaken = reports.splice(0);
                            if (untaken.length) {
                                broken(new Error(`the browser reported ${untaken.length} breach(es) of the ` +
                                    `page's policy: ${JSON.stringify(untaken)}`));
                            } else {
                                done();
                            }
                        });
                        for (const socket of sockets) {
                            socket.destroy();
                        }
                    }),
            });
        });
    });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
    const [folder, port] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: node serve.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const server = await serve(folder, { port: Number(port ?? 0) });
    console.log(`serving ${folder} at ${server.url}`);
}
