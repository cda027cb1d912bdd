#!/usr/bin/python3
"""language_e2e.py OUT: the page's languages (build-web/site/). Its sources: every user text of
web/index.html and web/page.js marked for the catalogue (and the check itself finds a planted
unmarked text). In headless Chromium: ?lang=en clicked through, every text read back being the
catalogue's English and no German source left, every text and the live region marked lang=en, the
curve in words and an explored point in English; the switch from the drawing's own menu during a
roll puts the focus back on the drawing with its description already English, marks every text
with the new language, keeps the roll, its trace and the frame (the same pixels as a German page
after as many ticks) and puts lang= into the address; German, English and the pseudo-language qps laid out on the devices of
tests/web/layout_e2e.py with no text cut, no control over another, no sideways scrolling; no
layout shift while an English page loads. Screens go to OUT. Exits 1 on any failure."""
import os
import re
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
import layout_e2e

OUT = sys.argv[1]
check = browser.check
sys.path.insert(0, os.path.join(browser.ROOT, "i18n"))
import ts_to_json  # noqa: E402
import web_texts  # noqa: E402

ENGLISH = ts_to_json.catalogue(os.path.join(browser.ROOT, "i18n", "kurvolant_en.ts"))


def en(context, text):
    return ENGLISH[context][text]


def read(name):
    with open(os.path.join(browser.ROOT, "web", name), encoding="utf-8") as f:
        return f.read()


def marking():
    page_html, page_js = read("index.html"), read("page.js")
    left = web_texts.unmarked(page_html, page_js)
    check(not left, f"every user text of index.html and page.js marked {left if left else ''}")
    missing = [t for t in web_texts.texts(page_html, page_js)
               if t[1] not in ENGLISH.get(t[0], {})]
    check(not missing, f"every marked text in the catalogue, translated {missing if missing else ''}")
    # Planted: a text node, an attribute and a script text, each unmarked.
    planted_html = page_html.replace(
        "</body>", '<p>Ein Satz ohne Markierung</p><img alt="Bild ohne Markierung"></body>')
    planted_js = page_js.replace("'use strict';", "'use strict';\nalert('Nicht markiert.');")
    found = web_texts.unmarked(planted_html, planted_js)
    check(sorted(found) == ["<img> alt: Bild ohne Markierung", "<p> text: Ein Satz ohne Markierung",
                            "page.js: Nicht markiert."],
          f"the check finds the three planted unmarked texts {found}")


# Every text node of the body (scripts aside) and every user attribute, with where it is.
_TEXTS = """
const out = [];
const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let n = walk.nextNode(); n; n = walk.nextNode()) {
  if (n.parentElement.closest('script, noscript')) continue;
  const t = n.data.split(/\\s+/).filter(Boolean).join(' ');
  if (t) out.push([n.parentElement.id || n.parentElement.tagName, t]);
}
for (const e of document.querySelectorAll('*')) {
  for (const a of arguments[0]) {
    if (e.hasAttribute(a)) out.push([(e.id || e.tagName) + ' ' + a, e.getAttribute(a)]);
  }
}
return out;"""


def fragments(source):
    """The longest piece of a German source between its placeholders."""
    return max(re.split(r"%\d", source), key=len).strip()


def english_texts(driver, what):
    """Every text and user attribute the catalogue's English (or a number, or allowed), and no
    German source that has another English text anywhere, the description included."""
    english = {t for c in ENGLISH.values() for t in c.values()}
    # A text with numbers in its places (the slider's "Moment 3 of 0 to 456").
    filled = [re.compile(re.sub(r"%\d", r"\\d+", re.escape(t).replace(r"\%", "%")))
              for t in english if re.search(r"%\d", t)]
    got = driver.execute_script(_TEXTS, list(web_texts.USER_ATTRIBUTES))
    description = driver.execute_script("return document.getElementById('SceneText').textContent")
    # A field's value in use leads its description as a sentence of its own.
    in_use = [re.compile(re.escape(en("Scene", "%1, verwendet %2")).replace("%1", ".+")
                         .replace("%2", r"\d+") + r"\."),
              re.compile(re.escape(en("Scene", "Feld leer, verwendet %1")).replace("%1", r"\d+")
                         + r"\.")]
    other = [(where, t) for where, t in got if where != "SceneText" and t not in english and
             not (where.startswith("InUse") and any(p.fullmatch(t) for p in in_use)) and
             t not in web_texts.ALLOWED and not re.fullmatch(r"[\d.,\s]+", t) and
             not any(f.fullmatch(t) for f in filled)]
    check(not other, f"{what}: every text and attribute the catalogue's English "
          f"{other if other else ''}")
    everything = " | ".join(t for _, t in got)
    german = [s for c in ENGLISH.values() for s, t in c.items()
              if s != t and len(fragments(s)) >= 5 and fragments(s) in everything]
    check(not german, f"{what}: no German text left {german if german else ''}")
    check(driver.execute_script("return document.documentElement.lang") == "en",
          f"{what}: <html lang=en>")
    return description


