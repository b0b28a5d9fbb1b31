#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""A double-click on the password in the real window selects all of it, as
a person takes a single word: the primary selection and a Ctrl+C after it
give the whole password back, in each character mode, with the click on a
"_" or "-" among the symbols, where Qt's own word boundaries would stop.
Typed words are taken between white space; Ctrl+Shift+Right from the start
selects the whole password.

The program runs with an accessibility bus, through which the test reads
the box's text and where each character is drawn.
"""

import string

from windowdriver import Session, check_password, fail, main, say, step, wait_for

HINT = "x-kde-passwordManagerHint"
LETTERS = string.digits + string.ascii_letters
SYMBOLS = LETTERS + "/*+-_"
# The check boxes clicked on the way into each mode, from digits only; each
# mode's number of presses. Symbols take more, until the clicks have landed
# on both "_" and "-".
MODES = [
    ("digits", [], string.digits, 2),
    ("digits and letters", ["checkBox2"], LETTERS, 2),
    ("digits, letters and symbols", ["checkBox3"], SYMBOLS, 8),
]
MOST_PRESSES = 60


def secret_text(session, selection, marker):
    """What the selection gives once it changed from the marker; it must be marked secret."""
    text = session.await_copy(marker, selection)
    if session.clipboard_read(selection, HINT) != "secret":
        fail(f"the {selection} selection is not marked {HINT}: secret")
    return text


def new_password(session, box, previous):
    session.click("button1")
    return wait_for(lambda: (text := session.accessible_text(box)) != previous and text, 10,
                    "the press showed no new password within 10 s")


def click_point(password, wanted):
    """Where to double-click: a wanted character not clicked yet if there is one,
    else any symbol, else the middle; of several, the one nearest the middle."""
    middle = len(password) // 2
    for characters in (wanted, "/*+-_"):
        if offsets := [i for i, character in enumerate(password) if character in characters]:
            return min(offsets, key=lambda i: abs(i - middle))
    return middle


def double_click(session, box, offset, expected, what):
    marker = session.mark("primary")
    session.double_click_at(*session.character_point(box, offset))
    if (selected := secret_text(session, "primary", marker)) != expected:
        fail(f"a double-click on character {offset} of {what} selected {selected!r}, not {expected!r}")


def copy_back(session, password):
    marker = session.mark()
    session.key("ctrl+c")
    if (copied := secret_text(session, "clipboard", marker)) != password:
        fail(f"Ctrl+C after the selection copied {copied!r}, not {password!r}")


def every_mode(session, box):
    password = ""
    for name, checks, characters, presses in MODES:
        step(f"{name}: press, double-click the password, copy it")
        for control in checks:
            session.choose(control)
        wanted, pressed = set("_-") if characters == SYMBOLS else set(), 0
        while pressed < presses or wanted:
            if pressed == MOST_PRESSES:
                fail(f"{MOST_PRESSES} presses gave no password with {sorted(wanted)}")
            pressed += 1
            password = new_password(session, box, password)
            check_password(password, 16, characters)
            offset = click_point(password, "".join(wanted))
            wanted.discard(password[offset])
            double_click(session, box, offset, password, password)
            copy_back(session, password)
            say(f"  press {pressed}: {password}, double-clicked on {password[offset]!r} at {offset}")
    return password


def typed_words(session, box):
    step("type 'ab-c d_e' and double-click on c")
    session.click("textBox2")
    session.key("ctrl+a")
    session.type("ab-c d_e")
    wait_for(lambda: session.accessible_text(box) == "ab-c d_e", 10, "the typed text did not come")
    double_click(session, box, 3, "ab-c", "'ab-c d_e'")


def ctrl_shift_right(session, box):
    step("press, Ctrl+Home, Ctrl+Shift+Right: the whole password")
    password = new_password(session, box, session.accessible_text(box))
    session.click("textBox2")
    session.key("ctrl+Home")
    marker = session.mark("primary")
    session.key("ctrl+shift+Right")
    if (selected := secret_text(session, "primary", marker)) != password:
        fail(f"Ctrl+Shift+Right selected {selected!r}, not {password!r}")
    copy_back(session, password)


def test(program, helper, layout):
    step("start Xvfb, the buses and the program; preset 16")
    with Session(program, helper, layout) as session:
        session.start_buses()
        session.start()
        box = session.accessible_control("textBox2")
        session.choose(session.preset(16))
        every_mode(session, box)
        typed_words(session, box)
        ctrl_shift_right(session, box)
        step("close the window")
        session.close()
    say("passed")


main(test)
