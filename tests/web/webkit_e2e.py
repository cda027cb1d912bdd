#!/usr/bin/python3
"""webkit_e2e.py PROGRAM REPORT_TOOL OUT: the page (build-web/site/) in WebKitGTK, a third engine,
through its WebKitWebDriver (Debian's webkit2gtk-driver, its MiniBrowser in automation mode,
Debian's Selenium) on an X server of the script's own (Xvfb), against the desktop program PROGRAM's
pictures: the first frames at device pixel ratios 1 and 2 for three sets of values and the frames
after N ticks equal `kurvolant --export [--scale 2] [--ticks N]` pixel for pixel; the click-through
of the strip (start, stop, the check boxes, typing, reset, spinners); F8 from every control; a
click giving the drawing the keyboard, its keys (Space, Right/Left, Page Down/Up, Home) against
the program's pictures after as many ticks, the drawing as a slider; the menu opened by ☰ and by
keys, its steps, its moment by number, the poses on an axis's end and its paces; "Bild speichern"
read through the page's probe (the driver gives no downloads) against the program's picture,
"Animation speichern" against its GIF frame by frame; WebM asked about only once the menu opens
(WebKit's own first encoder question would end the page's web process), offered as the engine
writes it, and the WebM saved against the program's by ffprobe (frames and frame times); the
demonstration's event scripts (tests/data/session_scripts.txt, by tests/web/event_scripts.py) one
after another in the same browser, event by event against the session's run of them (REPORT_TOOL:
kurvolant_script_report). Logs and pictures go to OUT. Exits 1 on any failure."""
import base64
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait
from selenium.webdriver.webkitgtk.options import Options

import browser
import event_scripts
import gif_frames
import video_frames

PROGRAM, REPORT_TOOL, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
check = browser.check
export = None  # browser.Exports, made in main
query = browser.query

# Debian's WebKitGTK keeps its browser in the architecture's library folder.
MINIBROWSER = (glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser") or ["MiniBrowser"])[0]
VALUES = [dict(), dict(a=120, b=40, d=160), dict(a=25, b=25, d=0)]
CONTROLS = ["#Edit1", "#Edit2", "#Edit3", "#CheckBox1 input", "#CheckBox3 input", "#Button1",
            "#Button2", "#PaintBox1", "#MenuButton", "#Keys summary"]
MENU_ENTRIES = ["SaveImage", "SaveSvg", "SaveAnimation", "SaveVideo", "CopyLink", "FullScreen",
                "StepForward", "StepBack", "GoToMoment", "NextAxisEnd", "PreviousAxisEnd",
                "DescribeCurve", "Tone", "Pace1", "Pace2", "Pace4", "LanguageDe", "LanguageEn"]


class Display:
    """An X server of our own: Xvfb takes a free display itself and says which (-displayfd), so
    that no other server can take the number between a look and the start."""

    def __init__(self, log):
        read, write = os.pipe()
        self._log = open(log, "w")
        self._proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=self._log, stderr=subprocess.STDOUT)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb gave no display (see its log)")
        self.name = ":" + number

    def close(self):
        self._proc.terminate()
        self._proc.wait()
        self._log.close()


def start_webkit(display, ratio, log):
    """MiniBrowser under WebKitWebDriver on that display at that device pixel ratio (GDK's
    scale), with a home of its own that is removed at quit: nothing is kept between runs."""
    home = tempfile.mkdtemp(prefix="kv-webkit-")
    env = {"DISPLAY": display.name, "HOME": home, "XDG_RUNTIME_DIR": home,
           "XDG_CONFIG_HOME": os.path.join(home, "config"),
           "XDG_CACHE_HOME": os.path.join(home, "cache"),
           "XDG_DATA_HOME": os.path.join(home, "data"), "GDK_BACKEND": "x11",
           "GDK_SCALE": str(ratio), "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}
    saved = {k: os.environ.get(k) for k in env}
    os.environ.update(env)  # the driver's service takes the environment it is started in
    opts = Options()
    opts.binary_location = MINIBROWSER
    opts.add_argument("--automation")
    try:
        driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=opts,
                                     service_log_path=log)
    except BaseException:
        shutil.rmtree(home, ignore_errors=True)
        raise
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
    quit_browser = driver.quit

    def quit_and_remove():
        try:
            quit_browser()
        finally:
            shutil.rmtree(home, ignore_errors=True)
    driver.quit = quit_and_remove
    driver.set_script_timeout(browser.TIMEOUT)
    return driver


