// The service worker: keeps one build of the game (the page, the game, its pack and
// icons) for play without a network, under a cache named by the build's hash.
// The page is asked of the network first, so a new build served is the one a reload
// shows; its files carry their content's hash in their names, so a page never gets
// the files of another build. Without a network the kept build plays.
'use strict';
const BUILD = '{{BUILD}}';
const FILES = {{FILES}};
const CACHE = 'makeover-' + BUILD;

self.addEventListener('install', (event) => {
  // Each file asked of the server, not of the browser's cache: the build as served.
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('makeover-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.match('index.html', {cacheName: CACHE})
                                                     .then((kept) => kept || Response.error())));
    return;
  }
  // Hashed names never change their bytes: kept ones are answered at once.
  event.respondWith(caches.match(request, {ignoreSearch: true}).then((kept) => kept || fetch(request)));
});
