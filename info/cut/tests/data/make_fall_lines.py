#!/usr/bin/python3
"""Writes fall-lines.dxf: sewer lines in which every kind of item that turns in the profile (a bend of either hand,
the piece a drop is replaced by, an item entered through its side inlet C) follows each other kind of item: a pipe,
a manhole, a bend of each hand, a drop's piece, a side entry, and the first place of a line. Each line lies on a
layer of its own (its POINT first, then its items). Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it
wrote is kept with the tests.

The flow enters each item at its B (or its C) and leaves it at its A, which meets the next item's entry; each line
runs at a heading of its own. Manholes (ZSA0000-0001, A and B 1 m apart, the side inlet C 0.5 m off their middle)
run level (_SLOPE 0); pipes are ZKA0000-0001; bends the 45 degree ZKA0000-0002 and the 87 degree ZKA0000-0003 (radius
250), turning right, or left (mirrored: y scale -1); junctions the 45 degree ZKA0000-0004 (its C 310 mm out along 45
degrees from the run's side, 80 mm off its middle); a drop (bounce code 4) is replaced by the drop pipe ZKA0000-0007.

 - BENDS (60 degrees): M1, P1 (10 m at 2 %), B1 45 right, B2 45 right, P2 (10 m at 1 %), B3 45 left, B4 87 right,
   P3 (5 m at 1.5 %), M2;
 - FIRSTDROP (200 degrees): a drop D1 (3 m at 1.5 %) first, P1 (20 m at 2 %), M1, P2 (10 m at 1 %), B1 45 left,
   P3 (10 m at 3 %), M2;
 - DROPS (300 degrees): M1, a drop D1, P1 (10 m at 2 %), a drop D2, B1 45 right, a drop D3, B2 45 left, a drop D4,
   DB 87 right that is a drop itself (bounce code 4), P2 (10 m at 1 %), M2; the drops 3 m at 1.5 %;
 - SIDEPIPE (150 degrees): M1, P1 (10 m at 2 %), the manhole MC entered through its C;
 - SIDEMANHOLE (20 degrees): M1, P1 (10 m at 2 %), M2, the junction J entered through its C;
 - SIDEBEND (240 degrees): M1, P1 (10 m at 2 %), B1 45 left, J entered through its C, MC entered through its C;
 - FIRSTBEND (110 degrees): B1 87 left first, P1 (10 m at 2 %), M1, B2 45 right, P2 (5 m at 1.5 %), M2;
 - LENGTHS (330 degrees): M1, P1 (10 m at 2 %), T (2 m in plan at 2 %, bounce code 3 with the bounce length 1.5),
   B1 45 right, M2;
 - PLANES (45 degrees): M1, P1 (10 m at 2 %) and B1 45 right, both references in the plane whose normal points down
   (extrusion 0, 0, -1: their insertion points' x mirrored, their x scale -1, their rotation turned the other way),
   P2 (10 m at 1 %) in a plane tilted by 30 degrees about its own axis, M2: each lying in plan exactly where the
   plain item would;
 - SIDEROW (75 degrees): M1, P2 (6 m at 2 %), the junction J3 entered through its C, and J4 entered through its C
   by J3's A: a line that ends in side entries in a row.
"""
import math

from ezdxf.math import OCS, Vec3

from sewer_items import MANHOLE, S, add_item, new_drawing, pipe

doc = new_drawing()
msp = doc.modelspace()

RADIUS = 250.0
MANHOLE_C = MANHOLE + [('C', (0, 500), (0, 1))]
JUNCTION = [('A', (0, 0), (-1, 0)), ('B', (400, 0), (1, 0)), ('C', (200 + 310 * S, 80 + 310 * S), (S, S))]


def bend_connections(degrees):
    d = math.radians(degrees)
    return [('A', (0, 0), (-1, 0)),
            ('B', (RADIUS * math.sin(d), RADIUS * (1 - math.cos(d))), (math.cos(d), math.sin(d)))]


def item(label, item_id, item_type, connections, data=(), entry='B', yscale=1.0):
    return dict(label=label, item_id=item_id, item_type=item_type, connections=connections,
                data=[('_LABEL', label)] + list(data), entry=entry, yscale=yscale, plane='plan')


def in_plane(spec, plane):
    """The item with its reference in another plane: 'down' (normal 0, 0, -1) or 'tilted' (30 degrees about the
    block's x axis, which a straight item's connections lie on)."""
    return dict(spec, plane=plane)


def placement(plane, insert, rotation):
    """The reference's extrusion (None: the plan's), insertion point, rotation and x scale that place its block
    where (insert, rotation) places it in plan."""
    if plane == 'down':
        return (0, 0, -1), (-insert[0], insert[1]), -rotation, -1.0
    if plane == 'tilted':
        r = math.radians(rotation)
        axis = (math.cos(r), math.sin(r))
        tilt = math.radians(30.0)
        ocs = OCS((-axis[1] * math.sin(tilt), axis[0] * math.sin(tilt), math.cos(tilt)))
        x = ocs.from_wcs(Vec3(axis[0], axis[1], 0))
        return ocs.uz, ocs.from_wcs(Vec3(insert[0], insert[1], 0)), math.degrees(math.atan2(x.y, x.x)), 1.0
    return None, insert, rotation, 1.0


