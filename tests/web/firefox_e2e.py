#!/usr/bin/python3
"""firefox_e2e.py PROGRAM OUT: the page (build-web/site/) in headless Firefox ESR, a second
engine, driven through its WebDriver BiDi (tests/web/firefox_bidi.py), against the desktop
program PROGRAM's pictures: the first frames at device pixel ratios 1 and 2 for three sets of
values and the frames after N ticks equal `kurvolant --export [--scale 2] [--ticks N]` pixel for
pixel; the click-through of the strip (start, stop, the check boxes against the program's
pictures, typing, reset, spinners); F8 from every control, a click giving the drawing the
keyboard, its keys' steps against the program's pictures after as many ticks; the curve explored by
Shift with the step keys, D and T (its ring, words and tone, browser.check_exploring); the
address after the changes opens the same frame; in
frames of 560x315 and 320x240 far down a long host page, the host keeps its place and focus and
nothing scrolls sideways. Logs and pictures go to OUT. Exits 1 on any failure."""
import os
import sys

import browser
from firefox_bidi import Firefox

PROGRAM, OUT = sys.argv[1], sys.argv[2]
check = browser.check
export = None  # browser.Exports, made in main
query = browser.query

VALUES = [dict(), dict(a=120, b=40, d=160), dict(a=25, b=25, d=0)]
UP, DOWN, CONTROL, SHIFT = "\ue013", "\ue015", "\ue009", "\ue008"
RIGHT, LEFT, PAGE_UP, PAGE_DOWN, HOME, ESCAPE, F8 = (
    "\ue014", "\ue012", "\ue00e", "\ue00f", "\ue011", "\ue00c", "\ue038")


def load(ff, url):
    ff.navigate(url)
    return check(ff.wait_for("document.documentElement.dataset.ready === '1'"),
                 f"loaded {url.rsplit('/', 1)[-1]}")


def same_frame(ff, expected, what):
    w, h, got = ff.canvas()
    ew, eh, want = expected
    if (w, h) != (ew, eh):
        return check(False, f"{what}: canvas {w}x{h}, the picture {ew}x{eh}")
    n = browser.differing(got, want)
    return check(n == 0, f"{what}: {w}x{h}, {n} pixels differ")


def passes(ff):
    return ff.evaluate("kurvolantProbe.passes()")


def value(ff, field):
    return ff.evaluate(f"document.getElementById('{field}').value")


def pixel_matrix(ff, site):
    for ratio in (1, 2):
        ff.viewport(1006, 560, ratio)
        for values in VALUES:
            load(ff, site + "index.html" + query(**values))
            scale = ff.evaluate("kurvolantProbe.scale()")
            check(scale == ratio and ff.evaluate("devicePixelRatio") == ratio,
                  f"ratio {ratio}: the design's box at scale {scale}")
            same_frame(ff, export(ratio, **values), f"ratio {ratio} first frame {values}")
        for ticks in (1, 137, 1500):
            load(ff, site + "index.html" + query(ticks=ticks))
            same_frame(ff, export(ratio, ticks=ticks), f"ratio {ratio} after {ticks} ticks")


