"""The page in headless Chromium (Debian's chromium and chromedriver, driven by Selenium): a
server for the site, a browser session at a device pixel ratio, the canvas's pixels and the
desktop program's pictures as RGBA bytes, waits for the page's conditions, cases side by side.
Shared by the scripts in tests/web/ and bench/web_bench.py."""
import base64
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.path.join(ROOT, "build-web", "site")
# Generous: a loaded machine of two cores gets there too; a fast one does not wait for them.
TIMEOUT = 60


def served_root(out, site=SITE):
    """A folder of the script's own for its server: the site under its own name (a copy: the
    server serves nothing that a link leads to outside its folder) and `hosts/` for the host
    pages the script writes, so that scripts running side by side share no file. Returns (root,
    hosts)."""
    root = os.path.join(out, "served")
    shutil.rmtree(root, ignore_errors=True)
    hosts = os.path.join(root, "hosts")
    os.makedirs(hosts)
    shutil.copytree(site, os.path.join(root, os.path.basename(site)))
    return root, hosts


class Server:
    """scripts/web_serve.py serving `directory` (on `port`, or a free one); the requests it saw
    are in `log`."""

    def __init__(self, directory, log, port=0):
        self.log = log
        self._err = open(log, "w")
        self._proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "scripts", "web_serve.py"), directory,
             str(port)],
            stdout=subprocess.PIPE, stderr=self._err, text=True)
        self.url = self._proc.stdout.readline().strip()

    def paths(self):
        """The paths of every request served so far."""
        out = []
        with open(self.log) as f:
            for line in f:
                parts = line.split('"')
                if len(parts) > 1 and " " in parts[1]:
                    out.append(parts[1].split(" ")[1])
        return out

    def close(self):
        self._proc.terminate()
        self._proc.wait()
        self._err.close()


failures = []
_case = threading.local()  # the lines of the case this thread runs (side_by_side)


def say(line):
    """A line of the run's output; inside side_by_side kept with its case's other lines."""
    lines = getattr(_case, "lines", None)
    if lines is None:
        print(line, flush=True)
    else:
        lines.append(line)


def check(ok, what):
    """One check's line: ok or FAIL and what was checked; the failures are kept for finish."""
    say(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def side_by_side(run, cases, jobs=None):
    """run(*case) for every case, several at a time (each its own browser): cases that mostly
    wait, for a slow network say, then wait together. Each case's lines come out whole, in the
    order of the cases; a case that raises fails with its traceback and the others go on."""
    if jobs is None:
        # Mostly waiting: as many as CPUs, two at least, four at most.
        jobs = int(os.environ.get("KV_WEB_CASES", 0)) or max(
            2, min(4, len(os.sched_getaffinity(0))))

    def one(case):
        _case.lines = []
        try:
            run(*case)
        except Exception:  # the case's failure; the other cases still run
            check(False, f"{case[0]}: {traceback.format_exc()}")
        finally:
            lines, _case.lines = _case.lines, None
        return lines

    with concurrent.futures.ThreadPoolExecutor(max(1, jobs)) as pool:
        for lines in pool.map(one, cases):
            for line in lines:
                say(line)  # inside an outer case: kept with its lines


def finish(name):
    """The last line of a run and its exit status."""
    print(f"{len(failures)} failed" if failures else f"{name} passed")
    return 1 if failures else 0


def start_browser(ratio, width=1200, height=800, downloads=None, device=None, screen=False,
                  touch=None):
    """Chromium at that device pixel ratio; with device (width, height, touch) a phone or tablet
    of that viewport as Chromium's mobile emulation makes one (touch True or False: the same for
    width x height); with screen, a screen of the window's size (full screen fills it)."""
    opts = webdriver.ChromeOptions()
    if touch is not None:
        device = (width, height, touch)
    if screen:
        opts.add_argument(f"--screen-info={{{width}x{height}}}")
    if device:
        opts.add_experimental_option("mobileEmulation", {"deviceMetrics": {
            "width": device[0], "height": device[1], "pixelRatio": ratio, "touch": device[2]}})
    opts.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="kv-chromium-")
    for arg in ("--headless=new", "--no-sandbox", "--no-first-run", "--disable-extensions",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-default-apps", "--mute-audio",
                f"--force-device-scale-factor={ratio}", f"--window-size={width},{height}",
                f"--user-data-dir={profile}"):
        opts.add_argument(arg)
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
    except BaseException:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    quit_browser = driver.quit

    def quit_and_remove():
        try:
            quit_browser()
        finally:
            # The browser's processes write into the profile until they have ended.
            wait_for(lambda: not _using(profile), 10, 0.05)
            shutil.rmtree(profile, ignore_errors=True)
    driver.quit = quit_and_remove
    driver.set_script_timeout(TIMEOUT)
    browser_pages = driver.get_log("performance")  # the browser's own start page, not ours
    del browser_pages
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
    return driver


