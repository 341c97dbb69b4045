// Item data on drawing entities, as every module reads it: extended entity data of the application "QOR_DATA"
// (group 1001) followed by 1000 texts: the item ID (or a matrix marker), then pairs of key and value.
//
// A first text whose second character is '@' and that is longer than two characters is a matrix marker instead of an
// item ID: the number between its third character and the following "x", times the number after the "x", is the
// count of 1000 texts that follow it and are not key/value pairs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_api/resbuf.h"

// The 1000 texts of a chain's "QOR_DATA" item data by their positions: the item ID and each key with its value, in
// chain order (item data of several "QOR_DATA" applications one after the other). Keys are looked up only at key
// positions, so a value that reads like a key name is never taken for the key.
struct ItemDataNodes {
  const resbuf_16* id = nullptr;  // null when a matrix marker stands in its place, or without item data
  std::vector<std::pair<const resbuf_16*, const resbuf_16*>> pairs;  // key node, value node

  // The value node of the first key equal to `key` without regard to case; null when there is none.
  const resbuf_16* ValueOf(std::string_view key) const;
  // The key texts, in order.
  std::vector<std::string> Keys() const;
};
ItemDataNodes ReadItemDataNodes(const resbuf_16* chain);

// The number of 1000 texts that the first text of item data announces when it is a matrix marker (see above); 0
// when it is an item ID.
std::size_t ItemDataMatrixTexts(std::string_view first);

// The value of a key in the chain's "QOR_DATA" item data ("ID" gives the item ID); keys compare without regard to
// case. -1 for a null chain, 1 when found, else 0 (value untouched). Another application's data (a 1001 node of
// another name) ends the item data; nodes of other group codes are passed over.
int XdataGetValue(const resbuf_16* chain, std::string_view key, std::string& value);

// Advances the cursor to the first 1001 node from the cursor's node on whose text equals the name (without regard
// to case): 1 when found; else 0 and the cursor becomes null.
int ResbufFindApp(const resbuf_16*& cursor, std::string_view name);
