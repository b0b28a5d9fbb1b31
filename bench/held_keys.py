#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""A held editing key in the output box at the longest password, measured
from outside: the real program on a private Xvfb with the X server's key
repeat on, a press at LENGTH characters (letters and symbols), the cursor
put at the end (BackSpace) or the start (Delete) of the password, the key
held for a while and let go. For each case: how many characters the key
removed, how long the program stayed busy after the release (until it
spends under a tenth of a core over half a second), and its processor time
from the key's going down to idle.

Usage: bench/held_keys.py [LENGTH] [BUILD_DIR]   (defaults 1000000, build)
"""

import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools"))
from windowdriver import Session, built, run, say, step  # noqa: E402

# key, where the cursor starts, repeat delay (ms), repeats a second, seconds held
CASES = [
    ("BackSpace", "ctrl+End", 660, 25, 5),
    ("BackSpace", "ctrl+End", 500, 33, 10),
    ("Delete", "ctrl+Home", 660, 25, 5),
    ("Delete", "ctrl+Home", 500, 33, 10),
]
def measure(session, length, key, place, delay, rate, held):
    step(f"{key} from {place}, {delay} ms and {rate} a second, held {held} s: press at {length}")
    session.start()
    session.activate()
    for control in ("checkBox2", "checkBox3", "radioButton6"):
        session.choose(control)
    session.replace_text("textBox1", str(length))
    session.click("button1")
    time.sleep(0.5)
    session.await_idle(120)
    session.click("textBox2")
    session.key(place)
    session.await_idle(120)
    session.key_repeat(delay, rate)
    before = session.cpu_seconds()
    session.hold(key, held)
    busy = session.await_idle(120)
    processor = session.cpu_seconds() - before
    removed = length - len(session.copy("textBox2"))
    session.stop()
    return removed, busy, processor


def main(length, build):
    rows = []
    with Session(*built(ROOT, build)) as session:
        for case in CASES:
            rows.append((case, *measure(session, length, *case)))
    say(f"length {length}")
    print(f"{'key':<10} {'repeat':>14} {'held, s':>8} {'removed':>8} {'busy after, s':>14} {'processor, s':>13}")
    for (key, _, delay, rate, held), removed, busy, processor in rows:
        print(f"{key:<10} {f'{delay} ms, {rate}/s':>14} {held:>8} {removed:>8} {busy:>14.2f} {processor:>13.2f}")


if len(sys.argv) > 3 or not all(a.isdigit() for a in sys.argv[1:2]):
    sys.exit(f"usage: {sys.argv[0]} [LENGTH] [BUILD_DIR]")
run("held_keys", main, int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000,
    sys.argv[2] if len(sys.argv) > 2 else "build")
