#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

"""Draws the Quillmark icon and writes ui/resources/quillmark.ico, the
window's (one 256x256 PNG), and quillmark.svg, the same picture as shapes,
from which the build renders the menu icons at every size.

Standard library only, so the artwork can be rebuilt on any machine that has
Python 3. The output is byte-for-byte the same on every run: no timestamps,
fixed zlib level, and the picture is pure arithmetic on pixel coordinates.

    python3 tools/make_icon.py
"""

import math
import struct
import zlib
from pathlib import Path

SIZE = 256
ROOT = Path(__file__).resolve().parent.parent
OUT_DIR = ROOT / "ui" / "resources"

# Background gradient, top-left to bottom-right.
DEEP_BLUE = (22, 42, 118)
TEAL = (16, 150, 150)
INK = (250, 252, 255)


# --- signed distance helpers (negative inside, in pixels) -------------------

def sd_round_box(px, py, cx, cy, half, radius):
    qx = abs(px - cx) - half + radius
    qy = abs(py - cy) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def sd_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


def sd_tapered(px, py, ax, ay, ra, bx, by, rb):
    """Capsule whose radius runs from ra at a to rb at b (approximate)."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    t = ((px - ax) * dx + (py - ay) * dy) / (length * length)
    t = min(max(t, 0.0), 1.0)
    d = math.hypot(px - ax - dx * t, py - ay - dy * t)
    # Dividing by the slope factor keeps the edge width right on the flanks.
    slope = (ra - rb) / length
    return (d - (ra + (rb - ra) * t)) / math.sqrt(1.0 + slope * slope)


def coverage(d):
    """Analytic one-pixel-wide edge from a distance at the pixel centre."""
    return min(max(0.5 - d, 0.0), 1.0)


# --- the emblem -------------------------------------------------------------

# The quill is laid out in its own frame (u along the shaft towards the tip,
# v across it), then turned so the tip leans to the upper right.
QUILL_ANGLE = math.radians(42.0)   # lean of the shaft from vertical
QUILL_BASE = (100.0, 122.0)         # where the vane ends and the barrel begins
VANE_HALF = 60.0                   # half the vane length along u
OUTER_BULGE = 36.0                 # how far the outer edge bows out
INNER_BULGE = -4.0                 # inner edge bows slightly the other way
SHAFT_BULGE = 10.0


def circle_through_tips(half, bulge):
    """Centre offset and radius of a circle through (0,±half) bulging by bulge."""
    # The centre sits at u = half, v = -p, and bulge = r - p.
    p = (half * half - bulge * bulge) / (2.0 * bulge)
    return p, p + bulge


OUTER_P, OUTER_R = circle_through_tips(VANE_HALF, OUTER_BULGE)
INNER_P, INNER_R = circle_through_tips(VANE_HALF, INNER_BULGE)
SHAFT_P, SHAFT_R = circle_through_tips(VANE_HALF, SHAFT_BULGE)

# Notches cut into the outer edge, as (u position, depth); they make the
# shape read as a feather rather than a leaf.
NOTCHES = ((78.0, 16.0), (40.0, 14.0))

BARREL_LENGTH = 40.0


def to_quill_frame(x, y):
    bx, by = QUILL_BASE
    dx, dy = x - bx, by - y            # y grows downwards on screen
    s, c = math.sin(QUILL_ANGLE), math.cos(QUILL_ANGLE)
    u = dx * s + dy * c
    v = dx * c - dy * s
    return u, v


def sd_quill(x, y):
    u, v = to_quill_frame(x, y)
    cu = u - VANE_HALF
    # The vane lies between the outer and inner arcs; the rotation is rigid,
    # so distances in the frame are screen distances.
    outer = math.hypot(cu, v + OUTER_P) - OUTER_R
    # A negative bulge puts the inner circle on the far side, so the vane is
    # the lens inside both circles instead of the crescent between them.
    inner = math.hypot(cu, v + INNER_P) - abs(INNER_R)
    if INNER_BULGE > 0:
        inner = -inner
    vane = max(outer, inner)
    for nu, depth in NOTCHES:
        # A thin wedge from the outer edge slanting back towards the barrel,
        # like barbs split apart.
        edge = math.sqrt(OUTER_R * OUTER_R - (nu - VANE_HALF) ** 2) - OUTER_P
        cut = sd_tapered(u, v, nu + 3.0, edge + 4.0, 3.0,
                         nu - depth * 0.9, edge - depth, 0.5)
        vane = max(vane, -cut)
    # The shaft is cut out of the vane so the feather keeps its spine when small.
    shaft = abs(math.hypot(cu, v + SHAFT_P) - SHAFT_R) - 2.2
    shaft = max(shaft, -u - 1.0, u - 2.0 * VANE_HALF + 14.0)
    vane = max(vane, -shaft)
    # The barrel runs on from the bottom of the vane to a sharp nib.
    barrel = sd_tapered(u, v, 8.0, 0.0, 4.6, -BARREL_LENGTH, -2.0, 0.4)
    return min(vane, barrel)


# Three bold asterisks, the universal mark of a hidden password.
STAR_Y = 194.0
STAR_XS = (72.0, 128.0, 184.0)
STAR_ARM = 16.0
STAR_HALF_WIDTH = 4.6
STAR_ARMS = [(math.sin(math.radians(a)), -math.cos(math.radians(a)))
             for a in (0.0, 60.0, 120.0)]


def sd_stars(x, y):
    best = 1e9
    for sx in STAR_XS:
        if abs(x - sx) > STAR_ARM + 4.0 or abs(y - STAR_Y) > STAR_ARM + 4.0:
            continue
        for ax, ay in STAR_ARMS:
            d = sd_segment(x, y, sx - ax * STAR_ARM, STAR_Y - ay * STAR_ARM,
                           sx + ax * STAR_ARM, STAR_Y + ay * STAR_ARM)
            best = min(best, d - STAR_HALF_WIDTH)
    return best


# --- rendering --------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t


def render():
    rows = []
    centre = SIZE / 2.0
    for j in range(SIZE):
        row = bytearray()
        y = j + 0.5
        for i in range(SIZE):
            x = i + 0.5
            alpha = coverage(sd_round_box(x, y, centre, centre, 120.0, 46.0))
            if alpha <= 0.0:
                row += b"\0\0\0\0"
                continue
            t = min(max((x + y - 16.0) / (2.0 * SIZE - 32.0), 0.0), 1.0)
            colour = [lerp(DEEP_BLUE[k], TEAL[k], t) for k in range(3)]
            # A soft light pool behind the quill lifts it off the gradient.
            glow = max(0.0, 1.0 - math.hypot(x - 140.0, y - 96.0) / 120.0)
            colour = [lerp(c, 255.0, 0.10 * glow * glow) for c in colour]
            ink = max(coverage(sd_quill(x, y)), coverage(sd_stars(x, y)))
            colour = [lerp(colour[k], INK[k], ink) for k in range(3)]
            row += bytes(int(round(c)) for c in colour)
            row.append(int(round(alpha * 255.0)))
        rows.append(bytes(row))
    return rows


# --- PNG and ICO ------------------------------------------------------------

def unfiltered_rows(rows):
    """Every row with filter type None. Unfiltering is most of the cost of
    decoding the picture when the window starts; the file grows by 2 KiB."""
    return b"".join(b"\0" + row for row in rows)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode_png(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(unfiltered_rows(rows), 9))
            + png_chunk(b"IEND", b""))


def encode_ico(png):
    # One 256x256 entry (stored as 0 in the byte fields) holding the PNG as is.
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), 6 + 16)
    return icondir + entry + png


# --- SVG ----------------------------------------------------------------------

def number(value):
    return f"{value:.3f}".rstrip("0").rstrip(".")


def tapered_outline(ax, ay, ra, bx, by, rb):
    """Path of the hull of two circles, what sd_tapered measures from."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    dx, dy = dx / length, dy / length
    k = (ra - rb) / length
    side = math.sqrt(1.0 - k * k)
    points = []
    for sign in (1.0, -1.0):
        nx, ny = k * dx - sign * side * dy, k * dy + sign * side * dx
        points.append(((ax + ra * nx, ay + ra * ny), (bx + rb * nx, by + rb * ny)))
    (a1, b1), (a2, b2) = points
    p = number
    return (f"M{p(a1[0])},{p(a1[1])} L{p(b1[0])},{p(b1[1])} "
            f"A{p(rb)},{p(rb)} 0 0 0 {p(b2[0])},{p(b2[1])} L{p(a2[0])},{p(a2[1])} "
            f"A{p(ra)},{p(ra)} 0 1 0 {p(a1[0])},{p(a1[1])} Z")


