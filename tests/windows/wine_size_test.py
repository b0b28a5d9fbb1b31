#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""The Windows program's client area under Wine at the desktop's 96 and
144 DPI: the window knows the DPI it is shown at, and its client area is
the design's 303 × 440 pixels scaled by DPI / 96, rounded to the pixel.
A picture of each goes to the build folder, wine_size_DPI.png, for a
person to look at; a press in it shows the password's place.
"""

from pathlib import Path

from winedriver import Session, desktop_dpi, fail, main, say, step

DPIS = (96, 144)


def test(bin_dir, probe, layout):
    before = desktop_dpi()
    try:
        for dpi in DPIS:
            step(f"the desktop at {dpi} DPI: start, measure, press, take a picture")
            desktop_dpi(dpi)
            with Session(bin_dir, probe, layout) as session:
                x, y, width, height, shown_dpi = session.measure()
                say(f"  client area {width} × {height} at {x}, {y}; the window's DPI {shown_dpi}")
                session.choose(session.preset(16))
                session.click("button1")
                picture = Path(bin_dir).parent / f"wine_size_{dpi}.png"
                session.screenshot(picture)
                say(f"  picture: {picture}")
                if shown_dpi != dpi:
                    fail(f"the window is at {shown_dpi} DPI, not {dpi}")
                scale = dpi / 96
                expected = [design * scale for design in session.design]
                if any(abs(actual - wanted) > 1 for actual, wanted in zip((width, height), expected)):
                    fail(f"the client area is {width} × {height}, not {expected[0]:g} × {expected[1]:g}")
                password = session.copy().text
                if len(password) != 16:
                    fail(f"the press at {dpi} DPI made {password!r}")
    finally:
        desktop_dpi(before)


main(test)
