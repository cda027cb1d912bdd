#!/usr/bin/python3
"""web_e2e.py PROGRAM OUT [PART...]: the page (build-web/site/) in headless Chromium against the desktop
program PROGRAM's pictures (kurvolant --export). The scene at the design's size (1006 x 560 CSS
pixels) at device pixel ratios 1, 1.25, 1.5 and 2: its scale by the fit and its first frames for
three sets of values, the frames after N ticks, the click-through of the controls,
the strip's layout, a ratio change, the pictures saved from the menu; no console error, no
request outside the site's folder. Screens and pictures go to OUT. Exits 1 on any failure."""
import math
import os
import shutil
import subprocess
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

PROGRAM, OUT = sys.argv[1], sys.argv[2]
# Further arguments pick parts by name (pixels, clicks, pictures); none: all of them.
PARTS = sys.argv[3:] or ["pixels", "clicks", "pictures"]
check = browser.check


export = browser.Exports(PROGRAM, OUT)






def fitted_scale(driver, what):
    """The page's scale, checked against the fit of the scene into its box."""
    g = browser.scene(driver)
    want = browser.fit_scale(g["box"], g["ratio"])
    check(g["scale"] == want, f"{what}: scale {g['scale']}, the fit of its box {want}")
    return g["scale"]


def design_view(driver, ratio=1, width=1006, height=560):
    """The viewport at the design's size (or the width and height given) at that ratio."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": ratio,
                            "mobile": False})


def passes(driver):
    return driver.execute_script("return kurvolantProbe.passes()")


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def clean_session(driver, server, site, what):
    """No console error, every request inside the site's folder."""
    errors = browser.console_errors(driver)
    check(not errors, f"{what}: no console error {errors if errors else ''}")
    outside = [u for u in browser.requested_urls(driver)
               if not (u.startswith(site) or u.startswith("data:") or u.startswith("blob:"))]
    check(not outside, f"{what}: no request outside the site {outside if outside else ''}")


VALUES = [dict(), dict(a=120, b=40, d=160), dict(a=25, b=25, d=0)]


# At 1.25 the design's 1006 CSS pixels are 1257.5 device pixels and at 1.5 its 497 are 745.5:
# the scene at that scale (1258 and 746 pixels) does not fit, a step or so below does.
RATIOS = [(1, 1), (1.25, 1.234375), (1.5, 1.484375), (2, 2)]


def pixel_matrix(server, site, ratio, scale):
    driver = browser.start_browser(ratio)
    try:
        design_view(driver, ratio)
        for values in VALUES:
            browser.load(driver, site + "index.html" + browser.query(**values))
            check(fitted_scale(driver, f"ratio {ratio}") == scale,
                  f"ratio {ratio}: the design's box at scale {scale}")
            browser.same_frame(driver, export(scale, **values), f"ratio {ratio} first frame {values}")
        for ticks in (1, 137, 1500):
            if ratio not in (1, 2) and ticks != 137:
                continue
            browser.load(driver, site + "index.html" + browser.query(ticks=ticks))
            browser.same_frame(driver, export(scale, ticks=ticks), f"ratio {ratio} after {ticks} ticks")
        clean_session(driver, server, site, f"ratio {ratio}")
    finally:
        driver.quit()


def rect_in_panel(driver, element_id):
    return run(driver, f"""
        const p = document.getElementById('Panel1').getBoundingClientRect();
        const r = document.getElementById('{element_id}').getBoundingClientRect();
        return [r.left - p.left, r.top - p.top, r.width, r.height];""")


