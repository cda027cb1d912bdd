"""What Orca says, as text, and the keys of a walk: shared by window_walk.py and page_walk.py.

Runs inside the private session of orca_e2e.sh (X display, session bus, AT-SPI bus, the
environment of orca_session.sh's orca_home). Orca runs with a prefs folder of its own and its
debug log; speech-dispatcher's capture module writes every utterance to SPEECH_LOG as JSON lines
(speech_record.py): {"start", "id", "language", "voice", "punct", "text"} when it begins,
{"end", "id"} when it has been said. Keys go through xdotool, as a keyboard's would, so that Orca
hears them first.

Orca speaks asynchronously. A step presses its keys and waits for quiet: every utterance begun has
ended (or a later one cut it off), and neither Orca's debug log nor the speech log has grown for a
settled window. What the step expects to hear may be given too: the wait then goes on until it
has been said, and only the deadline, which fails the step, ends it otherwise. The machine's
speed moves when quiet comes, never what the step counts as said.
"""

import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from orca import keynames  # noqa: E402  Orca's own words for the keys it echoes

SETTLE = 0.6  # s without a new event or utterance after the last one has ended
DEADLINE = 15  # s a step may take to be said; reached only by a failing step

# The names speech-dispatcher's symbol tables give punctuation that Orca's default level reads
# out: colons, semicolons, "=", dashes and hyphens, brackets. The program's sentences (the
# drawing's description, the announcements, a field's description) must reach the voice without
# them; names are what they are ("Semi-axis" is read "Semi dash axis" and not checked).
SYMBOL_WORDS = {
    "de": ["Doppelpunkt", "Semikolon", "gleich", "Bindestrich", "Gedankenstrich", "Strich",
           "Klammer"],
    "en": ["colon", "semicolon", "semi", "en dash", "em dash", "equals", "dash", "paren",
           "bracket"],
}
SYMBOL_RE = {word: r"(?<![\w-])" + re.escape(word) + r"(?![\w-])" for words in
             SYMBOL_WORDS.values() for word in words}
SYMBOL_RE["semi"] = r"(?<![\w-])semi(?![\w-])(?!( dash |-)axis)"  # "Semi-axis" is a word
# Further names speech gives symbols, not checked (a name such as "Sprache / Language" keeps its
# slash) but left out where what was said is compared with the program's text.
SPOKEN_SYMBOLS = ["Runde Klammer auf", "Runde Klammer zu", "Eckige Klammer auf",
                  "Eckige Klammer zu", "left paren", "right paren", "left bracket", "right bracket",
                  "Schrägstrich", "slash"]

# What Orca says at its start, in the session's language.
ORCA_ON = {"de": "Bildschirmleser an.", "en": "Screen reader on."}

failures = []


def say(line):
    print(line, flush=True)


def check(ok, what, detail=""):
    say(("ok   " if ok else "FAIL ") + what + (f"  [{detail}]" if detail and not ok else ""))
    if not ok:
        failures.append(what)
    return ok


def finish(name):
    print(f"{name}: {len(failures)} failed" if failures else f"{name} passed", flush=True)
    return 1 if failures else 0


def now():
    return time.monotonic()


