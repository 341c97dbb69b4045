// The room-raster library "QORroom.dll" (QORroom.so beside the other binaries), exporting WriteEntityScript.
//
// WriteEntityScript(owner, entity, units, script path) takes a room outline as the host hands it out (a header node
// may come first): a closed polyline of any kind, read as host_api/polyline_outline.h reads it (a lightweight one,
// an old-style 2-D one with its VERTEX records, a fitted one along its fitted vertices, a 3-D one in plan; closed by
// its flag or drawn back to its start; one whose plane's normal points down, as a mirrored drawing holds it, seen
// from above; one in a tilted plane where it lies, seen in plan), its bulges as the arcs they stand for. It writes
// the host script of its raster into the file at the path, which the caller has made (a private file of its own,
// made exclusively; the library never makes a file, so that it never writes where someone else has put a file or a
// link): ten horizontal raster lines across the outline's height in plan (from its lowest to its highest point,
// arcs included), at its lowest y plus (i + 0.5) tenths of the height (i = 0 .. 9), each cut to the parts that lie
// inside the outline as seen in plan (its crossings with the outline's edges and arcs, taken in pairs left to
// right). Every part is one host line command over four script lines: "_line", "x1,y1",
// "x2,y2" and an empty line that ends it; numbers are written "%.6f" in the C locale. So an outline gives the same
// raster whichever kind of polyline holds it and in whichever direction it runs. The answer is nonzero when the
// script was written; 0 for anything but a closed polyline that encloses an area in plan (one standing upright
// encloses none), for a missing file, or when the file cannot be written. Owner and units are not used.
//
// The library once wrote a script of the fixed name "rastr" into the shared temporary folder (its export
// WriteEntity): another user's link planted there under that name was followed, and two runs shared the file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host_api/polyline_outline.h"
#include "host_api/resbuf.h"
#include "win/file.h"
#include "win/file_system.h"

namespace {

constexpr int kRasterLines = 10;
constexpr double kPi = std::numbers::pi;

// A piece of the outline along which y only rises or only falls: a straight edge, or part of an arc on one side of
// its circle's vertical diameter (x = cx + side * sqrt(r^2 - (y - cy)^2)).
struct Piece {
  double ax, ay, bx, by;
  bool arc = false;
  double cx = 0.0, cy = 0.0, radius = 0.0;
  double side = 0.0;

  // Whether the line at height y crosses the piece; a point on the line counts as below it, so that where two pieces
  // meet on the line the crossing is counted once (or, where the outline only touches the line, not at all).
  bool Crosses(double y) const { return (ay <= y) != (by <= y); }
  double XAt(double y) const {
    if (!arc) return ax + (y - ay) * (bx - ax) / (by - ay);
    const double dy = y - cy;
    return cx + side * std::sqrt(std::max(0.0, radius * radius - dy * dy));
  }
};

// The segment from a to b as pieces: a straight edge, or its arc split where it is highest or lowest.
void AddPieces(const PolylineVertex& a, const PolylineVertex& b, std::vector<Piece>& pieces) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (a.bulge == 0.0 || (dx == 0.0 && dy == 0.0)) {
    pieces.push_back({a.x, a.y, b.x, b.y});
    return;
  }
  // The centre lies off the chord's middle, on its left for an arc turning counter-clockwise.
  const double offset = (1.0 - a.bulge * a.bulge) / (4.0 * a.bulge);
  const double cx = (a.x + b.x) / 2.0 - dy * offset;
  const double cy = (a.y + b.y) / 2.0 + dx * offset;
  const double radius = std::hypot(a.x - cx, a.y - cy);
  const double swept = 4.0 * std::atan(a.bulge);
  const double turn = swept > 0 ? 1.0 : -1.0;
  const double start = std::atan2(a.y - cy, a.x - cx);
  // The turns from the start at which the arc is at its highest or lowest (angles of pi/2 + k pi).
  double first = std::fmod(turn * (kPi / 2.0 - start), kPi);
  if (first < 0.0) first += kPi;
  std::vector<double> ends;
  for (double t = first; t < std::fabs(swept); t += kPi) {
    if (t > 0.0) ends.push_back(t);
  }
  ends.push_back(std::fabs(swept));
  double fromX = a.x, fromY = a.y, from = 0.0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const bool last = i + 1 == ends.size();
    const double angle = start + turn * ends[i];
    const double toX = last ? b.x : cx + radius * std::cos(angle);
    const double toY = last ? b.y : cy + radius * std::sin(angle);
    const double middle = start + turn * (from + ends[i]) / 2.0;
    pieces.push_back({fromX, fromY, toX, toY, true, cx, cy, radius, std::cos(middle) >= 0 ? 1.0 : -1.0});
    fromX = toX;
    fromY = toY;
    from = ends[i];
  }
}

