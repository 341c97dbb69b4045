#include "route/near_points.h"

#include <algorithm>
#include <cmath>

namespace qor::route {
namespace {

// Cell numbers stay well inside 64 bits; a point farther out shares the outermost cell (still a superset).
constexpr double kCellLimit = 4503599627370496.0;  // 2^52
// How much nearer than the reach to a side of its cell a point must lie for the cell beyond to be looked at, in cell
// widths.
constexpr double kSideMargin = 1e-6;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A cell key's first slot in a table of mask + 1 slots: the key's high bits spread by a Fibonacci product.
std::size_t Slot(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

// The floor of the clamped value, without a call into the maths library: within 2^52 the cast is exact for every
// whole number and truncates the rest towards zero, one too high below zero.
std::int64_t CellNumber(double value) {
  const double clamped = std::clamp(value, -kCellLimit, kCellLimit);
  const auto truncated = static_cast<std::int64_t>(clamped);
  return static_cast<double>(truncated) > clamped ? truncated - 1 : truncated;
}

double Largest(const std::vector<AcGePoint3d>& points) {
  double largest = 0.0;
  for (const AcGePoint3d& p : points) {
    if (Finite(p)) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  }
  return largest;
}

}  // namespace

NearPoints::NearPoints(const std::vector<AcGePoint3d>& points, double reach) {
  // Twice the reach, so that rounding in the division never parts two points within the reach by more than one
  // cell; never so small against the coordinates that a cell number loses its meaning.
  const double safeReach = std::isfinite(reach) && reach > 0.0 ? reach : 0.0;
  cell_ = std::max(2.0 * safeReach, Largest(points) * 1e-9);
  if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
  // Cell numbers of points within the reach of a filed point stay below about 1e9, where the division rounds by
  // far less than the margin.
  side_ = safeReach / cell_ + kSideMargin;

  // Two passes, no sort: the first finds each finite point's cell in the table (filing the cell when new) and
  // counts the cell's points, the second lays the ids out, each cell's run in the order of the list. A point that
  // is not filed has no slot (kNone).
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::uint64_t> keys(points.size());
  std::vector<std::size_t> slotOf(points.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::int64_t cx = 0, cy = 0;
    if (!Finite(points[i]) || !Cell(points[i].x, points[i].y, cx, cy)) {
      slotOf[i] = kNone;
      continue;
    }
    keys[i] = Key(cx, cy);
    ++count;
  }
  std::size_t slots = 4;
  while (slots < 2 * count) slots *= 2;
  runs_.assign(slots, Run{});
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (slotOf[i] == kNone) continue;
    std::size_t at = Slot(keys[i], mask);
    while (runs_[at].count != 0 && runs_[at].key != keys[i]) at = (at + 1) & mask;
    runs_[at].key = keys[i];
    ++runs_[at].count;
    slotOf[i] = at;
  }
  // Each run's begin is first set to its end and moved back as its points are laid out from the last one: it ends
  // at the run's first place, and the run keeps the order of the list.
  std::size_t end = 0;
  for (Run& run : runs_) {
    end += run.count;
    run.begin = end;
  }
  ids_.resize(count);
  for (std::size_t i = points.size(); i-- > 0;) {
    if (slotOf[i] == kNone) continue;
    ids_[--runs_[slotOf[i]].begin] = i;
  }
}

std::uint64_t NearPoints::Key(std::int64_t cx, std::int64_t cy) {
  const auto x = static_cast<std::uint64_t>(cx);
  const auto y = static_cast<std::uint64_t>(cy);
  return x * 0x9E3779B97F4A7C15u ^ (y + 0x632BE59BD9B4E019u + (x << 6) + (x >> 2));
}

bool NearPoints::Cell(double x, double y, std::int64_t& cx, std::int64_t& cy) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  cx = CellNumber(x / cell_);
  cy = CellNumber(y / cell_);
  return true;
}

const NearPoints::Run* NearPoints::Find(std::uint64_t key) const {
  const std::size_t mask = runs_.size() - 1;
  for (std::size_t at = Slot(key, mask);; at = (at + 1) & mask) {
    const Run& run = runs_[at];
    if (run.count == 0) return nullptr;  // the table is never full: every probe ends at an empty slot
    if (run.key == key) return &run;
  }
}

