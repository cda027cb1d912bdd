"""The page walked by keys with Orca listening: page_walk.py SITE OUTDIR de|en.

Run by orca_e2e.sh in a private session (see orca_walk.py). SITE (build-web/site) is served on
127.0.0.1 and opened in Chromium with its accessibility tree on, not headless, on the session's
display, in the walk's language (German, or ?lang=en). Selenium only starts the browser and
reads the page's state; every key goes through the X server, so that Orca hears it first.
First the page's first minute with Orca's defaults: what Orca reads on load, and where the first
typed digits go. Then the walk of the window's (the strip, start, stop, reset, the drawing's
keys, the menu) and a switch of language in the menu. The whole transcript goes to
OUTDIR/transcript-page-LANG.txt.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "web"))
import orca_walk as w  # noqa: E402
from orca import messages  # noqa: E402  Orca's own words, in the session's language

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

site, out, lang = sys.argv[1:4]
T = w.Texts(lang)
STARTED, STOPPED, RESET = w.STARTED, w.STOPPED, w.RESET
common = w.common


def check_one_of(step, sentences, what):
    w.check_one_of(step, T, sentences, what)


orca = w.Orca(out, "page", lang)
APP = {"Chromium"}

STRIP = ["Halbachse b", "Verschiebung", "Kurve zeichnen", "Ellipse zeichnen", "Simulation"]
VALUES = ("Ellipse mit %1, %2 und %3.", "Scene")
FIELDS = "return ['Edit1', 'Edit2', 'Edit3'].map(id => document.getElementById(id).value)"




def check_tab(step, name):
    """One Tab, one presentation (as the window's): the name once in one utterance, the
    description read once, whole."""
    label = T(name)
    if label is None:
        w.check(False, f"{step.name}: {name!r} said once", f"no {lang} text in the catalogue")
        return
    presented, read, words = w.described(step, APP)
    n = step.count(label, presented)
    w.check(step.quiet and n == 1, f"{step.name}: {label!r} said once", f"{n}: {step.text()!r}")
    w.check(len(presented) == 1, f"{step.name}: one utterance", step.text())
    if words:
        heard = "".join(w.plain(u["text"]) for u in read)
        w.check(heard == words, f"{step.name}: the description read once", step.text())
    common(step, read)


def start_browser(url):
    profile = tempfile.mkdtemp(prefix="kv-orca-chromium-")
    opts = webdriver.ChromeOptions()
    opts.binary_location = "/usr/bin/chromium"
    for arg in ("--force-renderer-accessibility", "--no-sandbox", "--no-first-run",
                "--disable-extensions", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--mute-audio", "--window-position=0,0", "--window-size=1280,1000",
                f"--user-data-dir={profile}"):
        opts.add_argument(arg)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
    driver.kv_profile = profile
    driver.get(url)  # returns at the load event; Orca meanwhile reads what it gets
    return driver


def main():
    import browser  # tests/web/browser.py: the site's server
    if not orca.start():
        return
    root, _ = browser.served_root(out, site)
    server = browser.Server(os.path.join(root, os.path.basename(site)),
                            os.path.join(out, "server.log"))
    driver = []
    try:
        walk(server.url + ("?lang=en" if lang == "en" else ""), driver)
    finally:
        for d in driver:
            d.quit()
            shutil.rmtree(d.kv_profile, ignore_errors=True)
        server.close()


def walk(url, driver):
    # The browser comes up on an empty page; Orca reads its window at once.
    s = orca.step("the browser opens", action=lambda: driver.append(start_browser("about:blank")),
                  until=lambda st: st.said)
    d = driver[0]
    # The first minute, at a voice's pace: Orca reads the page on load on its own; once it says
    # more than that the page is loading, the student types a value, as the page invites.
    w.set_pace(0.07)
    loading = {w.plain(t) for t in w.sentences(
        messages.PAGE_LOADING_START + " " + messages.PAGE_LOADING_END)}

    def reading(st):
        return any(w.plain(t) not in loading and not w.plain(t).startswith(
            w.plain(messages.PAGE_LOADING_END_NAMED.split("%s")[0]))
            for u in st.said for t in w.sentences(u["text"]))
    s = orca.step("the page loads", action=lambda: d.get(url), until=reading, settle=False)
    w.check(s.quiet, f"{s.name}: Orca reads it", s.text())
    before = d.execute_script(FIELDS)
    w.set_pace(0)  # from the next utterance on: what the digits bring is not waited for
    s = orca.step("the first digits typed while Orca reads: 1 5 0", "1", "5", "0")
    after = d.execute_script(FIELDS)
    focus = d.execute_script("return document.activeElement && document.activeElement.id")
    w.check(after[1:] == before[1:], f"{s.name}: fields b and d unchanged",
            f"{before} -> {after}")
    w.check(after[0] == before[0] or "150" in after[0],
            f"{s.name}: the digits reach field a, or no field", f"{before} -> {after}, {focus}")
    w.check_language(s)

    # The walk from field a, focused by the page's own means, as after a reload by keys.
    s = orca.step("field a focused", action=lambda: d.execute_script(
        "document.activeElement.blur(); const a = document.getElementById('Edit1');"
        "a.value = '100';"
        "a.dispatchEvent(new Event('input', {bubbles: true})); a.focus(); a.select()"))
    common(s)
    s = orca.step("ctrl+a 2 0 0 in field a", "ctrl+a", "2", "0", "0",
                  until=lambda st: st.count(w.filled(T, "%1, verwendet %2", "Scene", 200, 160)))
    w.check_value_in_use(s, T)
    s = orca.step("Up in field a", "Up", until=lambda st: st.said)
    w.check_value_said(s, 160)
    orca.step("ctrl+a 1 0 0 in field a", "ctrl+a", "1", "0", "0")
    for name in STRIP:
        check_tab(orca.step(f"Tab to {T(name) or name}", "Tab",
                            until=lambda st, n=name: st.count(T(n) or n)), name)

    s = orca.step("Space on Simulation: start", "space",
                  until=w.said_any(T, *(g for g, _ in STARTED)))
    check_one_of(s, STARTED, "the start")
    common(s)
    s = orca.step("Space again: stop", "space", until=w.said_any(T, *(g for g, _ in STOPPED)))
    check_one_of(s, STOPPED, "the stop")
    common(s)

    check_tab(orca.step("Tab to Zurücksetzen", "Tab",
                        until=lambda st: st.count(T("Zurücksetzen"))), "Zurücksetzen")
    s = orca.step("Space on Zurücksetzen: reset", "space", until=w.said_any(T, RESET[0]))
    w.check_said(s, T, *RESET)
    common(s)

    drawing = T("Die rollende Ellipse und die Kurve ihres Punkts P")
    s = orca.step("Tab to the drawing", "Tab", until=lambda st: st.count(drawing))
    check_tab(s, "Die rollende Ellipse und die Kurve ihres Punkts P")
    w.check_said(s, T, *VALUES, what="the values")

    w.walk_drawing_keys(orca, T)

    copied = ["Bild kopiert.", "Das Bild ließ sich nicht kopieren.",
              "Dieser Browser lässt kein Bild kopieren. Im Menü lässt sich das Bild speichern."]
    s = orca.step("Ctrl+C on the drawing: copy", "ctrl+c", until=w.said_any(T, *copied))
    check_one_of(s, [(c, "Announce") for c in copied], "the copy's outcome")
    common(s)

    # The menu, and in it the other language: Down until Orca names it, Enter.
    first = T("Bild speichern …")
    s = orca.step("Shift+F10: the menu", "shift+F10", until=lambda st: st.count(first))
    w.check(s.count(first) == 1, f"{s.name}: its first entry {first!r} said once on opening",
            s.text())
    w.check_language(s)
    other = "English" if lang == "de" else "Deutsch"
    for _ in range(20):
        s = orca.step(f"Down to {other}", "Down")
        if s.count(other) or not s.said:
            break
    w.check(s.count(other) == 1, f"the menu: {other!r} reached and said once", s.text())
    switched = "en" if lang == "de" else "de"
    s = orca.step(f"Enter on {other}: the page in {switched}", "Return")
    now = d.execute_script("return document.documentElement.lang")
    w.check(now == switched, f"{s.name}: the page's language is {switched}", now)
    # The description follows at once, and on the next visit, in the other language. Orca 43
    # speaks every text in its own voice: it asks for a text's language (its debug log names
    # it) but its voice() does not apply it. What the page can do is mark the language, and Say
    # All from the drawing shows that Orca gets it.
    check_switched(s, switched, "the description follows at once")
    orca.step("Shift+Tab: off the drawing", "shift+Tab")
    s = orca.step("Tab: back on the drawing", "Tab")
    check_switched(s, switched, "the description")
    w.check_no_symbols(s)
    s = orca.step("Say All (keypad plus) from the drawing", "KP_Add")
    w.check(s.quiet and f"voice requested with language='{switched}'" in s.log,
            f"{s.name}: Orca gets the page's text as {switched}", s.text())

def check_switched(step, language, what):
    """The drawing's description read once, whole, in language's words (none of the other's)."""
    _, read, words = w.described(step, APP)
    heard = "".join(w.plain(u["text"]) for u in read)
    new = w.count_matches(step, w.Texts(language).pattern(*VALUES), read)
    old = w.count_matches(step, T.pattern(*VALUES), read)
    w.check(step.quiet and words and heard == words and new == 1 and old == 0,
            f"{step.name}: {what} read once in {language}", step.text())


try:
    main()
finally:
    orca.stop()
    w.say("transcript: " + orca.write_transcript())
sys.exit(w.finish(f"orca page walk {lang}"))
