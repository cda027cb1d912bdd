#!/usr/bin/python3
"""offline_e2e.py PROGRAM OUT: the page without a web server and without a network, in headless
Chromium, and no request that holds back its first paint. build-web/kurvolant.html opened as a file shows the first frames of PROGRAM --export and
asks for nothing else; the served site (scripts/web_serve.py) reloads without a network after a
first visit, from its service worker's cache, and a new build replaces that cache; the page tells
why it cannot start without JavaScript, without WebAssembly, without its kurvolant.wasm and when
opened as a file (visible German text over the drawing area); the manifest, the icons and the
server's compression and cache headers. Exits 1 on any failure."""
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.request

import browser

PROGRAM, OUT = sys.argv[1], sys.argv[2]
WEB = os.path.join(browser.ROOT, "build-web")
SITE = os.path.join(WEB, "site")
SINGLE = os.path.join(WEB, "kurvolant.html")
check = browser.check

# Values in the address and the program's arguments for the same frame.
FRAMES = [("", []), ("?a=120&d=160&no-ellipse", ["--a", "120", "--d", "160", "--no-ellipse"])]


_exports = {}
_exporting = threading.Lock()  # cases side by side: one export at a time, each made once


def export(args):
    """The program's first frame for those arguments at scale 1, as RGBA (cached)."""
    key = tuple(args)
    with _exporting:
        return _export(key)


def _export(key):
    args = list(key)
    if key not in _exports:
        path = os.path.join(OUT, "offline-export-%d.png" % len(_exports))
        subprocess.run([PROGRAM, "--export", path, "--scale", "1"] + args, check=True)
        _exports[key] = browser.png_rgba(path)
    return _exports[key]


def same_frame(driver, args, what):
    return browser.same_frame(driver, export(args), what)


def design_browser(view=(1006, 560)):
    """Chromium with a viewport of the design's size (or view: width, height)."""
    driver = browser.start_browser(1, *view)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": view[0], "height": view[1], "deviceScaleFactor": 1, "mobile": False})
    return driver


def evaluate(driver, expression):
    """A value from the page, through the DevTools protocol (also while its scripts are off)."""
    done = driver.execute_cdp_cmd("Runtime.evaluate",
                                  {"expression": expression, "returnByValue": True,
                                   "awaitPromise": True})
    return done["result"].get("value")


def version():
    with open(os.path.join(SITE, "index.html")) as f:
        return re.search(r'src="page\.js\?v=(\w+)"', f.read()).group(1)


def single_file():
    driver = design_browser()
    try:
        driver.get_log("performance")
        url = "file://" + SINGLE
        for query, args in FRAMES:
            browser.load(driver, url + query)
            same_frame(driver, args, f"kurvolant.html{query} as a file: the export's frame")
        # A change in the page (its address follows the setting, from a file too).
        driver.execute_script("document.querySelector('#CheckBox1 input').click()")
        browser.next_frames(driver)
        same_frame(driver, FRAMES[-1][1] + ["--no-curve"],
                   "kurvolant.html as a file, the curve turned off: the export's frame")
        asked = {u.split("?")[0] for u in browser.requested_urls(driver)
                 if not u.startswith("data:")}
        check(asked == {url}, f"kurvolant.html asks for nothing but itself: {sorted(asked)}")
        errors = browser.console_errors(driver)
        check(not errors, f"kurvolant.html: no console error {errors if errors else ''}")
    finally:
        driver.quit()


def render_blocking(driver):
    """The page's requests that Chromium marks as holding back rendering (what Lighthouse's
    render-blocking audit counts)."""
    out = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            params = message["params"]
            if params.get("renderBlockingBehavior") in ("Blocking", "InBodyParserBlocking"):
                out.append(params["request"]["url"])
    return out


def caches(driver):
    return evaluate(driver, "caches.keys()")


