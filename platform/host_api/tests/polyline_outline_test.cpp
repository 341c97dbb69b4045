// A polyline's outline read from its chain as the host hands it out: the lightweight polyline and its old-style twin
// (the POLYLINE record with its extended data, then its VERTEX records and SEQEND) read to one outline, in either
// direction, with the same figures; what is no outline is none.
#include "host_api/polyline_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "host_api/resbuf_chain.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Corner {
  double x, y, z = 0, bulge = 0;
  int flags = 0;  // a VERTEX's group 70
};

// Appends the chain built from the pairs (mode 0: group 0 is an ordinary code) behind `chain`'s last node.
void Append(ResbufChain& chain, resbuf_16* more) {
  ASSERT_NE(more, nullptr);
  if (!chain) {
    chain.reset(more);
    return;
  }
  resbuf_16* last = chain.get();
  while (last->next != nullptr) last = last->next;
  last->next = more;
}

constexpr std::int32_t kZero = 0;

// The host's header node (the entity's handle as two words).
ResbufChain Header() {
  const std::int32_t handle[2] = {0x2A, 0};
  ResbufChain chain;
  Append(chain, BuildResbufs(&kZero, -1, handle, -9));
  return chain;
}

void ItemData(ResbufChain& chain) {
  Append(chain, BuildResbufs(&kZero, 1001, "QOR_DATA", 1000, "ROOM-1", 1000, "_TYPE", 1000, "room", -9));
}

// The polyline's plane: its normal up (no group 210) or down (group 210 0,0,-1).
enum Plane { kUp, kDown };
void Extrusion(ResbufChain& chain, Plane plane) {
  const double down[3] = {0, 0, -1};
  if (plane == kDown) Append(chain, BuildResbufs(&kZero, 210, down, -9));
}

ResbufChain LwPolyline(const std::vector<Corner>& corners, int flags, Plane plane = kUp) {
  ResbufChain chain = Header();
  Append(chain, BuildResbufs(&kZero, 0, "LWPOLYLINE", 8, "0", 90, static_cast<int>(corners.size()), 70, flags, -9));
  for (const Corner& c : corners) {
    const double at[3] = {c.x, c.y, 0};
    Append(chain, BuildResbufs(&kZero, 10, at, 42, c.bulge, -9));
  }
  Extrusion(chain, plane);
  ItemData(chain);
  return chain;
}

ResbufChain Polyline(const std::vector<Corner>& corners, int flags, Plane plane = kUp) {
  ResbufChain chain = Header();
  const double origin[3] = {0, 0, 0};
  Append(chain, BuildResbufs(&kZero, 0, "POLYLINE", 8, "0", 66, 1, 10, origin, 70, flags, -9));
  Extrusion(chain, plane);
  ItemData(chain);
  for (const Corner& c : corners) {
    const double at[3] = {c.x, c.y, c.z};
    Append(chain, BuildResbufs(&kZero, 0, "VERTEX", 8, "0", 10, at, 42, c.bulge, 70, c.flags, -9));
  }
  Append(chain, BuildResbufs(&kZero, 0, "SEQEND", 8, "0", -9));
  return chain;
}

// A room of 4000 by 3000 whose top side is a half circle outwards (bulge 1 from (4000, 3000) to (0, 3000): radius
// 2000 around (2000, 3000), through (2000, 5000)), counter-clockwise; and the same room clockwise (the vertices in
// the other order, the arc's bulge -1 from (0, 3000) to (4000, 3000)).
const std::vector<Corner> kRoom = {{0, 0}, {4000, 0}, {4000, 3000, 0, 1}, {0, 3000}};
const std::vector<Corner> kRoomClockwise = {{0, 0}, {0, 3000, 0, -1}, {4000, 3000}, {4000, 0}};
// Its figures: the sides 4000 + 3000 + 3000 and the half circle pi * 2000; the rectangle 4000 * 3000 and the half
// disc pi * 2000^2 / 2.
const double kRoomLength = 10000 + kPi * 2000;
const double kRoomArea = 12e6 + kPi * 2000 * 2000 / 2;

