#!/usr/bin/python3
"""scripts_e2e.py REPORT_TOOL OUT: the demonstration's event scripts (tests/data/
session_scripts.txt) through the page in headless Chromium, compared event by event with the
session's own run of them (REPORT_TOOL: kurvolant_script_report, which prints each event's
ReportLine). The page is loaded with the script's start values (its create and first repaint);
fields are typed into, check boxes, buttons and spinner arrows clicked; the clock's events (start,
stop, due, resume) happen at the script's times through kurvolantProbe's clock of its own, ticks by
hand through its tick; steps by the drawing's Right and Left, paces, moments and the poses on an
axis's end through the picture menu. After each event: the frame's digest (FNV-1a of the canvas's pixels, as
event_script.h describes it), the drawing's description, the sentence said (and the status line),
the trace's count, whether it runs (the button's caption) and whether a pass ran. Exits 1 on any
failure."""
import os
import subprocess
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

TOOL, OUT = sys.argv[1], sys.argv[2]
check = browser.check
SCRIPTS = os.path.join(browser.ROOT, "tests", "data", "session_scripts.txt")

# FNV-1a (64-bit) of the canvas, row by row, each pixel's bytes B, G, R, 0xFF: the frame's
# 0xFFRRGGBB words in memory order. In two 32-bit halves, as JavaScript's numbers hold them.
_DIGEST = """
const c = document.getElementById('PaintBox1');
const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
let hi = 0xcbf29ce4 >>> 0, lo = 0x84222325 >>> 0;
const step = (byte) => {
  lo = (lo ^ byte) >>> 0;
  // h * 0x100000001b3 mod 2^64 = h * 0x1b3 + (h << 40)
  const low = lo * 0x1b3;
  const carry = Math.floor(low / 0x100000000);
  hi = (Math.imul(hi, 0x1b3) + carry + ((lo << 8) >>> 0)) >>> 0;
  lo = low >>> 0;
};
for (let i = 0; i < d.length; i += 4) {
  step(d[i + 2]); step(d[i + 1]); step(d[i]); step(0xff);
}
return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');"""

_STATE = """return [kurvolantProbe.passes(), kurvolantProbe.traceCount(),
    document.getElementById('Button1').textContent,
    document.getElementById('SceneText').textContent];"""


def expected_reports():
    """{script name: [the report's fields, one list per event]} from the session's run."""
    out = subprocess.run([TOOL], check=True, capture_output=True, text=True).stdout
    reports, name = {}, None
    for line in out.splitlines():
        if line.startswith("script "):
            name = line[len("script "):]
            reports[name] = []
        elif line:
            reports[name].append(line.split("\t"))
    return reports


