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

from windowdriver import Session, check_password, fail, main, say, step

LENGTH = 1_000_000
SYMBOLS = "/*+-_"
REPEAT_DELAY_MS, REPEATS_PER_SECOND = 500, 25
HOLD_SECONDS = 8
# Not a speed goal: one press leaves the program idle within a fraction of
# a second of the release, a press for every repeat keeps it busy for tens
# of seconds. The bound lies far from both, so a loaded machine passes the
# one and nothing passes the other.
IDLE_WITHIN_SECONDS = 3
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
        session.await_idle(10)

        step(f"hold Return for {HOLD_SECONDS} s, let it go: the program is idle within {IDLE_WITHIN_SECONDS} s")
        before = session.cpu_seconds()
        session.hold("Return", HOLD_SECONDS)
        busy = session.await_idle(IDLE_WITHIN_SECONDS)
        say(f"busy {busy:.2f} s after the release; {session.cpu_seconds() - before:.2f} s of processor time"
            " since the key went down")

        step("copy the output box: one password of the length")
        check_password(session.copy("textBox2"), LENGTH, string.digits + string.ascii_letters + SYMBOLS)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
