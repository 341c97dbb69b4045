#include "route/packed_cells.h"

namespace qor::route {

PackedCells::PackedCells(const std::vector<Place>& places) {
  if (places.empty()) return;
  // Two passes, no sort: the first finds each place's cell in the table (filing the cell when new) and counts the
  // cell's ids, the second lays the ids out, each cell's run in the order of the places.
  std::size_t slots = 4;
  while (slots < 2 * places.size()) slots *= 2;
  runs_.assign(slots, Run{});
  const std::size_t mask = slots - 1;
  std::vector<std::size_t> slotOf(places.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    const std::uint64_t key = places[k].key;
    std::size_t at = Slot(key, mask);
    while (runs_[at].count != 0 && runs_[at].key != key) at = (at + 1) & mask;
    runs_[at].key = key;
    ++runs_[at].count;
    slotOf[k] = at;
  }
  // Each run's begin is first set to its end and moved back as its ids are laid out from the last place: it ends at
  // the run's first place, and the run keeps the order of the places.
  std::size_t end = 0;
  for (Run& run : runs_) {
    end += run.count;
    run.begin = end;
  }
  ids_.resize(places.size());
  for (std::size_t k = places.size(); k-- > 0;) ids_[--runs_[slotOf[k]].begin] = places[k].id;
}

std::size_t PackedCells::Slot(std::uint64_t key, std::size_t mask) {
  // The key's high bits spread by a Fibonacci product.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

std::uint64_t PackedCells::Key(std::int64_t x, std::int64_t y, std::uint64_t level) {
  const auto ux = static_cast<std::uint64_t>(x);
  const auto uy = static_cast<std::uint64_t>(y) + level * 0xD6E8FEB86659FD93u;
  return ux * 0x9E3779B97F4A7C15u ^ (uy + 0x632BE59BD9B4E019u + (ux << 6) + (ux >> 2));
}

std::span<const std::size_t> PackedCells::Ids(std::uint64_t key) const {
  if (runs_.empty()) return {};
  const std::size_t mask = runs_.size() - 1;
  for (std::size_t at = Slot(key, mask);; at = (at + 1) & mask) {
    const Run& run = runs_[at];
    if (run.count == 0) return {};  // the table is never full: every probe ends at an empty slot
    if (run.key == key) return {ids_.data() + run.begin, run.count};
  }
}

}  // namespace qor::route