void NearPoints::Candidates(const AcGePoint3d& point, std::vector<std::size_t>& ids) const {
  ids.clear();
  std::int64_t cx = 0, cy = 0;
  if (!Finite(point) || !Cell(point.x, point.y, cx, cy)) return;
  // Where the point lies in its cell: the cells beside it that the reach can touch.
  const double fx = std::clamp(point.x / cell_, -kCellLimit, kCellLimit) - static_cast<double>(cx);
  const double fy = std::clamp(point.y / cell_, -kCellLimit, kCellLimit) - static_cast<double>(cy);
  const std::int64_t x0 = fx < side_ ? -1 : 0, x1 = fx > 1.0 - side_ ? 1 : 0;
  const std::int64_t y0 = fy < side_ ? -1 : 0, y1 = fy > 1.0 - side_ ? 1 : 0;
  for (std::int64_t dx = x0; dx <= x1; ++dx) {
    for (std::int64_t dy = y0; dy <= y1; ++dy) {
      // Numbers are clamped to 2^52, so one step beyond stays far inside 64 bits.
      const Run* run = Find(Key(cx + dx, cy + dy));
      if (run == nullptr) continue;
      const auto first = ids_.begin() + static_cast<std::ptrdiff_t>(run->begin);
      ids.insert(ids.end(), first, first + static_cast<std::ptrdiff_t>(run->count));
    }
  }
}

NearSegmentPairs::NearSegmentPairs(const std::vector<AcGePoint3d>& points, double reach) : count_(points.size() / 2) {
  if (count_ == 0) return;
  const double safeReach = std::isfinite(reach) && reach > 0.0 ? reach : 0.0;
  const double margin = 2.0 * safeReach + Largest(points) * 1e-9;
  margin_ = margin;
  boxes_.reserve(count_);
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  std::vector<double> sizes;
  sizes.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    const AcGePoint3d& a = points[2 * i];
    const AcGePoint3d& b = points[2 * i + 1];
    if (!Finite(a) || !Finite(b)) {
      everyPair_ = true;
      return;
    }
    const Box box{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
                  std::max(a.y, b.y) + margin};
    if (i == 0) {
      minX = box.minX, minY = box.minY, maxX = box.maxX, maxY = box.maxY;
    } else {
      minX = std::min(minX, box.minX), minY = std::min(minY, box.minY);
      maxX = std::max(maxX, box.maxX), maxY = std::max(maxY, box.maxY);
    }
    sizes.push_back(std::max(box.maxX - box.minX, box.maxY - box.minY));
    boxes_.push_back(box);
  }
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  const double middle = sizes[sizes.size() / 2];
  const double width = maxX - minX, height = maxY - minY;
  const double plan = std::max(width, height);
  if (!std::isfinite(plan)) {
    everyPair_ = true;
    return;
  }
  originX_ = minX;
  originY_ = minY;
  const double n = static_cast<double>(count_);
  // The widest cells: the longer side in 2 sqrt(n) + 1, so that a long segment (a main line not cut yet) lies in
  // few of them; the narrowest: the middle segment's, and about 4 n cells over the plan, at most 4 n along a side.
  const double widest = std::max(middle, plan / (2.0 * std::sqrt(n) + 1.0));
  double cell = std::max({middle, std::sqrt(width) * std::sqrt(height / (4.0 * n)), plan / (4.0 * n)});
  while (cell < widest && Places(cell) > 8 * count_) cell = std::min(2.0 * cell, widest);
  cell_ = cell > 0.0 && std::isfinite(cell) ? cell : 1.0;
  // The grid reaches the plan's far sides: they are the largest of the boxes' sides, so no box's cell lies beyond.
  columns_ = static_cast<std::int64_t>((maxX - originX_) / cell_) + 1;
  rows_ = static_cast<std::int64_t>((maxY - originY_) / cell_) + 1;

  // Two passes: each cell's count, then the ids laid out cell by cell, each cell's in ascending order.
  const auto cells = static_cast<std::size_t>(columns_ * rows_);
  starts_.assign(cells + 1, 0);
  for (const Box& box : boxes_) {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(box, cell_, x0, y0, x1, y1);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) ++starts_[static_cast<std::size_t>(x * rows_ + y) + 1];
    }
  }
  for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
  ids_.resize(starts_[cells]);
  std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
  for (std::size_t i = 0; i < count_; ++i) {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(boxes_[i], cell_, x0, y0, x1, y1);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) ids_[filled[static_cast<std::size_t>(x * rows_ + y)]++] = i;
    }
  }
}

