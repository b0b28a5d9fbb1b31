#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Holds BackSpace at the end and Delete at the start of a million-character
password in the output box, with the X server's key repeat on: each edit
lays the whole paragraph out again and takes longer than the repeats come,
yet the program is idle again within a few seconds of the key's release,
because the repeats that waited while an earlier edit was worked on are
applied together, as one edit. The keys removed characters from where they
were held, and only there, and did repeat.
"""

import string
import time

from windowdriver import Session, check_password, fail, main, say, step

LENGTH = 1_000_000
CHARACTERS = string.digits + string.ascii_letters + "/*+-_"
REPEAT_DELAY_MS, REPEATS_PER_SECOND = 500, 33
HOLD_SECONDS = 4
# Not a speed goal: with the waiting repeats applied as one edit the program
# is idle within a fraction of a second of the release, with an edit for
# each repeat it stays busy for many seconds. The bound lies far from both,
# so a loaded machine passes the one and nothing passes the other.
IDLE_WITHIN_SECONDS = 3
def hold(session, key, place, text):
    """Holds key with the cursor put by place; returns the box's text after."""
    step(f"put the cursor with {place}, hold {key} for {HOLD_SECONDS} s, let it go:"
         f" the program is idle within {IDLE_WITHIN_SECONDS} s")
    session.click("textBox2")
    session.key(place)
    session.await_idle(10)
    before = session.cpu_seconds()
    session.hold(key, HOLD_SECONDS)
    busy = session.await_idle(IDLE_WITHIN_SECONDS)
    say(f"busy {busy:.2f} s after the release; {session.cpu_seconds() - before:.2f} s of processor time"
        " since the key went down")
    after = session.copy("textBox2")
    removed = len(text) - len(after)
    say(f"{key} removed {removed} characters")
    if removed < 3:
        fail(f"{key} held {HOLD_SECONDS} s removed {removed} characters: did the key repeat?")
    kept = text[:len(after)] if key == "BackSpace" else text[removed:]
    if after != kept:
        fail(f"{key} removed other characters than those {'before the end' if key == 'BackSpace' else 'at the start'}")
    return after


def test(program, helper, layout):
    step("start Xvfb with key repeat on")
    with Session(program, helper, layout) as session:
        session.key_repeat(REPEAT_DELAY_MS, REPEATS_PER_SECOND)
        session.start()
        session.activate()

        step(f"click 'Использовать буквы', 'Использовать символы' and 'свое число', type {LENGTH}, press")
        for control in ("checkBox2", "checkBox3", "radioButton6"):
            session.choose(control)
        session.replace_text("textBox1", str(LENGTH))
        session.click("button1")
        time.sleep(0.5)
        session.await_idle(10)
        text = session.copy("textBox2")
        check_password(text, LENGTH, CHARACTERS)

        text = hold(session, "BackSpace", "ctrl+End", text)
        hold(session, "Delete", "ctrl+Home", text)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
