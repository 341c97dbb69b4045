/*
 * Measures lightweight polylines and writes line geometry as a POLYLINE entity with its VERTEX
 * entities and a closing SEQEND. ChainBuilder collects the nodes of one entity, passes them to the
 * host's alt_entmake_txt and is then empty for the next. WritePolyline2d depends on that order:
 * the header goes out before the first vertex, then one entity per vertex, then the end mark. It
 * uses up both chains it is given, so they are empty when it returns.
 */
#include "info/line_writer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "info/entity_chain.h"
#include "info/module_context.h"
#include "info/plane_geometry.h"

namespace {

// A flatter bulge than this is left out when a vertex is written, which makes the segment
// straight.
constexpr double kSmallestBulge = 0.00001;

// The bulge belongs to the segment that starts at this vertex: the tangent of a quarter of the
// arc's angle, 0 for a straight line and 1 for a half circle. Its sign gives the direction of the
// arc.
struct Vertex {
  InfoPoint point;
  double bulge = 0.0;
};

InfoPoint PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

// The vertices (group 10) with the bulge of the 42 node that follows each before the next vertex.
std::vector<Vertex> Vertices(const resbuf_16* chain) {
  std::vector<Vertex> vertices;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 10) vertices.push_back({PointOf(node), 0.0});
    if (node->code == 42 && !vertices.empty()) vertices.back().bulge = node->value.real;
  }
  return vertices;
}

// Appends nodes to a chain being built; a node that could not be made leaves the chain short, which Write reports.
class ChainBuilder {
 public:
  // Takes ownership of the node. Once one node is missing, the later ones are freed instead of
  // linked, since an entity with a gap must not reach the host.
  ChainBuilder& Add(resbuf_16* node) {
    if (node == nullptr) failed_ = true;
    if (failed_) {
      ReleaseResbufs(node);
      return *this;
    }
    if (tail_ == nullptr) {
      head_.reset(node);
    } else {
      tail_->next = node;
    }
    // The node may bring a whole chain with it, as the item data does. The tail has to move to the
    // end of that chain, or the next Add would overwrite its links.
    tail_ = ResbufChainEnd(node);
    return *this;
  }
  // Writes the chain with alt_entmake_txt and frees it (nothing is written when a node was missing).
  void Write() {
    if (!failed_ && head_ && theModuleContext.alt_entmake_txt != nullptr) theModuleContext.alt_entmake_txt(head_.get(), 0);
    head_.reset();
    tail_ = nullptr;
    // The failure counts for one entity only; the next one starts afresh in the same builder.
    failed_ = false;
  }

 private:
  ResbufChain head_;
  resbuf_16* tail_ = nullptr;
  bool failed_ = false;
};

}  // namespace

double PolylineLength(const resbuf_16* chain) {
  const char* type = ResbufEntityType(chain);
  if (type == nullptr || std::strcmp(type, "LWPOLYLINE") != 0) return 0.0;
  const std::vector<Vertex> vertices = Vertices(chain);
  if (vertices.size() < 2) return 0.0;
  const resbuf_16* flags = ResbufFindInEntity(chain, 70);
  const bool closed = flags != nullptr && (flags->value.int16 & 1) != 0;
  // A closed line has one segment more, from the last vertex back to the first: four vertices give
  // four segments instead of three. The modulo below finds that end point.
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  double length = 0.0;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& start = vertices[i];
    const double chord = Distance3D(start.point, vertices[(i + 1) % vertices.size()].point);
    // A straight segment has to be taken out first, because its angle of 0 would divide by sin(0).
    if (start.bulge == 0.0) {
      length += chord;
      continue;
    }
    const double angle = 4.0 * std::atan(std::fabs(start.bulge));
    // Half the chord over the sine of half the angle is the radius, and radius times angle is the
    // arc. A chord of 2 with a bulge of 1 gives the angle pi, the radius 1 and the length 3.142.
    length += chord / 2.0 / std::sin(angle / 2.0) * angle;
  }
  return length;
}

