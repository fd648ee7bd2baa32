#!/usr/bin/env python3
"""Draws the toolkit's cursors (32 x 32, one bit per pixel) into .cur files.

Each picture is a grid of characters: '#' black, 'o' white, anything else
transparent. Run it from this folder after changing a picture."""

import struct

SIZE = 32


def blank():
    return [[' '] * SIZE for _ in range(SIZE)]


def put(grid, x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        grid[y][x] = c


def arrow(grid):
    # The standard pointer: black outline, white inside, tip at (0, 0).
    rows = [
        "#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#",
        "#ooooooo#", "#oooooooo#", "#ooooo#####", "#oo#oo#", "#o# #oo#",
        "##  #oo#", "#    #oo#", "     #oo#", "      ##",
    ]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != ' ':
                put(grid, x, y, c)


def dotted_rect(grid, x0, y0, x1, y1):
    for x in range(x0, x1 + 1, 2):
        put(grid, x, y0, '#')
        put(grid, x, y1, '#')
    for y in range(y0, y1 + 1, 2):
        put(grid, x0, y, '#')
        put(grid, x1, y, '#')


def box(grid, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            put(grid, x, y, '#' if edge else 'o')


def drag(sign):
    grid = blank()
    dotted_rect(grid, 3, 17, 15, 27)
    arrow(grid)
    if sign:
        box(grid, 18, 19, 28, 29)
        cx, cy = 23, 24
        for d in range(-3, 4):
            if sign == '+':
                put(grid, cx + d, cy, '#')
                put(grid, cx, cy + d, '#')
            else:
                put(grid, cx + d, cy + d, '#')
                put(grid, cx + d, cy - d, '#')
    return grid


def split(vertical_bars):
    # Two bars across the middle with arrows pointing away from them.
    grid = blank()
    c = SIZE // 2
    for t in range(6, 26):
        for offset in (-2, 1):
            if vertical_bars:
                put(grid, c + offset, t, '#')
            else:
                put(grid, t, c + offset, '#')
    for i in range(5):
        for j in range(-i, i + 1):
            for tip in (3 + i, SIZE - 4 - i):
                if vertical_bars:
                    put(grid, tip, c + j, '#')
                else:
                    put(grid, c + j, tip, '#')
    for along in list(range(3, 12)) + list(range(20, 29)):
        if vertical_bars:
            put(grid, along, c, '#')
        else:
            put(grid, c, along, '#')
    return grid


def hand():
    grid = blank()
    rows = [
        "     ##",
        "    #oo#",
        "    #oo#",
        "    #oo#",
        "    #oo#",
        "    #oo###",
        "    #oo#oo###",
        "    #oo#oo#oo##",
        " ## #oo#oo#oo#o#",
        "#oo##oooooooo#o#",
        "#ooo#oooooooooo#",
        " #oo#ooooooooooo#",
        "  #ooooooooooooo#",
        "  #oooooooooooo#",
        "   #ooooooooooo#",
        "    #oooooooooo#",
        "    #ooooooooo#",
        "     #oooooooo#",
        "     ##########",
    ]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != ' ':
                put(grid, x, y, c)
    return grid


def tab_group(allowed):
    # The pointer over a page with a tab on top; a cross when nothing can
    # be dropped there.
    grid = blank()
    arrow(grid)
    box(grid, 14, 20, 30, 30)
    box(grid, 14, 16, 21, 20)
    if not allowed:
        for d in range(-3, 4):
            put(grid, 22 + d, 25 + d, '#')
            put(grid, 22 + d, 25 - d, '#')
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


write_cursor('dragnone.cur', drag('x'), (0, 0))
write_cursor('dragcopy.cur', drag('+'), (0, 0))
write_cursor('dragmove.cur', drag(None), (0, 0))
write_cursor('hand.cur', hand(), (5, 0))
write_cursor('splith.cur', split(True), (16, 16))
write_cursor('splitv.cur', split(False), (16, 16))
write_cursor('tabgroupnew.cur', tab_group(True), (0, 0))
write_cursor('tabgroupnone.cur', tab_group(False), (0, 0))