def _using(profile):
    """Whether a process runs with that profile folder."""
    needle = profile.encode()
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if needle in f.read():
                    return True
        except OSError:  # not a process, or one that has just ended
            pass
    return False


def load(driver, url, timeout=TIMEOUT):
    driver.get(url)
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))


_CANVAS = """
const c = document.getElementById('PaintBox1');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let s = '';
for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
return [c.width, c.height, btoa(s)];
"""


def canvas(driver):
    """(width, height, RGBA bytes) of the canvas as the page holds it."""
    w, h, data = driver.execute_script(_CANVAS)
    return w, h, base64.b64decode(data)


SCENE = (1006, 497)  # the scene in logical pixels (layout/scene_fit.h)


def fit_scale(box, ratio):
    """The largest multiple of 1/64 from 0.25 to 4 at which the scene's device pixels,
    ceil(1006 S) x ceil(497 S), fit the device pixels a box (left, top, width, height in CSS
    pixels) covers whole at that ratio (the least when none fits). Layout positions are multiples
    of 1/64 device pixel in Chromium and of 1/60 CSS pixel in Firefox: nearer than that to a
    pixel's edge is on it."""
    slack = max(1 / 64, ratio / 60 + 1 / 1024)
    left, top, width, height = box
    dw = math.floor((left + width) * ratio + slack) - math.ceil(left * ratio - slack)
    dh = math.floor((top + height) * ratio + slack) - math.ceil(top * ratio - slack)
    fits = [k for k in range(16, 257)
            if math.ceil(SCENE[0] * k / 64) <= dw and math.ceil(SCENE[1] * k / 64) <= dh]
    return max(fits, default=16) / 64


_SCENE = """
const b = document.getElementById('Scene').getBoundingClientRect();
const c = document.getElementById('PaintBox1'), r = c.getBoundingClientRect();
return {box: [b.left + scrollX, b.top + scrollY, b.width, b.height],
        css: [r.left + scrollX, r.top + scrollY, r.width, r.height],
        pixels: [c.width, c.height], ratio: devicePixelRatio, scale: kurvolantProbe.scale()};
"""


def scene(driver):
    """The scene's box and the canvas's place (page coordinates, CSS pixels), the canvas's
    pixels, the device pixel ratio and the page's scale."""
    return driver.execute_script(_SCENE)


def png_rgba(path):
    """(width, height, RGBA bytes) of a picture, read by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def differing(a, b):
    """How many pixels of two same-sized RGBA byte strings differ."""
    if a == b:
        return 0
    va, vb = memoryview(a).cast("I"), memoryview(b).cast("I")
    return sum(1 for x, y in zip(va, vb) if x != y)


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]


def requested_urls(driver):
    """Every URL the page asked the network for since the last call (the browser's own chrome://
    pages aside)."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            url = message["params"]["request"]["url"]
            if not url.startswith("chrome://"):
                urls.append(url)
    return urls


def next_frames(driver):
    """Returns after the page has rendered two more frames (events the browser delivers with a
    frame, such as a resize, have then arrived)."""
    driver.execute_async_script(
        "requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]))")


def wait_for(predicate, timeout=TIMEOUT, step=0.02):
    """Polls predicate until it holds (True) or the time is up (False)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return bool(predicate())


_FRAMES = """
const [frames, ms, done] = arguments;
const start = performance.now();
let n = 0;
const step = () => {
  if (++n >= frames && performance.now() - start >= ms) done(performance.now() - start);
  else requestAnimationFrame(step);
};
requestAnimationFrame(step);"""


def frames_pass(driver, frames, ms=0):
    """Returns after the page has rendered `frames` display frames and at least `ms` of its own
    clock have passed, with the milliseconds that did: a span in which whatever the page does on
    a frame or a clock's due time has had its chance, however slow the machine."""
    return driver.execute_async_script(_FRAMES, frames, ms)


