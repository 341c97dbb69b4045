// Finding, among many points or segments of a route's plan, the few that lie near a given one, so that the route's
// checks compare each with its neighbours instead of with every other.
//
// Both searches look at x and y only and give a superset of what lies within the distance asked for (the caller
// tests each candidate as before, in its own measure); a point with a coordinate that is not finite is near nothing.
// Neither depends on how far the plan reaches: a piece far out (a damaged drawing's) costs its own comparisons and
// leaves the search among the others as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "acge/point3d.h"
#include "acge/tol.h"
#include "route/packed_cells.h"

namespace qor::route {

// The cells points are filed in, by place: square cells at least twice as wide as the reach, so that every point
// within the reach of a point lies in its cell or one of the eight around it; a query looks only at those of them the
// reach can touch from where the point lies in its cell (with a margin far above the rounding of the cell numbers):
// its own and, mostly, one column and one row beside it. A point farther from the origin than a billion such cells,
// where a cell number would lose its meaning, is filed in wider cells of its own level, twice as wide at each level,
// the least that are a billionth of its distance wide; a query looks at its own level and the two beside it (two
// points within the reach never lie two levels apart). The cells of a plan in millimetres are all of level 0 up to
// 20 km out. A point with a coordinate that is not finite has no cell.
class PointCells {
 public:
  // `reach` is the largest distance a query must find (a tolerance); the cells are a little wider than it.
  explicit PointCells(double reach);

  // The key of the cell a finite point is filed under (PackedCells::Key), its level marked as filled.
  std::uint64_t File(const AcGePoint3d& point);
  // The keys of cells: at most three columns and three rows of cells on each of three levels.
  struct Keys {
    std::array<std::uint64_t, 27> key{};
    std::size_t count = 0;
    const std::uint64_t* begin() const { return key.data(); }
    const std::uint64_t* end() const { return key.data() + count; }
  };
  // The keys of the cells of filled levels that may hold a point within the reach of `point`, in the order the
  // levels and the cells are looked at; none for a point that is not finite.
  Keys CellsNear(const AcGePoint3d& point) const;

 private:
  struct Level {
    double cell = 0.0;
    // The reach in cell widths, with the margin: how near a side of its cell a point must lie to look beyond it.
    double side = 0.0;
    bool filled = false;
  };

  // The level of a finite point's cells.
  std::size_t LevelOf(const AcGePoint3d& point) const;

  double reach_ = 0.0;
  double base_ = 1.0;  // the cells' width at level 0
  std::vector<Level> levels_;  // up to the highest filled one
};

// Points filed in cells (PointCells) once, for queries of the points near a given one.
class NearPoints {
 public:
  // Each point is filed under its position in the list.
  NearPoints(const std::vector<AcGePoint3d>& points, double reach);
  NearPoints(const NearPoints&) = delete;
  NearPoints& operator=(const NearPoints&) = delete;

  // The ids of the filed points that may lie within the reach of `point`, in no particular order.
  void Candidates(const AcGePoint3d& point, std::vector<std::size_t>& ids) const;

 private:
  PointCells levels_;
  PackedCells cells_;
};

// A list of points kept free of repeats as it grows: a point is added unless one in the list is equal to it
// (AcGePoint3d::isEqualTo with the tolerance), looked up by place among the points of the list (PointCells) rather
// than in all of them. The list is the caller's; points put into it otherwise are not seen.
class DistinctPoints {
 public:
  // The points the list holds already are filed first, as they stand.
  DistinctPoints(std::vector<AcGePoint3d>& list, const AcGeTol& tolerance);
  DistinctPoints(const DistinctPoints&) = delete;
  DistinctPoints& operator=(const DistinctPoints&) = delete;

  // Appends the point unless the list holds one equal to it; true when it was appended.
  bool Add(const AcGePoint3d& point);

 private:
  void File(std::size_t id);

  std::vector<AcGePoint3d>& list_;
  AcGeTol tolerance_;
  PointCells levels_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

// The pairs (i, j), i < j, of segments (start, end point pairs) whose plan boxes overlap, each box widened by twice
// the reach and a billionth of its own largest coordinate (for rounding there), in the order of a walk over every
// pair: i ascending, and for each i its j ascending. Two segments that come within three times the reach of each
// other are always among them. A segment that has no such box (a coordinate that is not finite, or a box wider than
// the largest double, as a line from -1e308 to 1e308 has) cannot be filed: it is paired with every other, and the
// others are still searched by place among themselves.
//
// The boxes are filed in square cells as wide as the middle segment's box, numbered from the origin and kept in a
// table by number, so that only filled cells take room, and a main line with thousands of branches along it puts few
// of them into each cell. A box that would take more cells than there are segments (a main line drawn whole across
// a plan of short branches, a piece far out) is kept aside and compared with every other instead: that costs no more
// than filing it; so is a segment that cannot be filed, without its box. Cells that would file the rest into more than 8 n places in all are widened again, twice at a
// step.
class NearSegmentPairs {
 public:
  // Segment i runs from points[2 i] to points[2 i + 1]; an odd last point is no segment.
  NearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach);
  NearSegmentPairs(const NearSegmentPairs&) = delete;
  NearSegmentPairs& operator=(const NearSegmentPairs&) = delete;

  std::size_t count() const { return count_; }
  // The j > i near segment i (i below count()), ascending.
  void Later(std::size_t i, std::vector<std::size_t>& js) const;
  // How many boxes Later(i) compares with segment i's: the work of the search for it.
  std::size_t Compared(std::size_t i) const;
  // The segments near a point, ascending: those whose boxes overlap the point's, widened as theirs are (the point
  // taken as a segment of no length), and those that cannot be filed; every segment for a point that is not finite.
  void Around(const AcGePoint3d& point, std::vector<std::size_t>& js) const;

 private:
  struct Box {
    double minX, minY, maxX, maxY;
  };

  // The cells a box takes, by their numbers from the origin.
  struct Range {
    std::int64_t x0, y0, x1, y1;
    // How many; numbers lie within 2^52 on either side, so each side's count is exact, their product may round.
    double Places() const { return static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1); }
  };

  // The box of a segment from a to b, widened.
  Box Widened(const AcGePoint3d& a, const AcGePoint3d& b) const;
  static Range RangeOf(const Box& box, double cell);
  // Calls `visit` with each id from `first` on that may overlap `a`: every id when `everyBox`, else those in a's
  // cells and those kept aside. True when they came ascending.
  template <class Visit>
  bool Scan(const Box& a, std::size_t first, bool everyBox, Visit visit) const;
  // The ids from `first` on whose boxes overlap `a` or that cannot be filed, ascending, once each.
  void Overlapping(const Box& a, std::size_t first, bool everyBox, std::vector<std::size_t>& js) const;

  std::size_t count_ = 0;
  double reach_ = 0.0;
  double cell_ = 1.0;
  std::vector<Box> boxes_;
  std::vector<bool> aside_;          // by segment: kept aside
  std::vector<bool> unfiled_;        // by segment: kept aside without a box (those are paired with every other)
  std::vector<std::size_t> asideIds_;  // ascending, those without a box among them
  PackedCells cells_;                // the other segments by cell, each cell's ascending
};

}  // namespace qor::route
