// The label entries of the description command: a point, a sort key and a text, kept in order of the key.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "info/entity_chain.h"

struct DescEntry {
  DescEntry(const InfoPoint& at, double key, const char* label) : point(at), sortKey(key) {
    if (label != nullptr) text = label;
  }
  virtual ~DescEntry() = default;

  InfoPoint point;
  double sortKey = 0.0;
  std::optional<std::string> text;  // none once a repeated text was cleared
};

using DescEntryArray = std::vector<std::unique_ptr<DescEntry>>;

// Orders the entries by ascending sort key (a selection sort: equal keys may change their order).
void SortEntriesByKey(DescEntryArray& entries);
// True when every entry's text equals the first one's, without regard to case (also for 0 or 1 entries).
bool EntriesShareText(const DescEntryArray& entries);
// Keeps each text only at its first occurrence (without regard to case); later equal texts are cleared.
void ClearRepeatedTexts(DescEntryArray& entries);
