#!/usr/bin/python3
"""speech_record.py LOG PACE_FILE LANGUAGE VOICE PUNCT TEXT: the speech module's synthesis
command. Appends one JSON line when the utterance starts and one when it ends; between them it
takes the seconds per character that PACE_FILE holds (none, or 0: at once), as a voice would, so
that a walk can let Orca read at a voice's pace where what later speech cuts off matters. An
utterance that speech cancels is killed in between and has no end line."""
import json
import os
import sys
import time

log, pace_file, language, voice, punct, text = sys.argv[1:7]
try:
    with open(pace_file) as f:
        pace = float(f.read().strip() or 0)
except (OSError, ValueError):
    pace = 0.0


def write(record):
    line = (json.dumps(record, ensure_ascii=False) + "\n").encode()
    fd = os.open(log, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
    try:
        os.write(fd, line)  # one write: lines from successive utterances never interleave
    finally:
        os.close(fd)


write({"start": time.time(), "id": os.getpid(), "language": language, "voice": voice,
       "punct": punct, "text": text})
if pace > 0:
    time.sleep(pace * len(text))
write({"end": time.time(), "id": os.getpid()})
