// PAINT_STRIP_FOUNDATION: the foundation strip under a sewer profile, one polyline a fixed depth under the profile
// points (include/vm_9_ms/vm_9_ms_exports.h).
#include <cmath>
#include <vector>

#include "host_api/host_binding.h"
#include "host_api/resbuf.h"
#include "vm_9_ms/vm_9_ms_exports.h"
#include "win/module.h"

namespace {

struct Vertex {
  double x = 0.0;
  double y = 0.0;
};

// The profile points of the items: each start that is not the previous end, and each end.
std::vector<Vertex> ProfilePoints(const double* values, int count) {
  std::vector<Vertex> points;
  for (int i = 0; i + 8 <= count; i += 8) {
    const Vertex start{values[i + 2], values[i + 3]};
    const Vertex end{values[i + 6], values[i + 7]};
    if (points.empty() || points.back().x != start.x || points.back().y != start.y) points.push_back(start);
    points.push_back(end);
  }
  return points;
}

// The host's binary writer, and its units per metre (1000 when the host does not say).
AltEntMakeFn HostWriter(double& unitsPerMetre) {
  HMODULE host = GetModuleHandleA(kHostModuleLT);
  if (host == nullptr) host = GetModuleHandleA(kHostModuleFull);
  if (host == nullptr) return nullptr;
  Export2D* exports = GetHostExports();
  unitsPerMetre = exports != nullptr && exports->UnitsPerMetre != nullptr ? exports->UnitsPerMetre() : 0.0;
  if (unitsPerMetre <= 0.0) unitsPerMetre = 1000.0;
  return reinterpret_cast<AltEntMakeFn>(GetProcAddress(host, "alt_entmake_bin"));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int PAINT_STRIP_FOUNDATION(double* values, int count, double,
                                                                             int) {
  if (values == nullptr || count < 8) return 0;
  double units = 0.0;
  const AltEntMakeFn write = HostWriter(units);
  if (write == nullptr) return 0;
  const std::vector<Vertex> points = ProfilePoints(values, count);
  const double depth = kStripDepthMetres * units;
  const int mode = 1;
  resbuf_16* chain = BuildResbufs(&mode, 5020, "LWPOLYLINE", 100, "AcDbEntity", 100, "AcDbPolyline", 90,
                                  static_cast<int>(points.size()), 70, 0, 0);
  if (chain == nullptr) return 0;
  // Each vertex goes after the last, kept at hand: walking to the chain's end for each would be quadratic.
  resbuf_16* last = ResbufTail(&chain);
  for (const Vertex& point : points) {
    const double at[3] = {point.x, point.y - depth, 0.0};
    resbuf_16* node = BuildResbufs(&mode, 10, at, 0);
    if (node == nullptr) {
      ReleaseResbufs(chain);
      return 0;
    }
    last->next = node;
    last = ResbufTail(&last->next);
  }
  const int result = write(chain, 0);
  ReleaseResbufs(chain);
  return result == kHostOk ? 1 : 0;
}
