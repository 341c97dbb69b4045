// The standard size lists as the settings files hold them: section [ROUTEV], keys "Kruhove" (diameters) and
// "Hranate" (the sides of rectangular ducts), each a comma list of sizes in millimetres in any order.
#pragma once

#include <string>
#include <vector>

#include "route/standard_size_list.h"

// One list as one settings file holds it.
struct SizeListSetting {
  bool present = false;               // the file has the key
  std::string text;                   // the key's text as read (at most 1000 characters)
  StandardSizeList sizes;             // its entries that are sizes
  std::vector<std::string> notSizes;  // its entries that are no sizes (no number, 0, below 0), in the order written
};

// [ROUTEV] `key` of the settings file at `path`: every comma-separated entry, blanks around it and empty entries
// aside (SplitCommaList), taken as a size or set aside as none.
SizeListSetting ReadSizeListSetting(const std::string& path, const char* key);

// The list of the first file in `paths` (empty paths skipped) whose key holds a size; false, with the list empty,
// when none does. An empty key is one not given, as for every setting read through the outside-value gate. A key
// that holds no size (entries that are no sizes, a list separated by another character, a text longer than is read)
// is no list: the next file's counts, and with none the list is told missing rather than a size guessed. Such a key
// and entries left out of a list are told in `notes`, naming the file and the key, and which sizes are used instead.
bool LoadStandardSizeList(const std::vector<const std::string*>& paths, const char* key, StandardSizeList& out,
                          std::vector<std::string>& notes);
