#!/usr/bin/python3
"""Makes the small drawings of the host's DXF tests, each one case of a drawing written by another program.

Run with Debian's /usr/bin/python3 (python3-ezdxf) from this folder; the files are committed beside it. Times and
the writer's own stamps are fixed, so that running it again gives the same files.
"""
import ezdxf
from ezdxf.math import Vec2


def fixed(doc):
    doc.header["$TDCREATE"] = 2460000.5
    doc.header["$TDUPDATE"] = 2460000.5
    doc.header["$FINGERPRINTGUID"] = "{00000000-0000-0000-0000-000000000001}"
    doc.header["$VERSIONGUID"] = "{00000000-0000-0000-0000-000000000002}"
    return doc


def save(doc, name):
    doc.saveas(name)
    # ezdxf stamps its version and the time on the model space block: left out.
    lines = open(name, encoding="ascii", errors="surrogateescape").read().split("\n")
    out, i = [], 0
    while i < len(lines):
        if lines[i].strip() == "1001" and i + 1 < len(lines) and lines[i + 1] == "EZDXF":
            i += 2
            while i < len(lines) and lines[i].strip() == "1000":
                i += 2
            continue
        out.append(lines[i])
        i += 1
    open(name, "w", encoding="ascii", errors="surrogateescape", newline="").write("\n".join(out))


# A multiline text in two columns: release 2018 keeps the columns as an embedded object inside the entity.
doc = fixed(ezdxf.new("R2018"))
doc.modelspace().add_mtext_static_columns(["Duct 400x200", "Flow 0.5 m3/s"], width=100, gutter_width=10, height=50)
save(doc, "mtext-columns.dxf")

# A complex linetype with shapes: its shape file is an unnamed text style entry (flags 1).
doc = fixed(ezdxf.new("R2000"))
doc.styles.add_shx("ltypeshp.shx")
doc.modelspace().add_line((0, 0), (100, 0))
save(doc, "shape-file-style.dxf")

# Objects and table entries the host does not interpret: layouts after the first with their entities, an image
# and its definition, a group, an extension dictionary with an XRECORD, a DICTIONARYVAR, a dimension style, the
# active viewport's snap and grid, an inch drawing.
doc = fixed(ezdxf.new("R2018", setup=["dimstyles"]))
doc.header["$INSUNITS"] = 1
doc.header["$MEASUREMENT"] = 0
vport = doc.viewports.get("*Active")[0]
vport.dxf.snap_spacing = Vec2(2.5, 2.5)
vport.dxf.grid_spacing = Vec2(25, 25)
vport.dxf.snap_on = 1
vport.dxf.grid_on = 1
doc.layers.add("VZT_POTRUBI", color=3)
msp = doc.modelspace()
line = msp.add_line((0, 0), (1000, 0), dxfattribs={"layer": "VZT_POTRUBI"})
xdict = line.new_extension_dict()
record = xdict.add_xrecord("QOR_NOTE")
record.reset([(1, "kept as read"), (40, 2.5)])
msp.add_line((0, 100), (1000, 100))
group = doc.groups.new("DUCTS")
group.extend([line])
imagedef = doc.add_image_def(filename="plan.png", size_in_pixel=(640, 480))
msp.add_image(imagedef, insert=(0, 0), size_in_units=(64, 48))
doc.rootdict.get_required_dict("AcDbVariableDictionary").add_dict_var("QORMODE", "7")
for name in ("Plan", "Section", "Detail"):
    layout = doc.layouts.new(name)
    layout.add_text(name, dxfattribs={"height": 5})
    if name == "Plan":
        layout.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(500, 50), view_height=200,
                            dxfattribs={"layer": "0"})
doc.layouts.get("Layout1").add_circle((10, 10), 5)
save(doc, "objects-and-layouts.dxf")

# Release 12, no objects, handles on.
doc = fixed(ezdxf.new("R12"))
doc.layers.add("VZT")
doc.layers.add("POPIS")
doc.modelspace().add_line((0, 0), (100, 50), dxfattribs={"layer": "VZT"})
doc.modelspace().add_text("L=100", dxfattribs={"layer": "POPIS", "height": 2.5})
save(doc, "release-12.dxf")

# Names outside Windows-1250: a Cyrillic layer in a release 2018 drawing (UTF-8) and in a release 2000 one written
# in Windows-1251.
for release, name in (("R2018", "cyrillic-2018.dxf"), ("R2000", "cyrillic-1251.dxf")):
    doc = fixed(ezdxf.new(release))
    if release == "R2000":
        doc.encoding = "cp1251"
    doc.layers.add("Воздуховод")
    doc.modelspace().add_text("Расход 0,5", dxfattribs={"layer": "Воздуховод", "height": 2.5})
    save(doc, name)
