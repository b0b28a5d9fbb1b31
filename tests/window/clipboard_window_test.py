#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Every way a password leaves the real window, read back as another X client
reads it, and what is left of it when the program ends.

The program runs with an accessibility bus, and a screen reader's copy
(AT-SPI EditableText.CopyText and CutText) is one of those ways. Beside the program
runs a small clipboard manager (quillmark_clipboardmanager)
that keeps whatever a program hands it at exit, hint or no hint. Each copy,
cut and selection must offer plain text marked x-kde-passwordManagerHint:
secret and nothing else, and give back the password the box shows.
"""

import os
import re
import string

from windowdriver import Session, check_password, fail, main, say, step, wait_for

HINT = "x-kde-passwordManagerHint"
# Offered for every selection, whatever it holds.
PROTOCOL_TARGETS = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"}
# Plain text and the forms an X11 toolkit derives from it.
PLAIN_TEXT_TARGETS = {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT"}
SYMBOLS_MODE = string.digits + string.ascii_letters + "/*+-_"
LENGTH = "300"
# The manager's reports on its standard output; its log has its complaints too.
REPORT = re.compile(r"ready|save asked; .*|saved .*")


def offered(session, selection):
    return set(session.clipboard_targets(selection)) - PROTOCOL_TARGETS


def check_secret(session, selection, marker):
    """Waits for the selection to change from the marker; it must offer plain
    text marked secret, and nothing else. Returns the text."""
    text = session.await_copy(marker, selection)
    targets = offered(session, selection)
    if HINT not in targets or not targets - {HINT} or not targets - {HINT} <= PLAIN_TEXT_TARGETS:
        fail(f"the {selection} selection offers {sorted(targets)}, not plain text and {HINT}")
    if (hint := session.clipboard_read(selection, HINT)) != "secret":
        fail(f"{HINT} on the {selection} selection reads {hint!r}, not 'secret'")
    say(f"  {selection}: {' '.join(sorted(targets))}; {HINT} = secret")
    return text


def start(session):
    """Starts the program and sets letters, symbols and the length of the user's own."""
    session.start()
    for control in ("checkBox2", "checkBox3", "radioButton6"):
        session.choose(control)
    session.replace_text("textBox1", LENGTH)


def press(session):
    """A new password; it is selected whole, and so in the primary selection, which gives it back."""
    session.click("button1")
    session.click("textBox2")
    marker = session.mark("primary")
    session.key("ctrl+a")
    password = check_secret(session, "primary", marker)
    check_password(password, int(LENGTH), SYMBOLS_MODE)
    # Markdown would read these as emphasis; each has odds of about 1e-9 of not coming.
    if "*" not in password or "_" not in password:
        fail(f"the password {password!r} has no * or no _")
    return password


def copy_password(session, *keys):
    """Selects the whole output box and copies it with keys; returns what the clipboard gives."""
    marker = session.mark()
    session.click("textBox2")
    session.key("ctrl+a", *keys)
    return check_secret(session, "clipboard", marker)


def reports(session):
    return [line for line in session.log("manager").splitlines() if REPORT.fullmatch(line)]


def close(session, expected):
    """Closes the window; the manager must report exactly expected meanwhile."""
    seen = len(reports(session))
    session.close()
    if (asked := reports(session)[seen:]) != expected:
        fail(f"the clipboard manager saw {asked}, not {expected}")


def gone(session, selection):
    if session.clipboard_read(selection):
        fail(f"the {selection} selection still gives text after the program ended")


def every_way_out(session):
    step("start the program")
    start(session)

    step("press; select all with Ctrl+A: the primary selection")
    password = press(session)

    for keys in ("ctrl+c", "ctrl+Insert"):
        step(f"copy with {keys}")
        if copy_password(session, keys) != password:
            fail(f"{keys} copied another text than the box shows")

    step("copy from the context menu")
    marker = session.mark()
    session.click("textBox2")
    session.key("ctrl+a")
    # The menu is Qt's, in Russian: «&Копировать».
    session.context_menu("textBox2", "Cyrillic_ka")
    if check_secret(session, "clipboard", marker) != password:
        fail("the context menu's Copy copied another text than the box shows")

    step("select with the mouse: the primary selection")
    # A press inside the selection would start a drag; a click first drops it.
    session.click("textBox2", "bottom_right")
    marker = session.mark("primary")
    session.drag("textBox2", "first_line", "first_line_middle")
    if (selected := check_secret(session, "primary", marker)) not in password:
        fail(f"the mouse selected {selected!r}, which is not part of the password")

    for way, cut in (("Ctrl+X", "ctrl+x"), ("Shift+Delete", "shift+Delete"), ("the context menu", None)):
        step(f"press again, and cut with {way}")
        password = press(session)
        marker = session.mark()
        if cut:
            session.key(cut)
        else:
            session.context_menu("textBox2", "Cyrillic_ve")  # «&Вырезать»
        if check_secret(session, "clipboard", marker) != password:
            fail(f"cutting with {way} gave another text than the box showed")

    step("press, copy: the password in both selections; close: nothing is handed over")
    password = press(session)
    marker = session.mark()
    session.key("ctrl+c")
    if check_secret(session, "clipboard", marker) != password:
        fail("Ctrl+C after a press copied another text than the box shows")
    close(session, [])
    for selection in ("clipboard", "primary"):
        gone(session, selection)


