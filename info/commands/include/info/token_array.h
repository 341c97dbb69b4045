// A string array that splits a text at a separator.
#pragma once

#include "mfc/arrays.h"

class CTokenArray : public CStringArray {
 public:
  // Empties the array and adds every part between the separators, then the rest after the last one (also when it is
  // empty): a text without the separator gives one part, "a;b;" gives "a", "b" and "". An empty or null separator
  // gives 0 and no parts. Returns the count.
  int Split(const char* text, const char* separator);
};
