#!/usr/bin/python3
"""trust_e2e.py OUT: the page on shared and changing servers, and its strictness, in headless
Chromium (and Firefox ESR for full screen), with copies of build-web/site/ served by
scripts/web_serve.py.

The service worker's lifetimes: two copies on one origin keep each other's offline copy; a site
replaced by another page (its sw.js answering 404) shows that page at the next visit and its
worker goes; an index.html edited on the server reaches a returning visitor at the next visit; a
visit during a file-by-file upload keeps no file of the old build under the new version; after
one visit the page loads with the server gone. The Content-Security-Policy of both pages: no
violation in use, an injected inline script blocked. A translation holding "<!--<script>" built
into the page leaves it working. The address the page writes reopens the setting shown, however
the address spelled its names. A frame sandboxed without allow-same-origin says so. Full screen
is offered where allowed, and checking it writes nothing to the console. Exits 1 on any
failure."""
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
import firefox_bidi

OUT = sys.argv[1]
WEB = os.path.join(browser.ROOT, "build-web")
SITE = os.path.join(WEB, "site")
SINGLE = os.path.join(WEB, "kurvolant.html")
check = browser.check


def evaluate(driver, expression):
    done = driver.execute_cdp_cmd("Runtime.evaluate", {"expression": expression,
                                                       "returnByValue": True,
                                                       "awaitPromise": True})
    return done["result"].get("value")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def version(site):
    return re.search(r'src="page\.js\?v=(\w+)"', read(os.path.join(site, "index.html")).decode()
                     ).group(1)


def rebuild(site, marker):
    """Makes `site` a new build, as web_pack.py would: page.js changed, a new version in every
    address of every file that names one (index.html, the loader's module, the manifest's
    icons), and sw.js naming the new files with their hashes. Returns (the changed files' bytes
    by name, the new version)."""
    old = version(site)
    new = hashlib.sha256((old + marker).encode()).hexdigest()[:len(old)]
    files = {}
    for name in ("index.html", "page.js", "kurvolant.js", "offline.js", "manifest.webmanifest"):
        text = read(os.path.join(site, name)).decode()
        changed = text.replace(old, new)
        if name == "page.js":
            changed += f"\n// {marker}\n"
        if changed != text:
            files[name] = changed.encode()

    def digest(name):
        data = files.get(name) or read(os.path.join(site, name))
        return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()

    worker = read(os.path.join(site, "sw.js")).decode().replace(old, new)
    worker = re.sub(r'\["([^"?]+)(\?v=\w+)?", "sha256-[^"]+"\]',
                    lambda m: '["%s%s", "%s"]' % (m.group(1), m.group(2) or "", digest(
                        "index.html" if m.group(1) == "./" else m.group(1))), worker)
    files["sw.js"] = worker.encode()
    return files, new


def worker_ready(driver):
    return browser.wait_for(lambda: evaluate(
        driver, "navigator.serviceWorker.controller !== null") is True)


def cached(driver, url):
    """The text the origin's caches hold for url (any cache), or None."""
    return evaluate(driver, f"caches.match({json.dumps(url)}).then((r) => r ? r.text() : null)")


def settled(driver):
    """Whether the page's registration has its newest worker active, nothing installing or
    waiting (what an activation does to the caches is done)."""
    return browser.wait_for(lambda: evaluate(
        driver, "navigator.serviceWorker.getRegistration().then((r) => !!r && !r.installing && "
                "!r.waiting && !!r.active && r.active.state === 'activated')") is True)


def registrations(driver):
    return evaluate(driver, "navigator.serviceWorker.getRegistrations()"
                            ".then((rs) => rs.map((r) => r.scope))")


def ready(driver, timeout=browser.TIMEOUT):
    return browser.wait_for(lambda: evaluate(
        driver, "document.documentElement.dataset.ready === '1'") is True, timeout)


def fresh_browser():
    driver = browser.start_browser(1, 1006, 700)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 1006, "height": 560, "deviceScaleFactor": 1, "mobile": False})
    return driver


