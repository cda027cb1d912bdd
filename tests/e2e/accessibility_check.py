"""The window as a screen reader sees and drives it, through AT-SPI (Debian's python3-pyatspi).

Run by accessibility_e2e.sh inside a private X session and session bus with the AT-SPI bus up:
    accessibility_check.py PROBE OUTDIR full|contrast PROGRAM
PROBE is kurvolant_pass_probe (the real window; "passes" on its input answers how many drawing
passes have run since the trace was last cleared), PROGRAM the program itself, asked for its
locale. "contrast" measures the strip only. Prints one "ok"/"FAIL" line per check, the
accessibility table, and "checks: N passed, M failed"; exits 1 on any failure.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

probe_path, out, mode, program = sys.argv[1:5]
passed = failed = 0


def check(what, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok    {what}")
    else:
        failed += 1
        print(f"FAIL  {what} {detail}".rstrip(), file=sys.stderr)
    return ok


# --- The program and what it says ------------------------------------------------------------

events = []  # (kind, role, name, text) of the events heard


def heard(event):
    try:
        source = event.source
        role, name, desc = source.getRoleName(), source.name, source.description
    except Exception:  # the source may be gone already
        return
    if event.type.startswith("object:state-changed:showing"):
        # A notification appearing: what Orca speaks without the focus moving.
        if role == "notification" and event.detail1:
            events.append(("notification", role, name, name, name))
        return
    text = name if event.type.endswith("accessible-name") else desc
    # The window sends a name or description change with its text (Qt's own carries the
    # object, which Orca refuses to speak).
    events.append((event.type, role, name, text, event.any_data))


pyatspi.Registry.registerEventListener(
    heard,
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:showing",
)
# Windows opening and the focus moving, in order: (type, role, name).
moves = []


def moved(event):
    try:
        moves.append((event.type, event.source.getRoleName(), event.source.name))
    except Exception:  # the source may be gone already
        pass


pyatspi.Registry.registerEventListener(moved, "window:activate", "object:state-changed:focused")
context = GLib.MainContext.default()


def pump(seconds):
    """Lets events arrive for a while."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def until(condition, seconds=30):
    """Lets events arrive until condition() holds (a loaded machine may take long); False when it
    still does not after seconds."""
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        try:
            if condition():
                return True
        except Exception:  # a control still being made or gone
            pass
        if time.monotonic() > end:
            return False
        time.sleep(0.02)


env = dict(os.environ, LANG="C", LC_ALL="C", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
# --- German --------------------------------------------------------------------------------

def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def whole_tree(node):
    """Whether the strip's last control, the status line, is in the tree under node."""
    if node.getRoleName() == "status bar":
        return True
    return any(child is not None and whole_tree(child) for child in node)


def wait_for_app(name):
    """The application once its window and strip, down to the status line, are in the tree;
    None after 30 s."""
    found = []

    def ready():
        app = find_app(name)
        if app is not None and app.childCount and app[0].childCount >= 2 and whole_tree(app[0]):
            found.append(app)
            return True
        return False

    return found[-1] if until(ready, 30) else None


def application_locale(app):
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    # The application's connection: the unique name its process holds on the AT-SPI bus.
    names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "ListNames", None, GLib.VariantType("(as)"), 0, -1, None).unpack()[0]
    pid = app.get_process_id()
    owner = None
    for name in names:
        if not name.startswith(":"):
            continue
        try:
            if bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                             GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"), 0, -1,
                             None).unpack()[0] == pid:
                owner = name
        except GLib.Error:
            pass
    answer = bus.call_sync(owner, "/org/a11y/atspi/accessible/root",
                           "org.a11y.atspi.Application", "GetLocale", GLib.Variant("(u)", (0,)),
                           GLib.VariantType("(s)"), 0, -1, None)
    return answer.unpack()[0]


def names_in(node):
    """Every name under node with its role."""
    found = [(node.getRoleName(), node.name)]
    for child in node:
        if child is not None:
            found += names_in(child)
    return found