def viewport(driver, width, height):
    """The window sized so that its page has width x height CSS pixels."""
    driver.set_window_size(width, height)
    for _ in range(3):
        inner = run(driver, "return [innerWidth, innerHeight]")
        if inner == [width, height]:
            return
        size = driver.get_window_size()
        driver.set_window_size(size["width"] + width - inner[0],
                               size["height"] + height - inner[1])
        WebDriverWait(driver, browser.TIMEOUT).until(
            lambda d: run(d, "return [innerWidth, innerHeight]") != inner)
    check(False, f"viewport {width}x{height}: {run(driver, 'return [innerWidth, innerHeight]')}")


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def load(driver, url):
    name = url.rsplit('/', 1)[-1]
    for attempt in (1, 2):
        driver.get(url)
        ready = browser.wait_for(
            lambda: run(driver, "return document.documentElement.dataset.ready === '1'"))
        if ready:
            break
        # A page that never gets ready says how far it got. Under automation WebKitGTK now and
        # then leaves a loaded page's module start hanging (the document complete, the page's
        # script run; twice in some fifteen runs of this script, on a busy machine); a second
        # load shows whether the page itself fails to start.
        got = run(driver, """return [document.readyState, location.search,
            typeof kurvolantProbe, document.scripts.length,
            !!navigator.serviceWorker && !!navigator.serviceWorker.controller]""")
        print(f"note {name} not ready after load {attempt}: {got}", flush=True)
    return check(ready, f"loaded {name}")


def passes(driver):
    return run(driver, "return kurvolantProbe.passes()")


def value(driver, field):
    return run(driver, f"return document.getElementById('{field}').value")


def running(driver):
    return run(driver, "return document.getElementById('Button1').textContent") == "Abbruch"


def status(driver):
    return run(driver, "return document.getElementById('Status').textContent")


# WebKitWebDriver can answer an action before the page has handled its events: each action
# waits until the page has seen its last event (a click, a key's release), and so all of them.
_SEEN = """if (!window.kvSeen) {
  window.kvSeen = {click: 0, keyup: 0};
  for (const type of ['click', 'keyup'])
    document.addEventListener(type, () => ++window.kvSeen[type], true);
}
return window.kvSeen[arguments[0]];"""


def acted(driver, kind, action, events=1):
    before = run(driver, _SEEN, kind)
    action()
    if not browser.wait_for(lambda: run(driver, _SEEN, kind) >= before + events):
        check(False, f"the page saw {run(driver, _SEEN, kind) - before} of {events} {kind} events")


def press(driver, *keys):
    for key in keys:
        acted(driver, "keyup", lambda: ActionChains(driver).send_keys(key).perform())


def select_all(driver):
    """Ctrl+A in the focused field, the modifier held down over the key."""
    acted(driver, "keyup", lambda: ActionChains(driver).key_down(Keys.CONTROL).send_keys("a")
          .key_up(Keys.CONTROL).perform(), 2)


def click(driver, selector):
    acted(driver, "click", driver.find_element(By.CSS_SELECTOR, selector).click)


def pixel_matrix(driver, site, ratio):
    for values in VALUES:
        load(driver, site + "index.html" + query(**values))
        state = run(driver, "return [kurvolantProbe.scale(), devicePixelRatio]")
        check(state == [ratio, ratio], f"ratio {ratio}: the design's box at scale {state}")
        browser.same_frame(driver, export(ratio, **values), f"ratio {ratio} first frame {values}")
    for ticks in (1, 137, 1500):
        load(driver, site + "index.html" + query(ticks=ticks))
        browser.same_frame(driver, export(ratio, ticks=ticks), f"ratio {ratio} after {ticks} ticks")


