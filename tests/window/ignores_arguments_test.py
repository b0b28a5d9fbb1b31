#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Starts the built program once plainly and once with options Qt would act
on if it were handed the command line (another platform, right-to-left,
another style, a tiny geometry, a session to restore), plus --help. The
program takes no options, so the second start must look and work exactly
as the first: same title, same size, the same pixels, a 16-character
password from the preset 16 at its usual place, and exit status 0.
"""

from pathlib import Path

from windowdriver import Session, fail, main, say, step

HOSTILE = ["-platform", "nonexistent", "-reverse", "-style", "windows", "-geometry", "10x10+0+0", "--help",
           "-session", "x"]
# Six equal reads in a row, so a frame not yet painted cannot pass for the
# finished window.
SETTLED_READS = 6


def test(program, helper, layout):
    step("start Xvfb")
    with Session(program, helper, layout) as session:
        step("start the program without arguments and read its settled pixels")
        session.start()
        plain_size = (session.width, session.height)
        plain = session.settled(SETTLED_READS)

        step("close the plain start and wait for it to exit with status 0")
        session.close()

        step(f"start the program with: {' '.join(HOSTILE)}")
        session.start(args=HOSTILE)

        step("check that the program was given the arguments")
        given = Path(f"/proc/{session.pid}/cmdline").read_bytes().split(b"\0")[1:-1]
        if [argument.decode() for argument in given] != HOSTILE:
            fail(f"the program runs with {given}, not {HOSTILE}")

        step("compare the window with the plain start")
        if (session.width, session.height) != plain_size:
            fail(f"the window is {session.width}x{session.height}, a plain start {plain_size[0]}x{plain_size[1]}")
        if session.settled(SETTLED_READS) != plain:
            fail("the window looks different from a plain start: style or direction changed")

        session.preset_password(16)

        step("close the window and wait for the program to exit with status 0")
        session.close()
    say("passed")


main(test)
