#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Drags the password from the output box onto the length box, enabled for
«свое число», in the real window: the length box takes no drop, and both
boxes keep their text. The same drag onto the end of the output box moves
the dragged characters there, so drags do land where they are taken.
"""

from windowdriver import Session, fail, main, say, step

# How many characters the second drag moves to the password's end.
MOVED = 4


def test(program, helper, layout):
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        session.start()
        session.activate()

        password = session.preset_password(16)

        step("click 'свое число' and type 12 into the length box")
        session.choose("radioButton6")
        session.replace_text("textBox1", "12")

        step("select the output box's text and drag it onto the length box")
        session.click("textBox2")
        session.key("ctrl+a")
        session.drag_and_drop("textBox2", "first_line", "textBox1", "text")

        step("copy both boxes: neither has changed")
        if (length := session.copy("textBox1")) != "12":
            fail(f"the length box holds '{length}' after the drop, not '12'")
        if (kept := session.copy("textBox2")) != password:
            fail(f"the output box holds '{kept}' after the drop, not '{password}'")

        step(f"select the password's first {MOVED} characters and drag them past its end: they move there")
        session.key("ctrl+Home", *["shift+Right"] * MOVED)
        session.drag_and_drop("textBox2", "first_line", "textBox2", "bottom_right")
        if (moved := session.copy("textBox2")) != password[MOVED:] + password[:MOVED]:
            fail(f"the output box holds '{moved}' after the drag within it, from '{password}'")
        say(f"the drag within the output box made '{moved}' of '{password}'")

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
