#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Reads the built program's window as a screen reader does, through the
accessibility bus with pyatspi, and works it by keys alone.

The tree: the window is a frame; every name is free of the captions' blanks
and line breaks; the length box and the six length buttons are labelled by
«Количество символов» and nothing else is related to the window. Extents lie
where the window draws its controls, in the screen's pixels, and a point
there finds its control: unscaled, under QT_SCALE_FACTOR 1.5 and 2 and under
Xft.dpi 192, with the window moved off the screen's corner.

The walk: from the first focus to a copied password, what a reader says of
each control the focus lands on (its label, name, role and state); the
empty output box says it is empty, before a press and after a press at
length 0, which tells that the password is empty and what to do; after the
press at 16, a notification tells that a password was made and how strong
it is while the focus stays on «Сгенерировать», which names no key binding
of its own; the output box then describes the strength, and the copy
holds the text the reader reads in the box. A press through
the button's accessible action, from the output box, is announced again and
leaves the focus in the box.

Two text calls that Qt's bridge answers itself come back in every text box:
the extents of a range to 2^31-1 and the ranges inside the box.

Every check runs, and the test fails with all that went wrong.
"""

import os
import re
import sys

from windowdriver import Failure, Session, fail, main, say, step, wait_for

LENGTH_CAPTION = "Количество символов"
# The controls a reader hears with it, by object name, and their own names:
# written here, not taken from the layout table whose rows this checks.
LABELLED_BY_LENGTH = {"textBox1": LENGTH_CAPTION, "radioButton1": "4", "radioButton2": "6", "radioButton3": "8",
                      "radioButton4": "10", "radioButton5": "16", "radioButton6": "свое число"}
STRENGTH = r"Стойкость к подбору: \d+[.,]\d бита\. Энтропия: \d+[.,]\d бита\."
# Extents may differ from where the layout table aims by the rounding of
# the window's font scale: this many pixels, times the desktop's scale.
SLACK = 2
# How the desktop scales, by Qt's variable or by the X resource that
# desktops set; the scale that follows; where the window is moved to.
SCALES = [
    ("no scaling", {}, None, 1, (0, 0)),
    ("QT_SCALE_FACTOR 1.5", {"QT_SCALE_FACTOR": "1.5"}, None, 1.5, (60, 45)),
    ("QT_SCALE_FACTOR 2", {"QT_SCALE_FACTOR": "2"}, None, 2, (40, 30)),
    ("Xft.dpi 192", {}, "Xft.dpi: 192", 2, (40, 30)),
]
EMPTY = re.escape("Пароль пуст: количество символов меньше одного. Выберите длину или введите количество "
                  "символов, например 12.")
MADE = "Пароль создан, длина: 16. " + STRENGTH


class Told:
    """A press that must tell its message, the focus staying where it is."""

    def __init__(self, message):
        self.message = message


# The keys from the first focus to a copied password, and what a reader
# says when each has landed, or the message a press must tell.
WALK = [
    ([], "Сгенерировать, push button"),
    (["Tab"], "Пароль, text, Пусто\\."),
    (["shift+Tab"], "Сгенерировать, push button"),
    (["Return"], Told(EMPTY)),
    (["Tab"], "Пароль, text, Пусто\\."),
    (["shift+Tab"], "Сгенерировать, push button"),
    (["shift+Tab"], f"{LENGTH_CAPTION} 4, radio button, not checked"),
    (["Right"], f"{LENGTH_CAPTION} 6, radio button, checked"),
    (["Right"], f"{LENGTH_CAPTION} 8, radio button, checked"),
    (["Right"], f"{LENGTH_CAPTION} 10, radio button, checked"),
    (["Right"], f"{LENGTH_CAPTION} 16, radio button, checked"),
    (["Tab"], "Сгенерировать, push button"),
    (["Return"], Told(MADE)),
    (["Tab"], "Пароль, text, " + STRENGTH),
]


class Reader:
    """What a screen reader learns of the program over the accessibility
    bus: its window, and the focus and notification events as they come."""

    def __init__(self, session):
        # pyatspi joins the bus it finds in the environment when imported.
        os.environ["AT_SPI_BUS_ADDRESS"] = session.a11y_bus
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        try:
            import pyatspi
            from gi.repository import GLib
        except ImportError as error:
            fail(f"{error} for {sys.executable} (tools/setup.sh --tests installs python3-pyatspi)")
        self.atspi, self.context, self.session = pyatspi, GLib.MainContext.default(), session
        self.focused, self.shown, self.announced = None, [], []
        # What the test calls the roles it meets, by AT-SPI's role number: the
        # client library's own names change (libatspi 2.56 calls a push button
        # "button").
        self.role_words = {pyatspi.ROLE_FRAME: "frame", pyatspi.ROLE_PUSH_BUTTON: "push button",
                           pyatspi.ROLE_RADIO_BUTTON: "radio button", pyatspi.ROLE_CHECK_BOX: "check box",
                           pyatspi.ROLE_SPIN_BUTTON: "spin button", pyatspi.ROLE_TEXT: "text",
                           pyatspi.ROLE_LABEL: "label"}
        # Registered before the program starts, whose bridge then sends them.
        pyatspi.Registry.registerEventListener(self._focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._showing, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(self._announcing, "object:announcement")

    def _focus(self, event):
        if event.detail1:
            self.focused = event.source

    def _showing(self, event):
        if event.detail1:
            self.shown.append(event.source)

    def _announcing(self, event):
        self.announced.append(str(event.any_data))

    def forget_messages(self):
        """Events come in order: one of this press would precede the next's."""
        self.shown.clear()
        self.announced.clear()

    def pump(self):
        while self.context.iteration(False):
            pass

    def window(self):
        """The program's window on the bus, once it is there."""
        def found():
            self.pump()
            for application in self.atspi.Registry.getDesktop(0):
                if application and application.get_process_id() == self.session.pid:
                    return next((window for window in application if window and window.name), None)
            return None
        return wait_for(found, 10, "the program's window is not on the accessibility bus within 10 s")

    def fresh(self, accessible):
        accessible.clear_cache()
        return accessible

    def role(self, accessible):
        role = self.fresh(accessible).getRole()
        return self.role_words.get(role, f"role {int(role)}")

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def related(self, accessible, kind):
        """The names of the objects accessible has the relation kind to."""
        return [relation.getTarget(i).name for relation in self.fresh(accessible).getRelationSet()
                if relation.getRelationType() == kind for i in range(relation.getNTargets())]

    def heard(self, accessible):
        """What a reader says of a control it lands on: its label and name,
        its role, a radio button's state, its description."""
        accessible = self.fresh(accessible)
        atspi = self.atspi
        spoken = " ".join([*self.related(accessible, atspi.RELATION_LABELLED_BY), accessible.name])
        parts = [spoken, self.role(accessible)]
        if accessible.getRole() == atspi.ROLE_RADIO_BUTTON:
            checked = accessible.getState().contains(atspi.STATE_CHECKED)
            parts.append("checked" if checked else "not checked")
        if accessible.description:
            parts.append(accessible.description)
        return ", ".join(parts)


