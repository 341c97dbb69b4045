/*
 * Turns a resbuf chain into key and value nodes at construction and answers lookups from them;
 * keys_ runs parallel to nodes_.pairs, so one index serves both.
 */
#include "cut/cut_item_data.h"

#include "win/codepage.h"

CutItemData::CutItemData(const resbuf_16* chain) : nodes_(ReadItemDataNodes(chain)) {
  keys_.reserve(nodes_.pairs.size());
  for (const auto& [keyNode, valueNode] : nodes_.pairs) {
    // A key without text still takes a slot, as an empty string, which keeps the indices aligned.
    keys_.emplace_back(IsStringResbuf(keyNode) && keyNode->value.text != nullptr ? keyNode->value.text : "");
  }
}

bool CutItemData::Get(std::string_view key, std::string& value) const {
  const resbuf_16* node = nullptr;
  if (nodes_.id != nullptr && qor::win::EqualNoCase(key, "ID")) {
    node = nodes_.id;
  } else {
    // As ItemDataNodes::ValueOf: the first key equal without regard to case.
    for (std::size_t i = 0; i < keys_.size() && node == nullptr; ++i) {
      if (qor::win::EqualNoCase(keys_[i], key)) node = nodes_.pairs[i].second;
    }
  }
  // The caller's value stays untouched here; a found node without text gives true and an empty
  // string.
  if (node == nullptr) return false;
  value = IsStringResbuf(node) && node->value.text != nullptr ? node->value.text : "";
  return true;
}