def strip_layout(driver):
    expected = {"Edit1": [112, 16, 49, 24], "UpDown1": [161, 16, 16, 24],
                "Edit2": [296, 16, 49, 24], "UpDown2": [345, 16, 16, 24],
                "Edit3": [480, 16, 49, 24], "UpDown3": [529, 16, 16, 24],
                "CheckBox1": [576, 10, 137, 17], "CheckBox3": [576, 29, 129, 17],
                "Button1": [720, 16, 113, 25], "Button2": [848, 16, 113, 25]}
    for element_id, want in expected.items():
        got = rect_in_panel(driver, element_id)
        check(got == want, f"strip: {element_id} at {got}, designed {want}")
    for element_id, x in (("Label1", 16), ("Label2", 200), ("Label3", 384)):
        got = rect_in_panel(driver, element_id)[:2]
        check(got == [x, 20], f"strip: {element_id} at {got}")
    panel = run(driver, """const p = document.getElementById('Panel1');
        const r = p.getBoundingClientRect(), f = document.getElementById('Form1').getBoundingClientRect();
        return [r.left - f.left, r.top - f.top, r.width, r.height, getComputedStyle(p).backgroundColor];""")
    check(panel == [0, 497, 1006, 63, "rgb(240, 240, 240)"], f"strip: Panel1 {panel}")
    texts = run(driver, """return ['Label1','Label2','Label3','CheckBox1','CheckBox3','Button1','Button2']
        .map(id => document.getElementById(id).textContent.trim());""")
    check(texts == ["Halbachse a", "Halbachse b", "Verschiebung", "Kurve zeichnen",
                    "Ellipse zeichnen", "Simulation", "Zurücksetzen"], f"strip: texts {texts}")
    tied = run(driver, """return ['Edit1','Edit2','Edit3'].map(id => document.getElementById(id).labels[0].textContent)
        .concat(['CheckBox1','CheckBox3'].map(id => document.querySelector('#' + id + ' input').labels[0].textContent));""")
    check(tied == ["Halbachse a", "Halbachse b", "Verschiebung", "Kurve zeichnen",
                   "Ellipse zeichnen"], f"labels tied to their fields: {tied}")
    kinds = run(driver, """return [document.documentElement.lang, document.title,
        document.getElementById('Button1').tagName, document.getElementById('Button2').tagName,
        getComputedStyle(document.getElementById('PaintBox1')).imageRendering];""")
    check(kinds == ["de", "Kurvolant", "BUTTON", "BUTTON", "pixelated"], f"page: {kinds}")


def narrow_strip(driver):
    """A narrower page: the strip keeps its one band, every control inside and apart; the
    drawing area inside its box; one pass."""
    before = passes(driver)
    for width in (900, 800):
        design_view(driver, 1, width, 700)  # room below the window: no scroll bar
        browser.wait_for(lambda: run(driver, "return document.documentElement.clientWidth") == width)
        browser.wait_for(lambda: passes(driver) > before)
        browser.frames_pass(driver, 3)  # a second pass would come with a frame's resize events
        check(passes(driver) == before + 1, f"narrow {width}: one pass ({passes(driver) - before})")
        before = passes(driver)
        boxes = run(driver, """const p = document.getElementById('Panel1').getBoundingClientRect();
            return ['Label1','Edit1','UpDown1','Label2','Edit2','UpDown2','Label3','Edit3','UpDown3',
                    'CheckBox1','Button1','Button2'].map(id => {
              const r = document.getElementById(id).getBoundingClientRect();
              return [r.left - p.left, r.right - p.left, r.top - p.top, r.bottom - p.top]; });""")
        strip = run(driver, """const r = document.getElementById('Panel1').getBoundingClientRect();
            return [r.width, r.height];""")
        inside = all(0 <= b[0] and b[1] <= strip[0] and 0 <= b[2] and b[3] <= 63 for b in boxes)
        check(strip == [width, 63] and inside, f"narrow {width}: strip {strip}, controls inside")
        row = boxes[:10]
        check(all(row[i][1] <= row[i + 1][0] for i in range(len(row) - 1)),
              f"narrow {width}: fields and check boxes apart, in order")
        b1, b2 = boxes[10], boxes[11]
        check(b1[1] <= b2[0] or b1[3] <= b2[2], f"narrow {width}: buttons apart")
        # The whole scene, smaller: the drawing no longer follows the window's width.
        scale = fitted_scale(driver, f"narrow {width}")
        w, h, _ = browser.canvas(driver)
        check((w, h) == (math.ceil(1006 * scale), math.ceil(497 * scale)),
              f"narrow {width}: canvas {w}x{h}, the scene at scale {scale}")
        held = run(driver, """const s = document.getElementById('Scene').getBoundingClientRect();
            const c = document.getElementById('PaintBox1').getBoundingClientRect();
            return s.left <= c.left && c.right <= s.right + 0.5 && s.top <= c.top &&
                   c.bottom <= s.bottom + 0.5 && c.width > 0;""")
        check(held, f"narrow {width}: the drawing inside the scene box")
    design_view(driver)
    browser.wait_for(lambda: passes(driver) > before)


