#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The window on Weston (its x11 backend, on the session's Xvfb): a password
copied with Ctrl+C is on Weston's clipboard, marked secret, while the
program runs, and once the window has closed Weston has nothing of it to
give, then or a while later. Weston keeps a copy of every text selection
and offers it again when a client clears the selection or ends, so the
program has to replace the password, not just withdraw it.

The program runs in quillmark_waylandcopy, which presses and waits for the
keys and then ends as the program does when its window is closed; the keys come from xdotool through Weston's seat, as a person's
would, and wl-paste reads the clipboard as any other client of Weston.
"""

import string
import subprocess
import time

from windowdriver import Session, check_password, fail, main, need, say, step, wait_for

SOCKET = "quillmark-weston"
HINT = "x-kde-passwordManagerHint"
# After the exit, read again for this long: Weston puts its copy back at once.
AFTER_SECONDS = 2


def paste(session, *args):
    try:
        done = subprocess.run(["wl-paste", "--no-newline", *args], env=session.wayland, capture_output=True,
                              timeout=10)
    except subprocess.TimeoutExpired:
        fail(f"'wl-paste {' '.join(args)}' took more than 10 s")
    return done.stdout.decode(errors="replace") if done.returncode == 0 else None


def copy_and_close(session, platform):
    """Shows the window through Qt's Wayland plugin PLATFORM, copies a
    password and closes; Weston must then have nothing of it."""
    wayland = {**session.env, "WAYLAND_DISPLAY": SOCKET, "QT_QPA_PLATFORM": platform}
    step(f"{platform}: show the window on Weston and press with letters and symbols at 16 characters")
    with open(session.dir / f"program-{platform}.log", "wb") as log:
        window = subprocess.Popen([str(session.program)], env=wayland, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=log, text=True)
    try:
        shown = window.stdout.readline().split()
        if len(shown) != 2 or shown[0] != "shown":
            fail(f"the window showed no password: {shown} " + (session.dir / f"program-{platform}.log").read_text())
        password = shown[1]
        check_password(password, 16, string.digits + string.ascii_letters + "/*+-_")

        step("Ctrl+A, Ctrl+C through Weston's keyboard: Weston's clipboard holds the password, marked")
        session.key("ctrl+a", "ctrl+c")
        wait_for(lambda: paste(session) == password, 10,
                 lambda: f"the clipboard holds '{paste(session)}', not the password")
        types = (paste(session, "--list-types") or "").split()
        if HINT not in types or paste(session, "--type", HINT) != "secret":
            fail(f"the copy is not marked secret: its types are {types}")
        say(f"  the clipboard's types: {' '.join(types)}")

        # Weston refuses a selection set with an input serial no newer
        # than the one the copy was made with; a person's click on the
        # window's close button brings a newer one, as this key does.
        step("press Shift, close the window: the program ends with status 0")
        session.key("shift")
        time.sleep(0.2)
        window.stdin.write("close\n")
        window.stdin.flush()
        try:
            ended = window.wait(10) == 0
        except subprocess.TimeoutExpired:
            ended = False
        if not ended:
            fail("the program did not close its window and end with status 0")
    finally:
        if window.poll() is None:
            window.kill()
            window.wait()

    step(f"read Weston's clipboard for {AFTER_SECONDS} s: nothing of the password")
    deadline = time.monotonic() + AFTER_SECONDS
    while True:
        left = paste(session)
        if left is not None and password in left:
            fail(f"{platform}: Weston still gives the password after the exit: '{left}'")
        if time.monotonic() >= deadline:
            break
        time.sleep(0.25)
    say(f"  after the exit the clipboard gives {repr(left) if left is not None else 'nothing'}")


def test(program, helper, layout):
    need("weston", "wl-paste")
    step("start Xvfb and Weston's x11 backend on it")
    with Session(program, helper, layout) as session:
        session.service("weston", "weston", "--no-config", "--backend=x11-backend.so", f"--socket={SOCKET}",
                        "--width=800", "--height=600", "--idle-time=0")
        wait_for((session.runtime / SOCKET).is_socket, 15,
                 lambda: "Weston did not start: " + session.log("weston")[-800:])
        session.wayland = {**session.env, "WAYLAND_DISPLAY": SOCKET}
        # Qt's two Wayland plugins: the program must know both for Wayland.
        for platform in ("wayland", "wayland-egl"):
            copy_and_close(session, platform)
    say("passed")


main(test)
