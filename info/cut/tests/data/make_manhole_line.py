#!/usr/bin/python3
"""Writes manhole-line.dxf: a sewer line of five manholes joined by four pipes of 30 m, as the profile cut reads
it. Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it wrote is kept with the tests.

 - a POINT first (handle 32): where the profile is to be drawn;
 - the manholes M1 .. M5 (ZSA0000-0001, 1 m between their connections A and B) and the pipes P1 .. P4
   (ZKA0000-0001 with L 30000: 30 m in plan) as INSERTs with their connection points ("QOR_INSPT", in block
   coordinates) and item data ("QOR_DATA"); each item's A meets the next one's B, from M1 at x = 125000 down to M5
   at the origin. The manholes carry their invert levels (start and end alike) 100.0, 99.9, 99.8, 99.7 and 99.6;
   the levels of both ends of the line are fixed: M1's start and M5's start (where the line comes in). The pipes
   carry no levels. Handles: M1 37, P1 3D, M2 3F, P2 41, M3 43, P3 45, M4 47, P4 49, M5 4B;
 - a pipe that joins nothing (P9, 4D), far off the line.
"""
from sewer_items import MANHOLE, add_item, new_drawing, pipe

doc = new_drawing()
doc.layers.new('KAN')
msp = doc.modelspace()
PIPE = pipe(30000)


def item(name, point, item_id, item_type, connections, data):
    add_item(doc, 'KAN', name, point, item_id, item_type, connections, data)


msp.add_point((0, -20000), dxfattribs={'layer': 'KAN'})
x = 125000  # M1's B
for k in range(5):
    level = '%.1f' % (100.0 - 0.1 * k)
    data = [('_LABEL', 'M%d' % (k + 1)), ('_HEIGHT_START', level), ('_HEIGHT_END', level)]
    if k == 0:
        data.append(('_FIXED_LO', '1'))
    if k == 4:
        data.append(('_FIXED_LO', '1'))
    item('QOR_ZSA0000-0001', (x - 500, 0), 'ZSA0000-0001', 4483, MANHOLE, data)
    x -= 1000
    if k < 4:
        item('QOR_ZKA0000-0001', (x - 30000, 0), 'ZKA0000-0001', 387, PIPE,
             [('_LABEL', 'P%d' % (k + 1)), ('L', '30000')])
        x -= 30000
item('QOR_ZKA0000-0001', (0, 50000), 'ZKA0000-0001', 387, PIPE, [('_LABEL', 'P9'), ('L', '30000')])

doc.saveas('manhole-line.dxf')
