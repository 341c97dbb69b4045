#!/usr/bin/python3
"""Draws the item icons of the library's resource library (res/qorDBase-icons/*.ico, 16x16 and 32x32, 16 colours).

Run it again only to change the pictures; the icons it wrote are kept with the sources. One icon per kind of record
and discipline: the id is the discipline's first icon id (Z 5000, T 6000, V 7000, E 8000) plus the kind.
"""
import math
import os
import struct

# The 16 colours of the standard palette (B, G, R, 0).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]  # as R, G, B
BLACK, DARK_RED, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)

DISCIPLINES = {'Z': (5000, OLIVE), 'T': (6000, RED), 'V': (7000, BLUE), 'E': (8000, PURPLE)}
KINDS = ['discipline', 'group', 'straight', 'bend', 'branch', 'inline', 'terminal']


def draw(kind, colour, n):
    """A picture of n x n palette indices, None for transparent, rows from the top."""
    px = [[None] * n for _ in range(n)]
    s = n / 16.0

    def put(x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < n and 0 <= y < n:
            px[y][x] = c

    def rect(x0, y0, x1, y1, c, fill=None):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                edge = y in (int(y0 * s), int(y1 * s) - 1) or x in (int(x0 * s), int(x1 * s) - 1)
                if edge:
                    put(x, y, c)
                elif fill is not None:
                    put(x, y, fill)

    def line(x0, y0, x1, y1, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * s * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            put((x0 + (x1 - x0) * t) * s, (y0 + (y1 - y0) * t) * s, c)

    def arc(cx, cy, r, a0, a1, c):
        steps = int(r * s * 8) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            put((cx + r * math.cos(a)) * s, (cy - r * math.sin(a)) * s, c)

    if kind == 'discipline':
        for y in range(n):
            for x in range(n):
                if (x - n / 2 + 0.5) ** 2 + (y - n / 2 + 0.5) ** 2 <= (n / 2 - 1) ** 2:
                    px[y][x] = colour
        rect(5, 5, 11, 11, WHITE, WHITE)
    elif kind == 'group':
        rect(1, 4, 15, 14, BLACK, YELLOW)
        rect(1, 2, 7, 5, BLACK, YELLOW)
        rect(3, 8, 13, 11, colour, colour)
    elif kind == 'straight':
        rect(1, 5, 15, 11, BLACK, colour)
        line(1, 8, 14, 8, WHITE)
    elif kind == 'bend':
        arc(1, 15, 13, 0, 90, BLACK)
        arc(1, 15, 7, 0, 90, BLACK)
        arc(1, 15, 10, 0, 90, colour)
        arc(1, 15, 9, 0, 90, colour)
        arc(1, 15, 11, 0, 90, colour)
    elif kind == 'branch':
        rect(1, 8, 15, 14, BLACK, colour)
        rect(5, 1, 11, 9, BLACK, colour)
    elif kind == 'inline':
        rect(1, 5, 15, 11, BLACK, SILVER)
        line(4, 4, 12, 12, colour)
        line(4, 12, 12, 4, colour)
        line(8, 2, 8, 14, BLACK)
    elif kind == 'terminal':
        rect(2, 2, 14, 14, BLACK, WHITE)
        for y in (5, 8, 11):
            line(4, y, 12, y, colour)
    return px


def dib(px, n):
    """The icon image: BITMAPINFOHEADER, palette, 4-bit colours and the 1-bit mask, both bottom up."""
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor_row = ((n * 4 + 31) // 32) * 4
    and_row = ((n + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(n)):
        row = bytearray(xor_row)
        bits = bytearray(and_row)
        for x in range(n):
            c = px[y][x]
            value = 0 if c is None else c
            row[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if c is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += row
        mask += bits
    return header + palette + bytes(xor) + bytes(mask)


def icon(kind, colour):
    images = [dib(draw(kind, colour, n), n) for n in (16, 32)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, image in zip((16, 32), images):
        out += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'qorDBase-icons')
    os.makedirs(folder, exist_ok=True)
    for letter, (first, colour) in DISCIPLINES.items():
        for k, kind in enumerate(KINDS):
            with open(os.path.join(folder, '%d.ico' % (first + k)), 'wb') as f:
                f.write(icon(kind, colour))


if __name__ == '__main__':
    main()
