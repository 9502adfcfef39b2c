// The page's service worker: keeps the page's files for playing offline. The build writes the
// version (a hash of the files) and the file list in; a new build is a new worker with a cache of
// its own, which takes over at once and deletes the caches of the builds before it.
'use strict';

const Version = '@ZARVOK_SITE_VERSION@';
const Files = [@ZARVOK_SITE_FILES@];
// One cache per build and per folder of the page on its origin, so that two copies of the page
// in different folders keep their own.
const CachePrefix = 'zarvok ' + self.registration.scope + ' ';
const CacheName = CachePrefix + Version;
const PageUrls = new Set(Files.map((name) => new URL(name, self.registration.scope).href));

self.addEventListener('install', (event) => {
  // 'no-cache' asks the server again (a Not Modified when nothing changed), so no older build
  // kept by the browser's HTTP cache lands in this build's cache.
  event.waitUntil(
    caches
      .open(CacheName)
      .then((cache) => cache.addAll(Files.map((name) => new Request(name, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith(CachePrefix) && name !== CacheName)
            .map((name) => caches.delete(name))
        )
      )
      .then(() => self.clients.claim())
  );
});

// The page's own files come from the cache, the folder itself as its index.html; anything else
// goes to the network as if there were no worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === self.registration.scope ? new URL('index.html', url).href : url.href;
  if (!PageUrls.has(key)) return;
  event.respondWith(
    caches
      .open(CacheName)
      .then((cache) => cache.match(key))
      .then((kept) => kept || fetch(request))
  );
});
