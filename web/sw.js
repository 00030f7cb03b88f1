// The service worker: every file of one build is cached under that build's version, and served
// from the cache first, so the game starts offline once it has loaded one time. A new build
// brings a new version (tools/web/version_site.py writes it and the file list below): it is
// cached whole while the old one still serves, then the old cache is deleted.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "brainsprouts-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// The page keeps the voices it fetched in a cache of their own, across versions (page.js).
const VOICE_CACHE = "brainsprouts-voices";

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("brainsprouts-") && name !== CACHE && name !== VOICE_CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page's address carries test arguments; the cached page is the same file.
  const key = url.pathname.endsWith("/") ? new URL("index.html", url).href : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then((hit) => hit || fetch(event.request)));
});
