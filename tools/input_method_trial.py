#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Tries an input method with the real window, on a private Xvfb with its
own D-Bus session and a home folder of its own: what of a password reaches
the input method, whether typing through it still works, and what it keeps
of a copied password once the program has ended.

The input method starts first, under strace (every process it starts too,
such as an IBus engine), and the program after it with QT_IM_MODULE set.
The program presses (letters and digits, so strace writes the password as
it is), the box is clicked, Ctrl+A selects the password and Right moves
the cursor five times; then "ab" is typed through the input method in
place of the password, and the box is copied to check it. A second press
is copied with Ctrl+C and the window closed. The trial prints how many
times the first password appears in each traced process's reads and
writes, what typing made, and how many copies of the second password, in
UTF-8 and UTF-16, are in the memory of each process of the input method
after the exit, what the clipboard then gives and which files of the home
folder hold it. It passes or fails nothing.

Usage: input_method_trial.py QUILLMARK QUILLMARK_XWINDOW LAYOUT_JSON ibus [ENGINE] | fcitx5 [OPTION...]
e.g.   input_method_trial.py build/app/quillmark build/tests/window/quillmark_xwindow
           build/ui/layout.json ibus typing-booster
       input_method_trial.py ... fcitx5 --disable=clipboard
"""

import os
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from windowdriver import Session, run, say, step, wait_for  # noqa: E402

SETTLE = 2  # seconds for the input method to take a change


def parse(argv):
    if len(argv) < 4 or argv[3] not in ("ibus", "fcitx5") or argv[3] == "ibus" and len(argv) > 5:
        sys.exit(__doc__.split("\n\n")[-1])
    return (*argv[:4], argv[4:])


TRACE = ("-ff", "-s", "65536", "-e", "trace=read,write,readv,writev,recvmsg,sendmsg")


def family(pid):
    """pid and every process descended from it."""
    children = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, todo = [], [pid]
    while todo:
        found.append(todo.pop())
        todo += children.get(found[-1], [])
    return found


def trace(session, pid):
    """Attaches strace to pid and its descendants, and to what they start."""
    pids = family(pid)
    session.service("strace", "strace", *TRACE, "-o", str(session.dir / "trace"),
                    *[argument for each in pids for argument in ("-p", str(each))])
    # strace reports each attach on its error output.
    wait_for(lambda: session.log("strace").count("attached") >= len(pids), 30,
             lambda: f"strace did not attach to {pids}: " + session.log("strace")[-300:])


def start_ibus(session, options):
    engine = options[0] if options else None
    session.service("im", "ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable")

    def address():
        done = subprocess.run(["ibus", "address"], env=session.env, capture_output=True, text=True)
        return done.returncode == 0 and "unix:" in done.stdout and done.stdout.strip()

    session.env["IBUS_ADDRESS"] = wait_for(address, 20, "ibus-daemon gave no address within 20 s")
    if engine:
        # IBus lists an engine once it has asked the engine's program; the
        # command's status says nothing.
        def taken():
            subprocess.run(["ibus", "engine", engine], env=session.env, capture_output=True)
            return subprocess.run(["ibus", "engine"], env=session.env, capture_output=True,
                                  text=True).stdout.strip() == engine

        wait_for(taken, 60, f"IBus did not take the engine {engine} within 60 s")
        time.sleep(SETTLE)
        say(f"IBus engine: {subprocess.run(['ibus', 'engine'], env=session.env, capture_output=True, text=True).stdout.strip()}")
    trace(session, session.services["im"].pid)
    session.env["QT_IM_MODULE"] = "ibus"


def start_fcitx5(session, options):
    # The keyboard engine is on from the start, as an input method a person
    # types through is.
    profile = session.dir / "home" / ".config" / "fcitx5" / "profile"
    profile.parent.mkdir(parents=True)
    profile.write_text("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n"
                       "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[GroupOrder]\n0=Default\n")
    session.service("im", "fcitx5", "--disable=wayland", *options)
    wait_for(lambda: subprocess.run(["gdbus", "call", "--session", "--dest", "org.fcitx.Fcitx5", "--object-path",
                                     "/controller", "--method", "org.fcitx.Fcitx.Controller1.State"],
                                    env=session.env, capture_output=True).returncode == 0,
             20, lambda: "fcitx5 did not come on the bus: " + session.log("im")[-500:])
    trace(session, session.services["im"].pid)
    session.env["QT_IM_MODULE"] = "fcitx"


def traced(session):
    """The traced processes: pid, command, trace text."""
    for path in sorted(session.dir.glob("trace.*"), key=lambda path: int(path.suffix[1:])):
        pid = path.suffix[1:]
        text = path.read_text(errors="replace")
        command = re.search(r'execve\("([^"]+)"', text)
        try:
            name = Path(f"/proc/{pid}/comm").read_text().strip()
        except OSError:
            name = command.group(1) if command else "?"
        yield pid, name, text


def memory_copies(pid, texts):
    """How many times each text is in the process's readable memory."""
    counts = [0] * len(texts)
    try:
        with open(f"/proc/{pid}/maps") as maps, open(f"/proc/{pid}/mem", "rb", 0) as mem:
            for line in maps:
                span, permissions = line.split()[:2]
                if not permissions.startswith("r"):
                    continue
                start, end = (int(x, 16) for x in span.split("-"))
                try:
                    mem.seek(start)
                    chunk = mem.read(end - start)
                except (OSError, OverflowError, ValueError):
                    continue
                for i, text in enumerate(texts):
                    counts[i] += chunk.count(text)
    except OSError as error:
        return f"unreadable: {error}"
    return counts


