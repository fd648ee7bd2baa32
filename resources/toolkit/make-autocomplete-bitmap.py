#!/usr/bin/env python3
"""Draws the auto-complete list's image strip: 16 x 16 images on white,
which the list treats as transparent. Image 0 marks a word of the colouring
scheme (a small blue page with text lines). Run it from this folder after
changing the picture."""

import struct

SIZE = 16
WHITE = (255, 255, 255)


def word_image(pixels, left):
    edge, fill, line = (30, 70, 150), (220, 232, 250), (30, 70, 150)
    for y in range(2, 14):
        for x in range(left + 3, left + 13):
            border = y in (2, 13) or x in (left + 3, left + 12)
            pixels[y][x] = edge if border else fill
    for y in (5, 8, 11):
        for x in range(left + 5, left + 11):
            pixels[y][x] = line


def write_bitmap(path, pixels):
    width, height = len(pixels[0]), len(pixels)
    stride = (width * 3 + 3) & ~3
    rows = []
    for row in reversed(pixels):  # bottom-up
        data = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in row)
        rows.append(data + b'\0' * (stride - len(data)))
    image = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + image)


pixels = [[WHITE] * SIZE for _ in range(SIZE)]
word_image(pixels, 0)
write_bitmap('autocomplete.bmp', pixels)
