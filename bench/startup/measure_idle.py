#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Processor use of the idle program with a long password shown and the
focus in the output box, in each of the six option modes, measured from
outside: the real program on a private Xvfb, driven as a user drives it
(custom length, LENGTH typed, the mode's check boxes, the press, a click into
the output box), then its utime + stime from /proc over SECONDS of doing
nothing, and its resident memory at the end.

Usage: bench/startup/measure_idle.py [LENGTH] [SECONDS] [BUILD_DIR]   (defaults 1000000, 10, build)
"""

import string
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from windowdriver import Session, built, check_password, run, say, step  # noqa: E402

SYMBOLS = "/*+-_"
# The check boxes each mode clicks, and the characters its password is made
# of (with exclusion the spinner stays at 0).
MODES = {
    "digits": ((), string.digits),
    "digits-excluded": (("checkBox1",), string.digits[1:]),
    "letters": (("checkBox2",), string.digits + string.ascii_letters),
    "letters-excluded": (("checkBox1", "checkBox2"), string.digits[1:] + string.ascii_letters),
    "symbols": (("checkBox2", "checkBox3"), string.digits + string.ascii_letters + SYMBOLS),
    "symbols-excluded": (("checkBox1", "checkBox2", "checkBox3"), string.digits[1:] + string.ascii_letters + SYMBOLS),
}


def measure(session, mode, length, seconds):
    boxes, alphabet = MODES[mode]
    step(f"{mode}: start the program, custom length {length}")
    session.start()
    session.choose("radioButton6")
    session.replace_text("textBox1", str(length))
    for box in boxes:
        session.choose(box)
    session.await_idle(300)

    step(f"{mode}: press")
    before = session.cpu_seconds()
    session.click("button1")
    time.sleep(0.5)
    session.await_idle(300)
    press = session.cpu_seconds() - before

    step(f"{mode}: click into the output box and measure")
    session.click("textBox2")
    time.sleep(2)
    session.await_idle(300)
    started, start_used = time.monotonic(), session.cpu_seconds()
    time.sleep(seconds)
    idle = (session.cpu_seconds() - start_used) / (time.monotonic() - started)
    status = Path(f"/proc/{session.pid}/status").read_text().splitlines()
    resident = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))

    # Afterwards, so that the selection plays no part in the measurement:
    # the box held the mode's whole password.
    step(f"{mode}: copy the password")
    check_password(session.copy("textBox2"), length, alphabet)
    session.stop()
    return press, 100 * idle, resident / 1024


def main(length, seconds, build):
    rows = []
    with Session(*built(ROOT, build)) as session:
        for mode in MODES:
            rows.append((mode, *measure(session, mode, length, seconds)))
    say(f"length {length}, idle over {seconds} s with the focus in the output box")
    print(f"{'mode':<18} {'press, processor s':>20} {'idle, % of a core':>18} {'resident, MiB':>14}")
    for mode, press, idle, resident in rows:
        print(f"{mode:<18} {press:>20.2f} {idle:>18.2f} {resident:>14.0f}")


if len(sys.argv) > 4 or not all(a.isdigit() for a in sys.argv[1:3]):
    sys.exit(f"usage: {sys.argv[0]} [LENGTH] [SECONDS] [BUILD_DIR]")
run("measure_idle", main, int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000,
    int(sys.argv[2]) if len(sys.argv) > 2 else 10, sys.argv[3] if len(sys.argv) > 3 else "build")
