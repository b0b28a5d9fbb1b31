# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The X11 selections through xclip: what the program copies, and the
password a press makes."""

import string
import subprocess
import time

from .script import check_password, fail, say, step, wait_for
from .xclients import X_TIMEOUT


class Clipboard:
    """The clipboard and the primary selection of the session's display."""

    def clipboard_write(self, text, selection="clipboard"):
        # xclip stays behind to serve the selection; it must not hold a pipe.
        try:
            done = subprocess.run(["xclip", "-selection", selection, "-i"], input=text.encode(), env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=X_TIMEOUT)
        except subprocess.TimeoutExpired:
            done = None
        if not done or done.returncode != 0:
            fail(f"xclip could not take the {selection} selection")

    def clipboard_read(self, selection="clipboard", target=None):
        """The selection's value as target (its text by default), or None
        when nobody owns the selection or it does not offer target."""
        return self._x("xclip", "-selection", selection, "-o", *(["-t", target] if target else []), check=False)

    def clipboard_targets(self, selection="clipboard"):
        return (self.clipboard_read(selection, "TARGETS") or "").split()

    def mark(self, selection="clipboard"):
        """Puts a marker of the test's own into the selection and returns it,
        so that a copy that never happens cannot pass off an earlier one."""
        marker = f"quillmark-test-marker-{time.monotonic_ns()}"
        self.clipboard_write(marker, selection)
        wait_for(lambda: self.clipboard_read(selection) == marker, 10,
                 f"the {selection} selection does not hold the marker")
        return marker

    def await_copy(self, marker, selection="clipboard"):
        """Waits for a text other than marker in the selection; returns it."""
        return wait_for(lambda: (text := self.clipboard_read(selection)) and text != marker and text, 10,
                        f"nothing came to the {selection} selection within 10 s (was the text empty?)")

    def copy(self, control, spot="middle"):
        """Clicks a text control, selects all of it and copies it; returns
        the text."""
        marker = self.mark()
        self.click(control, spot)
        self.key("ctrl+a", "ctrl+c")
        return self.await_copy(marker)

    def press_and_copy(self):
        """Presses «Сгенерировать» and returns the password the output box
        then holds."""
        self.click("button1")
        return self.copy("textBox2")

    def preset_password(self, length, *check_boxes, characters=string.digits):
        """Clicks the preset for length and check_boxes, presses
        «Сгенерировать» and copies the password, as a step of its own; fails
        unless it has length characters, all of them from characters.
        Returns the password."""
        clicked = [f"the preset {length}", *(f"'{self._control(box)['caption'].strip()}'" for box in check_boxes)]
        step(f"click {', '.join(clicked)} and '{self._control('button1')['caption']}', copy the password")
        for control in (self.preset(length), *check_boxes):
            self.choose(control)
        password = self.press_and_copy()
        check_password(password, length, characters)
        say(f"password: {password}")
        return password
