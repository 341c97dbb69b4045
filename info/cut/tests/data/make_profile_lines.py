#!/usr/bin/python3
"""Writes profile-lines.dxf: sewer lines whose profile has to give every item one length (its length in plan) in
the levels, the table, the stationing and the drawing, each on a layer of its own (its POINT first, then its items).
Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it wrote is kept with the tests.

The flow enters each item at its B and leaves it at its A, which meets the next item's B; each line runs at a
heading of its own (the direction of the flow in plan, degrees from +X). Manholes (ZSA0000-0001, A and B 1 m apart)
run level (_SLOPE 0); pipes are ZKA0000-0001, bends the 45 degree ZKA0000-0002 (radius 250).

 - LONG (250 degrees): the manhole M1, a drop D (3 m at 1.5 %, bounce code 4: replaced by the drop pipe
   ZKA0000-0007 of 1.5), P1 (20 m at 2 %, L 20000), M2, P2 (20 m at 1.5 %, L 20000), M3, P3 (10 m at 1 %), the bend
   B1 turning right, P4 (10 m at 3 %), M4: a drop at the top of a long line with a bend far below it;
 - DROPBEND (95 degrees): M1, P1 (12 m at 2 %), the drop D (3 m at 1.5 %, as in LONG) right before the bend B1
   turning left, P2 (18 m at 5 %), M2: the sample line's drop before its bend;
 - LONGER, SHORTER, HUGE (133 degrees): M1, a pipe P 10 m long in plan at 2 % whose own L says 12000, 8000 and
   1e12, M2;
 - GAP (305 degrees): M1, P1 (10 m at 2 %), M2, then P2 (10 m at 2 %) whose B lies 5 mm downstream of M2's A, M3;
   P2 and M3 are written (and picked) first;
 - UNKNOWN (17 degrees): M1, a pipe P of the ID ZKA0000-9999, which the item database lacks (10 m at 2 %), M2.
"""
import math

from sewer_items import BEND, BEND_B, MANHOLE, add_item, new_drawing, pipe

doc = new_drawing()
msp = doc.modelspace()


def turned(point, degrees):
    r = math.radians(degrees)
    return (point[0] * math.cos(r) - point[1] * math.sin(r), point[0] * math.sin(r) + point[1] * math.cos(r))


def manhole(label, *data):
    return ('straight', -500.0, 500.0, 'ZSA0000-0001', 4483, MANHOLE, [('_LABEL', label), ('_SLOPE', '0')] + list(data))


def straight(label, length, slope, *data, item_id='ZKA0000-0001'):
    return ('straight', 0.0, length, item_id, 387, pipe(length), [('_LABEL', label), ('_SLOPE', slope)] + list(data))


def drop(label):
    return straight(label, 3000.0, '1.5', ('_BOUNCE_CODE', '4'), ('_BOUNCE_LENGTH', '1.5'),
                    ('_BOUNCE_REPLACE_ID', 'ZKA0000-0007'))


def bend(label, turn):
    return ('bend', turn, label)


def gap(millimetres):
    return ('gap', millimetres)


def line(layer, start, heading, items, first=()):
    """Places the items from `start` (the first item's B) along the flow; `first`: indexes written first."""
    doc.layers.new(layer)
    placed = []
    at = start
    for spec in items:
        flow = (math.cos(math.radians(heading)), math.sin(math.radians(heading)))
        if spec[0] == 'gap':
            at = (at[0] + spec[1] * flow[0], at[1] + spec[1] * flow[1])
            continue
        if spec[0] == 'straight':
            _, a, b, item_id, item_type, connections, data = spec
            # The block's +X runs against the flow: B (x = b) lies at the entry point.
            insert = (at[0] + b * flow[0], at[1] + b * flow[1])
            placed.append((item_id, item_type, connections, data, insert, heading + 180.0, 1.0))
            at = (at[0] + (b - a) * flow[0], at[1] + (b - a) * flow[1])
            continue
        _, turn, label = spec
        # Turning right the flow enters along 225 degrees of the block and leaves along 180; turning left the block
        # is mirrored (y scale -1) and entered along 135 degrees.
        rotation, yscale = (heading - 225.0, 1.0) if turn == 'right' else (heading - 135.0, -1.0)
        b = turned((BEND_B[0], BEND_B[1] * yscale), rotation)
        insert = (at[0] - b[0], at[1] - b[1])
        placed.append(('ZKA0000-0002', 899, BEND, [('_LABEL', label)], insert, rotation, yscale))
        at = insert
        heading += -45.0 if turn == 'right' else 45.0
    msp.add_point((start[0], start[1] - 20000), dxfattribs={'layer': layer})
    order = list(first) + [i for i in range(len(placed)) if i not in first]
    for i in order:
        item_id, item_type, connections, data, insert, rotation, yscale = placed[i]
        add_item(doc, layer, 'QOR_' + item_id, insert, item_id, item_type, connections, data, rotation=rotation,
                 yscale=yscale)


line('LONG', (0, 0), 250.0,
     [manhole('M1'), drop('D'), straight('P1', 20000.0, '2', ('L', '20000')), manhole('M2'),
      straight('P2', 20000.0, '1.5', ('L', '20000')), manhole('M3'), straight('P3', 10000.0, '1'),
      bend('B1', 'right'), straight('P4', 10000.0, '3'), manhole('M4')])
line('DROPBEND', (200000, 0), 95.0,
     [manhole('M1'), straight('P1', 12000.0, '2'), drop('D'), bend('B1', 'left'), straight('P2', 18000.0, '5'),
      manhole('M2')])
for row, (layer, length) in enumerate([('LONGER', '12000'), ('SHORTER', '8000'), ('HUGE', '1e12')]):
    line(layer, (400000, 100000 * row), 133.0,
         [manhole('M1'), straight('P', 10000.0, '2', ('L', length)), manhole('M2')])
line('GAP', (600000, 0), 305.0,
     [manhole('M1'), straight('P1', 10000.0, '2'), manhole('M2'), gap(5.0), straight('P2', 10000.0, '2'),
      manhole('M3')], first=(3, 4))
line('UNKNOWN', (800000, 0), 17.0,
     [manhole('M1'), straight('P', 10000.0, '2', item_id='ZKA0000-9999'), manhole('M2')])

doc.saveas('profile-lines.dxf')
