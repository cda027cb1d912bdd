#!/usr/bin/python3
"""animation_e2e.py PROGRAM OUT: "Animation speichern …" on the page against the desktop program
PROGRAM's `kurvolant --export x.gif --scale S [--speed P]`, both decoded frame by frame
(tests/web/gif_frames.py): every frame's picture, its delay, the size and the loop count equal.
In headless Chromium: the whole roll at the shown scale saved as a download while the roll shown
goes on running; at a device pixel ratio 2 and the pace ½ for a = 160, b = 25, d = 160; a cancel
midway (the progress shown moving first) saves nothing, says so and gives the focus back, and
the next save is whole; F8 from the box's Abbrechen; the box in German, English and the
pseudo-language on a small phone; the page in one file, opened as a file, which may start no
worker. "Animation als WebM speichern …": the engine's VideoEncoder asked nothing at load and
once when the menu first opens (counted in Chromium), the entry offered exactly where it writes
VP9 at the shown size, and then VP9 at that size with the frame count and frame times of the
program's WebM at the same pace (ffprobe). In headless Firefox ESR (tests/web/firefox_bidi.py)
the GIF and the WebM for other values, read as the page hands them over. Exits 1 on any
failure."""
import base64
import os
import subprocess
import sys
import threading
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
import gif_frames
import video_frames
from firefox_bidi import Firefox

sys.path.insert(0, os.path.join(browser.ROOT, "i18n"))
import ts_to_json  # noqa: E402

ENGLISH = ts_to_json.catalogue(os.path.join(browser.ROOT, "i18n", "kurvolant_en.ts"))

PROGRAM, OUT = sys.argv[1], sys.argv[2]
check = browser.check

# The page's saved files, taken where it hands them to the browser: the blob each object URL
# stands for, read when its link is clicked (a fetch of a blob: address is outside the page's
# connect-src). With keep, the browser still downloads it too.
CAPTURE = """
const keep = arguments.length ? arguments[0] : %s;
window.kvSaved = [];
const blobs = new Map();
const made = URL.createObjectURL;
URL.createObjectURL = function (blob) {
  const url = made.call(URL, blob);
  blobs.set(url, blob);
  return url;
};
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {
  const blob = blobs.get(this.href);
  if (blob && this.download) {
    const name = this.download;
    blob.arrayBuffer().then((b) => {
      const d = new Uint8Array(b);
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000)
        s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      window.kvSaved.push([name, btoa(s)]);
    });
  }
  if (keep) return click.call(this);
};
"""

# The frames past the first few held back from the encoder, until released: a recording stays
# under way for as long as a check needs, on any machine.
HOLD = """
window.kvHeld = [];
window.kvPosted = 0;
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (m, t) {
  if (m && m.frame && window.kvPosted >= arguments_held) {
    window.kvHeld.push([this, m, t]);
    return;
  }
  if (m && m.frame) ++window.kvPosted;
  return post.call(this, m, t);
};
window.kvRelease = () => {
  Worker.prototype.postMessage = post;
  for (const [w, m, t] of window.kvHeld) post.call(w, m, t);
  window.kvHeld = [];
};
"""
HELD = 5

_exports = {}
_lock = threading.Lock()


def export_gif(scale, speed=None, **values):
    """The program's animation of the roll for these values at the scale (and pace)."""
    key = (scale, speed, tuple(sorted(values.items())))
    with _lock:
        return _made(key, scale, speed, values)


def _made(key, scale, speed, values):
    if key not in _exports:
        path = os.path.join(OUT, f"export-{len(_exports)}.gif")
        args = [PROGRAM, "--export", path, "--scale", repr(float(scale))]
        args += ["--speed", speed] if speed else []
        for name, value in values.items():
            args += [f"--{name}", str(value)]
        subprocess.run(args, check=True)
        with open(path, "rb") as f:
            _exports[key] = f.read()
    return _exports[key]


def same_animation(got, want, what, shown=None):
    """got against want frame by frame; with shown (the canvas's width and height), at the
    shown scale: its frames that size."""
    if got is None:
        return check(False, f"{what}: no file saved")
    if shown is not None:
        size = gif_frames.frames(got)[:2]
        check(tuple(size) == tuple(shown), f"{what}: {size[0]}x{size[1]} as the canvas shows")
    try:
        diff = gif_frames.compare(got, want)
    except gif_frames.GifError as e:
        diff = f"unreadable: {e}"
    return check(diff is None, f"{what}: {gif_frames.count(want)} frames"
                 + ("" if diff is None else f", {diff}"))


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def shown_size(driver):
    return run(driver, """const c = document.getElementById('PaintBox1');
        return [c.width, c.height];""")