def focus_and_tabs(driver):
    state = run(driver, """const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd];""")
    check(state == ["Edit1", 0, 3], f"focus starts in Edit1 with its text selected: {state}")
    order = []
    for _ in range(6):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        order.append(run(driver, "return document.activeElement.closest('[id]').id"))
    check(order == ["Edit2", "Edit3", "CheckBox1", "CheckBox3", "Button1", "Button2"],
          f"tab order {order}")


def spinners(driver):
    edit2 = driver.find_element(By.ID, "Edit2")
    edit2.click()
    before = passes(driver)
    edit2.send_keys(Keys.ARROW_UP)
    check(edit2.get_property("value") == "71" and passes(driver) == before + 1,
          f"arrow up in Halbachse b: {edit2.get_property('value')}, one pass")
    edit2.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN)
    check(edit2.get_property("value") == "69", f"two arrows down: {edit2.get_property('value')}")
    driver.find_element(By.CSS_SELECTOR, "#UpDown2 button:first-child").click()
    check(edit2.get_property("value") == "70", f"the spinner's up button: {edit2.get_property('value')}")
    edit3 = driver.find_element(By.ID, "Edit3")
    edit3.send_keys(Keys.CONTROL, "a")
    edit3.send_keys("160")
    before = passes(driver)
    edit3.send_keys(Keys.ARROW_UP)
    check(edit3.get_property("value") == "160" and passes(driver) == before,
          "arrow up at 160: no wrap, no change, no pass")
    edit1 = driver.find_element(By.ID, "Edit1")
    edit1.send_keys(Keys.CONTROL, "a")
    edit1.send_keys("25")
    edit1.send_keys(Keys.ARROW_DOWN)
    check(edit1.get_property("value") == "25", "arrow down at 25: no wrap")
    edit1.send_keys("x")  # "25x": not a plain number, the spinner starts from its position
    edit1.send_keys(Keys.ARROW_UP)
    check(edit1.get_property("value") == "26", f"a typed text: from the position, {edit1.get_property('value')}")


# When the click reached the page (the roll's clock starts in its handler), by the page's clock:
# the driver's own delays are no part of the span the ticks are counted in.
MARK_CLICK = """window.kvClickedAt = null;
document.addEventListener('click', () => { window.kvClickedAt = performance.now(); },
                          {capture: true, once: true});"""
ROLLED_SINCE_CLICK = """return window.kvClickedAt !== null &&
    performance.now() - window.kvClickedAt >= arguments[0] &&
    kurvolantProbe.stats().frames >= arguments[1];"""
TICKS_SINCE_CLICK = """return [kurvolantProbe.stats().ticks,
                                (performance.now() - window.kvClickedAt) / 1000];"""


def hidden_tab(driver):
    """A hidden tab stands still and goes on without catching up. Headless Chromium keeps
    background tabs visible, so the page is told it is hidden as the browser would tell it.
    Spans are the page's own clock, so that a slow driver neither adds ticks nor hides them."""
    set_hidden = """
        if (arguments[0]) Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        else delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));"""
    ticks = lambda: driver.execute_script("return kurvolantProbe.stats().ticks")
    # Read in the same script: no display frame in between.
    before = driver.execute_script(set_hidden + "\nreturn kurvolantProbe.stats().ticks;", True)
    # 50 ticks' time, and display frames enough for a running loop to have run them.
    span = browser.frames_pass(driver, 10, 500) / 1000
    during = ticks()
    check(during == before, f"hidden tab: stands still ({during - before} ticks in {span:.2f} s)")
    n = passes(driver)
    # Read in the same script: the roll's next display frame may run ticks, each a pass of its own.
    shown, since = driver.execute_script(
        set_hidden + "\nreturn [kurvolantProbe.passes(), performance.now()];", False)
    check(shown == n + 1, "shown again: one pass, as a restored window's repaint")
    browser.wait_for(lambda: ticks() > during and browser.page_now(driver) - since >= 300)
    after, span = driver.execute_script(
        "return [kurvolantProbe.stats().ticks, (performance.now() - arguments[0]) / 1000]", since)
    # Catching up would add the hidden half second's ticks to those of the clock.
    check(0 < after - during <= span * 100 + 20,
          f"shown again: goes on without catching up ({after - during} ticks in {span:.2f} s)")


