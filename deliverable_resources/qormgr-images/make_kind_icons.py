#!/usr/bin/python3
"""Draws the kind pictures of the definitions page's parameter grid (172.ico to 175.ico, 64 x 12 pixels each):
172 rectangular (a rectangle), 173 round (a circle), 174 pipe (a line between two flanges), 175 other (a dashed
line).

Run it again only to change the pictures; the files it wrote are kept with the sources.
"""
import struct

WIDTH, HEIGHT = 64, 12
INK = (0, 0, 128, 255)
CLEAR = (0, 0, 0, 0)


def ico(rows):
    """An icon file of one 32-bit image; rows of (r, g, b, a) from the top."""
    pixels = b''.join(struct.pack('<BBBB', b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((WIDTH + 31) // 32) * 4
    mask = b''.join(
        bytes(int(''.join('1' if row[x + i][3] == 0 else '0' for i in range(8)), 2) for x in range(0, WIDTH, 8))
        .ljust(mask_row, b'\0') for row in reversed(rows))
    blob = struct.pack('<IiiHHIIiiII', 40, WIDTH, 2 * HEIGHT, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    blob += pixels + mask
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', WIDTH, HEIGHT, 0, 0, 1, 32, len(blob), 6 + 16)
    return head + entry + blob


def picture(inked):
    return [[INK if inked(x, y) else CLEAR for x in range(WIDTH)] for y in range(HEIGHT)]


def rectangle(x, y):
    inside = 20 <= x <= 43 and 1 <= y <= 10
    return inside and (x in (20, 43) or y in (1, 10))


def circle(x, y):
    d = ((x - 31.5) ** 2 + (y - 5.5) ** 2) ** 0.5
    return 4.3 <= d <= 5.4


def pipe(x, y):
    return (8 <= x <= 55 and y in (5, 6)) or (x in (8, 9, 54, 55) and 1 <= y <= 10)


def other(x, y):
    return y in (5, 6) and 4 <= x <= 59 and (x // 4) % 2 == 0


for number, drawing in ((172, rectangle), (173, circle), (174, pipe), (175, other)):
    with open(f'{number}.ico', 'wb') as out:
        out.write(ico(picture(drawing)))
