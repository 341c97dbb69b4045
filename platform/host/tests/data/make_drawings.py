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

# Angles of every entity kind that has them, in releases 12, 2000 and 2018: an INSERT turned with its ATTRIBs, the
# ATTDEF of its block, a TEXT turned and slanted, an ARC, a SHAPE, a POINT, dimensions turned (a linear one at
# 90.00000000000003 degrees, an angular one) with their blocks, and from release 2000 on an MTEXT, a HATCH with a
# turned pattern and an arc edge and a paper space VIEWPORT. Each angle group of the blocks and entities is then given
# the next of these texts, as other programs write angles: degrees that read as one double of radians with another
# (30.0 and 29.999999999999996, 90.00000000000003 and 90.00000000000001, ...), and texts of forms of their own.
ANGLE_TEXTS = ["15.0", "30.0", "60.0", "90.00000000000003", "29.999999999999996", "59.99999999999999",
               "14.999999999999998", "90.00000000000001", "30", "60.000", "3.0E+01", " 15.0", "-0.0", "1e-05"]


def with_angle_texts(name):
    lines = open(name, encoding="ascii", errors="surrogateescape", newline="").read().split("\n")
    section, turn = "", 0
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1]
        if code == "2" and lines[i - 1] == "SECTION":
            section = value
        if section in ("BLOCKS", "ENTITIES") and code.isdigit() and 50 <= int(code) <= 58:
            lines[i + 1] = ANGLE_TEXTS[turn % len(ANGLE_TEXTS)]
            turn += 1
    open(name, "w", encoding="ascii", errors="surrogateescape", newline="").write("\n".join(lines))


for release in ("R12", "R2000", "R2018"):
    # (Release 12 without ezdxf's dimension styles: their arrow blocks hold polylines, whose SEQEND in a block ezdxf's
    # own audit takes for an orphan in that release.)
    doc = fixed(ezdxf.new(release, setup=[] if release == "R12" else ["dimstyles"]))
    dimstyle = "Standard" if release == "R12" else "EZDXF"
    block = doc.blocks.new("VALVE")
    block.add_circle((0, 0), 5)
    block.add_attdef("SIZE", (0, -8), dxfattribs={"height": 2.5, "rotation": 15, "oblique": 30})
    msp = doc.modelspace()
    for angle in (15, 30, 60, 90.00000000000003):
        insert = msp.add_blockref("VALVE", (angle * 10, 0), dxfattribs={"rotation": angle})
        insert.add_attrib("SIZE", "DN50", (angle * 10, -8), dxfattribs={"height": 2.5, "rotation": angle})
    msp.add_text("turned", dxfattribs={"height": 2.5, "rotation": 30, "oblique": 15})
    msp.add_arc((0, 50), 10, 30, 60)
    msp.add_shape("VALVE", (0, 80), 1, dxfattribs={"rotation": 60})
    msp.add_point((0, 90), dxfattribs={"angle": 90})
    msp.add_linear_dim(base=(200, 20), p1=(200, 0), p2=(300, 0), angle=90.00000000000003, text_rotation=30,
                       dimstyle=dimstyle).render()
    msp.add_angular_dim_2l(base=(50, 150), line1=((0, 100), (100, 100)),
                           line2=((0, 100), (50, 186.60254037844388)), dimstyle=dimstyle).render()
    if release != "R12":
        msp.add_mtext("turned", dxfattribs={"char_height": 2.5, "rotation": 60})
        hatch = msp.add_hatch()
        hatch.set_pattern_fill("ANSI31", angle=30, scale=2)
        path = hatch.paths.add_edge_path()
        path.add_line((0, 200), (20, 200))
        path.add_arc((0, 200), 20, 0, 90)
        path.add_line((0, 220), (0, 200))
        doc.layouts.get("Layout1").add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0),
                                                view_height=200, dxfattribs={"layer": "0", "view_twist_angle": 15})
    name = "angles-" + release.lower() + ".dxf"
    save(doc, name)
    with_angle_texts(name)