def click_through(ff, site):
    ff.viewport(1006, 560, 1)
    load(ff, site + "index.html")
    check(passes(ff) == 1, f"load: one pass ({passes(ff)})")
    focus = ff.evaluate("""(() => { const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd]; })()""")
    check(focus == ["Edit1", 0, 3], f"focus starts in Edit1 with its text selected: {focus}")
    first = export()
    same_frame(ff, first, "first frame")

    # The span by the page's clock from when the click reached it, as in web_e2e.py.
    ff.evaluate("""window.kvClickedAt = null; document.addEventListener('click', () => {
        window.kvClickedAt = performance.now(); }, {capture: true, once: true})""")
    frames = ff.evaluate("kurvolantProbe.stats().frames")
    ff.click("#Button1")
    check(ff.evaluate("document.getElementById('Button1').textContent") == "Abbruch",
          "Simulation: the button reads Abbruch")
    ff.wait_for(f"""window.kvClickedAt !== null && performance.now() - window.kvClickedAt >= 600
        && kurvolantProbe.stats().frames >= {frames + 3}""")
    ticks, elapsed = ff.evaluate(
        "[kurvolantProbe.stats().ticks, (performance.now() - window.kvClickedAt) / 1000]")
    check(0 < ticks <= elapsed * 100 + 1, f"Simulation: {ticks} ticks in {elapsed:.2f} s")
    check(ff.canvas()[2] != first[2], "Simulation: the picture moves")
    ff.click("#Button1")
    check(ff.evaluate("document.getElementById('Button1').textContent") == "Simulation",
          "Abbruch: the button reads Simulation")
    stopped = ff.canvas()[2]
    n = passes(ff)
    ff.frames_pass(10, 300)  # 30 ticks' time, frames that would show them
    check(ff.canvas()[2] == stopped and passes(ff) == n, "Abbruch: the picture stands still")

    ff.click("#CheckBox1")
    check(ff.canvas()[2] != stopped and passes(ff) == n + 1,
          "Kurve zeichnen off: the curve goes, one pass")
    ff.click("#CheckBox1")
    check(ff.canvas()[2] == stopped, "Kurve zeichnen on: the curve is back")

    ff.click("#Edit1")
    ff.keys("a", CONTROL)
    n = passes(ff)
    ff.keys("120")
    check(passes(ff) == n + 3, f"typing 120: a pass per change ({passes(ff) - n})")
    check(ff.evaluate("kurvolantProbe.traceCount()") == 1, "typing 120: the trace is cleared")
    ff.click("#Button2")
    same_frame(ff, export(a=120), "Zurücksetzen: the first frame of a = 120")

    ff.click("#Edit2")
    n = passes(ff)
    ff.keys(UP)
    check(value(ff, "Edit2") == "71" and passes(ff) == n + 1,
          f"arrow up in Halbachse b: {value(ff, 'Edit2')}, one pass")
    ff.keys(DOWN + DOWN)
    check(value(ff, "Edit2") == "69", f"two arrows down: {value(ff, 'Edit2')}")
    ff.click("#UpDown2 button:first-child")
    check(value(ff, "Edit2") == "70", f"the spinner's up button: {value(ff, 'Edit2')}")
    ff.click("#UpDown3 button:last-child")
    check(value(ff, "Edit3") == "49", f"the spinner's down button: {value(ff, 'Edit3')}")
    focus = ff.evaluate("document.activeElement.id")
    check(focus == "Edit2", f"the spinner's buttons leave the focus in Edit2: {focus}")

    # The address follows the setting; opened again it gives the same frame.
    ff.click("#CheckBox3")
    link = ff.evaluate("location.href")
    check(link.endswith("index.html?a=120&b=70&d=49&no-ellipse"), f"the address: {link}")
    load(ff, link)
    same_frame(ff, export(a=120, d=49, ellipse=False), "the address opened again")


def toggles(ff, site):
    ff.viewport(1006, 560, 1)
    load(ff, site + "index.html" + query(ticks=137))
    for selector, name, drawn in (("#CheckBox1", "Kurve zeichnen", "curve"),
                                  ("#CheckBox3", "Ellipse zeichnen", "ellipse")):
        ff.click(selector)
        same_frame(ff, export(ticks=137, **{drawn: False}), f"{name} off")
        ff.click(selector)
        same_frame(ff, export(ticks=137), f"{name} on again")


# Every control the keyboard reaches, and the menu's entries (opened first).
CONTROLS = ["#Edit1", "#Edit2", "#Edit3", "#CheckBox1 input", "#CheckBox3 input", "#Button1",
            "#Button2", "#PaintBox1", "#MenuButton", "#Keys summary"]
MENU_ENTRIES = ["#SaveImage", "#SaveSvg", "#SaveAnimation", "#CopyLink", "#FullScreen", "#StepForward", "#StepBack",
                "#GoToMoment", "#NextAxisEnd", "#PreviousAxisEnd", "#DescribeCurve", "#Tone",
                "#Pace1", "#Pace2", "#Pace4",
                "#LanguageDe", "#LanguageEn"]


def running(ff):
    return ff.evaluate("document.getElementById('Button1').textContent") == "Abbruch"


