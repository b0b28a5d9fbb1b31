#!/usr/bin/env python3
"""Every way a password leaves the real window, read back as another X client
reads it, and what is left of it when the program ends.

The built program runs on a private Xvfb beside a small clipboard manager
(quillmark_clipboardmanager) that keeps whatever a program hands it at exit,
hint or no hint. xdotool clicks and types; xclip reads the clipboard and the
primary selection. Click positions come from the window's layout table
(build/ui/layout.json), scaled by the window's size.

Usage: clipboard_window_test.py QUILLMARK QUILLMARK_XWINDOW QUILLMARK_CLIPBOARDMANAGER LAYOUT_JSON
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

NAME = "clipboard_window"
TITLE = "Генератор паролей"
HINT = "x-kde-passwordManagerHint"
# Offered for every selection, whatever it holds.
PROTOCOL_TARGETS = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"}
# Plain text and the forms an X11 toolkit derives from it.
PLAIN_TEXT_TARGETS = {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT"}
SYMBOLS_MODE = set("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/*+-_")
LENGTH = "300"

current_step = "start"


class Failure(Exception):
    pass


def step(name):
    global current_step
    current_step = name
    print(f"{NAME}: {name}", flush=True)


def fail(message):
    raise Failure(message)


def wait_for(seconds, condition):
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.05)


def run(*command, stdin=None):
    """Runs an X client with a bound, so a wedged server fails the step."""
    return subprocess.run(command, input=stdin, capture_output=True, timeout=10)


def read_selection(selection, target=None):
    """What the selection's owner gives for target, or None when nothing is offered."""
    command = ["xclip", "-o", "-selection", selection]
    if target:
        command += ["-t", target]
    result = run(*command)
    return result.stdout if result.returncode == 0 and result.stdout else None


def put_marker(selection):
    """A text of our own, so that a copy that never happens cannot pass off an earlier one."""
    marker = f"quillmark-marker-{selection}-{time.monotonic_ns()}".encode()
    # xclip stays in the background as the owner until another client takes
    # over, and keeps the output it was given open: it gets none, or the wait
    # for that output to end would never end.
    if subprocess.run(["xclip", "-i", "-selection", selection], input=marker, stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL, timeout=10).returncode != 0:
        fail(f"xclip could not take the {selection} selection")
    if not wait_for(10, lambda: read_selection(selection) == marker):
        fail(f"the {selection} selection does not hold the marker")
    return marker


def changed_from(selection, marker):
    text = read_selection(selection)
    return text if text not in (None, marker) else None


def check_secret(selection, marker):
    """Waits for the selection to change from the marker; it must offer plain
    text marked secret, and nothing else. Returns the text."""
    text = wait_for(10, lambda: changed_from(selection, marker))
    if not text:
        fail(f"nothing came to the {selection} selection within 10 s")
    offered = set((read_selection(selection, "TARGETS") or b"").decode().split()) - PROTOCOL_TARGETS
    if HINT not in offered or not offered - {HINT} or not offered - {HINT} <= PLAIN_TEXT_TARGETS:
        fail(f"the {selection} selection offers {sorted(offered)}, not plain text and {HINT}")
    hint = read_selection(selection, HINT)
    if hint != b"secret":
        fail(f"{HINT} on the {selection} selection reads {hint!r}, not b'secret'")
    print(f"{NAME}:   {selection}: {' '.join(sorted(offered))}; {HINT} = secret", flush=True)
    return text.decode()


def check_password(text):
    if len(text) != int(LENGTH) or not set(text) <= SYMBOLS_MODE:
        fail(f"{text!r} is not a {LENGTH}-character password of the symbols mode")
    # Markdown would read these as emphasis; each has odds of about 1e-9 of not coming.
    if "*" not in text or "_" not in text:
        fail(f"the password {text!r} has no * or no _")


