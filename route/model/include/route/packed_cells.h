// Ids filed under the cells of a plan they lie in, for a search by place: the ids lie in one array, cell by cell,
// and an open-addressed table gives each filled cell's run of them, so that only filled cells take room, wherever
// on the plan they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qor::route {

class PackedCells {
 public:
  // An id and the key of a cell it is filed under; an id may be filed under several cells.
  struct Place {
    std::uint64_t key;
    std::size_t id;
  };

  PackedCells() = default;
  // Each cell's run keeps the order of the places.
  explicit PackedCells(const std::vector<Place>& places);

  // The ids filed under `key`, in the order of the places; none for a cell never filled.
  std::span<const std::size_t> Ids(std::uint64_t key) const;

  // The key of cell (x, y) among cells of one size (a level of sizes). Keys of cells that differ are most likely
  // apart; two that are not share one run, which a search by place takes as a superset.
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::uint64_t level = 0);

 private:
  // A filled cell: its key and its run in ids_ (count 0: a slot never filled).
  struct Run {
    std::uint64_t key = 0;
    std::size_t begin = 0;
    std::size_t count = 0;
  };

  // A key's first slot in a table of mask + 1 slots.
  static std::size_t Slot(std::uint64_t key, std::size_t mask);

  std::vector<std::size_t> ids_;
  std::vector<Run> runs_;  // a power of two long, at most half filled; empty when nothing is filed
};

}  // namespace qor::route
