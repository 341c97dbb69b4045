/*
 * Indexes item connectors by square grid cells as wide as the tolerance, to find those meeting a
 * point. The constructor sorts the entries by cell, and Near finds each neighbouring cell by
 * binary search before comparing exact positions. First and ForEach filter what Near reports by
 * letter and item.
 */
#include "connection_points.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "cut/cut_item.h"

namespace {

// Cells stay far inside what a 64-bit number counts, so that a neighbour's cell number does not overflow.
constexpr double kLastCell = 1e18;

// The cast matters because toupper is undefined for a negative char other than EOF.
char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

bool CellBefore(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  return std::tie(ax, ay) < std::tie(bx, by);
}

}  // namespace

ConnectionPoints::ConnectionPoints(const std::vector<const std::vector<ItemConnector>*>& connectors, double tolerance)
    : tolerance_(tolerance) {
  // Written as a negation so that NaN is refused too. Both lists then stay empty and no search
  // finds anything.
  if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return;
  for (std::size_t item = 0; item < connectors.size(); ++item) {
    for (const ItemConnector& connector : *connectors[item]) {
      const char letter = Upper(connector.letter);
      if (letter != 'A' && letter != 'B' && letter != 'C') continue;
      Entry entry;
      entry.letter = letter;
      entry.found = {item, &connector};
      (CellOf(connector.point, entry.cx, entry.cy) ? cells_ : apart_).push_back(entry);
    }
  }
  std::sort(cells_.begin(), cells_.end(),
            [](const Entry& a, const Entry& b) { return CellBefore(a.cx, a.cy, b.cx, b.cy); });
}

// Floor keeps cells equally wide across zero: with tolerance 0.5, x = -0.2 lies in cell -1, where
// truncation would put it in cell 0.
bool ConnectionPoints::CellOf(const InfoPoint& point, std::int64_t& cx, std::int64_t& cy) const {
  const double x = std::floor(point.x / tolerance_);
  const double y = std::floor(point.y / tolerance_);
  // The negated comparisons also turn away NaN, which must not reach the integer casts.
  if (!(std::fabs(x) < kLastCell) || !(std::fabs(y) < kLastCell)) return false;
  cx = static_cast<std::int64_t>(x);
  cy = static_cast<std::int64_t>(y);
  return true;
}

template <class Visit>
void ConnectionPoints::Near(const InfoPoint& point, Visit visit) const {
  auto meeting = [&](const Entry& entry) {
    if (PointsNear(entry.found.connector->point, point, tolerance_)) visit(entry);
  };
  std::int64_t cx = 0;
  std::int64_t cy = 0;
  // With tolerance 0.5, x = 0.9 is in cell 1 and x = 1.1 in cell 2, yet they meet, so the point's
  // own cell is not enough.
  if (CellOf(point, cx, cy)) {
    // A point meets only points of its own cell and the cells next to it.
    for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
      for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
        auto from = std::lower_bound(cells_.begin(), cells_.end(), std::pair{x, y},
                                     [](const Entry& e, const std::pair<std::int64_t, std::int64_t>& cell) {
                                       return CellBefore(e.cx, e.cy, cell.first, cell.second);
                                     });
        for (; from != cells_.end() && from->cx == x && from->cy == y; ++from) meeting(*from);
      }
    }
  } else {
    for (const Entry& entry : cells_) meeting(entry);
  }
  for (const Entry& entry : apart_) meeting(entry);
}

// Hits arrive in cell order, not item order, so the lowest index is kept along the way: items 7,
// 3, 5 leave 3. The skipped callback is asked last, only for an item that would replace the
// current one.
std::optional<ConnectionPoints::Found> ConnectionPoints::First(const InfoPoint& point, char letter, std::size_t except,
                                                               const std::function<bool(std::size_t)>& skipped) const {
  std::optional<Found> first;
  letter = Upper(letter);
  Near(point, [&](const Entry& entry) {
    const std::size_t item = entry.found.item;
    if (entry.letter != letter || item == except || (first && first->item <= item) || skipped(item)) return;
    first = entry.found;
  });
  return first;
}

void ConnectionPoints::ForEach(const InfoPoint& point, const char* letters, std::size_t except,
                               const std::function<void(const Found&)>& visit) const {
  Near(point, [&](const Entry& entry) {
    for (const char* letter = letters; *letter != '\0'; ++letter) {
      if (entry.letter == Upper(*letter) && entry.found.item != except) visit(entry.found);
    }
  });
}