def lifetimes(root):
    """Copies of the site under one origin, changed on the server between visits."""
    for name in ("one", "two", "gone", "edited", "upload"):
        shutil.copytree(SITE, os.path.join(root, name))
    log = os.path.join(OUT, "trust-server.log")
    server = browser.Server(root, log)
    url = server.url
    driver = fresh_browser()
    try:
        # Two copies, then the second gets a new build: the first keeps its offline copy.
        for name in ("one", "two"):
            browser.load(driver, url + name + "/index.html")
            check(worker_ready(driver), f"{name}/: its service worker controls the page")
        # Caches of builds before the scope was in their names, each holding its copy's page.
        legacy = {"one": "kurvolant-0123456789ab", "two": "kurvolant-ba9876543210"}
        for name, key in legacy.items():
            evaluate(driver, f"caches.open('{key}').then((c) => c.put('{url}{name}/', "
                             "new Response('an earlier build')))")
        files, new = rebuild(os.path.join(root, "two"), "two's next build")
        for file, data in files.items():
            write(os.path.join(root, "two", file), data)
        evaluate(driver, "navigator.serviceWorker.getRegistration().then((r) => r.update())")
        check(browser.wait_for(lambda: cached(driver, url + f"two/page.js?v={new}") is not None,
                               20) and settled(driver), "two/: its new build is kept and active")
        keys = evaluate(driver, "caches.keys()")
        check(legacy["one"] in keys and legacy["two"] not in keys,
              f"two/'s new build drops two/'s cache of an earlier build, not one/'s {keys}")
        one_page = cached(driver, url + "one/index.html")
        check(one_page is not None and "PaintBox1" in one_page,
              f"one/: its offline copy outlives two/'s new build ({(one_page or '')[:40]!r})")

        # A site replaced by another page, without a sw.js: that page at the next visit, and the
        # worker and its caches go.
        gone = os.path.join(root, "gone")
        browser.load(driver, url + "gone/index.html")
        check(worker_ready(driver), "gone/: its service worker controls the page")
        shutil.rmtree(gone)
        os.makedirs(gone)
        write(os.path.join(gone, "index.html"), "<!DOCTYPE html><title>Other</title><p>other")
        driver.get(url + "gone/index.html?a=120")
        title = driver.title
        check(title == "Other", f"gone/ replaced: the next visit shows the other page ({title})")
        check(browser.wait_for(lambda: url + "gone/" not in registrations(driver)),
              f"gone/ replaced: its worker unregistered {registrations(driver)}")
        check(browser.wait_for(lambda: cached(driver, url + "gone/index.html") is None),
              "gone/ replaced: its cached page dropped")

        # index.html edited on the server (no new build): the next visit has it.
        edited = os.path.join(root, "edited", "index.html")
        browser.load(driver, url + "edited/index.html")
        check(worker_ready(driver), "edited/: its service worker controls the page")
        browser.load(driver, url + "edited/index.html")  # a returning visitor
        text = read(edited).decode().replace("<title>Kurvolant</title>",
                                             "<title>Kurvolant, edited</title>")
        write(edited, text)
        browser.load(driver, url + "edited/index.html?b=40")
        check(driver.title == "Kurvolant, edited",
              f"edited/: the next visit shows the edited page ({driver.title})")

        # A new build uploaded file by file: a visit between sw.js and page.js. The worker never
        # keeps the old page.js under the new version; once the upload is complete it has the
        # new one.
        upload = os.path.join(root, "upload")
        browser.load(driver, url + "upload/index.html")
        check(worker_ready(driver), "upload/: its service worker controls the page")
        files, new = rebuild(upload, "the uploaded build")
        write(os.path.join(upload, "sw.js"), files["sw.js"])
        write(os.path.join(upload, "index.html"), files["index.html"])
        driver.get(url + "upload/index.html")
        evaluate(driver, "navigator.serviceWorker.getRegistration().then((r) => r.update())"
                         ".catch(() => {})")
        # Until the install that update started has ended, whichever way it ends.
        check(browser.wait_for(lambda: evaluate(
            driver, "navigator.serviceWorker.getRegistration().then((r) => !!r && !r.installing)")
            is True), "upload/ half done: the new build's install has ended")
        half = cached(driver, url + f"upload/page.js?v={new}")
        check(half is None or half.encode() == files["page.js"],
              "upload/ half done: the old page.js is not kept under the new version")
        for file, data in files.items():  # the rest of the upload
            write(os.path.join(upload, file), data)
        browser.load(driver, url + "upload/index.html")  # the next visit, as the browser checks
        evaluate(driver, "navigator.serviceWorker.getRegistration().then((r) => r.update())"
                         ".catch(() => {})")
        check(browser.wait_for(lambda: (cached(driver, url + f"upload/page.js?v={new}") or ""
                                        ).encode() == files["page.js"]) and settled(driver),
              "upload/ complete: the new build's page.js is kept under its version")
        print(f"     caches: {evaluate(driver, 'caches.keys()')}", flush=True)

        # Without a network (the server gone), after one visit: both copies load.
        port = url.rsplit(":", 1)[1].strip("/")
        server.close()
        for name in ("one", "two"):
            driver.get(url + name + "/index.html?d=160")
            check(ready(driver), f"{name}/ with the server gone: the page starts from its cache")
        server = browser.Server(root, log, port)
    finally:
        driver.quit()
        server.close()


