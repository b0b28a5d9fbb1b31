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
"""

import dataclasses
import json
import os
import pwd
import re
import select
import shutil
import signal
import string
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# Each X client call gets a bound, so a wedged server fails the step instead
# of hanging until ctest's timeout.
X_TIMEOUT = 10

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

# Nothing of the caller's desktop may leak into the sessions.
DESKTOP_VARIABLES = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# In the environment of each run of the program, and so of what it starts.
RUN_MARK = "QUILLMARK_TEST_RUN"
ACCESSIBLE_ROOT = "/org/a11y/atspi/accessible/root"

_script = {"name": "window", "step": "start"}


class Failure(Exception):
    """A step that went wrong. The sessions it passes through on its way to
    run() add their program's output to it before they clean up."""

    def __init__(self, message):
        super().__init__(message)
        self.outputs = []


def say(text):
    print(f"{_script['name']}: {text}", flush=True)


def step(text):
    _script["step"] = text
    say(text)


def fail(message):
    raise Failure(message)


def wait_for(condition, seconds, message):
    """Polls condition until it returns something true, and returns that;
    fails with message (or what it returns, if callable) when time is up."""
    deadline = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() >= deadline:
            fail(message() if callable(message) else message)
        time.sleep(0.05)
    return value


def need(*tools):
    for tool in tools:
        if not shutil.which(tool):
            fail(f"'{tool}' is not installed (tools/setup.sh --tests installs it)")


def check_password(password, length, characters):
    if len(password) != length:
        fail(f"the password '{password}' has {len(password)} characters, not {length}")
    if not set(password) <= set(characters):
        fail(f"the password '{password}' has characters other than '{characters}'")


def timed_out(error):
    """The Failure for a subprocess.TimeoutExpired."""
    command = error.cmd if isinstance(error.cmd, str) else " ".join(map(str, error.cmd))
    return Failure(f"'{command}' did not end within {error.timeout:.3g} s")


def end_group(process):
    """Ends the process group process leads (a Popen started in a session of
    its own) with SIGTERM, then SIGKILL after 5 s, and reaps process."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, number)
            process.wait(5)
            return
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    process.wait()


def run(name, body, *args):
    """Runs body(*args) as the script called name; exits 1 on a Failure,
    128 + the signal's number on SIGINT or SIGTERM, after the cleanup."""
    _script["name"] = name

    def interrupted(number, frame):
        raise SystemExit(128 + number)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        try:
            body(*args)
        except subprocess.TimeoutExpired as error:
            # One outside a session; a session turns its own into a Failure.
            raise timed_out(error) from error
    except Failure as failure:
        print(f"{name}: FAILED at step '{_script['step']}': {failure}", file=sys.stderr)
        for label, text in failure.outputs:
            print(f"--- {label} ---\n{text}", file=sys.stderr, end="" if text.endswith("\n") else "\n")
        sys.exit(1)


def main(body, *more):
    """Runs a window test, NAME_test.py, as the script NAME: body gets the
    program, the helper and the layout table, then the further arguments
    named in more, from the command line ctest gives."""
    script = Path(sys.argv[0]).name
    names = ("QUILLMARK", "QUILLMARK_XWINDOW", "LAYOUT_JSON", *more)
    if len(sys.argv) != 1 + len(names):
        sys.exit(f"usage: {script} {' '.join(names)}")
    run(script.removesuffix("_test.py"), body, *sys.argv[1:])


@dataclasses.dataclass(frozen=True)
class Image:
    width: int
    height: int
    rgb: bytes  # row by row, three bytes a pixel

    def region(self, left, top, right, bottom):
        """The (r, g, b) of each pixel in the rectangle, right and bottom excluded."""
        rows = (self.rgb[3 * (y * self.width + left):3 * (y * self.width + right)] for y in range(top, bottom))
        return [tuple(row[i:i + 3]) for row in rows for i in range(0, len(row), 3)]