def page_now(driver):
    return driver.execute_script("return performance.now()")


def wait_for_download(path, timeout=TIMEOUT):
    """Whether the browser has finished saving a download as path: Chromium writes into a
    .crdownload file and gives it its name when done."""
    folder = os.path.dirname(path)
    return wait_for(lambda: os.path.isfile(path) and os.path.getsize(path) > 0 and not any(
        n.endswith(".crdownload") for n in os.listdir(folder)), timeout)


def query(a=None, b=None, d=None, curve=True, ellipse=True, ticks=0):
    """The page's address parameters for these values, as the command line takes them."""
    parts = [f"{n}={v}" for n, v in (("a", a), ("b", b), ("d", d)) if v is not None]
    parts += [] if curve else ["no-curve"]
    parts += [] if ellipse else ["no-ellipse"]
    parts += [f"ticks={ticks}"] if ticks else []
    return "?" + "&".join(parts) if parts else ""


class Exports:
    """The desktop program's pictures (kurvolant --export) as RGBA, each made once, in out (also
    for cases side by side: one at a time, a tenth of a second each)."""

    def __init__(self, program, out, prefix="export"):
        self._program, self._out, self._prefix = program, out, prefix
        self._done = {}
        self._lock = threading.Lock()

    def __call__(self, scale=1, ticks=0, a=None, b=None, d=None, curve=True, ellipse=True):
        key = (scale, ticks, a, b, d, curve, ellipse)
        with self._lock:
            return self._made(key)

    def _made(self, key):
        scale, ticks, a, b, d, curve, ellipse = key
        if key not in self._done:
            path = os.path.join(self._out, "%s-%d.png" % (self._prefix, len(self._done)))
            args = [self._program, "--export", path, "--scale", str(scale), "--ticks", str(ticks)]
            for name, value in (("--a", a), ("--b", b), ("--d", d)):
                if value is not None:
                    args += [name, str(value)]
            args += [] if curve else ["--no-curve"]
            args += [] if ellipse else ["--no-ellipse"]
            subprocess.run(args, check=True)
            self._done[key] = png_rgba(path)
        return self._done[key]


def same_frame(driver, expected, what):
    """The canvas against a picture of the program (width, height, RGBA), pixel for pixel."""
    if expected is None:
        return check(False, f"{what}: no picture to compare with")
    w, h, got = canvas(driver)
    ew, eh, want = expected
    if (w, h) != (ew, eh):
        return check(False, f"{what}: canvas {w}x{h}, the picture {ew}x{eh}")
    n = differing(got, want)
    return check(n == 0, f"{what}: {w}x{h}, {n} pixels differ")