TEST(PolylineOutlineTest, ALightweightPolylineAndItsOldStyleTwinAreOneOutlineInEitherDirection) {
  struct Row {
    const char* what;
    ResbufChain chain;
    const std::vector<Corner>* corners;
  } rows[] = {
      {"lightweight", LwPolyline(kRoom, 1), &kRoom},
      {"old-style", Polyline(kRoom, 1), &kRoom},
      {"lightweight, clockwise", LwPolyline(kRoomClockwise, 1), &kRoomClockwise},
      {"old-style, clockwise", Polyline(kRoomClockwise, 1), &kRoomClockwise},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<PolylineOutline> outline = ReadPolylineOutline(row.chain.get());
    ASSERT_TRUE(outline.has_value());
    EXPECT_TRUE(outline->closed);
    EXPECT_FALSE(outline->inSpace);
    ASSERT_EQ(outline->vertices.size(), row.corners->size());
    for (std::size_t i = 0; i < outline->vertices.size(); ++i) {
      EXPECT_EQ(outline->vertices[i].x, (*row.corners)[i].x);
      EXPECT_EQ(outline->vertices[i].y, (*row.corners)[i].y);
      EXPECT_EQ(outline->vertices[i].bulge, (*row.corners)[i].bulge);
    }
    const OutlineFigures figures = PlanFigures(*outline);
    EXPECT_NEAR(figures.length, kRoomLength, 1e-6);
    EXPECT_NEAR(figures.area, kRoomArea, 1e-3);
  }
}