def hold(driver):
    run(driver, HOLD.replace("arguments_held", str(HELD)))


def held(driver):
    """Whether the recording waits at the held frames, the bar showing them."""
    return browser.wait_for(lambda: run(driver, """const a = kurvolantProbe.animation();
        const p = document.getElementById('AnimationProgress');
        return a !== null && a.encoded === %d && p.value === a.encoded && p.max === a.total;"""
                                       % HELD))


def status(driver):
    return run(driver, "return document.getElementById('Status').textContent")


def choose(driver, entry):
    ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()
    driver.find_element(By.ID, entry).click()


def saved(driver, timeout=browser.TIMEOUT):
    """The (name, bytes) the page saved, once it has."""
    if not browser.wait_for(lambda: run(driver, "return window.kvSaved.length") > 0, timeout):
        return None, None
    name, data = run(driver, "return window.kvSaved[0]")
    return name, base64.b64decode(data)


def whole_roll_running(driver, site, downloads):
    """The whole roll at the shown scale, saved while the roll shown runs: a download, equal to
    the program's; the roll shown went on meanwhile; the file said saved."""
    browser.load(driver, site + "index.html")
    run(driver, CAPTURE % "true")
    scale = run(driver, "return kurvolantProbe.scale()")
    driver.find_element(By.ID, "Button1").click()
    check(driver.find_element(By.ID, "Button1").text == "Abbruch", "the roll shown runs")
    hold(driver)
    choose(driver, "SaveAnimation")
    check(held(driver), f"recording, {HELD} frames encoded")
    # F8 from the box's Abbrechen too, as from every control; the recording goes on.
    check(run(driver, "return document.activeElement.id") == "AnimationCancel",
          "Abbrechen has the focus")
    for caption in ("Simulation", "Abbruch"):
        ActionChains(driver).send_keys(Keys.F8).perform()
        check(browser.wait_for(lambda: driver.find_element(By.ID, "Button1").text == caption),
              f"F8 on Abbrechen: {caption}")
    before = run(driver, "return kurvolantProbe.passes()")
    check(browser.wait_for(lambda: run(driver, "return kurvolantProbe.passes()") >= before + 20),
          "the roll shown goes on while the animation records")
    check(run(driver, "return kurvolantProbe.animation() !== null"), "still recording then")
    run(driver, "window.kvRelease()")
    name, data = saved(driver)
    check(name == "kurvolant-a100-b70-d50.gif", f"offered as {name}")
    check(driver.find_element(By.ID, "Button1").text == "Abbruch", "and still runs")
    path = os.path.join(downloads, name or "none")
    check(browser.wait_for_download(path), f"downloaded as {path}")
    with open(path, "rb") as f:
        downloaded = f.read() if os.path.isfile(path) else None
    check(downloaded == data, "the download is the file the page made")
    same_animation(downloaded, export_gif(scale), f"the whole roll at scale {scale}",
                   shown_size(driver))
    check(run(driver, "return document.getElementById('AnimationBox').hidden"),
          "the progress box closes")


def slow_at_ratio_2(driver, site, downloads):
    """At the shown scale of a device pixel ratio 2 and the pace ½: the program's frames at that
    --scale and --speed 0.5; the file said saved."""
    values = dict(a=160, b=25, d=160)
    browser.load(driver, site + "index.html" + browser.query(**values))
    run(driver, CAPTURE % "false")
    scale = run(driver, "return kurvolantProbe.scale()")
    choose(driver, "Pace2")
    choose(driver, "SaveAnimation")
    name, data = saved(driver)
    same_animation(data, export_gif(scale, "0.5", **values),
                   f"a = 160, b = 25, d = 160 at ½×, scale {scale}", shown_size(driver))
    check(browser.wait_for(lambda: status(driver) == f"Animation {name} gespeichert."),
          f"said: {status(driver)!r}")