# Ways of using the page: each runs in the page; none may meet the policy.
USE = """
const field = document.getElementById('Edit1');
field.value = '120';
field.dispatchEvent(new Event('input'));
document.querySelector('#CheckBox1 input').click();
document.getElementById('Button1').click();
await new Promise((r) => setTimeout(r, 300));
document.getElementById('Button1').click();
document.getElementById('MenuButton').click();
document.getElementById('LanguageEn').click();
document.getElementById('MenuButton').click();
document.getElementById('SaveImage').click();
await new Promise((r) => setTimeout(r, 300));
return window.kvViolations.map((v) => v.violatedDirective + ' ' + v.blockedURI);
"""
WATCH = """window.kvViolations = [];
document.addEventListener('securitypolicyviolation', (e) => window.kvViolations.push(e));"""
INJECT = """
const s = document.createElement('script');
s.textContent = 'window.kvInjected = 1;';
document.body.appendChild(s);
const b = document.createElement('div');
b.setAttribute('onclick', 'window.kvInjected = 2;');
document.body.appendChild(b);
b.click();
await new Promise((r) => setTimeout(r, 100));
return [window.kvInjected || 0, window.kvViolations.map((v) => v.violatedDirective)];
"""


def policy(root):
    server = browser.Server(root, os.path.join(OUT, "trust-csp-server.log"))
    downloads = tempfile.mkdtemp(prefix="kv-trust-downloads-")
    try:
        for what, url in (("the site", server.url + "site/index.html"),
                          ("kurvolant.html", "file://" + SINGLE)):
            driver = browser.start_browser(1, 1006, 700, downloads=downloads)
            try:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
                browser.load(driver, url)
                meta = driver.execute_script(
                    "const m = document.querySelector('meta[http-equiv=Content-Security-Policy]');"
                    "return m ? m.content : '';")
                check("script-src" in meta and "'wasm-unsafe-eval'" in meta and
                      "unsafe-inline" not in meta and "'unsafe-eval'" not in meta,
                      f"{what}: a hash-based policy ({meta[:60]}…)")
                seen = driver.execute_script("return (async () => {%s})()" % USE)
                check(seen == [], f"{what}: no violation in use {seen}")
                errors = browser.console_errors(driver)
                check(not errors, f"{what}: no console error in use {errors}")
                injected, blocked = driver.execute_script("return (async () => {%s})()" % INJECT)
                check(injected == 0 and "script-src-elem" in blocked and
                      "script-src-attr" in blocked,
                      f"{what}: an injected script and handler blocked ({injected}, {blocked})")
            finally:
                driver.quit()
    finally:
        server.close()
        shutil.rmtree(downloads)


HOSTILE = "Semi-axis a <!--<script>"


def hostile_catalogue(root):
    """The page built (inline_css.cmake, web_pack.py, as scripts/web.sh does) from a catalogue in
    which "Halbachse a" is translated with "<!--<script>": in English it shows that text."""
    build = os.path.join(root, "build")
    os.makedirs(os.path.join(build, "web"))
    ts = read(os.path.join(browser.ROOT, "i18n", "kurvolant_en.ts")).decode()
    ts, n = re.subn(r"(<source>Halbachse a</source>\s*<translation>)[^<]*",
                    lambda m: m.group(1) + HOSTILE.replace("<", "&lt;"), ts)
    if not check(n >= 1, f"the catalogue has 'Halbachse a' ({n})"):
        return
    write(os.path.join(build, "en.ts"), ts)
    wasm = os.path.join(browser.ROOT, "build-wasm", "web")
    catalogue = os.path.join(build, "catalogue.json")
    subprocess.run(["/usr/bin/python3", os.path.join(browser.ROOT, "i18n", "ts_to_json.py"),
                    catalogue, "en=" + os.path.join(build, "en.ts")], check=True)
    # As the wasm tree runs it (cmake/wasm-emscripten.cmake's emulator).
    subprocess.run(["cmake", "-DRUN=node|--no-experimental-fetch|" +
                    os.path.join(wasm, "kurvolant_strip_css.js"),
                    "-DPAGE=" + os.path.join(browser.ROOT, "web", "index.html"),
                    "-DOUT=" + os.path.join(build, "web", "index.html"),
                    "-DCATALOGUE=" + catalogue,
                    "-P", os.path.join(browser.ROOT, "web", "inline_css.cmake")], check=True)
    for name in ("kurvolant.js", "kurvolant.wasm"):
        shutil.copy(os.path.join(wasm, name), os.path.join(build, "web", name))
    site, single = os.path.join(root, "site"), os.path.join(root, "kurvolant.html")
    made = subprocess.run(["/usr/bin/python3", os.path.join(browser.ROOT, "scripts",
                                                            "web_pack.py"),
                           build, os.path.join(browser.ROOT, "build", "icon",
                                               "kurvolant_make_icon"), site, single],
                          capture_output=True, text=True)
    if not check(made.returncode == 0, f"built with it: {made.stderr.strip()}"):
        return
    for what, path in (("site", os.path.join(site, "index.html")), ("one file", single)):
        page = read(path).decode()
        texts = re.search(r"const catalogues = (.*?);\n", page)
        check(texts is not None and "<" not in texts.group(1),
              f"{what}: the inline catalogue has no '<'")
    server = browser.Server(root, os.path.join(OUT, "trust-catalogue-server.log"))
    driver = fresh_browser()
    try:
        for what, url in (("site", server.url + "site/index.html?lang=en"),
                          ("one file", "file://" + single + "?lang=en")):
            driver.get(url)
            started = ready(driver)
            label = driver.execute_script(
                "const l = document.getElementById('Label1'); return l ? l.textContent : null;")
            check(started and label == HOSTILE,
                  f"{what}: the page starts, 'Halbachse a' in English is {label!r}")
    finally:
        driver.quit()
        server.close()


