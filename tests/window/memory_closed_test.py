#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Starts the built program on a private Xvfb with its own D-Bus session and
accessibility bus, and checks from outside that its memory is closed to
other processes of the same user: they can read neither /proc/PID/mem nor
/proc/PID/maps, nor attach gdb where it is installed, while a process of
that user started the same way, but dumpable, is open to the very same
readers. The window must still work as usual without those reads: a
password made by clicks comes out through the clipboard, and the
accessibility bridge shows the window on the AT-SPI bus.

Root may read any process's memory, so run as root the test runs the
program and the readers as nobody.
"""

import contextlib
import os
import pwd
import shutil
import subprocess
from pathlib import Path

from windowdriver import Failure, Session, fail, main, need, say, step, wait_for


def user_to_run_as():
    """The user for the program and the readers (None: the caller) and why
    the memory check is skipped, if it is."""
    if os.getuid() != 0:
        say(f"the program and the readers run as {pwd.getpwuid(os.getuid()).pw_name}")
        return None, None
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        return None, "run as root and there is no user nobody to run the program and the readers as"
    say("run as root: the program and the readers run as nobody")
    return "nobody", None


def as_user(session, *command):
    """Runs command as the program's user: (its output, its error output)."""
    try:
        done = subprocess.run([*session.as_user, *command], env=session.env, capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        fail(f"'{' '.join(command)}' took more than 10 s")
    return done.stdout, done.stderr.decode(errors="replace").strip()


def read_memory(session, pid, address):
    """As the program's user, 16 bytes of pid's memory at address
    (hexadecimal), and the refusal."""
    return as_user(session, "dd", f"if=/proc/{pid}/mem", "bs=16", "count=1", "iflag=skip_bytes",
                   f"skip={int(address, 16)}", "status=none")


def readable(session, pid):
    """Whether the program's user reads pid's maps and then its memory."""
    address = as_user(session, "head", "-n", "1", f"/proc/{pid}/maps")[0].decode().partition("-")[0]
    return bool(address) and len(read_memory(session, pid, address)[0]) == 16


def attach_gdb(session, pid):
    """gdb's refusal when the program's user attaches it to pid, or None
    when it attaches."""
    output, refusal = as_user(session, "gdb", "-nx", "-batch", "-p", str(pid), "-ex", "info inferiors")
    return None if f"process {pid}" in output.decode(errors="replace") else refusal


@contextlib.contextmanager
def dumpable_process(session):
    """A process of the program's user, started as the program is, but dumpable."""
    control = subprocess.Popen([*session.as_user, "sleep", "60"], stdin=subprocess.DEVNULL)
    try:
        yield control.pid
    finally:
        control.kill()
        control.wait()


def check_closed(session, uid, control):
    """Fails unless the program is closed to its user's other processes;
    returns why the check is skipped, if it is."""
    pid = session.pid
    step("read a dumpable process of the same user, the same way")
    try:
        wait_for(lambda: readable(session, control), 5, "")
    except Failure:
        # The system may close every process to its user's others as well
        # (Yama ptrace_scope, for one); then nothing here could tell the
        # program apart.
        return "the reader cannot read a dumpable process of its own user either"

    step("read the program's memory as its own user")
    status = Path(f"/proc/{pid}/status")
    effective = int(next(line for line in status.read_text().splitlines() if line.startswith("Uid:")).split()[2])
    if effective != uid:
        fail(f"the program runs as uid {effective}, not {uid}")
    # The kernel hands the /proc files of a process that is not dumpable to root.
    if (owner := status.stat().st_uid) != 0:
        fail(f"/proc/{pid}/status belongs to uid {owner}, as for a dumpable process")

    maps, refusal = as_user(session, "cat", f"/proc/{pid}/maps")
    if maps:
        fail(f"another process of uid {uid} read /proc/{pid}/maps")
    if "Permission denied" not in refusal:
        fail(f"reading the maps failed otherwise: {refusal}")

    # The test as root reads the maps; as the program's own user it cannot,
    # and the read is then refused at open, before the address counts.
    try:
        address = Path(f"/proc/{pid}/maps").read_text().partition("-")[0]
    except OSError:
        address = "0"
    memory, refusal = read_memory(session, pid, address)
    if memory:
        fail(f"another process of uid {uid} read {len(memory)} bytes of the program's memory at 0x{address}")
    if "Permission denied" not in refusal:
        fail(f"reading the memory failed otherwise: {refusal}")
    say(f"uid {uid} reads a dumpable process of its own, but not the program: {refusal}")

    if not shutil.which("gdb"):
        say("gdb is not installed: attaching a debugger is not tried")
        return None
    step("attach gdb as the program's user to the dumpable process, then to the program")
    if (refusal := attach_gdb(session, control)) is not None:
        fail(f"gdb cannot attach to a dumpable process of its own user: {refusal}")
    if "ptrace: Operation not permitted" not in (refusal := attach_gdb(session, pid) or ""):
        fail(f"gdb attached to the program, or failed otherwise: {refusal or 'attached'}")
    say(f"gdb attaches to a dumpable process of uid {uid}, but not to the program: {refusal.splitlines()[0]}")
    return None


def test(program, helper, layout):
    need("dd")
    step("choose the user")
    user, skipped = user_to_run_as()

    step("start Xvfb")
    with Session(program, helper, layout, user=user) as session:
        uid = pwd.getpwnam(user).pw_uid if user else os.getuid()

        step("start the D-Bus session and the accessibility bus")
        session.start_buses()

        step("start the program and wait for its window")
        session.start()

        if not skipped:
            with dumpable_process(session) as control:
                skipped = check_closed(session, uid, control)
        if skipped:
            say(f"memory check skipped: {skipped}")

        session.preset_password(16)

        step("find the window on the accessibility bus")
        windows = wait_for(session.accessible_children, 10,
                           "the program did not register with the accessibility registry within 10 s")
        if session.title not in (names := [name for _, name in windows]):
            fail(f"the accessible windows are {names}, none named '{session.title}'")
        say(f"the accessibility bus shows the window '{session.title}'")

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
