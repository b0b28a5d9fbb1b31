# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Drives the built program's real window as a person would: on a private
Xvfb, with real pointer and key events from xdotool and the clipboard
through xclip, aiming at controls by the window's layout table
(build/ui/layout.json) scaled to the window's actual size. On request the
program runs as another user, and with a private D-Bus session whose
accessibility bus shows what the window's accessibility bridge reports.

A script hands its body to run(), a window test to main(); the body opens
each Session with `with`, so Xvfb and the program end on every way out, a
signal included, and a Failure is reported with the step it happened in and
the program's output; so is a step that timed out.

Every run of the program gets a session bus it was given: the session's own
(start_buses) or an address where no bus is, which fails at once. Without
one, libdbus would start a bus of its own through dbus-launch (dbus-x11, on
every desktop), which outlives the program. Where no bus is, the desktop
portal is off too: Qt 6.8 asks it at start-up, and with no bus to answer
the question is never freed, which LeakSanitizer reports at exit (Qt 6.4
asks nothing). What a run leaves running fails the step that closes the
program, and the cleanup ends it.


The package's modules, one duty each: script (steps, failures, the exit
status), display (Xvfb, the buses, the runs of the program), xclients (the
X clients and the X helper), atspi (the accessibility bus), input (the
pointer and the keyboard), clipboard (the selections), sampling (the
program's processor time) and build (a built tree for the benchmarks).
"""

from .atspi import Accessibility
from .build import built
from .clipboard import Clipboard
from .display import Display
from .input import Input
from .sampling import Sampling
from .script import Failure, check_password, end_group, fail, main, need, run, say, step, timed_out, wait_for
from .xclients import XClients

__all__ = ["Failure", "Session", "built", "check_password", "end_group", "fail", "main", "need", "run", "say", "step",
           "timed_out", "wait_for"]


class Session(Display, XClients, Accessibility, Input, Clipboard, Sampling):
    """One private Xvfb and on it, one at a time, runs of the program, with
    every way of driving it: see the modules."""