void WritePolyline2d(const char*, const char* layer, const char* linetype, int colour, ResbufChain& geometry,
                     ResbufChain& itemData, std::optional<double> linetypeScale) {
  ChainBuilder entity;
  bool headerWritten = false;
  const resbuf_16* flags = nullptr;
  // The line stays where it was: its elevation (the z of its vertices) and its plane's extrusion.
  const resbuf_16* firstVertex = ResbufFindInEntity(geometry.get(), 10);
  const resbuf_16* extrusion = ResbufFindInEntity(geometry.get(), 210);
  // The width the whole line is drawn with (group 43 before the first vertex): the polyline's default widths.
  const resbuf_16* constantWidth = nullptr;
  for (const resbuf_16* node = geometry.get(); node != nullptr && node->code != 10; node = node->next) {
    if (node->code == 43) constantWidth = node;
  }
  // Held back until the first vertex is reached, because the loop below finds the flags (group 70)
  // on its way there.
  auto writeHeader = [&] {
    entity.Add(ResbufNewString(0, "POLYLINE")).Add(ResbufNewString(100, "AcDbEntity")).Add(ResbufNewString(8, layer));
    entity.Add(ResbufNewString(6, linetype)).Add(ResbufNewInt(62, colour));
    if (linetypeScale) entity.Add(ResbufNewReal(48, *linetypeScale));
    const InfoPoint elevation{0.0, 0.0, firstVertex != nullptr ? firstVertex->value.point[2] : 0.0};
    entity.Add(ResbufNewString(100, "AcDb2dPolyline")).Add(ResbufNewInt(66, 1)).Add(ResbufNewPoint(10, elevation));
    if (flags != nullptr) entity.Add(ResbufNewInt(70, flags->value.int16));
    // The default widths are written only when they are not zero. A vertex with widths of its own
    // still gets them further down.
    if (constantWidth != nullptr && constantWidth->value.real != 0.0) {
      entity.Add(ResbufNewReal(40, constantWidth->value.real)).Add(ResbufNewReal(41, constantWidth->value.real));
    }
    if (extrusion != nullptr) entity.Add(ResbufNewPoint(210, PointOf(extrusion)));
    // The item data belongs to the POLYLINE alone and follows its other groups. release() hands
    // the nodes to the builder, so the reset at the end cannot free them a second time.
    if (itemData) entity.Add(itemData.release());
    entity.Write();
    headerWritten = true;
  };
  for (const resbuf_16* node = geometry.get(); node != nullptr; node = node->next) {
    if (node->code == 70 && !headerWritten) flags = node;
    if (node->code != 10) continue;
    if (!headerWritten) writeHeader();
    double bulge = 0.0;
    const resbuf_16* startWidth = nullptr;
    const resbuf_16* endWidth = nullptr;
    // Width and bulge follow their vertex in the chain, so the search stops at the next group 10;
    // going further would pick up the values of another vertex.
    for (const resbuf_16* next = node->next; next != nullptr && next->code != 10; next = next->next) {
      if (next->code == 42) bulge = next->value.real;
      if (next->code == 40) startWidth = next;
      if (next->code == 41) endWidth = next;
    }
    entity.Add(ResbufNewString(0, "VERTEX")).Add(ResbufNewString(100, "AcDbEntity")).Add(ResbufNewString(8, layer));
    entity.Add(ResbufNewString(100, "AcDbVertex")).Add(ResbufNewString(100, "AcDb2dVertex"));
    entity.Add(ResbufNewPoint(10, PointOf(node)));
    if (startWidth != nullptr) entity.Add(ResbufNewReal(40, startWidth->value.real));
    if (endWidth != nullptr) entity.Add(ResbufNewReal(41, endWidth->value.real));
    if (std::fabs(bulge) > kSmallestBulge) entity.Add(ResbufNewReal(42, bulge));
    entity.Write();
  }
  // Geometry without any vertex still gets its header, so that SEQEND does not stand alone and the
  // item data is handed on.
  if (!headerWritten) writeHeader();
  entity.Add(ResbufNewString(0, "SEQEND")).Add(ResbufNewString(100, "AcDbEntity")).Add(ResbufNewString(8, layer));
  entity.Write();
  // Freed only now, since the flags, width, extrusion and first vertex used above all point into
  // this chain.
  geometry.reset();
  itemData.reset();
}
