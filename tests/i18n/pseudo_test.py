#!/usr/bin/env python3
"""The pseudo-language: every text 40 % longer and accented, what the program fills in intact."""
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "i18n"))
import pseudo  # noqa: E402

KEPT = re.compile(r"%[1-9]|&\w|<[^>]*>|\t.*$", re.S)


class Pseudo(unittest.TestCase):
    def test_texts_grow_and_keep_what_is_filled_in(self):
        # source, the translation's start and end as the program needs them
        cases = [
            ("Halbachse a", "[", "]"),
            ("Bild speichern …", "[", "] …"),
            ("%1 = %2 (Feld leer)", "[%1", "])"),
            ("&Weiter speichern", "[&W", "]"),
            ("„%1“ konnte nicht gespeichert werden:\n%2", "„[%1“", "]"),
            ("<p><b>Kurvolant %1</b></p>", "[<p><b>Kü", "·]"),
            ("Vollbild\tF11", "[", "]\tF11"),
        ]
        for source, start, end in cases:
            with self.subTest(source=source):
                text = pseudo.pseudo(source)
                self.assertGreaterEqual(len(text), math.ceil(len(source.split("\t")[0]) * 1.4))
                self.assertTrue(text.startswith(start) and text.endswith(end), text)
                self.assertEqual(KEPT.findall(text), KEPT.findall(source))
                self.assertNotEqual(text.strip("[]·"), source)

    def test_the_catalogue_becomes_a_whole_pseudo_catalogue(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "kurvolant_qps.ts")
            catalogue = os.path.join(ROOT, "i18n", "kurvolant_en.ts")
            subprocess.run([sys.executable, os.path.join(ROOT, "i18n", "pseudo.py"), catalogue,
                            out], check=True)
            made = ET.parse(out).getroot()
            self.assertEqual(made.get("language"), "qps")
            messages = list(made.iter("message"))
            self.assertEqual(len(messages), len(list(ET.parse(catalogue).getroot().iter("message"))))
            for m in messages:
                t = m.find("translation")
                self.assertIsNone(t.get("type"))
                self.assertEqual(t.text, pseudo.pseudo(m.find("source").text))


if __name__ == "__main__":
    unittest.main()
