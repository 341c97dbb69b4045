#include "route/near_points.h"

#include <algorithm>
#include <cmath>

#include "contract/contract.h"

namespace qor::route {
namespace {

// Cell numbers stay well inside 64 bits; a point farther out shares the outermost cell (still a superset).
constexpr double kCellLimit = 4503599627370496.0;  // 2^52
// How much nearer than the reach to a side of its cell a point must lie for the cell beyond to be looked at, in cell
// widths.
constexpr double kSideMargin = 1e-6;
// The rounding at a coordinate, as a share of it, that cells and boxes leave room for.
constexpr double kRounding = 1e-9;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The floor of the clamped value, without a call into the maths library: within 2^52 the cast is exact for every
// whole number and truncates the rest towards zero, one too high below zero. It never decreases as the value
// grows, so boxes that overlap share a cell however their numbers round.
std::int64_t CellNumber(double value) {
  const double clamped = std::clamp(value, -kCellLimit, kCellLimit);
  const auto truncated = static_cast<std::int64_t>(clamped);
  return static_cast<double>(truncated) > clamped ? truncated - 1 : truncated;
}

// How far out a point lies, in the plane.
double Distance(const AcGePoint3d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

// The reach to use: none for one that is not a finite positive distance.
double SafeReach(double reach) { return std::isfinite(reach) && reach > 0.0 ? reach : 0.0; }

// The middle of the values (the upper one of an even count), or 0 for none.
double Middle(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

PointCells::PointCells(double reach) : reach_(SafeReach(reach)) {
  // Twice the reach, so that rounding in the division never parts two points within the reach by more than one
  // cell; never below a billionth of a unit, so that the width a point's distance asks for (LevelOf) stays a finite
  // number of doublings above.
  base_ = std::max(2.0 * reach_, kRounding);
}

std::size_t PointCells::LevelOf(const AcGePoint3d& point) const {
  // The least level whose cells are a billionth of the point's distance wide: 2^level base_ >= distance 1e-9.
  const double ratio = Distance(point) * kRounding / base_;
  if (!(ratio > 1.0)) return 0;
  int exponent = 0;
  const double fraction = std::frexp(ratio, &exponent);  // ratio = fraction 2^exponent, fraction in [0.5, 1)
  return static_cast<std::size_t>(fraction == 0.5 ? exponent - 1 : exponent);
}

std::uint64_t PointCells::File(const AcGePoint3d& point) {
  const std::size_t level = LevelOf(point);
  if (level >= levels_.size()) {
    const std::size_t from = levels_.size();
    levels_.resize(level + 1);
    for (std::size_t l = from; l <= level; ++l) {
      levels_[l].cell = std::ldexp(base_, static_cast<int>(l));
      // Cell numbers of points within the reach of a filed point stay below about 2e9, where the division rounds
      // by far less than the margin.
      levels_[l].side = reach_ / levels_[l].cell + kSideMargin;
    }
  }
  levels_[level].filled = true;
  const double cell = levels_[level].cell;
  return PackedCells::Key(CellNumber(point.x / cell), CellNumber(point.y / cell), level);
}

PointCells::Keys PointCells::CellsNear(const AcGePoint3d& point) const {
  Keys keys;
  if (!Finite(point) || levels_.empty()) return keys;
  const std::size_t level = LevelOf(point);
  const std::size_t last = std::min(level + 1, levels_.size() - 1);
  for (std::size_t l = level == 0 ? 0 : level - 1; l <= last; ++l) {
    const Level& at = levels_[l];
    if (!at.filled) continue;
    const double x = std::clamp(point.x / at.cell, -kCellLimit, kCellLimit);
    const double y = std::clamp(point.y / at.cell, -kCellLimit, kCellLimit);
    const std::int64_t cx = CellNumber(x), cy = CellNumber(y);
    // Where the point lies in its cell: the cells beside it that the reach can touch.
    const double fx = x - static_cast<double>(cx), fy = y - static_cast<double>(cy);
    const std::int64_t x0 = fx < at.side ? -1 : 0, x1 = fx > 1.0 - at.side ? 1 : 0;
    const std::int64_t y0 = fy < at.side ? -1 : 0, y1 = fy > 1.0 - at.side ? 1 : 0;
    for (std::int64_t dx = x0; dx <= x1; ++dx) {
      // Numbers are clamped to 2^52, so one step beyond stays far inside 64 bits.
      for (std::int64_t dy = y0; dy <= y1; ++dy) keys.key[keys.count++] = PackedCells::Key(cx + dx, cy + dy, l);
    }
  }
  return keys;
}

NearPoints::NearPoints(const std::vector<AcGePoint3d>& points, double reach) : levels_(reach) {
  std::vector<PackedCells::Place> places;
  places.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (Finite(points[i])) places.push_back({levels_.File(points[i]), i});
  }
  cells_ = PackedCells(places, places.size());
}

void NearPoints::Candidates(const AcGePoint3d& point, std::vector<std::size_t>& ids) const {
  ids.clear();
  for (const std::uint64_t key : levels_.CellsNear(point)) {
    const auto run = cells_.Ids(key);
    ids.insert(ids.end(), run.begin(), run.end());
  }
}

DistinctPoints::DistinctPoints(std::vector<AcGePoint3d>& list, const AcGeTol& tolerance)
    : list_(list), tolerance_(tolerance), levels_(tolerance.equalPoint()) {
  for (std::size_t i = 0; i < list_.size(); ++i) File(i);
}

void DistinctPoints::File(std::size_t id) {
  // A point that is not finite is equal to none (its distance from any is not a number or infinite).
  if (Finite(list_[id])) cells_[levels_.File(list_[id])].push_back(id);
}

bool DistinctPoints::Add(const AcGePoint3d& point) {
  for (const std::uint64_t key : levels_.CellsNear(point)) {
    const auto found = cells_.find(key);
    if (found == cells_.end()) continue;
    for (const std::size_t id : found->second) {
      if (list_[id].isEqualTo(point, tolerance_)) return false;
    }
  }
  list_.push_back(point);
  File(list_.size() - 1);
  return true;
}

NearSegmentPairs::NearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach)
    : count_(points.size() / 2), reach_(SafeReach(reach)) {
  if (count_ == 0) return;
  boxes_.reserve(count_);
  unfiled_.assign(count_, false);
  std::vector<double> sizes;
  sizes.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    const AcGePoint3d& a = points[2 * i];
    const AcGePoint3d& b = points[2 * i + 1];
    const Box box = Widened(a, b);
    const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
    // The box's sides are not finite when a coordinate is not, or when they lie further apart than the largest
    // double: its place in the cells has no meaning.
    unfiled_[i] = !Finite(a) || !Finite(b) || !std::isfinite(size);
    if (!unfiled_[i] && size > 0.0) sizes.push_back(size);
    boxes_.push_back(box);
  }
  // The cells: the middle box's width, widened while the boxes not kept aside would take more than 8 n places.
  // Doubling a width joins cells in twos along each side, so no box takes more places than before; once the cells
  // are as wide as the widest box filed, each takes 4 at most.
  const double n = static_cast<double>(count_);
  double cell = Middle(sizes);
  if (!(cell > 0.0)) cell = 1.0;
  std::vector<Range> ranges(count_);
  for (;;) {
    double filed = 0.0;
    for (std::size_t i = 0; i < count_; ++i) {
      if (unfiled_[i]) continue;
      ranges[i] = RangeOf(boxes_[i], cell);
      const double places = ranges[i].Places();
      if (places <= n) filed += places;
    }
    if (filed <= 8.0 * n || !std::isfinite(2.0 * cell)) break;
    cell *= 2.0;
  }
  cell_ = cell;

