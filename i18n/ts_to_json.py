#!/usr/bin/python3
"""ts_to_json.py OUT.json ID=FILE.ts...: the catalogues of Qt TS files as one JSON object
{id: {context: {source: translation}}}, for the page to carry inline (every "<" written
\\u003c). Unfinished and obsolete entries are left out (the page then shows the German source)."""
import json
import sys
import xml.etree.ElementTree as ET


def catalogue(path):
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            t = message.find("translation")
            if t is None or t.get("type") in ("unfinished", "obsolete", "vanished") or not t.text:
                continue
            out.setdefault(name, {})[message.findtext("source")] = t.text
    return out


def main(argv):
    if len(argv) < 3 or not all("=" in a for a in argv[2:]):
        sys.exit("usage: ts_to_json.py OUT.json ID=FILE.ts...")
    catalogues = {}
    for arg in argv[2:]:
        key, path = arg.split("=", 1)
        catalogues[key] = catalogue(path)
    # Inside a <script> no "<" at all: "</script" would end it early, and "<!--" with "<script"
    # would make the parser run past its end.
    text = json.dumps(catalogues, ensure_ascii=False, sort_keys=True).replace("<", "\\u003c")
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