class Speech:
    """The utterances of the capture module, in order."""

    def __init__(self, path):
        self.path = path

    def utterances(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        said, by_id = [], {}
        for line in lines:
            if not line.strip():
                continue
            record = json.loads(line)
            if "start" in record:
                u = dict(record, end=None, cut=False)
                said.append(u)
                by_id[record["id"]] = u
            elif record.get("id") in by_id:
                by_id[record["id"]]["end"] = record["end"]
        for earlier, later in zip(said, said[1:]):
            if earlier["end"] is None and later["start"] >= earlier["start"]:
                earlier["cut"] = True  # the module serialises: a later start means it was killed
        if said and said[-1]["end"] is None and not os.path.exists(f"/proc/{said[-1]['id']}"):
            said[-1]["cut"] = True  # killed with nothing said after it
        return said


def _size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


class Step:
    """One step of a walk: its name, keys and what was said from its keys to quiet."""

    def __init__(self, name, keys, said, lang, quiet):
        self.name, self.keys, self.lang, self.quiet = name, keys, lang, quiet
        echoed = set()
        for key in keys:
            for part in re.split(r"[+ ]", key):
                # A modifier is echoed by the key's own name: "Umschalt links", "left shift".
                for name in (part, part.capitalize() + "_L", part.capitalize() + "_R"):
                    echoed.add(keynames.getKeyName(name).strip().lower())
                echoed.add(part.lower())
        self.all = said
        self.log = ""  # Orca's debug log from the keys to quiet
        self.echo = [u for u in said if u["text"].strip().lower() in echoed]
        self.said = [u for u in said if u not in self.echo]

    def texts(self):
        return [u["text"].strip() for u in self.said]

    def text(self):
        return " / ".join(self.texts())

    def count(self, words, utterances=None):
        """How often words (a name, a title) were said, each utterance compared by its words
        alone (plain): "Semi-axis" read as "Semi dash axis" still counts, the symbol's name is
        the business of check_no_symbols."""
        if not words:
            return 0
        return sum(plain(u["text"]).count(plain(words))
                   for u in (self.said if utterances is None else utterances))


def set_pace(seconds_a_character):
    """The capture's pace from the next utterance on: 0 at once, 0.07 about espeak-ng's."""
    with open(os.environ["SPEECH_PACE"], "w") as f:
        f.write(f"{seconds_a_character}\n")


class Orca:
    """Orca and its transcript: started, driven by keys, stopped."""

    def __init__(self, out, face, lang):
        self.out, self.face, self.lang = out, face, lang
        self.speech = Speech(os.environ["SPEECH_LOG"])
        self.log = os.environ["ORCA_LOG"]
        self.steps = []
        self.proc = None

    # --- waiting ---------------------------------------------------------------------------

    def wait_quiet(self, since, until=None, deadline=DEADLINE, settle=True):
        """Waits until what was said since index `since` satisfies until (if given), every
        utterance has ended and nothing new came for SETTLE seconds (settle False: until alone,
        while Orca may go on speaking). Returns (said, quiet): quiet False when the deadline
        came first."""
        end = now() + deadline
        sizes = None
        calm_since = now()
        while True:
            said = self.speech.utterances()
            new = said[since:]
            now_sizes = (_size(self.log), _size(self.speech.path))
            if now_sizes != sizes:
                sizes, calm_since = now_sizes, now()
            speaking = bool(said) and said[-1]["end"] is None and not said[-1]["cut"]
            wanted = until is None or until(new)
            if wanted and (not settle or not speaking and now() - calm_since >= SETTLE):
                return new, True
            if now() > end:
                return new, False
            time.sleep(0.05)

    # --- Orca ------------------------------------------------------------------------------

    def start(self):
        prefs = os.environ["ORCA_PREFS"]
        self.orca_out = open(os.path.join(self.out, "orca.out"), "w")
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "orca_private.py"),
             "-u", prefs, "--debug-file", self.log],
            stdout=self.orca_out, stderr=subprocess.STDOUT)
        on = ORCA_ON[self.lang]
        said, quiet = self.wait_quiet(0, until=lambda new: any(on in u["text"] for u in new))
        check(quiet, f"Orca starts and says {on!r}", " / ".join(u["text"] for u in said))
        return quiet

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc:
            self.orca_out.close()

    # --- keys ------------------------------------------------------------------------------

    @staticmethod
    def send(*keys):
        """Keys as xdotool names them ("Tab", "shift+Right"); "orca+KP_Enter" with Orca's
        modifier (Insert) held."""
        for key in keys:
            if key.startswith("orca+"):
                subprocess.run(["xdotool", "keydown", "Insert", "key", *key[5:].split(),
                                "keyup", "Insert"], check=True)
            else:
                subprocess.run(["xdotool", "key", key], check=True)

    def step(self, name, *keys, until=None, deadline=DEADLINE, action=None, settle=True):
        """Presses keys (or runs action), waits for quiet and records what was said. until,
        given the step's utterances without the keys' echo, is what must be heard first;
        settle False: the step ends once it has been, while Orca may still speak."""
        start = len(self.speech.utterances())
        log_from = _size(self.log)
        if action:
            action()
        self.send(*keys)
        probe = None
        if until is not None:
            def probe(new):
                return until(Step(name, keys, new, self.lang, True))
        said, quiet = self.wait_quiet(start, until=probe, deadline=deadline, settle=settle)
        step = Step(name, list(keys), said, self.lang, quiet)
        with open(self.log, "rb") as f:
            f.seek(log_from)
            step.log = f.read().decode("utf-8", "replace")
        self.steps.append(step)
        say(f"--- {name} ({' '.join(keys) or 'no key'}): " + (step.text() or "(nothing)")
            + ("" if quiet else "  [no quiet before the deadline]"))
        return step

    # --- the transcript --------------------------------------------------------------------

    def write_transcript(self):
        """The whole walk as text and as JSON: each step with its keys, and each utterance with
        its language, voice, start and end (seconds from the first), in order."""
        said = self.speech.utterances()
        t0 = said[0]["start"] if said else 0
        base = os.path.join(self.out, f"transcript-{self.face}-{self.lang}")
        with open(base + ".txt", "w", encoding="utf-8") as f:
            f.write(f"Orca's speech, {self.face}, {self.lang}\n")
            for step in self.steps:
                f.write(f"\n## {step.name}  keys: {' '.join(step.keys) or '-'}"
                        + ("" if step.quiet else "  (no quiet before the deadline)") + "\n")
                for u in step.all:
                    end = "cut" if u["cut"] else (
                        f"{u['end'] - t0:7.2f}" if u["end"] is not None else "  ...")
                    kind = "echo " if u in step.echo else ""
                    f.write(f"  {u['start'] - t0:7.2f}-{end} [{u['language']} {u['voice']}"
                            f" {u['punct']}] {kind}{u['text']!r}\n")
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump([{"step": s.name, "keys": s.keys, "quiet": s.quiet, "said": s.all}
                       for s in self.steps], f, ensure_ascii=False, indent=1)
        return base + ".txt"


