#!/usr/bin/python3
"""Draws the pictures of the info module's resource library (QOR_INFO-images/*.ico and linetypes.bmp).

Run it again only to change the pictures; the files it wrote are kept with the sources.
 - 1001.ico: the module icon (16x16 and 32x32);
 - the colour icons of the colour image list, 12x12 squares: 1025 to 1032 (the first eight drawing colours) and
   5006 to 5008 (by layer, by block, another colour);
 - linetypes.bmp: the line-type strip, images 48 pixels wide on pure red, which is the mask colour;
 - 5004.ico and 5005.ico: the sewer profile's two orientations, a line falling to the right and to the left (32x32).
"""
import struct

COLOURS = {1025: (255, 0, 0), 1026: (255, 255, 0), 1027: (0, 255, 0), 1028: (0, 255, 255), 1029: (0, 0, 255),
           1030: (255, 0, 255), 1031: (255, 255, 255), 1032: (0, 0, 0), 5006: (128, 128, 128),
           5007: (192, 192, 192), 5008: (0, 128, 128)}


def ico(images):
    """An icon file of 32-bit images; images: list of (size, rows of (r, g, b, a) from the top)."""
    head = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for size, rows in images:
        pixels = b''.join(struct.pack('<BBBB', b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
        mask_row = ((size + 31) // 32) * 4
        mask = b''.join(
            bytes(int(''.join('1' if row[x + i][3] == 0 else '0' for i in range(8) if x + i < size).ljust(8, '0'), 2)
                  for x in range(0, size, 8)).ljust(mask_row, b'\0')
            for row in reversed(rows))
        blob = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        blob += pixels + mask
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(blob), offset + len(blobs))
        blobs += blob
    return head + entries + blobs


def square(size, colour, border=(0, 0, 0)):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            row.append(border + (255,) if edge else colour + (255,))
        rows.append(row)
    return rows


def module_icon(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = (x - size / 2 + 0.5) ** 2 + (y - size / 2 + 0.5) ** 2 <= (size / 2 - 1) ** 2
            letter = size // 2 - 1 <= x <= size // 2 and size // 4 <= y < 3 * size // 4
            dot = size // 2 - 1 <= x <= size // 2 and size // 8 <= y < size // 8 + 2
            if not inside:
                row.append((0, 0, 0, 0))
            elif letter or dot:
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 64, 160, 255))
        rows.append(row)
    return rows


def orientation_icon(size, to_right):
    """A falling pipe line with an arrow at its low end, drawn on a transparent ground."""
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for x in range(3, size - 3):
        y = size // 3 + (x - 3) * (size // 3) // (size - 6)
        for dy in (0, 1):
            column = x if to_right else size - 1 - x
            rows[y + dy][column] = (0, 0, 160, 255)
    tip = size - 4 if to_right else 3
    low = size // 3 + size // 3
    for i in range(5):
        for dy in range(-i, i + 1):
            column = tip - (4 - i) if to_right else tip + (4 - i)
            rows[low + dy][column] = (0, 0, 160, 255)
    return rows


def linetypes():
    """Four line types (continuous, dashed, dotted, dash-dot) 48 x 12 each, on red."""
    patterns = [[1] * 48, ([1] * 8 + [0] * 4) * 4, ([1] * 2 + [0] * 2) * 12, ([1] * 8 + [0] * 2 + [1] * 2 + [0] * 2) * 4]
    width, height = 48 * len(patterns), 12
    rows = []
    for y in range(height):
        row = []
        for p in patterns:
            for x in range(48):
                row.append((0, 0, 0) if y == height // 2 and p[x] else (255, 0, 0))
        rows.append(row)
    stride = (width * 3 + 3) // 4 * 4
    data = b''.join(b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in row).ljust(stride, b'\0')
                    for row in reversed(rows))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


if __name__ == '__main__':
    with open('1001.ico', 'wb') as f:
        f.write(ico([(16, module_icon(16)), (32, module_icon(32))]))
    for ident, colour in COLOURS.items():
        with open('%d.ico' % ident, 'wb') as f:
            f.write(ico([(12, square(12, colour))]))
    for ident, to_right in ((5004, True), (5005, False)):
        with open('%d.ico' % ident, 'wb') as f:
            f.write(ico([(32, orientation_icon(32, to_right))]))
    with open('linetypes.bmp', 'wb') as f:
        f.write(linetypes())
