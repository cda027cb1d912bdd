// The site's service worker: keeps this build's files in a cache of its own and answers from it,
// so that the page loads again without a network. A new build has another version, fills its own
// cache and drops the old one. The page itself (a navigation) comes from the server whenever the
// server answers, so an edited or replaced site is what the visitor sees; the cache stands in
// only offline.
'use strict';

const kVersion = '@version@';
// Every file of the site, as the page asks for it (versioned addresses; './' is the folder), with
// its SHA-256 as the build wrote it: a file of another build (an upload half done) fails the
// install, which the browser tries again at its next check.
const kFiles = [/*@files@*/];

// Caches are per origin, and several copies of the site may share one (two folders on a school
// server): each copy's names carry its scope, and a worker touches only its own.
const kOwn = 'kurvolant ' + self.registration.scope + ' ';
const kCache = kOwn + kVersion;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache (the files of this build, not older ones kept there), each
  // checked against its hash; the cache is filled only when every file is right.
  const fetched = Promise.all(kFiles.map(([file, hash]) => {
    const request = new Request(file, { cache: 'reload', integrity: hash });
    return fetch(request).then((response) => {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return [request, response];
    });
  }));
  const put = (answers) => caches.open(kCache).then((cache) => Promise.all(
      answers.map(([request, response]) => cache.put(request, response))));
  event.waitUntil(fetched.then(put)
                      .catch((e) => caches.delete(kCache).then(() => { throw e; }))
                      .then(() => self.skipWaiting()));
});

// Caches of builds before theirs carried the scope: one whose copy of the folder's address is
// this scope's is this copy's.
function ownOld(key) {
  if (!/^kurvolant-[0-9a-f]+$/.test(key)) return Promise.resolve(false);
  return caches.open(key).then((cache) => cache.match(self.registration.scope))
      .then((kept) => kept !== undefined);
}

function dropOthers(keep) {
  return caches.keys().then((keys) => Promise.all(keys.map((key) => {
    const mine = key.startsWith(kOwn) ? Promise.resolve(key !== keep) : ownOld(key);
    return mine.then((drop) => drop && caches.delete(key));
  })));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOthers(kCache).then(() => self.clients.claim()));
});

// A site taken away (its sw.js answers 404 or 410) takes its worker and its caches with it;
// without a network, or with a server error, everything stays.
function goneCheck() {
  return fetch(location.href, { cache: 'no-cache' }).then((response) => {
    if (response.status !== 404 && response.status !== 410) return;
    return self.registration.unregister().then(() => dropOthers(null));
  }, () => {});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    // The page with any values in its address is the one page.
    const answer = fetch(request);
    const kept = (offline) => caches.open(kCache)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((page) => page || Promise.reject(offline));
    event.respondWith(answer.catch(kept));
    event.waitUntil(answer.then(goneCheck, () => {}));
    return;
  }
  // The build's files match exactly (their addresses carry its version).
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(request))
                        .then((kept) => kept || fetch(request)));
});