def click_through(driver, site):
    load(driver, site + "index.html")
    check(passes(driver) == 1, f"load: one pass ({passes(driver)})")
    focus = run(driver, """const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd];""")
    check(focus == ["Edit1", 0, 3], f"focus starts in Edit1 with its text selected: {focus}")
    first = export()
    browser.same_frame(driver, first, "first frame")

    # The span by the page's clock from when the click reached it, as in web_e2e.py.
    run(driver, """window.kvClickedAt = null; document.addEventListener('click', () => {
        window.kvClickedAt = performance.now(); }, {capture: true, once: true})""")
    frames = run(driver, "return kurvolantProbe.stats().frames")
    click(driver, "#Button1")
    check(running(driver), "Simulation: the button reads Abbruch")
    ran = browser.wait_for(lambda: run(driver, f"""return window.kvClickedAt !== null
        && performance.now() - window.kvClickedAt >= 600
        && kurvolantProbe.stats().frames >= {frames + 3}"""))
    check(ran, "Simulation: 0.6 s and 3 frames pass " + str(run(driver, """return [
        window.kvClickedAt, performance.now(), kurvolantProbe.stats(), document.visibilityState,
        document.hasFocus()]""")))
    ticks, elapsed = run(driver, """return [kurvolantProbe.stats().ticks,
        (performance.now() - window.kvClickedAt) / 1000]""")
    check(0 < ticks <= elapsed * 100 + 1, f"Simulation: {ticks} ticks in {elapsed:.2f} s")
    check(browser.canvas(driver)[2] != first[2], "Simulation: the picture moves")
    click(driver, "#Button1")
    check(not running(driver), "Abbruch: the button reads Simulation")
    stopped = browser.canvas(driver)[2]
    n = passes(driver)
    browser.frames_pass(driver, 10, 300)  # 30 ticks' time, frames that would show them
    check(browser.canvas(driver)[2] == stopped and passes(driver) == n,
          "Abbruch: the picture stands still")

    click(driver, "#CheckBox1 input")
    check(browser.canvas(driver)[2] != stopped and passes(driver) == n + 1,
          "Kurve zeichnen off: the curve goes, one pass")
    click(driver, "#CheckBox1 input")
    check(browser.canvas(driver)[2] == stopped, "Kurve zeichnen on: the curve is back")

    click(driver, "#Edit1")
    select_all(driver)
    n = passes(driver)
    press(driver, "1", "2", "0")
    check(value(driver, "Edit1") == "120" and passes(driver) == n + 3,
          f"typing 120: {value(driver, 'Edit1')}, a pass per change ({passes(driver) - n})")
    check(run(driver, "return kurvolantProbe.traceCount()") == 1,
          "typing 120: the trace is cleared")
    click(driver, "#Button2")
    browser.same_frame(driver, export(a=120), "Zurücksetzen: the first frame of a = 120")

    click(driver, "#Edit2")
    n = passes(driver)
    press(driver, Keys.ARROW_UP)
    check(value(driver, "Edit2") == "71" and passes(driver) == n + 1,
          f"arrow up in Halbachse b: {value(driver, 'Edit2')}, one pass")
    press(driver, Keys.ARROW_DOWN, Keys.ARROW_DOWN)
    check(value(driver, "Edit2") == "69", f"two arrows down: {value(driver, 'Edit2')}")
    click(driver, "#UpDown2 button:first-child")
    check(value(driver, "Edit2") == "70", f"the spinner's up button: {value(driver, 'Edit2')}")
    click(driver, "#UpDown3 button:last-child")
    check(value(driver, "Edit3") == "49", f"the spinner's down button: {value(driver, 'Edit3')}")
    focus = run(driver, "return document.activeElement.id")
    check(focus == "Edit2", f"the spinner's buttons leave the focus in Edit2: {focus}")

    # The address follows the setting; opened again it gives the same frame.
    click(driver, "#CheckBox3 input")
    link = run(driver, "return location.href")
    check(link.endswith("index.html?a=120&b=70&d=49&no-ellipse"), f"the address: {link}")
    load(driver, link)
    browser.same_frame(driver, export(a=120, d=49, ellipse=False), "the address opened again")


def open_menu(driver):
    click(driver, "#MenuButton")
    return check(browser.wait_for(
        lambda: not run(driver, "return document.getElementById('FrameMenu').hidden")),
        "☰ opens the menu")


def choose(driver, entry):
    open_menu(driver)
    click(driver, "#" + entry)


