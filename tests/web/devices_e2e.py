#!/usr/bin/python3
"""devices_e2e.py PROGRAM OUT: the page (build-web/site/) on phones and a tablet (headless
Chromium's mobile emulation, with touch) and on desktops (no touch). On each: the scene scaled
into its box in exact device pixels, its frame equal to the desktop program's
`kurvolant --export --scale S` of the same values and ticks. With touch: taps start and stop the
roll, step a spinner and toggle a check box; a long press opens the picture menu, which saves the
frame as a PNG; a rotation, also mid-roll, redraws the same roll at the new scale. On desktops:
the menu's button and full screen. Pictures and downloads go to OUT. Exits 1 on any failure."""
import math
import os
import shutil
import subprocess
import sys
import threading

from selenium.webdriver.common.by import By

import browser

PROGRAM, OUT = sys.argv[1], sys.argv[2]
TICKS = 137
# name, CSS width and height (portrait for the touch devices), device pixel ratio, touch
DEVICES = [("phone 360x640", 360, 640, 3, True), ("phone 390x844", 390, 844, 3, True),
           ("tablet 768x1024", 768, 1024, 2, True), ("desktop 1280x800", 1280, 800, 1, False),
           ("desktop 1920x1080", 1920, 1080, 1, False)]
check = browser.check


_exports = {}
_exporting = threading.Lock()  # devices side by side: one export at a time, each made once


def export(scale, ticks=TICKS, curve=True):
    """`kurvolant --export --scale S` of the page's start values, as RGBA (cached); None when
    the program refuses the scale."""
    with _exporting:
        return _export(scale, ticks, curve)


def _export(scale, ticks, curve):
    key = (scale, ticks, curve)
    if key not in _exports:
        path = os.path.join(OUT, "device-export-%d.png" % len(_exports))
        args = [PROGRAM, "--export", path, "--scale", str(scale), "--ticks", str(ticks)]
        done = subprocess.run(args + ([] if curve else ["--no-curve"]), capture_output=True,
                              text=True)
        if not check(done.returncode == 0, f"kurvolant --export --scale {scale} "
                     f"{done.stderr.strip()}"):
            return None
        _exports[key] = browser.png_rgba(path)
    return _exports[key]


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def passes(driver):
    return run(driver, "return kurvolantProbe.passes()")


def scene_fits(driver, what):
    """The canvas: the scene at the scale its box fits, in exact device pixels, centred in the
    box on whole device pixels. Returns the scale."""
    g = browser.scene(driver)
    ratio, box, css = g["ratio"], g["box"], g["css"]
    scale = browser.fit_scale(box, ratio)
    pixels = [math.ceil(1006 * scale), math.ceil(497 * scale)]
    check(g["scale"] == scale and g["pixels"] == pixels,
          f"{what}: box {box[2]:.2f}x{box[3]:.2f} at ratio {ratio}: scale {g['scale']} "
          f"(fit {scale}), canvas {g['pixels'][0]}x{g['pixels'][1]}")
    # Layout positions are multiples of 1/64 CSS pixel: as near to the device pixel as that.
    near = lambda v: abs(v * ratio - round(v * ratio)) <= ratio / 64
    exact = all(abs(css[2 + i] * ratio - pixels[i]) <= ratio / 64 for i in range(2))
    check(exact and near(css[0]) and near(css[1]),
          f"{what}: canvas {css[2]:.3f}x{css[3]:.3f} CSS pixels at ({css[0]:.3f}, {css[1]:.3f}),"
          " whole device pixels")
    margins = [css[0] - box[0], box[0] + box[2] - css[0] - css[2],
               css[1] - box[1], box[1] + box[3] - css[1] - css[3]]
    centred = all(m >= -1 / 64 for m in margins) and all(
        abs(margins[i] - margins[i + 1]) <= 1 / ratio + 1 / 32 for i in (0, 2))
    check(centred, f"{what}: centred in its box, margins {[round(m, 3) for m in margins]}")
    return scale




# ---- touch ----

