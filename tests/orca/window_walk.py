"""The window walked by keys with Orca listening: window_walk.py PROGRAM OUTDIR de|en.

Run by orca_e2e.sh in a private session (see orca_walk.py). The program starts in the walk's
language (German, or --lang en); Orca's voice is the session's. Every step's speech is checked:
what is said and how often, in which language, no symbol read out as a word; the whole
transcript goes to OUTDIR/transcript-window-LANG.txt.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import orca_walk as w  # noqa: E402

program, out, lang = sys.argv[1:4]
T = w.Texts(lang)
STARTED, STOPPED, RESET = w.STARTED, w.STOPPED, w.RESET
common = w.common


def check_one_of(step, sentences, what):
    w.check_one_of(step, T, sentences, what)


orca = w.Orca(out, "window", lang)
APP = {"kurvolant"}

# The strip in its tab order after field a, then the drawing.
STRIP = ["Halbachse b", "Verschiebung", "Kurve zeichnen", "Ellipse zeichnen", "Simulation"]
# Orca's words for a menu, and the first entry's shortcut as Qt names it (read "Strg+S", or with
# the plus sign's name).
MENU = {"de": "Menü", "en": "menu"}
SAVE_KEY = {"de": r"Strg\W*(plus\W*)?S\b", "en": r"Ctrl\W*(plus\W*)?S\b"}




def check_tab(step, name, description=True):
    """One Tab, one presentation: the control's name, role and value in one utterance; its
    description (if it has one) read once, whole; nothing about selected text, no value on its
    own."""
    label = T(name)
    if label is None:
        w.check(False, f"{step.name}: {name!r} said once", f"no {lang} text in the catalogue")
        return
    presented, read, words = w.described(step, APP)
    n = step.count(label, presented)
    w.check(step.quiet and n == 1, f"{step.name}: {label!r} said once", f"{n}: {step.text()!r}")
    w.check(len(presented) == 1, f"{step.name}: one utterance", step.text())
    if words:
        heard = "".join(w.plain(u["text"]) for u in read)
        w.check(heard == words, f"{step.name}: the description read once",
                f"{step.text()!r}")
    common(step, read)


def no_bad_content(step):
    w.check("bad content sent to speak()" not in step.log,
            f"{step.name}: Orca got text, not an object, to speak")


app = []


def start_program():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    args = [program] + (["--lang", "en"] if lang == "en" else [])
    app.append(subprocess.Popen(args, env=env, stdout=open(os.path.join(out, "app.log"), "w"),
                                stderr=subprocess.STDOUT))


def main():
    if not orca.start():
        return
    try:
        walk()
    finally:
        for p in app:
            p.terminate()
            p.wait(10)


def walk():
    field_a = T("Halbachse a", "Strip")
    s = orca.step("the window opens", action=start_program,
                  until=lambda st: st.count(field_a))
    presented, read, words = w.described(s, APP)
    w.check(s.count("Kurvolant", presented) == 1,
            f"{s.name}: the title said once", s.text())
    w.check(s.count(field_a, presented) == 1,
            f"{s.name}: the focused field a said once", s.text())
    common(s, read)

    # A value typed beyond the range: the text stays, the drawing uses 160, and Orca says so.
    s = orca.step("ctrl+a 2 0 0 in field a", "ctrl+a", "2", "0", "0",
                  until=lambda st: st.count(w.filled(T, "%1, verwendet %2", "Scene", 200, 160)))
    w.check_value_in_use(s, T)
    s = orca.step("Up in field a", "Up", until=lambda st: st.said)
    w.check_value_said(s, 160)
    orca.step("ctrl+a 1 0 0 in field a", "ctrl+a", "1", "0", "0")

    s = orca.step("read title (Orca+Enter on the keypad)", "orca+KP_Enter",
                  until=lambda st: st.count("Kurvolant"))
    w.check(s.count("Kurvolant") == 1, f"{s.name}: the title said once", s.text())

    for name in STRIP:
        check_tab(orca.step(f"Tab to {T(name, 'Strip') or name}", "Tab",
                            until=lambda st, n=name: st.count(T(n, "Strip") or n)), name)

    s = orca.step("Space on Simulation: start", "space",
                  until=w.said_any(T, *(g for g, _ in STARTED)))
    check_one_of(s, STARTED, "the start")
    no_bad_content(s)
    common(s)
    s = orca.step("Space again: stop", "space", until=w.said_any(T, *(g for g, _ in STOPPED)))
    check_one_of(s, STOPPED, "the stop")
    no_bad_content(s)
    common(s)

    s = orca.step("read status bar (Orca+Enter on the keypad, twice)", "orca+KP_Enter KP_Enter",
                  until=w.said_any(T, *(g for g, _ in STOPPED)))
    check_one_of(s, STOPPED, "the last announcement")

    check_tab(orca.step("Tab to Zurücksetzen", "Tab",
                        until=lambda st: st.count(T("Zurücksetzen", "Strip"))), "Zurücksetzen")
    s = orca.step("Space on Zurücksetzen: reset", "space", until=w.said_any(T, RESET[0]))
    w.check_said(s, T, *RESET)
    common(s)

    drawing = T("Zeichnung")
    s = orca.step("Tab to the drawing", "Tab",
                  until=lambda st: drawing is not None and st.count(drawing))
    check_tab(s, "Zeichnung")
    if lang == "en":
        w.check(s.count("Zeichnung") == 0, f"{s.name}: no German name", s.text())
    w.check_said(s, T, "Ellipse mit %1, %2 und %3.", "Scene", what="the values")

    w.walk_drawing_keys(orca, T)

    s = orca.step("Ctrl+C on the drawing: copy", "ctrl+c", until=w.said_any(T, "Bild kopiert."))
    w.check_said(s, T, "Bild kopiert.", "Announce")
    common(s)
    s = orca.step("F11: full screen", "F11", until=w.said_any(T, "Vollbild."))
    w.check_said(s, T, "Vollbild.", "TForm1")
    common(s)
    s = orca.step("F11 again: full screen ends", "F11", until=w.said_any(T, "Vollbild beendet."))
    w.check_said(s, T, "Vollbild beendet.", "TForm1")
    common(s)

    # The menu names itself and its first entry with its shortcut on opening; Down to
    # "Sprache / Language", said as a submenu.
    first = T("Bild speichern …")
    s = orca.step("Shift+F10: the menu", "shift+F10",
                  until=lambda st: first is not None and st.count(first))
    w.check(first is not None and s.count(first) == 1,
            f"{s.name}: its first entry {first!r} said once on opening", s.text())
    w.check(any(re.search(rf"\b{MENU[lang]}\b", u["text"]) for u in s.said),
            f"{s.name}: the menu said as a menu", s.text())
    w.check(any(re.search(SAVE_KEY[lang], u["text"]) for u in s.said if s.count(first, [u])),
            f"{s.name}: the first entry's shortcut said with it", s.text())
    w.check_language(s)
    language = "Sprache / Language"
    for _ in range(25):
        s = orca.step(f"Down to {language}", "Down")
        if s.count(language) or not s.said:
            break
    w.check(s.count(language) == 1 and any(
        re.search(rf"\b{MENU[lang]}\b", u["text"]) for u in s.said if s.count(language, [u])),
        f"the menu: {language!r} said once, as a submenu", s.text())
    orca.step("Escape: the menu closes", "Escape")


try:
    main()
finally:
    orca.stop()
    w.say("transcript: " + orca.write_transcript())
sys.exit(w.finish(f"orca window walk {lang}"))
