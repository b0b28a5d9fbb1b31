#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Works the built program's real window from the keyboard with real X key
events, reading where the focus is and what is checked from the window's
accessibility bridge: the first focus is on «Сгенерировать»; Tab or
Shift+Tab enters the length buttons and only focuses one; an arrow key then
selects the button it moves to, Up and Down as Left and Right, wrapping at
the row's ends; Return and keypad Enter press the focused
«Сгенерировать». Resting the pointer on the output box shows no tool tip
before a press, and after one a tool tip with the strength of the press's
options.
"""

import re
import string
import time

from windowdriver import Session, check_password, fail, main, say, step, wait_for

# AT-SPI state numbers (AtspiStateType).
CHECKED, FOCUSED = 4, 12
SYMBOLS = "/*+-_"
STRENGTH = re.compile(r"Стойкость к подбору: \d+[.,]\d бита · энтропия: \d+[.,]\d бита")
# Qt shows a tool tip 700 ms after the pointer rests; this is well past it.
NO_TIP_SECONDS = 1.5

# Keys from the first focus into the length buttons, the button they land
# on, the arrow key, the button it selects. The length buttons are one stop,
# entered at the first of them in the direction of travel: the last created
# going forwards, the first going backwards. From the last, Down wraps to
# the first.
ENTRIES = [
    (["Tab"] * 4, "radioButton6", "Left", "radioButton5"),
    (["shift+Tab"], "radioButton1", "Right", "radioButton2"),
    (["Tab"] * 4, "radioButton6", "Down", "radioButton1"),
]


def accessible_controls(session):
    """The paths of the main window's controls on the accessibility bus, by
    object name, for the button and the length buttons."""
    windows = wait_for(session.accessible_children, 10, "the program did not register on the accessibility bus")
    window = next((path for path, name in windows if name == session.title), None)
    if window is None:
        fail(f"no accessible window '{session.title}' among {[name for _, name in windows]}")
    by_name = {name: path for path, name in session.accessible_children(window)}
    paths = {control: by_name.get(row["accessibleName"] or row["caption"]) for control, row in session.controls.items()
             if control == "button1" or control.startswith("radioButton")}
    if missing := [control for control, path in paths.items() if path is None]:
        fail(f"{missing} are not on the accessibility bus; it shows {sorted(by_name)}")
    return paths


def await_focus(session, paths, control):
    """Waits for control to have the focus; returns the length buttons
    then checked."""
    seen = {}

    def focused():
        seen.update((name, session.accessible_states(path)) for name, path in paths.items())
        return FOCUSED in seen[control]

    wait_for(focused, 10, lambda: f"{control} did not take the focus within 10 s; focused: "
             + str([name for name, states in seen.items() if FOCUSED in states]))
    return [name for name, states in seen.items() if name.startswith("radioButton") and CHECKED in states]


def press_by_key(session, key, length, previous=None):
    """Presses the focused «Сгенерировать» with key and copies the password."""
    session.key(key)
    password = session.copy("textBox2")
    check_password(password, length, string.digits)
    if password == previous:
        fail(f"{key} gave the same password '{password}' again: the button was not pressed")
    say(f"{key}: {password}")
    return password


def rest_on_output_box(session):
    # By two spots: Qt drops a motion to the very spot where it last saw the
    # pointer, as when the pointer comes back to where a copy clicked.
    session.hover("textBox2", "text")
    session.hover("textBox2")


def tool_tip(session):
    """Rests the pointer on the output box and checks that a tool tip shows
    with the strength."""
    rest_on_output_box(session)
    rested = time.monotonic()
    tip = wait_for(session.find_other_window, 10, "no tool tip within 10 s of resting on the output box")
    say(f"a window appeared {time.monotonic() - rested:.2f} s after the pointer rested")
    if (kinds := session.window_type(tip))[:1] != ["_NET_WM_WINDOW_TYPE_TOOLTIP"]:
        fail(f"the window shown is not a tool tip: its types are {kinds}")
    texts = wait_for(lambda: [name for _, name in session.accessible_children() or [] if name != session.title],
                     10, "the tool tip is not on the accessibility bus within 10 s")
    if not STRENGTH.fullmatch(texts[0]):
        fail(f"the tool tip reads '{texts[0]}', not the strength")
    say(f"the tool tip reads '{texts[0]}'")


def start(session):
    """Starts the program, focuses its window as a window manager would and
    checks the first focus; the accessible paths of its controls."""
    step("start the program and give its window the keyboard focus")
    session.start()
    session.activate()
    paths = accessible_controls(session)
    step("check that the first focus is on 'Сгенерировать' and no length button is checked")
    if checked := await_focus(session, paths, "button1"):
        fail(f"{checked} are checked right after start")
    return paths


def test(program, helper, layout):
    step("start Xvfb, a D-Bus session and the accessibility bus")
    with Session(program, helper, layout) as session:
        session.start_buses()
        for entry, entered, arrow, selected in ENTRIES:
            paths = start(session)
            step(f"press {' '.join(entry)}: the focus enters the length buttons at {entered}, checking none")
            session.key(*entry)
            if checked := await_focus(session, paths, entered):
                fail(f"entering the length buttons by {entry[0]} checked {checked}")

            step(f"press {arrow}: {selected} takes the focus and is checked")
            session.key(arrow)
            if (checked := await_focus(session, paths, selected)) != [selected]:
                fail(f"{arrow} from {entered} focused {selected} but checked {checked}")

            length = session.controls[selected]["presetLength"]
            step(f"press Tab onto 'Сгенерировать' and Return: a password of {length}")
            session.key("Tab")
            await_focus(session, paths, "button1")
            first = press_by_key(session, "Return", length)

            step("press Shift+Tab from the output box onto 'Сгенерировать' and keypad Enter: a new password")
            session.key("shift+Tab")
            await_focus(session, paths, "button1")
            press_by_key(session, "KP_Enter", length, first)

            step("close the window and wait for the program to exit with status 0")
            session.close()

        # The window is active, so a tool tip would show if there were one.
        start(session)
        step("rest the pointer on the output box before any press")
        rest_on_output_box(session)
        time.sleep(NO_TIP_SECONDS)
        if (window := session.find_other_window()) is not None:
            fail(f"a window {session.window_type(window)} showed over the output box before any press")

        session.preset_password(16, "checkBox2", "checkBox3", characters=string.digits + string.ascii_letters + SYMBOLS)

        step("rest the pointer on the output box: a tool tip with the strength")
        tool_tip(session)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