def time_keys(ff, site):
    """F8 starts and stops from every control; a click on the drawing gives it the keyboard
    without a ring; its keys step (Right, Left, a presenter remote's Page Down and Page Up),
    start and stop (Space) and go home, each frame the program's after as many ticks."""
    ff.viewport(1006, 560, 1)
    load(ff, site + "index.html")
    for control in CONTROLS + MENU_ENTRIES + ["#MomentField"]:
        if control in MENU_ENTRIES:
            ff.evaluate("document.getElementById('MenuButton').click()")
        elif control == "#MomentField":
            ff.evaluate("document.getElementById('MenuButton').click(); "
                        "document.getElementById('GoToMoment').click()")
        ff.evaluate(f"document.querySelector('{control}').focus()")
        fields = ff.evaluate("['Edit1', 'Edit2', 'Edit3'].map(i => document.getElementById(i).value)")
        ff.keys(F8)
        started = running(ff)
        ff.keys(F8)
        stopped = not running(ff)
        state = ff.evaluate(f"""[document.activeElement === document.querySelector('{control}'),
            ['Edit1', 'Edit2', 'Edit3'].map(i => document.getElementById(i).value)]""")
        check(started and stopped and state == [True, fields],
              f"F8 on {control}: starts {started}, stops {stopped}, focus and fields kept {state}")
        ff.keys(ESCAPE)
        ff.evaluate("document.getElementById('FrameMenu').hidden = true; "
                    "document.getElementById('MomentBox').hidden = true")

    load(ff, site + "index.html")
    ff.click("#PaintBox1")
    state = ff.evaluate("""[document.activeElement.id,
        document.getElementById('PaintBox1').matches(':focus-visible')]""")
    check(state == ["PaintBox1", False], f"a click on the drawing: focus, no ring {state}")
    ff.keys(" ")
    started = running(ff)
    ff.keys(" ")
    check(started and not running(ff), "Space on the drawing: starts, then stops")
    ff.keys("7")
    check(value(ff, "Edit1") == "100", f"a 7 typed on the drawing: a = {value(ff, 'Edit1')}")
    load(ff, site + "index.html")
    ff.evaluate("document.getElementById('PaintBox1').focus()")
    for keys, name, k in ((RIGHT * 3, "Right x3", 3), (PAGE_DOWN, "Page Down", 4),
                          (PAGE_UP, "Page Up", 3), (LEFT, "Left", 2), (HOME, "Home", 0)):
        n = passes(ff)
        ff.keys(keys)
        check(passes(ff) == n + len(keys), f"{name}: a pass each")
        same_frame(ff, export(ticks=k), f"keys {name}: moment {k}")
        slider = ff.evaluate("""(() => { const c = document.getElementById('PaintBox1');
            return [c.getAttribute('aria-valuenow'), c.getAttribute('aria-valuetext')]; })()""")
        check(slider[0] == str(k) and slider[1].startswith(f"Moment {k} von 0 bis "),
              f"the slider at moment {k}: {slider}")

    # The curve explored, in words, with its ring and its tone, as in Chromium.
    load(ff, site + "index.html" + query(ticks=120))
    ff.evaluate("document.getElementById('PaintBox1').focus()")
    browser.check_exploring(
        lambda e, promise=False: ff.evaluate(e, await_promise=promise),
        lambda key, shift=False: ff.keys(key, SHIFT if shift else None),
        lambda want, what: same_frame(ff, want, what), export, 120)


HOST = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Host</title><link rel="icon" href="data:,">
</head><body style="margin: 0"><input id="HostField" value="host">
<div style="height: 2400px"></div>
<iframe id="Kurvolant" width="%d" height="%d" style="border: 0" src="%s"></iframe>
<div style="height: 1600px"></div>
<script>
  document.getElementById('HostField').focus({preventScroll: true});
  scrollTo(0, 300);
</script></body></html>
"""


def embedded(ff, server, site, hosts):
    """Frames far down a host page (of the same origin, so that the host's script reads them)."""
    ff.viewport(1006, 700, 1)
    for width, height in ((560, 315), (320, 240)):
        what = f"frame {width}x{height}"
        name = f"firefox-host-{width}x{height}.html"
        with open(os.path.join(hosts, name), "w") as f:
            f.write(HOST % (width, height, site + "index.html?ticks=137"))
        ff.navigate(server.url + os.path.basename(hosts) + "/" + name)
        inner = "document.getElementById('Kurvolant').contentDocument"
        check(ff.wait_for(f"{inner} && {inner}.documentElement.dataset.ready === '1'"),
              f"{what}: the page is ready")
        state = ff.evaluate(f"""(() => {{ const d = {inner}.documentElement;
            return [scrollX, scrollY, document.activeElement.id, d.scrollWidth - d.clientWidth,
                    {inner}.activeElement.tagName]; }})()""")
        check(state == [0, 300, "HostField", 0, "BODY"],
              f"{what}: the host keeps its place and focus, no sideways scrolling {state}")


def main():
    global export
    os.makedirs(OUT, exist_ok=True)
    export = browser.Exports(PROGRAM, OUT, "firefox-export")
    root, hosts = browser.served_root(OUT)
    server = browser.Server(root, os.path.join(OUT, "firefox-server.log"))
    site = server.url + "site/"
    ff = None
    try:
        ff = Firefox(os.path.join(OUT, "firefox.log"))
        pixel_matrix(ff, site)
        click_through(ff, site)
        toggles(ff, site)
        time_keys(ff, site)
        embedded(ff, server, site, hosts)
    finally:
        if ff:
            ff.close()
        server.close()
    return browser.finish("firefox e2e")


if __name__ == "__main__":
    sys.exit(main())
