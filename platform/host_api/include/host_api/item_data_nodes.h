// Item data on drawing entities, as every module reads it: extended entity data of the application "QOR_DATA"
// (group 1001) followed by 1000 texts: the item ID (or a matrix marker), then pairs of key and value.
//
// A first text whose second character is '@' and that is longer than two characters is a matrix marker instead of an
// item ID: the number between its third character and the following "x", times the number after the "x", is the
// count of 1000 texts that follow it and are not key/value pairs. A marker whose size is not so written (a capital
// "X", a letter O for a zero, a blank or a sign) cannot be read: the texts after it cannot be told apart, and none
// of them is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_api/resbuf.h"

// A first text as a matrix marker (TableMarker::kTable with its size: "E@3x10" 3 rows of 10 columns, "E@0x10" none),
// as no marker (kNone: an item ID) or as a marker that cannot be read (kUnreadable: "E@3X10", "E@3x1O", "E@3x",
// "E@ 3x10", a size beyond 999,999,999).
struct TableMarker {
  enum Kind { kNone, kTable, kUnreadable };
  Kind kind = kNone;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::size_t cells() const { return rows * columns; }
};
TableMarker ReadTableMarker(std::string_view firstText);

// The 1000 texts of a chain's "QOR_DATA" item data by their positions: the item ID and each key with its value, in
// chain order (item data of several "QOR_DATA" applications one after the other). Keys are looked up only at key
// positions, so a value that reads like a key name is never taken for the key.
struct ItemDataNodes {
  const resbuf_16* id = nullptr;  // null when a matrix marker stands in its place, or without item data
  // The first matrix marker that cannot be read (the texts after it in its block are none of the pairs); null for
  // none.
  const resbuf_16* unreadableMarker = nullptr;
  std::vector<std::pair<const resbuf_16*, const resbuf_16*>> pairs;  // key node, value node

  // The value node of the first key equal to `key` without regard to case; null when there is none.
  const resbuf_16* ValueOf(std::string_view key) const;
  // The key texts, in order.
  std::vector<std::string> Keys() const;
};
ItemDataNodes ReadItemDataNodes(const resbuf_16* chain);

// The number of 1000 texts that the first text of item data announces when it is a matrix marker (see above); 0
// when it is an item ID; for a marker that cannot be read, all that follow (the most a size_t counts).
std::size_t ItemDataMatrixTexts(std::string_view first);

// The value of a key in the chain's "QOR_DATA" item data ("ID" gives the item ID); keys compare without regard to
// case. -1 for a null chain, 1 when found, else 0 (value untouched). Another application's data (a 1001 node of
// another name) ends the item data; nodes of other group codes are passed over.
int XdataGetValue(const resbuf_16* chain, std::string_view key, std::string& value);

// Advances the cursor to the first 1001 node from the cursor's node on whose text equals the name (without regard
// to case): 1 when found; else 0 and the cursor becomes null.
int ResbufFindApp(const resbuf_16*& cursor, std::string_view name);
