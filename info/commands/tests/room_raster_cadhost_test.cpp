// The room raster (QOR_RASTR) through cadhost on every closed outline kind a room is drawn as, in release 12 and
// release 2000 drawings (support/dxf_drawing.h): the raster lines read back with ezdxf against hand figures. The user
// picked a guide line first (not used) and the room second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/dxf_drawing.h"
#include "support/ezdxf.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "told_report.h"

namespace {

using qor::test::DxfDrawing;
using qor::test::Vertex;

// The raster's lines as ezdxf reads them, each "x1 y1 x2 y2" with the six decimals the raster's script gives them;
// the guide line (left of x = -5000) is left out.
const char kRasterScript[] = R"PY(
import sys, ezdxf
for line in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"):
    if line.dxf.start.x > -5000:
        print("%.6f %.6f %.6f %.6f" % (line.dxf.start.x, line.dxf.start.y, line.dxf.end.x, line.dxf.end.y))
)PY";

std::string RasterLine(double x1, double x2, double y) {
  char text[160];
  std::snprintf(text, sizeof text, "%.6f %.6f %.6f %.6f", x1, y, x2, y);
  return text;
}

// A room of 4000 by 3000 mm whose top side is a half circle outwards: bulge 1 from (4000, 3000) to (0, 3000), radius
// 2000 around (2000, 3000), up to y = 5000. Counter-clockwise, and clockwise (the vertices the other way round, the
// arc's bulge -1 from (0, 3000) to (4000, 3000)).
const std::vector<Vertex> kRoom = {{0, 0}, {4000, 0}, {4000, 3000, 0, 1}, {0, 3000}};
const std::vector<Vertex> kRoomClockwise = {{0, 0}, {0, 3000, 0, -1}, {4000, 3000}, {4000, 0}};

// Its raster: from y = 0 to 5000, lines at (i + 0.5) * 500. Up to y = 3000 they run across the rectangle, from x = 0 to
// 4000; above it across the half circle, 2000 -+ sqrt(2000^2 - (y - 3000)^2): at 3250 sqrt(3937500) = 1984.313, at
// 3750 sqrt(3437500) = 1854.050, at 4250 sqrt(2437500) = 1561.249, at 4750 sqrt(937500) = 968.246.
std::vector<std::string> RoomRaster() {
  std::vector<std::string> lines;
  for (double y : {250, 750, 1250, 1750, 2250, 2750}) lines.push_back(RasterLine(0, 4000, y));
  for (double y : {3250, 3750, 4250, 4750}) {
    const double half = std::sqrt(2000.0 * 2000.0 - (y - 3000) * (y - 3000));
    lines.push_back(RasterLine(2000 - half, 2000 + half, y));
  }
  return lines;
}

// The room mirrored across the y axis, (x, y) -> (-x, y): each line of its raster from -x2 to -x1. A mirrored drawing
// holds it as the room's own vertices in a plane whose normal points down (group 210 0,0,-1), or as the mirrored
// vertices in the plan, the arc's bulge turned (-1 from (-4000, 3000) to (0, 3000)).
const std::vector<Vertex> kRoomMirrored = {{0, 0}, {-4000, 0}, {-4000, 3000, 0, -1}, {0, 3000}};
const std::string kNormalDown = qor::test::Point(210, 0, 0, -1);
std::vector<std::string> MirroredRoomRaster() {
  std::vector<std::string> lines;
  for (double y : {250, 750, 1250, 1750, 2250, 2750}) lines.push_back(RasterLine(-4000, 0, y));
  for (double y : {3250, 3750, 4250, 4750}) {
    const double half = std::sqrt(2000.0 * 2000.0 - (y - 3000) * (y - 3000));
    lines.push_back(RasterLine(-2000 - half, -2000 + half, y));
  }
  return lines;
}

// The room turned a quarter counter-clockwise and moved 3000 to the right, (x, y) -> (3000 - y, x): its round side
// on the left, bulge 1 from (0, 4000) to (0, 0), radius 2000 around (0, 2000), out to x = -2000. From y = 0 to 4000,
// lines at (i + 0.5) * 400 from -sqrt(2000^2 - (y - 2000)^2) to 3000: at 200 and 3800 sqrt(760000) = 871.780, at 600
// and 3400 sqrt(2040000) = 1428.286, at 1000 and 3000 sqrt(3000000) = 1732.051, at 1400 and 2600 sqrt(3640000) =
// 1907.878, at 1800 and 2200 sqrt(3960000) = 1989.975. The arc is at its lowest x halfway, between two lines.
const std::vector<Vertex> kRoomTurned = {{3000, 0}, {3000, 4000}, {0, 4000, 0, 1}, {0, 0}};
std::vector<std::string> TurnedRoomRaster() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) {
    const double y = (i + 0.5) * 400;
    lines.push_back(RasterLine(-std::sqrt(2000.0 * 2000.0 - (y - 2000) * (y - 2000)), 3000, y));
  }
  return lines;
}