# --- checks shared by both faces -------------------------------------------------------------

def symbol_words(text):
    """The symbol names in text (whole words, of either language), for a check that none reach
    the voice."""
    found = []
    for word in sum(SYMBOL_WORDS.values(), []):
        if re.search(SYMBOL_RE[word], text, re.IGNORECASE):
            found.append(word)
    return found


def check_language(step, utterances=None):
    """Every utterance given (by default the step's) went to the voice of the step's language."""
    utterances = step.said if utterances is None else utterances
    wrong = [f"{u['language']}: {u['text']!r}" for u in utterances
             if not u["language"].lower().startswith(step.lang)]
    check(not wrong, f"{step.name}: spoken in the {step.lang} voice", "; ".join(wrong))


def check_no_symbols(step, utterances=None):
    """No symbol name in the utterances given (by default all the step's but the keys' echo)."""
    utterances = step.said if utterances is None else utterances
    found = [(w, u["text"]) for u in utterances for w in symbol_words(u["text"])]
    check(not found, f"{step.name}: no symbol names read out",
          "; ".join(f"{w!r} in {t!r}" for w, t in found))


# --- the catalogue: what the program says, in either language ---------------------------------

CATALOGUE = os.path.join(os.path.dirname(__file__), "..", "..", "i18n", "kurvolant_en.ts")


