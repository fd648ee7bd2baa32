#!/usr/bin/env python3
"""Turns the pixel maps of pictures.txt into the application's bitmaps and
icon (written beside this script). Run it from any folder after changing a
picture; the outputs are committed so that a build needs no Python."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (0xFF, 0xFF, 0xFF)
MAGENTA = (0xFF, 0x00, 0xFF)
GREEN = (0x00, 0xFF, 0x00)


def read_maps(path):
    palette, pictures, glyphs = {}, {}, {}
    lines = [l.rstrip('\n') for l in open(path)]
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line or line.startswith('# ') or line.startswith('#\t'):
            continue
        word = line.split()
        if word[0] == 'palette':
            while lines[i] != 'end':
                key, rgb = lines[i][0], lines[i][2:].strip()
                palette[key] = tuple(int(rgb[k:k + 2], 16) for k in (0, 2, 4))
                i += 1
            i += 1
        elif word[0] in ('picture', 'glyph'):
            rows = []
            while lines[i] != 'end':
                rows.append(lines[i])
                i += 1
            i += 1
            (pictures if word[0] == 'picture' else glyphs)[word[1]] = rows
    return palette, pictures, glyphs


PALETTE, PICTURES, GLYPHS = read_maps(os.path.join(HERE, 'pictures.txt'))


def image(name, background, width=16, height=16):
    """A picture as rows of RGB tuples, padded to width x height."""
    rows = PICTURES[name]
    out = []
    for y in range(height):
        row = rows[y] if y < len(rows) else ''
        row = (row + '.' * width)[:width]
        out.append([background if c == '.' else PALETTE[c] for c in row])
    return out


def overlay(base, name, background):
    top = image(name, background, len(base[0]), len(base))
    return [[t if t != background else b for b, t in zip(brow, trow)] for brow, trow in zip(base, top)]


def mirror(img):
    return [list(reversed(row)) for row in img]


def strip(images):
    return [sum((img[y] for img in images), []) for y in range(len(images[0]))]


def write_bmp(path, img):
    height, width = len(img), len(img[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + b'\0' * (stride - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    fileheader = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    with open(path, 'wb') as f:
        f.write(fileheader + header + pixels)


def icon_entry(img, background):
    height, width = len(img), len(img[0])
    xor = bytearray()
    for row in reversed(img):
        for c in row:
            xor += bytes((c[2], c[1], c[0], 0 if c == background else 0xFF))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(img):
        bits = bytearray(mask_stride)
        for x, c in enumerate(row):
            if c == background:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def write_ico(path, images, background):
    entries = [icon_entry(img, background) for img in images]
    offset = 6 + 16 * len(entries)
    out = struct.pack('<HHH', 0, 1, len(entries))
    for img, data in zip(images, entries):
        out += struct.pack('<BBBBHHII', len(img[0]) % 256, len(img) % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(entries))


def banner(width=400, height=50):
    """A blue gradient with "Lantrove" in white and the icon at the left."""
    img = []
    for y in range(height):
        row = []
        for x in range(width):
            t = x / (width - 1)
            row.append((int(0x10 + t * 0x60), int(0x28 + t * 0x80), int(0x50 + t * 0xA0)))
        img.append(row)
    logo = image('lantrove32', None, 32, 32)
    for y in range(32):
        for x in range(32):
            if logo[y][x] is not None:
                img[9 + y][12 + x] = logo[y][x]
    x0, scale = 58, 3
    for letter in 'Lantrove':
        rows = GLYPHS[letter]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c != '#':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        img[14 + gy * scale + dy][x0 + gx * scale + dx] = WHITE
        x0 += 6 * scale
    return img


def main():
    tree = {
        154: image('solution', WHITE), 153: image('project', WHITE), 150: image('folder', WHITE),
        152: image('bluefolder', WHITE), 151: image('envelope', WHITE), 549: image('field', WHITE),
    }
    for resource_id, img in tree.items():
        write_bmp(os.path.join(HERE, 'tree%d.bmp' % resource_id), img)
    write_bmp(os.path.join(HERE, 'tree131.bmp'),
              strip([tree[154], tree[153], tree[150], tree[549], tree[152], tree[151], tree[549]]))

    def tool(name, *overlays, flip=False):
        img = image(name, MAGENTA, 17, 16)
        for o in overlays:
            img = overlay(img, o, MAGENTA)
        return mirror(img) if flip else img

    standard = [
        tool('page'), tool('folder'), tool('disk'), tool('disks'), tool('scissors'), tool('copy'),
        tool('paste'), tool('undo'), mirror(tool('undo')), tool('bookmark'), tool('bookmark', 'arrowright'),
        overlay(mirror(tool('arrowright')), 'bookmark', MAGENTA), tool('envelope', 'plus'),
        tool('envelope', 'cross'), tool('field', 'plus'), tool('field', 'cross'), tool('gear'),
        tool('compile'), tool('help'),
    ]
    write_bmp(os.path.join(HERE, 'toolbar128.bmp'), strip(standard))
    write_bmp(os.path.join(HERE, 'toolbar4001.bmp'),
              strip([image('project', MAGENTA), image('envelope', MAGENTA), image('field', MAGENTA)]))

    # The docking panes' icons 4000 and 4001, on the panes' mask colour.
    write_bmp(os.path.join(HERE, 'panes130.bmp'), strip([image('solution', GREEN), image('project', GREEN)]))

    big = image('lantrove32', MAGENTA, 32, 32)
    small = [row[::2] for row in big[::2]]
    write_ico(os.path.join(HERE, 'lantrove.ico'), [big, small], MAGENTA)
    write_bmp(os.path.join(HERE, 'banner155.bmp'), banner())


if __name__ == '__main__':
    main()
