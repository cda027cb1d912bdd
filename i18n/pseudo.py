#!/usr/bin/env python3
"""pseudo.py IN.ts OUT.ts: the pseudo-language qps for layout tests.

Every translation is its German source made 40 % longer (rounded up) and accented, inside
brackets: "Halbachse a" -> "[Hálbáchsé á·····]". Placeholders (%1..%9), "&" accelerators,
entities and rich-text tags, what follows a tab (a shortcut) and the text's leading and trailing
punctuation stay as they are, so that a cut or overlapping text shows in any layout.
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

ACCENTS = str.maketrans("aeiouyAEIOUYcnsz", "áéíöüýÁÉÍÖÜÝçñšž")
# Kept whole: placeholders, entities, tags, an accelerator with its letter.
KEPT = re.compile(r"%[1-9]|&[a-zA-Z]+;|&#?\w+;|<[^>]*>|&.|\s")
PUNCTUATION = r"[\s.,:;!?…„“”\"'()\[\]«»–-]*"
EDGE = re.compile("^(" + PUNCTUATION + ")(.*?)(" + PUNCTUATION + ")$", re.S)
GROWTH = 1.4
PAD = "·"


def accent(text):
    out, at = [], 0
    for m in KEPT.finditer(text):
        out.append(text[at:m.start()].translate(ACCENTS))
        out.append(m.group())
        at = m.end()
    out.append(text[at:].translate(ACCENTS))
    return "".join(out)


def pseudo(source):
    shortcut = ""
    if "\t" in source:
        source, tab, rest = source.partition("\t")
        shortcut = tab + rest
    lead, core, trail = EDGE.match(source).groups()
    if not core:
        return source + shortcut
    target = math.ceil(len(source) * GROWTH)
    body = accent(core)
    padding = max(0, target - len(lead) - len(body) - len(trail) - 2)
    return lead + "[" + body + PAD * padding + "]" + trail + shortcut


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: pseudo.py IN.ts OUT.ts\n")
        return 2
    tree = ET.parse(argv[1])
    root = tree.getroot()
    root.set("language", "qps")
    for message in root.iter("message"):
        source = message.find("source")
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.clear()
        translation.text = pseudo(source.text or "")
    tree.write(argv[2], encoding="utf-8", xml_declaration=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
