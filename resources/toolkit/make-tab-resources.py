#!/usr/bin/env python3
"""Draws the images of the tab-group commands New Horizontal Tab Group and
New Vertical Tab Group: one 24-bit bitmap of two 16 x 16 images, green
(0, 255, 0) where transparent. Run it from this folder after a change."""

from bmp24 import write_strip

GREEN, DARK, PAGE, TAB = (0, 255, 0), (64, 64, 64), (255, 255, 255), (90, 130, 200)


def image(stacked):
    # Two pages with a tab strip each, one above the other or side by side.
    px = [[GREEN] * 16 for _ in range(16)]

    def page(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                px[y][x] = DARK if edge else PAGE
        for x in range(x0 + 1, min(x0 + 5, x1)):
            px[y0 + 1][x] = TAB

    if stacked:
        page(1, 1, 14, 6)
        page(1, 9, 14, 14)
    else:
        page(1, 1, 6, 14)
        page(9, 1, 14, 14)
    return px


left, right = image(True), image(False)
write_strip('tabgroups.bmp', [left, right])
