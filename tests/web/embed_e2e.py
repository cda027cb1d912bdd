#!/usr/bin/python3
"""embed_e2e.py PROGRAM OUT: the page (build-web/site/) in headless Chromium inside another
site's frame and as a link to a setting, against the desktop program PROGRAM's pictures.
In frames of 560x315, 640x360, 800x450 and 320x240 far down a long host page (another origin):
the host keeps its scroll position and its focus while the frame loads and runs; no sideways
scrolling in the frame, every control inside it, the scene at the scale of its box and its frame
the export's; the frame's address follows its setting, the host's stays, "Link kopieren" copies
the frame's. At the top level: the address after field changes and toggles (clamped values,
other parameters kept, ticks dropped) opened again gives the same frame; "Link kopieren" puts
it on the clipboard or, refused, shows it selected. Exits 1 on any failure."""
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

PROGRAM, OUT = sys.argv[1], sys.argv[2]
check = browser.check
export = browser.Exports(PROGRAM, OUT, "embed-export")

FRAMES = [(560, 315), (640, 360), (800, 450), (320, 240)]
HOST_SCROLL = 300  # where the host stands when the frame starts loading
HOST = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Host</title><link rel="icon" href="data:,"></head>
<body style="margin: 0">
<input id="HostField" value="host">
<div style="height: 2400px"></div>
<p>The frame:</p>
<div id="FrameSlot"></div>
<div style="height: 1600px"></div>
<script>
  // The host's state first, then the frame, so that only the frame can change it.
  document.getElementById('HostField').focus({preventScroll: true});
  scrollTo(0, %d);
  const f = document.createElement('iframe');
  f.id = 'Kurvolant';
  f.width = '%d';
  f.height = '%d';
  f.style.border = '0';
  f.allow = 'clipboard-read; clipboard-write';
  f.src = '%s';
  document.getElementById('FrameSlot').appendChild(f);
