// Item description masks: a short text in which codes stand for values of an item's data, turned into the label the
// description commands write beside the item.
//
// Mask codes (case-sensitive):
//   #1 _MATERIAL  #2 _LABEL  #3 _NAME  #4 _DIM  #A _ANGLE  #C _DESC  #D _DIAMETER  #G _GROUP  #L _LENGTH
//   #M _MEASUREMENT  #P _QPROD  #S _SUBSCRIPT  #T _QTYPE  #W _WEIGHT
//   #H _HEIGHT: on a polyline item the number x 0.001 as "%.2f", else as stored
//   #O _SLOPE: the number as "%.2f" followed by "%"
//   (#H and #O of a value the item does not hold, or holds empty, give nothing: no "0.00"; one whose whole text is
//   no number - letters, "25OO", "1e400" - gives nothing too, and is named in `unusable` for the caller to tell)
//   #Rd    string d (one digit, a non-digit counts as 0) of the item's "_PLUVEK" block; at the end of the mask string 0
//   #En    argument n of the caller (entity form only; the record form looks up the key "En")
//   #name  the key "name": the characters up to the next blank (the blank stays in the text)
//   #      before a blank or at the end: the key named last in this mask again (nothing when none was)
//   &name  the key (letters, digits, "_") without the alias; a value of digits and points is reprinted without
//          decimals, in the entity form with those of "&name.p" (a text of digits and points that is no number,
//          "1.2.3", stays as it is); the key "OZ" is never reprinted. An empty value
//          also swallows the next mask character and one blank at the end of the text so far.
// A key the item does not hold is looked up once more under its alias, the value of the key in section "INFO" of
// QOR_SET.DAT ("." when it has none); a missing alias value leaves the code empty.
//
// Without a mask of the caller the mask comes from QOR.INI section "DESC", by the item ID's first letter: E
// "MASK_ELEKTRO", T "MASK_TOP", V "MASK_VZDUCH", anything else (lower case too) "MASK_ZDRAVO"; default "#2-#1-#3".
//
// Lengths. The entity form works on masks, key names and values of at most 1023 characters, the record form on 255;
// a stored mask is read up to 254 characters. Longer texts are cut there, and the text made stops at 1023
// characters.
#pragma once

#include <string>
#include <vector>

#include "host_api/resbuf.h"

// What the record form reads: an item's ID, its key/value pairs, its "_PLUVEK" strings and its entity kind.
class DescMaskRecord {
 public:
  virtual ~DescMaskRecord() = default;
  // The item ID; empty when the entity carries no item data.
  virtual std::string ItemId() const = 0;
  // The value of the first pair whose key equals `key` exactly; false when there is none.
  virtual bool KeyValue(const std::string& key, std::string& value) const = 0;
  // String `index` (from 0) of the "_PLUVEK" block; false when there is no such string.
  virtual bool PluvekString(int index, std::string& value) const = 0;
  // The entity's type is exactly "LWPOLYLINE".
  virtual bool IsPolyline() const = 0;
};

// The longest text a mask makes (the result buffer of the callers holds one byte more).
constexpr std::size_t kDescTextLimit = 1023;

// The entity form: the mask (null: the stored one, chosen by the type entity's item ID) with the values of the value
// entity's item data and the caller's arguments. The type entity gives the item ID (into *itemId when given; empty
// without item data) and whether #H converts. Both chains are borrowed.
// The values the mask could not convert ("ZKA0000-0001 _SLOPE \"abc\"") are added to *unusable when given.
std::string BuildItemDescText(const resbuf_16* typeEntity, const resbuf_16* valueEntity, std::string* itemId,
                              const char* mask, int argc, char** argv, std::vector<std::string>* unusable = nullptr);

// The record form: the stored mask for the record's item ID, with the record's values.
std::string BuildRecordDescText(const DescMaskRecord& record, std::vector<std::string>* unusable = nullptr);

// The QOR.INI key of the mask for an item ID.
const char* DescMaskKey(const std::string& itemId);