// The outline drawn back to its start: its first vertex again at its end.
std::vector<Vertex> BackToStart(std::vector<Vertex> vertices) {
  vertices.push_back({vertices.front().x, vertices.front().y});
  return vertices;
}

// A rectangle of 4000 by 3000 mm without an arc: ten lines from x = 0 to 4000 at y = (i + 0.5) * 300.
const std::vector<Vertex> kRectangle = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
std::vector<std::string> RectangleRaster() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(RasterLine(0, 4000, (i + 0.5) * 300));
  return lines;
}

// Outlines in tilted planes: their raster is that of the room seen in plan, its points taken where they lie. By the
// arbitrary axis rule a plane tilted 30 degrees about the X axis (extrusion (0, -0.5, c), c = cos 30 = 0.866025) has
// the axes x (1, 0, 0) and y (0, c, 0.5): a point (x, y) of it at the elevation e lies in plan at (x, c y - 0.5 e).
// Tilted 30 degrees about the Y axis (extrusion (0.5, 0, c)): x (0, 1, 0), y (-c, 0, 0.5), so (x, y) lies in plan at
// (-c y, x): turned a quarter, its plan's lines of one y run along its own y.
const double kCos30 = std::sqrt(3.0) / 2.0;
const std::string kTiltedAboutX = qor::test::Point(210, 0, -0.5, kCos30);
const std::string kTiltedAboutY = qor::test::Point(210, 0.5, 0, kCos30);

// The room of the report, tilted about X: its own points (20000, 40000) (26000, 40000) (26000, 44000) (22000, 44000)
// (20000, 42500) lie in plan from y = 40000 c = 34641.016 to 44000 c = 38105.118. Its lines stand at its own y =
// 40200 + 400 i, in plan at c times that (34814.221 + 346.410 i), from the left side to x = 26000: x = 20000 up to
// 42500, then on the side from (20000, 42500) to (22000, 44000), 20000 + (y - 42500) x 4 / 3: 20133.333 at 42600,
// 20666.667 at 43000, 21200 at 43400, 21733.333 at 43800.
const std::vector<Vertex> kTiltedRoom = {{20000, 40000}, {26000, 40000}, {26000, 44000}, {22000, 44000}, {20000, 42500}};
std::vector<std::string> TiltedRoomRaster() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) {
    const double y = 40200 + 400 * i;
    lines.push_back(RasterLine(y <= 42500 ? 20000 : 20000 + (y - 42500) * 4 / 3, 26000, kCos30 * y));
  }
  return lines;
}

// The rectangle tilted about X at the elevation 1000: in plan from y = -500 to 3000 c - 500 = 2098.076; its lines at
// c (i + 0.5) 300 - 500, from x = 0 to 4000.
std::vector<std::string> TiltedRectangleRaster(double elevation) {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(RasterLine(0, 4000, kCos30 * (i + 0.5) * 300 - 0.5 * elevation));
  return lines;
}

// The room with its half circle (kRoom) tilted about Y: its own x (0 .. 4000) is the plan's y, so its lines stand at
// its own x = (i + 0.5) 400, where it reaches from y = 0 up to its arc, 3000 + sqrt(2000^2 - (x - 2000)^2) (as for
// the turned room: 871.780 at 200 and 3800, 1428.286 at 600 and 3400, 1732.051 at 1000 and 3000, 1907.878 at 1400 and
// 2600, 1989.975 at 1800 and 2200); in plan from -c times that to 0. The arc is half an ellipse there.
std::vector<std::string> RoomTiltedAboutYRaster() {
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i) {
    const double x = (i + 0.5) * 400;
    lines.push_back(RasterLine(-kCos30 * (3000 + std::sqrt(2000.0 * 2000.0 - (x - 2000) * (x - 2000))), 0, x));
  }
  return lines;
}

// Vertex flags: 32 a 3-D polyline's vertex, 8 a fitted vertex, 16 a control point of the fitted curve's frame.
std::vector<Vertex> WithFlags(std::vector<Vertex> vertices, int flags) {
  for (Vertex& vertex : vertices) vertex.flags = flags;
  return vertices;
}

struct Outline {
  const char* what;
  DxfDrawing::Release release;
  std::function<void(DxfDrawing&)> draw;
  std::vector<std::string> raster;  // none: refused
  const char* told = "\"The room outline is not a closed polyline: it has no raster.\"";  // why, when refused
};

