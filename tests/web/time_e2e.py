#!/usr/bin/python3
"""time_e2e.py PROGRAM OUT: time in the user's hands on the page (build-web/site/), in headless
Chromium, against the desktop program PROGRAM's pictures: F8 starts and stops from every control;
a click on the drawing gives it the keyboard (no ring, a typed digit goes nowhere else); on the
drawing Space starts and stops, Right and Left and a presenter remote's Page Down and Page Up step,
Home goes to moment 0, and the frame after each equals `kurvolant --export --ticks k`; the drawing
as a slider (its value the moment, its words, its maximum the roll's moments); the menu's entries
(steps, "Zu Moment …" drawing one pass, the poses on an axis's end, the three paces counted in
ticks of a clock the test sets); the address and "Link kopieren" with ticks=k while stopped at a
moment of a roll from the start, without it and said so otherwise; the curve explored by Shift with
the step keys, D and T (browser.check_exploring: its words, its ring beside the frame, the tone's
pitch and the page's tone graph rendered offline) and the menu's "Kurve beschreiben" and "Ton".
Exits 1 on any failure."""
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

PROGRAM, OUT = sys.argv[1], sys.argv[2]
check = browser.check
export = browser.Exports(PROGRAM, OUT, "time-export")

# Every control the keyboard reaches, the menu's entries and the moment's field included (opened
# by the script before its turn). F8 must start and stop from each.
CONTROLS = ["Edit1", "Edit2", "Edit3", "#CheckBox1 input", "#CheckBox3 input", "Button1",
            "Button2", "PaintBox1", "MenuButton", "#Keys summary"]
MENU_ENTRIES = ["SaveImage", "SaveSvg", "SaveAnimation", "CopyLink", "FullScreen", "StepForward",
                "StepBack", "GoToMoment", "NextAxisEnd", "PreviousAxisEnd", "DescribeCurve",
                "Tone", "Pace1", "Pace2", "Pace4", "LanguageDe", "LanguageEn"]

# The session's sentences (session/announcements.cpp).
SAID = {"link without moment": "Link kopiert. Er öffnet am Anfang, der Moment ist nicht darin."}


def run(driver, script, *args):
    return driver.execute_script(script, *args)


def passes(driver):
    return run(driver, "return kurvolantProbe.passes()")


def running(driver):
    return driver.find_element(By.ID, "Button1").text == "Abbruch"


def status(driver):
    return run(driver, "return document.getElementById('Status').textContent.trim()")


def press(driver, *keys):
    for key in keys:
        ActionChains(driver).send_keys(key).perform()


def element(driver, control):
    return driver.find_element(By.CSS_SELECTOR, control if control[0] in "#" else "#" + control)


def view(driver):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1006, "height": 560, "deviceScaleFactor": 1, "mobile": False})


def f8_everywhere(driver, site):
    """F8 from each control starts the roll and again stops it; the focus stays and no field
    takes a character."""
    browser.load(driver, site + "index.html")
    targets = [(c, None) for c in CONTROLS] + [(e, "menu") for e in MENU_ENTRIES] + \
        [("MomentField", "moment")]
    for control, opener in targets:
        if opener == "menu":
            run(driver, "document.getElementById('MenuButton').click()")
        elif opener == "moment":
            run(driver, "document.getElementById('MenuButton').click()")
            run(driver, "document.getElementById('GoToMoment').click()")
        el = element(driver, control)
        run(driver, "arguments[0].focus()", el)
        values = [driver.find_element(By.ID, f"Edit{i}").get_property("value") for i in (1, 2, 3)]
        press(driver, Keys.F8)
        started = running(driver)
        press(driver, Keys.F8)
        stopped = not running(driver)
        focus = run(driver, "return document.activeElement === arguments[0]", el)
        after = [driver.find_element(By.ID, f"Edit{i}").get_property("value") for i in (1, 2, 3)]
        check(started and stopped and focus and after == values,
              f"F8 on {control}: starts {started}, stops {stopped}, focus kept {focus}, "
              f"fields {after}")
        press(driver, Keys.ESCAPE)
        run(driver, "document.getElementById('FrameMenu').hidden = true;"
                    "document.getElementById('MomentBox').hidden = true;")