# Start address, what the user does, then: the values shown are those the address reopens.
LINKS = [
    ("?%61=120", [("type", "Edit1", "50")]),
    ("?a=120&a=90&%62=30", [("type", "Edit1", "50")]),
    ("?n%6F-curve&lang=en", [("toggle", "CheckBox1")]),
    ("?note=x%26y%3Dz&d=7", [("type", "Edit3", "70"), ("toggle", "CheckBox3")]),
]
SHOWN = """return [...['Edit1', 'Edit2', 'Edit3'].map((i) => document.getElementById(i).value),
    ...['#CheckBox1 input', '#CheckBox3 input'].map((s) => document.querySelector(s).checked),
    new URLSearchParams(location.search).get('note'), document.documentElement.lang];"""


def link_round_trip(root):
    server = browser.Server(root, os.path.join(OUT, "trust-links-server.log"))
    driver = fresh_browser()
    try:
        for start, actions in LINKS:
            browser.load(driver, server.url + "site/index.html" + start)
            for kind, target, *text in actions:
                if kind == "type":
                    field = driver.find_element(By.ID, target)
                    field.send_keys(Keys.CONTROL, "a")
                    field.send_keys(text[0])
                else:
                    driver.find_element(By.CSS_SELECTOR, f"#{target} input").click()
            shown = driver.execute_script(SHOWN)
            link = driver.execute_script("return location.href")
            browser.load(driver, link)
            again = driver.execute_script(SHOWN)
            check(again == shown, f"{start} then {actions}: {link.split('?')[1]} reopens "
                                  f"{again}, shown {shown}")
    finally:
        driver.quit()
        server.close()


FRAME_HOST = """<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Host</title>
<link rel="icon" href="data:,"></head><body style="margin: 0">
<iframe id="Kurvolant" src="%s" width="800" height="450" %s></iframe></body></html>"""


def frames(root):
    """A frame sandboxed without allow-same-origin; frames with and without full screen."""
    hosts = os.path.join(root, "hosts")
    os.makedirs(hosts)
    server = browser.Server(root, os.path.join(OUT, "trust-frames-server.log"))
    other = server.url.replace("127.0.0.1", "localhost")  # another site's host page
    driver = fresh_browser()
    try:
        for page in ("site/index.html", "site/kurvolant.html"):
            name = page.replace("/", "-")
            write(os.path.join(hosts, "sandbox-" + name),
                  FRAME_HOST % ("../" + page, 'sandbox="allow-scripts"'))
        shutil.copy(SINGLE, os.path.join(root, "site", "kurvolant.html"))
        driver.get(other + "hosts/sandbox-site-index.html")
        driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
        shown = browser.wait_for(lambda: driver.execute_script(
            "return !!document.getElementById('StartError')"))
        text = driver.execute_script(
            "const e = document.getElementById('StartError'); return e ? e.textContent : ''")
        check(shown and "sandbox" in text and "allow-same-origin" in text and "fehlt" not in text,
              f"sandboxed frame: the message names the cause: {text!r}")
        driver.switch_to.default_content()
        driver.get(other + "hosts/sandbox-site-kurvolant.html")
        driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
        check(browser.wait_for(lambda: driver.execute_script(
            "return document.documentElement.dataset.ready === '1'")),
              "sandboxed frame: kurvolant.html, which the message offers, runs there")
        driver.switch_to.default_content()

        driver.get_log("browser")
        for allow, offered in (("", False), ('allow="fullscreen"', True)):
            name = f"fullscreen-{offered}.html"
            write(os.path.join(hosts, name), FRAME_HOST % (server.url + "site/index.html", allow))
            driver.get(other + "hosts/" + name)
            driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
            browser.wait_for(lambda: driver.execute_script(
                "return document.documentElement.dataset.ready === '1'"))
            hidden = driver.execute_script(
                "return document.getElementById('FullScreen').parentElement.hidden")
            check(hidden != offered, f"Chromium, frame {allow or 'without allow'}: Vollbild "
                                     f"{'offered' if offered else 'left out'}")
            driver.switch_to.default_content()
        said = [e["message"] for e in driver.get_log("browser")
                if re.search(r"full ?screen|policy", e["message"], re.I)]
        check(not said, f"Chromium: checking full screen logs nothing {said}")
    finally:
        driver.quit()
        server.close()
    firefox_full_screen(root)


