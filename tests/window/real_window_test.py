#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Uses the built program as a person would: on a private Xvfb, with real X
pointer and key events, reading the result from the clipboard.
"""

import string

from windowdriver import Session, check_password, fail, main, say, step


def check_letters_password(password):
    # Digits and Latin letters only, and at least one letter: a 16-character
    # draw from those 62 comes out all digits with odds (10/62)^16, about
    # 2e-13, so a password without a letter means the option was not applied.
    check_password(password, 16, string.digits + string.ascii_letters)
    if not set(password) & set(string.ascii_letters):
        fail(f"the password '{password}' has no letter though letters are on")


def test(program, helper, layout):
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        step("start the program and wait for its window")
        session.start()

        step("click the preset 16 and 'Использовать буквы'")
        session.choose(session.preset(16))
        session.choose("checkBox2")

        step("press 'Сгенерировать' and copy the first password")
        first = session.press_and_copy()
        check_letters_password(first)
        say(f"first password: {first}")

        step("click 'Сгенерировать' again and copy the second password")
        second = session.press_and_copy()
        check_letters_password(second)
        say(f"second password: {second}")
        if second == first:
            fail(f"the second press gave the same password '{first}' again")

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
