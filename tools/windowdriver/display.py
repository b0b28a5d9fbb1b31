# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The session's own: a private Xvfb, the D-Bus session and accessibility
buses, and on them one run of the program at a time, with what it leaves
behind ended on every way out."""

import json
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from .script import Failure, _script, end_group, fail, need, say, timed_out, wait_for
from .xclients import X_TIMEOUT

# Nothing of the caller's desktop may leak into the sessions.
DESKTOP_VARIABLES = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS")

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# In the environment of each run of the program, and so of what it starts.
RUN_MARK = "QUILLMARK_TEST_RUN"


class Display:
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

    def own_home(self):
        """Gives the runs after an empty home folder of their own, so that
        what they keep there can be read; returns it."""
        home = self.dir / "home"
        home.mkdir()
        self.env["HOME"] = str(home)
        return home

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
