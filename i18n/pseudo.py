#!/usr/bin/python3
"""pseudo.py IN.ts OUT.ts: a pseudo-translation for layout tests (language qps): every German
source made 40 % longer (rounded up) and accented, inside "[...]", keeping placeholders %1..%9,
"&" accelerators, "\\t" shortcuts and leading and trailing punctuation as they are."""
import math
import re
import sys
import xml.etree.ElementTree as ET

ACCENTS = str.maketrans("aeiouyAEIOUYcnsz", "áéíöüýÁÉÍÖÜÝçñšž")
# Kept as they are: placeholders, an accelerator with its letter.
KEEP = re.compile(r"%\d|&&|&.", re.S)


def pseudo(text):
    main, tab, shortcut = text.partition("\t")  # a shortcut after a tab stays outside
    lead = re.match(r"^(?:(?!%\d|&)[\s\W])*", main).group(0)
    trail = re.search(r"[\s\W]*$", main[len(lead):]).group(0)
    core = main[len(lead):len(main) - len(trail)]
    if not core:
        return text
    parts, at = [], 0
    for m in KEEP.finditer(core):
        parts.append(core[at:m.start()].translate(ACCENTS))
        parts.append(m.group(0))
        at = m.end()
    parts.append(core[at:].translate(ACCENTS))
    body = "".join(parts)
    # The two brackets count towards the longer length; the rest is padding.
    pad = max(0, math.ceil(len(text) * 1.4) - len(text) - 2)
    return lead + "[" + body + "\u00b7" * pad + "]" + trail + tab + shortcut


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: pseudo.py IN.ts OUT.ts")
    tree = ET.parse(argv[1])
    root = tree.getroot()
    root.set("language", "qps")
    for message in root.iter("message"):
        t = message.find("translation")
        if t is None:
            t = ET.SubElement(message, "translation")
        t.attrib.pop("type", None)
        t.text = pseudo(message.findtext("source"))
    tree.write(argv[2], encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv)
