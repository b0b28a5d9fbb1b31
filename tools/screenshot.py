#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Takes a picture of the program's window alone, on a private Xvfb.

The program is build/app/quillmark, or $QUILLMARK if set; the window helper
and the layout table are taken from the same build tree.
"""

import argparse
import os
import struct
import sys
import zlib
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from windowdriver import Session, fail, run, say, step, wait_for  # noqa: E402

ROOT = Path(__file__).resolve().parents[1]


def png(image):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = 3 * image.width
    # Each row starts with its filter type, 0 for none.
    rows = b"".join(b"\0" + image.rgb[y * stride:(y + 1) * stride] for y in range(image.height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def shows_text(session, control):
    # Dark pixels inside the control's frame: the black of its text.
    pixels = session.grab().region(*session.rect(control, inset=3))
    return min(r * 299 + g * 587 + b * 114 for r, g, b in pixels) < 128 * 1000


def take(filled, output):
    program = Path(os.environ.get("QUILLMARK", ROOT / "build/app/quillmark"))
    build = program.resolve().parents[1]
    step("start Xvfb")
    with Session(program, build / "tests/window/quillmark_xwindow", build / "ui/layout.json") as session:
        step("start the program and wait for its window")
        session.start()
        if filled:
            step("click the preset 16, 'Использовать буквы' and 'Сгенерировать'")
            session.choose(session.preset(16))
            session.choose("checkBox2")
            session.click("button1")
            step("wait for the password in the output box")
            wait_for(lambda: shows_text(session, "textBox2"), 10, "no password appeared in the output box within 10 s")
        step("wait for the window to settle")
        image = session.settled(2)
        step(f"write {output}")
        try:
            output.parent.mkdir(parents=True, exist_ok=True)
            output.write_bytes(png(image))
        except OSError as error:
            fail(f"cannot write {output}: {error}")
    say(f"wrote {output} ({image.width}x{image.height})")


parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("--filled", action="store_true",
                    help="first choose 16, 'Использовать буквы' and press 'Сгенерировать' with real clicks")
parser.add_argument("output", nargs="?", metavar="OUTPUT.png", type=Path, default=ROOT / "docs/screenshot.png",
                    help="where the PNG goes; docs/screenshot.png by default")
options = parser.parse_args()
run("screenshot", take, options.filled, options.output)
