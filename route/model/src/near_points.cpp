#include "route/near_points.h"

#include <algorithm>
#include <cmath>

namespace qor::route {
namespace {

// Cell numbers stay well inside 64 bits; a point farther out shares the outermost cell (still a superset).
constexpr double kCellLimit = 4503599627370496.0;  // 2^52

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A cell key's first slot in a table of mask + 1 slots: the key's high bits spread by a Fibonacci product.
std::size_t Slot(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

std::int64_t CellNumber(double value) {
  return static_cast<std::int64_t>(std::floor(std::clamp(value, -kCellLimit, kCellLimit)));
}

// Cell numbers of the segment grid run from 0 to about 2 sqrt(n) + 1.
std::uint64_t CellKey(std::int64_t x, std::int64_t y) {
  return static_cast<std::uint64_t>(x) << 32 | static_cast<std::uint64_t>(y);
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

  // Two passes, no sort: the first finds each finite point's cell in the table (filing the cell when new) and
  // counts the cell's points, the second lays the ids out, each cell's run in the order of the list.
  std::vector<std::uint64_t> keys(points.size());
  std::vector<bool> filed(points.size(), false);
  std::size_t count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::int64_t cx = 0, cy = 0;
    if (!Finite(points[i]) || !Cell(points[i].x, points[i].y, cx, cy)) continue;
    keys[i] = Key(cx, cy);
    filed[i] = true;
    ++count;
  }
  std::size_t slots = 4;
  while (slots < 2 * count) slots *= 2;
  runs_.assign(slots, Run{});
  const std::size_t mask = slots - 1;
  std::vector<std::size_t> slotOf(points.size(), 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!filed[i]) continue;
    std::size_t at = Slot(keys[i], mask);
    while (runs_[at].count != 0 && runs_[at].key != keys[i]) at = (at + 1) & mask;
    runs_[at].key = keys[i];
    ++runs_[at].count;
    slotOf[i] = at;
  }
  std::size_t begin = 0;
  for (Run& run : runs_) {
    run.begin = begin;
    begin += run.count;
  }
  ids_.resize(count);
  std::vector<std::size_t> placed(slots, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!filed[i]) continue;
    const std::size_t at = slotOf[i];
    ids_[runs_[at].begin + placed[at]++] = i;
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
  for (std::int64_t dx = -1; dx <= 1; ++dx) {
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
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
  // Cells as wide as the middle segment, and never so narrow that the whole plan takes more than about 4 n cells:
  // a segment then lies in few cells, and a long one (a main line not cut yet) in at most that many.
  std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
  const double middle = sizes[sizes.size() / 2];
  const double plan = std::max(maxX - minX, maxY - minY);
  if (!std::isfinite(plan)) {
    everyPair_ = true;
    return;
  }
  cell_ = std::max(middle, plan / (2.0 * std::sqrt(static_cast<double>(count_)) + 1.0));
  if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
  originX_ = minX;
  originY_ = minY;
  for (std::size_t i = 0; i < count_; ++i) {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    CellRange(boxes_[i], x0, y0, x1, y1);
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) cells_[CellKey(x, y)].push_back(i);
    }
  }
}

void NearSegmentPairs::CellRange(const Box& box, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                                 std::int64_t& y1) const {
  // Every box lies inside the plan, so the numbers run from 0 to about 2 sqrt(n) + 1.
  x0 = static_cast<std::int64_t>(std::floor((box.minX - originX_) / cell_));
  y0 = static_cast<std::int64_t>(std::floor((box.minY - originY_) / cell_));
  x1 = static_cast<std::int64_t>(std::floor((box.maxX - originX_) / cell_));
  y1 = static_cast<std::int64_t>(std::floor((box.maxY - originY_) / cell_));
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
  CellRange(a, x0, y0, x1, y1);
  for (std::int64_t x = x0; x <= x1; ++x) {
    for (std::int64_t y = y0; y <= y1; ++y) {
      const auto found = cells_.find(CellKey(x, y));
      if (found == cells_.end()) continue;
      for (const std::size_t j : found->second) {
        if (j <= i) continue;
        const Box& b = boxes_[j];
        if (a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY) js.push_back(j);
      }
    }
  }
  std::sort(js.begin(), js.end());
  js.erase(std::unique(js.begin(), js.end()), js.end());
}

}  // namespace qor::route