// A polyline whose normal points down (a mirrored drawing's) is read as seen from above: the room mirrored across
// the y axis, (x, y) -> (-x, y), its arc turning the other way (bulge -1 from (-4000, 3000) to (0, 3000): clockwise
// over the top, through (-2000, 5000)). Its figures stay the room's.
TEST(PolylineOutlineTest, AnOutlineWhoseNormalPointsDownIsReadAsSeenFromAbove) {
  const std::vector<Corner> mirrored = {{0, 0}, {-4000, 0}, {-4000, 3000, 0, -1}, {0, 3000}};
  struct Row {
    const char* what;
    ResbufChain chain;
  } rows[] = {{"lightweight", LwPolyline(kRoom, 1, kDown)}, {"old-style", Polyline(kRoom, 1, kDown)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<PolylineOutline> outline = ReadPolylineOutline(row.chain.get());
    ASSERT_TRUE(outline.has_value());
    ASSERT_EQ(outline->vertices.size(), mirrored.size());
    for (std::size_t i = 0; i < mirrored.size(); ++i) {
      EXPECT_EQ(outline->vertices[i].x, mirrored[i].x) << i;
      EXPECT_EQ(outline->vertices[i].y, mirrored[i].y) << i;
      EXPECT_EQ(outline->vertices[i].bulge, mirrored[i].bulge) << i;
    }
    const OutlineFigures figures = PlanFigures(*outline);
    EXPECT_NEAR(figures.length, kRoomLength, 1e-6);
    EXPECT_NEAR(figures.area, kRoomArea, 1e-3);
  }
}

// Where an outline's points lie in the world: a vertex (x, y) at plane.ToWorld(x, y, elevation). Tilted 30 degrees
// about X (extrusion (0, -0.5, c), c = cos 30; its axes x (1, 0, 0), y (0, c, 0.5)) at the elevation 1000, the
// rectangle's corner (4000, 3000) lies at 4000 x + 3000 y + 1000 z = (4000, 3000 c - 500, 1500 + 1000 c) = (4000,
// 2098.076, 2366.025), whether the elevation is a lightweight polyline's group 38 or an old-style one's z of its
// group 10. Seen from below at the elevation 1000, its mirrored corner (-4000, 3000) lies in plan at (-4000, 3000,
// -1000). A 3-D polyline's corner is where it is. Only the upright plane (normal (0, -1, 0)) stands upright.
TEST(PolylineOutlineTest, AnOutlineSaysWhereItsPointsLieInTheWorld) {
  const double c = std::sqrt(3.0) / 2.0;
  const double tilted[3] = {0, -0.5, c};
  const double down[3] = {0, 0, -1};
  const double upright[3] = {0, -1, 0};
  const std::vector<Corner> rectangle = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  auto lightweight = [&](const double* normal, double elevation) {
    ResbufChain chain = Header();
    Append(chain, BuildResbufs(&kZero, 0, "LWPOLYLINE", 8, "0", 90, 4, 70, 1, 38, elevation, -9));
    for (const Corner& corner : rectangle) {
      const double at[3] = {corner.x, corner.y, 0};
      Append(chain, BuildResbufs(&kZero, 10, at, -9));
    }
    Append(chain, BuildResbufs(&kZero, 210, normal, -9));
    return chain;
  };
  auto oldStyle = [&](const double* normal, double elevation, int flags) {
    ResbufChain chain = Header();
    const double origin[3] = {0, 0, elevation};
    Append(chain, BuildResbufs(&kZero, 0, "POLYLINE", 8, "0", 66, 1, 10, origin, 70, flags, 210, normal, -9));
    for (const Corner& corner : rectangle) {
      const double at[3] = {corner.x, corner.y, (flags & 8) != 0 ? 700.0 : 0.0};
      Append(chain, BuildResbufs(&kZero, 0, "VERTEX", 8, "0", 10, at, 70, (flags & 8) != 0 ? 32 : 0, -9));
    }
    Append(chain, BuildResbufs(&kZero, 0, "SEQEND", 8, "0", -9));
    return chain;
  };
  struct Row {
    const char* what;
    ResbufChain chain;
    double corner[3];  // where the outline's third vertex lies in the world
    bool upright;
  } rows[] = {
      {"lightweight, tilted", lightweight(tilted, 1000), {4000, 3000 * c - 500, 1500 + 1000 * c}, false},
      {"old-style, tilted", oldStyle(tilted, 1000, 1), {4000, 3000 * c - 500, 1500 + 1000 * c}, false},
      {"lightweight, seen from below", lightweight(down, 1000), {-4000, 3000, -1000}, false},
      {"old-style, seen from below", oldStyle(down, 1000, 1), {-4000, 3000, -1000}, false},
      {"3-D", oldStyle(tilted, 1000, 9), {4000, 3000, 700}, false},
      {"lightweight, upright", lightweight(upright, 0), {4000, 0, 3000}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<PolylineOutline> outline = ReadPolylineOutline(row.chain.get());
    ASSERT_TRUE(outline.has_value());
    ASSERT_EQ(outline->vertices.size(), 4u);
    const PolylineVertex& v = outline->vertices[2];
    const double own[3] = {v.x, v.y, outline->inSpace ? v.z : outline->elevation};
    double world[3];
    outline->plane.ToWorld(own, world);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], row.corner[i], 1e-9) << i;
    EXPECT_EQ(StandsUpright(*outline), row.upright);
  }
}

