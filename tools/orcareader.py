# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Runs the Orca screen reader beside the program in a windowdriver
Session and reads what it says from its debug log: Orca writes a
"SPEECH OUTPUT: '...'" line for everything it hands to speech-dispatcher,
which speaks through espeak-ng into ALSA's null device. Orca, its settings
and speech-dispatcher's are private to the session: a fresh settings folder,
a speechd.conf of the session's own with Russian as its default language.

Orca hears modifier combinations reliably only as separate key down, key
and key up events (chord), and needs a window manager: without one the
focus goes nowhere after a dialog closes.
"""

import os
import re
import signal
import subprocess
import time

from windowdriver import fail, need, wait_for

# The utterance, which may span lines, then the voice Orca gives it, if any
# (Orca 51 spreads it over indented lines); the entry ends where the log's
# next entry (a time) or continuation (18 blanks) begins. Or a piece of
# say-all, which Orca hands to speech-dispatcher without a SPEECH OUTPUT
# entry: the text it reads of an object, from offset to offset (Orca 43
# and 48, then Orca 51).
SPEECH = re.compile(r" - (?:SPEECH OUTPUT: '(.*?)'(?: ?(?:\{[^\n]*(?:\n {18}[^\n]*)*\}|None))?"
                    r"|(?:DEFAULT:? )?SAY ALL: [^\n]*? '(.*?)' \(\d+-\d+, current: \d+\)"
                    r"|SAY ALL PRESENTER: Speaking \(contents\): [^\n]*?\]'(.*?)' \(\d+ - \d+\))"
                    r"\n(?=\d\d:\d\d:\d\d\.\d+ - | {18}|\Z)", re.DOTALL)

SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
DefaultLanguage "ru"
LogLevel 1
"""

# Orca opens its debug file block-buffered; the test reads it as it grows.
SITECUSTOMIZE = """\
import builtins
import os

_log = os.environ.get("QUILLMARK_ORCA_LOG")
_open = builtins.open


def _line_buffered(file, mode="r", *args, **kwargs):
    if _log and file == _log and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered
"""


# Orca refuses to start beside another Orca of the same user, and with
# --replace kills it, a person's own screen reader too: it finds them with
# pgrep, so in a PID namespace of its own, with a /proc of its own, it finds
# none; --kill-child ends Orca with unshare. A user other than root needs a
# user namespace for that, in which it stays itself, and in which no mount
# reaches back out. Root has none in a chroot (tools/debian-root.sh), where
# unshare's --mount-proc fails too, as / is no mount point: there /proc
# alone is made private before the new one goes over it.
if os.getuid() == 0:
    ISOLATED = ["unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation", "unchanged", "--", "sh",
                "-euc", 'mount --make-rprivate /proc && mount -t proc proc /proc && exec "$@"', "sh"]
else:
    ISOLATED = ["unshare", "--map-current-user", "--pid", "--fork", "--kill-child", "--mount-proc", "--"]


