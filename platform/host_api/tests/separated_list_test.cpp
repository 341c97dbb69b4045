// Lists as people write them: the last entry is an entry whether a separator follows it or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_api/separated_list.h"

namespace {

struct ListCase {
  const char* text;
  char separator;
  std::vector<std::string> entries;
};

TEST(SeparatedList, EveryEntryOfTheShapesPeopleWrite) {
  const ListCase cases[] = {
      {"80,100,125", ',', {"80", "100", "125"}},          // no separator at the end
      {"80,100,125,", ',', {"80", "100", "125"}},         // a separator after every entry
      {" 80 , 100,\t125 ", ',', {"80", "100", "125"}},   // blanks around entries
      {"1250", ',', {"1250"}},                            // one entry
      {"1250,", ',', {"1250"}},
      {"", ',', {}},                                      // none
      {"  ", ',', {}},
      {",", ',', {}},
      {"80,,100", ',', {"80", "100"}},                    // an empty entry between two
      {",80", ',', {"80"}},
      {"A?B?C", '?', {"A", "B", "C"}},                    // another separator
      {"A??C?", '?', {"A", "C"}},
      {"100;250;500", ',', {"100;250;500"}},              // another separator is part of the entry
      {"Duct wall,Pipe top", ',', {"Duct wall", "Pipe top"}},  // blanks inside an entry stay
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(SplitSeparatedList(c.text, c.separator), c.entries) << "'" << c.text << "'";
  }
}

}  // namespace
