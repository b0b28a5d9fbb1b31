#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Holds Return on the focused «Сгенерировать» with the X server's key repeat
on, at the longest length with letters and symbols: the program is idle
again within a few seconds of the key's release, as after a held Space,
because a held key presses once instead of once for every repeat. The
length box, held the same way, shows that the server repeats the key.
"""

import string
import time

from windowdriver import Session, check_password, fail, main, say, step

LENGTH = 1_000_000
SYMBOLS = "/*+-_"
REPEAT_DELAY_MS, REPEATS_PER_SECOND = 500, 25
HOLD_SECONDS = 8
IDLE_WITHIN_SECONDS = 3
# Idle: under a tenth of a core over half a second.
QUIET_SECONDS, QUIET_SHARE = 0.5, 0.1


def await_idle(session, seconds):
    """Waits for the program to use next to no processor time for a while;
    returns how long it was busy, from now."""
    start = last_busy = time.monotonic()
    used = session.cpu_seconds()
    while True:
        time.sleep(0.1)
        now, was = time.monotonic(), used
        used = session.cpu_seconds()
        if used - was > QUIET_SHARE * 0.1:
            last_busy = now
        if now - last_busy >= QUIET_SECONDS:
            return last_busy - start
        if now - start > seconds:
            fail(f"the program was still busy {seconds} s after the key was let go")


def test(program, helper, layout):
    step("start Xvfb with key repeat on")
    with Session(program, helper, layout) as session:
        session.key_repeat(REPEAT_DELAY_MS, REPEATS_PER_SECOND)
        session.start()
        session.activate()

        step("click 'свое число' and hold '1' in the length box for 2 s: the key repeats")
        session.choose("radioButton6")
        session.click("textBox1")
        session.key("ctrl+a")
        session.hold("1", 2)
        if len(held := session.copy("textBox1")) < 10:
            fail(f"a '1' held for 2 s typed '{held}': the X server does not repeat keys")
        say(f"the held '1' typed {len(held)} characters")

        step(f"click 'Использовать буквы' and 'Использовать символы', type {LENGTH} into the length box")
        for check in ("checkBox2", "checkBox3"):
            session.choose(check)
        session.replace_text("textBox1", str(LENGTH))

        step("press Tab from the length box onto 'Сгенерировать' and wait for the program to be idle")
        session.key("Tab")
        await_idle(session, 10)

        step(f"hold Return for {HOLD_SECONDS} s, let it go: the program is idle within {IDLE_WITHIN_SECONDS} s")
        before = session.cpu_seconds()
        session.hold("Return", HOLD_SECONDS)
        busy = await_idle(session, IDLE_WITHIN_SECONDS)
        say(f"busy {busy:.2f} s after the release; {session.cpu_seconds() - before:.2f} s of processor time"
            " since the key went down")

        step("copy the output box: one password of the length")
        check_password(session.copy("textBox2"), LENGTH, string.digits + string.ascii_letters + SYMBOLS)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