def check_tree(reader, session, window, problems):
    """Roles, names and relations of the window and its controls."""
    if (role := reader.role(window)) != "frame":
        problems.append(f"the window's role is '{role}', not 'frame'")
    controls = list(window)
    if len(controls) != len(session.controls):
        fail(f"the window has {len(controls)} accessible children, the layout table {len(session.controls)} controls")
    # The window's children come in creation order, the table's.
    rows = list(session.controls.values())
    for row, accessible in zip(rows, controls):
        name = accessible.name
        if name != name.strip() or re.search(r"[\r\n]", name) or name != row["accessibleName"]:
            problems.append(f"{row['name']} is named {name!r}, not {row['accessibleName']!r}")
        if targets := [target for target in reader.related(accessible, reader.atspi.RELATION_CONTROLLER_FOR)
                       if target == window.name]:
            problems.append(f"{row['name']} is a controller for the window {targets}")
        labels = reader.related(accessible, reader.atspi.RELATION_LABELLED_BY)
        expected = [LENGTH_CAPTION] if row["name"] in LABELLED_BY_LENGTH else []
        if labels != expected:
            problems.append(f"{row['name']} is labelled by {labels}, not {expected}")
    caption = controls[rows.index(session.controls["label2"])]
    labelled = sorted(reader.related(caption, reader.atspi.RELATION_LABEL_FOR))
    expected = sorted(LABELLED_BY_LENGTH.values())
    if labelled != expected:
        problems.append(f"«{LENGTH_CAPTION}» is the label for {labelled}, not {expected}")
    return controls


