#!/usr/bin/python3
"""layout_e2e.py OUT: the page's layout (build-web/site/) in headless Chromium on phones and a
tablet with touch (mobile emulation) and on screens without: no horizontal scrolling, every
control inside the page's width and apart from the others, touch targets of 44 CSS pixels, texts
whole; the same with the user's text spacing (WCAG 1.4.12) put on the loaded page; no layout
shift while it loads; the strip where the shared rules (PlanStrip, read through the module) put
it for its width, on every device and at every width of the band's range on a screen. Logs go to
OUT. Exits 1 on any failure."""
import os
import sys

import browser

OUT = sys.argv[1]
check = browser.check

# name, CSS width and height, device pixel ratio, touch screen
DEVICES = [
    ("phone 360x640", 360, 640, 3, True),
    ("phone 640x360", 640, 360, 3, True),
    ("phone 390x844", 390, 844, 3, True),
    ("phone 844x390", 844, 390, 3, True),
    ("tablet 768x1024", 768, 1024, 2, True),
    ("screen 1280x800", 1280, 800, 1, False),
    ("screen 1920x1080", 1920, 1080, 1, False),
    ("screen 320x568", 320, 568, 1, False),
]

# WCAG 1.4.12's text spacing, as a user's style sheet or bookmarklet sets it.
TEXT_SPACING = """
const s = document.createElement('style');
s.textContent = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
    'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';
document.head.appendChild(s);"""

CONTROLS = ["Label1", "Label2", "Label3", "Edit1", "Edit2", "Edit3", "UpDown1", "UpDown2",
            "UpDown3", "CheckBox1", "CheckBox3", "Button1", "Button2"]

# Every control's box, its texts' boxes, the targets a finger hits, the strip and the scene box,
# what the texts need (as page.js measures them) and what the style sheet was made for.
_GEOMETRY = """
const rect = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const byId = (id) => document.getElementById(id);
const texts = (e) => {
  const out = [], walk = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    if (!n.textContent.trim() || n.parentElement.closest('.updown')) continue;
    const range = document.createRange();
    range.selectNodeContents(n);
    for (const r of range.getClientRects()) out.push([r.left, r.top, r.right, r.bottom]);
  }
  return out;
};
const natural = (e) => {
  const kept = e.style.width;
  e.style.width = 'max-content';
  const w = Math.ceil(e.getBoundingClientRect().width);
  e.style.width = kept;
  return w;
};
const ids = arguments[0];
const checks = ['CheckBox1', 'CheckBox3'].map((id) => byId(id));
const targets = [...document.querySelectorAll('#Panel1 input, #Panel1 button, #Panel1 label.check')]
  .filter((e) => !e.closest('label.check') || e.matches('label.check'));
return {
  controls: ids.map((id) => rect(byId(id))),
  texts: ids.map((id) => texts(byId(id))),
  targets: targets.map((e) => [e.closest('[id]').id + ' ' + e.tagName, rect(e)]),
  spinners: ['UpDown1', 'UpDown2', 'UpDown3'].map((id) =>
    [rect(byId(id)), ...Array.from(byId(id).querySelectorAll('button')).map(rect)]),
  box: rect(checks[0].querySelector('.box')),
  panel: rect(byId('Panel1')),
  scene: rect(byId('Scene')),
  form: rect(byId('Form1')),
  view: [innerWidth, innerHeight, document.documentElement.scrollWidth,
         document.documentElement.clientWidth],
  coarse: matchMedia('(pointer: coarse)').matches,
  needs: [...['Label1', 'Label2', 'Label3'].map((id) => natural(byId(id))),
          Math.max(...checks.map(natural)), natural(byId('Button1')), natural(byId('Button2'))],
  built: getComputedStyle(document.documentElement).getPropertyValue('--kv-needs').trim()
    .split(/\\s+/).map(Number),
};"""

# The sum of the layout shifts since the page began to load, and what moved: taken once what
# could still move it has come (the load event's resources, the fonts) and three frames have been
# laid out after that.
_SHIFTS = """
const done = arguments[arguments.length - 1];
let sum = 0;
const moved = [];
const take = (entries) => {
  for (const e of entries) {
    if (e.hadRecentInput) continue;
    sum += e.value;
    for (const s of e.sources || []) moved.push(s.node ? (s.node.id || s.node.nodeName) : '?');
  }
};
const observer = new PerformanceObserver((list) => take(list.getEntries()));
observer.observe({type: 'layout-shift', buffered: true});
const loaded = document.readyState === 'complete' ? Promise.resolve()
    : new Promise((resolve) => addEventListener('load', resolve, {once: true}));
Promise.all([loaded, document.fonts.ready]).then(() => {
  let frames = 0;
  const step = () => {
    if (++frames < 3) return requestAnimationFrame(step);
    take(observer.takeRecords());
    observer.disconnect();
    done([sum, moved]);
  };
  requestAnimationFrame(step);
});"""