class Orca:
    """Orca on the session's display and buses; start() after the session's
    start_buses(), before the program, which PROGRAM_ENV starts in Russian."""

    # Qt takes the program's regional settings from LANG itself, so the
    # figures read as a Russian user's do («53,2», «1 000 000») though the
    # machine may lack the locale.
    PROGRAM_ENV = {"LANG": "ru_RU.UTF-8"}

    def __init__(self, session):
        self.session = session
        self.dir = session.dir / "orca"
        self.log = self.dir / "debug.out"
        self.read = 0  # how many utterances heard() and quiet() have taken
        self.process = None

    @staticmethod
    def version():
        """Orca's version, such as "43.1" (Orca 48 says "Orca version 48.1,
        AT-SPI2 version: 2.56.2")."""
        done = subprocess.run(["orca", "--version"], capture_output=True, text=True, timeout=30)
        found = re.search(r"\b\d+\.\d+\b", done.stdout)
        if not found:
            fail(f"'orca --version' said '{done.stdout.strip()}'")
        return found.group()

    def start(self):
        need("orca", "speech-dispatcher", "espeak-ng", "openbox", "unshare", "xkbcomp")
        session = self.session
        config, prefs, python = self.dir / "config", self.dir / "prefs", self.dir / "python"
        for folder in (config / "speech-dispatcher", prefs, python):
            folder.mkdir(parents=True)
        (config / "speech-dispatcher" / "speechd.conf").write_text(SPEECHD_CONF)
        (python / "sitecustomize.py").write_text(SITECUSTOMIZE)
        session.env.update({
            "HOME": str(self.dir), "XDG_CONFIG_HOME": str(config), "XDG_DATA_HOME": str(self.dir / "data"),
            "XDG_CACHE_HOME": str(self.dir / "cache"),
            # Orca's words in Russian: gettext goes by LANGUAGE first, also under
            # the C locale, which every machine has (speech-dispatcher ends
            # under a locale the machine lacks).
            "LANG": "C.UTF-8", "LANGUAGE": "ru"})
        session.service("openbox", "openbox", "--sm-disable")
        self._keypad_plus_alone()
        speechd = config / "speech-dispatcher"
        session.service("speechd", "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                        str(speechd), "--log-dir", str(speechd))
        socket = session.runtime / "speech-dispatcher" / "speechd.sock"
        wait_for(socket.is_socket, 15, lambda: "speech-dispatcher did not start: " + session.log("speechd")[-500:])
        env = {**session.env, "PYTHONPATH": str(python), "QUILLMARK_ORCA_LOG": str(self.log)}
        with open(session.dir / "orca.log", "wb") as output:
            self.process = subprocess.Popen(
                [*ISOLATED, "orca", "--user-prefs", str(prefs), "--debug-file", str(self.log)], env=env,
                stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
        # Ready once it has spoken its greeting.
        wait_for(lambda: self.speech() or self.ended(), 30, lambda: "Orca said nothing within 30 s of its start: "
                 + self.debug_tail())
        if self.ended():
            fail("Orca ended at its start: " + session.log("orca")[-1000:])

    def _keypad_plus_alone(self):
        """KP_Add (say-all) as the one symbol of its key: where the key also
        holds XF86Next_VMode (xkeyboard-config on Debian testing), xdotool
        presses Alt with it."""
        display = self.session.env["DISPLAY"]
        keymap = self.session._x("xkbcomp", "-xkb", display, "-")
        single = re.sub(r"key <KPAD> \{[^}]*\};", "key <KPAD> { [ KP_Add ] };", keymap)
        if single != keymap:
            done = subprocess.run(["xkbcomp", "-w", "0", "-", display], input=single, text=True, env=self.session.env,
                                  capture_output=True, timeout=30)
            if done.returncode != 0:
                fail(f"xkbcomp could not load the keymap: {done.stderr[-500:]}")

    def debug_tail(self, size=3000):
        try:
            return self.log.read_text(encoding="utf-8", errors="replace")[-size:]
        except OSError:
            return "(no debug file)"

    def ended(self):
        return self.process.poll() is not None

    def speech(self):
        """Everything Orca has said, utterance by utterance."""
        try:
            text = self.log.read_text(encoding="utf-8", errors="replace")
        except OSError:
            return []
        return ["".join(parts) for parts in SPEECH.findall(text)]

    def heard(self, expected=(), settle=1.0, seconds=15):
        """What Orca says from now on: waits until its words match every
        pattern of expected, or with none expected for its first words, and
        then for settle seconds of silence. Fails when time is up."""
        start = self.read

        def said():
            lines = self.speech()[start:]
            joined = " | ".join(lines)
            return lines and all(re.search(pattern, joined) for pattern in expected)

        wait_for(said, seconds, lambda: f"Orca said {self.speech()[start:] or 'nothing'} within {seconds} s"
                 + (f", without {[p for p in expected if not re.search(p, ' | '.join(self.speech()[start:]))]}"
                    if expected else ""))
        return self.quiet(settle)

    def quiet(self, settle=1.0, seconds=30):
        """What Orca has said since the last call, once it has been silent
        for settle seconds; it may have said nothing. Fails when it is still
        talking after seconds."""
        start, count = self.read, len(self.speech())
        deadline = time.monotonic() + seconds
        while True:
            time.sleep(settle)
            now = len(self.speech())
            if now == count:
                break
            if time.monotonic() > deadline:
                self.read = now
                fail(f"Orca did not fall silent within {seconds} s; its last words: {self.speech()[-5:]}")
            count = now
        lines = self.speech()[start:]
        self.read = start + len(lines)
        return lines

    def skip(self):
        """Forgets what was said so far."""
        self.read = len(self.speech())

    def chord(self, keys):
        """Presses keys such as "ctrl+a" as key down, key, key up."""
        *modifiers, key = keys.split("+")
        session = self.session
        for modifier in modifiers:
            session._x("xdotool", "keydown", modifier)
        try:
            # Orca takes the modifier's state from its own event, which may
            # come after the key's when they follow at once.
            time.sleep(0.2 if modifiers else 0)
            session._x("xdotool", "key", key)
        finally:
            for modifier in reversed(modifiers):
                session._x("xdotool", "keyup", modifier)

    def stop(self):
        """Ends Orca: it may take 20 s to end on SIGTERM, so it gets 3."""
        if self.process is None:
            return
        for number in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, number)
                self.process.wait(3)
                break
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        self.process.wait()
        self.process = None