class Texts:
    """The program's texts in the walk's language, from the catalogue both faces share: a German
    source as it is, or its English translation (None where the catalogue has none)."""

    def __init__(self, lang):
        import xml.etree.ElementTree as ET
        self.lang = lang
        self.english = {}  # (context, source) -> translation
        for context in ET.parse(CATALOGUE).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                t = message.find("translation")
                if t is not None and t.text and t.get("type") not in ("unfinished", "obsolete"):
                    self.english[(name, message.findtext("source"))] = t.text

    def __call__(self, german, context=None):
        if self.lang == "de":
            return german
        for (ctx, source), english in self.english.items():
            if source == german and context in (None, ctx):
                return english
        return None

    def pattern(self, german, context=None):
        """The text as a list of sentences, each a regular expression over its words alone
        (plain), with each %1, %2 ... standing for any words; None without a text."""
        text = self(german, context)
        if text is None:
            return None
        return [re.compile(r"\w+?".join(re.escape(plain(p)) for p in re.split(r"%\d", sentence)))
                for sentence in sentences(text)]


def sentences(text):
    """A text's sentences: speech reads a long text sentence by sentence."""
    return [t for t in re.split(r"(?<=[.!?])\s+", text.strip()) if plain(t)]


def count_matches(step, pattern, utterances=None):
    """How many times the sentences of pattern were said in a row in the step (across its
    utterances, as a long text is spoken sentence by sentence)."""
    if pattern is None:
        return 0
    said = [plain(t) for u in (step.said if utterances is None else utterances)
            for t in sentences(u["text"])]
    k = len(pattern)
    return sum(all(p.fullmatch(t) for p, t in zip(pattern, said[i:i + k]))
               for i in range(len(said) - k + 1))


def matching(step, pattern):
    """The step's utterances that say a sentence of pattern."""
    return [u for u in step.said
            if pattern and any(p.fullmatch(plain(t))
                               for t in sentences(u["text"]) for p in pattern)]


def check_said(step, texts, german, context=None, times=1, what=None):
    """The program's text german (in the walk's language; %n any words) said `times` times in
    the step, in the step's language, with no symbol read out in it."""
    pattern = texts.pattern(german, context)
    label = what or repr(texts(german, context) or german)
    if pattern is None:
        return check(False, f"{step.name}: {label} said", f"no {texts.lang} text in the catalogue")
    n = count_matches(step, pattern)
    ok = check(step.quiet and n == times,
               f"{step.name}: {label} said {'once' if times == 1 else f'{times} times'}",
               f"said {n} times: {step.text()!r}")
    check_language(step, matching(step, pattern))
    return ok


def filled(texts, german, context, *values):
    """The program's text german in the walk's language with %1, %2 ... filled in; None
    without a text."""
    text = texts(german, context)
    if text is None:
        return None
    for i, value in enumerate(values, 1):
        text = text.replace(f"%{i}", str(value))
    return text


def check_value_in_use(step, texts):
    """A field's typed 200 told with the value in use, 160, once (what Orca said while typing
    the first digits, with other values in use, aside)."""
    words = filled(texts, "%1, verwendet %2", "Scene", 200, 160)
    n = step.count(words) if words else 0
    check(step.quiet and n == 1, f"{step.name}: {words or '(no text in the catalogue)'!r} said "
          "once", f"{n}: {step.text()!r}")
    check_language(step)
    check_no_symbols(step)


def check_value_said(step, value):
    """After Up or Down: the field's new value said once, and nothing of a value in use."""
    n = sum(1 for u in step.said if re.search(rf"(?<!\d){value}(?!\d)", u["text"]))
    check(step.quiet and n == 1, f"{step.name}: the new value {value} said once",
          f"{n}: {step.text()!r}")
    check_language(step)


def said_any(texts, *germans, context=None):
    """An `until` for a step: any of the texts has been said."""
    patterns = [p for p in (texts.pattern(g, context) for g in germans) if p is not None]
    return lambda step: any(count_matches(step, p) for p in patterns)


# --- what the focused object says of itself, through AT-SPI ---------------------------------

def focused(app_names):
    """(name, description) of the focused object of the first application named in app_names,
    or None: what Orca presents on a focus change, to tell its description from the rest."""
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name.lower() not in {n.lower() for n in app_names}:
            continue
        # The deepest focused object: a browser marks its window and document focused too.
        todo, best = [(app, 0)], None
        while todo:
            obj, depth = todo.pop()
            try:
                if obj.getState().contains(pyatspi.STATE_FOCUSED) and (
                        best is None or depth > best[0]):
                    best = (depth, obj.name, obj.description)
                todo.extend((obj.getChildAtIndex(j), depth + 1) for j in range(obj.childCount))
            except Exception:  # an object gone meanwhile
                continue
        if best:
            return best[1:]
    return None