def f8_everywhere(driver, site):
    """F8 from each control, the menu's entries (the menu opened by ☰) and the moment's field
    included, starts the roll and again stops it; the focus stays and no field changes."""
    load(driver, site + "index.html")
    for control in CONTROLS + ["#" + e for e in MENU_ENTRIES] + ["#MomentField"]:
        if control == "#MomentField":
            choose(driver, "GoToMoment")
        elif control[1:] in MENU_ENTRIES:
            open_menu(driver)
            # WebM only where the engine writes it (saved_video checks which).
            if not browser.menu_answered(driver) and control == "#SaveVideo":
                run(driver, "document.getElementById('FrameMenu').hidden = true")
                continue
        el = driver.find_element(By.CSS_SELECTOR, control)
        run(driver, "arguments[0].focus()", el)
        fields = [value(driver, f"Edit{i}") for i in (1, 2, 3)]
        press(driver, Keys.F8)
        started = running(driver)
        press(driver, Keys.F8)
        stopped = not running(driver)
        focus = run(driver, "return document.activeElement === arguments[0]", el)
        after = [value(driver, f"Edit{i}") for i in (1, 2, 3)]
        check(started and stopped and focus and after == fields,
              f"F8 on {control}: starts {started}, stops {stopped}, focus kept {focus}, "
              f"fields {after}")
        press(driver, Keys.ESCAPE)
        run(driver, "document.getElementById('FrameMenu').hidden = true;"
                    "document.getElementById('MomentBox').hidden = true;")


def drawing_keys(driver, site):
    """A click on the drawing gives it the keyboard without a ring; its keys start, stop, step
    and go home, each frame the program's after as many ticks, the slider at that moment."""
    load(driver, site + "index.html")
    acted(driver, "click", ActionChains(driver).move_to_element(
        driver.find_element(By.ID, "PaintBox1")).click().perform)
    state = run(driver, """const c = document.getElementById('PaintBox1');
        return [document.activeElement.id, c.matches(':focus-visible')];""")
    check(state == ["PaintBox1", False], f"a click on the drawing: focus, no ring {state}")
    press(driver, Keys.SPACE)
    started = running(driver)
    press(driver, Keys.SPACE)
    check(started and not running(driver), "Space on the drawing: starts, then stops")
    press(driver, "7")
    check(value(driver, "Edit1") == "100" and "a=25" not in run(driver, "return location.search"),
          f"a 7 typed on the drawing goes into no field: a = {value(driver, 'Edit1')}")

    load(driver, site + "index.html")
    run(driver, "document.getElementById('PaintBox1').focus()")
    browser.check_drawing_keys(driver, export, press)
    check(run(driver, "return [scrollX, scrollY]") == [0, 0], "the drawing's keys scroll nothing")


def menu_entries(driver, site):
    """The menu by ☰ and by keys; its steps, a moment by its number, the poses on an axis's end,
    each the program's frame after as many ticks; the paces counted on a clock the test sets."""
    values = dict(a=160, b=25, d=160)
    load(driver, site + "index.html" + query(**values))
    open_menu(driver)
    items = run(driver, """return Array.from(document.getElementById('FrameMenu')
        .querySelectorAll('[role^=menuitem]')).map(b => b.id);""")
    check(items == MENU_ENTRIES, f"the menu's entries {items}")
    press(driver, Keys.ESCAPE)
    check(run(driver, "return document.getElementById('FrameMenu').hidden"), "Escape closes it")
    # By keys: Tab to ☰, Enter opens it with its first entry focused.
    run(driver, "document.getElementById('MenuButton').focus()")
    press(driver, Keys.ENTER)
    state = run(driver, """return [document.getElementById('FrameMenu').hidden,
        document.activeElement.id];""")
    check(state == [False, MENU_ENTRIES[0]],
          f"Enter on ☰: the menu, its first entry focused {state}")
    press(driver, Keys.ESCAPE)

    browser.check_menu_steps(driver, export, choose, status, values)

    moments = run(driver, "return kurvolantProbe.rollMoments()")
    for k in (moments - 1, 137, 0):
        choose(driver, "GoToMoment")
        check(run(driver, "return document.activeElement.id") == "MomentField",
              "Zu Moment: its field has the focus")
        select_all(driver)
        press(driver, *str(k))
        n = passes(driver)
        press(driver, Keys.ENTER)
        check(passes(driver) == n + 1 and run(driver, "return kurvolantProbe.moment()") == k,
              f"Zu Moment {k}: there in one pass ({passes(driver) - n})")
        browser.same_frame(driver, export(ticks=k, **values), f"Zu Moment {k}")

    load(driver, site + "index.html")
    run(driver, "kurvolantProbe.setClock(0)")
    done = 0
    for entry, ticks in (("Pace1", 20), ("Pace2", 10), ("Pace4", 5)):
        choose(driver, entry)
        checked = run(driver, """return Array.from(document.querySelectorAll('[data-pace]'))
            .filter(b => b.getAttribute('aria-checked') === 'true').map(b => b.id);""")
        check(checked == [entry], f"{entry}: checked in the menu {checked}")
        run(driver, "kurvolantProbe.setClock(1000)")
        click(driver, "#Button1")
        n = passes(driver)
        run(driver, "kurvolantProbe.setClock(1200); kurvolantProbe.wake()")
        click(driver, "#Button1")
        check(passes(driver) - n == ticks, f"{entry}: {passes(driver) - n} ticks in 200 ms")
        done += ticks
        browser.same_frame(driver, export(ticks=done), f"{entry}: the frame after {done} ticks")
        run(driver, "kurvolantProbe.setClock(0)")


