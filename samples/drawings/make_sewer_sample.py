#!/usr/bin/python3
"""Writes sewer-sample.dxf: a sewer line as the profile cut reads it. Run with Debian's /usr/bin/python3
(python3-ezdxf); the file it wrote is kept with the sources.

 - a POINT first: where the profile is to be drawn;
 - sewer items of QOR_Z.MDB as INSERTs with their connection points ("QOR_INSPT", in block coordinates) and item
   data ("QOR_DATA"), whose "_PTS" record names the connections. A DXF string holds no line feed, so the record's
   lines are joined by the escape \\U+000A, which the host reads as a line feed;
 - in chain order: two straight pipes (the second a drop to be replaced by ZKA0000-0007, 1.5 m), a bend, and a
   junction entered through its C; then a pipe that joins nothing, and a text;
 - last (so that the handles above stay as they were), a manhole upstream of the first pipe, at the chain's start:
   its profile symbol is the shaft of its catalogue elevation, two closed polylines.
"""
import ezdxf

doc = ezdxf.new('R2000', setup=False)
doc.header['$INSUNITS'] = 4
for app in ('QOR_DATA', 'QOR_INSPT'):
    doc.appids.new(app)
doc.layers.new('KAN')
msp = doc.modelspace()

LF = '\\U+000A'
BEND_B = (176.7767, 73.2233)  # B of a 45 degree bend of radius 250 from A at the origin


def pts(connections):
    lines = [str(len(connections))]
    for letter, size in connections:
        lines += [size, '1', '3', letter]
    return LF.join(lines)


def sewer_item(name, point, item_id, item_type, connections, data):
    if name not in doc.blocks:
        doc.blocks.new(name).add_line((0, 0), (100, 0))
    insert = msp.add_blockref(name, point, dxfattribs={'layer': 'KAN'})
    inspt = [(1070, 0)]
    for _, at, direction in connections:
        inspt += [(1010, (at[0], at[1], 0)), (1010, (at[0] + 50 * direction[0], at[1] + 50 * direction[1], 0))]
    insert.set_xdata('QOR_INSPT', inspt)
    values = [(1000, item_id), (1000, '_TYPE'), (1000, str(item_type)),
              (1000, '_PTS'), (1000, pts([(c[0], '150') for c in connections])), (1000, 'DN'), (1000, '150')]
    for key, value in data:
        values += [(1000, key), (1000, value)]
    insert.set_xdata('QOR_DATA', values)


PIPE = [('A', (0, 0), (-1, 0)), ('B', (3000, 0), (1, 0))]
BEND = [('A', (0, 0), (-1, 0)), ('B', BEND_B, (0.7071068, 0.7071068))]
JUNCTION = [('A', (0, 0), (-1, 0)), ('B', (400, 0), (1, 0)), ('C', (200, 300), (0, 1))]

msp.add_point((0, -5000), dxfattribs={'layer': 'KAN'})
sewer_item('QOR_ZKA0000-0001', (6000, 0), 'ZKA0000-0001', 387, PIPE,
           [('_SLOPE', '2,5'), ('_LABEL', 'S1'), ('_BRANCH', 'MAINLINE')])
sewer_item('QOR_ZKA0000-0001', (3000, 0), 'ZKA0000-0001', 387, PIPE,
           [('_SLOPE', '1.5'), ('_LABEL', 'S2'), ('_BOUNCE_CODE', '4'), ('_BOUNCE_LENGTH', '1.5'),
            ('_BOUNCE_REPLACE_ID', 'ZKA0000-0007')])
bend_at = (3000 - BEND_B[0], -BEND_B[1])
sewer_item('QOR_ZKA0000-0002', bend_at, 'ZKA0000-0002', 899, BEND, [('_LABEL', 'B1')])
sewer_item('QOR_ZKA0000-0004', (bend_at[0] - 200, bend_at[1] - 300), 'ZKA0000-0004', 1411, JUNCTION,
           [('_SLOPE', '3'), ('_SLOPE_C', '4'), ('_LABEL', 'J1')])
sewer_item('QOR_ZKA0000-0001', (0, 10000), 'ZKA0000-0001', 387, PIPE, [('_LABEL', 'S9')])
msp.add_text('Sewer line 1', dxfattribs={'layer': 'KAN', 'height': 250, 'insert': (0, 2000)})

MANHOLE = [('A', (-500, 0), (-1, 0)), ('B', (500, 0), (1, 0)), ('C', (0, 500), (0, 1))]
sewer_item('QOR_ZSA0000-0001', (9500, 0), 'ZSA0000-0001', 4483, MANHOLE, [('_LABEL', 'M1')])

doc.saveas('sewer-sample.dxf')
