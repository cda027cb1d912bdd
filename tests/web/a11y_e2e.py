#!/usr/bin/python3
"""a11y_e2e.py OUT [SITE_DIR]: the page (build-web/site/, or SITE_DIR) for a screen reader, a
keyboard and the checkers. axe-core and Lighthouse (pinned in tests/web/package-lock.json) at the
design's size and on a phone: no violation; Lighthouse (mobile, desktop) accessibility, best
practices and SEO 100 and the audits the performance score rests on; Chromium's accessibility
tree against a table of roles, names, values and descriptions; the status line after start, stop,
reset (twice: the same sentence again a new text for the live region), a cleared trace and a roll
that begins again; the focused drawing reporting no changed description while its keys step, and
its description back when the focus leaves; the spinner arrows on element.click(); the
drawing as a focus stop after "Zurücksetzen" with its menu keys and Ctrl+C; the contrast of
borders, focus and text. Reports go to OUT. Exits 1 on any failure."""
import json
import os
import subprocess
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

OUT = sys.argv[1]
SITE_DIR = os.path.realpath(sys.argv[2]) if len(sys.argv) > 2 else browser.SITE
HERE = os.path.dirname(os.path.realpath(__file__))
MODULES = os.path.join(HERE, "node_modules")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
check = browser.check


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def passes(driver):
    return run(driver, "return kurvolantProbe.passes()")


def status(driver):
    return run(driver, "return document.getElementById('Status').textContent.trim()")


def description(driver):
    return run(driver, "return document.getElementById('SceneText').textContent")


# ---- axe-core ----

def axe(driver, what):
    """axe-core's WCAG 2.0-2.2 A/AA rules on the page as it stands: no violation."""
    with open(os.path.join(MODULES, "axe-core", "axe.min.js")) as f:
        run(driver, f.read())
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
        ".then(r => done({version: axe.version, passes: r.passes.length,"
        " violations: r.violations.map(v => ({id: v.id, nodes: v.nodes.map(n => n.target.join(' '))}))}),"
        " e => done({error: String(e)}));", TAGS)
    if "error" in result:
        return check(False, f"axe {what}: {result['error']}")
    found = [f"{v['id']} {v['nodes']}" for v in result["violations"]]
    return check(not found, f"axe {result['version']} {what}: {result['passes']} rules passed, "
                            f"violations {found}")


# ---- Chromium's accessibility tree ----

def ax_nodes(driver):
    """The page's accessibility tree as {DOM node id: (role, name, description, value,
    {property: value})}, the ignored nodes left out."""
    run(driver, "document.querySelectorAll('[id]').forEach(e => e.dataset.axId = e.id)")
    tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    out = []
    for n in tree:
        if n.get("ignored"):
            continue
        get = lambda key: (n.get(key) or {}).get("value")
        props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
        out.append({"role": get("role"), "name": get("name"), "description": get("description"),
                    "value": get("value"), "props": props, "dom": n.get("backendDOMNodeId")})
    return out


def find(nodes, role, name):
    return [n for n in nodes if n["role"] == role and n["name"] == name]


# role, name, then what else must hold: description (start of it), value (a spin button's:
# aria-valuenow), properties.
TABLE = [
    ("spinbutton", "Halbachse a", {"description": "Halbachse a der Ellipse, 25 bis 160 Pixel", "value": 100,
                                   "valuemin": 25, "valuemax": 160, "focusable": True}),
    ("spinbutton", "Halbachse b", {"description": "Halbachse b der Ellipse, 25 bis 160 Pixel", "value": 70,
                                   "valuemin": 25, "valuemax": 160, "focusable": True}),
    ("spinbutton", "Verschiebung", {"description": "Verschiebung d des zeichnenden Punkts P vom "
                                                   "Mittelpunkt M, 0 bis 160 Pixel", "value": 50,
                                    "valuemin": 0, "valuemax": 160, "focusable": True}),
    ("button", "a erhöhen", {}), ("button", "a verringern", {}),
    ("button", "b erhöhen", {}), ("button", "b verringern", {}),
    ("button", "d erhöhen", {}), ("button", "d verringern", {}),
    ("checkbox", "Kurve zeichnen", {"checked": "true", "focusable": True}),
    ("checkbox", "Ellipse zeichnen", {"checked": "true", "focusable": True}),
    ("button", "Simulation", {"focusable": True}),
    ("button", "Zurücksetzen", {"focusable": True}),
    # A slider, its value the moment: screen readers pass its arrow keys on to the page.
    ("slider", "Die rollende Ellipse und die Kurve ihres Punkts P",
     {"description": "Ellipse mit a 100, b 70 und d 50. Gezeichnet sind Kurve und Ellipse "
                     "mit M, F, P und der Speiche von M nach P. Angehalten. Die Ellipse berührt "
                     "den Boden bei ", "focusable": True, "value": 0, "valuemin": 0,
      "valuemax": 456,
      "keyshortcuts": "F8 Space ArrowRight ArrowLeft PageDown PageUp Home Shift+ArrowRight "
                      "Shift+ArrowLeft Shift+PageDown Shift+PageUp D T Shift+F10 ContextMenu "
                      "Control+C"}),
    ("button", "Menü", {"focusable": True, "hasPopup": "menu", "expanded": False}),
    ("DisclosureTriangle", "Tasten", {"focusable": True, "expanded": False}),
    ("status", "", {"live": "polite"}),
]


