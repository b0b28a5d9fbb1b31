# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""What the program's accessibility bridge shows on the session's
accessibility bus, asked as a screen reader asks (see Display.start_buses)."""

import re

from .script import fail, wait_for

ACCESSIBLE_ROOT = "/org/a11y/atspi/accessible/root"


class Accessibility:
    """AT-SPI calls on the program's accessible objects."""

    def _bus(self, *arguments):
        # As the program's user: a bus answers its own user only.
        return (self._x(*self.as_user, "gdbus", "call", *arguments, check=False) or "").strip()

    def _accessible(self, path, method, *arguments, destination=None):
        return self._bus("--address", self.a11y_bus, "--dest", destination or self.application,
                         "--object-path", path, "--method", method, *arguments)

    def accessible_children(self, path=ACCESSIBLE_ROOT):
        """The (path, name) of each child of the program's accessible object
        at path, the root's being its windows; None while the program has not
        registered on the bus."""
        if not self.application:
            # One application per connection; the program's has its process id.
            applications = re.findall(r"'(:[0-9.]+)'", self._accessible(
                ACCESSIBLE_ROOT, "org.a11y.atspi.Accessible.GetChildren", destination="org.a11y.atspi.Registry"))
            self.application = next((name for name in applications if self._accessible(
                "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID", name,
                destination="org.freedesktop.DBus") == f"(uint32 {self.pid},)"), None)
        if not self.application:
            return None
        children = re.findall(r"'(/org/a11y/atspi/accessible/\d+)'",
                              self._accessible(path, "org.a11y.atspi.Accessible.GetChildren"))
        return [(child, re.sub(r"""^\(<['"](.*)['"]>,\)$""", r"\1", self._accessible(
            child, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name"), flags=re.S))
            for child in children]

    def accessible_control(self, control):
        """The path of a control of the main window on the accessibility bus,
        found by its accessible name or caption in the layout table."""
        windows = wait_for(self.accessible_children, 10, "the program did not register on the accessibility bus")
        window = next((path for path, name in windows if name == self.title), None)
        if window is None:
            fail(f"no accessible window '{self.title}' among {[name for _, name in windows]}")
        row = self._control(control)
        wanted = row["accessibleName"] or row["caption"]
        children = self.accessible_children(window)
        path = next((path for path, name in children if name == wanted), None)
        if path is None:
            fail(f"no accessible '{wanted}' in the window; it shows {sorted(name for _, name in children)}")
        return path

    def accessible_call(self, path, method, *arguments):
        """Calls an AT-SPI method (e.g. org.a11y.atspi.Text.GetText) on an
        accessible object of the program, as a screen reader does; returns
        gdbus's printed reply, empty when the call failed."""
        return self._accessible(path, method, *arguments)

    def accessible_text(self, path):
        """The whole text of an accessible text object."""
        reply = self.accessible_call(path, "org.a11y.atspi.Text.GetText", "0", "int32 -1")
        if not (found := re.fullmatch(r"""\(['"](.*)['"],\)""", reply, flags=re.S)):
            fail(f"GetText gave '{reply}'")
        return found.group(1)

    def accessible_value(self, path):
        """The current value of an accessible value object, as a number."""
        reply = self.accessible_call(path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Value",
                                     "CurrentValue")
        if not (found := re.fullmatch(r"\(<(-?[\d.]+)>,\)", reply)):
            fail(f"Value.CurrentValue gave '{reply}'")
        return float(found.group(1))

    def character_point(self, path, offset):
        """The middle of a character of an accessible text object, in window
        pixels, from its extents on the screen."""
        reply = self.accessible_call(path, "org.a11y.atspi.Text.GetCharacterExtents", str(offset), "uint32 0")
        if not (numbers := re.fullmatch(r"\((-?\d+), (-?\d+), (\d+), (\d+)\)", reply)):
            fail(f"GetCharacterExtents({offset}) gave '{reply}'")
        x, y, width, height = (int(number) for number in numbers.groups())
        return x + width // 2 - self.x, y + height // 2 - self.y

    def accessible_states(self, path):
        """The AT-SPI states (numbers of AtspiStateType) of an accessible object."""
        words = re.findall(r"(\d+)[,\]]", self._accessible(path, "org.a11y.atspi.Accessible.GetState"))
        return {32 * i + bit for i, word in enumerate(words) for bit in range(32) if int(word) >> bit & 1}