def manhole(label, entry='B'):
    return item(label, 'ZSA0000-0001', 4483, MANHOLE_C if entry == 'C' else MANHOLE, [('_SLOPE', '0')], entry)


def straight(label, length, slope, *data):
    return item(label, 'ZKA0000-0001', 387, pipe(length), [('_SLOPE', slope)] + list(data))


def drop(label):
    return straight(label, 3000.0, '1.5', ('_BOUNCE_CODE', '4'), ('_BOUNCE_LENGTH', '1.5'),
                    ('_BOUNCE_REPLACE_ID', 'ZKA0000-0007'))


def bend(label, degrees, hand, *data):
    item_id = 'ZKA0000-0002' if degrees == 45 else 'ZKA0000-0003'
    return item(label, item_id, 899, bend_connections(degrees), data, yscale=1.0 if hand == 'right' else -1.0)


def junction(label):
    return item(label, 'ZKA0000-0004', 1411, JUNCTION, [('_SLOPE', '0')], 'C')


def angle(v):
    return math.degrees(math.atan2(v[1], v[0]))


def turned(point, degrees):
    r = math.radians(degrees)
    return (point[0] * math.cos(r) - point[1] * math.sin(r), point[0] * math.sin(r) + point[1] * math.cos(r))


def line(layer, start, heading, items):
    """Places the items from `start` (the first item's entry point) along the flow: each reference turned so that
    its entry leaves back against the flow at the point where the item before it ends; the flow goes on along its
    A."""
    doc.layers.new(layer)
    msp.add_point((start[0], start[1] - 20000), dxfattribs={'layer': layer})
    at = start
    for spec in items:
        sy = spec['yscale']
        connections = {c[0]: ((c[1][0], c[1][1] * sy), (c[2][0], c[2][1] * sy)) for c in spec['connections']}
        entry_at, entry_direction = connections[spec['entry']]
        a_at, a_direction = connections['A']
        rotation = heading + 180.0 - angle(entry_direction)
        entry = turned(entry_at, rotation)
        insert = (at[0] - entry[0], at[1] - entry[1])
        a = turned(a_at, rotation)
        at = (insert[0] + a[0], insert[1] + a[1])
        heading = angle(a_direction) + rotation
        extrusion, insert, rotation, sx = placement(spec['plane'], insert, rotation)
        plane = {} if extrusion is None else {'extrusion': extrusion, 'xscale': sx}
        add_item(doc, layer, 'QOR_' + spec['item_id'], insert, spec['item_id'], spec['item_type'],
                 spec['connections'], spec['data'], rotation=rotation, yscale=sy, **plane)


line('BENDS', (0, 0), 60.0,
     [manhole('M1'), straight('P1', 10000.0, '2'), bend('B1', 45, 'right'), bend('B2', 45, 'right'),
      straight('P2', 10000.0, '1'), bend('B3', 45, 'left'), bend('B4', 87, 'right'), straight('P3', 5000.0, '1.5'),
      manhole('M2')])
line('FIRSTDROP', (100000, 0), 200.0,
     [drop('D1'), straight('P1', 20000.0, '2'), manhole('M1'), straight('P2', 10000.0, '1'),
      bend('B1', 45, 'left'), straight('P3', 10000.0, '3'), manhole('M2')])
line('DROPS', (200000, 0), 300.0,
     [manhole('M1'), drop('D1'), straight('P1', 10000.0, '2'), drop('D2'), bend('B1', 45, 'right'), drop('D3'),
      bend('B2', 45, 'left'), drop('D4'),
      bend('DB', 87, 'right', ('_BOUNCE_CODE', '4'), ('_BOUNCE_LENGTH', '1.5'),
           ('_BOUNCE_REPLACE_ID', 'ZKA0000-0007')),
      straight('P2', 10000.0, '1'), manhole('M2')])
line('SIDEPIPE', (300000, 0), 150.0, [manhole('M1'), straight('P1', 10000.0, '2'), manhole('MC', 'C')])
line('SIDEMANHOLE', (400000, 0), 20.0,
     [manhole('M1'), straight('P1', 10000.0, '2'), manhole('M2'), junction('J')])
line('SIDEBEND', (500000, 0), 240.0,
     [manhole('M1'), straight('P1', 10000.0, '2'), bend('B1', 45, 'left'), junction('J'), manhole('MC', 'C')])
line('FIRSTBEND', (600000, 0), 110.0,
     [bend('B1', 87, 'left'), straight('P1', 10000.0, '2'), manhole('M1'), bend('B2', 45, 'right'),
      straight('P2', 5000.0, '1.5'), manhole('M2')])
line('LENGTHS', (700000, 0), 330.0,
     [manhole('M1'), straight('P1', 10000.0, '2'),
      straight('T', 2000.0, '2', ('_BOUNCE_CODE', '3'), ('_BOUNCE_LENGTH', '1.5')), bend('B1', 45, 'right'),
      manhole('M2')])

line('PLANES', (800000, 0), 45.0,
     [manhole('M1'), in_plane(straight('P1', 10000.0, '2'), 'down'), in_plane(bend('B1', 45, 'right'), 'down'),
      in_plane(straight('P2', 10000.0, '1'), 'tilted'), manhole('M2')])

line('SIDEROW', (900000, 0), 75.0,
     [manhole('M1'), straight('P2', 6000.0, '2'), junction('J3'), junction('J4')])

doc.saveas('fall-lines.dxf')