def drawing_keys(driver, site):
    """A click on the drawing gives it the keyboard; its keys step, start, stop, go home, and
    every frame stopped at is the program's after as many ticks."""
    browser.load(driver, site + "index.html")
    c = driver.find_element(By.ID, "PaintBox1")
    ActionChains(driver).move_to_element(c).click().perform()
    state = run(driver, """const c = document.getElementById('PaintBox1');
        return [document.activeElement.id, c.matches(':focus-visible')];""")
    check(state == ["PaintBox1", False], f"a click on the drawing: focus, no ring {state}")
    # The teacher's Space then 7: the roll starts and stops, field a keeps its value.
    press(driver, Keys.SPACE)
    started = running(driver)
    press(driver, Keys.SPACE)
    check(started and not running(driver), "Space on the drawing: starts, then stops")
    press(driver, "7")
    a = driver.find_element(By.ID, "Edit1").get_property("value")
    check(a == "100" and "a=25" not in run(driver, "return location.search"),
          f"a 7 typed on the drawing goes into no field: a = {a}")

    browser.load(driver, site + "index.html")
    run(driver, "document.getElementById('PaintBox1').focus()")
    browser.check_drawing_keys(driver, export, press)
    # Back from moment 0 there is nothing: no pass.
    n = passes(driver)
    press(driver, Keys.ARROW_LEFT)
    check(passes(driver) == n and run(driver, "return kurvolantProbe.moment()") == 0,
          "Left at moment 0: nothing")
    # Keys on the drawing do not scroll the page or reach the fields.
    check(run(driver, "return [scrollX, scrollY]") == [0, 0], "the drawing's keys scroll nothing")

    # Back across a wrap of the trace: the store holds 1596 points at this width.
    browser.load(driver, site + "index.html" + browser.query(ticks=1600))
    run(driver, "document.getElementById('PaintBox1').focus()")
    press(driver, Keys.ARROW_LEFT, Keys.ARROW_LEFT)
    browser.same_frame(driver, export(ticks=1598), "two steps back across the wrap: moment 1598")
    press(driver, Keys.ARROW_RIGHT)
    browser.same_frame(driver, export(ticks=1599), "a step on again: moment 1599")


def exploring(driver, site):
    """The drawn curve explored by Shift with the step keys, D and T (browser.check_exploring);
    the menu's "Kurve beschreiben" and "Ton" do as D and T, the entry checked while it sounds."""
    browser.load(driver, site + "index.html" + browser.query(ticks=120))
    run(driver, "document.getElementById('PaintBox1').focus()")

    def press_key(key, shift=False):
        chain = ActionChains(driver)
        if shift:
            chain = chain.key_down(Keys.SHIFT)
        chain = chain.send_keys(key)
        if shift:
            chain = chain.key_up(Keys.SHIFT)
        chain.perform()

    browser.check_exploring(
        lambda e, promise=False: driver.execute_async_script(
            f"Promise.resolve({e}).then(arguments[0])") if promise else run(driver, "return " + e),
        press_key, lambda want, what: browser.same_frame(driver, want, what), export, 120)
    run(driver, "document.getElementById('Status').textContent = ''")
    choose(driver, "DescribeCurve")
    check(status(driver).startswith("Die Kurve ist eine glatte Welle.") and
          run(driver, "return document.activeElement.id") == "PaintBox1",
          f"Kurve beschreiben: said {status(driver)[:40]!r}, the focus back on the drawing")
    for on in (True, False):
        choose(driver, "Tone")
        state = run(driver, """return [kurvolantProbe.tone().on,
            document.getElementById('Tone').getAttribute('aria-checked')]""")
        check(state == [on, "true" if on else "false"], f"Ton chosen: on {state}")