def described(step, app_names):
    """Splits the step's speech into what presents the focused object and what reads its
    description (utterances whose words are part of it: a long one is spoken sentence by
    sentence). Returns (presented, read, description's words or None)."""
    now = focused(app_names)
    words = plain(now[1]) if now and now[1] else None
    read = [u for u in step.said if words and plain(u["text"]) and plain(u["text"]) in words]
    return [u for u in step.said if u not in read], read, words


def plain(text):
    """Only the words of a text, lower case, without the names speech gives symbols: a
    description read aloud compares equal to the description."""
    for word in SPOKEN_SYMBOLS:
        text = re.sub(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", " ", text,
                      flags=re.IGNORECASE)
    for pattern in SYMBOL_RE.values():
        text = re.sub(pattern, " ", text, flags=re.IGNORECASE)
    return re.sub(r"\W+", "", text).lower()


# ---- what both faces say, and the drawing's keys they share ----

# Sentences that say the ellipse rolls, or has stopped: the announcement and the description's.
STARTED = [("Simulation läuft.", "Announce"), ("Die Ellipse rollt.", "Scene")]
STOPPED = [("Simulation angehalten.", "Announce"),
           ("Angehalten. Die Ellipse berührt den Boden bei %1 von %2 Pixeln.", "Scene")]
RESET = ("Zurückgesetzt. Die Ellipse steht am Anfang, die Kurve ist gelöscht.", "Announce")
WAVE = ("Die Kurve ist eine glatte Welle.", "Curve")  # a 100, b 70, d 50: d < a
REPEAT = ("Eine Wiederholung ist %1 Pixel lang, der Umfang der Ellipse.", "Curve")
POINT = ("Punkt %1 von %2, x %3, %4 Pixel hoch, %5.", "Curve")


def common(step, sentences=None):
    """In the walk's voice; no symbol read out in the program's sentences (by default all the
    step said)."""
    check_language(step)
    check_no_symbols(step, sentences)


def check_one_of(step, texts, sentences, what):
    """At least one of the sentences said, none of them more than once."""
    counts = [count_matches(step, texts.pattern(g, c)) for g, c in sentences]
    check(step.quiet and any(counts) and max(counts) == 1, f"{step.name}: {what} said once",
          f"counts {counts}: {step.text()!r}")


def walk_drawing_keys(orca, texts):
    """On the focused drawing, the same on both faces: F8 starts and stops (the stop with the
    curve in words), Right and Left step, Shift with the arrows explores, D says the curve."""
    t = texts
    s = orca.step("F8 on the drawing: start", "F8", until=said_any(t, *(g for g, _ in STARTED)))
    check_one_of(s, t, STARTED, "the start")
    common(s)
    s = orca.step("F8 again: stop", "F8", until=said_any(t, *(g for g, _ in STOPPED)))
    check_one_of(s, t, STOPPED, "the stop")
    check_said(s, t, *WAVE, what="the curve's kind")
    common(s)

    s = orca.step("Right: a step forward", "Right", until=said_any(t, "Schritt vor."))
    check_said(s, t, "Schritt vor.", "Announce")
    common(s)
    s = orca.step("Left: a step back", "Left", until=said_any(t, "Schritt zurück."))
    check_said(s, t, "Schritt zurück.", "Announce")
    common(s)

    for key in ("shift+Right", "shift+Left", "shift+Right"):
        s = orca.step(f"{key}: explore a point", key, until=said_any(t, POINT[0]))
        check_said(s, t, *POINT, what="the point")
        common(s)

    s = orca.step("D: the curve in words", "d", until=said_any(t, WAVE[0]))
    check_said(s, t, *WAVE, what="the curve's kind")
    check_said(s, t, *REPEAT, what="the length of a repeat")
    common(s)
