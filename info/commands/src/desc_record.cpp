/*
 * Turns an entity's resbuf chain into an item ID, key/value pairs and a list of strings, then
 * answers lookups from them. Read comes first and replaces what an earlier call stored. Texts are
 * copied, but the chain itself is only borrowed and must outlive later polyline checks.
 */
#include "info/desc_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_api/item_data_nodes.h"
#include "info/entity_chain.h"
#include "info/texts.h"

namespace {

bool IsName(const resbuf_16* node, const char* name) {
  return node->code == 1001 && node->value.text != nullptr && std::strcmp(node->value.text, name) == 0;
}

const char* TextOf(const resbuf_16* node) { return node->value.text != nullptr ? node->value.text : ""; }

}  // namespace

bool DescRecord::Read(const resbuf_16* chain) {
  chain_ = chain;
  unreadableTable_ = false;
  itemId_.clear();
  pairs_.clear();
  pluvek_.clear();
  const resbuf_16* data = nullptr;
  const resbuf_16* pluvek = nullptr;
  // There is no early exit, so the last node of each name wins.
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (IsName(node, "QOR_DATA")) data = node;
    if (IsName(node, "_PLUVEK")) pluvek = node;
  }
  if (data == nullptr) return false;

  const resbuf_16* node = data->next;
  if (node != nullptr && node->code == 1000) {
    itemId_ = CutText(TextOf(node), kItemIdLength);
    // A table marker needs the letter E; its size is read from the whole text.
    const TableMarker marker = TextOf(node)[0] == 'E' ? ReadTableMarker(TextOf(node)) : TableMarker();
    node = node->next;
    if (marker.kind == TableMarker::kUnreadable) {
      unreadableTable_ = true;
      node = nullptr;  // the strings after it cannot be told apart: none is a pair
    } else if (marker.kind == TableMarker::kTable) {
      // The table's cells stand before the pairs; stepping over them keeps keys and values
      // aligned.
      for (std::size_t skip = marker.cells(); skip > 0 && node != nullptr; --skip) node = node->next;
    }
  }
  while (node != nullptr && (node->code == 1000 || IsName(node, "QOR_DATA"))) {
    if (node->code != 1000) {
      node = node->next;
      continue;
    }
    std::string key = TextOf(node);
    node = node->next;
    std::string value;
    // A key with no string after it is kept with an empty value: "A", "1", "B" gives A=1 and B="".
    if (node != nullptr && node->code == 1000) {
      value = TextOf(node);
      node = node->next;
    }
    pairs_.emplace_back(std::move(key), std::move(value));
  }

  if (pluvek != nullptr && pluvek->next != nullptr && pluvek->next->code == 1070) {
    const int count = pluvek->next->value.int16;
    // The stored count is only an upper limit: a count of 5 before three strings takes three, and
    // a negative count takes none.
    for (const resbuf_16* text = pluvek->next->next;
         text != nullptr && text->code == 1000 && static_cast<int>(pluvek_.size()) < count; text = text->next) {
      pluvek_.emplace_back(TextOf(text));
    }
    // Padding makes low indexes succeed with an empty text; without a count node the list stays
    // empty and each lookup fails.
    if (pluvek_.size() < kPluvekMinimum) pluvek_.resize(kPluvekMinimum);
  }
  return true;
}

bool DescRecord::KeyValue(const std::string& key, std::string& value) const {
  // Case matters here, and the first of several equal keys wins.
  for (const auto& [name, text] : pairs_) {
    if (name == key) {
      value = text;
      return true;
    }
  }
  return false;
}

bool DescRecord::PluvekString(int index, std::string& value) const {
  if (index < 0 || static_cast<std::size_t>(index) >= pluvek_.size()) return false;
  value = pluvek_[static_cast<std::size_t>(index)];
  return true;
}

bool DescRecord::IsPolyline() const {
  const char* type = ResbufEntityType(chain_);
  return type != nullptr && std::strcmp(type, "LWPOLYLINE") == 0;
}