if mode == "full":
    # The program itself, as it starts, in German and in English; the probe is its window
    # without the start-up.
    for args, language, area_name, start in [([], "de", "Zeichnung", "Simulation"),
                                             (["--lang", "en"], "en", "Drawing", "Start")]:
        real = subprocess.Popen([program, "-style=Fusion", *args], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = wait_for_app("Kurvolant")
        locale = application_locale(app) if app else ""
        print(f"    application locale under LANG=C, {language}: {locale}")
        check(f"the application reports {language} under LANG=C", locale.startswith(language),
              locale)
        top = app[0] if app else None
        check(f"{language}: the top level is a frame with the title",
              top is not None and top.getRoleName() == "frame" and top.name == "Kurvolant",
              f"{top.getRoleName() if top else None} {top.name if top else None!r}")
        named = names_in(top) if top else []
        check(f"{language}: the drawing is named {area_name!r}", ("image", area_name) in named,
              str([n for n in named if n[0] == "image"]))
        check(f"{language}: the start button is named {start!r}", ("push button", start) in named)
        real.terminate()
        real.wait(10)
        until(lambda: find_app("Kurvolant") is None, 10)


probe = subprocess.Popen(
    [probe_path, "-style=Fusion"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
    stderr=open(os.path.join(out, "probe.log"), "w"), text=True, env=env)


def ask(command):
    probe.stdin.write(command + "\n")
    probe.stdin.flush()
    return probe.stdout.readline().strip()


def passes():
    """The number of passes once it has stayed the same for 400 ms, asked over and over: a frame
    may wait for the next refresh."""
    n, since = int(ask("passes")), time.monotonic()
    end = since + 30
    while time.monotonic() < end:
        pump(0.05)
        m = int(ask("passes"))
        if m != n:
            n, since = m, time.monotonic()
        elif time.monotonic() - since >= 0.4:
            break
    return n


app = wait_for_app("kurvolant_pass_probe")
if not check("the window is in the AT-SPI tree", app is not None):
    sys.exit(1)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def controls():
    return [n for n in walk(app[0])]


def by(role, name):
    for node in controls():
        if node.getRoleName() == role and node.name == name:
            return node
    raise LookupError(f"{role} {name!r}")


def states(node):
    names = {pyatspi.stateToString(s) for s in node.getState().getStates()}
    return sorted(names & {"focusable", "focused", "checked", "editable"})


def value_of(node):
    try:
        v = node.queryValue()
        return f"{v.currentValue:g} ({v.minimumValue:g}–{v.maximumValue:g})"
    except NotImplementedError:
        return ""


def table():
    rows = []
    for node in controls()[1:]:
        rows.append((node.getRoleName(), node.name, node.description, value_of(node),
                     ",".join(states(node))))
    return rows


def print_table(title):
    print(f"--- {title}: role | name | description | value | states")
    for row in table():
        print("    " + " | ".join(row))


# --- The table of every control --------------------------------------------------------------

print_table("accessibility table at start")
rows = {(r[0], r[1]): r for r in table()}
DESCRIPTION = {
    "Halbachse a": "Halbachse a der Ellipse, 25 bis 160 Pixel",
    "Halbachse b": "Halbachse b der Ellipse, 25 bis 160 Pixel",
    "Verschiebung": "Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M, 0 bis 160 Pixel",
}
expected = [
    # role, name, description (start), value, states
    ("image", "Zeichnung", "Ellipse mit a 100, b 70 und d 50.", "", "focusable"),
    ("label", "Halbachse a", "", "", ""),
    ("spin button", "Halbachse a", DESCRIPTION["Halbachse a"], "100 (25–160)",
     "editable,focusable,focused"),
    ("push button", "a erhöhen", "", "", ""),
    ("push button", "a verringern", "", "", ""),
    ("spin button", "Halbachse b", DESCRIPTION["Halbachse b"], "70 (25–160)", "editable,focusable"),
    ("push button", "b erhöhen", "", "", ""),
    ("push button", "b verringern", "", "", ""),
    ("spin button", "Verschiebung", DESCRIPTION["Verschiebung"], "50 (0–160)", "editable,focusable"),
    ("push button", "d erhöhen", "", "", ""),
    ("push button", "d verringern", "", "", ""),
    ("check box", "Kurve zeichnen", "", "", "checked,focusable"),
    ("check box", "Ellipse zeichnen", "", "", "checked,focusable"),
    ("push button", "Simulation", "", "", "focusable"),
    ("push button", "Zurücksetzen", "", "", "focusable"),
    ("status bar", "", "", "", ""),
]
for role, name, description, value, state in expected:
    row = rows.get((role, name))
    check(f"table: {role} {name!r}",
          row is not None and row[2].startswith(description) and row[3] == value
          and row[4] == state, f"got {row}")
check("table: no unnamed control but the silent status line",
      all(r[1] for r in table() if r[0] not in ("filler", "status bar")))
check("the top level is a frame with the title",
      app[0].getRoleName() == "frame" and app[0].name == "Kurvolant",
      f"{app[0].getRoleName()} {app[0].name!r}")


# --- Screenshots -------------------------------------------------------------------------------

def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def grab(rect, name):
    """The screen's pixels in rect as raw RGB bytes; the PNG stays in out."""
    x, y, w, h = rect
    png = os.path.join(out, name + ".png")
    subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", png],
                   check=True)
    return subprocess.run(["convert", png, "rgb:-"], check=True, capture_output=True).stdout


def steady_grab(rect, name):
    """grab() once the region shows the same in two grabs at least 300 ms apart (a frame waits
    for its refresh); the last one after 30 s when it keeps changing."""
    first, since = grab(rect, name), time.monotonic()
    end = since + 30
    while time.monotonic() < end:
        pump(0.05)
        again = grab(rect, name)
        if again != first:
            first, since = again, time.monotonic()
        elif time.monotonic() - since >= 0.3:
            break
    return first


def focused_on(node):
    return until(lambda: "focused" in states(node))


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(p, q):
    a, b = sorted((luminance(p), luminance(q)), reverse=True)
    return (a + 0.05) / (b + 0.05)



STRIP = (0xF0, 0xF0, 0xF0)


def pixels(data, w):
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def ring_contrast(node, name, inset=0):
    """The border's contrast to the strip: the median over the outline ring at inset (and the next
    one in), the better of the two rings."""
    x, y, w, h = extents(node)
    data = pixels(grab((x, y, w, h), name), w)
    best = 0
    for k in (inset, inset + 1):
        ring = [data[yy * w + xx] for yy in range(k, h - k) for xx in range(k, w - k)
                if xx in (k, w - 1 - k) or yy in (k, h - 1 - k)]
        values = sorted(contrast(p, STRIP) for p in ring)
        best = max(best, values[len(values) // 2])
    return best


def most_common(values):
    counts = {}
    for v in values:
        counts[v] = counts.get(v, 0) + 1
    return max(counts, key=counts.get)


def inner_contrast(rect, name):
    """The largest contrast of any pixel to the region's most common colour (its background)."""
    data = pixels(grab(rect, name), rect[2])
    ground = most_common(data)
    return max(contrast(p, ground) for p in data), ground


def changed_contrast(before, after, w):
    """A focus indicator's contrast to the strip: the median over the outline of what changed."""
    changed = [(i % w, i // w) for i, (p, q) in enumerate(zip(before, after)) if p != q]
    if not changed:
        return 0
    xs, ys = [c[0] for c in changed], [c[1] for c in changed]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    ring = [contrast(after[y * w + x], STRIP) for y in range(y0, y1 + 1)
            for x in range(x0, x1 + 1) if x in (x0, x1) or y in (y0, y1)]
    return sorted(ring)[len(ring) // 2]


def selection_contrast(rect, name):
    """Selected text: the selection's colour (the most common) against the text's (the most
    common other colour inside the selection's bounds)."""
    w = rect[2]
    data = pixels(grab(rect, name), w)
    ground = most_common(data)
    at = [(i % w, i // w) for i, p in enumerate(data) if p == ground]
    x0, x1 = min(a[0] for a in at), max(a[0] for a in at)
    y0, y1 = min(a[1] for a in at), max(a[1] for a in at)
    inside = [data[y * w + x] for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
              if data[y * w + x] != ground]
    return contrast(most_common(inside), ground)


def measure_contrast(scheme):
    figures = {}
    field_b = by("spin button", "Halbachse b")
    figures["field border"] = ring_contrast(field_b, f"{scheme}-field")
    figures["button border"] = ring_contrast(by("push button", "Zurücksetzen"), f"{scheme}-button")
    curve = by("check box", "Kurve zeichnen")
    action(curve, "Toggle")
    until(lambda: "checked" not in states(curve))
    x, y, w, h = extents(curve)
    indicator = (x, y, min(h, w), h)
    steady_grab(indicator, f"{scheme}-unchecked")
    figures["unchecked box outline"], _ = inner_contrast(indicator, f"{scheme}-unchecked")
    action(curve, "Toggle")
    # Focus indicators: what changes when the focus arrives by key.
    field_a = by("spin button", "Halbachse a")
    field_a.queryComponent().grabFocus()
    focused_on(field_a)
    x, y, w, h = extents(curve)
    box = (x - 2, y - 2, w + 4, h + 4)
    plain = pixels(steady_grab(box, f"{scheme}-box-plain"), box[2])
    xdotool("key", "Tab", "Tab", "Tab")  # a, b, d, then the first check box
    focused_on(curve)
    figures["check box focus indicator"] = changed_contrast(
        plain, pixels(steady_grab(box, f"{scheme}-box-focus"), box[2]), box[2])
    fx, fy, fw, fh = extents(field_b)
    frect = (fx - 2, fy - 2, fw + 4, fh + 4)
    plain = pixels(steady_grab(frect, f"{scheme}-field-plain"), frect[2])
    field_b.queryComponent().grabFocus()
    focused_on(field_b)
    xdotool("key", "End")
    until(lambda: field_b.queryText().caretOffset == len(text_of(field_b)))
    figures["field focus indicator"] = changed_contrast(
        plain, pixels(steady_grab(frect, f"{scheme}-field-focus"), frect[2]), frect[2])
    xdotool("key", "ctrl+a")
    until(lambda: field_b.queryText().getNSelections() == 1)
    # The first digit and a half: the selection, without the cursor after it.
    steady_grab((fx + 3, fy + 3, 12, fh - 6), f"{scheme}-selected")
    figures["selected text"] = selection_contrast((fx + 3, fy + 3, 12, fh - 6),
                                                  f"{scheme}-selected")
    # The menu's highlight: what the first entry's highlight changes, its colour against its
    # text's. The pointer rests on a button, so the menu opens in the drawing area's middle.
    reset = by("push button", "Zurücksetzen")
    rx, ry, rw, rh = extents(reset)
    xdotool("mousemove", str(rx + rw // 2), str(ry + rh // 2))
    reset.queryComponent().grabFocus()
    focused_on(reset)
    ar = extents(by("image", "Zeichnung"))
    closed = steady_grab(ar, f"{scheme}-menu-closed")
    xdotool("key", "shift+F10")
    until(lambda: grab(ar, f"{scheme}-menu") != closed)
    opened = pixels(steady_grab(ar, f"{scheme}-menu"), ar[2])
    xdotool("key", "Down")
    until(lambda: pixels(grab(ar, f"{scheme}-menu-highlight"), ar[2]) != opened)
    lit = pixels(steady_grab(ar, f"{scheme}-menu-highlight"), ar[2])
    xdotool("key", "Escape")
    until(lambda: grab(ar, f"{scheme}-menu-gone") == closed)
    changed = [(i % ar[2], i // ar[2]) for i, (p, q) in enumerate(zip(opened, lit)) if p != q]
    figures["menu highlight"] = 0
    if changed:
        x0, x1 = min(c[0] for c in changed), max(c[0] for c in changed)
        y0, y1 = min(c[1] for c in changed), max(c[1] for c in changed)
        # Right of the entry's icon: the highlight and the entry's text on it, whose fullest
        # pixels are its colour.
        inside = [lit[y * ar[2] + x] for y in range(y0, y1 + 1) for x in range(x0 + 30, x1 + 1)]
        ground = most_common(inside)
        figures["menu highlight"] = max(contrast(p, ground) for p in inside)
    arrows = []
    for name in ("a erhöhen", "a verringern"):
        ax, ay, aw, ah = extents(by("push button", name))
        arrows.append(inner_contrast((ax + 2, ay + 2, aw - 4, ah - 4), f"{scheme}-{name}")[0])
    figures["spinner arrows"] = min(arrows)
    print(f"    contrast, {scheme} scheme:")
    for what, value in figures.items():
        print(f"      {what}: {value:.2f}:1")
    need = {"selected text": 4.5, "menu highlight": 4.5}
    for what, value in figures.items():
        check(f"contrast, {scheme} scheme: {what} >= {need.get(what, 3)}:1",
              value >= need.get(what, 3), f"{value:.2f}")


area = by("image", "Zeichnung")
area_rect = extents(area)
# The ring lies in the area's outer 3 pixels; the frame is compared inside it.
inner = (area_rect[0] + 3, area_rect[1] + 3, area_rect[2] - 6, area_rect[3] - 6)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(node):
    x, y, w, h = extents(node)
    xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def action(node, name):
    a = node.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == name:
            a.doAction(i)
            return
    raise LookupError(name)


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


fields = {n: by("spin button", n) for n in ("Halbachse a", "Halbachse b", "Verschiebung")}
field_a = fields["Halbachse a"]


measure_contrast("dark" if mode == "contrast" else "default")
if mode == "contrast":
    probe.stdin.close()
    probe.wait(10)
    print(f"checks: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
field_a.queryComponent().grabFocus()
focused_on(field_a)


# --- Every action through AT-SPI: one pass, the mouse's frame -----------------------------------

# Toggle: a state change without a click still redraws, in one pass.
box = by("check box", "Ellipse zeichnen")
before = passes()
action(box, "Toggle")
after = passes()
check("Toggle through AT-SPI: one pass", after == before + 1, f"{before} -> {after}")
check("Toggle through AT-SPI: unchecked", "checked" not in states(box))
by_atspi = grab(inner, "toggle-atspi")
click(box)  # back on by mouse
click(box)  # and off again
check("Toggle: the same frame as two mouse clicks", grab(inner, "toggle-mouse") == by_atspi)
before = passes()
action(box, "Toggle")
check("Toggle back: one pass, checked", passes() == before + 1 and "checked" in states(box))

# Press on an arrow: one step, one pass (an edit clears the trace: the count restarts at 1).
action(by("push button", "a erhöhen"), "Press")
until(lambda: text_of(field_a) == "101")
check("Press on 'a erhöhen': 101, one pass", text_of(field_a) == "101" and passes() == 1,
      text_of(field_a))
by_atspi = grab(inner, "press-atspi")
action(by("push button", "a verringern"), "Press")
until(lambda: text_of(field_a) == "100")
check("Press on 'a verringern': 100, one pass", text_of(field_a) == "100" and passes() == 1)
click(by("push button", "a erhöhen"))
until(lambda: text_of(field_a) == "101")
check("Press: the same frame as a mouse click", text_of(field_a) == "101"
      and steady_grab(inner, "press-mouse") == by_atspi)

# Set text: the whole new text at once, one pass.
set_text(fields["Halbachse b"], "120")
check("Set text on b: value 120, one pass",
      fields["Halbachse b"].queryValue().currentValue == 120 and passes() == 1)
by_atspi = grab(inner, "settext-atspi")
set_text(fields["Halbachse b"], "70")
fields["Halbachse b"].queryComponent().grabFocus()
xdotool("key", "ctrl+a")
xdotool("type", "--delay", "50", "120")
until(lambda: text_of(fields["Halbachse b"]) == "120")
check("Set text: the same frame as typing", steady_grab(inner, "settext-typed") == by_atspi)

# Step: the value set directly, and the increase/decrease actions.
fields["Verschiebung"].queryValue().currentValue = 80
check("Set value on d: text 80, one pass",
      text_of(fields["Verschiebung"]) == "80" and passes() == 1)
fields["Verschiebung"].queryValue().currentValue = 500
check("A value beyond the range is held to it: 160",
      text_of(fields["Verschiebung"]) == "160" and passes() == 1)
action(fields["Verschiebung"], "Decrease")
check("Decrease on the field: 159, one pass",
      text_of(fields["Verschiebung"]) == "159" and passes() == 1)
by_atspi = grab(inner, "step-atspi")
fields["Verschiebung"].queryComponent().grabFocus()
action(fields["Verschiebung"], "Increase")
xdotool("key", "Down")
until(lambda: text_of(fields["Verschiebung"]) == "159")
check("Step: the same frame as the Down key",
      text_of(fields["Verschiebung"]) == "159" and steady_grab(inner, "step-key") == by_atspi)
check("the field's value follows its text", fields["Verschiebung"].queryValue().currentValue == 159)

# The description says the values read, also the typed text out of range; so does the field,
# and the change reaches listeners with its text.
events.clear()
set_text(field_a, "200")
until(lambda: ", eingegeben 200" in area.description)
check("description after values: a 160, eingegeben 200, b 120, d 159",
      area.description.startswith("Ellipse mit a 160, eingegeben 200, b 120 und d 159"),
      area.description)
check("the field says the value in use: 200, verwendet 160",
      until(lambda: field_a.description.startswith("200, verwendet 160.")), field_a.description)
check("the field's change is told with its text",
      until(lambda: any(e[1] == "spin button" and e[4] == "200, verwendet 160" for e in events)),
      str([e for e in events if e[1] == "spin button"]))
set_text(field_a, "100")
set_text(fields["Halbachse b"], "70")
set_text(fields["Verschiebung"], "50")

# --- Start, stop, reset: the description and the announcements --------------------------------

start_button, reset_button = by("push button", "Simulation"), by("push button", "Zurücksetzen")
stopped_description = area.description
focus_before = [n.name for n in controls() if "focused" in states(n)]
events.clear()
action(start_button, "Press")
until(lambda: "rollt." in area.description)
running = area.description
check("description after a start says it runs", "rollt." in running, running)
descriptions = [e for e in events if e[0].endswith("description") and e[1] == "image"]
pump(1.0)  # a second of rolling: what it says meanwhile
check("while it runs the description does not change per tick",
      [e for e in events if e[0].endswith("description") and e[1] == "image"] == descriptions
      and area.description == running)
stop_button = by("push button", "Abbruch")
action(stop_button, "Press")
until(lambda: "angehalten" in area.description.lower())
stopped = area.description
check("description after a stop says where it stands",
      "angehalten" in stopped.lower() and stopped != stopped_description, stopped)
action(reset_button, "Press")
until(lambda: area.description == stopped_description)
check("description after a reset: back at the start",
      area.description == stopped_description, area.description)
check("Press on Zurücksetzen: one pass", passes() == 1)

# Run off the right edge with a large ellipse, then clear the trace by an edit.
set_text(field_a, "160")
set_text(fields["Halbachse b"], "160")
action(by("push button", "Simulation"), "Press")
said = lambda: [e[3] for e in events if e[0] == "notification"]
until(lambda: any("hinausgerollt" in s for s in said()))
action(by("push button", "Abbruch"), "Press")
until(lambda: by("push button", "Simulation"))
set_text(fields["Halbachse b"], "150")
until(lambda: any("Neue Werte" in s for s in said()))

announced = said()
print("    announcements heard:", announced)
# Read by "read status bar" after its name: the line itself stays unnamed, so the words come once.
line = next(n for n in controls() if n.getRoleName() == "status bar")
shown = [c for c in line if c is not None and "showing" in
         {pyatspi.stateToString(s) for s in c.getState().getStates()}]
check("the status line is unnamed and shows the newest notification alone",
      line.name == "" and [c.name for c in shown] == announced[-1:],
      f"{line.name!r} {[c.name for c in shown]}")
renamed = [e[4] for e in events if e[1] == "push button" and e[0].endswith("accessible-name")]
check("the start button's renames carry their text",
      "Abbruch" in renamed and "Simulation" in renamed
      and all(isinstance(r, str) for r in renamed), str(renamed))
for what, words in [("start", "Simulation läuft."), ("stop", "Simulation angehalten."),
                    ("reset", "Zurückgesetzt"), ("run-off", "hinausgerollt"),
                    ("cleared trace", "Neue Werte")]:
    check(f"announced without moving the focus: {what}", any(words in s for s in announced))
check("no announcement per tick", len(announced) <= 10, str(len(announced)))
focus_after = [n.name for n in controls() if "focused" in states(n)]
check("the focus stayed where it was", focus_after == focus_before and focus_before,
      f"{focus_before} -> {focus_after}")

# --- The drawing area as a focus stop: the ring on screen, the menu key ------------------------

set_text(field_a, "100")
set_text(fields["Halbachse b"], "70")
reset_button.queryComponent().grabFocus()
focused_on(reset_button)
unfocused = steady_grab(area_rect, "area-unfocused")
before = passes()
xdotool("key", "Tab")
focused_on(area)
check("Tab from Zurücksetzen reaches the drawing area", "focused" in states(area))
focused = steady_grab(area_rect, "area-focused")
check("focus moving there runs no pass", passes() == before)


w = area_rect[2]
px = lambda data, x, y: tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])
ring = px(focused, w // 2, 0)
check("a focus ring shows at the area's edge", ring != px(unfocused, w // 2, 0)
      and contrast(ring, px(unfocused, w // 2, 0)) >= 3, str(ring))
check("inside the ring the picture is unchanged",
      grab(inner, "inner-focused") == grab(inner, "inner-focused-again")
      and all(px(focused, x, y) == px(unfocused, x, y) for x, y in [(10, 10), (w // 2, 100)]))
# The menu's popup is not in Qt's tree of the window: it is seen on the screen.
moves.clear()
xdotool("key", "shift+F10")
until(lambda: grab(area_rect, "area-menu") != focused)
with_menu = steady_grab(area_rect, "area-menu")
# Its window opens, named, before its first entry takes the focus: Orca says the menu, then the
# entry.
opening = ("window:activate", "popup menu", "Bildmenü")
entry = ("object:state-changed:focused", "menu item", "Bild speichern")
until(lambda: entry in moves)
check("the menu's window opens, named, before its first entry takes the focus",
      opening in moves and entry in moves and moves.index(opening) < moves.index(entry),
      str(moves))
xdotool("key", "Escape")
until(lambda: grab(area_rect, "area-menu-closed") == focused)
check("Shift+F10 on the drawing area opens the picture menu, Escape closes it",
      with_menu != focused and grab(area_rect, "area-menu-closed") == focused)

# --- Time in the user's hands: a click gives the drawing the keyboard; its keys step, each one
# pass and one sentence; the moment dialog is named and set through AT-SPI ---------------------

def sentences():
    return [e[3] for e in events if e[0] == "notification" and e[3]]


field_a.queryComponent().grabFocus()
focused_on(field_a)
click(area)
focused_on(area)
check("a click on the drawing gives it the keyboard", "focused" in states(area))
check("and shows no focus ring: the area's edge as unfocused",
      px(steady_grab(area_rect, "area-clicked"), w // 2, 0) == px(unfocused, w // 2, 0))
# Once the window is active (the first click may make the window manager expose it): a click on
# the drawing runs no pass.
before = passes()
click(area)
check("a click on the drawing runs no pass", passes() == before)
# "passes" counts the trace's points: a step adds one, a step back takes its one away.
start_count = before
for key, change, words in [("Right", 1, "Schritt vor."),
                           ("Next", 1, "Schritt vor."),  # a presenter remote's keys
                           ("Next", 1, "Schritt vor."),
                           ("Prior", -1, "Schritt zurück."),
                           ("Left", -1, "Schritt zurück.")]:
    events.clear()
    before = passes()
    xdotool("key", key)
    until(lambda: sentences())
    after = passes()
    check(f"{key} on the drawing: one pass ({change:+d} point), said once: {words}",
          after == before + change and sentences() == [words], f"{before} -> {after}, {sentences()}")
events.clear()
xdotool("key", "Right")
until(lambda: sentences())
events.clear()
xdotool("key", "Home")
until(lambda: sentences())
check("Home: back to moment 0, said once", passes() == start_count
      and sentences() == ["Moment 0."], str(sentences()))

events.clear()
xdotool("key", "F8")
until(lambda: by("push button", "Abbruch"))
xdotool("key", "F8")
# Stopped, the curve in words follows the sentence in the same notification.
check("F8 on the drawing starts and stops: said once each, the stop with the curve in words",
      until(lambda: len(sentences()) == 2 and sentences()[0] == "Simulation läuft."
            and sentences()[1].startswith("Simulation angehalten. Die Kurve ist ")),
      str(sentences()))

# "Zu Moment …" by the keys: the menu, then its entry's letter.
opened = steady_grab(area_rect, "area-before-moment")
xdotool("key", "shift+F10")
until(lambda: grab(area_rect, "moment-menu") != opened)
pump(0.3)
xdotool("key", "m")
number = None


def moment_field():
    global number
    for top in app:
        for node in walk(top):
            if node.getRoleName() == "spin button" and node.name == "Moment der Rolle":
                number = node
                return True
    return False


if not check("the moment dialog's field is in the tree, named", until(moment_field)):
    for top in app:
        print("    top level:", top.getRoleName(), repr(top.name))
if number is not None:
    check("it has the keyboard", focused_on(number))
    value = number.queryValue()
    check("its value range starts at 0 and goes past 63",
          value.minimumValue == 0 and value.maximumValue > 63, value_of(number))
    events.clear()
    value.currentValue = 63
    xdotool("key", "Return")
    until(lambda: sentences())
    # The trace shown is moment 63's, so its points do not count the passes here: the core's
    # and the window's tests do.
    check("set to 63 through AT-SPI and Return: said once", sentences() == ["Moment 63."],
          str(sentences()))
    check("the dialog is gone and the focus back on the drawing", focused_on(area))

print_table("accessibility table at the end")
probe.stdin.close()
probe.wait(10)
print(f"checks: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
