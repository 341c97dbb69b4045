// The room-raster library "QORroom.dll" (QORroom.so beside the other binaries), exporting WriteEntity.
//
// WriteEntity(owner, entity, units) takes a closed LWPOLYLINE (a room outline, as the host hands it out: a header
// node may come first) and writes the host script "rastr" into the temporary folder (GetTempPathA): ten horizontal
// raster lines across the outline's height, at its lowest y plus (i + 0.5) tenths of the height (i = 0 .. 9), each
// cut to the parts that lie inside the outline (the crossings with its edges taken in pairs, left to right). Every
// part is one host line command over four script lines: "_line", "x1,y1", "x2,y2" and an empty line that ends it;
// numbers are written "%.6f" in the C locale. The answer is nonzero when the script was written; 0 for anything but
// a closed polyline of three or more vertices, or when the file cannot be written. Owner and units are not used.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/resbuf.h"
#include "win/file_system.h"
#include "win/path.h"

namespace {

struct Vertex {
  double x, y;
};

constexpr int kRasterLines = 10;

}  // namespace

extern "C" __attribute__((visibility("default"))) int WriteEntity(HWND, const resbuf_16* entity, int) {
  std::vector<Vertex> outline;
  bool polyline = false;
  int flags = 0;
  for (const resbuf_16* node = entity; node != nullptr; node = node->next) {
    if (node->code == 0) {
      if (polyline) break;  // the next entity
      polyline = node->value.text != nullptr && std::string(node->value.text) == "LWPOLYLINE";
      if (!polyline) return 0;
    } else if (node->code == 70) {
      flags = node->value.int32;
    } else if (node->code == 10) {
      outline.push_back({node->value.point[0], node->value.point[1]});
    }
  }
  if (!polyline || (flags & 1) == 0 || outline.size() < 3) return 0;

  double low = outline[0].y, high = outline[0].y;
  for (const Vertex& v : outline) {
    low = std::min(low, v.y);
    high = std::max(high, v.y);
  }
  std::string script;
  for (int i = 0; i < kRasterLines && high > low; ++i) {
    const double y = low + (i + 0.5) * (high - low) / kRasterLines;
    std::vector<double> crossings;
    for (std::size_t k = 0; k < outline.size(); ++k) {
      const Vertex& a = outline[k];
      const Vertex& b = outline[(k + 1) % outline.size()];
      if ((a.y <= y) == (b.y <= y)) continue;  // the edge does not cross (half-open, so a vertex counts once)
      crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      char line[160];
      std::snprintf(line, sizeof line, "_line\n%.6f,%.6f\n%.6f,%.6f\n\n", crossings[k], y, crossings[k + 1], y);
      script += line;
    }
  }

  char folder[MAX_PATH + 1] = {};
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempPathA(sizeof folder, folder) > MAX_PATH) return 0;
  std::FILE* file = std::fopen(qor::win::HostPath(std::string(folder) + "rastr").c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(script.data(), 1, script.size(), file) == script.size();
  return std::fclose(file) == 0 && written ? 1 : 0;
}
