#include "info/polyline_join.h"

#include <cmath>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/entity_chain.h"
#include "info/entity_plane.h"
#include "info/module_context.h"
#include "info/plane_geometry.h"
#include "win/codepage.h"

namespace {

bool IsPolyline(const resbuf_16* chain) {
  const char* type = ResbufEntityType(chain);
  return type != nullptr && qor::win::EqualNoCase(type, "LWPOLYLINE");
}

InfoPoint PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

// The group-10 nodes of a chain, in order.
std::vector<const resbuf_16*> Vertices(const resbuf_16* chain) {
  std::vector<const resbuf_16*> vertices;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 10) vertices.push_back(node);
  }
  return vertices;
}

resbuf_16* CopyNode(const resbuf_16* node) { return CopyResbufChain(node, false, true, false); }

// The polyline's elevation (group 38, the height of its vertices in its plane); 0 without one.
double Elevation(const resbuf_16* polyline) {
  const resbuf_16* node = ResbufFindInEntity(polyline, 38);
  return node != nullptr ? node->value.real : 0.0;
}

// The polyline's extrusion node (group 210) before its extended data; null when it has none.
const resbuf_16* ExtrusionOf(const resbuf_16* polyline) {
  for (const resbuf_16* node = polyline; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 210) return node;
  }
  return nullptr;
}

}  // namespace

const resbuf_16* NextSelectedPolyline(bool first) {
  const AltEntNextFn next = theModuleContext.alt_entnext;
  if (next == nullptr) return nullptr;
  for (const resbuf_16* entity = next(first ? 1 : 0); entity != nullptr; entity = next(0)) {
    if (IsPolyline(entity)) return entity;
  }
  return nullptr;
}

int JoinPolylines(const resbuf_16* a, const resbuf_16* b, resbuf_16** out) {
  if (a == nullptr || b == nullptr || a == b) return -1;
  if (!IsPolyline(a) || !IsPolyline(b)) return -2;
  if (ResbufFindCode(a, 42) != nullptr || ResbufFindCode(b, 42) != nullptr) return -3;
  const ResbufChain copyA(ResbufCopyWithout(a));
  const ResbufChain copyB(ResbufCopyWithout(b));
  std::vector<const resbuf_16*> va = Vertices(copyA.get());
  std::vector<const resbuf_16*> vb = Vertices(copyB.get());
  if (va.empty() || vb.empty()) return -1;
  // B's vertices are taken into A's plane, where the joined polyline lies: from B's plane into the world, then into
  // A's. A vertex that leaves A's plane (off A's elevation there) cannot be joined to it.
  const EntityPlane planeA = EntityPlane::Of(a);
  const EntityPlane planeB = EntityPlane::Of(b);
  const double elevationA = Elevation(a);
  const double elevationB = Elevation(b);
  const double tolerance = theModuleContext.units * 0.0001;
  for (const resbuf_16* vertex : vb) {
    double* point = const_cast<resbuf_16*>(vertex)->value.point;  // a node of our own copy
    const InfoPoint inA = planeA.FromWorld(planeB.ToWorld({point[0], point[1], elevationB}));
    if (!(std::fabs(inA.z - elevationA) <= tolerance)) return kJoinNotInOnePlane;
    point[0] = inA.x;
    point[1] = inA.y;
  }

  // The nearest pair of ends, in the codes' order; a later pair wins only when strictly nearer.
  const InfoPoint ends[4][2] = {{PointOf(va.front()), PointOf(vb.front())},
                                {PointOf(va.front()), PointOf(vb.back())},
                                {PointOf(va.back()), PointOf(vb.back())},
                                {PointOf(va.back()), PointOf(vb.front())}};
  int code = 0;
  double nearest = Distance3D(ends[0][0], ends[0][1]);
  for (int i = 1; i < 4; ++i) {
    const double distance = Distance3D(ends[i][0], ends[i][1]);
    if (distance < nearest) {
      nearest = distance;
      code = i;
    }
  }
  std::vector<const resbuf_16*> order;
  auto append = [&](const std::vector<const resbuf_16*>& from, bool reversed) {
    if (reversed) {
      order.insert(order.end(), from.rbegin(), from.rend());
    } else {
      order.insert(order.end(), from.begin(), from.end());
    }
  };
  switch (code) {
    case kJoinA1B1: append(va, true); append(vb, false); break;
    case kJoinA1B2: append(vb, false); append(va, false); break;
    case kJoinA2B2: append(va, false); append(vb, true); break;
    default: append(va, false); append(vb, false); break;
  }

  // A joint that runs straight on loses its two vertices. The joint lies after the first polyline of the order.
  // Each side needs its neighbour vertex; a side of a single vertex has none and is left as it is.
  int count = static_cast<int>(order.size());
  const std::size_t joint = code == kJoinA1B2 ? vb.size() : va.size();  // index of the first vertex after it
  if (va.size() >= 2 && vb.size() >= 2) {
    const InfoPoint v1 = PointOf(order[joint - 2]), v2 = PointOf(order[joint - 1]);
    const InfoPoint v3 = PointOf(order[joint]), v4 = PointOf(order[joint + 1]);
    const double before = AngleOf(v1, v2), across = AngleOf(v2, v3), after = AngleOf(v3, v4);
    if (std::fabs(before - across) < 0.01 && std::fabs(after - across) < 0.01) {
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(joint - 1),
                  order.begin() + static_cast<std::ptrdiff_t>(joint + 1));
      count -= 2;
    }
  }

  // A's nodes before its first vertex (its count set to the joined one), the vertices, A's extended data.
  resbuf_16* joined = nullptr;
  resbuf_16** tail = &joined;
  auto add = [&](resbuf_16* node) {
    *tail = node;
    tail = &node->next;
  };
  const resbuf_16* node = copyA.get();
  for (; node != nullptr && node->code != 10; node = node->next) {
    resbuf_16* copy = CopyNode(node);
    if (copy->code == 90) copy->value.int32 = count;
    add(copy);
  }
  for (const resbuf_16* vertex : order) add(CopyNode(vertex));
  // The joined polyline stays in A's plane.
  if (const resbuf_16* extrusion = ExtrusionOf(a)) add(CopyNode(extrusion));
  while (node != nullptr && node->code != 1001) node = node->next;
  for (; node != nullptr; node = node->next) add(CopyNode(node));
  if (*out != nullptr) ReleaseResbufs(*out);
  *out = joined;
  return code;
}