def ax_table(driver, what):
    nodes = ax_nodes(driver)
    for role, name, want in TABLE:
        hits = find(nodes, role, name)
        if not check(len(hits) == 1, f"{what}: one {role} named {name!r} ({len(hits)})"):
            continue
        n = hits[0]
        got = {}
        for key, value in want.items():
            if key == "description":
                got[key] = (n["description"] or "")[:len(value)]
            elif key == "value":
                got[key] = n["value"]
            else:
                got[key] = n["props"].get(key)
        check(got == want, f"{what}: {role} {name!r} {got}")


def field_status(driver):
    return run(driver, "return document.getElementById('FieldStatus').textContent.trim()")


def field_description(driver, name):
    return next((n["description"] for n in find(ax_nodes(driver), "spinbutton", name)), None)


def spin_values(driver):
    """The three fields' values as Chromium reports them (their aria-valuenow)."""
    nodes = ax_nodes(driver)
    return [next((n["value"] for n in find(nodes, "spinbutton", name)), None)
            for name in ("Halbachse a", "Halbachse b", "Verschiebung")]


# ---- the checks ----

def tree_and_values(driver):
    ax_table(driver, "tree")
    check(spin_values(driver) == [100, 70, 50], f"valuenow {spin_values(driver)}")
    edit1 = driver.find_element(By.ID, "Edit1")
    edit1.send_keys(Keys.CONTROL, "a")
    edit1.send_keys("200")
    browser.wait_for(lambda: spin_values(driver)[0] == 160)
    got = spin_values(driver)
    text = description(driver)
    check(got == [160, 70, 50] and text.startswith("Ellipse mit a 160, eingegeben 200, b 70"),
          f"a typed 200: valuenow {got}, description {text[:40]!r}")
    check(field_status(driver) == "200, verwendet 160",
          f"a typed 200: the value in use said ({field_status(driver)!r})")
    # The field's description follows once the focus has left it (a focused field's changed
    # description would be read whole again).
    run(driver, "document.getElementById('Edit2').focus()")
    said = field_description(driver, "Halbachse a")
    check(said == "200, verwendet 160. Halbachse a der Ellipse, 25 bis 160 Pixel",
          f"a typed 200: the field's description leads with the value in use ({said!r})")
    run(driver, "document.getElementById('Edit1').focus()")
    # Up from the typed 200 leaves the value in use, 160, as it was: the new text is said.
    edit1.send_keys(Keys.ARROW_UP)
    check(browser.wait_for(lambda: status(driver) == "160") and
          edit1.get_attribute("value") == "160",
          f"Up from a typed 200: the field's text {edit1.get_attribute('value')!r}, "
          f"heard {status(driver)!r}")
    run(driver, "document.getElementById('Edit2').focus()")
    said = field_description(driver, "Halbachse a")
    check(said == "Halbachse a der Ellipse, 25 bis 160 Pixel",
          f"the text the value in use again: the field's description the range alone ({said!r})")
    run(driver, "document.getElementById('Edit1').focus()")
    edit1.send_keys(Keys.CONTROL, "a")
    edit1.send_keys("100")
    browser.wait_for(lambda: spin_values(driver)[0] == 100)
    # The parts drawn, after each check box.
    for selector, want in (("#CheckBox3 input", "Gezeichnet ist nur die Kurve."),
                           ("#CheckBox1 input", "Gezeichnet ist nur der Boden."),
                           ("#CheckBox3 input", "Gezeichnet ist nur die Ellipse mit M, F, P"),
                           ("#CheckBox1 input", "Gezeichnet sind Kurve und Ellipse")):
        driver.find_element(By.CSS_SELECTOR, selector).click()
        text = description(driver)
        check(want in text, f"after {selector}: the description says {want!r}")


