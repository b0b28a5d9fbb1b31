# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""How a driving script reports and ends: its steps, its failures with the
outputs of the sessions they pass through, and the exit status."""

import os
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

_script = {"name": "window", "step": "start"}


class Failure(Exception):
    """A step that went wrong. The sessions it passes through on its way to
    run() add their program's output to it before they clean up."""

    def __init__(self, message):
        super().__init__(message)
        self.outputs = []


def say(text):
    print(f"{_script['name']}: {text}", flush=True)


def step(text):
    _script["step"] = text
    say(text)


def fail(message):
    raise Failure(message)


def wait_for(condition, seconds, message):
    """Polls condition until it returns something true, and returns that;
    fails with message (or what it returns, if callable) when time is up."""
    deadline = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() >= deadline:
            fail(message() if callable(message) else message)
        time.sleep(0.05)
    return value


def need(*tools):
    for tool in tools:
        if not shutil.which(tool):
            fail(f"'{tool}' is not installed (tools/setup.sh --tests installs it)")


def check_password(password, length, characters):
    if len(password) != length:
        fail(f"the password '{password}' has {len(password)} characters, not {length}")
    if not set(password) <= set(characters):
        fail(f"the password '{password}' has characters other than '{characters}'")


def timed_out(error):
    """The Failure for a subprocess.TimeoutExpired."""
    command = error.cmd if isinstance(error.cmd, str) else " ".join(map(str, error.cmd))
    return Failure(f"'{command}' did not end within {error.timeout:.3g} s")


def end_group(process):
    """Ends the process group process leads (a Popen started in a session of
    its own) with SIGTERM, then SIGKILL after 5 s, and reaps process."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, number)
            process.wait(5)
            return
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    process.wait()


def run(name, body, *args):
    """Runs body(*args) as the script called name; exits 1 on a Failure,
    128 + the signal's number on SIGINT or SIGTERM, after the cleanup."""
    _script["name"] = name

    def interrupted(number, frame):
        raise SystemExit(128 + number)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        try:
            body(*args)
        except subprocess.TimeoutExpired as error:
            # One outside a session; a session turns its own into a Failure.
            raise timed_out(error) from error
    except Failure as failure:
        print(f"{name}: FAILED at step '{_script['step']}': {failure}", file=sys.stderr)
        for label, text in failure.outputs:
            print(f"--- {label} ---\n{text}", file=sys.stderr, end="" if text.endswith("\n") else "\n")
        sys.exit(1)


def main(body, *more):
    """Runs a window test, NAME_test.py, as the script NAME: body gets the
    program, the helper and the layout table, then the further arguments
    named in more, from the command line ctest gives."""
    script = Path(sys.argv[0]).name
    names = ("QUILLMARK", "QUILLMARK_XWINDOW", "LAYOUT_JSON", *more)
    if len(sys.argv) != 1 + len(names):
        sys.exit(f"usage: {script} {' '.join(names)}")
    run(script.removesuffix("_test.py"), body, *sys.argv[1:])
