#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Starts two copies of the built program in the same second, each on its own
Xvfb (own pointer, focus and clipboard, so no click or copy can reach the
wrong one), makes a 16-character password with letters and symbols in both,
pressing in the same second too, and checks the two differ. A generator
seeded from the clock, at start or at the press, gives both the same password.
"""

import string
import time

from windowdriver import Session, check_password, fail, main, say, step, wait_for

SYMBOLS = "/*+-_"


def in_one_second(action, what):
    """Does action just after a second begins, which leaves most of it for
    the action, and again if it still spilled into the next second."""
    for attempt in (1, 2):
        wait_for(lambda: time.time() % 1 < 0.2, 2, "no second began within 2 s")
        before = int(time.time())
        action()
        after = int(time.time())
        say(f"{what} between {before} and {after} (Unix time)")
        if before == after:
            return
        say(f"the {what} fell in two seconds" + ("; once more" if attempt == 1 else ""))
    fail(f"twice the {what} did not fall in the same second")


def test(program, helper, layout):
    step("start an Xvfb for each program")
    with Session(program, helper, layout, "first program") as first, \
            Session(program, helper, layout, "second program") as second:
        pair = (first, second)

        def start_both():
            for session in pair:
                session.stop()
            for session in pair:
                session.launch()

        step("start both programs in the same second")
        in_one_second(start_both, "starts")
        for session in pair:
            step(f"wait for the {session.label}'s window")
            session.await_window()

        for session in pair:
            step(f"in the {session.label} click the preset 16, 'Использовать буквы' and 'Использовать символы'")
            session.choose(session.preset(16))
            session.choose("checkBox2")
            session.choose("checkBox3")

        step("press 'Сгенерировать' in both programs in the same second")
        in_one_second(lambda: [session.click("button1") for session in pair], "presses")

        passwords = []
        for session in pair:
            step(f"copy the {session.label}'s password")
            passwords.append(session.copy("textBox2"))
            check_password(passwords[-1], 16, string.digits + string.ascii_letters + SYMBOLS)
            say(f"{session.label}'s password: {passwords[-1]}")

        step("compare the two passwords")
        if passwords[0] == passwords[1]:
            fail(f"both programs made the same password '{passwords[0]}'")
        # 32 characters miss a category by chance with odds (2/3)^32, 2e-6.
        for name, category in (("letter", string.ascii_letters), ("symbol", SYMBOLS)):
            if not set("".join(passwords)) & set(category):
                fail(f"no {name} in either password though {name}s are on")

        for session in pair:
            step(f"close the {session.label}'s window and wait for it to exit with status 0")
            session.close()
    say("passed")


main(test)