def spinner_clicks(driver):
    """element.click() on an arrow (what assistive technology sends) steps once with one pass;
    a mouse's press and click together step once too."""
    run(driver, "document.getElementById('Edit1').focus()")
    for selector, want in (("#UpDown1 button:first-child", "101"),
                           ("#UpDown1 button:last-child", "100"),
                           ("#UpDown3 button:last-child", "49")):
        n = passes(driver)
        run(driver, "document.querySelector(arguments[0]).click()", selector)
        field = driver.find_element(By.ID, "Edit" + selector[7])
        check(field.get_property("value") == want and passes(driver) == n + 1,
              f"click() on {selector}: {field.get_property('value')}, "
              f"{passes(driver) - n} pass")
    n = passes(driver)
    driver.find_element(By.CSS_SELECTOR, "#UpDown3 button:first-child").click()
    # A second step would come with the click's own event or a frame after it.
    browser.wait_for(lambda: passes(driver) > n)
    browser.frames_pass(driver, 3)
    value = driver.find_element(By.ID, "Edit3").get_property("value")
    check(value == "50" and passes(driver) == n + 1,
          f"a mouse click on d erhöhen: {value}, {passes(driver) - n} pass")
    focus = run(driver, "return document.activeElement.id")
    check(focus == "Edit1", f"the arrows leave the focus where it was ({focus})")


def announcements(driver):
    """The status line after start, stop, reset and a cleared trace, the focus left alone; the
    drawing's description says whether it runs, and not new words every tick."""
    button1 = driver.find_element(By.ID, "Button1")
    button1.click()
    said = browser.wait_for(lambda: status(driver) == "Simulation läuft.")
    check(said, f"start: status {status(driver)!r}")
    browser.wait_for(lambda: description(driver).endswith("Die Ellipse rollt."))
    first = description(driver)
    # 40 ticks on and frames shown: words that followed the ticks would have changed.
    ticks = lambda: run(driver, "return kurvolantProbe.stats().ticks")
    since = ticks()
    browser.wait_for(lambda: ticks() >= since + 40)
    browser.frames_pass(driver, 2)
    check(first.endswith("Die Ellipse rollt.") and description(driver) == first,
          f"running: the description says so and stays ({first[-30:]!r})")
    check(run(driver, "return document.activeElement.id") == "Button1", "start: focus stays")
    edit2 = driver.find_element(By.ID, "Edit2")
    run(driver, "arguments[0].focus()", edit2)
    edit2.send_keys(Keys.ARROW_UP)
    check(browser.wait_for(lambda: status(driver) == "Neue Werte. Die Kurve beginnt neu."),
          f"a step while it runs: {status(driver)!r}")
    button1.click()
    # Stopped, the curve in words follows the sentence in the same text.
    check(browser.wait_for(lambda: status(driver).startswith("Simulation angehalten. Die Kurve ist "
                                                             "eine glatte Welle.")) and
          "P ist jetzt bei x " in status(driver),
          f"stop: status {status(driver)!r}")
    stopped = description(driver)
    check("Angehalten. Die Ellipse berührt den Boden bei " in stopped,
          f"stopped: the description says where it stands ({stopped[-50:]!r})")
    check("Die Kurve ist eine glatte Welle." in stopped and "P ist jetzt bei x " in stopped,
          f"stopped: the description ends with the curve in words ({stopped[-80:]!r})")
    driver.find_element(By.ID, "Button2").click()
    check(browser.wait_for(lambda: status(driver) == "Zurückgesetzt. Die Ellipse steht am "
                           "Anfang, die Kurve ist gelöscht."),
          f"reset: status {status(driver)!r}")
    check(run(driver, "return document.activeElement.id") == "Button2", "reset: focus stays")
    # The same sentence again, later: a text of its own for the live region (Orca drops a text
    # inserted as it was last time), read as the same words.
    before = run(driver, "return document.getElementById('Status').textContent")
    # Past the time in which the same text is taken for a spinner held down.
    run(driver, "window.kvHeld = performance.now()")
    browser.wait_for(lambda: run(driver, "return performance.now() - window.kvHeld") > 2100)
    driver.find_element(By.ID, "Button2").click()
    again = run(driver, "return document.getElementById('Status').textContent")
    check(again != before and again.strip() == before.strip(),
          f"reset again: the live region's text changed ({before!r} -> {again!r}), its words not")
    edit2.send_keys(Keys.ARROW_DOWN)
    nodes = ax_nodes(driver)
    live = [n for n in nodes if n["role"] == "status"]
    check(len(live) == 1 and live[0]["props"].get("live") == "polite",
          "the status line is a polite live region")


