#!/usr/bin/python3
"""Writes bend-lines.dxf: sewer lines with a 45 degree bend in plan, as the profile cut reads them, each on a layer
of its own (its POINT first, then its items). Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it wrote
is kept with the tests.

The items are INSERTs of QOR_Z.MDB with their connection points ("QOR_INSPT", in block coordinates: the placement of
the reference carries them into the plan) and item data ("QOR_DATA"). Each item's A meets the next one's B; the
flow runs along -X from the first manhole M1 (_SLOPE 0: its invert runs level) through the pipe P1 (L 12000, 2 %),
the bend B1 (ZKA0000-0002, radius 250, 45 degrees), the pipe P2 (L 18000, 5 %) to the manhole M2 (_SLOPE 0).

 - RIGHT: the bend turns the flow to the right (from heading west to north-west): the bend's reference is turned
   by -45 degrees;
 - LEFT: the bend turns it to the left (to south-west): its reference is mirrored (y scale -1) and turned by 45;
 - FIXED: as RIGHT, with M1's start fixed at 0.000 and M2's end at -0.500;
 - RISING: as RIGHT, with M1's start fixed at 0.000 and M2's end at +0.100 (higher than the start);
 - DROP: as RIGHT, with a drop D between M1 and P1 (ZKA0000-0001, 3 m in plan, 1.5 %, to be replaced by the drop
   pipe ZKA0000-0007 of 1.5: bounce code 4), so that P1 lies between the bend and a bounce item upstream of it;
 - SHORT: the manholes M1 and M2 with a pipe P between them that is 7 m long in plan and has no L (2 %).
"""
from sewer_items import BEND, BEND_B, MANHOLE, S, add_item, new_drawing, pipe

doc = new_drawing()
msp = doc.modelspace()


def item(layer, name, point, item_id, item_type, connections, data, rotation=0.0, yscale=1.0):
    add_item(doc, layer, name, point, item_id, item_type, connections, data, rotation=rotation, yscale=yscale)


def along(point, heading, distance):
    return (point[0] + heading[0] * distance, point[1] + heading[1] * distance)


def bend_line(layer, y, turn='right', first=(), last=(), drop=False):
    """The line M1, [D], P1, B1, P2, M2; `first` and `last` are more item data of M1 and M2."""
    doc.layers.new(layer)
    msp.add_point((0, y - 20000), dxfattribs={'layer': layer})
    x = 40000.0  # M1's B
    item(layer, 'QOR_ZSA0000-0001', (x - 500, y), 'ZSA0000-0001', 4483, MANHOLE,
         [('_LABEL', 'M1'), ('_SLOPE', '0')] + list(first))
    x -= 1000
    if drop:
        item(layer, 'QOR_ZKA0000-0001', (x - 3000, y), 'ZKA0000-0001', 387, pipe(3000),
             [('_LABEL', 'D'), ('_SLOPE', '1.5'), ('_BOUNCE_CODE', '4'), ('_BOUNCE_LENGTH', '1.5'),
              ('_BOUNCE_REPLACE_ID', 'ZKA0000-0007')])
        x -= 3000
    item(layer, 'QOR_ZKA0000-0001', (x - 12000, y), 'ZKA0000-0001', 387, pipe(12000),
         [('_LABEL', 'P1'), ('L', '12000'), ('_SLOPE', '2')])
    x -= 12000  # the bend's B
    if turn == 'right':
        rotation, yscale, heading = -45.0, 1.0, (-S, S)
        b = (BEND_B[0], -BEND_B[1])  # the bend's B turned by -45 degrees
    else:
        rotation, yscale, heading = 45.0, -1.0, (-S, -S)
        b = BEND_B  # mirrored, then turned by 45 degrees
    origin = (x - b[0], y - b[1])
    item(layer, 'QOR_ZKA0000-0002', origin, 'ZKA0000-0002', 899, BEND, [('_LABEL', 'B1')], rotation, yscale)
    # P2 and M2 run along the new heading: their B lies upstream, so their +X points against it.
    run = -45.0 if turn == 'right' else 45.0
    p2 = along(origin, heading, 18000)
    item(layer, 'QOR_ZKA0000-0001', p2, 'ZKA0000-0001', 387, pipe(18000),
         [('_LABEL', 'P2'), ('L', '18000'), ('_SLOPE', '5')], run)
    item(layer, 'QOR_ZSA0000-0001', along(p2, heading, 500), 'ZSA0000-0001', 4483, MANHOLE,
         [('_LABEL', 'M2'), ('_SLOPE', '0')] + list(last), run)


bend_line('RIGHT', 0)
bend_line('LEFT', 100000, turn='left')
bend_line('FIXED', 200000, first=[('_HEIGHT_START', '0.000'), ('_FIXED_LO', '1')],
          last=[('_HEIGHT_END', '-0.500'), ('_FIXED_HI', '1')])
bend_line('RISING', 300000, first=[('_HEIGHT_START', '0.000'), ('_FIXED_LO', '1')],
          last=[('_HEIGHT_END', '0.100'), ('_FIXED_HI', '1')])
bend_line('DROP', 400000, drop=True)

doc.layers.new('SHORT')
msp.add_point((0, 480000), dxfattribs={'layer': 'SHORT'})
item('SHORT', 'QOR_ZSA0000-0001', (9500, 500000), 'ZSA0000-0001', 4483, MANHOLE, [('_LABEL', 'M1'), ('_SLOPE', '0')])
item('SHORT', 'QOR_ZKA0000-0001', (2000, 500000), 'ZKA0000-0001', 387, pipe(7000), [('_LABEL', 'P'), ('_SLOPE', '2')])
item('SHORT', 'QOR_ZSA0000-0001', (1500, 500000), 'ZSA0000-0001', 4483, MANHOLE, [('_LABEL', 'M2'), ('_SLOPE', '0')])

doc.saveas('bend-lines.dxf')