def arc_point(p_offset, radius, u):
    """Point at u on a circle through the vane's tips (see circle_through_tips)."""
    return u, math.sqrt(radius * radius - (u - VANE_HALF) ** 2) - p_offset


def encode_svg():
    p = number
    s, c = math.sin(QUILL_ANGLE), math.cos(QUILL_ANGLE)
    # The quill's frame as a transform: x = bx + u·sin + v·cos, y = by − u·cos + v·sin.
    frame = f"matrix({p(s)} {p(-c)} {p(c)} {p(s)} {p(QUILL_BASE[0])} {p(QUILL_BASE[1])})"
    tip = 2.0 * VANE_HALF
    vane = (f"M0,0 A{p(OUTER_R)},{p(OUTER_R)} 0 0 0 {p(tip)},0 "
            f"A{p(abs(INNER_R))},{p(abs(INNER_R))} 0 0 0 0,0 Z")
    notches = []
    for nu, depth in NOTCHES:
        edge = math.sqrt(OUTER_R * OUTER_R - (nu - VANE_HALF) ** 2) - OUTER_P
        notches.append(tapered_outline(nu + 3.0, edge + 4.0, 3.0, nu - depth * 0.9, edge - depth, 0.5))
    shaft_from = arc_point(SHAFT_P, SHAFT_R, -1.0)
    shaft_to = arc_point(SHAFT_P, SHAFT_R, tip - 14.0)
    shaft = (f"M{p(shaft_from[0])},{p(shaft_from[1])} "
             f"A{p(SHAFT_R)},{p(SHAFT_R)} 0 0 0 {p(shaft_to[0])},{p(shaft_to[1])}")
    barrel = tapered_outline(8.0, 0.0, 4.6, -BARREL_LENGTH, -2.0, 0.4)
    arms = []
    for sx in STAR_XS:
        for ax, ay in STAR_ARMS:
            arms.append(f"M{p(sx - ax * STAR_ARM)},{p(STAR_Y - ay * STAR_ARM)} "
                        f"L{p(sx + ax * STAR_ARM)},{p(STAR_Y + ay * STAR_ARM)}")
    # The light pool falls off with the square of the distance, as in render().
    glow_stops = "".join(
        f'<stop offset="{p(o)}" stop-color="#fff" stop-opacity="{p(0.10 * (1.0 - o) ** 2)}"/>'
        for o in (0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0))
    ink = "#{:02x}{:02x}{:02x}".format(*INK)
    edge = 128.0 - 120.0
    side = 240.0
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by tools/make_icon.py from the geometry that draws the window icon. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <linearGradient id="ground" gradientUnits="userSpaceOnUse" x1="{p(edge)}" y1="{p(edge)}" x2="{p(edge + side)}" y2="{p(edge + side)}">
      <stop offset="0" stop-color="#{DEEP_BLUE[0]:02x}{DEEP_BLUE[1]:02x}{DEEP_BLUE[2]:02x}"/>
      <stop offset="1" stop-color="#{TEAL[0]:02x}{TEAL[1]:02x}{TEAL[2]:02x}"/>
    </linearGradient>
    <radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="140" cy="96" r="120">{glow_stops}</radialGradient>
    <mask id="barbs" maskUnits="userSpaceOnUse" x="-60" y="-60" width="240" height="120">
      <path d="{vane}" fill="#fff"/>
      <path d="{" ".join(notches)}" fill="#000"/>
      <path d="{shaft}" fill="none" stroke="#000" stroke-width="4.4"/>
    </mask>
  </defs>
  <rect x="{p(edge)}" y="{p(edge)}" width="{p(side)}" height="{p(side)}" rx="46" fill="url(#ground)"/>
  <rect x="{p(edge)}" y="{p(edge)}" width="{p(side)}" height="{p(side)}" rx="46" fill="url(#glow)"/>
  <g transform="{frame}" fill="{ink}">
    <path d="{vane}" mask="url(#barbs)"/>
    <path d="{barrel}"/>
  </g>
  <path d="{" ".join(arms)}" fill="none" stroke="{ink}" stroke-width="{p(2.0 * STAR_HALF_WIDTH)}" stroke-linecap="round"/>
</svg>
"""


def main():
    png = encode_png(render())
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    (OUT_DIR / "quillmark.ico").write_bytes(encode_ico(png))
    (OUT_DIR / "quillmark.svg").write_text(encode_svg(), encoding="utf-8")
    print(f"wrote {OUT_DIR / 'quillmark.ico'} ({len(png)} bytes of PNG) and quillmark.svg")


if __name__ == "__main__":
    main()
