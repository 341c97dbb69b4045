#include "host_api/item_data_nodes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "win/codepage.h"

namespace {

std::string_view TextOf(const resbuf_16* node) {
  if (!IsStringResbuf(node) || node->value.text == nullptr) return {};
  return node->value.text;
}

// A run of one to nine digits as its number; none for anything else.
std::optional<std::size_t> Digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
}

// Walks the item data of a chain: `id(node)` for the item ID, `pair(key, value)` for each key/value pair after it,
// `unreadable(node)` for a matrix marker that cannot be read (the rest of its block is passed over); the texts of a
// matrix are passed over. Returning true ends the walk.
template <class OnId, class OnPair, class OnUnreadable>
void WalkItemData(const resbuf_16* chain, OnId id, OnPair pair, OnUnreadable unreadable) {
  bool inItemData = false;
  bool first = false;       // the next 1000 text is the item ID or a matrix marker
  std::size_t skip = 0;     // texts of a matrix still to pass over
  const resbuf_16* pendingKey = nullptr;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 1001) {
      inItemData = qor::win::EqualNoCase(TextOf(node), "QOR_DATA");
      first = inItemData;
      skip = 0;
      pendingKey = nullptr;
      continue;
    }
    if (!inItemData || node->code != 1000) continue;
    if (first) {
      first = false;
      const TableMarker marker = ReadTableMarker(TextOf(node));
      if (marker.kind == TableMarker::kUnreadable) {
        inItemData = false;
        if (unreadable(node)) return;
      } else if (marker.kind == TableMarker::kTable) {
        skip = marker.cells();
      } else if (id(node)) {
        return;
      }
      continue;
    }
    if (skip > 0) {
      --skip;
    } else if (pendingKey == nullptr) {
      pendingKey = node;
    } else {
      if (pair(pendingKey, node)) return;
      pendingKey = nullptr;
    }
  }
}

}  // namespace

TableMarker ReadTableMarker(std::string_view firstText) {
  if (firstText.size() <= 2 || firstText[1] != '@') return {};
  const std::string_view size = firstText.substr(2);
  const std::size_t x = size.find('x');
  const std::optional<std::size_t> rows = x == std::string_view::npos ? std::nullopt : Digits(size.substr(0, x));
  const std::optional<std::size_t> columns = rows ? Digits(size.substr(x + 1)) : std::nullopt;
  if (!columns) return {TableMarker::kUnreadable};
  return {TableMarker::kTable, *rows, *columns};
}

std::size_t ItemDataMatrixTexts(std::string_view first) {
  const TableMarker marker = ReadTableMarker(first);
  if (marker.kind == TableMarker::kUnreadable) return std::numeric_limits<std::size_t>::max();
  return marker.kind == TableMarker::kTable ? marker.cells() : 0;
}

ItemDataNodes ReadItemDataNodes(const resbuf_16* chain) {
  ItemDataNodes nodes;
  WalkItemData(
      chain,
      [&](const resbuf_16* node) {
        if (nodes.id == nullptr) nodes.id = node;
        return false;
      },
      [&](const resbuf_16* key, const resbuf_16* value) {
        nodes.pairs.emplace_back(key, value);
        return false;
      },
      [&](const resbuf_16* marker) {
        if (nodes.unreadableMarker == nullptr) nodes.unreadableMarker = marker;
        return false;
      });
  return nodes;
}

const resbuf_16* ItemDataNodes::ValueOf(std::string_view key) const {
  for (const auto& [keyNode, valueNode] : pairs) {
    if (qor::win::EqualNoCase(TextOf(keyNode), key)) return valueNode;
  }
  return nullptr;
}

std::vector<std::string> ItemDataNodes::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(pairs.size());
  for (const auto& pair : pairs) keys.emplace_back(TextOf(pair.first));
  return keys;
}

int XdataGetValue(const resbuf_16* chain, std::string_view key, std::string& value) {
  if (chain == nullptr) return -1;
  // One walk as ReadItemDataNodes reads the item data, without collecting its pairs: the first key equal to `key`
  // answers at once, except for "ID", where the item ID, wherever it stands, comes before such a key.
  const bool id = qor::win::EqualNoCase(key, "ID");
  const resbuf_16* found = nullptr;
  WalkItemData(
      chain,
      [&](const resbuf_16* node) {
        if (!id) return false;
        found = node;
        return true;
      },
      [&](const resbuf_16* keyNode, const resbuf_16* valueNode) {
        if (found != nullptr || !qor::win::EqualNoCase(TextOf(keyNode), key)) return false;
        found = valueNode;
        return !id;
      },
      [](const resbuf_16*) { return false; });
  if (found == nullptr) return 0;
  value = std::string(TextOf(found));
  return 1;
}

int ResbufFindApp(const resbuf_16*& cursor, std::string_view name) {
  for (; cursor != nullptr; cursor = cursor->next) {
    if (cursor->code == 1001 && qor::win::EqualNoCase(TextOf(cursor), name)) return 1;
  }
  return 0;
}
