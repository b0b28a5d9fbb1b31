#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Sends 60 separate BackSpace presses with no delay between them, as an
auto-typing tool does, at the end of a 30 000- and a 1 000 000-character
password: every press removes one character, though at a million each edit
takes longer than the presses come, and the X server stamps a press made in
the millisecond of the last release as a repeat.
"""

import string

from windowdriver import Session, check_password, fail, main, say, step

CHARACTERS = string.digits + string.ascii_letters + "/*+-_"
PRESSES = 60


def burst(session, length):
    step(f"make {length} characters, send {PRESSES} BackSpace presses with no delay at the end, copy")
    session.replace_text("textBox1", str(length))
    session.click("button1")
    session.await_idle(10)
    text = session.copy("textBox2")
    check_password(text, length, CHARACTERS)
    session.key("ctrl+End")
    session.key_burst("BackSpace", PRESSES)
    after = session.copy("textBox2")
    say(f"{len(text) - len(after)} characters removed")
    if after != text[:-PRESSES]:
        fail(f"{PRESSES} presses made {len(after)} characters of {len(text)}, not the first {len(text) - PRESSES}")


def test(program, helper, layout):
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        session.start()
        session.activate()

        step("click 'Использовать буквы', 'Использовать символы' and 'свое число'")
        for control in ("checkBox2", "checkBox3", "radioButton6"):
            session.choose(control)
        burst(session, 30_000)
        burst(session, 1_000_000)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
