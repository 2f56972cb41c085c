#!/usr/bin/env python3
"""Draws the main UI's pictures (assets/UI/MainUi/*.png): the coin and tally icons of the kill
counter, the slot counter's digit cell, the level-complete ribbon and the tutorial finger.

Shapes are signed-distance primitives, antialiased over one pixel; PNGs are written with zlib only.
Run from anywhere: python3 tools/make_ui_images.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "MainUi")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) floats in 0...1, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(int(max(0, min(1, c)) * 255 + 0.5) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def capsule(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(width, height, layers):
    """layers: list of (distance function (x, y) -> d, colour function (x, y) -> (r, g, b, a)), back to front."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            x, y = i + 0.5, j + 0.5
            r = g = b = a = 0.0
            for dist, colour in layers:
                c = coverage(dist(x, y))
                if c <= 0:
                    continue
                cr, cg, cb, ca = colour(x, y)
                ca *= c
                # "over" in premultiplied form, then back to straight alpha
                na = ca + a * (1 - ca)
                if na > 0:
                    r = (cr * ca + r * a * (1 - ca)) / na
                    g = (cg * ca + g * a * (1 - ca)) / na
                    b = (cb * ca + b * a * (1 - ca)) / na
                a = na
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def solid(r, g, b, a=1.0):
    return lambda x, y: (r, g, b, a)


def coin():
    s = 128
    return s, s, render(s, s, [
        (lambda x, y: circle(x, y, 64, 66, 58), solid(0.72, 0.47, 0.05)),
        (lambda x, y: circle(x, y, 64, 62, 56), solid(1.0, 0.78, 0.15)),
        (lambda x, y: abs(circle(x, y, 64, 62, 40)) - 4, solid(0.9, 0.6, 0.08)),
        (lambda x, y: rounded_box(x, y, 64, 62, 9, 24, 4), solid(0.9, 0.6, 0.08)),
        (lambda x, y: circle(x, y, 44, 40, 8), solid(1, 1, 1, 0.7)),
    ])


def tally():
    # A little skull: the kill tally.
    s = 128
    eye = solid(0.12, 0.1, 0.14)
    return s, s, render(s, s, [
        (lambda x, y: circle(x, y, 64, 56, 46), solid(0.95, 0.95, 0.92)),
        (lambda x, y: rounded_box(x, y, 64, 96, 26, 18, 8), solid(0.95, 0.95, 0.92)),
        (lambda x, y: circle(x, y, 46, 58, 13), eye),
        (lambda x, y: circle(x, y, 82, 58, 13), eye),
        (lambda x, y: capsule(x, y, 64, 74, 64, 84, 4), eye),
        (lambda x, y: min(capsule(x, y, 52, 102, 52, 112, 3), capsule(x, y, 64, 102, 64, 112, 3),
                          capsule(x, y, 76, 102, 76, 112, 3)), eye),
    ])


def slot_cell():
    w, h = 96, 128
    return w, h, render(w, h, [
        (lambda x, y: rounded_box(x, y, 48, 64, 44, 60, 16), solid(0.1, 0.1, 0.16, 0.85)),
        (lambda x, y: abs(rounded_box(x, y, 48, 64, 40, 56, 13)) - 2, solid(1, 0.85, 0.3, 0.9)),
    ])


def ribbon():
    w, h = 512, 160

    def gradient(x, y):
        t = y / h
        return (1.0, 0.78 - 0.25 * t, 0.2 - 0.1 * t, 1.0)

    return w, h, render(w, h, [
        (lambda x, y: rounded_box(x, y, 256, 84, 250, 70, 30), solid(0.55, 0.25, 0.05, 0.9)),
        (lambda x, y: rounded_box(x, y, 256, 78, 246, 66, 28), gradient),
        (lambda x, y: abs(rounded_box(x, y, 256, 78, 232, 52, 20)) - 3, solid(1, 1, 1, 0.8)),
    ])


def finger():
    # A hand pointing up, seen from the back, with a touch ring at the fingertip.
    w, h = 160, 220
    skin = solid(1.0, 0.86, 0.72)
    edge = solid(0.45, 0.3, 0.22)

    def hand(x, y):
        return min(capsule(x, y, 70, 40, 70, 120, 16),
                   rounded_box(x, y, 86, 150, 42, 40, 22),
                   capsule(x, y, 120, 128, 138, 104, 13))

    return w, h, render(w, h, [
        (lambda x, y: abs(circle(x, y, 70, 34, 26)) - 4, solid(1, 1, 1, 0.75)),
        (lambda x, y: hand(x, y) - 4, edge),
        (hand, skin),
        (lambda x, y: capsule(x, y, 100, 112, 100, 128, 2), edge),
        (lambda x, y: capsule(x, y, 84, 114, 84, 128, 2), edge),
    ])


def main():
    for name, make in (("Coin", coin), ("Tally", tally), ("SlotCell", slot_cell), ("Ribbon", ribbon),
                       ("Finger", finger)):
        w, h, pixels = make()
        write_png(os.path.join(OUT, name + ".png"), w, h, pixels)


if __name__ == "__main__":
    main()
