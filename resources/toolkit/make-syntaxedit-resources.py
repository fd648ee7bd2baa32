#!/usr/bin/env python3
"""Draws the syntax editor's pictures: the line-number column cursor (a
mirrored arrow pointing up and right, 32 x 32, one bit per pixel) and the
mark glyph strip (60 x 13, 24-bit, three glyphs of 20 x 13 on pure green,
which the editor treats as transparent). Run it from this folder after
changing a picture."""

import struct

SIZE = 32


def number_column_cursor():
    # The standard pointer mirrored: black outline, white inside, tip at (31, 0).
    rows = [
        "#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#",
        "#ooooooo#", "#oooooooo#", "#ooooo#####", "#oo#oo#", "#o# #oo#",
        "##  #oo#", "#    #oo#", "     #oo#", "      ##",
    ]
    grid = [[' '] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != ' ':
                grid[y][SIZE - 1 - x] = c
    return grid


def write_cursor(path, grid, hotspot):
    xor_rows, and_rows = [], []
    for row in reversed(grid):  # DIB rows are stored bottom-up
        xor_bits = and_bits = 0
        for x, c in enumerate(row):
            bit = 1 << (31 - x)
            if c == 'o':
                xor_bits |= bit
            elif c != '#':
                and_bits |= bit
        xor_rows.append(struct.pack('>I', xor_bits))
        and_rows.append(struct.pack('>I', and_bits))
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack('<II', 0x000000, 0xFFFFFF)
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(directory + entry + image)


GREEN = (0, 255, 0)
WIDTH, HEIGHT = 60, 13


def bookmark(pixels, left, fill, edge):
    # A rounded tag across the glyph's middle.
    for y in range(2, 11):
        for x in range(left + 3, left + 17):
            corner = (y in (2, 10)) and (x in (left + 3, left + 16))
            if corner:
                continue
            border = y in (2, 10) or x in (left + 3, left + 16)
            pixels[y][x] = edge if border else fill


def caret_arrow(pixels, left):
    # A small black arrow over the tag: the caret stands on this row.
    for i in range(4):
        for y in range(6 - i, 7 + i):
            pixels[y][left + 12 + i] = (0, 0, 0)


def breakpoint(pixels, left):
    cx, cy, r = left + 10, 6, 5.3
    for y in range(HEIGHT):
        for x in range(left, left + 20):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1:
                pixels[y][x] = (200, 30, 30)
            elif d <= r:
                pixels[y][x] = (110, 0, 0)


def write_bitmap(path, pixels):
    stride = (WIDTH * 3 + 3) & ~3
    rows = []
    for row in reversed(pixels):  # bottom-up
        data = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in row)
        rows.append(data + b'\0' * (stride - len(data)))
    image = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + image)


def glyphs():
    pixels = [[GREEN] * WIDTH for _ in range(HEIGHT)]
    bookmark(pixels, 0, (80, 160, 230), (20, 60, 130))
    bookmark(pixels, 20, (80, 160, 230), (20, 60, 130))
    caret_arrow(pixels, 20)
    breakpoint(pixels, 40)
    return pixels


write_cursor('editnumbers.cur', number_column_cursor(), (31, 0))
write_bitmap('editglyphs.bmp', glyphs())