// An area is closed by the polyline's flag or by drawing it back to its start: either way the same four vertices
// and the room's area (a repeated last vertex left out). One that stops short of its start, by a thousandth, is open.
TEST(PolylineOutlineTest, AClosedOutlineIsClosedByItsFlagOrByItsLastVertexOnItsFirst) {
  std::vector<Corner> backToStart = kRoom;
  backToStart.push_back({0, 0});
  std::vector<Corner> shortOfStart = kRoom;
  shortOfStart.push_back({0, 0.001});
  struct Row {
    const char* what;
    ResbufChain chain;
    bool closed;
  } rows[] = {
      {"lightweight, by its flag", LwPolyline(kRoom, 1), true},
      {"lightweight, back to its start", LwPolyline(backToStart, 0), true},
      {"lightweight, by both", LwPolyline(backToStart, 1), true},
      {"old-style, back to its start", Polyline(backToStart, 0), true},
      {"old-style, by both", Polyline(backToStart, 1), true},
      {"lightweight, open", LwPolyline(kRoom, 0), false},
      {"lightweight, short of its start", LwPolyline(shortOfStart, 0), false},
      {"old-style, short of its start", Polyline(shortOfStart, 0), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<PolylineOutline> outline = ClosedOutline(row.chain.get());
    ASSERT_EQ(outline.has_value(), row.closed);
    if (!row.closed) continue;
    EXPECT_TRUE(outline->closed);
    EXPECT_EQ(outline->vertices.size(), kRoom.size());
    EXPECT_NEAR(PlanFigures(*outline).area, kRoomArea, 1e-3);
  }
  ResbufChain circle = Header();
  const double centre[3] = {0, 0, 0};
  Append(circle, BuildResbufs(&kZero, 0, "CIRCLE", 10, centre, 40, 1000.0, -9));
  EXPECT_FALSE(ClosedOutline(circle.get()).has_value());
}

// Open outlines enclose nothing; a fitted polyline runs through its fitted vertices, not its frame's control points
// (vertex flag 16); a 3-D polyline through its points in space, without bulges; meshes and other kinds are no
// outline. The flag that generates the line type along a lightweight polyline (128) does not close it.
TEST(PolylineOutlineTest, WhatAnOutlineRunsThroughAndWhatIsNone) {
  const std::vector<Corner> fitted = {{0, 0, 0, 0, 8}, {1500, 3000, 0, 0, 16}, {3000, 0, 0, 0, 8}};
  const std::optional<PolylineOutline> spline = ReadPolylineOutline(Polyline(fitted, 4).get());
  ASSERT_TRUE(spline.has_value());
  ASSERT_EQ(spline->vertices.size(), 2u);
  EXPECT_EQ(spline->vertices[1].x, 3000);
  // 3000 along x: no area, open.
  EXPECT_EQ(PlanFigures(*spline).length, 3000);
  EXPECT_EQ(PlanFigures(*spline).area, 0);

  const std::optional<PolylineOutline> space =
      ReadPolylineOutline(Polyline({{0, 0, 0, 0.5, 32}, {3000, 0, 4000, 0, 32}, {0, 3000, 4000, 0, 32}}, 9).get());
  ASSERT_TRUE(space.has_value());
  EXPECT_TRUE(space->inSpace);
  EXPECT_TRUE(space->closed);
  EXPECT_EQ(space->vertices[1].z, 4000);
  EXPECT_EQ(space->vertices[0].bulge, 0);
  // In plan a right triangle of 3000 by 3000: 4.5e6.
  EXPECT_EQ(PlanFigures(*space).area, 4.5e6);

  const std::optional<PolylineOutline> open = ReadPolylineOutline(LwPolyline(kRoom, 128).get());
  ASSERT_TRUE(open.has_value());
  EXPECT_FALSE(open->closed);
  EXPECT_EQ(PlanFigures(*open).area, 0);

  // Types in any case, as a module may build a chain.
  const double start[3] = {0, 0, 0}, end[3] = {3000, 0, 0};
  ResbufChain lightweight = Header();
  Append(lightweight, BuildResbufs(&kZero, 0, "lwpolyline", 8, "0", 90, 2, 70, 0, 10, start, 10, end, -9));
  ResbufChain oldStyle = Header();
  Append(oldStyle, BuildResbufs(&kZero, 0, "Polyline", 66, 1, 10, start, 70, 0, 0, "vertex", 10, start, 0, "Vertex",
                                10, end, 0, "seqend", -9));
  for (const ResbufChain* lower : {&lightweight, &oldStyle}) {
    const std::optional<PolylineOutline> outline = ReadPolylineOutline(lower->get());
    ASSERT_TRUE(outline.has_value());
    EXPECT_EQ(PlanFigures(*outline).length, 3000);
  }

  for (int mesh : {16, 64}) EXPECT_FALSE(ReadPolylineOutline(Polyline(kRoom, mesh).get()).has_value()) << mesh;
  ResbufChain circle = Header();
  const double centre[3] = {0, 0, 0};
  Append(circle, BuildResbufs(&kZero, 0, "CIRCLE", 10, centre, 40, 1000.0, -9));
  EXPECT_FALSE(ReadPolylineOutline(circle.get()).has_value());
  EXPECT_FALSE(ReadPolylineOutline(static_cast<const resbuf_16*>(nullptr)).has_value());
}

}  // namespace
