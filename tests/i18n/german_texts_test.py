#!/usr/bin/env python3
"""The German-text check finds what it must on a planted file, and nothing in the sources."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(ROOT, "i18n", "german_texts.py")
# Where user text lives: the window, its start, the export and what the core hands them.
SOURCES = ["app", "window", "export", "render", "draw", "layout", "icon", "i18n"]


def run(*paths):
    return subprocess.run([sys.executable, CHECK, *paths], capture_output=True, text=True,
                          cwd=ROOT)


class GermanTexts(unittest.TestCase):
    def test_planted_faults_are_found_and_only_they(self):
        planted = os.path.join(HERE, "planted", "window_texts.cpp")
        with open(planted, encoding="utf-8") as f:
            expected = [i + 1 for i, line in enumerate(f) if line.rstrip().endswith("// found")]
        result = run(planted)
        self.assertEqual(result.returncode, 1, result.stderr)
        found = [int(line.split(":")[1]) for line in result.stdout.splitlines()]
        self.assertEqual(found, expected, result.stdout)

    def test_the_sources_pass_every_text_to_the_translator(self):
        result = run(*SOURCES)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