def open_menu(driver):
    ActionChains(driver).context_click(driver.find_element(By.ID, "PaintBox1")).perform()


def choose(driver, entry):
    open_menu(driver)
    driver.find_element(By.ID, entry).click()


def menu_entries(driver, site):
    """The menu's steps, a moment by its number, the poses on an axis's end: each the frame of
    the program after as many ticks; a jump once the roll is known draws one pass."""
    values = dict(a=160, b=25, d=160)
    browser.load(driver, site + "index.html" + browser.query(**values))
    open_menu(driver)
    items = run(driver, """const m = document.getElementById('FrameMenu');
        return Array.from(m.querySelectorAll('[role^=menuitem]')).map(b => b.id);""")
    check(items == MENU_ENTRIES,
          f"the menu's entries {items}")
    press(driver, Keys.ESCAPE)

    browser.check_menu_steps(driver, export, choose, status, values)

    # A moment by its number: once the roll is known, one pass for each jump.
    moments = run(driver, "return kurvolantProbe.rollMoments()")
    for k in (moments - 1, 137, 0):
        choose(driver, "GoToMoment")
        field = driver.find_element(By.ID, "MomentField")
        check(run(driver, "return document.activeElement.id") == "MomentField",
              "Zu Moment: its field has the focus")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(str(k))
        n = passes(driver)
        field.send_keys(Keys.ENTER)
        check(passes(driver) == n + 1, f"Zu Moment {k}: one pass ({passes(driver) - n})")
        check(run(driver, "return kurvolantProbe.moment()") == k, f"Zu Moment {k}: there")
        browser.same_frame(driver, export(ticks=k, **values), f"Zu Moment {k}")
        state = run(driver, """return [document.getElementById('MomentBox').hidden,
            document.activeElement.id];""")
        check(state == [True, "PaintBox1"], f"Zu Moment {k}: the box closes, focus back {state}")

    # The roll's last moment (a number past it is held to it), then a step over the edge: the
    # run-off rule, as a running tick has it.
    values = dict(a=160, b=160, d=160)
    browser.load(driver, site + "index.html" + browser.query(**values))
    choose(driver, "GoToMoment")
    driver.find_element(By.ID, "MomentField").send_keys(Keys.CONTROL, "a")
    driver.find_element(By.ID, "MomentField").send_keys("99999", Keys.ENTER)
    last = run(driver, "return kurvolantProbe.moment()")
    check(last == run(driver, "return kurvolantProbe.rollMoments()") - 1,
          f"Zu Moment 99999: the roll's last moment, {last}")
    browser.same_frame(driver, export(ticks=last, **values), f"the last moment, {last}")
    choose(driver, "StepForward")
    check(run(driver, "return kurvolantProbe.moment()") == 0 and browser.wait_for(
        lambda: status(driver) == "Die Ellipse ist rechts hinausgerollt und beginnt von vorn."),
          f"a step past the last moment: the roll begins again, said {status(driver)!r}")
    browser.same_frame(driver, export(ticks=last + 1, **values),
                       f"a step past the last moment: the frame of {last + 1} ticks")


def paces(driver, site):
    """Each pace's ticks counted on a clock the test sets: 200 ms are 20, 10 and 5 ticks; the
    frame after them is that of as many ticks at 1x; the pace checked in the menu."""
    browser.load(driver, site + "index.html")
    run(driver, "kurvolantProbe.setClock(0)")
    done = 0
    for entry, ticks in (("Pace1", 20), ("Pace2", 10), ("Pace4", 5)):
        choose(driver, entry)
        checked = run(driver, """return Array.from(document.querySelectorAll('[data-pace]'))
            .filter(b => b.getAttribute('aria-checked') === 'true').map(b => b.id);""")
        check(checked == [entry], f"{entry}: checked in the menu {checked}")
        run(driver, "kurvolantProbe.setClock(1000)")
        driver.find_element(By.ID, "Button1").click()
        n = passes(driver)
        run(driver, "kurvolantProbe.setClock(1200); kurvolantProbe.wake()")
        driver.find_element(By.ID, "Button1").click()
        check(passes(driver) - n == ticks, f"{entry}: {passes(driver) - n} ticks in 200 ms")
        done += ticks
        browser.same_frame(driver, export(ticks=done), f"{entry}: the frame after {done} ticks")
        run(driver, "kurvolantProbe.setClock(0)")