def status(driver):
    return driver.execute_script("return document.getElementById('Status').textContent.trim()")


# What the module has the page say: the sentence of every outcome (nothing, its code's bits each
# alone and all together) and of each of the page's own sentences by the names page.js asks for.
_SENTENCES = """
const [names, done] = arguments;
createKurvolant().then((m) => {
  const announcement = m.cwrap('kv_announcement', 'string', ['number']);
  const sentence = m.cwrap('kv_sentence', 'string', ['string']);
  const codes = [0, ...[...Array(8).keys()].map((i) => 1 << i), 127];
  done([codes.map(announcement), names.map(sentence)]);
});"""


def module_sentences(driver):
    """Every sentence the module hands the page to say: a German source with an English text in
    the catalogue under Announce, none of the page's names unknown to the module."""
    names = sorted(set(re.findall(r"\bsay\('(\w+)'", read("page.js"))))
    outcomes, own = driver.execute_async_script(_SENTENCES, names)
    said = sorted({s for s in outcomes if s})
    check(outcomes[0] == "" and said, f"the module's announcements: none for nothing, {said}")
    unknown = [n for n, s in zip(names, own) if not s]
    check(names and not unknown, f"the page's own sentences {names}: each the module's "
          f"{unknown if unknown else ''}")
    missing = [s for s in said + own if s and s not in ENGLISH.get("Announce", {})]
    check(not missing, f"every sentence the module says in the catalogue, translated "
          f"{missing if missing else ''}")


def english_click_through(site):
    driver = browser.start_browser(1, 1200, 800)
    try:
        browser.load(driver, site + "index.html?lang=en")
        description = english_texts(driver, "lang=en loaded")
        check(description.startswith(en("Scene", "Ellipse mit %1, %2 und %3.").split("%1")[0]) and
              en("Scene", "Gezeichnet sind Kurve und Ellipse mit M, F, P und der Speiche von M "
                            "nach P.") in description and
              en("Curve", "Die Kurve ist eine glatte Welle.") in description,
              f"the description in English: {description!r}")
        marked(driver, "lang=en loaded", "en")
        english_curve(driver)
        module_sentences(driver)
        button1 = driver.find_element(By.ID, "Button1")
        button1.click()
        check(button1.text == en("Strip", "Abbruch") and status(driver) ==
              en("Announce", "Simulation läuft."),
              f"started: the button {button1.text!r}, heard {status(driver)!r}")
        # A curve of more than one point: clearing it is said.
        browser.wait_for(lambda: driver.execute_script("return kurvolantProbe.traceCount()") > 1)
        button1.click()
        # Stopped: the sentence, then the curve in words (its drawn points among them).
        drawn = en("Curve", "Gezeichnet sind %1 Punkte von x %2 bis %3 von %4.")
        drawn = drawn[drawn.index("%1") + 2:drawn.index("%2")]
        heard = status(driver)
        check(button1.text == en("Strip", "Simulation") and heard.startswith(
              en("Announce", "Simulation angehalten.") + " ") and drawn in heard,
              f"stopped: the button {button1.text!r}, heard {heard!r}")
        edit = driver.find_element(By.ID, "Edit1")
        edit.send_keys(Keys.END, Keys.BACKSPACE)
        description = driver.execute_script(
            "return document.getElementById('SceneText').textContent")
        typed = en("Scene", "%1 %2, eingegeben %3").replace("%1", "a").replace(
            "%2", "25").replace("%3", "10")
        check(status(driver) == en("Announce", "Neue Werte. Die Kurve beginnt neu.") and typed in description,
              f"a field's text typed: heard {status(driver)!r}, described {description!r}")
        driver.find_element(By.ID, "Button2").click()
        check(status(driver) == en("Announce", "Zurückgesetzt. Die Ellipse steht am Anfang, die "
                                   "Kurve ist gelöscht."), f"reset: heard {status(driver)!r}")
        driver.find_element(By.ID, "MenuButton").click()
        english_texts(driver, "lang=en clicked through, the menu open")
        driver.save_screenshot(os.path.join(OUT, "language-en-menu.png"))
        errors = browser.console_errors(driver)
        check(not errors, f"lang=en: no console error {errors if errors else ''}")
    finally:
        driver.quit()