def offline_reload(site_dir):
    """The site served from a copy: a first visit, then without a network; then a new build."""
    server = browser.Server(site_dir, os.path.join(OUT, "offline-server.log"))
    driver = design_browser()
    try:
        driver.get_log("performance")
        browser.load(driver, server.url + "index.html")
        blocking = render_blocking(driver)
        check(not blocking, f"no request holds back the first paint {blocking}")
        controlled = browser.wait_for(lambda: evaluate(
            driver, "navigator.serviceWorker.controller !== null") is True)
        check(controlled, "the first visit: the service worker controls the page")
        cache = f"kurvolant {server.url} "  # the copy's caches carry its scope
        check(caches(driver) == [cache + version()],
              f"one cache, of this build ({version()}): {caches(driver)}")
        # Without a network: the server stopped (the emulated offline of DevTools holds back the
        # page's requests, not the worker's, which go to the network first for the page).
        url = server.url
        server.close()
        for query, args in FRAMES:
            browser.load(driver, url + "index.html" + query)
            same_frame(driver, args, f"offline: index.html{query}, the export's frame")
        browser.load(driver, url)
        check(browser.canvas(driver)[:2] == (1006, 497), "offline: the folder's address loads")
        server = browser.Server(site_dir, os.path.join(OUT, "offline-server-2.log"),
                                url.rsplit(":", 1)[1].strip("/"))
        # Another build: the worker's file changes with the version.
        worker = os.path.join(site_dir, "sw.js")
        with open(worker) as f:
            text = f.read()
        newer = "0" * len(version())
        with open(worker, "w") as f:
            f.write(text.replace(version(), newer))
        evaluate(driver, "navigator.serviceWorker.getRegistration().then((r) => r.update())")
        check(browser.wait_for(lambda: caches(driver) == [cache + newer]),
              f"a new build replaces the old cache: {caches(driver)}")
        errors = browser.console_errors(driver)
        check(not errors, f"served site: no console error {errors if errors else ''}")
    finally:
        driver.quit()
        server.close()




_MESSAGE = """(() => {
  const e = document.querySelector(%s);
  if (!e) return null;
  const s = getComputedStyle(e), text = document.createRange();
  text.selectNodeContents(e);
  const r = text.getBoundingClientRect();
  const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  return {text: e.textContent.replace(/\\s+/g, ' ').trim(), tr: e.dataset.tr || '',
          box: [r.left, r.top, r.right, r.bottom], view: [innerWidth, innerHeight],
          colour: s.color, background: s.backgroundColor, visibility: s.visibility,
          lang: document.documentElement.lang, onTop: !!top && (top === e || e.contains(top))};
})()"""


def rgb(text):
    return [int(v) for v in re.findall(r"\d+", text)[:3]]


def failure_page(what, scripts_off, first, url, selector, words, view):
    driver = design_browser(view)
    try:
        if scripts_off:
            driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        if first:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": first})
        driver.get(url)
        found = browser.wait_for(
            lambda: evaluate(driver, _MESSAGE % json.dumps(selector)) is not None)
        m = evaluate(driver, _MESSAGE % json.dumps(selector))
        if not check(found and m, f"{what}: {selector} shown"):
            return
        left, top, right, bottom = m["box"]
        ratio = browser.contrast(rgb(m["colour"]), rgb(m["background"]))
        check(all(w in m["text"] for w in words) and m["lang"] == "de",
              f"{what}: the German message names {words}: {m['text']!r}")
        check(m["tr"] == "Page", f"{what}: marked for translation ({m['tr']!r})")
        check(right - left > 100 and bottom - top >= 13 and left >= 0 and top >= 0 and
              right <= m["view"][0] and bottom <= m["view"][1] and
              m["visibility"] == "visible" and m["onTop"],
              f"{what}: its text in a visible box inside the viewport {m['box']} of "
              f"{m['view']}")
        check(ratio >= 4.5, f"{what}: text at {ratio:.1f}:1 ({m['colour']} on "
                            f"{m['background']})")
        driver.save_screenshot(os.path.join(OUT, f"offline-{what.replace(' ', '-')}.png"))
    finally:
        driver.quit()


def failure_pages(site_dir):
    """Each way the page cannot start shows its own message, visible, over the drawing area."""
    bare = os.path.join(tempfile.mkdtemp(prefix="kv-bare-"), "site")
    shutil.copytree(site_dir, bare)
    os.remove(os.path.join(bare, "kurvolant.wasm"))
    served = browser.Server(site_dir, os.path.join(OUT, "offline-failure-server.log"))
    missing = browser.Server(bare, os.path.join(OUT, "offline-bare-server.log"))
    page = served.url + "index.html"
    # A browser that refuses: WebAssembly taken away (as locked-down browsers do) or its
    # instantiation failing, before the page's scripts run.
    no_wasm = "delete window.WebAssembly;"
    refused = ("WebAssembly.instantiate = WebAssembly.instantiateStreaming = "
               "() => Promise.reject(new WebAssembly.CompileError('refused'));")
    as_file = "file://" + os.path.join(SITE, "index.html")
    design, phone = (1006, 560), (360, 640)
    cases = [
        # what, scripts off, script run first, address, element, words the message must have,
        # viewport
        ("no JavaScript", True, None, page, "noscript p", ["JavaScript", "abgeschaltet", "neu"],
         design),
        ("no WebAssembly", False, no_wasm, page, "#StartError", ["WebAssembly", "Browser"],
         design),
        ("no WebAssembly, one file", False, no_wasm, "file://" + SINGLE, "#StartError",
         ["WebAssembly", "Browser"], design),
        ("instantiation refused", False, refused, page, "#StartError",
         ["Rechenmodul", "refused", "neu"], design),
        ("kurvolant.wasm missing", False, None, missing.url + "index.html", "#StartError",
         ["kurvolant.wasm", "fehlt", "kurvolant.html"], design),
        ("the site opened as a file", False, None, as_file, "#StartError",
         ["Datei", "kurvolant.html", "Webserver"], design),
        # The longest message in a small phone's drawing area.
        ("the site opened as a file, 360x640", False, None, as_file, "#StartError",
         ["Datei", "kurvolant.html", "Webserver"], phone),
    ]
    try:
        browser.side_by_side(failure_page, cases)  # each its own browser
    finally:
        served.close()
        missing.close()
        shutil.rmtree(os.path.dirname(bare))