const std::vector<Outline>& Outlines() {
  static const std::vector<Outline> outlines = {
      {"lightweight", DxfDrawing::kR2000, [](DxfDrawing& d) { d.LwPolyline(kRoom, 1, ""); }, RoomRaster()},
      {"lightweight, clockwise", DxfDrawing::kR2000, [](DxfDrawing& d) { d.LwPolyline(kRoomClockwise, 1, ""); },
       RoomRaster()},
      {"old-style in release 2000", DxfDrawing::kR2000, [](DxfDrawing& d) { d.Polyline(1, kRoom, ""); },
       RoomRaster()},
      {"old-style in release 2000, clockwise", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.Polyline(1, kRoomClockwise, ""); }, RoomRaster()},
      {"old-style in release 12", DxfDrawing::kR12, [](DxfDrawing& d) { d.Polyline(1, kRoom, ""); }, RoomRaster()},
      {"old-style in release 12, clockwise", DxfDrawing::kR12,
       [](DxfDrawing& d) { d.Polyline(1, kRoomClockwise, ""); }, RoomRaster()},
      // Closed by drawing it back to its start rather than by its flag, or by both.
      {"lightweight, back to its start", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(BackToStart(kRoom), 0, ""); }, RoomRaster()},
      {"lightweight, clockwise, by its flag and back to its start", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(BackToStart(kRoomClockwise), 1, ""); }, RoomRaster()},
      {"old-style in release 12, back to its start", DxfDrawing::kR12,
       [](DxfDrawing& d) { d.Polyline(0, BackToStart(kRoom), ""); }, RoomRaster()},
      {"old-style in release 2000, clockwise, back to its start", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.Polyline(0, BackToStart(kRoomClockwise), ""); }, RoomRaster()},
      // Mirrored: in a plane whose normal points down, or its vertices mirrored in the plan.
      {"lightweight, normal down", DxfDrawing::kR2000, [](DxfDrawing& d) { d.LwPolyline(kRoom, 1, kNormalDown); },
       MirroredRoomRaster()},
      {"old-style in release 12, normal down", DxfDrawing::kR12,
       [](DxfDrawing& d) { d.Polyline(1, kRoom, kNormalDown); }, MirroredRoomRaster()},
      {"old-style in release 2000, clockwise, normal down", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.Polyline(1, kRoomClockwise, kNormalDown); }, MirroredRoomRaster()},
      {"lightweight, mirrored in the plan", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kRoomMirrored, 1, ""); }, MirroredRoomRaster()},
      // Turned a quarter: the arc's lowest x lies inside it.
      {"lightweight, turned", DxfDrawing::kR2000, [](DxfDrawing& d) { d.LwPolyline(kRoomTurned, 1, ""); },
       TurnedRoomRaster()},
      {"old-style in release 12, turned", DxfDrawing::kR12, [](DxfDrawing& d) { d.Polyline(1, kRoomTurned, ""); },
       TurnedRoomRaster()},
      // In tilted planes: seen in plan, where they lie.
      {"lightweight, tilted about x", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kTiltedRoom, 1, kTiltedAboutX); }, TiltedRoomRaster()},
      {"lightweight, tilted about x, at an elevation", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kRectangle, 1, qor::test::G(38, 1000.0) + kTiltedAboutX); },
       TiltedRectangleRaster(1000)},
      {"old-style in release 12, tilted about x", DxfDrawing::kR12,
       [](DxfDrawing& d) { d.Polyline(1, kRectangle, kTiltedAboutX); }, TiltedRectangleRaster(0)},
      {"lightweight with an arc, tilted about y", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kRoom, 1, kTiltedAboutY); }, RoomTiltedAboutYRaster()},
      {"old-style in release 2000 with an arc, clockwise, tilted about y", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.Polyline(1, kRoomClockwise, kTiltedAboutY); }, RoomTiltedAboutYRaster()},
      // A 3-D polyline's plan; a spline-fitted one along its fitted vertices (the frame's control point far off is
      // not on the line drawn).
      {"3-D", DxfDrawing::kR12, [](DxfDrawing& d) { d.Polyline(9, WithFlags(kRectangle, 32), ""); },
       RectangleRaster()},
      {"spline-fitted", DxfDrawing::kR2000,
       [](DxfDrawing& d) {
         std::vector<Vertex> vertices = WithFlags(kRectangle, 8);
         vertices.push_back({2000, 9000, 0, 0, 16});
         d.Polyline(5, vertices, "");
       },
       RectangleRaster()},
      // No closed polyline: no raster, and the user is told.
      {"old-style, open", DxfDrawing::kR12, [](DxfDrawing& d) { d.Polyline(0, kRoom, ""); }, {}},
      {"lightweight, open, ending a millimetre short of its start", DxfDrawing::kR2000,
       [](DxfDrawing& d) {
         std::vector<Vertex> vertices = kRoom;
         vertices.push_back({0, 1});
         d.LwPolyline(vertices, 0, "");
       },
       {}},
      {"lightweight, its line type generated but open", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kRoom, 128, ""); }, {}},
      {"polyface mesh", DxfDrawing::kR2000,
       [](DxfDrawing& d) {
         d.Polyline(64, {{0, 0, 0, 0, 192}, {1000, 0, 0, 0, 192}, {0, 1000, 0, 0, 192}, {0, 0, 0, 0, 128}}, "");
       },
       {}},
      {"circle", DxfDrawing::kR2000, [](DxfDrawing& d) { d.Circle(0, 0, 2000, ""); }, {}},
      // An outline in an upright plane (its normal along -Y) is a line in plan: it encloses no area there.
      {"lightweight, upright", DxfDrawing::kR2000,
       [](DxfDrawing& d) { d.LwPolyline(kRectangle, 1, qor::test::Point(210, 0, -1, 0)); }, {},
       "\"The room outline stands upright: seen in plan it encloses no area, and it has no raster.\""},
  };
  return outlines;
}