def links(driver, site):
    """ticks=k in the address and the copied link while stopped at moment k of a roll from the
    start; none, and said so, once a pass has run between; the link opens that frame."""
    browser.load(driver, site + "index.html?a=120")
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": site.rstrip("/").rsplit("/", 1)[0],
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    clipboard = lambda: driver.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0], e => arguments[0](String(e)))")
    run(driver, "document.getElementById('PaintBox1').focus()")
    press(driver, *[Keys.ARROW_RIGHT] * 5)
    search = run(driver, "return location.search")
    check(search == "?a=120&b=70&d=50&ticks=5", f"stopped at moment 5: the address {search}")
    choose(driver, "CopyLink")
    check(browser.wait_for(lambda: status(driver) == "Link kopiert."), f"said {status(driver)!r}")
    link = clipboard()
    check(link.endswith("index.html?a=120&b=70&d=50&ticks=5"), f"the copied link {link}")
    # A toggle between: not a moment of the roll any more; the link keeps no moment.
    driver.find_element(By.CSS_SELECTOR, "#CheckBox3 input").click()
    driver.find_element(By.CSS_SELECTOR, "#CheckBox3 input").click()
    choose(driver, "CopyLink")
    check(browser.wait_for(lambda: status(driver) == SAID["link without moment"]),
          f"a toggle between, the link copied: said {status(driver)!r}")
    check("ticks" not in clipboard() and "ticks" not in run(driver, "return location.search"),
          f"a toggle between: no ticks in the link {clipboard()}")
    # At the start pose a toggle loses nothing: the link opens that frame.
    driver.find_element(By.ID, "Button2").click()
    driver.find_element(By.CSS_SELECTOR, "#CheckBox3 input").click()
    driver.find_element(By.CSS_SELECTOR, "#CheckBox3 input").click()
    run(driver, "document.getElementById('Status').textContent = ''")
    choose(driver, "CopyLink")
    check(browser.wait_for(lambda: status(driver) == "Link kopiert."),
          f"a toggle at the start pose, the link copied: said {status(driver)!r}")
    browser.load(driver, link)
    browser.same_frame(driver, export(ticks=5, a=120), "the link opens moment 5")
    check(run(driver, "return kurvolantProbe.moment()") == 5, "opened at moment 5")
    # "Abbruch" leaves a moment too: 10 ticks of a clock the test sets, then the address.
    run(driver, "kurvolantProbe.setClock(0)")
    driver.find_element(By.ID, "Button1").click()
    run(driver, "kurvolantProbe.setClock(100); kurvolantProbe.wake()")
    driver.find_element(By.ID, "Button1").click()
    search = run(driver, "return location.search")
    check(search == "?a=120&b=70&d=50&ticks=15", f"stopped after 10 ticks more: {search}")


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "server.log"))
    site = server.url + "site/"

    def case(name, part):
        driver = browser.start_browser(1)
        try:
            view(driver)
            part(driver, site)
            errors = browser.console_errors(driver)
            check(not errors, f"{name}: no console error {errors if errors else ''}")
        finally:
            driver.quit()

    try:
        browser.side_by_side(case, [("F8", f8_everywhere), ("drawing keys", drawing_keys),
                                    ("exploring", exploring),
                                    ("menu", menu_entries), ("paces", paces), ("links", links)])
    finally:
        server.close()
    return browser.finish("time e2e")


if __name__ == "__main__":
    sys.exit(main())
