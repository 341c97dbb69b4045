// Reading the route's axis entities from their result-buffer chains.
#include "route/route_axis.h"

namespace {

// Only for nodes whose code carries a point: the value is read as one unchecked.
AcGePoint3d PointOf(const resbuf_16* node) {
  return AcGePoint3d(node->value.point[0], node->value.point[1], node->value.point[2]);
}

// True when the entity's extrusion direction points down.
bool PointsDown(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    // The first 210 node decides; a chain without one counts as pointing up.
    if (node->code == 210) return node->value.point[2] < 0.0;
  }
  return false;
}

}  // namespace

// True means that the line was too short and its points were removed again; false covers both a
// kept line and a chain without points.
bool LinePointsFromChain(const resbuf_16* chain, std::vector<AcGePoint3d>& axisPoints,
                         const AcGeTol& pointTolerance) {
  const bool mirrored = PointsDown(chain);
  // The mirror is made only for a line that needs it: most lines point up.
  const AcGeMatrix3d mirror = mirrored ? ExtrusionMirror() : AcGeMatrix3d();
  std::size_t added = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code != 10 && node->code != 11) continue;
    AcGePoint3d p = PointOf(node);
    p.z = 0.0;
    // The mirror negates x: (5, 2) becomes (-5, 2).
    if (mirrored) p.transformBy(mirror);
    axisPoints.push_back(p);
    ++added;
  }
  const std::size_t n = axisPoints.size();
  // Without the test of added, a chain without points could remove the end of an earlier axis.
  if (added == 0 || n < 2 || !axisPoints[n - 2].isEqualTo(axisPoints[n - 1], pointTolerance)) return false;
  axisPoints.resize(n - 2);
  return true;
}

bool PolylinePointsFromChain(const resbuf_16* chain, std::vector<AcGePoint3d>& axisPoints,
                             const AcGeTol& pointTolerance) {
  PolylineVertices polyline;
  polyline.Mirrored = PointsDown(chain);
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    switch (node->code) {
      case 10:
        // Keeps each bulge at its vertex's index: if only the second of three vertices has a 42,
        // the bulges are 0 and that value, and AppendPolylineAxis takes 0 for the last.
        if (!polyline.Points.empty() && polyline.Bulges.size() < polyline.Points.size()) {
          polyline.Bulges.push_back(0.0);
        }
        polyline.Points.push_back(PointOf(node));
        break;
      case 42:
        polyline.Bulges.push_back(node->value.real);
        break;
      case 70:
        if ((node->value.int16 & 1) != 0) polyline.Closed = true;
        break;
      default:
        break;
    }
  }
  // Points go in unmirrored, since AppendPolylineAxis mirrors them and flips the bulges itself.
  return AppendPolylineAxis(polyline, axisPoints, pointTolerance);
}
