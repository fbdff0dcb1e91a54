// Keeps the page working offline: every file of the site is fetched from the network when it
// can be, so a new build is never hidden behind an old copy, and from the copy kept here when
// the network is gone.
'use strict';

const CACHE = 'mudatron';
const FILES = [
  './', 'index.html', 'mudatron.css', 'view.js', 'mudatron.js', 'mudatron.wasm', 'logo.png',
  'icons/16.png', 'icons/32.png', 'icons/128.png', 'icons/256.png', 'fonts/tahoma.woff2',
  'fonts/mudatron-banner.woff2', 'fonts/mudatron-hint.woff2', 'manifest.webmanifest',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).catch(() => {}));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((answer) => {
        if (answer.ok) {
          const copy = answer.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy)).catch(() => {});
        }
        return answer;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })
        .then((kept) => kept || Response.error())));
});