# Where a reader takes a text's language from: every text the catalogue gives (the strip's, the
# menu's, the keys', the description), the live region, and the page.
_LANGS = """return [document.documentElement.lang, ...Array.from(
    document.querySelectorAll('body [data-tr], #Status, #SceneText'), (e) => e.lang)];"""


def marked(driver, what, lang):
    langs = driver.execute_script(_LANGS)
    wrong = sorted(set(langs) - {lang})
    check(len(langs) > 40 and not wrong, f"{what}: {len(langs)} texts marked lang={lang} "
          f"{wrong if wrong else ''}")


def english_curve(driver):
    """The curve in words and an explored point in English: D and Shift+Left on the drawing."""
    canvas = driver.find_element(By.ID, "PaintBox1")
    driver.execute_script("arguments[0].focus()", canvas)
    ActionChains(driver).send_keys("d").perform()
    said = status(driver)
    # Loaded, one point is drawn.
    check(said.startswith(en("Curve", "Die Kurve ist eine glatte Welle.")) and
          en("Curve", "Gezeichnet ist ein Punkt bei x %1 von %2.").split("%1")[0] in said,
          f"D in English: {said!r}")
    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.ARROW_LEFT).key_up(Keys.SHIFT).perform()
    point = re.compile(re.escape(en("Curve", "Punkt %1 von %2, x %3, %4 Pixel hoch, %5."))
                       .replace("%1", r"\d+").replace("%2", r"\d+").replace("%3", r"\d+")
                       .replace("%4", r"(\S+ )?\d+").replace("%5", "(" + "|".join(
                           re.escape(en("Curve", w)) for w in ("steigend", "fallend",
                           "an einem Tiefpunkt", "an einem Hochpunkt", "gleichbleibend")) + ")"))
    check(point.fullmatch(status(driver)) is not None,
          f"Shift+Left in English: {status(driver)!r}")
    driver.execute_script("arguments[0].blur()", canvas)


_ROLL = "return [kurvolantProbe.stats().ticks, kurvolantProbe.traceCount(), kurvolantProbe.passes()]"


def choose(driver, item):
    driver.find_element(By.ID, "MenuButton").click()
    driver.find_element(By.ID, item).click()


def switch_keeps_roll(site):
    driver = browser.start_browser(1, 1200, 800)
    try:
        browser.load(driver, site + "index.html?a=90")
        button1 = driver.find_element(By.ID, "Button1")
        button1.click()
        browser.wait_for(lambda: driver.execute_script(_ROLL)[0] > 100)
        before = driver.execute_script(_ROLL)
        # From the drawing's own menu (Shift+F10), by keys: the focus goes back to the drawing,
        # its description then already English.
        driver.execute_script("""const c = document.getElementById('PaintBox1');
            c.focus();
            c.addEventListener('focus', () => {
              window.kvSeen = document.getElementById('SceneText').textContent;
            }, { once: true });""")
        ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
        ActionChains(driver).send_keys(Keys.ARROW_UP, Keys.ENTER).perform()
        seen = browser.wait_for(lambda: driver.execute_script("return window.kvSeen"))
        seen = driver.execute_script("return window.kvSeen") if seen else ""
        check(seen.startswith(en("Scene", "Ellipse mit %1, %2 und %3.").split("%1")[0]) and
              driver.execute_script("return document.activeElement.id") == "PaintBox1",
              f"switched from the drawing's menu: the focus back on it, its description then "
              f"{seen[:40]!r}")
        marked(driver, "switched to English", "en")
        after = driver.execute_script(_ROLL)
        check(after[0] >= before[0] and after[1] >= before[1] and
              driver.execute_script("return new URLSearchParams(location.search).toString()") ==
              "a=90&lang=en" and button1.text == en("Strip", "Abbruch") and
              driver.find_element(By.ID, "Label1").text == en("Strip", "Halbachse a"),
              f"switched to English while rolling: ticks, trace {before[:2]} -> {after[:2]}, "
              f"the address {driver.current_url}, the button {button1.text!r}")
        check(browser.wait_for(lambda: driver.execute_script(_ROLL)[0] > after[0] + 50),
              "the roll goes on after the switch")
        button1.click()
        ticks, trace, _ = driver.execute_script(_ROLL)
        # Stopped at a moment of the roll from the start: the address keeps it.
        moment = driver.execute_script("return kurvolantProbe.moment()")
        w, h, switched = browser.canvas(driver)
        choose(driver, "LanguageDe")
        marked(driver, "back to German", "de")
        w2, h2, back = browser.canvas(driver)
        check(button1.text == "Simulation" and back == switched and moment > 0 and
              driver.execute_script("return [document.documentElement.lang, location.search]") ==
              ["de", f"?lang=de&a=90&b=70&d=50&ticks={moment}"],
              f"back to German: the button {button1.text!r}, the frame kept, {driver.current_url}")
        driver.save_screenshot(os.path.join(OUT, "language-switched.png"))
        browser.load(driver, site + f"index.html?a=90&ticks={ticks}")
        gw, gh, german = browser.canvas(driver)
        check((w, h) == (gw, gh) and driver.execute_script(_ROLL)[1] == trace and
              browser.differing(switched, german) == 0,
              f"the frame after {ticks} ticks with a switch as a German page's after {ticks} "
              f"ticks ({browser.differing(switched, german) if (w, h) == (gw, gh) else 'size'} "
              f"pixels differ, trace {trace})")
    finally:
        driver.quit()