def cancel(driver, site, downloads):
    """A cancel midway, once the progress has moved: nothing saved, said so, the box closed, the
    focus back on the drawing; the next save is the whole roll."""
    browser.load(driver, site + "index.html")
    run(driver, CAPTURE % "true")
    hold(driver)
    scale = run(driver, "return kurvolantProbe.scale()")
    choose(driver, "SaveAnimation")
    state = run(driver, """return [document.getElementById('AnimationBox').hidden,
        document.activeElement.id, kurvolantProbe.animation()];""")
    check(state[0] is False and state[1] == "AnimationCancel",
          f"the progress box shows, its Abbrechen focused: {state[:2]}")
    total = state[2]["total"] if state[2] else 0
    check(total == gif_frames.count(export_gif(scale)), f"its total is the roll's frames: {total}")
    check(held(driver), f"the progress moves to {HELD} frames and the bar shows it")
    driver.find_element(By.ID, "AnimationCancel").click()
    state = run(driver, """return [document.getElementById('AnimationBox').hidden,
        kurvolantProbe.animation(), document.activeElement.id];""")
    check(state == [True, None, "PaintBox1"],
          f"cancelled after {HELD} of {total}: the box closes, focus back on the drawing {state}")
    check(browser.wait_for(lambda: status(driver) ==
                           "Animation kurvolant-a100-b70-d50.gif nicht gespeichert."),
          f"said: {status(driver)!r}")
    # The held frames reach the ended worker no more; whatever else was under way had its
    # time to arrive.
    run(driver, "window.kvRelease()")
    time.sleep(1)
    check(run(driver, "return window.kvSaved.length") == 0 and not os.listdir(downloads),
          f"nothing saved: {os.listdir(downloads)}")

    choose(driver, "SaveAnimation")
    _, data = saved(driver)
    same_animation(data, export_gif(scale), "saved again after the cancel")


# The box's texts cut or the box outside the page, as language_e2e.py looks at the menu's.
_BOX = """
const box = document.getElementById('AnimationBox');
const b = box.getBoundingClientRect();
const parts = ['AnimationHead', 'AnimationCancel'].map((id) => document.getElementById(id));
return [parts.map((e) => e.textContent.trim()),
        parts.filter((e) => e.scrollWidth > e.clientWidth).map((e) => e.id),
        [b.left, b.top, b.right, b.bottom, innerWidth, innerHeight]];"""


def box_in_every_language(driver, site, downloads):
    """The progress box on a small phone in German, English and the pseudo-language: its texts
    the catalogue's, none cut, the box inside the page; Escape cancels."""
    german = ["Animation wird gespeichert", "Abbrechen"]
    for lang in ("de", "en", "qps"):
        browser.load(driver, site + f"index.html?lang={lang}")
        hold(driver)
        driver.find_element(By.ID, "MenuButton").click()
        driver.find_element(By.ID, "SaveAnimation").click()
        check(held(driver), f"{lang}: recording")
        texts, cut, (left, top, right, bottom, vw, vh) = run(driver, _BOX)
        want = {"de": german, "en": [ENGLISH["Page"][t] for t in german]}.get(lang)
        check(texts == want if want else texts != german and all(texts),
              f"{lang}: the box says {texts}")
        check(not cut and left >= 0 and top >= 0 and right <= vw and bottom <= vh,
              f"{lang}: no text cut, the box inside the page {cut} {[left, top, right, bottom]}")
        driver.save_screenshot(os.path.join(OUT, f"animation-box-{lang}.png"))
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        check(run(driver, "return [document.getElementById('AnimationBox').hidden, "
                          "kurvolantProbe.animation()]") == [True, None],
              f"{lang}: Escape cancels")
        run(driver, "window.kvRelease()")


def offers_video(offered, can, what):
    return check(offered == can, f"{what}: WebM offered {offered}, the engine writes it {can}")


# Counts the page's questions to the VideoEncoder, from before the page's first script.
COUNT_ASKED = """
window.kvAsked = 0;
if (typeof VideoEncoder === 'function') {
  const ask = VideoEncoder.isConfigSupported.bind(VideoEncoder);
  VideoEncoder.isConfigSupported = (config) => { ++window.kvAsked; return ask(config); };
}"""


def offered(driver):
    return run(driver, "return !document.getElementById('SaveVideo').parentElement.hidden")


