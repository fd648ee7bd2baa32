#!/usr/bin/env python3
"""Draws the menu bar's images of the system commands Restore, Minimize,
Maximize and Close: one 24-bit bitmap of four 16 x 16 images, magenta
(255, 0, 255) where transparent. Run it from this folder after a change."""

from bmp24 import write_strip

CLEAR, INK = (255, 0, 255), (0, 0, 0)


def blank():
    return [[CLEAR] * 16 for _ in range(16)]


def frame(px, x0, y0, x1, y1):
    # A window outline with a two-pixel title edge.
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y0 + 1][x] = px[y1][x] = INK
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = INK


def restore():
    px = blank()
    frame(px, 6, 2, 13, 8)
    for y in range(5, 13):
        for x in range(3, 11):
            px[y][x] = CLEAR
    frame(px, 3, 5, 10, 12)
    return px


def minimize():
    px = blank()
    for y in (11, 12):
        for x in range(4, 11):
            px[y][x] = INK
    return px


def maximize():
    px = blank()
    frame(px, 3, 3, 12, 12)
    return px


def close():
    px = blank()
    # Two two-pixel diagonals, mirror images of each other.
    for i in range(4, 12):
        for d in (0, 1):
            px[i][i + d] = INK
            px[i][15 - i - d] = INK
    return px


images = [restore(), minimize(), maximize(), close()]
write_strip('menubaricons.bmp', images)
