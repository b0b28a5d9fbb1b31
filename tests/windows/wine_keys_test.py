#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The Windows program's real window under Wine, from the keyboard alone:
the first focus is on «Сгенерировать»; Tab runs through the controls in
the layout table's order, skipping those switched off; the arrow keys walk
the length buttons, wrapping at the row's ends, and choose the one they
reach; Return, keypad Enter and Space press the focused button. What the
keys did is read back from the password they make, copied with the keys
too: Tab into the output box, Ctrl+A, Ctrl+C, Shift+Tab back.
"""

import string

from winedriver import Session, check_password, fail, main, say, step

SYMBOLS = "/*+-_"

# Keys from the focus on «Сгенерировать», each sequence ending on it with a
# press: the length the press must make. The first Tab stops are the output
# box, «Исключение» and «Использовать буквы» (the spin box and «Использовать
# символы» are off), then the row of length buttons, entered at «свое
# число» with none chosen; with a preset chosen the length box is off, so
# one Tab leads from the row back to the button.
PRESSES = [
    (["Tab"] * 4 + ["Left", "Tab", "Return"], 16),
    (["shift+Tab", "Right", "Right", "Tab", "space"], 4),
    (["shift+Tab", "Down", "Tab", "KP_Enter"], 6),
    (["shift+Tab", "Up", "Up", "Left", "Tab", "Return"], 16),
]
# Exclusion on, the spin box up to 5, letters and symbols on, back to the
# button past the row.
OPTIONS = ["Tab", "Tab", "space", "Tab", "Up"] + ["Up"] * 4 + ["Tab", "space", "Tab", "space", "Tab", "Tab"]


def copy_by_keys(session):
    marker = session.mark()
    session.key("Tab", "ctrl+a", "ctrl+c", "shift+Tab")
    return session.await_copy(marker).text


def test(bin_dir, probe, layout):
    step("start the program; no click, the window has the keyboard")
    with Session(bin_dir, probe, layout) as session:
        for keys, length in PRESSES:
            step(f"{' '.join(keys)}: a password of {length}")
            session.key(*keys)
            password = copy_by_keys(session)
            check_password(password, length, string.digits)
            say(f"  {password}")
        step(f"{' '.join(OPTIONS)}: exclusion of 5, letters, symbols; five Returns")
        session.key(*OPTIONS)
        passwords = []
        for _ in range(5):
            session.key("Return")
            passwords.append(copy_by_keys(session))
            check_password(passwords[-1], 16, string.digits.replace("5", "") + string.ascii_letters + SYMBOLS)
        check_password("".join(passwords), 80, string.printable,
                       [string.ascii_lowercase, string.ascii_uppercase, SYMBOLS])
        say(f"  {' '.join(passwords)}")
        if len(set(passwords)) != len(passwords):
            fail(f"Return made the same password twice: {passwords}")


main(test)