def video(driver, site, downloads):
    """WebM asked about only once the menu opens, once for the page; offered exactly where the
    engine's VideoEncoder writes VP9 at the shown size; saved, it holds the program's frames,
    each as long as at the pace ½."""
    values = dict(a=25, b=160, d=0)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_ASKED})
    browser.load(driver, site + "index.html" + browser.query(**values))
    run(driver, CAPTURE % "false")
    state = run(driver, "return [window.kvAsked, kurvolantProbe.video() === undefined]")
    check(state == [0, True], f"nothing asked at load (asked, unanswered): {state}")
    asked = []
    for _ in range(2):
        ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()
        check(browser.wait_for(lambda: run(driver, "return kurvolantProbe.video()") is not None),
              "the menu open: WebM answered")
        asked.append(run(driver, "return window.kvAsked"))
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    check(asked == [1, 1], f"asked once for the page, when the menu first opened: {asked}")
    can = driver.execute_script(video_frames.ASK)
    if not offers_video(offered(driver), can, "Chromium") or not can:
        return
    choose(driver, "Pace2")
    scale = run(driver, "return kurvolantProbe.scale()")
    choose(driver, "SaveVideo")
    name, data = saved(driver)
    check(name == "kurvolant-a25-b160-d0.webm", f"offered as {name}")
    video_frames.same_video(PROGRAM, OUT, data, scale, "0.5", values, shown_size(driver),
                            "Chromium WebM at half pace")


def one_file(driver, site, downloads):
    """The page in one file, opened as a file: no worker may start there, the page encodes."""
    single = os.path.join(browser.ROOT, "build-web", "kurvolant.html")
    browser.load(driver, "file://" + single + browser.query(a=25, b=25, d=0))
    run(driver, CAPTURE % "false")
    scale = run(driver, "return kurvolantProbe.scale()")
    choose(driver, "SaveAnimation")
    _, data = saved(driver)
    same_animation(data, export_gif(scale, a=25, b=25, d=0), "the page in one file",
                   shown_size(driver))


def firefox(site):
    """Firefox ESR: the whole roll for other values, read as the page hands it over."""
    values = dict(a=120, b=40, d=160)
    ff = Firefox(os.path.join(OUT, "firefox.log"))
    try:
        ff.viewport(1200, 800, 1)
        ff.navigate(site + "index.html" + browser.query(**values))
        check(ff.wait_for("document.documentElement.dataset.ready === '1'"), "Firefox: loaded")
        ff.evaluate("(function () {" + CAPTURE % "false" + "})()")
        scale = ff.evaluate("kurvolantProbe.scale()")
        shown = ff.evaluate("[document.getElementById('PaintBox1').width, "
                            "document.getElementById('PaintBox1').height]")
        ff.evaluate("document.getElementById('SaveAnimation').click()")
        check(ff.wait_for("window.kvSaved.length > 0", browser.TIMEOUT),
              "Firefox: the animation saved")
        got = ff.evaluate("window.kvSaved.length ? window.kvSaved[0][1] : ''")
        same_animation(base64.b64decode(got) if got else None, export_gif(scale, **values),
                       f"Firefox: a = 120, b = 40, d = 160 at scale {scale}",
                       shown)

        ff.evaluate("document.getElementById('MenuButton').click()")
        check(ff.wait_for("kurvolantProbe.video() !== undefined"),
              "Firefox: the menu open, WebM answered")
        can = ff.evaluate("(async () => {" + video_frames.ASK + "})()", await_promise=True)
        shows = ff.evaluate("!document.getElementById('SaveVideo').parentElement.hidden")
        if offers_video(shows, can, "Firefox") and shows:
            ff.evaluate("window.kvSaved = []; document.getElementById('SaveVideo').click()")
            check(ff.wait_for("window.kvSaved.length > 0", browser.TIMEOUT),
                  "Firefox: the WebM saved")
            got = ff.evaluate("window.kvSaved.length ? window.kvSaved[0][1] : ''")
            video_frames.same_video(PROGRAM, OUT, base64.b64decode(got) if got else None, scale,
                                    None, values, shown, "Firefox WebM")
    finally:
        ff.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "server.log"))
    site = server.url + "site/"

    def case(name, part, ratio, size=(1200, 800), touch=None):
        downloads = os.path.join(OUT, "downloads-" + part.__name__)
        os.makedirs(downloads, exist_ok=True)
        driver = browser.start_browser(ratio, *size, downloads=downloads, touch=touch)
        try:
            part(driver, site, downloads)
            errors = browser.console_errors(driver)
            check(not errors, f"{name}: no console error {errors if errors else ''}")
        finally:
            driver.quit()

    try:
        # The program's files first, one at a time, so that the cases only read them.
        export_gif(1)
        browser.side_by_side(case, [("whole roll", whole_roll_running, 1),
                                    ("ratio 2, pace ½", slow_at_ratio_2, 2),
                                    ("cancel", cancel, 2),
                                    ("one file", one_file, 1),
                                    ("video", video, 1),
                                    ("languages", box_in_every_language, 3, (320, 568), True)])
        firefox(site)
    finally:
        server.close()
    return browser.finish("animation e2e")


if __name__ == "__main__":
    sys.exit(main())