def click_through(server, site, downloads):
    driver = browser.start_browser(1, downloads=downloads)
    try:
        design_view(driver)
        browser.load(driver, site + "index.html")
        check(passes(driver) == 1, f"load: one pass ({passes(driver)})")
        strip_layout(driver)
        focus_and_tabs(driver)
        first = export()
        browser.same_frame(driver, first, "first frame")

        button1 = driver.find_element(By.ID, "Button1")
        run(driver, MARK_CLICK)
        frames = driver.execute_script("return kurvolantProbe.stats().frames")
        button1.click()
        check(button1.text == "Abbruch", f"Simulation: the button reads {button1.text}")
        # 0.6 s of the page's clock from the click, with frames shown since.
        browser.wait_for(lambda: run(driver, ROLLED_SINCE_CLICK, 600, frames + 3))
        ticks, elapsed = run(driver, TICKS_SINCE_CLICK)
        # By the clock: never more ticks than 10 ms steps have passed, most of them run.
        check(0.5 * elapsed * 100 <= ticks <= elapsed * 100 + 1,
              f"Simulation: {ticks} ticks in {elapsed:.2f} s")
        check(browser.canvas(driver)[2] != first[2], "Simulation: the picture moves")
        stats = driver.execute_script("return kurvolantProbe.stats()")
        # The first frame was whole; each frame since puts only what its passes changed.
        per_frame = (stats["uploaded"] - 1006 * 497) / (stats["frames"] - 1)
        check(per_frame < 0.25 * 1006 * 497,
              f"Simulation: {per_frame:.0f} pixels put on the canvas per frame of {1006 * 497}")
        hidden_tab(driver)
        button1.click()
        check(button1.text == "Simulation", f"Abbruch: the button reads {button1.text}")
        stopped = browser.canvas(driver)[2]
        n = passes(driver)
        browser.frames_pass(driver, 10, 300)  # 30 ticks' time, frames that would show them
        check(browser.canvas(driver)[2] == stopped and passes(driver) == n,
              "Abbruch: the picture stands still")

        # The curve of that run, hidden and shown by its check box.
        curve = driver.find_element(By.CSS_SELECTOR, "#CheckBox1 input")
        curve.click()
        check(browser.canvas(driver)[2] != stopped and passes(driver) == n + 1,
              "Kurve zeichnen off: the curve goes, one pass")
        curve.click()
        check(browser.canvas(driver)[2] == stopped, "Kurve zeichnen on: the curve is back")

        # Typing 120 into Halbachse a: every change clears the trace.
        edit1 = driver.find_element(By.ID, "Edit1")
        edit1.send_keys(Keys.CONTROL, "a")
        n = passes(driver)
        edit1.send_keys("120")
        check(passes(driver) == n + 3, f"typing 120: a pass per change ({passes(driver) - n})")
        check(driver.execute_script("return kurvolantProbe.traceCount()") == 1,
              "typing 120: the trace is cleared")
        cleared = browser.canvas(driver)[2]
        curve.click()
        check(browser.canvas(driver)[2] == cleared, "typing 120: no curve left to hide")
        curve.click()

        driver.find_element(By.ID, "Button2").click()
        browser.same_frame(driver, export(a=120), "Zurücksetzen: the first frame of a = 120")
        spinners(driver)
        narrow_strip(driver)
        clean_session(driver, server, site, "click-through")
    finally:
        driver.quit()


