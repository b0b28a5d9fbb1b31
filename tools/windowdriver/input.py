# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The pointer and the keyboard, aimed at controls by the window's layout
table scaled to the window's actual size."""

import re
import time

from .script import fail, need, wait_for

# Points inside a control, in design pixels from its top left, given its
# design width and height. They follow what the style draws there, not the
# layout: the box or circle of a check or radio button, the spin box's up
# arrow in the upper half of its right edge, the start of a line of text;
# in a box of several lines the start and the middle of its first line, and
# the bottom right, past the end of a text that does not fill the box.
SPOTS = {
    "middle": lambda width, height: (width / 2, height / 2),
    "indicator": lambda width, height: (7, 8),
    "up_arrow": lambda width, height: (width - 5, 5),
    "text": lambda width, height: (8, height / 2),
    "first_line": lambda width, height: (8, 7),
    "first_line_middle": lambda width, height: (width / 2, 7),
    "bottom_right": lambda width, height: (width - 20, height - 12),
}


class Input:
    """Real pointer and key events from xdotool, in the session's window."""

    def rect(self, control, inset=0):
        """The control's rectangle in window pixels, inset by design pixels:
        (left, top, right, bottom)."""
        row = self._control(control)
        return (*self._scale(row["x"] + inset, row["y"] + inset),
                *self._scale(row["x"] + row["width"] - inset, row["y"] + row["height"] - inset))

    def preset(self, length):
        """The object name of the length button for length."""
        return next(name for name, row in self.controls.items() if row["presetLength"] == length)

    def _control(self, control):
        if control not in self.controls:
            fail(f"no control '{control}' in the layout table")
        return self.controls[control]

    def _scale(self, x, y):
        # The window is laid out on the design client area and scaled per axis
        # by its font, so the window's own size gives the scale back.
        return (int(x * self.width / self.client[0] + 0.5), int(y * self.height / self.client[1] + 0.5))

    def _pointer_to(self, x, y):
        """Moves the pointer to x, y in window pixels, unless it is there:
        mousemove --sync would wait for a motion that never comes."""
        where = dict(line.split("=", 1) for line in self._x("xdotool", "getmouselocation", "--shell").split())
        if (int(where["X"]), int(where["Y"])) != (self.x + x, self.y + y):
            self._x("xdotool", "mousemove", "--sync", "--window", str(self.window), str(x), str(y))

    def hover(self, control, spot="middle"):
        """Moves the pointer onto a spot of a control (see SPOTS)."""
        row = self._control(control)
        dx, dy = SPOTS[spot](row["width"], row["height"])
        self._pointer_to(*self._scale(row["x"] + dx, row["y"] + dy))

    def click(self, control, spot="middle", times=1, button=1):
        """Clicks a spot of a control with a mouse button (1 left, 3 right)."""
        if not self.running():
            fail(f"the {self.label} is no longer running")
        self.hover(control, spot)
        # xdotool waits the delay (100 ms unless told) after the last click too.
        self._x("xdotool", "click", "--repeat", str(times), "--delay", "120" if times > 1 else "0", str(button))

    def double_click_at(self, x, y):
        """Double-clicks the left button at x, y in window pixels."""
        self._pointer_to(x, y)
        self._x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def drag(self, control, start, end):
        """Presses the left button on one spot of a control and lets go on
        another, as a mouse selects text."""
        self.hover(control, start)
        self._x("xdotool", "mousedown", "1")
        self.hover(control, end)
        self._x("xdotool", "mouseup", "1")

    def drag_and_drop(self, source, start, target, end):
        """Drags with the left button from a spot of one control and drops
        on a spot of another: the pointer moves off in steps, past Qt's drag
        distance, then onto the target and a little on, so that the target
        sees the drag move over it."""
        self.hover(source, start)
        self._x("xdotool", "mousedown", "1")
        try:
            for step_x in (5, 10, 20, 40):
                self._x("xdotool", "mousemove_relative", "--", str(step_x), "0")
                time.sleep(0.05)
            self.hover(target, end)
            time.sleep(0.2)
            self._x("xdotool", "mousemove_relative", "--", "3", "0")
            time.sleep(0.2)
        finally:
            self._x("xdotool", "mouseup", "1")

    def drag_away(self, control, start, x, y):
        """Presses the left button on a spot of a control and moves towards
        x, y in window pixels, which may lie outside the window: first a
        pixel or two at a time, as a hand starts, so the pointer may leave
        the control before it has gone the drag distance, then in longer
        steps; stays there a moment and lets go there."""
        self.hover(control, start)
        row = self._control(control)
        from_x, from_y = self._scale(*(a + b for a, b in zip((row["x"], row["y"]),
                                                              SPOTS[start](row["width"], row["height"]))))
        length = max(abs(x - from_x), abs(y - from_y), 1)
        self._x("xdotool", "mousedown", "1")
        try:
            for gone in (*range(2, 21, 2), length // 4, length // 2, length):
                share = min(gone, length) / length
                self._x("xdotool", "mousemove", str(self.x + round(from_x + (x - from_x) * share)),
                        str(self.y + round(from_y + (y - from_y) * share)))
                time.sleep(0.03)
            time.sleep(0.3)
        finally:
            self._x("xdotool", "mouseup", "1")

    def context_menu(self, control, key):
        """Opens a control's context menu with the right button and picks an
        entry by its accelerator key."""
        self.click(control, button=3)
        wait_for(self.find_other_window, 10, f"no context menu came on {control} within 10 s")
        self.key(key)
        wait_for(lambda: self.find_other_window() is None, 10, f"the context menu is still shown 10 s after '{key}'")

    def choose(self, control):
        """Clicks a check or radio button on its indicator."""
        self.click(control, "indicator")

    def pointer_away(self):
        """Moves the pointer off the window, so no control shows its hover look."""
        self._pointer_to(self.width + 20, self.height + 20)

    def activate(self):
        """Gives the window the keyboard focus, as a window manager does when
        it shows one; without one, keys reach the window only after a click."""
        self._x("xdotool", "windowfocus", "--sync", str(self.window))

    def key(self, *keys):
        """Presses keys (xdotool names, e.g. "ctrl+a", "Return", "KP_Enter")
        in the window that has the focus."""
        self._x("xdotool", "key", *keys)

    def key_burst(self, key, times):
        """Presses and releases a key times over with no delay between the
        presses, as auto-typing tools send keys."""
        self._x("xdotool", "key", "--delay", "0", *[key] * times)

    def hold(self, key, seconds):
        """Holds a key down for seconds, then lets it go; the X server
        repeats it meanwhile as key_repeat set."""
        self._x("xdotool", "keydown", key)
        try:
            time.sleep(seconds)
        finally:
            self._x("xdotool", "keyup", key)

    def key_repeat(self, delay_ms, per_second):
        """Turns the X server's key repeat on: a held key repeats after
        delay_ms, per_second times a second."""
        need("xset")
        self._x("xset", "r", "on")
        self._x("xset", "r", "rate", str(delay_ms), str(per_second))
        if not re.search(r"auto repeat:\s+on", self._x("xset", "q")):
            fail("the X server's key repeat did not turn on")

    def type(self, text):
        self._x("xdotool", "type", "--delay", "20", text)

    def replace_text(self, control, text):
        """Replaces what a text control holds by text, typed key by key."""
        self.click(control)
        self.key("ctrl+a")
        self.type(text)
