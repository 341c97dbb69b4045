#!/usr/bin/python3
"""Writes route-edit.dxf: an air-duct route as the route dialog leaves it for editing, its axes lightweight
polylines. Run with Debian's /usr/bin/python3 (python3-ezdxf); the file it wrote is kept with the sources.

 - the route's axes: an L polyline (two sections) and a straight polyline going on from its end, each with the
   segment item data of a round duct (QOR_DATA "VPO0000-0001" and the segment keys) and the route's creation stamp
   (VM_LT_ALTITUDEPARS);
 - the route's section labels: TEXTs with the same stamp, which the route dialog keeps with the route;
 - a label of another route (another stamp), a polyline without item data and a circle, which it hands back.
"""
import ezdxf

STAMP = '463700500000000'
OTHER_STAMP = '463690250000000'

doc = ezdxf.new('R2000', setup=False)
doc.header['$INSUNITS'] = 4
doc.header['$CLAYER'] = 'VZT_OSY'
doc.header['$DIMSCALE'] = 50.0
for app in ('QOR_DATA', 'VM_LT_ALTITUDEPARS'):
    doc.appids.new(app)
for layer in ('VZT_OSY', 'VZT_POPIS', 'VZT_SKICA'):
    doc.layers.new(layer)
msp = doc.modelspace()


def segment_data(flow_by, flow, own_flow=None):
    pairs = ['_SPEED', '5', '_TEMPORARY', '20', '_DENSITY', '1.2', '_QSEGMENT', flow, '_QBY', flow_by]
    if own_flow is not None:
        pairs += ['_OWNQ', own_flow]
    pairs += ['_TYPEMATCH', 'VPS*', '_ROUGHNESS', '0.15', '_TYPEPIPE', '38', '_SET_VDIAM', '0', '_DIAM', '200',
              'Dimenze', '200', '_POSITION', '1']
    return [(1000, 'VPO0000-0001')] + [(1000, text) for text in pairs]


def axis(points, data, stamp=STAMP):
    polyline = msp.add_lwpolyline(points, dxfattribs={'layer': 'VZT_OSY'})
    polyline.set_xdata('QOR_DATA', data)
    polyline.set_xdata('VM_LT_ALTITUDEPARS', [(1000, stamp)])
    return polyline


def label(text, at, stamp):
    entity = msp.add_text(text, dxfattribs={'layer': 'VZT_POPIS', 'height': 125.0, 'insert': at})
    entity.set_xdata('VM_LT_ALTITUDEPARS', [(1000, stamp)])
    return entity


# The flow enters at the open end (0, 0): an own flow of 500 m3/h, carried on along the route.
axis([(0, 0), (5000, 0), (5000, 3000)], segment_data('3', '500', '500'))
axis([(5000, 3000), (8000, 3000)], segment_data('-2', '500'))
label('1', (2500, 190), STAMP)
label('2', (5190, 1500), STAMP)
label('3', (6500, 3190), STAMP)
label('old route', (0, -1000), OTHER_STAMP)
msp.add_lwpolyline([(0, 5000), (3000, 5000)], dxfattribs={'layer': 'VZT_SKICA'})
msp.add_circle((9000, 3000), 250, dxfattribs={'layer': 'VZT_SKICA'})

doc.saveas('route-edit.dxf')
