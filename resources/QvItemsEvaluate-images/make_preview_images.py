#!/usr/bin/python3
"""Draws the preview window's pictures of the evaluation library's resource library.

Run it again only to change the pictures; the files it wrote are kept with the sources.
 - 7064.ico to 7069.ico: the preview's tool buttons (zoom, -, zoom to extents, -, zoom to width, pan), 16x16;
 - 14018.cur (pan) and 14019.cur (zoom): the drawing window's cursors, 32x32.
"""
import struct


def image_blob(size, rows):
    pixels = b''.join(struct.pack('<BBBB', b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b''.join(
        bytes(int(''.join('1' if row[x + i][3] == 0 else '0' for i in range(8) if x + i < size).ljust(8, '0'), 2)
              for x in range(0, size, 8)).ljust(mask_row, b'\0')
        for row in reversed(rows))
    blob = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return blob + pixels + mask


def directory(kind, images):
    """kind 1: icon, images (size, rows); kind 2: cursor, images (size, rows, hotspot)."""
    head = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for image in images:
        size, rows = image[0], image[1]
        blob = image_blob(size, rows)
        planes, bits = (1, 32) if kind == 1 else image[2]
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, planes, bits, len(blob), offset + len(blobs))
        blobs += blob
    return head + entries + blobs


def canvas(size, test, ink=(0, 0, 0)):
    return [[ink + (255,) if test(x, y) else (0, 0, 0, 0) for x in range(size)] for y in range(size)]


def magnifier(size, sign):
    c = size * 0.4
    def test(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        ring = size * 0.22 <= d <= size * 0.3
        handle = x > c + 2 and y > c + 2 and abs(x - y) <= 1
        plus = sign == '+' and (abs(x - c) < 1 and abs(y - c) < 3 or abs(y - c) < 1 and abs(x - c) < 3)
        return ring or handle or plus
    return canvas(size, test)


def extents(size):
    return canvas(size, lambda x, y: x in (1, size - 2) or y in (1, size - 2) or x == y)


def width(size):
    return canvas(size, lambda x, y: y == size // 2 or (x in (1, size - 2) and abs(y - size // 2) < 4))


def hand(size):
    return canvas(size, lambda x, y: (size // 4 <= x < 3 * size // 4 and size // 3 <= y < 5 * size // 6) or
                  (x % 3 == 0 and size // 6 <= y < size // 3 and size // 4 <= x < 3 * size // 4))


if __name__ == '__main__':
    def write(name, data):
        with open(name, 'wb') as f:
            f.write(data)
    pictures = {7064: magnifier(16, '+'), 7065: magnifier(16, ''), 7066: extents(16), 7067: extents(16),
                7068: width(16), 7069: hand(16)}
    for ident, rows in pictures.items():
        write('%d.ico' % ident, directory(1, [(16, rows)]))
    write('14018.cur', directory(2, [(32, hand(32), (16, 16))]))
    write('14019.cur', directory(2, [(32, magnifier(32, '+'), (12, 12))]))