def check_extents(reader, session, window, controls, scaling, scale, problems):
    """The window's extents are its X geometry; each control's top left is
    where the driver aims by the layout table, a control of fixed size has
    the table's size, in the screen's pixels, and the middle of where the
    control is drawn finds the control."""
    shown = (session.x, session.y, session.width, session.height)
    if (box := reader.extents(window)) != shown:
        problems.append(f"{scaling}: the window's extents are {box}, its X geometry {shown}")
    for row, accessible in zip(session.controls.values(), controls):
        box = reader.extents(accessible)
        left, top, right, bottom = session.rect(row["name"])
        aim = [session.x + left, session.y + top]
        if row["sizing"] == "fixed":
            aim += [right - left, bottom - top]
        if any(abs(got - want) > SLACK * scale for got, want in zip(box, aim)):
            problems.append(f"{scaling}: {row['name']} has the extents {box}, drawn at {tuple(aim)}")
        # What a reader finds at the middle of where the control is drawn.
        middle = (session.x + (left + right) // 2, session.y + (top + bottom) // 2)
        hit = window.queryComponent().getAccessibleAtPoint(*middle, reader.atspi.DESKTOP_COORDS)
        while hit is not None and hit.parent is not None and hit.parent != window:
            hit = hit.parent
        if hit != accessible:
            problems.append(f"{scaling}: at {middle} in {row['name']} a reader finds {hit.name if hit else None!r}")
    left, top, right, bottom = session.rect("textBox2")
    drawn = (session.x + left, session.y + top, right - left, bottom - top)
    box = reader.extents(controls[list(session.controls).index("textBox2")])
    say(f"{scaling}: window {reader.extents(window)} on X {shown}; output box {box} drawn at {drawn}")


def listen_for_announcement(reader, expected, problems):
    """The one message since the last press that made nothing: from Qt 6.8
    an announcement, before it a notification whose line a reader reads as
    it reads an unrelated label of a notification: shown, visible, with
    text."""
    atspi = reader.atspi

    def notifications():
        return [shown for shown in reader.shown if shown.getRole() == atspi.ROLE_NOTIFICATION]

    def messages():
        reader.pump()
        return reader.announced + notifications()

    try:
        wait_for(messages, 5, "no announcement or notification within 5 s of the press")
    except Failure as failure:
        problems.append(str(failure))
        return
    if len(found := messages()) != 1:
        problems.append(f"{len(found)} announcements and notifications came, not one")
        return
    if reader.announced:
        if not re.fullmatch(expected, reader.announced[0]):
            problems.append(f"the announcement reads '{reader.announced[0]}', not '{expected}'")
        else:
            say(f"the announcement reads '{reader.announced[0]}'")
        return
    shown = notifications()
    lines = [line for line in reader.fresh(shown[0]) if line.getRole() == atspi.ROLE_LABEL]
    states = [line.getState() for line in lines]
    texts = [line.name for line, state in zip(lines, states)
             if state.contains(atspi.STATE_SHOWING) and state.contains(atspi.STATE_VISIBLE)]
    if len(texts) != 1 or not re.fullmatch(expected, texts[0]):
        problems.append(f"the notification reads {texts}, not one line '{expected}'")
    else:
        say(f"the notification reads '{texts[0]}'")


def press_and_listen(reader, press, expected, problems):
    """Presses «Сгенерировать» by press(): a notification tells the message
    expected, and the focus stays where it was."""
    landed = reader.focused
    press()
    listen_for_announcement(reader, expected, problems)
    reader.pump()
    if reader.focused != landed or not reader.fresh(landed).getState().contains(reader.atspi.STATE_FOCUSED):
        problems.append(f"the press moved the focus from {landed.name!r} to {reader.focused.name!r}")


def box_text(reader, box):
    text = reader.fresh(box).queryText()
    return text.getText(0, text.characterCount)


def walk(reader, session, problems):
    """From the first focus to a copied password by keys alone; then a press
    through the button's action, as a reader presses it from elsewhere."""
    session.activate()
    for keys, expected in WALK:
        if isinstance(expected, Told):
            step(f"press {' '.join(keys)}: told '{expected.message.replace(STRENGTH, 'the strength')}'")
            button = reader.focused
            # Enter presses the focused button, as Space does: no key of its own.
            action = reader.fresh(button).queryAction()
            if any(bindings := [action.getKeyBinding(i) for i in range(action.nActions)]):
                problems.append(f"«{button.name}» gives its actions the key bindings {bindings}")
            reader.forget_messages()
            press_and_listen(reader, lambda: session.key(*keys), expected.message, problems)
            continue
        step(f"press {' '.join(keys) or 'nothing'}: a reader hears {expected.replace(STRENGTH, 'the strength')}")
        if keys:
            session.key(*keys)
        heard = ""

        def hears():
            nonlocal heard
            reader.pump()
            heard = reader.heard(reader.focused) if reader.focused else "nothing"
            return re.fullmatch(expected, heard)

        try:
            wait_for(hears, 10, lambda: f"after {keys} a reader hears '{heard}', not '{expected}'")
            say(f"heard: {heard}")
        except Failure as failure:
            problems.append(str(failure))

    step("press Ctrl+A and Ctrl+C in the output box: the copy is what the reader reads there")
    box = reader.focused
    marker = session.mark()
    session.key("ctrl+a", "ctrl+c")
    copied = session.await_copy(marker)
    if copied != (read := box_text(reader, box)) or not re.fullmatch(r"\d{16}", copied):
        problems.append(f"the copy '{copied}' is not the 16 digits the reader reads in the box, '{read}'")
    say(f"copied the password the reader reads: {read}")

    step("press «Сгенерировать» by its accessible action from the output box: announced again, a new password")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"«Сгенерировать» offers the actions {names}, no 'Press'")
    reader.forget_messages()
    press_and_listen(reader, lambda: action.doAction(names.index("Press")), MADE, problems)
    wait_for(lambda: re.fullmatch(r"\d{16}", text := box_text(reader, box)) and text != copied, 10,
             lambda: f"the box still reads '{box_text(reader, box)}' after the press")


