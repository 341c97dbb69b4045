/*
 * Turns the boundary data of one hatch, read from a linked chain of group-coded nodes, into
 * contours of corner points and tessellated arcs. HatchLoopsToContours walks the nodes, picks up
 * layer and colour on the way, and at the path count starts a fresh PathReader for each path. Both
 * pass the current node along by return value, so each reader must leave it on the first node it
 * did not use. Damage is reported through one shared flag, which ends the outer walk; the contours
 * built until then are still handed over.
 */
#include "preview/hatch_loops.h"

#include <algorithm>

#include "scene/gl_arc.h"
#include "scene/point3d.h"

namespace {

constexpr std::int32_t kArcSegments = 32;
constexpr std::int32_t kPolylinePath = 2;

enum EdgeType : std::int32_t { kLineEdge = 1, kArcEdge = 2, kEllipseEdge = 3, kSplineEdge = 4 };

bool Is(const resbuf_16* node, int code) { return node != nullptr && node->code == code; }

// Judges by the kind of value the group code stands for, so unlike Is(node, 10) it does not insist
// on one particular code.
bool IsPoint(const resbuf_16* node) {
  return node != nullptr && ResbufKindOf(DxfValueType(node->code)) == kResbufPoint;
}

// Reads the value unchecked: the caller must already know that the node is not null and holds a
// point.
Point3D PointOf(const resbuf_16* node) {
  return Point3D(node->value.point[0], node->value.point[1], node->value.point[2]);
}

// Stops at null when the chain is shorter than the count, so a count too large for the data cannot
// run past the end.
const resbuf_16* Skip(const resbuf_16* node, std::int64_t count) {
  for (std::int64_t i = 0; i < count && node != nullptr; ++i) node = node->next;
  return node;
}

// Reads one boundary path; `node` stands on the node that should be its group 92 and is left on the first node
// after the path. `finished` is set when the path is damaged; the node is then left where reading stopped.
class PathReader {
 public:
  PathReader(std::int32_t color, bool& finished) : color_(color), finished_(finished) {}

  const resbuf_16* Read(const resbuf_16* node, std::vector<std::unique_ptr<GLContour>>& contours) {
    if (!Is(node, 92)) {
      finished_ = true;
      return node;
    }
    const std::int32_t flags = node->value.int32;
    // Stored before the path is read, so a damaged path keeps the points it gave so far, and a
    // path made only of skipped edges leaves an empty contour.
    contours.push_back(std::make_unique<GLContour>());
    contour_ = contours.back().get();
    node = node->next;
    // A bit test, since other flags may be set too: 7 contains bit 2 and is read as a polyline, 5
    // does not and is read as edges.
    node = (flags & kPolylinePath) != 0 ? ReadPolyline(node) : ReadEdges(node);
    if (finished_) return node;
    // The source object count closes the path; with no references it is stepped over all the same, or the next
    // path would find it in place of its group 92.
    if (Is(node, 97)) node = Skip(node->next, std::max<std::int64_t>(node->value.int32, 0));
    return node;
  }

 private:
  const resbuf_16* ReadPolyline(const resbuf_16* node) {
    bool closed = false;
    std::int64_t vertices = 0;
    // The three header nodes are told apart by code, so their order does not matter; a missing one
    // leaves the path open or without vertices.
    for (int i = 0; i < 3 && node != nullptr; ++i, node = node->next) {
      if (node->code == 73) closed = node->value.int32 != 0;
      if (node->code == 93) vertices = node->value.int32;
    }
    Point3D first;
    for (std::int64_t v = 0; v < vertices && node != nullptr; ++v) {
      if (!Is(node, 10)) {
        finished_ = true;
        return node;
      }
      const Point3D vertex = PointOf(node);
      if (v == 0) first = vertex;
      node = node->next;
      const double bulge = Is(node, 42) ? node->value.real : 0.0;
      // A bulge with no segment to bend (the last vertex of an open path) leaves the vertex a plain corner.
      const bool arcEnds = Is(Is(node, 42) ? node->next : nullptr, 10) || closed;
      if (GLArc::IsStraightBulge(bulge) || !arcEnds) {
        if (!previousWasArc_) contour_->AddPoint(vertex);
        if (Is(node, 42)) node = node->next;
        previousWasArc_ = false;
        continue;
      }
      node = node->next;  // the bulge
      // Without a following vertex the segment closes onto the first one: a closed path A, B with
      // bulge 1 on both gives the half circles A to B and B to A.
      AddBulge(vertex, Is(node, 10) ? PointOf(node) : first, bulge);
    }
    return node;
  }

