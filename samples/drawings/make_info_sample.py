#!/usr/bin/python3
"""Writes info-sample.dxf: duct items and route lines as the route module leaves them, for the info module's
commands. Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it wrote is kept with the sources.

 - two duct INSERTs of QOR_V.MDB's items, each with its connection points ("QOR_INSPT") and its item data
   ("QOR_DATA": ID, type, size, material and label). Their "_PTS" connection records are left out, so the
   connection points are read as stored and no connection has a size (the flange mark says so). A "_PTS" text's
   line feeds are written "\U+000A" in a DXF string, as the route module writes them;
 - a route line (LWPOLYLINE) with item data of a spiral duct and one without item data.
"""
import ezdxf

doc = ezdxf.new('R2000', setup=False)
doc.header['$INSUNITS'] = 4
for app in ('QOR_DATA', 'QOR_INSPT'):
    doc.appids.new(app)
doc.layers.new('VZT_POTRUBI')
msp = doc.modelspace()


def item_block(name, length, width):
    block = doc.blocks.new(name)
    block.add_lwpolyline([(0, -width / 2), (length, -width / 2), (length, width / 2), (0, width / 2)], close=True)
    return block


def duct(name, point, rotation, item_id, item_type, size, material, label, length):
    insert = msp.add_blockref(name, point, dxfattribs={'layer': 'VZT_POTRUBI', 'rotation': rotation})
    insert.set_xdata('QOR_INSPT', [(1070, 2), (1010, (0, 0, 0)), (1010, (-1, 0, 0)),
                                   (1010, (length, 0, 0)), (1010, (length + 1, 0, 0))])
    insert.set_xdata('QOR_DATA', [(1000, item_id), (1000, '_TYPE'), (1000, str(item_type)),
                                  (1000, '_DIM'), (1000, size), (1000, '_MATERIAL'), (1000, material),
                                  (1000, '_LABEL'), (1000, label)])


item_block('QOR_VPH0000-0005', 1500, 400)
item_block('QOR_VPH0000-0001', 600, 400)
duct('QOR_VPH0000-0005', (1000, 1000), 0, 'VPH0000-0005', 387, '400x250', 'St', 'A1', 1500)
duct('QOR_VPH0000-0001', (2500, 1000), 90, 'VPH0000-0001', 899, '400x250', 'St', 'A2', 600)

line_item = msp.add_lwpolyline([(1000, 2000), (3000, 2000), (3000, 3500)], dxfattribs={'layer': 'VZT_POTRUBI'})
line_item.set_xdata('QOR_DATA', [(1000, 'VPK0000-0001'), (1000, '_TYPE'), (1000, '387'), (1000, '_DIM'),
                                 (1000, '250'), (1000, '_MATERIAL'), (1000, 'Zn'), (1000, '_LABEL'), (1000, 'R1')])
msp.add_lwpolyline([(1000, 4000), (2500, 4000)], dxfattribs={'layer': 'VZT_POTRUBI'})

doc.saveas('info-sample.dxf')