class Session:
    """The private Xvfb, the clipboard manager, the program; every process
    started here is ended here."""

    def __init__(self, program, xwindow, manager, layout):
        self.program, self.xwindow, self.manager_program = program, xwindow, manager
        with open(layout, encoding="utf-8") as file:
            table = json.load(file)
        self.client = table["client"]
        self.controls = {control["name"]: control for control in table["controls"]}
        self.directory = tempfile.mkdtemp(prefix="quillmark-clipboard.")
        self.processes = []
        self.window = None
        self.app = None

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
                                "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number.isdigit():
            fail("Xvfb reported no display")
        os.environ["DISPLAY"] = f":{number}"
        for variable in ("XAUTHORITY", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            os.environ.pop(variable, None)

    def start_manager(self):
        self.manager_log = os.path.join(self.directory, "manager.log")
        with open(self.manager_log, "w", encoding="utf-8") as log, \
                open(os.path.join(self.directory, "manager.err"), "w", encoding="utf-8") as errors:
            self.spawn([self.manager_program], stdout=log, stderr=errors)
        if not wait_for(10, lambda: "ready" in self.manager_lines()):
            fail("the clipboard manager did not start")

    def manager_lines(self):
        with open(self.manager_log, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()

    def spawn(self, command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                   **({"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL} | options))
        self.processes.append(process)
        return process

    def start_program(self):
        runtime = os.path.join(self.directory, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        environment = os.environ | {"QT_QPA_PLATFORM": "xcb", "XDG_RUNTIME_DIR": runtime}
        self.program_log = os.path.join(self.directory, "program.log")
        with open(self.program_log, "a", encoding="utf-8") as log:
            self.app = self.spawn([self.program], env=environment, stdout=log, stderr=log)
        self.window = wait_for(20, self.find_window)
        if not self.window:
            fail(f"no visible window '{TITLE}' within 20 s")
        geometry = dict(line.split("=", 1) for line in
                        run("xdotool", "getwindowgeometry", "--shell", self.window).stdout.decode().split())
        self.size = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))

    def find_window(self):
        if self.app.poll() is not None:
            fail(f"the program exited with status {self.app.returncode} before showing its window")
        for window in run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)).stdout.decode().split():
            if run(self.xwindow, "title", window).stdout.decode() == TITLE:
                return window
        return None

    def windows(self):
        return run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)).stdout.decode().split()

    def point(self, name, fx, fy):
        """A point of a control, given as fractions of its design rectangle, in window pixels."""
        control = self.controls[name]
        x = (control["x"] + fx * control["width"]) * self.size[0] / self.client[0]
        y = (control["y"] + fy * control["height"]) * self.size[1] / self.client[1]
        return str(round(x)), str(round(y))

    def click(self, name, fx=0.5, fy=0.5, button=1):
        if run("xdotool", "mousemove", "--window", self.window, *self.point(name, fx, fy),
               "click", str(button)).returncode != 0:
            fail(f"xdotool could not click {name}")

    def drag(self, name, start, end):
        """Presses the left button at one point of a control and lets go at another."""
        if run("xdotool", "mousemove", "--window", self.window, *self.point(name, *start), "mousedown", "1",
               "mousemove", "--window", self.window, *self.point(name, *end), "mouseup", "1").returncode != 0:
            fail(f"xdotool could not drag across {name}")

    def keys(self, *keys):
        if run("xdotool", "key", *keys).returncode != 0:
            fail(f"xdotool could not press {' '.join(keys)}")

    def type_length(self):
        self.click("textBox1")
        self.keys("ctrl+a")
        if run("xdotool", "type", "--delay", "20", LENGTH).returncode != 0:
            fail("xdotool could not type the length")

    def prepare_symbols_mode(self):
        """Letters, symbols, and a length of the user's own."""
        for name in ("checkBox2", "checkBox3", "radioButton6"):
            self.click(name)
        self.type_length()

    def press(self):
        """A new password; it is selected whole, and so in the primary selection, which gives it back."""
        self.click("button1")
        self.click("textBox2")
        marker = put_marker("primary")
        self.keys("ctrl+a")
        password = check_secret("primary", marker)
        check_password(password)
        return password

    def context_menu(self, accelerator):
        """Opens the output box's context menu and picks an entry by its accelerator key."""
        self.click("textBox2", button=3)
        if not wait_for(10, lambda: len(self.windows()) > 1):
            fail("no context menu came")
        self.keys(accelerator)
        if not wait_for(10, lambda: len(self.windows()) == 1):
            fail("the context menu did not close")

    def close_and_wait(self):
        if run(self.xwindow, "close", self.window).returncode != 0:
            fail("the close message could not be sent")
        try:
            status = self.app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("the program still runs 10 s after its window was closed")
        if status != 0:
            fail(f"the program exited with status {status}")

    def print_program_output(self):
        for name, log in (("program", getattr(self, "program_log", None)),
                          ("clipboard manager", os.path.join(self.directory, "manager.err"))):
            if log and os.path.exists(log) and os.path.getsize(log):
                with open(log, encoding="utf-8", errors="replace") as file:
                    print(f"--- {name} output ---\n{file.read()}", file=sys.stderr)

    def cleanup(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)


