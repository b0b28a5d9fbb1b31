# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Drives the Windows program's real window under Wine as a person would:
real pointer and key events from xdotool on the X display Wine draws on,
aimed at controls by the layout table (layout.json) scaled to the client
area that Win32 reports. What X11 cannot tell, the client rectangle, the
window's DPI and the clipboard's formats, comes from winprobe, a small
Win32 program run under Wine beside it.

tools/windows/test.sh gives the display and the Wine prefix. Without a
window manager, Wine draws no frame: the X window is the client area, and
screen pixels are the X root's.
"""

import json
import os
import re
import signal
import struct
import subprocess
import sys
import time
import zlib
from pathlib import Path

from windowdriver.input import SPOTS
from windowdriver.script import Failure, fail, run, say, step, wait_for

# Wine can take half a minute to start again after its server ended.
TIMEOUT = 60
DOUBLE_CLICK_DELAY_MS = 80

# The formats Windows itself adds to a plain-text copy: the text in the
# other code pages and its locale, and OLE's own record of the data object.
SYSTEM_FORMATS = {"CF_TEXT", "CF_OEMTEXT", "CF_LOCALE", "DataObject", "Ole Private Data",
                  "Wine Marshalled DataObject"}

# What the tests take from here, the shared steps included.
__all__ = ["SYSTEM_FORMATS", "Session", "check_password", "desktop_dpi", "fail", "main", "say", "step"]


def check_password(password, length, allowed, required=()):
    """Fails unless password has length characters, all from allowed, and
    at least one of each string in required."""
    if len(password) != length:
        fail(f"the password {password!r} has {len(password)} characters, not {length}")
    if stray := set(password) - set(allowed):
        fail(f"the password {password!r} has {''.join(sorted(stray))!r}, outside {allowed!r}")
    for group in required:
        if not set(password) & set(group):
            fail(f"the password {password!r} has none of {group!r}")


def main(body):
    """Runs body(bin_dir, probe, layout) from the command line ctest gives:
    the folder of quillmark.exe, winprobe.exe and layout.json."""
    script = Path(sys.argv[0]).name
    if len(sys.argv) != 4:
        sys.exit(f"usage: {script} BIN_DIR WINPROBE_EXE LAYOUT_JSON")
    name = script.removesuffix("_test.py")

    def pictured(*args):
        try:
            body(*args)
        except (Failure, subprocess.TimeoutExpired):
            _screen_at_failure(Path(sys.argv[1]).parent / f"{name}_failure.png")
            raise
        say("passed")

    run(name, pictured, *sys.argv[1:])


def _screen_at_failure(path):
    """The whole screen as it was when a step failed, for a person to see."""
    try:
        width, height, rgb = _xwd_pixels(_run("xwd", "-silent", "-root").stdout)
        _write_png(path, width, height, rgb)
        say(f"the screen then: {path}")
    except (Failure, OSError, subprocess.TimeoutExpired, struct.error) as error:
        say(f"no picture of the screen: {error}")


def _run(*command, check=True):
    done = subprocess.run(command, capture_output=True, timeout=TIMEOUT)
    if check and done.returncode != 0:
        fail(f"'{' '.join(map(str, command))}' ended with {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done


def _unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m[1], m[1]), text)


class Clipboard:
    """What winprobe read off the clipboard: the formats in their order, by
    name, with their values (text for CF_UNICODETEXT, else hex bytes)."""

    def __init__(self, listing):
        self.formats = {}
        for line in listing.splitlines():
            number, name, value = line.split("\t", 2)
            self.formats[name] = _unescape(value) if name == "CF_UNICODETEXT" else value

    @property
    def text(self):
        return self.formats.get("CF_UNICODETEXT")


DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def desktop_dpi(dpi=None):
    """Sets the desktop's DPI (LogPixels) to dpi, or removes the setting for
    Wine's default of 96; returns the value it had, or None. Wine reads it
    when it starts, so this ends Wine's processes and server, as Windows
    takes a new DPI at the next sign-in."""
    query = _run("wine", "reg", "query", DESKTOP_KEY, "/v", "LogPixels", check=False).stdout.decode(errors="replace")
    found = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)", query)
    if dpi is None:
        _run("wine", "reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f", check=False)
    else:
        _run("wine", "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    _run("wineserver", "-k", check=False)
    _run("wineserver", "-w")
    # Started by the next Wine program, the server and Wine's services
    # would keep its output pipes open, and a run that reads them to their
    # end would wait for good: they start here, with none (as in
    # tools/windows/test.sh).
    for command in (["wineserver", "-p"], ["wine", "wineboot"]):
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT, check=True)
    return int(found[1], 16) if found else None


class Session:
    """quillmark.exe under Wine, from its own folder as installed; ended
    as a user ends it if it still runs at the end, else killed."""

    def __init__(self, bin_dir, probe, layout):
        self.bin_dir = Path(bin_dir)
        self.probe_exe = probe
        table = json.loads(Path(layout).read_text(encoding="utf-8"))
        self.design = tuple(table["client"])
        self.title = table["window"]["title"]
        self.controls = {row["name"]: row for row in table["controls"]}
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(["wine", "quillmark.exe"], cwd=self.bin_dir, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
        self.measure()
        return self

    def __exit__(self, kind, error, trace):
        if self.running():
            self.probe("close", self.title, check=False)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        return False

    def running(self):
        return self.process is not None and self.process.poll() is None

    def probe(self, *arguments, check=True):
        return _run("wine", self.probe_exe, *arguments, check=check).stdout.decode()

    # --- the window --------------------------------------------------------

    def measure(self, seconds=30):
        """Waits for the window and takes its client rectangle in screen
        pixels and its DPI: (x, y, width, height, dpi)."""

        def shown():
            if not self.running():
                fail(f"the program ended with {self.process.returncode}: {self.process.stderr.read().decode()}")
            return self.probe("client", self.title, check=False).split()

        self.x, self.y, self.width, self.height, self.dpi = map(int, wait_for(shown, seconds, "no window came"))
        return self.x, self.y, self.width, self.height, self.dpi

    def await_closed(self, seconds=10):
        wait_for(lambda: not self.running(), seconds, f"the program still runs {seconds} s after the window closed")

    def x_window(self):
        found = _run("xdotool", "search", "--onlyvisible", "--name", f"^{self.title}$").stdout.split()
        if len(found) != 1:
            fail(f"{len(found)} X windows are titled {self.title}")
        return found[0].decode()

    def screenshot(self, path):
        """The client area as a PNG file, from the X server's own pixels."""
        xwd = _run("xwd", "-silent", "-id", self.x_window()).stdout
        width, height, rgb = _xwd_pixels(xwd)
        _write_png(path, width, height, rgb)

    # --- the pointer and the keyboard ----------------------------------------

    def point(self, control, spot="middle", dx=0):
        """A spot of a control, dx design pixels on, in screen pixels."""
        if control not in self.controls:
            fail(f"no control '{control}' in the layout table")
        row = self.controls[control]
        x, y = SPOTS[spot](row["width"], row["height"])
        return (self.x + round((row["x"] + x + dx) * self.width / self.design[0]),
                self.y + round((row["y"] + y) * self.height / self.design[1]))

    def click(self, control, spot="middle", times=1, dx=0):
        if not self.running():
            fail("the program is no longer running")
        x, y = self.point(control, spot, dx)
        _run("xdotool", "mousemove", "--sync", str(x), str(y))
        _run("xdotool", "click", "--repeat", str(times), "--delay", str(DOUBLE_CLICK_DELAY_MS), "1")

    def choose(self, control):
        self.click(control, "indicator")

    def preset(self, length):
        return next(name for name, row in self.controls.items() if row["presetLength"] == length)

    def key(self, *keys):
        _run("xdotool", "key", "--delay", "60", *keys)

    def type(self, text):
        _run("xdotool", "type", "--delay", "40", text)

    # --- the clipboard -------------------------------------------------------

    def clipboard(self):
        return Clipboard(self.probe("clipboard"))

    def mark(self):
        """Puts a marker of the test's own on the clipboard, so that a copy
        that never happens cannot pass off an earlier one."""
        marker = f"quillmark-marker-{time.monotonic_ns()}"
        self.probe("put", marker)
        wait_for(lambda: self.clipboard().text == marker, 10, "the clipboard does not hold the marker")
        return marker

    def await_copy(self, marker):
        """The clipboard once it holds something other than the marker."""
        return wait_for(lambda: (board := self.clipboard()).text != marker and board, 10,
                        "nothing new came to the clipboard within 10 s")

    def copy(self, control="textBox2", spot="first_line"):
        """Clicks a text control, selects all, copies: the clipboard then."""
        marker = self.mark()
        self.click(control, spot)
        self.key("ctrl+a", "ctrl+c")
        return self.await_copy(marker)

    def press_and_copy(self):
        self.click("button1")
        return self.copy().text


def _xwd_pixels(data):
    """Width, height and RGB rows of an xwd dump of a 24- or 32-bit visual."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, line_bytes, colours = fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[15], fields[16], fields[17]
    byte_order = "<" if fields[7] == 0 else ">"
    if bits_per_pixel != 32:
        fail(f"xwd gave {bits_per_pixel} bits a pixel, not 32")
    pixels = data[header_size + 12 * colours:]

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(mask) for mask in (red_mask, green_mask, blue_mask)]
    rgb = bytearray()
    for row in range(height):
        line = pixels[row * line_bytes:row * line_bytes + 4 * width]
        for (value,) in struct.iter_unpack(byte_order + "I", line):
            rgb += bytes((value >> bits) & 0xFF for bits in shifts)
    return width, height, bytes(rgb)


def _write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = b"".join(b"\0" + rgb[row * 3 * width:(row + 1) * 3 * width] for row in range(height))
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