def trial(program, helper, layout, method, options):
    with Session(program, helper, layout) as session:
        home = session.own_home()
        session.start_buses()
        step(f"start {method} under strace")
        if method == "ibus":
            start_ibus(session, options)
        else:
            start_fcitx5(session, options)
        time.sleep(SETTLE)

        step("start the program with the input method, press, click the box, Ctrl+A, Right five times")
        session.start()
        session.activate()
        for box in ("checkBox2", "radioButton5"):
            session.choose(box)
        session.click("button1")
        password = session.copy("textBox2")
        session.click("textBox2")
        session.key("ctrl+a", *["Right"] * 5, "ctrl+a")
        time.sleep(SETTLE)

        step("type 'ab' in place of the password through the input method")
        session.type("ab")
        time.sleep(SETTLE)
        typed = session.copy("textBox2")
        say(f"password {password}; the box after typing: {typed!r}")

        step("press again, copy with Ctrl+C, close the window")
        session.click("button1")
        copied = session.copy("textBox2")
        time.sleep(SETTLE)
        session.close()
        time.sleep(SETTLE)
        say(f"after the exit the clipboard gives: {session.clipboard_read('clipboard')!r}")

        step("count the first password in the traces, the copied one in the input method's memory")
        traces = list(traced(session))
        say(f"the password in the traced reads and writes: {sum(text.count(password) for _, _, text in traces)}"
            f" times; by thread: {[(name, pid, n) for pid, name, text in traces if (n := text.count(password))]}")
        for pid in family(session.services["im"].pid):
            name = Path(f"/proc/{pid}/comm").read_text().strip()
            say(f"{name} (pid {pid}) after the exit: copies of the copied password in memory (UTF-8, UTF-16):"
                f" {memory_copies(pid, [copied.encode(), copied.encode('utf-16-le')])}")
        for name in ("strace", "im"):
            service = session.services.pop(name)
            os.killpg(service.pid, signal.SIGTERM)
            service.wait(10)
        needles = (copied.encode(), copied.encode("utf-16-le"))
        say(f"files under the home folder holding the copied password: "
            f"{[str(path) for path in home.rglob('*') if path.is_file() and any(n in path.read_bytes() for n in needles)]}")
        say(f"the input method's output: {session.log('im')[-300:]!r}")


run("input_method_trial", trial, *parse(sys.argv[1:]))