// The handles of the drawing's first two entities.
const char kHandlesScript[] = R"PY(
import sys, ezdxf
print(" ".join(entity.dxf.handle for entity in list(ezdxf.readfile(sys.argv[1]).modelspace())[:2]))
)PY";

class RoomRasterCadHost : public ::testing::Test {
 protected:
  RoomRasterCadHost() {
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  }
  // Runs QOR_RASTR on the drawing with the script, saving the drawing to out.dxf.
  qor::test::ProgramRun Raster(const std::string& drawing, const std::string& script) {
    std::filesystem::remove(temp_ / "out.dxf");
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script), "-o",
                                  temp_ / "out.dxf", drawing, "QOR_INFO.crx", "QOR_RASTR", "1000", "50"},
                                 temp_);
  }
  qor::test::TempDir temp_;
  std::string runtime_ = temp_ / "run";
};

// A raster on a room outline gives the same lines whichever kind of closed polyline holds it, however it is closed,
// in whichever direction it runs, mirrored, turned or tilted (seen in plan), and in either release: its arcs are
// arcs. Anything else is refused with a word, and nothing is drawn.
TEST_F(RoomRasterCadHost, EveryClosedPolylineGetsTheRasterOfItsOutline) {
  const qor::test::ScopedVariable runtime("QOR_RUNTIME_DIR", runtime_.c_str());
  for (const Outline& outline : Outlines()) {
    SCOPED_TRACE(outline.what);
    DxfDrawing drawing(outline.release);
    drawing.Line(-10000, -10000, -9000, -10000, "");
    outline.draw(drawing);
    const std::string path = temp_.Write("room.dxf", drawing.Text());
    // The guide line and the room are the first two entities. In release 2000 the file gives their handles (its
    // records numbered from 20, the block's three first); a release 12 file has none: the host gives them, and the
    // drawing it saves (nothing picked, nothing drawn) says which.
    std::string handles = "23 24";
    if (outline.release == DxfDrawing::kR12) {
      ASSERT_EQ(Raster(path, "").exitCode, 0);
      const qor::test::EzdxfRun saved = qor::test::RunEzdxf(kHandlesScript, {temp_ / "out.dxf"});
      if (!saved.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not read";
      ASSERT_EQ(saved.exitCode, 0) << saved.output;
      handles = saved.output;
    }
    const std::string refused = outline.raster.empty() ? "messagebox OK\n" : "";
    const qor::test::ProgramRun run = Raster(path, "selected handles " + handles + "\n" + refused);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 0 ("), std::string::npos) << run.out;
    if (outline.raster.empty()) {
      info_test::ExpectToldAndUnchanged(run.out, outline.told);
      EXPECT_EQ(run.out.find("FILEDIA"), std::string::npos) << run.out;
      continue;
    }
    EXPECT_NE(run.out.find("drawing: 10 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kRasterScript, {temp_ / "out.dxf"});
    ASSERT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> lines;
    std::istringstream shown(read.output);
    for (std::string line; std::getline(shown, line);) lines.push_back(line);
    EXPECT_EQ(lines, outline.raster);
    if (outline.release == DxfDrawing::kR12) qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

}  // namespace