def description_once(driver, site):
    """Orca reads the focused drawing's description whenever it changes: while the drawing has
    the focus, its own keys change no description it reports (their sentence and the slider's
    value say what happened), and when the focus leaves, the description is back and current."""
    browser.load(driver, site + "index.html")
    run(driver, "document.getElementById('PaintBox1').focus()")
    slider = lambda: find(ax_nodes(driver), "slider",
                          "Die rollende Ellipse und die Kurve ihres Punkts P")[0]
    at_focus = slider()["description"]
    check(at_focus == description(driver) and at_focus.startswith("Ellipse mit a 100"),
          f"the focused drawing's description: {at_focus[:40]!r}")
    ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
    changed = description(driver)
    check(changed != at_focus and not slider()["description"] and slider()["value"] == 1,
          f"a step on the focused drawing: the description changed ({changed != at_focus}), "
          f"none reported while focused {slider()['description']!r}, value {slider()['value']}")
    ActionChains(driver).send_keys(Keys.TAB).perform()
    check(slider()["description"] == changed,
          "the focus gone: the drawing's description is back, with the step")


def restart(driver, site):
    """A roll that runs off the drawing's right edge begins again, and says so."""
    browser.load(driver, site + "index.html?a=160&b=160&ticks=280")
    driver.find_element(By.ID, "Button1").click()
    said = browser.wait_for(
        lambda: status(driver) == "Die Ellipse ist rechts hinausgerollt und beginnt von vorn.")
    check(said, f"a roll that begins again: {status(driver)!r}")
    driver.find_element(By.ID, "Button1").click()


def drawing_focus(driver, site):
    """The drawing after "Zurücksetzen" in the tab order, its focus visible; the menu key and
    Shift+F10 on it open the picture menu; Ctrl+C on it puts the frame on the clipboard."""
    browser.load(driver, site + "index.html")
    button2 = driver.find_element(By.ID, "Button2")
    run(driver, "arguments[0].focus()", button2)
    order = []
    for _ in range(3):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        order.append(run(driver, "return document.activeElement.closest('[id]').id"))
    check(order == ["PaintBox1", "MenuButton", "Keys"], f"tab order after Zurücksetzen: {order}")
    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
    ring = run(driver, """const c = document.getElementById('PaintBox1');
        const s = getComputedStyle(c);
        return [document.activeElement.id, c.matches(':focus-visible'), s.outlineStyle,
                s.outlineWidth, s.outlineColor];""")
    check(ring == ["PaintBox1", True, "solid", "3px", "rgb(11, 87, 208)"],
          f"the drawing's focus ring: {ring}")
    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    opened = run(driver, "return !document.getElementById('FrameMenu').hidden && document.activeElement.id")
    check(opened == "SaveImage", f"Shift+F10 on the drawing: the menu, focus {opened}")
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    back = run(driver, "return document.activeElement.id")
    check(back == "PaintBox1", f"Escape: the focus back on the drawing ({back})")
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "key": "ContextMenu", "code": "ContextMenu",
            "windowsVirtualKeyCode": 93, "nativeVirtualKeyCode": 93})
    opened = run(driver, "return !document.getElementById('FrameMenu').hidden && document.activeElement.id")
    check(opened == "SaveImage", f"the menu key on the drawing: the menu, focus {opened}")
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": site.rstrip("/").rsplit("/", 1)[0],
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    downloads = os.path.join(OUT, "a11y-downloads")
    os.makedirs(downloads, exist_ok=True)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
    check(browser.wait_for(lambda: status(driver) == "kurvolant-a100-b70-d50.png gespeichert."),
          f"Ctrl+S: {status(driver)!r}")
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
    said = browser.wait_for(lambda: status(driver) == "Bild kopiert.")
    check(said, f"Ctrl+C on the drawing: {status(driver)!r}")
    if said:
        size = driver.execute_async_script("""const done = arguments[arguments.length - 1];
            navigator.clipboard.read().then(async (items) => {
              const blob = await items[0].getType('image/png');
              const image = await createImageBitmap(blob);
              done([image.width, image.height]);
            }, (e) => done(String(e)));""")
        w, h, _ = browser.canvas(driver)
        check(size == [w, h], f"the clipboard holds the frame as PNG: {size}, canvas {w}x{h}")




