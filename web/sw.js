// The site's service worker: keeps this build's files in a cache of its own and answers from it,
// so that the page loads again without a network. A new build has another version, fills its own
// cache and drops the old one.
'use strict';

const kCache = 'kurvolant-@version@';
// Every file of the site, as the page asks for it (versioned addresses; './' is the folder).
const kFiles = [/*@files@*/];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files of this build, not older ones kept there.
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(
                                kFiles.map((f) => new Request(f, { cache: 'reload' }))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(
                                keys.filter((k) => k.startsWith('kurvolant-') && k !== kCache)
                                    .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page with any values in its address is the one page; its files match exactly.
  const navigate = request.mode === 'navigate';
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(request, { ignoreSearch: navigate }))
                        .then((kept) => kept || fetch(request)));
});
