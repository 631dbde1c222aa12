// The game's offline copy: the page, the game and every resource pack it has
// fetched are kept in the browser's cache, so that the game starts from the
// home screen without a network after the first visit. Each build has its own
// cache (the version below is the build's, written by tools/web/bundle.mjs);
// the caches of older builds are dropped when this one takes over. Requests
// are answered from the cache first; what is not there comes from the
// network and is kept.
'use strict';
var VERSION = 'kestrelgate-@BUILD@';
var SHELL = ['./', 'index.html', 'page.js', 'kestrelgate.js', 'kestrelgate.wasm', 'kestrelgate.worker.js',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'res/index.json'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(VERSION).then(function(cache) { return cache.addAll(SHELL); })
                      .then(function() { return self.skipWaiting(); }));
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
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