  aside_.assign(count_, false);
  std::vector<PackedCells::Place> places;
  places.reserve(4 * count_);
  for (std::size_t i = 0; i < count_; ++i) {
    const Range& range = ranges[i];
    if (unfiled_[i] || range.Places() > n) {
      aside_[i] = true;
      asideIds_.push_back(i);
      continue;
    }
    for (std::int64_t x = range.x0; x <= range.x1; ++x) {
      for (std::int64_t y = range.y0; y <= range.y1; ++y) places.push_back({PackedCells::Key(x, y), i});
    }
  }
  // Filed in ascending order of the segments, so each cell's run ascends. Most cells hold a few segments, and most
  // segments take a few cells: about as many cells as segments.
  cells_ = PackedCells(places, count_);
}

NearSegmentPairs::Box NearSegmentPairs::Widened(const AcGePoint3d& a, const AcGePoint3d& b) const {
  const double margin = 2.0 * reach_ + std::max(Distance(a), Distance(b)) * kRounding;
  return Box{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
             std::max(a.y, b.y) + margin};
}

NearSegmentPairs::Range NearSegmentPairs::RangeOf(const Box& box, double cell) {
  return Range{CellNumber(box.minX / cell), CellNumber(box.minY / cell), CellNumber(box.maxX / cell),
               CellNumber(box.maxY / cell)};
}

template <class Visit>
bool NearSegmentPairs::Scan(const Box& a, std::size_t first, bool everyBox, Visit visit) const {
  if (everyBox) {
    for (std::size_t j = first; j < count_; ++j) visit(j);
    return true;
  }
  const Range range = RangeOf(a, cell_);
  for (std::int64_t x = range.x0; x <= range.x1; ++x) {
    for (std::int64_t y = range.y0; y <= range.y1; ++y) {
      const auto run = cells_.Ids(PackedCells::Key(x, y));
      // Each cell's ids ascend: those wanted follow the first one not below `first`.
      for (auto at = std::lower_bound(run.begin(), run.end(), first); at != run.end(); ++at) visit(*at);
    }
  }
  const auto aside = std::lower_bound(asideIds_.begin(), asideIds_.end(), first);
  for (auto at = aside; at != asideIds_.end(); ++at) visit(*at);
  return range.x0 == range.x1 && range.y0 == range.y1 && aside == asideIds_.end();
}

void NearSegmentPairs::Later(std::size_t i, std::vector<std::size_t>& js) const {
  QOR_EXPECTS(i < count_);
  js.clear();
  if (unfiled_[i]) {
    for (std::size_t j = i + 1; j < count_; ++j) js.push_back(j);
    return;
  }
  Overlapping(boxes_[i], i + 1, aside_[i], js);
}

std::size_t NearSegmentPairs::Compared(std::size_t i) const {
  QOR_EXPECTS(i < count_);
  if (unfiled_[i]) return count_ - i - 1;
  std::size_t compared = 0;
  Scan(boxes_[i], i + 1, aside_[i], [&](std::size_t) { ++compared; });
  return compared;
}

void NearSegmentPairs::Around(const AcGePoint3d& point, std::vector<std::size_t>& js) const {
  js.clear();
  if (count_ == 0) return;
  if (!Finite(point)) {
    for (std::size_t j = 0; j < count_; ++j) js.push_back(j);
    return;
  }
  const Box a = Widened(point, point);
  // A point whose box would take more cells than there are segments (one far out) is compared with every one.
  Overlapping(a, 0, RangeOf(a, cell_).Places() > static_cast<double>(count_), js);
}

void NearSegmentPairs::Overlapping(const Box& a, std::size_t first, bool everyBox,
                                   std::vector<std::size_t>& js) const {
  const bool ascending = Scan(a, first, everyBox, [&](std::size_t j) {
    const Box& b = boxes_[j];
    if (unfiled_[j] || (a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY)) {
      js.push_back(j);
    }
  });
  // Several cells may give one id twice, and so may two cells that share a key (one after the other, as each
  // segment's places are filed together).
  if (!ascending) std::sort(js.begin(), js.end());
  js.erase(std::unique(js.begin(), js.end()), js.end());
}

}  // namespace qor::route
