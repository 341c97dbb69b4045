/*
 * Orders entries by sort key and finds or clears texts that repeat without regard to case. Sorted
 * first, the entry with the lowest key keeps the shared text.
 */
#include "info/desc_entry.h"

#include <utility>

#include "win/codepage.h"

namespace {

bool SameText(const DescEntry& a, const DescEntry& b) {
  return a.text.has_value() && b.text.has_value() && qor::win::EqualNoCase(*a.text, *b.text);
}

}  // namespace

void SortEntriesByKey(DescEntryArray& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[j]->sortKey < entries[smallest]->sortKey) smallest = j;
    }
    // Entries with equal keys may change order: 2a, 2b, 1 becomes 1, 2b, 2a.
    if (smallest != i) std::swap(entries[i], entries[smallest]);
  }
}

bool EntriesShareText(const DescEntryArray& entries) {
  // An empty array or a single entry counts as shared, even without a text.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (!SameText(*entries[0], *entries[i])) return false;
  }
  return true;
}

void ClearRepeatedTexts(DescEntryArray& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]->text.has_value()) continue;
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (SameText(*entries[i], *entries[j])) entries[j]->text.reset();
    }
  }
}