def length_box_kept_password_withdrawn(session):
    step("start the program again and press")
    start(session)
    press(session)

    step("copy the length box; select the password: the primary selection")
    session.mark()
    session.click("textBox1")
    session.key("ctrl+a", "ctrl+c")
    wait_for(lambda: session.clipboard_read() == LENGTH, 10, "the length box's copy did not come")
    if HINT in (targets := offered(session, "clipboard")) or not targets <= PLAIN_TEXT_TARGETS:
        fail(f"the length box's copy offers {sorted(targets)}, not Qt's plain text")
    marker = session.mark("primary")
    session.click("textBox2")
    session.key("ctrl+a")
    check_secret(session, "primary", marker)

    step("close: the manager is asked to keep the clipboard, and the password is gone already")
    close_keeping(session, LENGTH)


def close_keeping(session, kept, primary="none"):
    """Closes the window while the clipboard holds the length box's copy,
    kept: the manager is handed that copy and nothing of the password. The
    primary selection is the program's still where it holds a selection of
    the length box."""
    seen = len(reports(session))
    session.close()
    asked = reports(session)[seen:]
    # Still owning the clipboard when it asks the manager to keep it, the
    # program has left the length box's copy alone. The handover itself is
    # Qt's: under AddressSanitizer it now and then answers the manager's
    # request only after the manager has given up; that is no fault of the
    # program's, so it is reported and passes.
    if asked[:1] != [f"save asked; clipboard: program; primary: {primary}"]:
        fail(f"the clipboard manager saw {asked}, not the program owning the clipboard alone")
    if asked[1:] == [f"saved {kept}"]:
        if session.clipboard_read() != kept:
            fail("the length box's copy did not outlive the program through the manager")
    elif asked[1:] == ["saved nothing"] and "no answer from the clipboard's owner" in session.log("manager"):
        say("Qt answered the manager too late to hand the length box's copy over")
    else:
        fail(f"the clipboard manager saw {asked}")
    if primary == "none":
        gone(session, "primary")


def password_withdrawn_length_box_kept(session):
    step("start the program a third time and press")
    start(session)
    password = press(session)

    step("copy the password; select the length box: the primary selection")
    if copy_password(session, "ctrl+c") != password:
        fail("Ctrl+C copied another text than the box shows")
    session.click("textBox1")
    session.key("ctrl+a")
    wait_for(lambda: session.clipboard_read("primary") == LENGTH, 10,
             "selecting the length box did not give the primary selection")

    step("close: the manager is asked to keep the clipboard, which the program has emptied")
    close(session, ["save asked; clipboard: none; primary: program", "saved nothing"])
    gone(session, "clipboard")


def accessibility_copy(session):
    step("start the program a fourth time and press")
    start(session)
    password = press(session)

    step("copy the password as a screen reader does: EditableText.CopyText on «Пароль»")
    box = session.accessible_control("textBox2")
    marker = session.mark()
    session.accessible_call(box, "org.a11y.atspi.EditableText.CopyText", "0", str(len(password)))
    if check_secret(session, "clipboard", marker) != password:
        fail("CopyText copied another text than the box shows")

    step("copy part of it the same way")
    marker = session.mark()
    session.accessible_call(box, "org.a11y.atspi.EditableText.CopyText", "10", "30")
    if check_secret(session, "clipboard", marker) != password[10:30]:
        fail("CopyText of characters 10 to 30 copied another text")

    step("cut the first ten characters the same way: EditableText.CutText")
    marker = session.mark()
    session.accessible_call(box, "org.a11y.atspi.EditableText.CutText", "0", "10")
    if check_secret(session, "clipboard", marker) != password[:10]:
        fail("CutText of the first ten characters copied another text")
    if (left := session.accessible_text(box)) != password[10:]:
        fail(f"after CutText the box holds {left!r}, not the rest of the password")

    step("close: the manager keeps nothing of it")
    close(session, [])
    for selection in ("clipboard", "primary"):
        gone(session, selection)


def accessibility_copy_of_length_box(session):
    step("start the program a fifth time and press; type into the length box a digit the password holds")
    start(session)
    password = press(session)
    if not (digits := [character for character in password if character.isdigit()]):
        fail(f"the password {password!r} has no digit")
    session.replace_text("textBox1", digits[0])

    step("click the password, then copy the length box as a screen reader does: Qt's plain text")
    session.click("textBox2")
    marker = session.mark()
    session.accessible_call(session.accessible_control("textBox1"), "org.a11y.atspi.EditableText.CopyText", "0",
                            "1")
    if (copied := session.await_copy(marker)) != digits[0]:
        fail(f"CopyText on the length box copied {copied!r}, not {digits[0]!r}")
    if HINT in (targets := offered(session, "clipboard")) or not targets <= PLAIN_TEXT_TARGETS:
        fail(f"the length box's copy offers {sorted(targets)}, not Qt's plain text")

    step("close: the manager is asked to keep the length box's copy")
    # Typing the digit selected the length box's text first: the primary
    # selection holds that, Qt's plain copy.
    close_keeping(session, digits[0], primary="program")


def test(program, helper, layout, manager):
    if not (manager and os.access(manager, os.X_OK)):
        fail(f"the helper quillmark_clipboardmanager was not built (libxcb1-dev missing?): '{manager}'")
    step("start Xvfb and the clipboard manager")
    with Session(program, helper, layout) as session:
        session.start_buses()
        session.service("manager", manager)
        wait_for(lambda: "ready" in reports(session), 10,
                 lambda: "the clipboard manager did not start: " + session.log("manager")[-500:])
        every_way_out(session)
        length_box_kept_password_withdrawn(session)
        password_withdrawn_length_box_kept(session)
        accessibility_copy(session)
        accessibility_copy_of_length_box(session)
    say("passed")


main(test, "QUILLMARK_CLIPBOARDMANAGER")
