// An item's data ("QOR_DATA" extended data) read once for the several values the cut looks up in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_api/item_data_nodes.h"

class CutItemData {
 public:
  explicit CutItemData(const resbuf_16* chain);

  // What ItemDataGetValue(chain, key, value) finds, true where it answers 1: the value of the first key equal to
  // `key` without regard to case; for "ID" the item ID, wherever it stands, before any key of that name.
  bool Get(std::string_view key, std::string& value) const;

 private:
  ItemDataNodes nodes_;
  // The key texts of nodes_.pairs, measured once for the many look-ups.
  std::vector<std::string_view> keys_;
};
