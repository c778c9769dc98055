// The offline cache: every file of the site is cached on the first visit; from then
// on the game is served from the cache, so it plays without a network. A new build
// has a new version and replaces the old cache.
//
// Builds under two paths of one host (/games/zabel/ and /games/zabel-beta/) share
// the host's caches: each names its cache after its own path, and a new version
// deletes only the caches that hold this build's own page (its scope), never another
// path's. The build at the root of a host keeps the names every build used before.
const VERSION = '__VERSION__';
const FILES = __FILES__;
const SCOPE = new URL(self.registration.scope).pathname;
const CACHE = SCOPE === '/' ? `zabel2-${VERSION}` : `zabel2-${SCOPE}-${VERSION}`;

// Whether a cache of the game is this build's: it holds the page at this scope.
async function ours(key) {
  if (!key.startsWith('zabel2-') || key === CACHE) return false;
  const c = await caches.open(key);
  return !!(await c.match(self.registration.scope, { ignoreSearch: true }));
}

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.map(async (k) => { if (await ours(k)) await caches.delete(k); })))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(e.request))));
});
