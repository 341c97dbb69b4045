// The parts of a parametric item (its sizes, angles and lengths as the item database lists them for the part
// wizard) and the values the user chose for the item the last time.
//
// Part-list text (ItemRecordset::GetPartList): rows ended by CR LF, each five fields ended by "|" and an optional
// sixth up to the line end: key | short name | range record id | default value | current value | rest.
//
// Last-used files: "PP_Last" + the first character of the item ID + ".dat" in the settings folder (DataFolder), a
// KeyedRecordFile whose key is the whole item ID and whose data are, for each part whose RangeStatus has bits 0 and
// 1 clear, in list order, its key, "|", its current value, "|" ("d|160|L|500|").
//
// Ownership: the list owns its parts (a NodeList); the item database is borrowed and must outlive the list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_api/node_list.h"
#include "route/route_context.h"
#include "win/ole.h"

struct ItemRecordset;
struct resbuf_16;

class PartItem : public NodeList {
 public:
  enum Text : int { kKey = 0, kDefault = 1, kRest = 2, kShortName = 3, kRangeTitle = 4, kValue = 5 };
  static constexpr int kTextCount = 6;
  // Parts whose status has these bits are left out of the last-used files, and out of the range check.
  static constexpr std::int32_t kNotRemembered = 3;
  static constexpr std::int32_t kNotChecked = 12;

  // Text i (0 to 5: one of the text numbers above, never another), null when unset.
  const char* GetText(int i) const;
  // A copy of the text (null leaves the slot empty) into slot i (0 to 5); true.
  bool SetText(int i, const char* text);
  // With a list of numbers separated by "|", its smallest and largest; without one, RangeLow and RangeHigh.
  bool GetRange(const char* list, double& minimum, double& maximum) const;

  std::int32_t Kind = 1;  // 2: a part whose key is "MA" or "IZ", or whose value was set
  std::int32_t RangeId = 0;
  std::int32_t RangeStatus = 0;
  double RangeLow = 0.0;
  double RangeHigh = 0.0;

 private:
  std::array<std::unique_ptr<std::string>, kTextCount> texts_;
};

class PartList : public NodeList {
 public:
  // The longest part text a last-used record holds.
  static constexpr std::size_t kMaxRememberedText = 255;

  explicit PartList(ItemRecordset* database) : database_(database) {}
  // A list whose last-used files lie in the context's data folder.
  PartList(ItemRecordset* database, const RouteContext& context)
      : DataFolder(context.DataFolder()), database_(database) {}

  // Fills the list from the current item's part list. No part list is an empty list (true); a failure to read a
  // part's range ends with false, keeping the parts read so far.
  bool Load();
  // Parses a part-list text, reading each part's range record from the database.
  bool LoadText(const std::string& text);
  // The last-used values of the item (the ID as the database gave it; freed in every case). True when there is no
  // record; false when the file cannot be opened or the record no longer matches the parts (values taken so far
  // stay).
  bool LoadLast(BSTR itemId);
  // Stores the current values of the item. False, the item's stored record left as it was, when the file cannot
  // be opened or written, or a part's key or value is longer than kMaxRememberedText or holds a "|" or a CR (which end a field of the record).
  [[nodiscard]] bool SaveLast(BSTR itemId);

  PartItem* Find(const std::string& key);
  // The part's current value, else its default, cut to size - 1 and terminated; false without part or text.
  bool GetTextById(const std::string& key, char* buffer, std::size_t size);
  bool SetValue(const std::string& key, const char* value);
  // Takes each value whose part is found, unless its range refuses it (see PartItem::GetRange and kNotChecked);
  // false when any value was refused. The keys of refused values are appended to `refused` when given.
  bool SetValues(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                 std::vector<std::string>* refused = nullptr);
  // The path of the last-used file for an item ID.
  std::string LastUsedPath(const std::string& itemId) const;

  PartItem* Part(std::int32_t index) { return static_cast<PartItem*>(GetAt(index)); }

  // The folder of the last-used files, with its closing separator (the profile's "DAT\").
  std::string DataFolder;

 private:
  ItemRecordset* database_;  // borrowed
};