def check_text_calls(reader, window, problems):
    """Two text calls Qt's bridge answers itself, before any interface of
    the window's: the extents of a range that runs to 2^31-1 (it once
    counted to there) and the ranges inside a box (it never replied). Both
    must come back, the extents within the box's own, in every text box."""
    atspi = reader.atspi
    for control in window:
        if control.getRole() not in (atspi.ROLE_TEXT, atspi.ROLE_SPIN_BUTTON):
            continue
        name, text = control.name, control.queryText()
        x, y, width, height = reader.extents(control)
        try:
            left, _, wide, _ = text.getRangeExtents(0, 2**31 - 1, atspi.DESKTOP_COORDS)
            if wide and not (x <= left and left + wide <= x + width + 1):
                problems.append(f"«{name}»: the extents of its whole text, {left}, {wide} wide, "
                                f"lie outside the box, {x}, {width} wide")
            text.getBoundedRanges(x, y, width, height, atspi.DESKTOP_COORDS, atspi.TEXT_CLIP_NONE,
                                  atspi.TEXT_CLIP_NONE)
        except Exception as error:  # pyatspi raises GLib's errors, a time-out among them
            problems.append(f"«{name}»: a text call did not come back: {error}")


def united(rects):
    """The rectangles (x, y, width, height) united as Qt unites them: a null
    one (no width and no height) adds nothing."""
    rects = [rect for rect in rects if rect[2] or rect[3]]
    if not rects:
        return (0, 0, 0, 0)
    left, top = min(rect[0] for rect in rects), min(rect[1] for rect in rects)
    right, bottom = max(rect[0] + rect[2] for rect in rects), max(rect[1] + rect[3] for rect in rects)
    return (left, top, right - left, bottom - top)


