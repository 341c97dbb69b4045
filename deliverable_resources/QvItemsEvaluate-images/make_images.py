#!/usr/bin/python3
"""Draws the icons of the evaluation library's resource library (QvItemsEvaluate-images/*.ico).

Run it again only to change the pictures; the files it wrote are kept with the sources. The icon file writer is the
info module's (QOR_INFO-images/make_images.py).
 - 14006, 14007: the column grid's check box, off and on;
 - 14008, 14009: the same box greyed, off and on;
 - 14010: the sum-row button, a sum sign on a button face;
 - 3006: the library icon on the dialogs' windows, a small table (16 x 16 and 32 x 32);
 - 2003 to 2009: the colour boxes' squares of the drawing colours 1 to 7, 2010 the square of every other entry;
 - 14013, 14014: the room table manager's move buttons, an arrow up and an arrow down.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'QOR_INFO-images'))
from make_images import ico, square  # noqa: E402

CLEAR = (0, 0, 0, 0)


def box(ticked, frame, face, tick):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if not (1 <= x <= 13 and 1 <= y <= 13):
                row.append(CLEAR)
            elif x in (1, 13) or y in (1, 13):
                row.append(frame + (255,))
            elif ticked and ((3 <= x <= 5 and y == x + 4) or (6 <= x <= 11 and y == 15 - x)):
                row.append(tick + (255,))
            elif ticked and ((3 <= x <= 5 and y == x + 3) or (6 <= x <= 11 and y == 14 - x)):
                row.append(tick + (255,))
            else:
                row.append(face + (255,))
        rows.append(row)
    return rows


def sum_button():
    sign = {(x, 3) for x in range(4, 12)} | {(x, 12) for x in range(4, 12)} | \
           {(4 + d, 4 + d) for d in range(4)} | {(7 - d, 8 + d) for d in range(4)} | {(11, 4), (11, 11)}
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            if x in (0, 15) or y in (0, 15):
                row.append((128, 128, 128, 255))
            elif (x, y) in sign:
                row.append((0, 0, 0, 255))
            else:
                row.append((212, 208, 200, 255))
        rows.append(row)
    return rows


def arrow(up):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            d = y if up else 15 - y
            head = 2 <= d <= 8 and abs(x - 7.5) <= d - 1.5
            shaft = 8 < d <= 13 and 6 <= x <= 9
            row.append((0, 0, 0, 255) if head or shaft else CLEAR)
        rows.append(row)
    return rows


def table_icon(size):
    step = size // 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            line = x % step == 0 or y % step == 0 or x == size - 1 or y == size - 1
            header = y < step
            row.append((0, 0, 0, 255) if line else ((0, 64, 160, 255) if header else (255, 255, 255, 255)))
        rows.append(row)
    return rows


if __name__ == '__main__':
    black, white, grey, light = (0, 0, 0), (255, 255, 255), (128, 128, 128), (224, 224, 224)
    pictures = {14006: box(False, black, white, black), 14007: box(True, black, white, black),
                14008: box(False, grey, light, grey), 14009: box(True, grey, light, grey), 14010: sum_button(),
                14013: arrow(True), 14014: arrow(False)}
    drawing_colours = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255), (255, 0, 255),
                       (255, 255, 255), (160, 160, 160)]
    for ident, colour in zip(range(2003, 2011), drawing_colours):
        pictures[ident] = square(16, colour)
    with open('3006.ico', 'wb') as f:
        f.write(ico([(16, table_icon(16)), (32, table_icon(32))]))
    for ident, rows in pictures.items():
        with open('%d.ico' % ident, 'wb') as f:
            f.write(ico([(16, rows)]))
