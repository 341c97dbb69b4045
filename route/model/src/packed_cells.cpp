#include "route/packed_cells.h"

#include <algorithm>

namespace qor::route {

PackedCells::PackedCells(const std::vector<Place>& places, std::size_t cells) {
  if (places.empty()) return;
  // Three passes, no sort: the first files each place's cell in the table and counts the cell's ids, the second
  // gives each run its end, the third lays the ids out, each cell's run in the order of the places. The table starts
  // at twice the cells expected and doubles whenever more than half of it would be filled.
  std::size_t slots = 4;
  while (slots < 2 * std::min(cells, places.size())) slots *= 2;
  runs_.assign(slots, Run{});
  std::size_t filled = 0;
  bool grown = false;
  std::vector<std::size_t> slotOf(places.size());
  for (std::size_t k = 0; k < places.size(); ++k) {
    const std::uint64_t key = places[k].key;
    std::size_t at = Probe(key);
    if (runs_[at].count == 0) {
      if (2 * (filled + 1) > runs_.size()) {
        Grow();
        grown = true;
        at = Probe(key);
      }
      ++filled;
      runs_[at].key = key;
    }
    ++runs_[at].count;
    slotOf[k] = at;
  }
  // Each run's begin is first set to its end and moved back as its ids are laid out from the last place: it ends at
  // the run's first place, and the run keeps the order of the places. A table that grew moved the runs filed before.
  std::size_t end = 0;
  for (Run& run : runs_) {
    end += run.count;
    run.begin = end;
  }
  ids_.resize(places.size());
  for (std::size_t k = places.size(); k-- > 0;) {
    ids_[--runs_[grown ? Probe(places[k].key) : slotOf[k]].begin] = places[k].id;
  }
}

void PackedCells::Grow() {
  std::vector<Run> old(runs_.size() * 2);
  old.swap(runs_);
  for (const Run& run : old) {
    if (run.count != 0) runs_[Probe(run.key)] = run;
  }
}

}  // namespace qor::route
