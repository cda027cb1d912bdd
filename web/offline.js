// Keeps the site for use without a network: registers its service worker (sw.js) where browsers
// allow one (https, or http on this machine). The page in one file (kurvolant.html) has none, nor
// has a frame sandboxed without allow-same-origin (an origin of its own, where browsers refuse
// workers and Chromium throws on reading navigator.serviceWorker).
'use strict';

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol) &&
    window.origin !== 'null') {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('Kurvolant: no offline use: ' + e);
    });
  });
}