def check_range_extents(reader, window, scaling, problems):
    """After 16 is chosen and pressed, the extents of ranges in each
    text box that holds two characters or more, as the guard answers them:
    from the range's start to its end, both included; an end of -1 is the
    text's end; in window coordinates, the desktop's less the window's
    position."""
    atspi = reader.atspi
    step(f"{scaling}: choose 16 and press by the actions; the extents of ranges in the text boxes")
    for role, name, verb in ((atspi.ROLE_RADIO_BUTTON, "16", "Toggle"), (atspi.ROLE_PUSH_BUTTON, "Сгенерировать", "Press")):
        control = next(control for control in window if control.getRole() == role and control.name.endswith(name))
        action = control.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index(verb))
    boxes = [control for control in window if control.getRole() in (atspi.ROLE_TEXT, atspi.ROLE_SPIN_BUTTON)]
    password = next(box for box in boxes if box.name == "Пароль")
    wait_for(lambda: reader.fresh(password).queryText().characterCount == 16, 10,
             lambda: f"after the press the password box holds {reader.fresh(password).queryText().getText(0, -1)!r}")
    window_x, window_y, _, _ = reader.extents(window)
    for box in boxes:
        name, text = box.name, box.queryText()
        count = text.characterCount
        if count < 2:
            continue

        def extents(start, end, coordinates=atspi.DESKTOP_COORDS):
            return tuple(text.getRangeExtents(start, end, coordinates))
        try:
            characters = united([tuple(text.getCharacterExtents(offset, atspi.DESKTOP_COORDS)) for offset in (0, 1)])
            if (first_two := extents(0, 1)) != characters:
                problems.append(f"{scaling}: «{name}»: the extents of (0, 1) are {first_two}, "
                                f"not its first two characters' {characters}")
            whole = extents(0, count)
            if (to_end := extents(0, -1)) != whole:
                problems.append(f"{scaling}: «{name}»: the extents of (0, -1) are {to_end}, "
                                f"not those of (0, {count}), {whole}")
            in_window = extents(0, count, atspi.WINDOW_COORDS)
            expected = (whole[0] - window_x, whole[1] - window_y, *whole[2:])
            if in_window != expected:
                problems.append(f"{scaling}: «{name}»: in window coordinates the extents are {in_window}, not "
                                f"{expected}, the desktop's {whole} less the window's position {window_x},{window_y}")
        except Exception as error:  # pyatspi raises GLib's errors, a time-out among them
            problems.append(f"{scaling}: «{name}»: a text call did not come back: {error}")
        say(f"  «{name}»: the ranges' extents agree, the whole text {extents(0, count)}")


def test(program, helper, layout):
    problems = []
    step("start Xvfb, a D-Bus session and the accessibility bus")
    with Session(program, helper, layout) as session:
        session.start_buses()
        reader = Reader(session)
        for scaling, env, resources, scale, (x, y) in SCALES:
            step(f"start the program under {scaling}, its window at {x},{y}; read its tree")
            if resources:
                session.merge_resources(resources)
            session.start(env=env)
            session.move(x, y)
            window = reader.window()
            # What the tree says does not change with the scale.
            controls = check_tree(reader, session, window, problems) if scale == 1 else list(window)
            # Qt hears of the move a moment after X has made it.
            wait_for(lambda: reader.extents(window)[:2] != (0, 0) or (x, y) == (0, 0), 5,
                     "the window's extents did not follow the move within 5 s")
            check_extents(reader, session, window, controls, scaling, scale, problems)
            if scale == 1:
                walk(reader, session, problems)
            check_range_extents(reader, window, scaling, problems)
            if scale == 1:
                # Last: on a bridge that counts to 2^31-1 the window stays busy.
                check_text_calls(reader, window, problems)
            step("close the window and wait for the program to exit with status 0")
            session.close()
    if problems:
        fail(f"{len(problems)} checks failed:\n  " + "\n  ".join(problems))
    say("passed")


main(test)