# Boxes whose text must show whole: the strip's texts, the keys' button, the menu's entries.
_CUT = """
const sel = '#Panel1 label, #Panel1 button.push, #Keys summary, #FrameMenu button, #FrameMenu .head';
const m = document.getElementById('FrameMenu').getBoundingClientRect();
return [[...document.querySelectorAll(sel)].filter((e) => e.scrollWidth > e.clientWidth)
          .map((e) => (e.id || e.textContent) + ' ' + e.scrollWidth + '>' + e.clientWidth),
        [m.left, m.top, m.right, m.bottom, innerWidth, innerHeight]];"""


def laid_out(site, name, width, height, ratio, touch):
    """One device: English loaded on a slow network without a layout shift; German, English and
    the pseudo-language laid out whole."""
    driver = browser.start_browser(ratio, width, height, touch=touch)
    try:
        # English from the first paint: on a slow network, as layout_e2e.py loads German.
        browser.slow_network(driver)
        browser.load(driver, site + "index.html?lang=en")
        browser.next_frames(driver)
        shift, moved = driver.execute_async_script(layout_e2e._SHIFTS)
        # The keys' button is placed at the drawing's corner once the module runs, in every
        # language (layout_e2e.py's bound); nothing else may move.
        others = [m for m in moved if m != "SUMMARY"]
        check(shift <= 0.01 and not others, f"{name} en: layout shift while loading "
              f"{shift:.6f}, nothing but the keys' button moved {moved if moved else ''}")
        driver.execute_cdp_cmd("Network.disable", {})
        for lang in ("de", "en", "qps"):
            what = f"{name} {lang}"
            browser.load(driver, site + f"index.html?lang={lang}")
            browser.next_frames(driver)
            layout_e2e.layout_holds(driver, what, width, height, touch, False)
            driver.find_element(By.ID, "MenuButton").click()
            browser.menu_answered(driver)  # with WebM, where offered
            cut, (left, top, right, bottom, vw, vh) = driver.execute_script(_CUT)
            check(not cut and left >= 0 and top >= 0 and right <= vw and bottom <= vh,
                  f"{what}: no text cut, the menu inside the page {cut if cut else ''}")
            driver.save_screenshot(os.path.join(OUT, f"language-{lang}-{name.replace(' ', '-')}.png"))
        errors = browser.console_errors(driver)
        check(not errors, f"{name}: no console error {errors if errors else ''}")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    marking()
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "language-server.log"))
    try:
        site = server.url + "site/"
        # Each its own browser, the devices on a slow network: side by side.
        cases = [("lang=en", english_click_through, ()), ("switch", switch_keeps_roll, ())]
        cases += [(d[0], laid_out, d) for d in layout_e2e.DEVICES]
        browser.side_by_side(lambda name, run, args: run(site, *args), cases)
    finally:
        server.close()
    return browser.finish("language e2e")


if __name__ == "__main__":
    sys.exit(main())