def slow_network(driver):
    """A phone's slow network: the page stands well before its module arrives."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 300, "downloadThroughput": 200000,
        "uploadThroughput": 100000})


def luminance(rgb):
    """WCAG's relative luminance of an sRGB colour (0..255 each)."""
    c = [v / 255 for v in rgb]
    c = [v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def contrast(a, b):
    """WCAG's contrast ratio of two colours."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# The drawing's keys from moment 0, a presenter remote's (Page Down, Page Up) among them: each
# sequence and the moment it reaches.
DRAWING_KEY_STEPS = (((Keys.ARROW_RIGHT,) * 3, 3), ((Keys.PAGE_DOWN,), 4), ((Keys.PAGE_UP,), 3),
                     ((Keys.ARROW_LEFT,), 2), ((Keys.PAGE_DOWN,) * 3, 5), ((Keys.HOME,), 0))
KEY_NAMES = {Keys.ARROW_RIGHT: "Right", Keys.ARROW_LEFT: "Left", Keys.PAGE_DOWN: "Page Down",
             Keys.PAGE_UP: "Page Up", Keys.HOME: "Home"}
# The drawing as a slider: role, value, minimum, maximum, words, and the page's moment and roll.
SLIDER = """const c = document.getElementById('PaintBox1');
return [c.getAttribute('role'), Number(c.getAttribute('aria-valuenow')),
        Number(c.getAttribute('aria-valuemin')), Number(c.getAttribute('aria-valuemax')),
        c.getAttribute('aria-valuetext'), kurvolantProbe.moment(), kurvolantProbe.rollMoments()];"""


def check_drawing_keys(driver, export, press):
    """With the drawing focused at moment 0: each key sequence is a pass a key, the frame of
    `--ticks k` (export(ticks=k)) and the slider at k. press(driver, *keys) sends them as the
    engine's driver must."""
    for keys, k in DRAWING_KEY_STEPS:
        n = driver.execute_script("return kurvolantProbe.passes()")
        press(driver, *keys)
        names = "+".join(KEY_NAMES[key] for key in keys)
        check(driver.execute_script("return kurvolantProbe.passes()") == n + len(keys),
              f"{names}: a pass each")
        same_frame(driver, export(ticks=k), f"keys {names}: moment {k}")
        slider = driver.execute_script(SLIDER)
        check(slider[:4] == ["slider", k, 0, slider[6] - 1] and slider[5] == k and
              slider[4] == f"Moment {k} von 0 bis {slider[6] - 1}",
              f"the slider at moment {k}: {slider}")


def check_menu_steps(driver, export, choose, status, values):
    """From moment 0 of the roll of values (a = 160, b = 25, d = 160: the vertex at 63): the
    menu's step forward, next axis end, step back and previous axis end, each the frame of
    `--ticks k` and the first two said. choose(driver, entry) and status(driver) as the engine's
    driver must."""
    choose(driver, "StepForward")
    same_frame(driver, export(ticks=1, **values), "Schritt vor: moment 1")
    check(wait_for(lambda: status(driver) == "Schritt vor."),
          f"Schritt vor said: {status(driver)!r}")
    choose(driver, "NextAxisEnd")
    same_frame(driver, export(ticks=63, **values), "Nächste Scheitellage: the vertex, 63")
    check(wait_for(lambda: status(driver) == "Moment 63."),
          f"a moment reached said: {status(driver)!r}")
    choose(driver, "StepBack")
    same_frame(driver, export(ticks=62, **values), "Schritt zurück: moment 62")
    choose(driver, "PreviousAxisEnd")
    k = driver.execute_script("return kurvolantProbe.moment()")
    check(0 <= k < 62, f"Vorige Scheitellage from 62: moment {k}")
    same_frame(driver, export(ticks=k, **values), f"Vorige Scheitellage: moment {k}")


# ---- the curve explored by keys and by ear ----

_POINT = re.compile(r"Punkt (\d+) von (\d+), x (\d+), (minus )?(\d+) Pixel hoch, [a-zäöü ]+\.")
_HEIGHTS = re.compile(r"P ist zwischen (minus )?(\d+) und (minus )?(\d+) Pixel hoch")

# What the ring's canvas holds: the alpha in the ring's box and outside it, and the ring's
# centre in logical pixels (the frame's device pixels over the scale).
_RING = """(() => {
  const c = document.getElementById('Ring'), at = kurvolantProbe.ring();
  if (!at) return null;
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const r = 10 * kurvolantProbe.scale();
  let inside = 0, outside = 0;
  for (let y = 0; y < c.height; ++y) {
    for (let x = 0; x < c.width; ++x) {
      const a = d[4 * (y * c.width + x) + 3];
      if (Math.abs(x - at[0]) <= r && Math.abs(y - at[1]) <= r) inside += a; else outside += a;
    }
  }
  const s = kurvolantProbe.scale();
  return [inside, outside, at[0] / s, at[1] / s, [c.width, c.height],
          [document.getElementById('PaintBox1').width, document.getElementById('PaintBox1').height]];
})()"""


def _number(minus, digits):
    return -int(digits) if minus else int(digits)


def point_words(text):
    """(number, count, x, height) of an explored point's words, or None."""
    m = _POINT.fullmatch(text.strip())
    return (int(m[1]), int(m[2]), int(m[3]), _number(m[4], m[5])) if m else None


def tone_frequency(samples, rate=48000):
    """The frequency of a sine from its samples: upward zero crossings, interpolated, from the
    first to the last."""
    ups = [i + s / (s - samples[i + 1]) for i, s in enumerate(samples[:-1])
           if s < 0 <= samples[i + 1]]
    return (len(ups) - 1) * rate / (ups[-1] - ups[0]) if len(ups) > 2 else 0.0


def check_exploring(value, press, frame, export, ticks):
    """On the focused drawing of a page loaded with ticks=TICKS (German): Shift+Left,
    Shift+Page Up, Shift+Page Down and Shift+Right move the explored point along the drawn curve
    (held at its end), each said in words that name its place and where the ring is; the ring is
    on its own canvas and the frame stays `--ticks TICKS`; D says the curve; T switches on a tone
    whose pitch follows the explored point's height, two octaves from 220 Hz at the lowest height
    D names to 880 Hz at the highest, and the page's own tone graph rendered offline sounds at
    that pitch; T again is silence. value(expression, promise=False) evaluates in the page,
    press(key, shift=False) sends a key (WebDriver's codes) as the engine's driver must,
    frame(expected, what) compares the canvas with a picture."""
    said = lambda: value("document.getElementById('Status').textContent").strip()
    count = value("kurvolantProbe.traceCount()")
    check(value("kurvolantProbe.explored()") == -1 and value("kurvolantProbe.ring()") is None and
          value("kurvolantProbe.tone()")["context"] is None,
          "nothing explored at first, no ring, no audio context before the first T")
    press("d")
    heights = _HEIGHTS.search(said())
    check(heights is not None and f"Gezeichnet sind {count} Punkte" in said(),
          f"D: the curve in words, {count} points drawn ({said()[:80]!r}...)")
    low, high = (_number(heights[1], heights[2]), _number(heights[3], heights[4])) \
        if heights else (0, 1)
    start = None
    # (keys, shift, the index after them from the one before; None: the first)
    for keys, move in ((["\ue012"], None), (["\ue00e"], -10), (["\ue00f"], 10),
                       (["\ue014"] * 3, 3)):
        before = value("kurvolantProbe.explored()")
        for key in keys:
            press(key, shift=True)
        index = value("kurvolantProbe.explored()")
        words = point_words(said())
        ring = value(_RING)
        want = index if move is None else min(count - 1, max(0, before + move))
        name = "Shift+" + {"\ue012": "Left", "\ue00e": "PageUp", "\ue00f": "PageDown",
                           "\ue014": "Right"}[keys[0]] + (f" x{len(keys)}" if len(keys) > 1 else "")
        check(0 <= index < count and index == want and words is not None and
              words[:2] == (index + 1, count),
              f"{name}: point {index} of {count} ({want}), said {said()!r}")
        check(ring is not None and ring[0] > 0 and ring[1] == 0 and ring[4] == ring[5] and
              words is not None and abs(ring[2] - words[2]) <= 1,
              f"{name}: the ring alone on its canvas, at the x said {ring[:4] if ring else ring}")
        if start is None:
            start = index
    check(value("kurvolantProbe.explored()") == min(count - 1, start + 3),
          "Shift+Right at the newest point: held there")
    frame(export(ticks=ticks), "the frame with a point explored: no ring in it")

    def tone_follows(what, words):
        tone = value("kurvolantProbe.tone()")
        words = words or (0, 0, 0, 0)
        want = 220 * 4 ** ((words[3] - low) / (high - low))
        # The heights said are whole pixels: a pitch within 0.05 octave of theirs.
        check(tone["on"] and tone["context"] is not None and tone["target"] == tone["hertz"] and
              tone["level"] > 0 and 220 <= tone["hertz"] <= 880 and
              abs(math.log2(tone["hertz"] / want)) < 0.05,
              f"{what}: the tone at {tone['hertz']:.1f} Hz for height {words[3]} in "
              f"{low}..{high} ({want:.1f} Hz), {tone}")
        # The graph glides from 110 Hz (15 ms a step of e): measured after 0.1 s.
        samples = value("kurvolantProbe.renderTone(0.3)", promise=True)
        heard = tone_frequency(samples[4800:])
        check(abs(heard / tone["hertz"] - 1) < 0.005,
              f"{what}: the page's tone graph rendered sounds at {heard:.1f} Hz")
        return tone["hertz"], words[3]

    last = point_words(said())
    press("t")
    check(said() == "Ton an.", f"T: said {said()!r}")
    first = tone_follows("T", last)
    press("\ue00e", shift=True)
    second = tone_follows("Shift+PageUp with the tone", point_words(said()))
    check((first[0] - second[0]) * (first[1] - second[1]) > 0 or first[1] == second[1],
          f"the higher point the higher tone: {first}, {second}")
    press("t")
    tone = value("kurvolantProbe.tone()")
    check(not tone["on"] and tone["level"] == 0 and said() == "Ton aus.",
          f"T again: off, silent, said {said()!r} {tone}")