def toggles_and_pictures(server, site, downloads):
    """The check boxes against the program's pictures; a ratio change; the menu's pictures."""
    driver = browser.start_browser(1, downloads=downloads)
    try:
        design_view(driver)
        browser.load(driver, site + "index.html" + browser.query(ticks=137))
        browser.same_frame(driver, export(ticks=137), "after 137 ticks")
        curve = driver.find_element(By.CSS_SELECTOR, "#CheckBox1 input")
        ellipse = driver.find_element(By.CSS_SELECTOR, "#CheckBox3 input")
        curve.click()
        browser.same_frame(driver, export(ticks=137, curve=False), "Kurve zeichnen off")
        curve.click()
        browser.same_frame(driver, export(ticks=137), "Kurve zeichnen on again")
        ellipse.click()
        browser.same_frame(driver, export(ticks=137, ellipse=False), "Ellipse zeichnen off")
        ellipse.click()
        browser.same_frame(driver, export(ticks=137), "Ellipse zeichnen on again")

        # A zoom to 200 %: the ratio changes and the page's size with it; the scene is drawn at
        # the scale that fits its box at the new ratio. The browser's
        # emulation changes the ratio without an event of its own, so it comes first, then the
        # size, whose change the page hears.
        n = passes(driver)
        size = run(driver, "return [innerWidth, innerHeight]")
        for width, height in (size, (1100, 700)):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": width, "height": height, "deviceScaleFactor": 2,
                                    "mobile": False})
            browser.next_frames(driver)
        browser.wait_for(lambda: passes(driver) > n)
        browser.frames_pass(driver, 3)  # a second pass would come with a frame's resize events
        check(passes(driver) == n + 1, f"ratio 2: one pass ({passes(driver) - n})")
        scale = fitted_scale(driver, "ratio 2")
        browser.same_frame(driver, export(scale, ticks=137), f"ratio 2: redrawn at scale {scale}")

        ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()
        items = run(driver, """const m = document.getElementById('FrameMenu');
            return m.hidden ? [] : Array.from(m.querySelectorAll('[role^=menuitem]')).map(b => b.textContent);""")
        check(items == ["Bild speichern …", "Kurve als SVG speichern …", "Animation speichern …",
                        "Link kopieren",
                        "Vollbild", "Schritt vor", "Schritt zurück", "Zu Moment …",
                        "Nächste Scheitellage", "Vorige Scheitellage", "Kurve beschreiben", "Ton",
                        "Normal (1×)",
                        "Halb so schnell (½×)", "Ein Viertel so schnell (¼×)", "Deutsch", "English"],
              f"menu: {items}")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        driver.find_element(By.ID, "Button2").send_keys(Keys.SHIFT, Keys.F10)
        by_key = run(driver, "return !document.getElementById('FrameMenu').hidden && document.activeElement.id")
        check(by_key == "SaveImage", f"menu by Shift+F10 on a button: {by_key}")
        driver.find_element(By.ID, "SaveImage").click()
        png = os.path.join(downloads, "kurvolant-a100-b70-d50.png")
        if check(browser.wait_for_download(png), "Bild speichern: a PNG"):
            w, h, data = browser.png_rgba(png)
            cw, ch, shown = browser.canvas(driver)
            check((w, h) == (cw, ch) and browser.differing(data, shown) == 0,
                  f"Bild speichern: the frame as shown, {w}x{h}")
        # The SVG of a frame straight after its ticks is the program's, byte for byte.
        browser.load(driver, site + "index.html" + browser.query(a=120, ticks=137))
        ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()
        driver.find_element(By.ID, "SaveSvg").click()
        svg = os.path.join(downloads, "kurvolant-a120-b70-d50.svg")
        if check(browser.wait_for_download(svg), "Kurve als SVG speichern: an SVG"):
            want = os.path.join(OUT, "export-137.svg")
            subprocess.run([PROGRAM, "--export", want, "--a", "120", "--ticks", "137"], check=True)
            with open(svg, "rb") as got, open(want, "rb") as expected:
                check(got.read() == expected.read(),
                      "the SVG equals kurvolant --export x.svg --a 120 --ticks 137")
        clean_session(driver, server, site, "pictures")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "server.log"))
    site = server.url + "site/"
    folders = {}
    for part in ("clicks", "pictures"):
        folders[part] = os.path.join(OUT, "downloads-" + part)
        shutil.rmtree(folders[part], ignore_errors=True)  # a name taken makes the browser pick another
        os.makedirs(folders[part])
    # Each its own browser: side by side, the longest first.
    cases = [(part, run, (server, site, folders[part])) for part, run in
             (("clicks", click_through), ("pictures", toggles_and_pictures)) if part in PARTS]
    cases += [(f"ratio {ratio}", pixel_matrix, (server, site, ratio, scale))
              for ratio, scale in RATIOS if "pixels" in PARTS]
    try:
        browser.side_by_side(lambda name, run, args: run(*args), cases)
    finally:
        server.close()
    outside = [p for p in server.paths() if not p.startswith("/site/")]
    check(not outside, f"server: every request inside the site's folder {outside if outside else ''}")
    return browser.finish("web e2e")


if __name__ == "__main__":
    sys.exit(main())