class Session:
    """One private Xvfb and on it, one at a time, runs of the program; as
    another user, if given, who then also runs the services and as_user."""

    OWN_FILES = ("xvfb.log", "program.log")

    def __init__(self, program, helper, layout, label="program", user=None):
        self.program, self.helper, self.label, self.user = Path(program).resolve(), helper, label, user
        # A command prefix that runs a command as the program's user.
        self.as_user = []
        if user:
            entry = pwd.getpwnam(user)
            self.as_user = ["setpriv", f"--reuid={entry.pw_uid}", f"--regid={entry.pw_gid}", "--clear-groups"]
        try:
            table = json.loads(Path(layout).read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            fail(f"cannot read the layout table: {error}")
        self.client, self.title = table["client"], table["window"]["title"]
        self.controls = {row["name"]: row for row in table["controls"]}
        self.dir = self.xvfb = self.launcher = self.pid = self.window = self.a11y_bus = self.application = None
        self.services = {}

    # --- the session: Xvfb, the program, its window ---------------------

    def __enter__(self):
        need("Xvfb", "xdotool", "xclip", *self.as_user[:1])
        if not (self.helper and os.access(self.helper, os.X_OK)):
            fail("the helper quillmark_xwindow was not built (libxcb1-dev missing?)")
        if not os.access(self.program, os.X_OK):
            fail(f"no program at '{self.program}'")
        self.dir = Path(tempfile.mkdtemp(prefix=f"quillmark-{_script['name']}."))
        try:
            self.runtime = self.dir / "runtime"
            self.runtime.mkdir(mode=0o700)  # Qt wants XDG_RUNTIME_DIR private
            self._start_xvfb()
            self.env["XDG_RUNTIME_DIR"] = str(self.runtime)
            if self.user:
                self._give_to_user()
        except BaseException:
            self._cleanup()
            raise
        return self

    def __exit__(self, kind, error, trace):
        if isinstance(error, subprocess.TimeoutExpired):
            failure = timed_out(error)
            self._cleanup(failure)
            raise failure from error
        self._cleanup(error)

    def _start_xvfb(self):
        # -displayfd lets the server pick a free display and report it once
        # it accepts connections.
        reader, writer = os.pipe()
        with open(self.dir / "xvfb.log", "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=[writer], stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        os.close(writer)
        number, deadline = b"", time.monotonic() + 15
        with os.fdopen(reader, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                if not select.select([pipe], [], [], max(0, deadline - time.monotonic()))[0]:
                    break
                if not (chunk := pipe.read(16)):
                    break  # Xvfb ended
                number += chunk
        if not number.strip().isdigit():
            if self.xvfb.poll() is not None:
                fail("Xvfb exited: " + (self.dir / "xvfb.log").read_text(errors="replace")[-500:])
            fail("Xvfb reported no display within 15 s")
        self.env = {key: value for key, value in os.environ.items() if key not in DESKTOP_VARIABLES}
        self.env["DISPLAY"] = ":" + number.decode().strip()
        # Nothing listens there until start_buses; see the top of the file.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.runtime / 'bus'}"
        self.env["QT_NO_XDG_DESKTOP_PORTAL"] = "1"

    def _give_to_user(self):
        # The user may not reach the build folder; the copy is the same program.
        self.dir.chmod(0o755)
        self.program = Path(shutil.copy(self.program, self.dir))
        (home := self.dir / "home").mkdir(mode=0o700)
        for folder in (home, self.runtime):
            shutil.chown(folder, self.user, pwd.getpwnam(self.user).pw_gid)
        self.env["HOME"] = str(home)

    def start_buses(self):
        """Starts a D-Bus session and on it the accessibility bus, for the
        program started after and for the accessibility calls below."""
        need("dbus-daemon", "gdbus", BUS_LAUNCHER)
        # The address every run has been given; now a bus listens there.
        socket = self.runtime / "bus"
        self.service("bus", "dbus-daemon", "--session", "--address=" + self.env["DBUS_SESSION_BUS_ADDRESS"],
                     "--nofork", "--nosyslog")
        wait_for(socket.is_socket, 10, lambda: "the session bus did not start: " + self.log("bus")[-500:])
        # A bus that answers the portal's question, with an error.
        self.env.pop("QT_NO_XDG_DESKTOP_PORTAL", None)
        self.service("launcher", BUS_LAUNCHER, "--launch-immediately")

        def address():
            reply = self._bus("--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                              "--method", "org.a11y.Bus.GetAddress")
            return re.fullmatch(r"\('(.+)',\)", reply)

        self.a11y_bus = wait_for(address, 10, lambda: "the accessibility bus did not start: "
                                 + self.log("launcher")[-500:]).group(1)
        # The program's bridge then registers though no screen reader asks for it.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def service(self, name, *command):
        """Starts command beside the program on the session's display and
        buses, such as a clipboard manager, for the rest of the session."""
        with open(self.dir / f"{name}.log", "wb") as log:
            self.services[name] = subprocess.Popen([*self.as_user, *command], env=self.env, stdin=subprocess.DEVNULL,
                                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def log(self, name):
        """What the service name has written so far, its error output too."""
        return (self.dir / f"{name}.log").read_text(errors="replace")

    def launch(self, args=(), env=None, prefix=(), cwd=None):
        """Starts the program without waiting for its window, so that two can
        start at nearly the same moment. prefix is a command to run it under,
        such as strace."""
        need(*prefix[:1])
        self.application = None
        # The mark goes down to whatever the run starts (see _strays); the
        # program reads no such variable.
        environment = {**self.env, "QT_QPA_PLATFORM": "xcb", **(env or {}), RUN_MARK: str(self.dir)}
        with open(self.dir / "program.log", "ab") as log:
            # Its own process group, so the cleanup reaches a prefix's child too.
            # setpriv runs the program in its own process, strace in a child.
            self.launcher = subprocess.Popen([*self.as_user, *prefix, str(self.program), *args], env=environment,
                                             cwd=cwd, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                             start_new_session=True)
        self.pid = None if prefix else self.launcher.pid
        if prefix:
            # The program's windows carry its own process id, not the prefix's.
            wait_for(lambda: self._prefixed_program() or self.launcher.poll() is not None, 20,
                     f"the program did not start under '{prefix[0]}' within 20 s")
            if self.pid is None:
                fail(f"the program did not start under '{prefix[0]}'")

    def _prefixed_program(self):
        # The launcher's child that runs another executable than the prefix:
        # strace also forks short-lived copies of itself to probe the kernel.
        launcher = self.launcher.pid
        try:
            prefix = os.readlink(f"/proc/{launcher}/exe")
            children = Path(f"/proc/{launcher}/task/{launcher}/children").read_text().split()
        except OSError:
            return False
        for child in children:
            try:
                if os.readlink(f"/proc/{child}/exe") != prefix:
                    self.pid = int(child)
                    return True
            except OSError:
                pass
        return False

    def running(self):
        if self.pid is None:
            return False
        try:
            state = Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
        except (OSError, IndexError):
            return False
        return state != "Z"

    def await_window(self, seconds=20):
        """Waits for the program's visible window titled as the layout table says."""
        seen = set()

        def found():
            if not self.running():
                fail("the program exited before showing its window")
            for window in self._windows():
                title = self.window_title(window)
                if title == self.title:
                    return window
                seen.add(title)
            return None

        self.window = wait_for(found, seconds, lambda: f"no visible window '{self.title}' within {seconds} s"
                               + (f" (saw {sorted(seen)})" if seen else ""))
        shape = dict(line.split("=", 1) for line in self._x("xdotool", "getwindowgeometry", "--shell",
                                                            str(self.window)).split())
        self.x, self.y, self.width, self.height = (int(shape[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
        say(f"window {self.window} is {self.width}x{self.height} on {self.env['DISPLAY']}")

    def merge_resources(self, resources):
        """Adds X resources, such as the Xft.dpi a desktop sets to scale,
        for the programs started after."""
        need("xrdb")
        try:
            done = subprocess.run(["xrdb", "-merge"], input=resources.encode(), env=self.env, capture_output=True,
                                  timeout=X_TIMEOUT)
        except subprocess.TimeoutExpired:
            fail(f"xrdb took more than {X_TIMEOUT} s")
        if done.returncode != 0:
            fail(f"xrdb could not merge '{resources}': {done.stderr.decode(errors='replace').strip()}")

    def move(self, x, y):
        """Moves the window's top left to x, y on the screen, as a window
        manager or the user would."""
        if (x, y) != (self.x, self.y):
            self._x("xdotool", "windowmove", "--sync", str(self.window), str(x), str(y))
            self.x, self.y = x, y

    def start(self, **launch):
        self.launch(**launch)
        self.await_window()

    def close(self):
        """Closes the window as a window manager would and fails unless the
        program then ends within 10 s with exit status 0, leaving nothing
        running."""
        self._x(self.helper, "close", str(self.window))
        wait_for(lambda: not self.running(), 10, "the program still runs 10 s after its window was closed")
        try:
            status = self.launcher.wait(X_TIMEOUT)
        except subprocess.TimeoutExpired:
            # A prefix such as strace -f waits for what the program started.
            fail(f"'{self.launcher.args[0]}' still runs {X_TIMEOUT} s after the {self.label} ended"
                 + self._left_running())
        self.launcher = self.pid = self.window = None
        if status != 0:
            fail(f"the {self.label} exited with status {status}")
        if left := self._left_running():
            fail(f"the {self.label} ended" + left)

    def stop(self):
        """Ends the program, if it runs, without waiting for a graceful exit."""
        if self.launcher is None:
            return
        end_group(self.launcher)
        self.launcher = self.pid = self.window = None

    def _strays(self):
        """The processes that carry the mark of this session's runs, the
        program's prefix aside: what a run of the program started and left,
        in any process group or session. (pid, name) of each."""
        marker = f"\0{RUN_MARK}={self.dir}\0".encode()
        found = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit() or self.launcher and int(entry.name) == self.launcher.pid:
                continue
            try:
                if marker in b"\0" + (entry / "environ").read_bytes():
                    found.append((int(entry.name), (entry / "comm").read_text().strip()))
            except OSError:
                pass  # ended meanwhile, or not ours to read
        return found

    def _left_running(self):
        """', and left running NAME (pid N), …' when the program left
        processes running, else empty."""
        strays = ", ".join(f"{name} (pid {pid})" for pid, name in self._strays())
        return f", and left running {strays}" if strays else ""

    def _cleanup(self, error=None):
        # A second signal must not cut the cleanup short.
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM})
        try:
            self.stop()
            # What the program left must not outlive the test either.
            for pid, _ in self._strays():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            if isinstance(error, Failure):
                for label, name in ((self.label, "program"), *((name, name) for name in self.services)):
                    if (log := self.dir / f"{name}.log").is_file() and log.stat().st_size:
                        error.outputs.append((f"{label} output", log.read_text(errors="replace")))
            # The services after the program (with what they started), the display last.
            for service in reversed(self.services.values()):
                end_group(service)
            if self.xvfb is not None:
                self.xvfb.terminate()
                try:
                    self.xvfb.wait(5)
                except subprocess.TimeoutExpired:
                    self.xvfb.kill()
                    self.xvfb.wait()
            shutil.rmtree(self.dir, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)

    # --- X clients -------------------------------------------------------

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

    # --- the accessibility bus (see start_buses) -------------------------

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

    def character_point(self, path, offset):
        """The middle of a character of an accessible text object, in window
        pixels, from its extents on the screen."""
        reply = self.accessible_call(path, "org.a11y.atspi.Text.GetCharacterExtents", str(offset), "uint32 0")
        if not (numbers := re.fullmatch(r"\((-?\d+), (-?\d+), (\d+), (\d+)\)", reply)):
            fail(f"GetCharacterExtents({offset}) gave '{reply}'")
        x, y, width, height = (int(number) for number in numbers.groups())
        return x + width // 2 - self.x, y + height // 2 - self.y

    def double_click_at(self, x, y):
        """Double-clicks the left button at x, y in window pixels."""
        self._pointer_to(x, y)
        self._x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def accessible_states(self, path):
        """The AT-SPI states (numbers of AtspiStateType) of an accessible object."""
        words = re.findall(r"(\d+)[,\]]", self._accessible(path, "org.a11y.atspi.Accessible.GetState"))
        return {32 * i + bit for i, word in enumerate(words) for bit in range(32) if int(word) >> bit & 1}

    # --- the pointer and the keyboard ------------------------------------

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

    def cpu_seconds(self):
        """The processor time the program has used so far, user and system."""
        try:
            fields = Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()
        except (OSError, IndexError, TypeError):
            fail("the program is no longer running")
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def await_idle(self, seconds):
        """Waits for the program to use next to no processor time, under a
        tenth of a core over half a second; returns how long it was busy,
        from now. Fails when it is still busy after seconds."""
        quiet_seconds, quiet_share = 0.5, 0.1
        start = last_busy = time.monotonic()
        used = self.cpu_seconds()
        while True:
            time.sleep(0.1)
            now, was = time.monotonic(), used
            used = self.cpu_seconds()
            if used - was > quiet_share * 0.1:
                last_busy = now
            if now - last_busy >= quiet_seconds:
                return last_busy - start
            if now - start > seconds:
                fail(f"the program was still busy {seconds} s after the key was let go")

    def type(self, text):
        self._x("xdotool", "type", "--delay", "20", text)

    def replace_text(self, control, text):
        """Replaces what a text control holds by text, typed key by key."""
        self.click(control)
        self.key("ctrl+a")
        self.type(text)

    # --- the clipboard ---------------------------------------------------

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
