#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Drags a double-clicked password out of the output box up, down and
sideways off the window and onto another program's window, and lets go
there: after each drag the button makes a new password at the first click
and at the first key. Qt's autoscroll, which runs while the pointer is past
the box's edge, once started the drag again and again, and the window stayed
in it.
"""

import string
import time

from windowdriver import Session, check_password, fail, main, say, step

LENGTH = 16


def answers(session, password, after):
    """Fails unless a click on the button, then Space on it, each make a new
    password; returns the last."""
    for way in ("click", "key"):
        if way == "click":
            session.click("button1")
        else:
            session.key("shift+Tab", "space")
        made = session.copy("textBox2")
        check_password(made, LENGTH, string.digits)
        if made == password:
            fail(f"the {way} on the button after the drag {after} made no new password")
        password = made
    return password


def test(program, helper, layout):
    step("start Xvfb and the other program's window")
    with Session(program, helper, layout) as session:
        session.start()
        session.move(300, 150)
        session.activate()
        # Another program's window, left of the program's.
        session.service("xmessage", "xmessage", "-geometry", "200x120+40+300", "other window")
        time.sleep(0.5)
        password = session.preset_password(LENGTH)

        box = session.rect("textBox2")
        ends = {
            "up off the window": ((box[0] + box[2]) // 2, -60),
            "down off the window": ((box[0] + box[2]) // 2, session.height + 60),
            "sideways off the window": (session.width + 60, box[1] + 9),
            "onto the other window": (-160, box[1] + 20),
        }
        for after, (x, y) in ends.items():
            step(f"double-click the password, drag it {after} and let go; click the button, then press Space on it")
            session.click("textBox2", "first_line_middle", times=2)
            # Past the double-click time, so the press starts a drag.
            time.sleep(0.5)
            session.drag_away("textBox2", "first_line_middle", x, y)
            password = answers(session, password, after)
            say(f"after the drag {after}: {password}")

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
