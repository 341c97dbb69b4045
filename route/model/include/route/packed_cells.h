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
  // Each cell's run keeps the order of the places. `cells`: about how many cells the places fill (the table grows
  // beyond that when it must).
  PackedCells(const std::vector<Place>& places, std::size_t cells);

  // The ids filed under `key`, in the order of the places; none for a cell never filled.
  std::span<const std::size_t> Ids(std::uint64_t key) const {
    if (runs_.empty()) return {};
    const Run& run = runs_[Probe(key)];
    return {ids_.data() + run.begin, run.count};
  }

  // The key of cell (x, y) among cells of one size (a level of sizes). Keys of cells that differ are most likely
  // apart; two that are not share one run, which a search by place takes as a superset.
  static std::uint64_t Key(std::int64_t x, std::int64_t y, std::uint64_t level = 0) {
    const auto ux = static_cast<std::uint64_t>(x);
    const auto uy = static_cast<std::uint64_t>(y) + level * 0xD6E8FEB86659FD93u;
    return ux * 0x9E3779B97F4A7C15u ^ (uy + 0x632BE59BD9B4E019u + (ux << 6) + (ux >> 2));
  }

 private:
  // A filled cell: its key and its run in ids_ (count 0: a slot never filled).
  struct Run {
    std::uint64_t key = 0;
    std::size_t begin = 0;
    std::size_t count = 0;
  };

  // The slot of the key's run, or the empty slot where it would go: from the key's first slot, its high bits spread
  // by a Fibonacci product, on to the next. The table is never full, so every probe ends.
  std::size_t Probe(std::uint64_t key) const {
    const std::size_t mask = runs_.size() - 1;
    auto at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
    while (runs_[at].count != 0 && runs_[at].key != key) at = (at + 1) & mask;
    return at;
  }
  // Doubles the table, keeping its runs.
  void Grow();

  std::vector<std::size_t> ids_;
  std::vector<Run> runs_;  // a power of two long, at most half filled; empty when nothing is filed
};

}  // namespace qor::route