// How the outline's own plane lies under the plan: a point (x, y) of it stands in plan at (origin + x ax + y ay), and
// the plan's lines of one y are lines of the plane that run along `along`. The outline is read turned so that these
// lines run along its x: turning keeps its arcs arcs (a tilted circle is an ellipse in plan, but the lines that cut
// it are still straight in its own plane).
struct PlanView {
  double originX = 0.0, originY = 0.0;
  double ax[2] = {1.0, 0.0};  // the plan's x and y of the plane's x axis
  double ay[2] = {0.0, 1.0};  // and of its y axis
  double along[2] = {1.0, 0.0};   // the turned x axis, in the plane
  double across[2] = {0.0, 1.0};  // the turned y axis
  double scale = 1.0;             // plan y per turned y

  // None for a plane that stands upright: seen in plan the outline encloses no area.
  static std::optional<PlanView> Of(const PolylineOutline& outline) {
    if (StandsUpright(outline)) return std::nullopt;
    const PlaneAxes& plane = outline.plane;
    PlanView view;
    const double height[3] = {0.0, 0.0, outline.elevation};
    double origin[3];
    plane.ToWorld(height, origin);
    view.originX = origin[0];
    view.originY = origin[1];
    view.ax[0] = plane.x[0];
    view.ax[1] = plane.x[1];
    view.ay[0] = plane.y[0];
    view.ay[1] = plane.y[1];
    // The plan's y of a point of the plane grows along (a, b); the lines of one y run across that.
    const double a = view.ax[1], b = view.ay[1];
    view.scale = std::hypot(a, b);
    view.across[0] = a / view.scale;
    view.across[1] = b / view.scale;
    view.along[0] = view.across[1];
    view.along[1] = -view.across[0];
    return view;
  }
  // A vertex of the plane turned: its x along the plan's lines, its y across them.
  PolylineVertex Turned(const PolylineVertex& v) const {
    return {v.x * along[0] + v.y * along[1], v.x * across[0] + v.y * across[1], 0.0, v.bulge};
  }
  // The plan's point of a turned point.
  double PlanX(double x, double y) const {
    const double px = x * along[0] + y * across[0];
    const double py = x * along[1] + y * across[1];
    return originX + px * ax[0] + py * ay[0];
  }
  double PlanY(double y) const { return originY + scale * y; }
};

// The raster's script: its line commands, one per part inside the outline, drawn in plan.
std::string RasterScript(const PolylineOutline& outline, const PlanView& view) {
  std::vector<Piece> pieces;
  std::vector<PolylineVertex> vertices;
  for (const PolylineVertex& vertex : outline.vertices) vertices.push_back(view.Turned(vertex));
  for (std::size_t k = 0; k < vertices.size(); ++k) AddPieces(vertices[k], vertices[(k + 1) % vertices.size()], pieces);
  double low = pieces.front().ay, high = low;
  for (const Piece& piece : pieces) {
    low = std::min({low, piece.ay, piece.by});
    high = std::max({high, piece.ay, piece.by});
  }
  std::string script;
  for (int i = 0; i < kRasterLines; ++i) {
    const double y = low + (i + 0.5) * (high - low) / kRasterLines;
    std::vector<double> crossings;
    for (const Piece& piece : pieces) {
      if (piece.Crosses(y)) crossings.push_back(view.PlanX(piece.XAt(y), y));
    }
    std::sort(crossings.begin(), crossings.end());
    const double planY = view.PlanY(y);
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      char line[160];
      std::snprintf(line, sizeof line, "_line\n%.6f,%.6f\n%.6f,%.6f\n\n", crossings[k], planY, crossings[k + 1],
                    planY);
      script += line;
    }
  }
  return script;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int WriteEntityScript(HWND, const resbuf_16* entity, int,
                                                                         const char* scriptPath) {
  if (scriptPath == nullptr) return 0;
  const std::optional<PolylineOutline> outline = ClosedOutline(entity);
  if (!outline) return 0;
  const double area = PlanFigures(*outline).area;
  if (!(area > 0.0) || !std::isfinite(area)) return 0;
  const std::optional<PlanView> view = PlanView::Of(*outline);
  if (!view) return 0;
  const std::string script = RasterScript(*outline, *view);

  // Only a file that is there is written: opened without being made, and emptied.
  HANDLE file = CreateFileA(scriptPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const bool whole = WriteFile(file, script.data(), static_cast<DWORD>(script.size()), &written, nullptr) != 0 &&
                     written == script.size();
  return CloseHandle(file) != 0 && whole ? 1 : 0;
}
