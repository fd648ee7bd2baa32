"""Writes 16 x 16 images side by side as one 24-bit bitmap, for the
resource scripts in this folder."""

import struct


def write_strip(path, images):
    # images: a list of 16 x 16 grids of (r, g, b), left to right.
    width, height = 16 * len(images), 16
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = b''
        for x in range(width):
            r, g, b = images[x // 16][y][x % 16]
            row += bytes((b, g, r))
        rows.append(row)
    data = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + data)
