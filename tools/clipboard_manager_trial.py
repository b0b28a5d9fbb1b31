#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Tries a clipboard manager with a real copy from the real window, on a
private Xvfb with its own D-Bus session and a home folder of its own.

The manager starts first. A text of the trial's own goes to the clipboard
through xclip, unmarked, to show that the manager records copies at all;
then the program presses (letters and symbols, 16 characters), the password
is selected (the primary selection) and copied with Ctrl+C, marked
x-kde-passwordManagerHint: secret, and the window is closed. The trial then
asks the manager for its history (the --read command, run in the session)
and, once the manager has ended, searches every file under the home folder
for both texts. It prints what it found; it passes or fails nothing.

Usage: clipboard_manager_trial.py QUILLMARK QUILLMARK_XWINDOW LAYOUT_JSON
           [--read 'SHELL COMMAND'] -- MANAGER [ARGUMENT...]
e.g.   clipboard_manager_trial.py build/app/quillmark build/tests/window/quillmark_xwindow
           build/ui/layout.json --read 'for i in 0 1 2; do copyq read $i; echo; done' -- copyq
"""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from windowdriver import Session, fail, run, say, step  # noqa: E402

SETTLE = 3  # seconds for the manager to notice a change


def parse(argv):
    if "--" not in argv or argv.index("--") < 3:
        sys.exit(__doc__.split("\n\n")[-1])
    split = argv.index("--")
    fixed, options, manager = argv[:3], argv[3:split], argv[split + 1:]
    read = options[1] if options[:1] == ["--read"] and len(options) == 2 else None
    if options and read is None or not manager:
        sys.exit(__doc__.split("\n\n")[-1])
    return (*fixed, read, manager)


def files_holding(home, text):
    """The files under home that hold text, as UTF-8 or UTF-16."""
    needles = (text.encode(), text.encode("utf-16-le"))
    return sorted(str(path.relative_to(home)) for path in home.rglob("*")
                  if path.is_file() and any(needle in path.read_bytes() for needle in needles))


def trial(program, helper, layout, read, manager):
    with Session(program, helper, layout) as session:
        home = session.own_home()
        session.start_buses()
        step(f"start {' '.join(manager)}")
        session.service("manager", *manager)
        time.sleep(SETTLE)

        step("copy a text of the trial's own, unmarked, through xclip")
        control = f"quillmark-trial-control-{time.monotonic_ns()}"
        session.clipboard_write(control)
        time.sleep(SETTLE)

        step("start the program, press, select the password and copy it")
        session.start()
        for box in ("checkBox2", "checkBox3", "radioButton5"):
            session.choose(box)
        password = session.press_and_copy()
        hint = session.clipboard_read("clipboard", "x-kde-passwordManagerHint")
        say(f"password {password}, copied with x-kde-passwordManagerHint = {hint}")
        time.sleep(SETTLE)

        step("close the window")
        session.close()
        time.sleep(SETTLE)
        after = session.clipboard_read("clipboard")
        say(f"after the exit the clipboard gives: {after!r}")

        history = ""
        if read:
            step("ask the manager for its history")
            done = subprocess.run(["sh", "-c", read], env=session.env, capture_output=True, timeout=20)
            history = done.stdout.decode(errors="replace")
            say(f"history holds the trial's text: {control in history}; the password: {password in history}")

        step("end the manager and search its files")
        service = session.services.pop("manager")
        os.killpg(service.pid, signal.SIGTERM)
        try:
            service.wait(10)
        except subprocess.TimeoutExpired:
            fail("the manager did not end within 10 s of SIGTERM")
        say(f"files holding the trial's text: {files_holding(home, control)}")
        say(f"files holding the password: {files_holding(home, password)}")
        say(f"the manager's output: {session.log('manager')[-400:]!r}")


run("clipboard_manager_trial", trial, *parse(sys.argv[1:]))