_DOWNLOAD = """const done = arguments[arguments.length - 1];
const d = kurvolantProbe.lastDownload();
if (!d) { done(null); return; }
d.blob.arrayBuffer().then((b) => {
  const bytes = new Uint8Array(b);
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  done([d.name, d.blob.type, btoa(s)]);
});"""


def saved_image(driver, site):
    """"Bild speichern" hands out the shown frame as the program's PNG (read through the probe:
    the driver gives no downloads)."""
    load(driver, site + "index.html" + query(ticks=137))
    choose(driver, "SaveImage")
    check(browser.wait_for(lambda: run(driver, "return kurvolantProbe.lastDownload() !== null")),
          "Bild speichern: a file handed out")
    name, kind, data = driver.execute_async_script(_DOWNLOAD)
    check(name.endswith(".png") and kind == "image/png", f"Bild speichern: {name}, {kind}")
    path = os.path.join(OUT, "webkit-saved.png")
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    w, h, got = browser.png_rgba(path)
    ew, eh, want = export(ticks=137)
    n = browser.differing(got, want) if (w, h) == (ew, eh) else w * h
    check((w, h) == (ew, eh) and n == 0,
          f"Bild speichern: {w}x{h}, {n} pixels differ from the program's")


def saved_animation(driver, site):
    """"Animation speichern" hands out the whole roll as the program's GIF at the shown scale,
    frame by frame (read through the probe: the driver gives no downloads)."""
    values = dict(a=160, b=160, d=160)  # a short roll: 115 frames
    load(driver, site + "index.html" + query(**values))
    scale = run(driver, "return kurvolantProbe.scale()")
    choose(driver, "SaveAnimation")
    check(browser.wait_for(lambda: run(driver, """const d = kurvolantProbe.lastDownload();
        return d !== null && d.name.endsWith('.gif');""")), "Animation speichern: a GIF handed out")
    name, kind, data = driver.execute_async_script(_DOWNLOAD)
    check(name == "kurvolant-a160-b160-d160.gif" and kind == "image/gif",
          f"Animation speichern: {name}, {kind}")
    path = os.path.join(OUT, "webkit-export.gif")
    args = [PROGRAM, "--export", path, "--scale", repr(float(scale))]
    for key, v in values.items():
        args += [f"--{key}", str(v)]
    subprocess.run(args, check=True)
    with open(path, "rb") as f:
        want = f.read()
    try:
        diff = gif_frames.compare(base64.b64decode(data), want)
    except gif_frames.GifError as e:
        diff = f"unreadable: {e}"
    check(diff is None, f"Animation speichern at scale {scale}: {gif_frames.count(want)} frames"
          + ("" if diff is None else f", {diff}"))


