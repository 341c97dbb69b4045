#!/usr/bin/python3
"""Draws the preview window's pictures of the evaluation library's resource library.

Run it again only to change the pictures; the files it wrote are kept with the sources.
 - 7064.ico to 7069.ico: the preview's tool buttons (zoom, -, zoom to extents, -, zoom to width, pan), 16x16;
 - 14018.cur (pan) and 14019.cur (zoom): the drawing window's cursors, 32x32.
"""
import importlib.util
import os
import struct

# The icon writer of the info module's pictures.
_HERE = os.path.dirname(os.path.abspath(__file__))
_SPEC = importlib.util.spec_from_file_location(
    'make_images', os.path.join(_HERE, '..', 'QOR_INFO-images', 'make_images.py'))
_IMAGES = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(_IMAGES)
ico = _IMAGES.ico


def cur(size, rows, hotspot):
    """A cursor file: an icon file of one image with the cursor type and the hot spot in place of planes and bits."""
    data = bytearray(ico([(size, rows)]))
    struct.pack_into('<H', data, 2, 2)
    struct.pack_into('<HH', data, 6 + 4, *hotspot)
    return bytes(data)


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
        write('%d.ico' % ident, ico([(16, rows)]))
    write('14018.cur', cur(32, hand(32), (16, 16)))
    write('14019.cur', cur(32, magnifier(32, '+'), (12, 12)))
