// The game's offline copy: the page, the game and every resource pack are
// kept in the browser's cache, so that the game starts from the home screen
// without a network after the first visit. The page registers this worker
// once every pack has arrived, so the copy is made from the browser's HTTP
// cache (a revalidation each, no second download). Each build has its own
// cache (the version below is the build's, written by tools/web/build.sh);
// the caches of older builds are dropped when this one takes over. Requests
// are answered from the cache first; what is not there comes from the
// network and is kept.
'use strict';
var VERSION = 'kestrelgate-@BUILD@';
var SHELL = ['./', 'index.html', 'page.js', 'kestrelgate.js', 'kestrelgate.wasm', 'kestrelgate.worker.js',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'res/index.json'];

self.addEventListener('install', function(event) {
  event.waitUntil(fetch('res/index.json').then(function(r) {
    if (!r.ok) throw new Error('res/index.json: ' + r.status);
    return r.json();
  }).then(function(index) {
    var packs = index.packs.map(function(p) { return 'res/' + p.file; });
    return caches.open(VERSION).then(function(cache) { return cache.addAll(SHELL.concat(packs)); });
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n !== VERSION; }).map(function(n) {
      return caches.delete(n);
    }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(VERSION).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(hit) {
      if (hit) return hit;
      return fetch(request).then(function(response) {
        // Whole answers only (a range, 206, cannot be kept).
        if (response.status === 200) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