def rgb(text):
    return [int(float(v)) for v in text[text.index("(") + 1:text.index(")")].split(",")[:3]]


def contrast(driver):
    """Borders and focus rings against what is around them at least 3:1, text and the menu's
    highlight 4.5:1, from the colours the page computes; the check box's outline from its pixels."""
    strip, white = [240, 240, 240], [255, 255, 255]
    styles = run(driver, """const s = (sel, p) => getComputedStyle(document.querySelector(sel))[p];
        return {edit: s('#Edit1', 'borderTopColor'), arrow: s('#UpDown1 button', 'borderTopColor'),
                arrowText: s('#UpDown1 button', 'color'), arrowFace: s('#UpDown1 button', 'backgroundColor'),
                menuButton: s('#MenuButton', 'borderTopColor'), keys: s('#Keys summary', 'borderTopColor'),
                label: s('#Label1', 'color'), push: s('#Button1', 'color'),
                pushFace: s('#Button1', 'backgroundColor')};""")
    ring = [11, 87, 208]
    rows = [("field border / strip", rgb(styles["edit"]), strip, 3),
            ("arrow border / strip", rgb(styles["arrow"]), strip, 3),
            ("arrow / its face", rgb(styles["arrowText"]), rgb(styles["arrowFace"]), 3),
            ("menu button border / drawing", rgb(styles["menuButton"]), white, 3),
            ("keys button border / drawing", rgb(styles["keys"]), white, 3),
            ("focus ring / strip", ring, strip, 3), ("focus ring / drawing", ring, white, 3),
            ("focus ring / page", ring, [212, 212, 212], 3),
            ("caption / strip", rgb(styles["label"]), strip, 4.5),
            ("push button text / face", rgb(styles["push"]), rgb(styles["pushFace"]), 4.5)]
    # The menu's highlight: its entry focused.
    run(driver, "document.getElementById('MenuButton').click()")
    hl = run(driver, """const s = getComputedStyle(document.activeElement);
        return [s.color, s.backgroundColor];""")
    run(driver, "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}));"
                "document.getElementById('FrameMenu').hidden = true;")
    rows.append(("menu highlight text", rgb(hl[0]), rgb(hl[1]), 4.5))
    # What the browser draws itself: the unchecked box's outline (its darkest pixel) and the
    # push button's border (the darkest of its left edge), from screenshots.
    run(driver, "document.querySelector('#CheckBox1 input').checked = false")
    for what, selector, edge in (("unchecked box outline / strip", "#CheckBox1 .box", False),
                                 ("push button border / strip", "#Button1", True)):
        png = os.path.join(OUT, "a11y-" + selector.strip("#").replace(" ", "-") + ".png")
        driver.find_element(By.CSS_SELECTOR, selector).screenshot(png)
        w, h, data = browser.png_rgba(png)
        pixels = [data[4 * (y * w + x):4 * (y * w + x) + 3]
                  for y in range(h) for x in (range(2) if edge else range(w))]
        rows.append((what, list(min(pixels, key=browser.luminance)), strip, 3))
    run(driver, "document.querySelector('#CheckBox1 input').checked = true")
    for what, fg, bg, least in rows:
        r = browser.contrast(fg, bg)
        check(r >= least, f"contrast {what}: {r:.2f}:1 (at least {least}:1)")
    # The arrows and the drawn box in the default colours and in a dark forced-colour scheme:
    # their lightest and darkest pixels apart by at least 3:1.
    for scheme, features in (("default", []), ("forced dark", [
            {"name": "forced-colors", "value": "active"},
            {"name": "prefers-color-scheme", "value": "dark"}])):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
        driver.find_element(By.ID, "Panel1").screenshot(os.path.join(OUT, f"a11y-strip-{scheme}.png"))
        for selector in ("#UpDown1 button:first-child", "#UpDown1 button:last-child",
                         "#CheckBox1 .box"):
            png = os.path.join(OUT, "a11y-part.png")
            driver.find_element(By.CSS_SELECTOR, selector).screenshot(png)
            w, h, data = browser.png_rgba(png)
            pixels = [data[i:i + 3] for i in range(0, len(data), 4)]
            r = browser.contrast(min(pixels, key=browser.luminance), max(pixels, key=browser.luminance))
            check(r >= 3, f"contrast {scheme}: {selector} drawn at {r:.2f}:1")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


