/*
 * Runs two Python scripts over a drawing: one opens it, adds records that refer to the given
 * entities by handle and saves it under a second name, the other opens a drawing and prints what
 * each of those references now holds. Each function lays out its script's command line, paths
 * first and handles last. The two scripts share names and coordinates, such as the hatch starting
 * at x = -6000 and the viewport centred at x = 100, so a change in one has to be made in the
 * other.
 */
#include "support/entity_pointers.h"

namespace qor::test {
namespace {

// Needs at least one handle, since several records take targets[0]. A handle the drawing lacks
// stops the script at the lookup, before saveas, so nothing is written to the output path.
const char kPointAt[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
targets = [doc.entitydb[handle] for handle in sys.argv[3:]]
circle = msp.add_circle((-5000, -5000), 100)
doc.groups.new("POINTED").extend(targets + [circle])
for target in targets:
    target.new_extension_dict().add_xrecord("QOR_NOTE").reset([(1, "note")])
hatch = msp.add_hatch()
path = hatch.paths.add_polyline_path([(-6000, -6000), (-5500, -6000), (-5500, -5500)], is_closed=True)
hatch.dxf.associative = 1
path.source_boundary_objects = [target.dxf.handle for target in targets]
for target in targets:
    target.append_reactor_handle(hatch.dxf.handle)
leader = msp.add_leader([(-6000, -6000), (-5900, -5900)])
leader.dxf.annotation_handle = targets[0].dxf.handle
doc.appids.new("QOR_LINK")
circle.set_xdata("QOR_LINK", [(1005, targets[0].dxf.handle)])
doc.rootdict.add_new_dict("QOR_LINKS").add("axis", targets[0].dxf.handle)
msp.set_redraw_order({targets[0].dxf.handle: "FFFF0", circle.dxf.handle: "FFFF1"})
paper = [layout for layout in doc.layouts if layout.name != "Model"][0]
viewport = paper.add_viewport(center=(100, 100), size=(200, 100), view_center_point=(0, 0), view_height=1000)
viewport.dxf.clipping_boundary_handle = targets[0].dxf.handle
viewport.dxf.flags = viewport.dxf.flags | 65536
doc.saveas(sys.argv[2])
)PY";

// Each [0] expects its record to be there still: were the hatch itself gone, the script would end
// with a traceback in place of the later lines.
const char kPointersLeft[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
left = [handle for handle in sys.argv[2:] if handle in doc.entitydb]
print("entities left:", " ".join(left) if left else "none")
print("group:", *(entity.dxftype() for entity in doc.groups.get("POINTED")))
hatch = [h for h in msp.query("HATCH") if h.dxf.elevation.z == 0 and h.paths.paths and
         h.paths.paths[0].vertices[0][0] == -6000][0]
print("hatch: associative %d, sources %d" % (hatch.dxf.associative,
                                             sum(len(path.source_boundary_objects) for path in hatch.paths)))
leader = [l for l in msp.query("LEADER") if l.vertices[0][0] == -6000][0]
print("leader: annotation", leader.dxf.get("annotation_handle", "0"))
circle = [c for c in msp.query("CIRCLE") if c.dxf.center[0] == -5000][0]
print("circle's data:", *("%d %s" % (tag.code, tag.value) for tag in circle.get_xdata("QOR_LINK")))
print("dictionary:", " ".join(doc.rootdict["QOR_LINKS"].keys()))
order = msp.get_redraw_order()
print("draw order:", " ".join("the circle" if handle == circle.dxf.handle else handle for handle, _ in order))
paper = [layout for layout in doc.layouts if layout.name != "Model"][0]
viewport = [v for v in paper.query("VIEWPORT") if v.dxf.center[0] == 100][0]
print("viewport: clip", viewport.dxf.get("clipping_boundary_handle", "0"))
)PY";

}  // namespace

EzdxfRun PointAtEntities(const std::string& in, const std::string& out, const std::vector<std::string>& handles) {
  std::vector<std::string> arguments = {in, out};
  arguments.insert(arguments.end(), handles.begin(), handles.end());
  return RunEzdxf(kPointAt, arguments);
}

EzdxfRun PointersLeft(const std::string& path, const std::vector<std::string>& handles) {
  // Only one path here, so the script reads the handles from sys.argv[2] on, not from sys.argv[3].
  std::vector<std::string> arguments = {path};
  arguments.insert(arguments.end(), handles.begin(), handles.end());
  return RunEzdxf(kPointersLeft, arguments);
}

}  // namespace qor::test
