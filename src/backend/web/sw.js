// The service worker: every file of the page in one cache per build, named by a digest of them all
// (scripts/web-site fills in both). A new build is cached whole beside the old one and waits; it
// takes over when no page of the old one is open, or when a page asks before it loads the game, so
// a page never mixes two builds' files. Starts are served from the cache: the network is not needed.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const PREFIX = 'jellyline-';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  // All or nothing: one missing file fails the install, and the old build stays. Each file is
  // checked with the server (what the page just loaded costs a 304), never taken unasked from the
  // HTTP cache.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE).map((key) => caches.delete(key)))));
});

// The page sends this only before it has loaded any of the game's files.
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page's query (?preset=...) picks a way to start, not another file.
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
