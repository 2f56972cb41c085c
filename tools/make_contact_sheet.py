#!/usr/bin/env python3
"""Plays every level of a level table for a moment and lays the pictures out on one contact sheet,
left to right, top to bottom in table order, so the whole ramp can be seen at a glance.

Each level runs alone in the real window (a one-line table in a scratch asset folder, a fresh data
folder, the bot playing) and is photographed `--seconds` into play. Needs a display: run it under
Xvfb.

  xvfb-run -a -s "-screen 0 1280x1024x24" python3 tools/make_contact_sheet.py --out sheet.png

Writes the sheet and, beside it, a .txt listing which level each tile is.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise ValueError(path + ": only 8-bit RGB or RGBA without interlacing is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    if channels == 4:
        rows = [bytearray(b for i in range(0, stride, 4) for b in row[i:i + 3]) for row in rows]
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def shrink(width, height, rows, factor):
    """Every `factor`-th pixel of every `factor`-th row."""
    out = []
    for y in range(0, height - factor + 1, factor):
        row = rows[y]
        out.append(bytearray(b for x in range(0, width - factor + 1, factor) for b in row[3 * x:3 * x + 3]))
    return len(out[0]) // 3, len(out), out


def photograph(binary, level, seconds, scratch):
    tables = os.path.join(scratch, "assets", "LevelTables")
    os.makedirs(tables, exist_ok=True)
    with open(os.path.join(tables, "ContactSheet.txt"), "w") as f:
        f.write(level + "\n")
    shot = os.path.join(scratch, level + ".png")
    data = tempfile.mkdtemp(prefix="data-", dir=scratch)
    subprocess.run([binary, "--autoplay", "--seconds", str(seconds), "--screenshot", shot, "--seed", "1",
                    "--data-dir", data, "--extra-assets", os.path.join(scratch, "assets"),
                    "--table", "ContactSheet"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_png(shot)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--table", default="Standard")
    parser.add_argument("--out", default="contact_sheet.png")
    parser.add_argument("--seconds", type=float, default=1.0)
    parser.add_argument("--columns", type=int, default=8)
    parser.add_argument("--shrink", type=int, default=4)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "fling"))
    args = parser.parse_args()

    with open(os.path.join(ROOT, "assets", "LevelTables", args.table + ".txt")) as f:
        levels = [line.strip() for line in f if line.strip()]
    tiles = []
    with tempfile.TemporaryDirectory(prefix="contact-sheet-") as scratch:
        for i, level in enumerate(levels):
            print("%2d %s" % (i + 1, level), file=sys.stderr)
            tiles.append(shrink(*photograph(args.binary, level, args.seconds, scratch), args.shrink))
    tile_w = max(t[0] for t in tiles)
    tile_h = max(t[1] for t in tiles)
    gap = 4
    columns = min(args.columns, len(tiles))
    rows_count = (len(tiles) + columns - 1) // columns
    width, height = columns * (tile_w + gap) + gap, rows_count * (tile_h + gap) + gap
    sheet = [bytearray(b"\x20\x20\x20" * width) for _ in range(height)]
    for i, (w, h, rows) in enumerate(tiles):
        x0 = gap + (i % columns) * (tile_w + gap)
        y0 = gap + (i // columns) * (tile_h + gap)
        for y in range(h):
            sheet[y0 + y][3 * x0:3 * (x0 + w)] = rows[y]
    write_png(args.out, width, height, sheet)
    with open(os.path.splitext(args.out)[0] + ".txt", "w") as f:
        for i, level in enumerate(levels):
            f.write("%d %s (row %d, column %d)\n" % (i + 1, level, i // columns + 1, i % columns + 1))
    print(args.out)


if __name__ == "__main__":
    main()