# PlanStrip for a width, the needs and the pointer, from a module of the page's own: each
# control's box (x, y, width, height) in CONTROLS' order, then the strip's height and rows.
_PLAN_OF = """
const call = (m, name, result, types, args) => m.cwrap('kv_' + name, result, types)(...args);
const planOf = (m, face, width, needs, coarse) => {
  call(m, 'lay_out_strip', null, Array(9).fill('number'), [face, width, ...needs, coarse]);
  const edge = (name, id) => call(m, 'strip_' + name, 'number', ['number', 'string'], [face, id]);
  return [...CONTROLS.flatMap((id) => ['x', 'y', 'width', 'height'].map((e) => edge(e, id))),
          call(m, 'strip_own_height', 'number', ['number'], [face]),
          call(m, 'strip_rows', 'number', ['number'], [face])];
};
const face = (m) => call(m, 'create', 'number', Array(5).fill('number'), [100, 70, 50, 1, 1]);
"""
_PLAN = """
const [width, needs, coarse, CONTROLS, done] = arguments;""" + _PLAN_OF + """
createKurvolant().then((m) => done(planOf(m, face(m), width, needs, coarse ? 1 : 0)));"""


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(inner, outer, slack=0.5):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack and
            inner[2] <= outer[2] + slack and inner[3] <= outer[3] + slack)


def layout_holds(driver, name, width, height, touch, spaced):
    what = f"{name}{' spaced' if spaced else ''}"
    g = driver.execute_script(_GEOMETRY, CONTROLS)
    check(g["coarse"] == touch, f"{what}: pointer coarse {g['coarse']}")
    inner_w, inner_h, scroll_w, client_w = g["view"]
    check(inner_w == width and scroll_w <= width,
          f"{what}: no horizontal scrolling (viewport {inner_w}, content {scroll_w} of {width})")
    controls = g["controls"]
    out = [CONTROLS[i] for i, c in enumerate(controls) if c[0] < 0 or c[2] > width]
    check(not out, f"{what}: every control inside the width {out if out else ''}")
    apart = [(CONTROLS[i], CONTROLS[j]) for i in range(len(controls))
             for j in range(i + 1, len(controls)) if overlap(controls[i], controls[j])]
    check(not apart, f"{what}: no two controls overlap {apart if apart else ''}")
    cut = [CONTROLS[i] for i, ts in enumerate(g["texts"]) for t in ts
           if not inside(t, controls[i])]
    check(not cut, f"{what}: every text inside its control {cut if cut else ''}")
    crossed = [(CONTROLS[i], CONTROLS[j]) for i in range(len(controls))
               for j in range(i + 1, len(controls))
               for a in g["texts"][i] for b in g["texts"][j] if overlap(a, b)]
    check(not crossed, f"{what}: no two texts overlap {crossed if crossed else ''}")
    if touch:
        small = [(n, round(r[2] - r[0], 1), round(r[3] - r[1], 1)) for n, r in g["targets"]
                 if r[2] - r[0] < 44 or r[3] - r[1] < 44]
        check(len(g["targets"]) == 13 and not small,
              f"{what}: {len(g['targets'])} touch targets, each at least 44x44 {small if small else ''}")
        box = g["box"]
        check(box[2] - box[0] >= 20 and box[3] - box[1] >= 20,
              f"{what}: the check box's box larger for a finger ({box[2] - box[0]} px)")
        # Wider than tall: down on the left, up on the right, side by side.
        wrong = [i for i, (s, up, down) in enumerate(g["spinners"])
                 if s[2] - s[0] > s[3] - s[1] and not (down[2] <= up[0] and down[1] == up[1])]
        check(not wrong, f"{what}: the spinners' buttons side by side {wrong if wrong else ''}")
    panel, scene, form = g["panel"], g["scene"], g["form"]
    strip_h = panel[3] - panel[1]
    sw, sh = scene[2] - scene[0], scene[3] - scene[1]
    want = min(form[2] - form[0], max(251.5, (height - strip_h) * 1006 / 497))
    check(abs(sw - want) < 0.5 and abs(sw * 497 / 1006 - sh) < 0.5 and scene[3] <= panel[1] + 0.5
          and scene[0] >= -0.5 and scene[2] <= width + 0.5,
          f"{what}: scene box {sw:.2f}x{sh:.2f} above the strip, the largest that fits ({want:.2f})")
    return g


