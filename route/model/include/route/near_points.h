// Finding, among many points or segments of a route's plan, the few that lie near a given one, so that the route's
// checks compare each with its neighbours instead of with every other.
//
// Both searches look at x and y only and give a superset of what lies within the distance asked for (the caller
// tests each candidate as before, in its own measure); a point with a coordinate that is not finite is near nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "acge/point3d.h"

namespace qor::route {

// Points filed in square cells at least twice as wide as the reach, so that every point within the reach of a point
// lies in its cell or one of the eight around it; a query looks only at those of them the reach can touch from where
// the point lies in its cell (with a margin far above the rounding of the cell numbers): its own and, mostly, one
// column and one row beside it. The ids lie in one array, cell by cell (each cell's in the order of the list), and
// an open-addressed table gives each filled cell's run of them: no cell has storage of its own.
class NearPoints {
 public:
  // `reach` is the largest distance a query must find (a tolerance); the cells are a little wider than it. Each
  // point is filed under its position in the list.
  NearPoints(const std::vector<AcGePoint3d>& points, double reach);
  NearPoints(const NearPoints&) = delete;
  NearPoints& operator=(const NearPoints&) = delete;

  // The ids of the filed points that may lie within the reach of `point`, in no particular order.
  void Candidates(const AcGePoint3d& point, std::vector<std::size_t>& ids) const;

 private:
  // A filled cell: its key and its run in ids_ (count 0: a slot never filled).
  struct Run {
    std::uint64_t key = 0;
    std::size_t begin = 0;
    std::size_t count = 0;
  };

  bool Cell(double x, double y, std::int64_t& cx, std::int64_t& cy) const;
  static std::uint64_t Key(std::int64_t cx, std::int64_t cy);
  // The run of the cell with `key`, or null when no point lies in it.
  const Run* Find(std::uint64_t key) const;

  double cell_ = 1.0;
  // The reach in cell widths, with the margin: how near a side of its cell a point must lie to look beyond it.
  double side_ = 0.0;
  std::vector<std::size_t> ids_;
  std::vector<Run> runs_;  // a power of two long, at most half filled
};

// The pairs (i, j), i < j, of segments (start, end point pairs) whose plan boxes, each widened by twice the reach,
// overlap, in the order of a walk over every pair: i ascending, and for each i its j ascending. Two segments that
// come within three times the reach of each other are always among them.
//
// The boxes are filed in a grid of square cells over the plan, each cell's ids in one array (cell by cell, each in
// ascending order). The cells are as wide as the middle segment and as small as about 4 n cells over the plan's
// area allow, so that a main line with thousands of branches along it puts few of them into each cell; cells that
// would file long segments into more than about 8 n places in all are widened again, up to the plan's longer side
// over 2 sqrt(n) + 1.
class NearSegmentPairs {
 public:
  // Segment i runs from points[2 i] to points[2 i + 1]; an odd last point is no segment.
  NearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach);

  std::size_t count() const { return count_; }
  // The j > i near segment i, ascending.
  void Later(std::size_t i, std::vector<std::size_t>& js) const;
  // The segments near a point, ascending: those whose boxes overlap the point's, widened as theirs are (the point
  // taken as a segment of no length); every segment for a point that is not finite.
  void Around(const AcGePoint3d& point, std::vector<std::size_t>& js) const;

 private:
  struct Box {
    double minX, minY, maxX, maxY;
  };
  std::size_t count_ = 0;
  bool everyPair_ = false;  // a coordinate that is not finite: every pair is given
  double cell_ = 1.0;
  double margin_ = 0.0;
  double originX_ = 0.0, originY_ = 0.0;
  std::int64_t columns_ = 1, rows_ = 1;
  std::vector<Box> boxes_;
  // Cell (x, y) holds ids_[starts_[x * rows_ + y] .. starts_[x * rows_ + y + 1]).
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> ids_;

  void CellRange(const Box& box, double cell, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                 std::int64_t& y1) const;
  // How many places the boxes take in cells of that width.
  std::size_t Places(double cell) const;
  // The ids of the boxes overlapping `a` among those filed in cells x0..x1, y0..y1 (within the grid), each id
  // above `after`; ascending, once each.
  void Overlapping(const Box& a, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   std::size_t after, std::vector<std::size_t>& js) const;
};

}  // namespace qor::route
