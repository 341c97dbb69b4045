// What the cut window shows of the items' own data: each item's label and size on the row of the item list (the
// item-data keys the module's strings 7 and 22 name), and the profile's title, the branch of the first item that
// has one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cut/cut_item.h"
#include "cut/cut_item_array.h"

struct ItemRowTexts {
  std::string label;
  std::string size;
};

// The values of the keys in the item's data; empty for a key it does not hold.
ItemRowTexts RowTextsOf(const CutItem& item, const char* labelKey, const char* sizeKey);

// The value of "_BRANCH" of the first item that holds one, cut to `length` characters; none when none does.
std::optional<std::string> BranchTitle(const CutItemArray& items, std::size_t length);
