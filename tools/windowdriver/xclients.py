# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The X clients a session calls on its display (xdotool, xprop and the
project's X helper), each with a bound, and what they show of windows."""

import dataclasses
import re
import subprocess

from .script import fail, need, wait_for

# Each X client call gets a bound, so a wedged server fails the step instead
# of hanging until ctest's timeout.
X_TIMEOUT = 10


@dataclasses.dataclass(frozen=True)
class Image:
    width: int
    height: int
    rgb: bytes  # row by row, three bytes a pixel

    def region(self, left, top, right, bottom):
        """The (r, g, b) of each pixel in the rectangle, right and bottom excluded."""
        rows = (self.rgb[3 * (y * self.width + left):3 * (y * self.width + right)] for y in range(top, bottom))
        return [tuple(row[i:i + 3]) for row in rows for i in range(0, len(row), 3)]


class XClients:
    """The windows of the program on the session's display."""

    def _x(self, *command, check=True, text=True):
        try:
            done = subprocess.run(command, env=self.env, capture_output=True, timeout=X_TIMEOUT)
        except subprocess.TimeoutExpired:
            fail(f"'{' '.join(command)}' took more than {X_TIMEOUT} s")
        if check and done.returncode != 0:
            fail(f"'{' '.join(command)}' failed: {done.stderr.decode(errors='replace').strip()}")
        if done.returncode != 0:
            return None
        return done.stdout.decode(errors="replace") if text else done.stdout

    def _windows(self):
        listed = self._x("xdotool", "search", "--onlyvisible", "--pid", str(self.pid), check=False)
        return [int(window) for window in (listed or "").split()]

    def window_title(self, window):
        """The window's _NET_WM_NAME: xdotool's --name goes by WM_NAME, which
        Xlib mangles when the program runs under a C locale."""
        return self._x(self.helper, "title", str(window), check=False)

    def find_other_window(self):
        """A visible window of the program other than its main one, or None."""
        return next((window for window in self._windows() if window != self.window), None)

    def focused_window(self):
        focused = self._x("xdotool", "getwindowfocus", check=False)
        return int(focused) if focused and focused.strip().isdigit() else None

    def await_dialog(self, seconds=10):
        """Waits for another window of the program and for it to take the
        keyboard focus, as a dialog does some time after it is shown."""
        dialog = wait_for(self.find_other_window, seconds, f"no dialog appeared within {seconds} s")
        wait_for(lambda: self.focused_window() == dialog, seconds,
                 f"the dialog did not take the keyboard focus within {seconds} s")
        return dialog

    def grab(self):
        raw = self._x(self.helper, "raw", str(self.window), text=False)
        header, pixels = raw.split(b"\n", 1)
        width, height = (int(number) for number in header.split())
        return Image(width, height, pixels)

    def settled(self, reads, seconds=10):
        """The window's picture once `reads` grabs in a row are the same:
        painting follows the events asynchronously. The pointer is moved off
        the window first."""
        self.pointer_away()
        last, same = None, 0

        def steady():
            nonlocal last, same
            image = self.grab()
            same, last = (same + 1 if image == last else 1), image
            return image if same >= reads else None

        return wait_for(steady, seconds, f"the window kept changing for {seconds} s")

    def window_type(self, window):
        """The window's _NET_WM_WINDOW_TYPE names, the one it means first."""
        need("xprop")
        value = self._x("xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE", check=False) or ""
        return re.findall(r"\b_NET_WM_WINDOW_TYPE_\w+", value.partition("=")[2])
