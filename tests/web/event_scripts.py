"""The demonstration's event scripts (tests/data/session_scripts.txt) through the page, in any
engine, compared event by event with the session's own run of them (kurvolant_script_report, which
prints each event's ReportLine). The page is loaded with the script's start values (its create and
first repaint); fields are typed into, check boxes, buttons and spinner arrows clicked; the clock's
events (start, stop, due, resume) happen at the script's times through kurvolantProbe's clock of
its own, ticks by hand through its tick; steps by the drawing's Right and Left, paces, moments and
the poses on an axis's end through the picture menu. After each event: the frame's digest (FNV-1a
of the canvas's pixels, as event_script.h describes it), the drawing's description, the sentence
said (and the status line), the trace's count, whether it runs (the button's caption) and whether
a pass ran.

The engine comes as an adapter (tests/web/scripts_e2e.py's for Chromium, firefox_e2e.py's,
webkit_e2e.py's), with
  run(body): the value of a script body (its `return`) in the page, as plain JSON;
  load(url): the page at url, ready;
  click(selector): a mouse click on the element;
  keys(selector, *keys): the element focused, the keys (characters or WebDriver's key codes) to it;
  select_all(selector): Ctrl+A in the field;
  insert_text(text): text into the focused field at once, as an input method commits it;
  console_errors(): the page's errors so far, or None where the engine's driver cannot read them.
Used by scripts_e2e.py, firefox_e2e.py and webkit_e2e.py."""
import os
import subprocess
import traceback

from selenium.webdriver.common.keys import Keys

import browser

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


def expected_reports(tool):
    """{script name: [the report's fields, one list per event]} from the session's run."""
    out = subprocess.run([tool], check=True, capture_output=True, text=True).stdout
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


def table(tool):
    """[(name, events, the session's reports of them)] for every script of the file, after
    checking that the session reported on exactly these."""
    reports = expected_reports(tool)
    kept = scripts()
    check(sorted(reports) == sorted(n for n, _ in kept),
          f"the session's reports are of the file's scripts {sorted(reports)}")
    return [(name, events, reports.get(name, [])) for name, events in kept]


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


def _running(engine):
    return engine.run("return document.getElementById('Button1').textContent") == "Abbruch"


def _menu(engine, entry):
    """The picture menu opened (by its button's click, as assistive technology's) and an entry
    clicked."""
    engine.run("document.getElementById('MenuButton').click()")
    engine.click("#" + entry)


def run_event(engine, verb, args):
    """The event through the page's controls, or its clock's at the given time."""
    run = engine.run
    if verb == "repaint":
        run("kurvolantProbe.repaint()")
    elif verb == "edit":
        # The field's whole text replaced at once, as an input method commits it: one change.
        field = "#Edit" + str("abd".index(args[0]) + 1)
        run(f"const e = document.querySelector('{field}'); e.focus(); e.select();")
        if len(args) > 1:
            engine.insert_text(args[1])
        else:
            engine.keys(field, Keys.BACKSPACE)
    elif verb == "spin":
        steps = int(args[1])
        # A click without a press (as assistive technology's) is one step, whatever the time.
        run(f"""const b = document.querySelectorAll('#UpDown{"abd".index(args[0]) + 1} button')
            [{0 if steps > 0 else 1}];
            for (let i = 0; i < {abs(steps)}; ++i) b.click();""")
    elif verb == "toggle":
        box = "#CheckBox1 input" if args[0] == "curve" else "#CheckBox3 input"
        if run(f"return document.querySelector('{box}').checked") == (args[1] == "on"):
            raise ValueError(f"toggle {args[0]} {args[1]}: the box is so already")
        engine.click(box)
    elif verb == "reset":
        engine.click("#Button2")
    elif verb in ("start", "stop"):
        if _running(engine) == (verb == "start"):
            raise ValueError(f"{verb}: the button does the other")
        run(f"kurvolantProbe.setClock({int(args[0])})")
        engine.click("#Button1")
    elif verb == "tick":
        run(f"kurvolantProbe.tick({int(args[0]) if args else 1})")
    elif verb == "due":
        run(f"kurvolantProbe.setClock({int(args[0])}); kurvolantProbe.wake()")
    elif verb == "resume":
        run(f"kurvolantProbe.setClock({int(args[0])}); kurvolantProbe.resume()")
    elif verb in ("step", "back"):
        # The drawing's keys: Right and Left.
        run("document.getElementById('PaintBox1').focus()")
        for _ in range(int(args[0]) if args else 1):
            engine.keys("#PaintBox1", Keys.ARROW_RIGHT if verb == "step" else Keys.ARROW_LEFT)
    elif verb == "pace":
        # The menu's "Tempo" entry at the script's time.
        run(f"kurvolantProbe.setClock({int(args[1])})")
        _menu(engine, {"1": "Pace1", "0.5": "Pace2", "0.25": "Pace4"}[args[0]])
    elif verb == "goto":
        # "Zu Moment …": its field, the number, Enter.
        _menu(engine, "GoToMoment")
        engine.select_all("#MomentField")
        engine.keys("#MomentField", *args[0], Keys.ENTER)
    elif verb in ("next-axis-end", "previous-axis-end"):
        _menu(engine, "NextAxisEnd" if verb[0] == "n" else "PreviousAxisEnd")
    else:
        raise ValueError(f"no event {verb}")