def texts_fit(what, g):
    """Whether the texts need no more room than the style sheet was made for (in another font
    they may not; the page plans the strip itself then)."""
    if all(n <= b for n, b in zip(g["needs"], g["built"])):
        return True
    browser.say(f"skip {what}: the texts {g['needs']} need more than the style sheet's {g['built']}")
    return False


def plan_holds(driver, what, g, touch):
    """The controls where PlanStrip puts them for the strip's width, when the texts need no more
    room than the style sheet was made for."""
    if not texts_fit(what, g):
        return
    panel = g["panel"]
    width = int(panel[2] - panel[0])
    plan = driver.execute_async_script(_PLAN, width, g["built"], touch, CONTROLS)
    wrong = []
    for i, c in enumerate(g["controls"]):
        got = [c[0] - panel[0], c[1] - panel[1], c[2] - c[0], c[3] - c[1]]
        want = plan[4 * i:4 * i + 4]
        n = 2 if i < 3 else 4  # a label sizes itself to its text
        if any(abs(x - y) > 0.01 for x, y in zip(got[:n], want[:n])):
            wrong.append((CONTROLS[i], got[:n], want[:n]))
    check(not wrong and abs(panel[3] - panel[1] - plan[52]) < 0.01,
          f"{what}: strip {width} wide as PlanStrip plans it, {plan[53]} rows, "
          f"{plan[52]} high {wrong if wrong else ''}")


_PLANS = """
const [widths, needs, CONTROLS, done] = arguments;""" + _PLAN_OF + """
createKurvolant().then((m) => {
  const f = face(m);
  done(widths.map((w) => planOf(m, f, w, needs, 0)));
});"""

_STRIP = """
const p = document.getElementById('Panel1').getBoundingClientRect();
return [p.width, p.height, ...arguments[0].map((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return [r.left - p.left, r.top - p.top, r.width, r.height];
})];"""


def every_band_width(site):
    """A screen narrowed pixel by pixel through the band's widths, where the style sheet's
    positions follow the width: at each, the strip as PlanStrip plans it."""
    driver = browser.start_browser(1)
    try:
        browser.load(driver, site + "index.html")
        g = driver.execute_script(_GEOMETRY, CONTROLS)
        if not texts_fit("fine pointer", g):
            return
        widths = list(range(1010, 755, -1)) + [564, 563, 547, 546, 483, 482, 370, 369]
        needs = g["built"]
        plans = driver.execute_async_script(_PLANS, [min(w, 1006) for w in widths], needs,
                                              CONTROLS)
        wrong = []
        for width, plan in zip(widths, plans):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": width, "height": 800, "deviceScaleFactor": 1,
                                    "mobile": False})
            strip = driver.execute_script(_STRIP, CONTROLS)
            want = [min(width, 1006), plan[52]]
            for i, box in enumerate(strip[2:]):
                n = 2 if i < 3 else 4  # a label sizes itself to its text
                want.append(plan[4 * i:4 * i + n])
            got = strip[:2] + [box[:2] if i < 3 else box for i, box in enumerate(strip[2:])]
            if got != want:
                wrong.append(width)
        check(not wrong, f"fine pointer, {len(widths)} widths from {widths[0]} down to "
              f"{widths[-1]}: the strip as PlanStrip plans it {wrong if wrong else ''}")
    finally:
        driver.quit()


def device(server, site, name, width, height, ratio, touch):
    driver = browser.start_browser(ratio, width, height, touch=touch)
    try:
        # A slow network, as a phone's: the page is on the screen well before its module has
        # arrived, which is when a layout made by the script would move it.
        browser.slow_network(driver)
        browser.load(driver, site + "index.html")
        browser.next_frames(driver)
        shift, moved = driver.execute_async_script(_SHIFTS)
        check(shift <= 0.01, f"{name}: layout shift while loading {shift:.4f} {moved if moved else ''}")
        g = layout_holds(driver, name, width, height, touch, False)
        plan_holds(driver, name, g, touch)
        driver.execute_script(TEXT_SPACING)
        browser.next_frames(driver)
        browser.next_frames(driver)
        g = layout_holds(driver, name, width, height, touch, True)
        errors = browser.console_errors(driver)
        check(not errors, f"{name}: no console error {errors if errors else ''}")
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "layout-server.log"))
    try:
        # Each on a slow network, mostly waiting: side by side.
        site = server.url + "site/"
        browser.side_by_side(lambda *d: device(server, site, *d), DEVICES)
        every_band_width(site)
    finally:
        server.close()
    return browser.finish("layout e2e")


if __name__ == "__main__":
    sys.exit(main())