def touch(driver, x, y, hold=0.05, move=None, until=None):
    """A finger down at (x, y) (viewport CSS pixels), moved by `move`, lifted after `hold` s of
    the page's clock (held that long as the page's timers see it, however slow the driver), or
    once `until` holds."""
    send = lambda kind, points: driver.execute_cdp_cmd(
        "Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
    send("touchStart", [{"x": x, "y": y}])
    down = browser.page_now(driver)
    if move:
        for step in (1, 2, 3):
            send("touchMove", [{"x": x + move[0] * step / 3, "y": y + move[1] * step / 3}])
    if until:
        browser.wait_for(until)
    else:
        browser.wait_for(lambda: browser.page_now(driver) - down >= 1000 * hold, step=0.005)
    send("touchEnd", [])


def centre(driver, selector):
    """The element scrolled into view; its centre where a finger touches it, from the visual
    viewport's corner (a page wider than the screen may be shown zoomed after a turn), and in
    the page's viewport coordinates."""
    return run(driver, """const e = document.querySelector(arguments[0]);
        e.scrollIntoView({block: 'center', inline: 'center'});
        const r = e.getBoundingClientRect(), v = visualViewport;
        const x = r.left + r.width / 2, y = r.top + r.height / 2;
        return [x - v.offsetLeft, y - v.offsetTop, x, y];""", selector)


def tap(driver, selector):
    touch(driver, *centre(driver, selector)[:2])
    browser.next_frames(driver)


def menu_state(driver):
    return run(driver, """const m = document.getElementById('FrameMenu');
        const r = m.getBoundingClientRect();
        return {open: !m.hidden, left: r.left, top: r.top, width: r.width, height: r.height,
                inner: [innerWidth, innerHeight],
                expanded: document.getElementById('MenuButton').getAttribute('aria-expanded')};""")


def rotate(driver, width, height, ratio):
    """The device turned to width x height; returns the passes before."""
    n = passes(driver)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary" if width > height else "portraitPrimary",
                              "angle": 90 if width > height else 0}})
    browser.wait_for(lambda: run(driver, "return screen.width") == width)
    browser.next_frames(driver)
    browser.next_frames(driver)
    return n


def touch_device(driver, name, width, height, ratio, site, downloads):
    browser.load(driver, site + f"index.html?ticks={TICKS}")
    coarse = run(driver, """const b = document.getElementById('MenuButton').getBoundingClientRect();
        return [matchMedia('(pointer: coarse)').matches, b.width, b.height,
                ['Edit1', 'Edit2', 'Edit3'].map(id => document.getElementById(id).inputMode)];""")
    check(coarse[0] and coarse[1] >= 44 and coarse[2] >= 44 and coarse[3] == ["numeric"] * 3,
          f"{name}: coarse pointer, menu button {coarse[1]}x{coarse[2]}, fields {coarse[3]}")
    portrait = scene_fits(driver, f"{name} portrait")
    browser.same_frame(driver, export(portrait), f"{name} portrait after {TICKS} ticks")

    # Turned: the same roll, drawn once at the new scale.
    n = rotate(driver, height, width, ratio)
    landscape = scene_fits(driver, f"{name} landscape")
    check(passes(driver) == n + (landscape != portrait),
          f"{name} landscape: {passes(driver) - n} passes for scale {portrait} to {landscape}")
    browser.same_frame(driver, export(landscape), f"{name} landscape after {TICKS} ticks")

    tap(driver, "#CheckBox1")
    check(not run(driver, "return document.querySelector('#CheckBox1 input').checked"),
          f"{name}: a tap clears Kurve zeichnen")
    browser.same_frame(driver, export(landscape, curve=False), f"{name}: without the curve")
    tap(driver, "#CheckBox1")
    browser.same_frame(driver, export(landscape), f"{name}: a second tap, the curve again")

    # The picture menu: a finger held still opens it where it is; a tap or a moving finger not
    # (held past the half second a long press takes).
    touch(driver, *centre(driver, "#PaintBox1")[:2], hold=0.15)
    touch(driver, *centre(driver, "#PaintBox1")[:2], hold=0.8, move=(0, 40))
    check(not menu_state(driver)["open"], f"{name}: a tap or a moving finger opens no menu")
    x, y, client_x, client_y = centre(driver, "#PaintBox1")  # the move may have scrolled
    touch(driver, x, y, until=lambda: menu_state(driver)["open"])
    m = menu_state(driver)
    at = [min(client_x, m["inner"][0] - m["width"]), min(client_y, m["inner"][1] - m["height"])]
    check(m["open"] and abs(m["left"] - at[0]) < 1 and abs(m["top"] - at[1]) < 1,
          f"{name}: a long press opens the menu at the finger ({m['left']:.0f}, {m['top']:.0f})")
    tap(driver, "#SaveImage")
    png = os.path.join(downloads, "kurvolant-a100-b70-d50.png")
    if check(browser.wait_for_download(png), f"{name}: Bild speichern, a PNG"):
        w, h, data = browser.png_rgba(png)
        cw, ch, shown = browser.canvas(driver)
        check((w, h) == (cw, ch) and browser.differing(data, shown) == 0,
              f"{name}: the saved picture is the frame, {w}x{h}")
    tap(driver, "#MenuButton")
    check(menu_state(driver)["expanded"] == "true" and menu_state(driver)["open"],
          f"{name}: the menu's button opens it")
    tap(driver, "#MenuButton")
    check(not menu_state(driver)["open"], f"{name}: and closes it")

    # Spinner taps: a step each.
    n = passes(driver)
    tap(driver, "#UpDown1 button:first-child")
    tap(driver, "#UpDown1 button:first-child")
    tap(driver, "#UpDown1 button:last-child")
    value = run(driver, "return document.getElementById('Edit1').value")
    check(value == "101" and passes(driver) == n + 3, f"{name}: spinner taps up, up, down: {value}")

    # Mid-roll: started and stopped by taps, turned in between; the roll goes on where it was.
    rotate(driver, width, height, ratio)
    browser.load(driver, site + "index.html")
    tap(driver, "#Button1")
    check(run(driver, "return document.getElementById('Button1').textContent") == "Abbruch",
          f"{name}: a tap starts the roll")
    ticks = lambda: run(driver, "return kurvolantProbe.stats().ticks")
    browser.wait_for(lambda: ticks() >= 20)
    rotate(driver, height, width, ratio)
    turned = ticks()
    # A roll that stopped at the turn stays below the 40 checked below.
    browser.wait_for(lambda: ticks() > max(40, turned + 20))
    tap(driver, "#Button1")
    state = run(driver, """return [document.getElementById('Button1').textContent,
        kurvolantProbe.stats().ticks, kurvolantProbe.traceCount()]""")
    check(state[0] == "Simulation" and state[1] > 40,
          f"{name}: a tap stops it after {state[1]} ticks")
    scale = scene_fits(driver, f"{name} turned mid-roll")
    browser.same_frame(driver, export(scale, ticks=state[1]),
               f"{name}: turned mid-roll, the frame of {state[1]} ticks at scale {scale}")


