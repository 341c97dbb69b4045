// The connection points of a sewer line's items, found by where they lie. Two points meet when their x and their y
// each differ by less than the tolerance (PointsNear); a point is looked for in its cell of the tolerance's size and
// the eight around it, so that finding what meets a point costs what lies near it, not a walk over every item.
//
// Every connection of the letters A, B and C counts, in either case (an item may have two side inlets, C and c). The
// index borrows the items' connectors: they must not change while it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "info/item_data.h"

class ConnectionPoints {
 public:
  struct Found {
    std::size_t item = 0;
    const ItemConnector* connector = nullptr;
  };

  // `connectors[i]`: the connectors of item i. A tolerance that is no positive number lets no two points meet.
  ConnectionPoints(const std::vector<const std::vector<ItemConnector>*>& connectors, double tolerance);

  // The item of the lowest index, other than `except` and not `skipped`, whose connection of the letter (either
  // case) meets the point; none when there is no such item.
  std::optional<Found> First(const InfoPoint& point, char letter, std::size_t except,
                             const std::function<bool(std::size_t)>& skipped) const;
  // Every connection of the letters (upper case; a connection of either case counts) that meets the point, of every
  // item but `except`, in no order.
  void ForEach(const InfoPoint& point, const char* letters, std::size_t except,
               const std::function<void(const Found&)>& visit) const;

 private:
  struct Entry {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    char letter = 0;  // upper case
    Found found;
  };
  // The cell of a point; false for a point too far out to have one (it is kept apart, and compared with every point).
  bool CellOf(const InfoPoint& point, std::int64_t& cx, std::int64_t& cy) const;
  template <class Visit>
  void Near(const InfoPoint& point, Visit visit) const;

  double tolerance_;
  std::vector<Entry> cells_;  // sorted by cell
  std::vector<Entry> apart_;  // points without a cell
};
