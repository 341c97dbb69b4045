/*
 * Packs items into flat arrays that are only appended to: Add writes an item's ID and then its
 * values, and the readers find them again by position. The views handed out point into the shared
 * text buffer, so a later Add may invalidate them.
 */
#include "picked_items.h"

#include <cstring>
#include <stdexcept>

namespace qor::outside {

std::uint32_t PickedItems::KeyIndex(const std::string& key) {
  // The size before the push is the new key's index: keys A, B, A give 0, 1, 0.
  const auto [at, added] = keyIndexes_.try_emplace(key, static_cast<std::uint32_t>(keys_.size()));
  if (added) keys_.push_back(key);
  return at->second;
}

void PickedItems::Add(const DrawingItem& item) {
  const auto append = [this](const std::string& text, std::uint32_t key) {
    // Offsets have 32 bits; subtracting on the right keeps the check itself from overflowing.
    if (texts_.size() > UINT32_MAX - text.size() - 1) throw std::length_error("the pick's texts");
    entries_.push_back({static_cast<std::uint32_t>(texts_.size()), key});
    texts_.append(text);
    texts_.push_back('\0');
  };
  // Must precede the appends, while entries_.size() is still the index of the ID's entry.
  items_.push_back({entries_.size(), item.measure});
  // The key 0 is a filler here: Values starts one entry later.
  append(item.id, 0);
  for (const auto& [key, value] : item.values) append(value, KeyIndex(key));
  anyLength_ = anyLength_ || item.measure.kind == EntityMeasure::kLength;
  anyArea_ = anyArea_ || item.measure.kind == EntityMeasure::kArea;
  if (item.measure.kind != EntityMeasure::kUnmeasured) return;
  if (++unmeasured_ <= kNamedUnmeasured) {
    unmeasuredNames_.push_back(item.id + ": " + item.entityType + (item.handle.empty() ? "" : ", handle " + item.handle));
  }
}

std::string_view PickedItems::Text(std::size_t entry) const {
  const char* text = texts_.data() + entries_[entry].at;
  return std::string_view(text, std::strlen(text));
}

std::vector<PickedItems::Value> PickedItems::Values(std::size_t item) const {
  std::vector<Value> values;
  for (std::size_t entry = items_[item].first + 1; entry < End(item); ++entry) {
    values.push_back({entries_[entry].key, Text(entry)});
  }
  return values;
}

}  // namespace qor::outside
