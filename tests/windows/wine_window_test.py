#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The Windows program's real window under Wine, with the mouse: a press in
each of the six character modes, read back by Ctrl+A and Ctrl+C in the
output box; a double-click anywhere on the password takes all of it; every
copy goes out as plain text with Windows' three marks that keep it out of
clipboard monitors, the history and the cloud, and nothing richer; and when
the window closes the password is taken back from the clipboard, while a
plain copy of the spin box's digit outlives the program as any copy does.
"""

import string

from winedriver import SYSTEM_FORMATS, Session, check_password, fail, main, say, step

LETTERS = string.ascii_lowercase, string.ascii_uppercase
SYMBOLS = "/*+-_"
EXCLUDED = "5"
# Long enough that a character the mode allows is all but sure to show, and
# one it forbids to show if the rule let it through.
LENGTH = 1000
# The three marks Windows reads, each a DWORD of zero: no monitor, no
# history, no cloud.
MARKS = ("ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory", "CanUploadToCloudClipboard")

# Each mode: the check boxes ticked (letters, symbols, exclusion), in an
# order where one click leads from each to the next.
MODES = [
    ("digits", set()),
    ("digits without 5", {"checkBox1"}),
    ("letters without 5", {"checkBox1", "checkBox2"}),
    ("letters and symbols without 5", {"checkBox1", "checkBox2", "checkBox3"}),
    ("letters and symbols", {"checkBox2", "checkBox3"}),
    ("letters", {"checkBox2"}),
]


def alphabet(ticked):
    """The characters a mode may use and the groups that must each show."""
    digits = string.digits.replace(EXCLUDED, "") if "checkBox1" in ticked else string.digits
    allowed, required = digits, list(digits)
    if "checkBox2" in ticked:
        allowed += "".join(LETTERS)
        required = [digits, *LETTERS]
    if "checkBox3" in ticked:
        allowed += SYMBOLS
        required += list(SYMBOLS)
    return allowed, required


def check_secret_copy(board, password):
    """The clipboard holds password as a secret copy: the text, the three
    marks, what Windows adds to any text, nothing else."""
    if board.text != password:
        fail(f"the clipboard holds {board.text!r}, not the password {password!r}")
    if (ansi := board.formats.get("CF_TEXT")) is not None:
        if bytes.fromhex(ansi).split(b"\0")[0].decode("ascii", "replace") != password:
            fail(f"CF_TEXT holds {ansi}, not the password")
    for mark in MARKS:
        if board.formats.get(mark) != "00000000":
            fail(f"the copy's {mark} is {board.formats.get(mark)!r}, not four zero bytes; formats: {list(board.formats)}")
    if others := set(board.formats) - {"CF_UNICODETEXT", *MARKS, *SYSTEM_FORMATS}:
        fail(f"the copy has formats beyond plain text: {sorted(others)}")


def set_excluded_digit(session):
    """Clicks the spin box's up arrow up to the digit and reads it back."""
    for _ in range(int(EXCLUDED)):
        session.click("numericUpDown1", "up_arrow")
    if (shown := session.copy("numericUpDown1", "text").text) != EXCLUDED:
        fail(f"five clicks on the up arrow show {shown!r}, not {EXCLUDED}")


def every_mode(session):
    step(f"choose «{session.controls['radioButton6']['caption']}», type {LENGTH}")
    session.choose("radioButton6")
    session.click("textBox1", "text")
    session.key("ctrl+a")
    session.type(str(LENGTH))
    ticked, digit_set = set(), False
    for name, wanted in MODES:
        step(f"{name}: press and copy")
        for box in sorted(ticked ^ wanted):
            session.choose(box)
        ticked = wanted
        if "checkBox1" in ticked and not digit_set:
            set_excluded_digit(session)
            digit_set = True
        session.click("button1")
        board = session.copy()
        password = board.text or ""
        check_password(password, LENGTH, *alphabet(ticked))
        check_secret_copy(board, password)
        say(f"  {password[:40]}...")
    return ticked


def double_clicks(session, ticked):
    """Ctrl+C after a double-click at each place along the password's line
    copies what Ctrl+A does: one with an inner symbol that would end a word."""
    step("16 characters, letters and symbols: double-click along the password")
    for box in sorted(ticked ^ {"checkBox2", "checkBox3"}):
        session.choose(box)
    session.choose(session.preset(16))
    for _ in range(20):
        session.click("button1")
        password = session.copy().text
        if set(password[1:-1]) & set("/*+-"):
            break
    else:
        fail("20 presses gave no password with '/', '*', '+' or '-' inside")
    say(f"  password {password}")
    # Design pixels along the first line, about two characters apart: with
    # a word boundary inside, a click anywhere would take part of it only.
    for dx in range(0, 78, 12):
        marker = session.mark()
        session.click("textBox2", "first_line", times=2, dx=dx)
        session.key("ctrl+c")
        board = session.await_copy(marker)
        if board.text != password:
            fail(f"a double-click {dx} design pixels into the line took {board.text!r} of {password!r}")
        check_secret_copy(board, password)
    return password


def closing(session, password):
    step("Alt+F4: the password leaves the clipboard with the window")
    session.key("alt+F4")
    session.await_closed()
    board = session.clipboard()
    if board.text == password or set(board.formats) & set(MARKS):
        fail(f"after the window closed the clipboard still holds the copy: {board.formats}")
    say(f"  the clipboard then holds {sorted(board.formats) or 'nothing'}")


def plain_copy_stays(bin_dir, probe, layout):
    step("a copy of the spin box's digit stays after Alt+F4")
    with Session(bin_dir, probe, layout) as session:
        session.choose("checkBox1")
        set_excluded_digit(session)
        session.key("alt+F4")
        session.await_closed()
        if (kept := session.clipboard().text) != EXCLUDED:
            fail(f"after the window closed the clipboard holds {kept!r}, not the spin box's {EXCLUDED}")


def test(bin_dir, probe, layout):
    step("start the program")
    with Session(bin_dir, probe, layout) as session:
        closing(session, double_clicks(session, every_mode(session)))
    plain_copy_stays(bin_dir, probe, layout)


main(test)
