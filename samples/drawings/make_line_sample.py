#!/usr/bin/python3
"""Writes line-sample.dxf: route lines for the line-description command (QOR_LIN). Run with Debian's
/usr/bin/python3 (python3-ezdxf); the file it wrote is kept with the sources.

 - air-duct route lines (LWPOLYLINE): two described with QOR_V.MDB's round duct, one with no item data;
 - cable lines of discipline E whose item data is a cable table ("E@<rows>x10" and ten strings a row, the item
   rows of the sample profile's QOR_LIN.DAT), one with two equal rows and one with a single row;
 - a distribution board of QOR_E.MDB (an INSERT of item type 197), described without geometry.
"""
import ezdxf

doc = ezdxf.new('R2000', setup=False)
doc.header['$INSUNITS'] = 4
doc.appids.new('QOR_DATA')
for layer in ('VZT_KRUH', 'VZT_SKICA', 'E_SILNO', 'E_ROZVADECE'):
    doc.layers.new(layer)
msp = doc.modelspace()


def line(points, layer, data):
    polyline = msp.add_lwpolyline(points, dxfattribs={'layer': layer})
    if data:
        polyline.set_xdata('QOR_DATA', [(1000, text) for text in data])
    return polyline


def cable_row(item_id, name, material, dimension):
    return [item_id, name, '', material, dimension, '', '', '', '', '']


round_duct = ['VPS0000-0001', '_NAME', 'Straight duct, round', '_DIM', '200', '_TYPE', '128']
line([(0, 0), (4000, 0), (4000, 2500)], 'VZT_KRUH', round_duct)
line([(0, 1000), (3000, 1000)], 'VZT_KRUH', round_duct)
line([(0, 2000), (2000, 2000)], 'VZT_SKICA', None)

power = cable_row('ECA0000-0001', 'Power cable CYKY', 'Cu', '3x1.5')
data = cable_row('ECA0000-0003', 'Data cable UTP', 'Cu', '4x2x0.5')
line([(0, 5000), (6000, 5000)], 'E_SILNO', ['E@3x10'] + power + power + data + ['_HEIGHT', '2800', 'IZ', '', '_TYPE', '128'])
line([(0, 6000), (5000, 6000), (5000, 8000)], 'E_SILNO', ['E@1x10'] + power + ['_HEIGHT', '2800', 'IZ', '', '_TYPE', '128'])

board = doc.blocks.new('QOR_ERO0000-0001')
board.add_lwpolyline([(0, 0), (400, 0), (400, 120), (0, 120)], close=True)
insert = msp.add_blockref('QOR_ERO0000-0001', (7000, 5000), dxfattribs={'layer': 'E_ROZVADECE'})
insert.set_xdata('QOR_DATA', [(1000, 'ERO0000-0001'), (1000, '_TYPE'), (1000, '197'), (1000, '_NAME'),
                              (1000, 'Distribution board'), (1000, '_LENGTH'), (1000, '1500')])

doc.saveas('line-sample.dxf')