# What Lighthouse's performance score rests on that the page and its server decide: no layout
# shift, nothing holding back the first paint, a small download, compressed text, long-kept files.
# The score itself depends on the machine's speed: it is printed, not checked.
PERFORMANCE_AUDITS = ["cumulative-layout-shift", "render-blocking-resources", "total-byte-weight",
                      "uses-text-compression", "uses-long-cache-ttl"]


def lighthouse(url, preset, what):
    """Lighthouse's four categories: accessibility, best practices and SEO must be 100, and the
    audits above pass."""
    out = os.path.join(OUT, f"lighthouse-{what}.json")
    args = [os.path.join(MODULES, ".bin", "lighthouse"), url,
            "--only-categories=performance,accessibility,best-practices,seo",
            "--chrome-flags=--headless=new --no-sandbox", "--output=json", f"--output-path={out}",
            "--quiet"]
    if preset:
        args.append(f"--preset={preset}")
    env = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
    if not check(done.returncode == 0 and os.path.exists(out),
                 f"lighthouse {what} ran ({done.stderr.strip()[-300:]})"):
        return
    with open(out) as f:
        report = json.load(f)
    scores = {k: round(v["score"] * 100) for k, v in report["categories"].items()}
    browser.say(f"     lighthouse {report['lighthouseVersion']} {what}: {scores}")
    for category in ("accessibility", "best-practices", "seo"):
        refs = {r["id"] for r in report["categories"][category]["auditRefs"]}
        failed = [k for k, a in report["audits"].items()
                  if k in refs and a.get("score") is not None and a["score"] < 1]
        check(scores.get(category) == 100, f"lighthouse {what}: {category} "
                                           f"{scores.get(category)}, failing {failed}")
    for name in PERFORMANCE_AUDITS:
        audit = report["audits"][name]
        if audit.get("scoreDisplayMode") == "error":
            # Lighthouse 12.2.3 cannot read every trace of Debian's newer Chromium; the same
            # question is put to Chromium itself in offline_e2e.py.
            browser.say(f"     lighthouse {what}: {name} not run ({audit.get('errorMessage')})")
            continue
        check(audit.get("score") == 1,
              f"lighthouse {what}: {name} {audit.get('score')} {audit.get('displayValue', '')}")


def design_size(site):
    driver = browser.start_browser(1, 1006, 560)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1006, "height": 560, "deviceScaleFactor": 1, "mobile": False})
        browser.load(driver, site + "index.html")
        axe(driver, "1006x560")
        run(driver, "document.getElementById('Keys').open = true")
        axe(driver, "1006x560, the keys shown")
        run(driver, "document.getElementById('Keys').open = false")
        run(driver, "document.getElementById('MenuButton').click()")
        axe(driver, "1006x560, the menu open")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        tree_and_values(driver)
        spinner_clicks(driver)
        announcements(driver)
        contrast(driver)
        restart(driver, site)
        description_once(driver, site)
        drawing_focus(driver, site)
        errors = browser.console_errors(driver)
        check(not errors, f"no console error {errors if errors else ''}")
    finally:
        driver.quit()


def phone(site):
    driver = browser.start_browser(3, device=(390, 844, True))
    try:
        browser.load(driver, site + "index.html")
        axe(driver, "phone 390x844")
        ax_table(driver, "phone tree")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT, SITE_DIR)[0],
                            os.path.join(OUT, "a11y-server.log"))
    site = server.url + os.path.basename(SITE_DIR) + "/"
    try:
        # Each its own browser (Lighthouse starts its own): side by side, the longest first.
        browser.side_by_side(lambda name, run, *args: run(*args), [
            ("lighthouse mobile", lighthouse, site + "index.html", None, "mobile"),
            ("lighthouse desktop", lighthouse, site + "index.html", "desktop", "desktop"),
            ("1006x560", design_size, site), ("phone", phone, site)])
    finally:
        server.close()
    return browser.finish("a11y e2e")


if __name__ == "__main__":
    sys.exit(main())