def png_size(path):
    w, h, data = browser.png_rgba(path)
    opaque = sum(1 for a in data[3::4] if a > 0)
    return w, h, opaque


def manifest_and_server():
    """The manifest as the page links it, its icons and the favicon; the server's headers."""
    server = browser.Server(SITE, os.path.join(OUT, "offline-headers-server.log"))
    try:
        with open(os.path.join(SITE, "index.html")) as f:
            page = f.read()
        link = re.search(r'<link rel="manifest" href="([^"]+)">', page)
        if not check(link is not None, "index.html links the manifest"):
            return
        with urllib.request.urlopen(server.url + link.group(1)) as answer:
            kind = answer.headers["Content-Type"]
            manifest = json.loads(answer.read())
        check(kind == "application/manifest+json", f"the manifest served as {kind}")
        background = re.search(r"html, body \{[^}]*background: (#[0-9a-f]{6})", page).group(1)
        want = {"name": "Kurvolant", "lang": "de", "start_url": ".", "display": "standalone",
                "background_color": background, "theme_color": background}
        got = {k: manifest.get(k) for k in want}
        check(got == want, f"the manifest's fields {got}")
        sizes = set()
        for icon in manifest.get("icons", []):
            path = os.path.join(SITE, icon["src"].split("?")[0])
            w, h, opaque = png_size(path) if os.path.exists(path) else (0, 0, 0)
            sizes.add(icon["sizes"])
            check(icon["sizes"] == f"{w}x{h}" and icon["type"] == "image/png" and
                  opaque > w * h // 10,
                  f"icon {icon['src']}: {w}x{h} PNG as declared ({icon['sizes']}), "
                  f"{opaque} pixels painted")
        check({"192x192", "512x512"} <= sizes, f"icons of 192 and 512 pixels: {sorted(sizes)}")
        favicon = re.search(r'<link rel="icon" href="([^"]+)">', page)
        path = os.path.join(SITE, favicon.group(1).split("?")[0]) if favicon else ""
        w, h, opaque = png_size(path) if os.path.isfile(path) else (0, 0, 0)
        check(w == h and w >= 16 and opaque > 0, f"favicon {path}: {w}x{h}, {opaque} painted")

        # Compression where asked for, and how long each answer may be kept.
        names = re.findall(r'(?:src|href)="([^":]+)"', page)
        names = [n for n in names if not n.startswith("#")] + ["index.html", "sw.js"]
        for name in names:
            request = urllib.request.Request(server.url + name,
                                             headers={"Accept-Encoding": "gzip, deflate"})
            with urllib.request.urlopen(request) as answer:
                body, headers = answer.read(), answer.headers
            with open(os.path.join(SITE, name.split("?")[0]), "rb") as f:
                original = f.read()
            zipped = headers["Content-Encoding"] == "gzip"
            text = not name.split("?")[0].endswith(".png")
            check(zipped == text and (gzip.decompress(body) if zipped else body) == original,
                  f"{name}: {'gzip' if zipped else 'plain'}, the file's bytes")
            kept = headers["Cache-Control"]
            long_lived = "?v=" in name
            check(("max-age=31536000" in kept) == long_lived and
                  (long_lived or kept == "no-cache"), f"{name}: Cache-Control {kept}")
        with urllib.request.urlopen(server.url + "index.html") as answer:
            check(answer.headers["Content-Encoding"] is None,
                  "index.html plain to a client that does not ask for gzip")
    finally:
        server.close()


def served_copy():
    copy = os.path.join(tempfile.mkdtemp(prefix="kv-offline-"), "site")
    shutil.copytree(SITE, copy)
    try:
        offline_reload(copy)
    finally:
        shutil.rmtree(os.path.dirname(copy))


def main():
    os.makedirs(OUT, exist_ok=True)
    # Each its own browsers, servers and folders: side by side, the longest first.
    browser.side_by_side(lambda name, run, *args: run(*args), [
        ("failure pages", failure_pages, SITE), ("served copy", served_copy),
        ("one file", single_file), ("manifest", manifest_and_server)])
    return browser.finish("offline e2e")


if __name__ == "__main__":
    sys.exit(main())