def every_way_out(session):
    step("start the program")
    session.start_program()
    session.prepare_symbols_mode()

    step("press; select all with Ctrl+A: the primary selection")
    password = session.press()

    for keys in ("ctrl+c", "ctrl+Insert"):
        step(f"copy with {keys}")
        marker = put_marker("clipboard")
        session.click("textBox2")
        session.keys("ctrl+a", keys)
        if check_secret("clipboard", marker) != password:
            fail(f"{keys} copied another text than the box shows")

    step("copy from the context menu")
    marker = put_marker("clipboard")
    session.click("textBox2")
    session.keys("ctrl+a")
    session.context_menu("c")
    if check_secret("clipboard", marker) != password:
        fail("the context menu's Copy copied another text than the box shows")

    step("select with the mouse: the primary selection")
    # A press inside the selection would start a drag; a click first drops it.
    session.click("textBox2", 0.9, 0.9)
    marker = put_marker("primary")
    session.drag("textBox2", (0.03, 0.04), (0.6, 0.04))
    selected = check_secret("primary", marker)
    if selected not in password:
        fail(f"the mouse selected {selected!r}, which is not part of the password")

    for way, cut in (("Ctrl+X", ("ctrl+x",)), ("Shift+Delete", ("shift+Delete",)), ("the context menu", None)):
        step(f"press again, and cut with {way}")
        password = session.press()
        marker = put_marker("clipboard")
        if cut:
            session.keys(*cut)
        else:
            session.context_menu("t")
        if check_secret("clipboard", marker) != password:
            fail(f"cutting with {way} gave another text than the box showed")

    step("press, copy: the password in both selections; close the window")
    password = session.press()
    marker = put_marker("clipboard")
    session.keys("ctrl+c")
    check_secret("clipboard", marker)
    seen = len(session.manager_lines())
    session.close_and_wait()
    asked = session.manager_lines()[seen:]
    if asked:
        fail(f"the program handed something over at exit: {asked}")
    for selection in ("clipboard", "primary"):
        if read_selection(selection) is not None:
            fail(f"the {selection} selection still gives text after the program ended")


def length_box_kept_password_withdrawn(session):
    step("start the program again")
    session.start_program()
    session.prepare_symbols_mode()
    session.press()

    step("copy the length box; select the password: the primary selection")
    put_marker("clipboard")
    session.click("textBox1")
    session.keys("ctrl+a", "ctrl+c")
    if not wait_for(10, lambda: read_selection("clipboard") == LENGTH.encode()):
        fail("the length box's copy did not come")
    offered = set(read_selection("clipboard", "TARGETS").decode().split()) - PROTOCOL_TARGETS
    if HINT in offered or not offered <= PLAIN_TEXT_TARGETS:
        fail(f"the length box's copy offers {sorted(offered)}, not Qt's plain text")
    primary = put_marker("primary")
    session.click("textBox2")
    session.keys("ctrl+a")
    check_secret("primary", primary)

    step("close: the manager is asked to keep the clipboard, and the password is gone already")
    seen = len(session.manager_lines())
    session.close_and_wait()
    asked = session.manager_lines()[seen:]
    expected = ["save asked; clipboard: program; primary: none", f"saved {LENGTH}"]
    if asked != expected:
        fail(f"the clipboard manager saw {asked}, not {expected}")
    if read_selection("clipboard") != LENGTH.encode():
        fail("the length box's copy did not outlive the program through the manager")
    if read_selection("primary") is not None:
        fail("the primary selection still gives text after the program ended")


def password_withdrawn_length_box_kept(session):
    step("start the program a third time")
    session.start_program()
    session.prepare_symbols_mode()
    session.press()

    step("copy the password; select the length box: the primary selection")
    marker = put_marker("clipboard")
    session.click("textBox2")
    session.keys("ctrl+a", "ctrl+c")
    check_secret("clipboard", marker)
    session.click("textBox1")
    session.keys("ctrl+a")
    if not wait_for(10, lambda: read_selection("primary") == LENGTH.encode()):
        fail("selecting the length box did not give the primary selection")

    step("close: the manager is asked to keep the clipboard, which the program has emptied")
    seen = len(session.manager_lines())
    session.close_and_wait()
    asked = session.manager_lines()[seen:]
    expected = ["save asked; clipboard: none; primary: program", "saved nothing"]
    if asked != expected:
        fail(f"the clipboard manager saw {asked}, not {expected}")
    if read_selection("clipboard") is not None:
        fail("the clipboard still gives text after the program ended")


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    program, xwindow, manager, layout = sys.argv[1:]
    for tool in ("Xvfb", "xdotool", "xclip"):
        if not shutil.which(tool):
            print(f"{NAME}: '{tool}' is not installed (tools/setup.sh installs it)", file=sys.stderr)
            return 1
    for helper in (xwindow, manager):
        if not helper or not os.access(helper, os.X_OK):
            print(f"{NAME}: the helper '{helper}' was not built (libxcb1-dev missing?)", file=sys.stderr)
            return 1

    session = Session(program, xwindow, manager, layout)
    try:
        step("start Xvfb and the clipboard manager")
        session.start_xvfb()
        session.start_manager()
        every_way_out(session)
        length_box_kept_password_withdrawn(session)
        password_withdrawn_length_box_kept(session)
    except (Failure, subprocess.TimeoutExpired) as error:
        print(f"{NAME}: FAILED at step '{current_step}': {error}", file=sys.stderr)
        session.print_program_output()
        return 1
    finally:
        session.cleanup()
    print(f"{NAME}: passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