void NearSegmentPairs::CellRange(const Box& box, double cell, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                                 std::int64_t& y1) const {
  // Every box lies inside the plan, so the numbers run from 0 to the plan's sides over the cell width (at most
  // about 4 n); for numbers not below 0 the cast is the floor.
  x0 = static_cast<std::int64_t>((box.minX - originX_) / cell);
  y0 = static_cast<std::int64_t>((box.minY - originY_) / cell);
  x1 = static_cast<std::int64_t>((box.maxX - originX_) / cell);
  y1 = static_cast<std::int64_t>((box.maxY - originY_) / cell);
}

std::size_t NearSegmentPairs::Places(double cell) const {
  std::size_t places = 0;
  for (const Box& box : boxes_) {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(box, cell, x0, y0, x1, y1);
    places += static_cast<std::size_t>((x1 - x0 + 1) * (y1 - y0 + 1));
  }
  return places;
}

void NearSegmentPairs::Later(std::size_t i, std::vector<std::size_t>& js) const {
  js.clear();
  if (i >= count_) return;
  if (everyPair_) {
    for (std::size_t j = i + 1; j < count_; ++j) js.push_back(j);
    return;
  }
  const Box& a = boxes_[i];
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  CellRange(a, cell_, x0, y0, x1, y1);
  Overlapping(a, x0, y0, x1, y1, i, js);
}

void NearSegmentPairs::Around(const AcGePoint3d& point, std::vector<std::size_t>& js) const {
  js.clear();
  if (count_ == 0) return;
  if (everyPair_ || !Finite(point)) {
    for (std::size_t j = 0; j < count_; ++j) js.push_back(j);
    return;
  }
  const Box a{point.x - margin_, point.y - margin_, point.x + margin_, point.y + margin_};
  // Only the cells inside the grid can hold a box: a point beyond its sides looks at the cells along them.
  const auto number = [this](double offset, std::int64_t last) {
    if (!(offset >= 0.0)) return std::int64_t{-1};
    const double at = offset / cell_;
    return at >= static_cast<double>(last + 1) ? last + 1 : static_cast<std::int64_t>(at);
  };
  const std::int64_t x0 = std::max<std::int64_t>(number(a.minX - originX_, columns_ - 1), 0);
  const std::int64_t y0 = std::max<std::int64_t>(number(a.minY - originY_, rows_ - 1), 0);
  const std::int64_t x1 = std::min(number(a.maxX - originX_, columns_ - 1), columns_ - 1);
  const std::int64_t y1 = std::min(number(a.maxY - originY_, rows_ - 1), rows_ - 1);
  if (x0 > x1 || y0 > y1) return;
  // Every id is above "one before the first".
  Overlapping(a, x0, y0, x1, y1, static_cast<std::size_t>(-1), js);
}

void NearSegmentPairs::Overlapping(const Box& a, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                                   std::size_t after, std::vector<std::size_t>& js) const {
  for (std::int64_t x = x0; x <= x1; ++x) {
    for (std::int64_t y = y0; y <= y1; ++y) {
      const auto c = static_cast<std::size_t>(x * rows_ + y);
      const auto first = ids_.begin() + static_cast<std::ptrdiff_t>(starts_[c]);
      const auto last = ids_.begin() + static_cast<std::ptrdiff_t>(starts_[c + 1]);
      // Each cell's ids ascend: those after `after` follow the first greater one.
      auto at = after == static_cast<std::size_t>(-1) ? first : std::upper_bound(first, last, after);
      for (; at != last; ++at) {
        const Box& b = boxes_[*at];
        if (a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY) js.push_back(*at);
      }
    }
  }
  // One cell's ids come out ascending already; several cells may give one id twice.
  if (x0 == x1 && y0 == y1) return;
  std::sort(js.begin(), js.end());
  js.erase(std::unique(js.begin(), js.end()), js.end());
}

}  // namespace qor::route