def desktop(driver, name, width, height, site):
    browser.load(driver, site + f"index.html?ticks={TICKS}")
    scale = scene_fits(driver, name)
    browser.same_frame(driver, export(scale), f"{name} after {TICKS} ticks")
    driver.find_element(By.ID, "MenuButton").click()
    m = menu_state(driver)
    check(m["open"] and run(driver, "return document.activeElement.id") == "SaveImage",
          f"{name}: the menu's button opens the menu, focus on its first entry")
    item = driver.find_element(By.ID, "FullScreen")
    item.click()
    browser.wait_for(lambda: item.get_attribute("aria-checked") == "true")
    browser.next_frames(driver)
    on = run(driver, "return document.fullscreenElement === document.documentElement")
    check(on and item.get_attribute("aria-checked") == "true" and
          browser.wait_for(lambda: run(driver, "return document.getElementById('Status').textContent.trim()") == "Vollbild."), f"{name}: Vollbild on, said so")
    full = scene_fits(driver, f"{name} full screen")
    browser.same_frame(driver, export(full), f"{name} full screen, scale {full}")
    driver.find_element(By.ID, "MenuButton").click()
    item.click()
    browser.wait_for(lambda: item.get_attribute("aria-checked") == "false")
    browser.next_frames(driver)
    check(not run(driver, "return document.fullscreenElement") and
          browser.wait_for(lambda: run(driver, "return document.getElementById('Status').textContent.trim()") == "Vollbild beendet."),
          f"{name}: Vollbild off again, said so")
    back = scene_fits(driver, f"{name} after full screen")
    check(back == scale, f"{name}: back at scale {back}")
    browser.same_frame(driver, export(back), f"{name} after full screen")

    # A lower window: a pass only if the box's scale changes with it.
    size = driver.get_window_size()
    for h in (size["height"] - 40, size["height"]):
        n = passes(driver)
        driver.set_window_size(size["width"], h)
        browser.wait_for(lambda: run(driver, "return outerHeight") == h)
        browser.next_frames(driver)
        browser.next_frames(driver)
        before, scale = scale, scene_fits(driver, f"{name} {size['width']}x{h} window")
        check(passes(driver) == n + (scale != before),
              f"{name} {size['width']}x{h} window: {passes(driver) - n} passes, "
              f"scale {before} to {scale}")


def on_device(site, name, width, height, ratio, touch_screen):
    downloads = os.path.join(OUT, "downloads-" + name.replace(" ", "-"))
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    device = (width, height, True) if touch_screen else None
    driver = browser.start_browser(ratio, width, height, downloads, device,
                                   screen=not touch_screen)
    try:
        if touch_screen:
            touch_device(driver, name, width, height, ratio, site, downloads)
        else:
            desktop(driver, name, width, height, site)
        errors = browser.console_errors(driver)
        check(not errors, f"{name}: no console error {errors if errors else ''}")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "devices-server.log"))
    site = server.url + "site/"
    try:
        browser.side_by_side(lambda *device: on_device(site, *device), DEVICES)
    finally:
        server.close()
    return browser.finish("devices e2e")


if __name__ == "__main__":
    sys.exit(main())
