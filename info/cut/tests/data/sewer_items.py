"""What the sewer-line generators beside it share: a drawing set up as the profile cut reads it, and its items.

The items are INSERTs of QOR_Z.MDB with their connection points ("QOR_INSPT", in block coordinates: the placement
of the reference carries them into the plan) and item data ("QOR_DATA"). A connection is (letter, point, outward
direction) in block coordinates.
"""
import math

import ezdxf

LF = '\\U+000A'
MANHOLE = [('A', (-500, 0), (-1, 0)), ('B', (500, 0), (1, 0))]
# The 45 degree bend ZKA0000-0002 of radius 250: its B from A at the origin, and its connections.
BEND_B = (250.0 * math.sin(math.pi / 4), 250.0 * (1 - math.cos(math.pi / 4)))  # (176.7767, 73.2233)
S = math.sqrt(0.5)
BEND = [('A', (0, 0), (-1, 0)), ('B', BEND_B, (S, S))]


def new_drawing():
    doc = ezdxf.new('R2000', setup=False)
    doc.header['$INSUNITS'] = 4
    for app in ('QOR_DATA', 'QOR_INSPT'):
        doc.appids.new(app)
    return doc


def pipe(length):
    return [('A', (0, 0), (-1, 0)), ('B', (length, 0), (1, 0))]


def pts(letters):
    lines = [str(len(letters))]
    for letter in letters:
        lines += ['150', '1', '3', letter]
    return LF.join(lines)


def add_item(doc, layer, name, point, item_id, item_type, connections, data, **placement):
    """`placement`: more attributes of the reference (rotation, yscale)."""
    if name not in doc.blocks:
        doc.blocks.new(name).add_line((0, 0), (100, 0))
    insert = doc.modelspace().add_blockref(name, point, dxfattribs={'layer': layer, **placement})
    inspt = [(1070, 0)]
    for _, at, direction in connections:
        inspt += [(1010, (at[0], at[1], 0)), (1010, (at[0] + 50 * direction[0], at[1] + 50 * direction[1], 0))]
    insert.set_xdata('QOR_INSPT', inspt)
    values = [(1000, item_id), (1000, '_TYPE'), (1000, str(item_type)),
              (1000, '_PTS'), (1000, pts([c[0] for c in connections])), (1000, 'DN'), (1000, '150')]
    for key, value in data:
        values += [(1000, key), (1000, value)]
    insert.set_xdata('QOR_DATA', values)
