# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The program's processor time, read from /proc, and waiting for it to
fall quiet."""

import os
import time
from pathlib import Path

from .script import fail


class Sampling:
    """How busy the program of the session is."""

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
                fail(f"the program was still busy after {seconds} s")
