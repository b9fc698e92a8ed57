// Quindor's service worker: after one visit the game plays offline, and a new
// release reaches a player whole or not at all.
//
// On install it keeps, in a cache of this release, the page, what every
// visit loads and the cursors, and of the banners only those this browser
// has taken (with the @2x one, for a window drawn larger). Each file is
// checked against the digest it was built with: the browser's HTTP cache may
// hold another release's file under the same name, so a file that does not
// match is asked for once more past that cache, and a second mismatch fails
// the install, which leaves the release before in place.
//
// A window goes on with the release it was loaded with until it is reloaded:
// when a release takes over, each open window's release is written down, and
// its cache is kept while such a window is open.
const CACHE = '@QUINDOR_CACHE@';
const PAGE = '@QUINDOR_PAGE@';
const FILES = new Map([
  @QUINDOR_FILES@]);
const BANNERS = new Map([
  @QUINDOR_BANNERS@]);
const RELEASE_PREFIX = 'quindor-';
// Which release each window runs, when not this one, and what the page
// loaded; kept apart from the releases' caches, under a name outside their
// prefix (quindor.js writes there too).
const WINDOWS = 'quindor.windows';
const scope = new URL(self.registration.scope).pathname;

// The first bits of the SHA-256 of `bytes`, in hex, as long as the build's
// digests (Worker.cmake).
async function digestOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('').slice(0, PAGE.length);
}

// A response with the bytes of `name` that match `digest`: from the HTTP cache
// where it holds them, otherwise from the host; null when neither has them.
async function fetchWhole(name, digest) {
  for (const cache of ['default', 'reload']) {
    try {
      const response = await fetch(name, { cache });
      if (response.ok) {
        const bytes = await response.arrayBuffer();
        if ((await digestOf(bytes)) === digest) {
          return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') } });
        }
      }
    } catch {
      // Cut off or offline: the next try, or none.
    }
  }
  return null;
}

// The addresses the page loaded, by file name: it writes them down (as
// 'loaded' in WINDOWS) before it registers the worker. A file is fetched by
// the address the page used (the style's carries a digest), so that the HTTP
// cache answers for what the page has just fetched.
async function loadedByPage() {
  const record = await (await caches.open(WINDOWS)).match('loaded');
  const urls = record ? await record.json() : [];
  return new Map(urls.map((url) => [new URL(url).pathname.slice(scope.length), url]));
}

async function keep(cache, loaded, name, digest) {
  const response = await fetchWhole(loaded.get(name) || name, digest);
  if (!response) {
    throw new Error(`${name} did not come whole`);
  }
  await cache.put(name, response);
}

// The banners this browser has taken: those the page loaded and those a
// release before kept; each with its @2x one.
const larger = (name) => name.replace(/^([^@]*)(\.[a-z]+)$/, '$1@2x$2');

async function bannersToKeep(loaded) {
  const names = [];
  for (const name of BANNERS.keys()) {
    if (loaded.has(name) || (await caches.match(name))) names.push(name, larger(name));
  }
  return [...new Set(names)].filter((name) => BANNERS.has(name));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      const loaded = await loadedByPage();
      const banners = await bannersToKeep(loaded);
      await Promise.all([keep(cache, loaded, './', PAGE),
        ...[...FILES].map(([name, digest]) => keep(cache, loaded, name, digest)),
        ...banners.map((name) => keep(cache, loaded, name, BANNERS.get(name)))]);
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

// The record of windows: the release that took over last, and the release of
// each open window that runs an older one, by the window's id.
let releases = null;

async function readWindows() {
  const record = await (await caches.open(WINDOWS)).match('windows');
  return record ? record.json() : { current: null, windows: {} };
}

// Each open window keeps the release that served it; the releases no open
// window runs go.
async function takeOver() {
  const { current, windows } = await readWindows();
  const older = {};
  for (const { id } of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    const release = windows[id] || current;
    if (release && release !== CACHE) older[id] = release;
  }
  await (await caches.open(WINDOWS)).put('windows', new Response(JSON.stringify({ current: CACHE, windows: older })));
  releases = older;
  const needed = new Set([CACHE, ...Object.values(older)]);
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(RELEASE_PREFIX) && !needed.has(name))
    .map((name) => caches.delete(name)));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(takeOver().then(() => self.clients.claim()));
});

async function releaseOf(clientId) {
  if (!releases) {
    releases = (await readWindows()).windows;
  }
  return (clientId && releases[clientId]) || CACHE;
}

// The page and the files its window's release kept come from that release's
// cache; a banner of this release not kept yet is kept when first asked for;
// anything else comes from the network.
async function answer(request, clientId) {
  const url = new URL(request.url);
  const navigation = request.mode === 'navigate';
  const release = navigation ? CACHE : await releaseOf(clientId);
  const cache = await caches.open(release);
  const page = navigation && (url.pathname === scope || url.pathname === `${scope}index.html`);
  const kept = await cache.match(page ? './' : request, { ignoreSearch: true });
  if (kept) return kept;
  const name = url.pathname.slice(scope.length);
  if (release === CACHE && url.origin === self.location.origin && BANNERS.has(name)) {
    const response = await fetchWhole(name, BANNERS.get(name));
    if (response) {
      await cache.put(name, response.clone());
      return response;
    }
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event.request, event.clientId));
});