def scripts():
    """[(name, [(line number, verb, args)])] as the file has them, comments and => dropped."""
    out = []
    with open(SCRIPTS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split("=>", 1)[0].strip()
            if not line:
                continue
            if line.startswith("script "):
                out.append((line[len("script "):], []))
                continue
            verb, *args = line.split()
            out[-1][1].append((number, verb, args))
    return out


def start_query(events):
    """The address's query for the script's start values; the events the page's load stands for
    (the values, create, the first repaint) taken off the front."""
    query = {}
    taken = 0
    if events and events[0][1] == "values":
        a, b, d, *options = events[0][2]
        query = {"a": int(a), "b": int(b), "d": int(d), "curve": "no-curve" not in options,
                 "ellipse": "no-ellipse" not in options}
        taken = 1
    verbs = [e[1] for e in events[taken:taken + 2]]
    if verbs != ["create", "repaint"]:
        raise ValueError(f"a script the page runs begins with create and repaint, not {verbs}")
    return browser.query(**query), events[:taken + 2], events[taken + 2:]


def field_id(name):
    return {"a": "Edit1", "b": "Edit2", "d": "Edit3"}[name]


def run_event(driver, verb, args):
    """The event through the page's controls, or its clock's at the given time."""
    run = driver.execute_script
    if verb == "repaint":
        run("kurvolantProbe.repaint()")
    elif verb == "edit":
        # The field's whole text replaced at once, as an input method commits it: one change.
        edit = driver.find_element(By.ID, field_id(args[0]))
        run("arguments[0].focus(); arguments[0].select()", edit)
        if len(args) > 1:
            driver.execute_cdp_cmd("Input.insertText", {"text": args[1]})
        else:
            edit.send_keys(Keys.BACKSPACE)
    elif verb == "spin":
        steps = int(args[1])
        arrows = driver.find_element(By.ID, "UpDown" + str("abd".index(args[0]) + 1))
        arrow = arrows.find_elements(By.TAG_NAME, "button")[0 if steps > 0 else 1]
        # A click without a press (as assistive technology's) is one step, whatever the time.
        for _ in range(abs(steps)):
            run("arguments[0].click()", arrow)
    elif verb == "toggle":
        box = driver.find_element(By.CSS_SELECTOR,
                                  "#CheckBox1 input" if args[0] == "curve" else "#CheckBox3 input")
        if box.is_selected() == (args[1] == "on"):
            raise ValueError(f"toggle {args[0]} {args[1]}: the box is so already")
        box.click()
    elif verb == "reset":
        driver.find_element(By.ID, "Button2").click()
    elif verb in ("start", "stop"):
        running = driver.find_element(By.ID, "Button1").text == "Abbruch"
        if running == (verb == "start"):
            raise ValueError(f"{verb}: the button does the other")
        run("kurvolantProbe.setClock(arguments[0])", int(args[0]))
        driver.find_element(By.ID, "Button1").click()
    elif verb == "tick":
        run("kurvolantProbe.tick(arguments[0])", int(args[0]) if args else 1)
    elif verb == "due":
        run("kurvolantProbe.setClock(arguments[0]); kurvolantProbe.wake()", int(args[0]))
    elif verb == "resume":
        run("kurvolantProbe.setClock(arguments[0]); kurvolantProbe.resume()", int(args[0]))
    elif verb in ("step", "back"):
        # The drawing's keys: Right and Left.
        canvas = driver.find_element(By.ID, "PaintBox1")
        run("arguments[0].focus()", canvas)
        for _ in range(int(args[0]) if args else 1):
            canvas.send_keys(Keys.ARROW_RIGHT if verb == "step" else Keys.ARROW_LEFT)
    elif verb == "pace":
        # The menu's "Tempo" entry at the script's time.
        run("kurvolantProbe.setClock(arguments[0])", int(args[1]))
        entry = {"1": "Pace1", "0.5": "Pace2", "0.25": "Pace4"}[args[0]]
        run("document.getElementById('MenuButton').click()")
        driver.find_element(By.ID, entry).click()
    elif verb == "goto":
        # "Zu Moment …": its field, the number, Enter.
        run("document.getElementById('MenuButton').click()")
        driver.find_element(By.ID, "GoToMoment").click()
        field = driver.find_element(By.ID, "MomentField")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(args[0], Keys.ENTER)
    elif verb in ("next-axis-end", "previous-axis-end"):
        run("document.getElementById('MenuButton').click()")
        driver.find_element(By.ID, "NextAxisEnd" if verb[0] == "n" else "PreviousAxisEnd").click()
    else:
        raise ValueError(f"no event {verb}")


def compare(driver, what, want, passes_before):
    """The page after an event against the session's report of it."""
    _, words, _, count, running, digest, said, description = want
    passes, trace, caption, text = driver.execute_script(_STATE)
    got_said = driver.execute_script("return kurvolantProbe.takeSaid()")
    heard = said == "" or browser.wait_for(
        lambda: driver.execute_script("return document.getElementById('Status').textContent.trim()")
        == said)
    got = {"pass": passes > passes_before, "count": trace, "running": caption == "Abbruch",
           "digest": driver.execute_script(_DIGEST), "said": got_said, "heard": heard,
           "description": text}
    wanted = {"pass": "passed" in words.split(), "count": int(count), "running": running == "1",
              "digest": digest, "said": said, "heard": True, "description": description}
    wrong = {k: (got[k], wanted[k]) for k in got if got[k] != wanted[k]}
    return check(not wrong, f"{what}: {words}{', said ' + repr(said) if said else ''}"
                            f"{' ' + repr(wrong) if wrong else ''}")


def run_script(site, name, events, reports):
    driver = browser.start_browser(1)
    try:
        # The scene's box at the design's size: the frames of the scripts' area at scale 1.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1006, "height": 560, "deviceScaleFactor": 1,
                                "mobile": False})
        query, loaded, rest = start_query(events)
        browser.load(driver, site + "index.html" + query)
        check(len(reports) == len(loaded) + len(rest),
              f"{name}: a report for each of its {len(loaded) + len(rest)} events")
        compare(driver, f"{name}, line {loaded[-1][0]} (loaded)", reports[len(loaded) - 1], 0)
        for (number, verb, args), want in zip(rest, reports[len(loaded):]):
            what = f"{name}, line {number} ({' '.join([verb, *args])})"
            if int(want[0]) != number:
                check(False, f"{what}: the report is of line {want[0]}")
                return
            before = driver.execute_script("return kurvolantProbe.passes()")
            run_event(driver, verb, args)
            if not compare(driver, what, want, before):
                return  # the frames after one that differs say nothing new
        errors = browser.console_errors(driver)
        check(not errors, f"{name}: no console error {errors if errors else ''}")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "server.log"))
    site = server.url + "site/"
    reports = expected_reports()
    kept = scripts()
    check(sorted(reports) == sorted(n for n, _ in kept),
          f"the session's reports are of the file's scripts {sorted(reports)}")
    try:
        browser.side_by_side(lambda name, events, want: run_script(site, name, events, want),
                             [(name, events, reports.get(name, [])) for name, events in kept])
    finally:
        server.close()
    return browser.finish("scripts e2e")


if __name__ == "__main__":
    sys.exit(main())