</script>
</body></html>
"""


def run(driver, script, *args):
    return driver.execute_script(script, *args)




def grant_clipboard(driver, origin):
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})


def clipboard(driver):
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.clipboard.readText().then(done, (e) => done('refused: ' + e));")


def copy_link_from_menu(driver):
    ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()
    driver.find_element(By.ID, "CopyLink").click()


def host_state(driver):
    return run(driver, "return [scrollX, scrollY, document.activeElement.id, location.href];")


def embedded(driver, server, site, hosts):
    """Frames of several sizes in a long host page of another origin."""
    host_root = server.url.replace("127.0.0.1", "localhost")
    for origin in (server.url, host_root):
        grant_clipboard(driver, origin.rstrip("/"))
    for width, height in FRAMES:
        what = f"frame {width}x{height}"
        name = f"host-{width}x{height}.html"
        with open(os.path.join(hosts, name), "w") as f:
            f.write(HOST % (HOST_SCROLL, width, height, site + "index.html?ticks=137"))
        driver.switch_to.default_content()
        driver.get(host_root + os.path.basename(hosts) + "/" + name)
        host_url = run(driver, "return location.href")
        driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
        check(browser.wait_for(lambda: run(
            driver, "return document.documentElement.dataset.ready === '1'")),
              f"{what}: the page is ready")
        fits = run(driver, """const d = document.documentElement, p = document.getElementById('Panel1');
            const inside = Array.from(p.children).every((c) => {
              const r = c.getBoundingClientRect();
              return r.width === 0 || (r.left >= 0 && r.right <= d.clientWidth); });
            const s = document.getElementById('Scene').getBoundingClientRect();
            return {sideways: d.scrollWidth - d.clientWidth, down: d.scrollHeight - d.clientHeight,
                    inside: inside, strip: p.getBoundingClientRect().height,
                    scene: [s.width, s.height], focus: document.activeElement.tagName};""")
        g = browser.scene(driver)
        driver.switch_to.default_content()
        state = host_state(driver)
        # Scrolled into view (browsers hold back frames out of view), it runs, started as a
        # script would, without the user's focus.
        run(driver, "document.getElementById('Kurvolant').scrollIntoView();")
        scrolled = run(driver, "return scrollY")
        driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
        run(driver, "document.getElementById('Button1').click();")
        # Running for a while (40 ticks, 0.4 s of its clock), the host looked at after.
        browser.wait_for(lambda: run(driver, "return kurvolantProbe.stats().ticks") >= 40)
        ticks = run(driver, "return kurvolantProbe.stats().ticks")
        run(driver, "document.getElementById('Button1').click();")
        driver.switch_to.default_content()
        after = host_state(driver)
        browser.say(f"     {what}: scale {g['scale']}, scene box "
                    f"{fits['scene'][0]:.0f}x{fits['scene'][1]:.0f}, strip {fits['strip']:.0f} "
                    f"px tall, scrolls down {fits['down']} px")
        check(state == [0, HOST_SCROLL, "HostField", host_url],
              f"{what}: loaded, the host keeps its place, focus and address {state[:3]}")
        check(ticks > 0 and after == [0, scrolled, "HostField", host_url],
              f"{what}: running ({ticks} ticks), the host keeps its place and focus {after[:3]}")
        check(fits["focus"] == "BODY", f"{what}: nothing focused in the frame ({fits['focus']})")
        check(fits["sideways"] == 0 and fits["inside"],
              f"{what}: no sideways scrolling ({fits['sideways']} px), every control inside")
        # Scrolling down only where the strip and the least scene (a quarter) need more height.
        least = fits["strip"] + 497 / 4
        check(fits["down"] == 0 or least > height,
              f"{what}: scrolls down {fits['down']} px, strip and least scene {least:.0f} px")
        check(g["scale"] == browser.fit_scale(g["box"], g["ratio"]),
              f"{what}: scale {g['scale']}, the fit of its box")
        driver.switch_to.frame(driver.find_element(By.ID, "Kurvolant"))
        run(driver, "document.getElementById('Button2').click();")  # back to the start
        browser.same_frame(driver, export(g["scale"]), f"{what}: reset, the export at scale {g['scale']}")

    # The last frame's setting: its own address follows, the host's stays; the menu copies it.
    field = driver.find_element(By.ID, "Edit3")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("77")
    driver.find_element(By.CSS_SELECTOR, "#CheckBox1 input").click()
    own = run(driver, "return location.href")
    check(own == site + "index.html?a=100&b=70&d=77&no-curve", f"frame: its address {own}")
    copy_link_from_menu(driver)
    check(browser.wait_for(lambda: run(driver, "return document.getElementById('Status').textContent")
                           == "Link kopiert."), "frame: Link kopieren announced")
    driver.switch_to.default_content()
    copied = clipboard(driver)
    check(copied == own, f"frame: Link kopieren copies the frame's address ({copied})")
    check(host_state(driver)[3] == host_url, "frame: the host's address stays")


# Start address, what the user does, the address after it. Typed texts are read as the fields
# read them, clamped into their ranges; parameters the page does not read stay.
LINKS = [
    ("?lang=en&ticks=5", [("type", "Edit1", "999"), ("toggle", "CheckBox1")],
     "?lang=en&a=160&b=70&d=50&no-curve", dict(a=160, curve=False)),
    ("?a=120&no-ellipse", [("up", "UpDown3"), ("toggle", "CheckBox3")],
     "?a=120&b=70&d=51", dict(a=120, d=51)),
    ("", [("type", "Edit2", "x"), ("type", "Edit1", "0x30"), ("toggle", "CheckBox3")],
     "?a=48&b=25&d=50&no-ellipse", dict(a=48, b=25, ellipse=False)),
]


def act(driver, action):
    kind, target = action[0], action[1]
    if kind == "type":
        field = driver.find_element(By.ID, target)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(action[2])
    elif kind == "toggle":
        driver.find_element(By.CSS_SELECTOR, f"#{target} input").click()
    elif kind == "up":
        driver.find_element(By.CSS_SELECTOR, f"#{target} button:first-child").click()


def links(driver, site):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1006, "height": 560, "deviceScaleFactor": 1, "mobile": False})
    grant_clipboard(driver, site.split("/site/")[0])
    for start, actions, want, values in LINKS:
        browser.load(driver, site + "index.html" + start)
        for action in actions:
            act(driver, action)
        link = run(driver, "return location.href")
        check(link == site + "index.html" + want, f"{start or 'no query'}: address {link}")
        copy_link_from_menu(driver)
        check(browser.wait_for(lambda: clipboard(driver) == link),
              f"{start or 'no query'}: Link kopieren copies it")
        browser.load(driver, link)
        browser.same_frame(driver, export(**values), f"{want} opened: the export with {values}")

    # Where the browser refuses the clipboard, the link is shown selected, and said so.
    run(driver, "navigator.clipboard.writeText = () => Promise.reject(new Error('refused'));")
    copy_link_from_menu(driver)
    shown = run(driver, """const f = document.getElementById('LinkField');
        return [document.getElementById('LinkBox').hidden, f.value, document.activeElement.id,
                f.selectionStart, f.selectionEnd, document.getElementById('Status').textContent];""")
    link = run(driver, "return location.href")
    check(shown[:5] == [False, link, "LinkField", 0, len(link)],
          f"refused clipboard: the link shown selected {shown[:5]}")
    check(shown[5] == "Der Browser lässt den Link nicht kopieren. Er steht markiert im Feld "
          "Link, und Strg+C kopiert ihn.", f"refused clipboard: the status line says so: {shown[5]}")
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    closed = run(driver, "return [document.getElementById('LinkBox').hidden, document.activeElement.id]")
    check(closed[0] and closed[1] != "LinkField", f"Escape closes it: {closed}")


def main():
    os.makedirs(OUT, exist_ok=True)
    root, hosts = browser.served_root(OUT)
    server = browser.Server(root, os.path.join(OUT, "embed-server.log"))
    site = server.url + "site/"
    driver = browser.start_browser(1, width=1006, height=700)
    try:
        embedded(driver, server, site, hosts)
        driver.switch_to.default_content()
        links(driver, site)
        errors = browser.console_errors(driver)
        check(not errors, f"no console error {errors if errors else ''}")
    finally:
        driver.quit()
        server.close()
    return browser.finish("embed e2e")


if __name__ == "__main__":
    sys.exit(main())