def saved_video(driver, site):
    """The page asks about WebM only once the menu opens, and lives on (here the engine's own
    first question on VP9 would end the page's web process); the menu offers GIF and WebM
    exactly as the engine writes them; a WebM saved holds the program's frames at its times
    (read through the probe)."""
    values = dict(a=160, b=160, d=160)  # a short roll: 115 frames
    load(driver, site + "index.html" + query(**values))
    check(run(driver, "return kurvolantProbe.video() === undefined"), "WebM not asked at load")
    open_menu(driver)
    offered = browser.menu_answered(driver)
    can = run(driver, video_frames.ASK)
    shown = run(driver, """return Array.from(document.getElementById('FrameMenu')
        .querySelectorAll('[role^=menuitem]')).filter((b) => !b.parentElement.hidden)
        .map((b) => b.id);""")
    check(offered == can and shown == [e for e in MENU_ENTRIES if can or e != "SaveVideo"],
          f"the menu offers GIF, and WebM {offered} where the engine writes it {can}: {shown}")
    if not offered:
        return
    scale = run(driver, "return kurvolantProbe.scale()")
    size = run(driver, """const c = document.getElementById('PaintBox1');
        return [c.width, c.height];""")
    click(driver, "#SaveVideo")
    check(browser.wait_for(lambda: run(driver, """const d = kurvolantProbe.lastDownload();
        return d !== null && d.name.endsWith('.webm');""")), "the WebM handed out")
    name, kind, data = driver.execute_async_script(_DOWNLOAD)
    check(name == "kurvolant-a160-b160-d160.webm" and kind == "video/webm", f"{name}, {kind}")
    video_frames.same_video(PROGRAM, OUT, base64.b64decode(data), scale, None, values, size,
                            f"WebKit WebM at scale {scale}")


# The driver reads no console: the page's uncaught errors and console.error calls from the load
# on, kept in the page.
_ERRORS = """if (!window.kvErrors) {
  window.kvErrors = [];
  addEventListener('error', (e) => window.kvErrors.push(String(e.message)));
  addEventListener('unhandledrejection', (e) => window.kvErrors.push(String(e.reason)));
  const error = console.error;
  console.error = (...args) => { window.kvErrors.push(args.join(' ')); error(...args); };
}
return window.kvErrors;"""


class TableEngine:
    """The event-script table's engine: WebKitWebDriver's scripts, clicks and keys, each waited
    for until the page has seen it, text inserted as the editing command does (one input
    event)."""

    def __init__(self, driver):
        self.driver = driver

    def run(self, body):
        return run(self.driver, body)

    def load(self, url):
        if not load(self.driver, url):
            raise RuntimeError(f"{url.rsplit('/', 1)[-1]} did not get ready")
        run(self.driver, _ERRORS)

    def click(self, selector):
        click(self.driver, selector)

    def keys(self, selector, *keys):
        run(self.driver, f"document.querySelector('{selector}').focus()")
        press(self.driver, *keys)

    def select_all(self, selector):
        run(self.driver, f"document.querySelector('{selector}').focus()")
        select_all(self.driver)

    def insert_text(self, text):
        run(self.driver, f"document.execCommand('insertText', false, {json.dumps(text)})")

    def console_errors(self):
        return run(self.driver, _ERRORS)


def event_script_table(driver, site):
    event_scripts.run_table(TableEngine(driver), site, event_scripts.table(REPORT_TOOL))


def main():
    global export
    os.makedirs(OUT, exist_ok=True)
    export = browser.Exports(PROGRAM, OUT, "webkit-export")
    root, _ = browser.served_root(OUT)
    server = browser.Server(root, os.path.join(OUT, "webkit-server.log"))
    site = server.url + "site/"
    display = Display(os.path.join(OUT, "xvfb.log"))
    try:
        for ratio in (1, 2):
            driver = start_webkit(display, ratio, os.path.join(OUT, f"webkit-{ratio}.log"))
            try:
                viewport(driver, 1006, 560)
                pixel_matrix(driver, site, ratio)
                if ratio == 1:
                    click_through(driver, site)
                    f8_everywhere(driver, site)
                    drawing_keys(driver, site)
                    menu_entries(driver, site)
                    event_script_table(driver, site)
                    saved_image(driver, site)
                    saved_animation(driver, site)
                    saved_video(driver, site)
            finally:
                driver.quit()
    finally:
        display.close()
        server.close()
    return browser.finish("webkit e2e")


if __name__ == "__main__":
    sys.exit(main())