def spoken(said, words, description, got):
    """What the page says for the session's sentence: after a stop, the sentence and then the
    curve in words, which are the words the session's stopped description ends with."""
    if "stopped" not in words.split() or not said:
        return said
    tail = got[len(said) + 1:] if got.startswith(said + " ") else ""
    return f"{said} {tail}" if tail and description.endswith(" " + tail) else f"{said} (and the curve)"


def compare(engine, what, want, passes_before):
    """The page after an event against the session's report of it."""
    _, words, _, count, running, digest, said, description = want
    passes, trace, caption, text = engine.run(_STATE)
    got_said = engine.run("return kurvolantProbe.takeSaid()")
    said = spoken(said, words, description, got_said)
    heard = said == "" or browser.wait_for(
        lambda: engine.run("return document.getElementById('Status').textContent.trim()") == said)
    got = {"pass": passes > passes_before, "count": trace, "running": caption == "Abbruch",
           "digest": engine.run(_DIGEST), "said": got_said, "heard": heard,
           "description": text}
    wanted = {"pass": "passed" in words.split(), "count": int(count), "running": running == "1",
              "digest": digest, "said": said, "heard": True, "description": description}
    wrong = {k: (got[k], wanted[k]) for k in got if got[k] != wanted[k]}
    return check(not wrong, f"{what}: {words}{', said ' + repr(said) if said else ''}"
                            f"{' ' + repr(wrong) if wrong else ''}")


def run_script(engine, site, name, events, reports, prefix=""):
    """One script from its load to its last event, each event's line named by the script (after
    the prefix, when given) and its line in the file; the events after the first that differs
    are not run, their frames saying nothing new."""
    label = f"{prefix}{name}"
    query, loaded, rest = start_query(events)
    engine.load(site + "index.html" + query)
    check(len(reports) == len(loaded) + len(rest),
          f"{label}: a report for each of its {len(loaded) + len(rest)} events")
    compare(engine, f"{label}, line {loaded[-1][0]} (loaded)", reports[len(loaded) - 1], 0)
    for (number, verb, args), want in zip(rest, reports[len(loaded):]):
        what = f"{label}, line {number} ({' '.join([verb, *args])})"
        if int(want[0]) != number:
            check(False, f"{what}: the report is of line {want[0]}")
            return
        before = engine.run("return kurvolantProbe.passes()")
        run_event(engine, verb, args)
        if not compare(engine, what, want, before):
            return
    errors = engine.console_errors()
    if errors is not None:
        check(not errors, f"{label}: no console error {errors if errors else ''}")


def run_table(engine, site, cases, prefix="script "):
    """Every script of the table (table()'s cases) one after another in the engine's one
    session; a script that raises fails with its name and traceback, and the next one runs."""
    for name, events, reports in cases:
        try:
            run_script(engine, site, name, events, reports, prefix)
        except Exception:  # the script's failure; the others still run
            check(False, f"{prefix}{name}: {traceback.format_exc()}")
