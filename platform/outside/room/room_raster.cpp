// The room-raster library "QORroom.dll" (QORroom.so beside the other binaries), exporting WriteEntityScript.
//
// WriteEntityScript(owner, entity, units, script path) takes a closed LWPOLYLINE (a room outline, as the host hands
// it out: a header node may come first) and writes the host script of its raster into the file at the path, which
// the caller has made (a private file of its own, made exclusively; the library never makes a file, so that it
// never writes where someone else has put a file or a link): ten horizontal raster lines across the outline's
// height, at its lowest y plus (i + 0.5) tenths of the height (i = 0 .. 9), each cut to the parts that lie inside
// the outline (the crossings with its edges taken in pairs, left to right). Every part is one host line command
// over four script lines: "_line", "x1,y1", "x2,y2" and an empty line that ends it; numbers are written "%.6f" in the
// C locale. The answer is nonzero when the script was written; 0 for anything but a closed polyline of three or
// more vertices, for a missing file, or when the file cannot be written. Owner and units are not used.
//
// The library once wrote a script of the fixed name "rastr" into the shared temporary folder (its export
// WriteEntity): another user's link planted there under that name was followed, and two runs shared the file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "win/file.h"
#include "win/file_system.h"

namespace {

struct Vertex {
  double x, y;
};

constexpr int kRasterLines = 10;

}  // namespace

extern "C" __attribute__((visibility("default"))) int WriteEntityScript(HWND, const resbuf_16* entity, int,
                                                                         const char* scriptPath) {
  if (scriptPath == nullptr) return 0;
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

  // Only a file that is there is written: opened without being made, and emptied.
  HANDLE file = CreateFileA(scriptPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const bool whole = WriteFile(file, script.data(), static_cast<DWORD>(script.size()), &written, nullptr) != 0 &&
                     written == script.size();
  return CloseHandle(file) != 0 && whole ? 1 : 0;
}