  void AddBulge(const Point3D& from, const Point3D& to, double bulge) {
    GLArc arc(from, to, bulge, color_, kArcSegments);
    contour_->AddArc(arc);
    previousWasArc_ = true;
  }

  const resbuf_16* ReadEdges(const resbuf_16* node) {
    if (!Is(node, 93)) {
      finished_ = true;
      return node;
    }
    const std::int64_t edges = node->value.int32;
    node = node->next;
    for (std::int64_t e = 0; e < edges; ++e) {
      if (!Is(node, 72)) {
        finished_ = true;
        return node;
      }
      const std::int32_t type = node->value.int32;
      node = node->next;
      switch (type) {
        case kLineEdge:
          if (!IsPoint(node)) {
            finished_ = true;
            return node;
          }
          // Only the start is added, because the next edge begins at this one's end: lines A-B,
          // B-C, C-A give A, B, C.
          if (!previousWasArc_) contour_->AddPoint(PointOf(node));
          previousWasArc_ = false;
          node = Skip(node, 2);
          break;
        case kArcEdge:
          node = ReadArcEdge(node);
          if (finished_) return node;
          break;
        case kEllipseEdge:
          node = Skip(node, 6);
          break;
        case kSplineEdge:
          for (int i = 0; i < 7 && node != nullptr; ++i) {
            node = Is(node, 10) && Is(node->next, 42) ? node->next->next : node->next;
          }
          break;
        default:
          break;
      }
    }
    return node;
  }

  const resbuf_16* ReadArcEdge(const resbuf_16* node) {
    if (!IsPoint(node)) {
      finished_ = true;
      return node;
    }
    const Point3D centre = PointOf(node);
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    node = node->next;
    // Steps over three nodes whatever their codes; a value not found among them stays 0.
    for (int i = 0; i < 3 && node != nullptr; ++i, node = node->next) {
      if (node->code == 40) radius = node->value.real;
      if (node->code == 50) start = node->value.real;
      if (node->code == 51) end = node->value.real;
    }
    if (Is(node, 73)) node = node->next;  // the direction flag is not used
    GLArc arc(centre, radius, start, end, color_, kArcSegments);
    contour_->AddArc(arc);
    previousWasArc_ = true;
    return node;
  }

  std::int32_t color_;
  bool& finished_;
  GLContour* contour_ = nullptr;
  // True when the last thing added was an arc, whose end already supplies the next corner. For an
  // arc A to B followed by a line B to C, the line's start B is left out, or it would appear
  // twice.
  bool previousWasArc_ = false;
};

}  // namespace

const resbuf_16* HatchLoopsToContours(const resbuf_16* position, std::vector<std::unique_ptr<GLContour>>& contours,
                                      std::string* layer, std::int32_t* color) {
  // Collected apart from the caller's list, which stays untouched until the walk is over.
  std::vector<std::unique_ptr<GLContour>> built;
  // The caller's colour is also an input: the arcs take it until a group 62 is met.
  std::int32_t hatchColor = color != nullptr ? *color : 7;
  bool finished = false;
  const resbuf_16* node = position;
  while (node != nullptr && node->code != 0 && !finished) {
    switch (node->code) {
      case 8:
        if (layer != nullptr) {
          const char* text = node->value.text != nullptr ? node->value.text : "";
          layer->assign(text, std::min(std::char_traits<char>::length(text), kMaxLayerName));
        }
        node = node->next;
        break;
      case 62:
        hatchColor = node->value.int32 < 1 || node->value.int32 > 255 ? 7 : node->value.int32;
        if (color != nullptr) *color = hatchColor;
        node = node->next;
        break;
      case 91: {
        const std::int64_t paths = node->value.int32;
        node = node->next;
        for (std::int64_t p = 0; p < paths; ++p) {
          // A pass that finds no group 92 consumes nothing, so every later pass would find the same node.
          if (!Is(node, 92)) {
            finished = true;
            break;
          }
          node = PathReader(hatchColor, finished).Read(node, built);
        }
        break;
      }
      default:
        node = node->next;
        break;
    }
  }
  while (node != nullptr && node->code != 0) node = node->next;
  for (auto& contour : built) contours.push_back(std::move(contour));
  return node;
}
