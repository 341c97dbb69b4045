// The keyboard search of a list box and of a drop-down list (a combo box without an edit), as Windows does it. In a
// sorted list the letters typed with pauses shorter than kTypeAheadPause grow one prefix, looked for from the
// current item on (so "co" refines the "c" found); after a pause a letter starts again. In an unsorted list each
// letter is a search of its own, from the item after the current one (so "c" typed twice goes on to the next "c").
#pragma once

#include <algorithm>
#include <string>

#include "win/types.h"

namespace qor::win::user {

// The longest pause, in milliseconds, between two letters of one search of a sorted list.
constexpr DWORD kTypeAheadPause = 2000;

class TypeAhead {
 public:
  struct Search {
    std::string prefix;  // the text an item must begin with (letter case ignored)
    int after = -1;      // the item the search starts after, wrapping round (-1: from the first)
  };

  // The search that character `c`, typed at `now` (the virtual clock) in a list whose current item is `current`
  // (-1: none), asks for.
  Search Type(char c, bool sorted, int current, DWORD now) {
    if (!sorted || typed_.empty() || now - typedAt_ > kTypeAheadPause) typed_.clear();
    typed_ += c;
    typedAt_ = now;
    return {typed_, typed_.size() == 1 ? current : std::max(-1, current - 1)};
  }

 private:
  std::string typed_;
  DWORD typedAt_ = 0;
};

}  // namespace qor::win::user
