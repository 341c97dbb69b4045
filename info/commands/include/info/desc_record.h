// DescRecord: what a picked entity's extended data says, read once, for the record form of the description masks
// (info/desc_mask.h). The chain stays the host's; the record keeps its own copies of the item ID, the key/value
// pairs of "QOR_DATA" and the strings of "_PLUVEK".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host_api/resbuf.h"
#include "info/desc_mask.h"

class DescRecord : public DescMaskRecord {
 public:
  static constexpr std::size_t kItemIdLength = 31;
  static constexpr std::size_t kPluvekMinimum = 12;

  // Forgets what was read and reads the chain (borrowed: it must outlive the record's use of it). The last
  // "QOR_DATA" and the last "_PLUVEK" block count; names compare exactly. After the ID (cut to 31 characters), a
  // table marker "E@<rows>x<cols>" skips its rows x cols strings (another letter before the "@" skips none; a marker
  // whose size cannot be read, host_api/item_data_nodes.h, ends the reading: UnreadableTable); then the strings are
  // read in (key, value) pairs until a node that is neither a string nor another "QOR_DATA" name.
  // A "_PLUVEK" block whose name is followed by a count (group 1070) gives that many strings at most, filled up to
  // twelve with empty ones. False when there is no "QOR_DATA" block.
  bool Read(const resbuf_16* chain);

  const resbuf_16* chain() const { return chain_; }
  // The entity carries an item ID.
  bool HasData() const { return !itemId_.empty(); }
  // The item ID is a cable table's marker whose size cannot be read: no key or value was read.
  bool UnreadableTable() const { return unreadableTable_; }

  std::string ItemId() const override { return itemId_; }
  bool KeyValue(const std::string& key, std::string& value) const override;
  bool PluvekString(int index, std::string& value) const override;
  bool IsPolyline() const override;

 private:
  const resbuf_16* chain_ = nullptr;
  bool unreadableTable_ = false;
  std::string itemId_;
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<std::string> pluvek_;
};