class LoggingFirefox(firefox_bidi.Firefox):
    """Firefox whose console entries are kept (log.entryAdded) as they pass."""

    def __init__(self, log_path):
        self.entries = []
        super().__init__(log_path)
        self.command("session.subscribe", {"events": ["log.entryAdded"]})

    def command(self, method, params, timeout=60):
        # The events that arrive while a command waits are kept before the base passes them.
        recv = self._ws.recv if self._ws else None
        if recv is not None and not getattr(self._ws, "kv_wrapped", False):
            async def keeping():
                text = await recv()
                message = json.loads(text)
                if message.get("method") == "log.entryAdded":
                    self.entries.append(message["params"])
                return text
            self._ws.recv = keeping
            self._ws.kv_wrapped = True
        return super().command(method, params, timeout)


def firefox_full_screen(root):
    server = browser.Server(root, os.path.join(OUT, "trust-firefox-server.log"))
    other = server.url.replace("127.0.0.1", "localhost")
    ff = None
    try:
        ff = LoggingFirefox(os.path.join(OUT, "trust-firefox.log"))
        ff.viewport(1006, 700, 1)
        for allow, offered in (("", False), ('allow="fullscreen"', True)):
            name = f"firefox-fullscreen-{offered}.html"
            write(os.path.join(root, "hosts", name),
                  FRAME_HOST % (server.url + "site/index.html", allow))
            ff.navigate(other + "hosts/" + name)
            # The frame is another site's: its state comes through its own context, which it
            # has once its page is in it (Firefox gives a frame of another site a new one).
            def frame_state():
                tree = ff.command("browsingContext.getTree", {"root": ff.context})
                for c in tree["contexts"][0]["children"]:
                    try:
                        return ff.command("script.evaluate", {
                            "expression": "document.documentElement.dataset.ready === '1' ? "
                                          "document.getElementById('FullScreen').parentElement"
                                          ".hidden : null",
                            "target": {"context": c["context"]}, "awaitPromise": False,
                        })["result"] if c["url"].endswith("site/index.html") else None
                    except firefox_bidi.BidiError:
                        return None
                return None
            started = browser.wait_for(
                lambda: (frame_state() or {}).get("type") == "boolean", 30)
            hidden = (frame_state() or {}).get("value") if started else None
            check(hidden is not None and hidden != offered, f"Firefox, frame {'with' if offered else 'without'} "
                                     f"allow=fullscreen: Vollbild "
                                     f"{'offered' if offered else 'left out'}")
        said = [e.get("text") for e in ff.entries
                if e.get("level") in ("error", "warn") or
                re.search(r"full ?screen", e.get("text") or "", re.I)]
        check(not said, f"Firefox: checking full screen logs nothing {said}")
    finally:
        if ff:
            ff.close()
        server.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    root = tempfile.mkdtemp(prefix="kv-trust-")
    try:
        for part in (lifetimes, policy, hostile_catalogue, link_round_trip, frames):
            where = os.path.join(root, part.__name__)
            os.makedirs(where)
            if part is not lifetimes and part is not hostile_catalogue:
                shutil.copytree(SITE, os.path.join(where, "site"))
            print(f"---- {part.__name__}", flush=True)
            part(where)
    finally:
        shutil.rmtree(root)
    return browser.finish("trust e2e")


if __name__ == "__main__":
    sys.exit(main())
