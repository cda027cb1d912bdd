#!/usr/bin/env python3
"""german_texts.py FILE|FOLDER...: German user text that bypasses the translator.

Lists every C++ string literal that reads as German (an umlaut or ß, or a common German word)
and is not an argument of a translating call (tr, translate, QT_TRANSLATE_NOOP, QT_TR_NOOP,
KV_TRANSLATE_NOOP). Such a text would stay German in every language. A literal that is no user
text (a font family, a file name) may say so with the comment "untranslated:" and a reason on its
line or the line before. Exit 1 and one line per literal (file:line: text) when any is found.
"""
import os
import re
import sys

TRANSLATING = {"tr", "translate", "QT_TRANSLATE_NOOP", "QT_TR_NOOP", "QT_TRANSLATE_NOOP3",
               "KV_TRANSLATE_NOOP", "qsTr"}
GERMAN_WORDS = {
    "der", "die", "das", "den", "dem", "des", "und", "oder", "nicht", "ist", "wird", "werden",
    "mit", "von", "bei", "auf", "ein", "eine", "einer", "kein", "keine", "sich", "nur", "noch",
    "zu", "bis", "beim", "vom", "zum", "zur", "im", "ihr", "sein", "hier", "neu", "nach",
    "speichern", "gespeichert", "kopieren", "zeichnen", "beenden", "abbrechen", "bild", "kurve",
    "datei", "ordner", "fehler", "halbachse", "verschiebung", "zurücksetzen", "abbruch",
    "vollbild", "sprache", "tasten", "menü", "angehalten", "läuft", "weiter", "kein",
}
UMLAUT = re.compile("[äöüÄÖÜß]")
WORD = re.compile(r"[A-Za-zÄÖÜäöüß]+")
MARK = "untranslated:"
# A literal with its prefix (u8, u, U, L, R) or a raw literal; a character literal; a comment.
TOKEN = re.compile(
    r'(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")'
    r'|(?P<str>(?:u8|u|U|L)?"(?P<body>(?:\\.|[^"\\\n])*)")'
    r"|(?P<chr>'(?:\\.|[^'\\\n])+')"
    r"|(?P<comment>//[^\n]*|/\*.*?\*/)",
    re.S)
CALL = re.compile(r"([A-Za-z_][A-Za-z_0-9]*)\s*$")


def reads_german(text):
    if UMLAUT.search(text):
        return True
    # As written or capitalised, not in capitals: "MIT" is a licence, "mit" a German word.
    return any(w.lower() in GERMAN_WORDS and not w.isupper() for w in WORD.findall(text))


def open_calls(code, end):
    """The names of the calls whose parentheses are open at end, innermost first."""
    names, depth = [], 0
    i = end - 1
    while i >= 0:
        c = code[i]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                m = CALL.search(code[max(0, i - 80):i])
                names.append(m.group(1) if m else "")
            else:
                depth -= 1
        elif c in ";{}" and depth == 0:
            break
        i -= 1
    return names


def findings(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    # Strings and comments blanked, so that parentheses inside them do not count.
    blank = list(source)
    literals = []
    for m in TOKEN.finditer(source):
        if m.group("comment") is None:
            body = m.group("rawbody") if m.group("raw") else m.group("body")
            if body is not None:
                literals.append((m.start(), body))
        for i in range(m.start(), m.end()):
            if blank[i] != "\n":
                blank[i] = " "
    code = "".join(blank)
    lines = source.split("\n")
    out = []
    for start, body in literals:
        if not reads_german(body):
            continue
        line = source.count("\n", 0, start)
        near = lines[line] + (lines[line - 1] if line > 0 else "")
        if MARK in near:
            continue
        if TRANSLATING & set(open_calls(code, start)):
            continue
        out.append((line + 1, body))
    return out


def sources(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, files in sorted(os.walk(path)):
                for name in sorted(files):
                    if name.endswith((".cpp", ".h")):
                        yield os.path.join(folder, name)
        else:
            yield path


def main(argv):
    found = 0
    for path in sources(argv[1:]):
        for line, text in findings(path):
            print(f"{path}:{line}: {text}")
            found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
