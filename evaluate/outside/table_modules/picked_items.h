// The items a table module read from the host's pick, held compactly from the moment the pick is read until the
// table takes them: the host's chains can go first (unlink_DXF), and a large pick costs about its texts.
//
// Per item its ID, its values each with its key (the keys kept once, in the order they first come) and its measure;
// all texts lie in one buffer. Of the items whose outlines cannot be measured the store counts them all and names
// the first kNamedUnmeasured (ID, entity type and handle), as the warning about them shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing_item.h"
#include "entity_measure.h"

namespace qor::outside {

class PickedItems {
 public:
  static constexpr std::size_t kNamedUnmeasured = 20;

  // A value of an item: its key (an index into Keys()) and its text.
  struct Value {
    std::size_t key;
    std::string_view text;
  };

  void Add(const DrawingItem& item);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::string_view Id(std::size_t item) const { return Text(items_[item].first); }
  // The item's values in the order the item holds them.
  std::vector<Value> Values(std::size_t item) const;
  std::size_t ValueCount(std::size_t item) const { return End(item) - items_[item].first - 1; }
  const EntityMeasure& Measure(std::size_t item) const { return items_[item].measure; }

  const std::vector<std::string>& Keys() const { return keys_; }
  bool AnyLength() const { return anyLength_; }
  bool AnyArea() const { return anyArea_; }
  std::size_t UnmeasuredCount() const { return unmeasured_; }
  // "ID: TYPE, handle H" of the first unmeasured items.
  const std::vector<std::string>& UnmeasuredNames() const { return unmeasuredNames_; }

 private:
  // A text of an item: where it starts in texts_ and, for a value, its key.
  struct Entry {
    std::uint32_t at;
    std::uint32_t key;
  };
  struct Item {
    std::size_t first;  // the entry of its ID; its values follow
    EntityMeasure measure;
  };
  std::string_view Text(std::size_t entry) const;
  std::size_t End(std::size_t item) const { return item + 1 < items_.size() ? items_[item + 1].first : entries_.size(); }
  std::uint32_t KeyIndex(const std::string& key);

  std::string texts_;  // each text followed by a zero byte
  std::vector<Entry> entries_;
  std::vector<Item> items_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::uint32_t> keyIndexes_;
  bool anyLength_ = false;
  bool anyArea_ = false;
  std::size_t unmeasured_ = 0;
  std::vector<std::string> unmeasuredNames_;
};

}  // namespace qor::outside
