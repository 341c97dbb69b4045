// The colour change's lists as tables: the old colours a definition (or a group) gives, their order, the masks,
// the new candidates and the mapped colour.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "colour_lists.h"
#include "host_api/resbuf.h"

namespace qor::test {
namespace {

using namespace qor::manager;

// A chain of (code, text) nodes and (62, colour) nodes, freed with the object.
class Chain {
 public:
  // Nodes are appended in the order of the list, and an empty list leaves the head null. A colour
  // is given as text like every other value, so one pair type serves the whole table; std::stoi
  // throws if that text is no number.
  explicit Chain(const std::vector<std::pair<int, const char*>>& nodes) {
    for (const auto& [code, text] : nodes) {
      if (code == 62) {
        NewResbuf(ResbufTail(&head_), 62, nullptr);
        // The walk starts after the append, so the head is set and the last node is the one just
        // made; its number can then be written in.
        resbuf_16* last = head_;
        while (last->next != nullptr) last = last->next;
        last->value.int16 = static_cast<std::int16_t>(std::stoi(text));
      } else {
        NewResbuf(ResbufTail(&head_), code, text);
      }
    }
  }
  ~Chain() { ReleaseResbufs(head_); }
  // A copy would hold the same head, and both destructors would release the same nodes.
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  // The chain stays owned by this object, so the pointer must not be used after it is gone.
  const resbuf_16* get() const { return head_; }

 private:
  resbuf_16* head_ = nullptr;
};

// Both ends are included; a start above the end gives an empty list.
std::vector<int> Range(int from, int to) {
  std::vector<int> values;
  for (int i = from; i <= to; ++i) values.push_back(i);
  return values;
}

// In the fourth case the first LINE gives 9, ARC has no colour node and gives 256, TEXT gives 0
// and the last LINE gives 1, which are listed as 0, 256, 1, 9. The second LINE adds no mask.
TEST(ColourLists, OldColoursAndMasksOfADefinition) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> nodes;
    std::vector<int> oldColours;
    std::vector<std::string> masks;
  } cases[] = {
      {"no colour code: by layer only", {{0, "LINE"}, {8, "0"}, {0, "ARC"}}, {256}, {"LINE", "ARC"}},
      {"3 and 3: one 3", {{0, "LINE"}, {62, "3"}, {0, "LINE"}, {62, "3"}}, {3}, {"LINE"}},
      {"a colour before the first entity is ignored", {{62, "5"}, {0, "CIRCLE"}}, {256}, {"CIRCLE"}},
      {"the latest entity takes the colour; 0 puts 256 behind it",
       {{0, "LINE"}, {62, "9"}, {0, "ARC"}, {0, "TEXT"}, {62, "0"}, {0, "LINE"}, {62, "1"}},
       {0, 256, 1, 9},
       {"LINE", "ARC", "TEXT"}},
      {"masks compare byte for byte", {{0, "LINE"}, {0, "line"}}, {256}, {"LINE", "line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain(c.nodes);
    std::vector<ColourMapEntry> map;
    std::vector<std::string> masks;
    CollectColours(chain.get(), map, masks);
    EXPECT_EQ(OldColourList(map), c.oldColours);
    EXPECT_EQ(masks, c.masks);
    for (const ColourMapEntry& entry : map) EXPECT_EQ(entry.newColour, entry.oldColour) << "new = old at first";
  }
}

// A null chain stands for the group. The list then holds 257 colours: 0, 256 and 1 to 255.
TEST(ColourLists, AGroupOffersEveryColourAndTheTenEntityTypes) {
  std::vector<ColourMapEntry> map;
  std::vector<std::string> masks;
  CollectColours(nullptr, map, masks);
  std::vector<int> expected = {0, 256};
  for (int colour : Range(1, 255)) expected.push_back(colour);
  EXPECT_EQ(OldColourList(map), expected);
  AddMask(masks, "*");
  EXPECT_EQ(masks, (std::vector<std::string>{"LINE", "LWPOLYLINE", "ARC", "CIRCLE", "ELLIPSE", "SOLID", "HATCH",
                                             "XLINE", "RAY", "DIMENSION", "*"}));
}

// The colours rise by number except 256, which leads unless 0 is there: 5, 256, 3 becomes 256, 3,
// 5, while 256, 9, 0 becomes 0, 256, 9.
TEST(ColourLists, OrderPutsByLayerFirstOrBehindByBlock) {
  struct Case {
    std::vector<int> in;
    std::vector<int> out;
  } cases[] = {
      {{5, 256, 3}, {256, 3, 5}},
      {{256, 9, 0}, {0, 256, 9}},
      {{7, 2}, {2, 7}},
      {{256}, {256}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(OrderColours(c.in), c.out);
}

// Only the new colours count: in the second case 12, 12, 8 and 255 are sorted in between 7 and
// -100, while the old colours 9 and 10 do not appear.
TEST(ColourLists, NewCandidatesTakeTheMapsOwnColoursAndEndWithOther) {
  struct Case {
    const char* name;
    std::vector<ColourMapEntry> map;
    std::vector<int> candidates;
  } cases[] = {
      {"an empty map", {}, {0, 256, 1, 2, 3, 4, 5, 6, 7, -100}},
      {"new colours in 8..255 join, repeats included; others do not",
       {{3, 12}, {4, 12}, {256, 8}, {5, 255}, {6, 256}, {9, 0}, {10, 2}},
       {0, 256, 1, 2, 3, 4, 5, 6, 7, 8, 12, 12, 255, -100}},
      {"an old colour of 40 mapped to itself is offered", {{40, 40}}, {0, 256, 1, 2, 3, 4, 5, 6, 7, 40, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewColourList(c.map), c.candidates);
  }
}

// Adding gives the entry's index, whether new or found again. Looking up a colour without an entry
// gives -1.
TEST(ColourLists, MapEntriesAreFoundByTheirOldColour) {
  std::vector<ColourMapEntry> map;
  EXPECT_EQ(AddOldColour(map, 7), 0);
  EXPECT_EQ(AddOldColour(map, 256), 1);
  EXPECT_EQ(AddOldColour(map, 7), 0) << "an old colour is listed once";
  // Only the entry of 7 is changed, so 256 must still map to itself below.
  map[0].newColour = 3;
  struct Case {
    int oldColour;
    int mapped;
  } cases[] = {{7, 3}, {256, 256}, {5, -1}, {-100, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(MappedColour(map, c.oldColour), c.mapped) << c.oldColour;
}

}  // namespace
}  // namespace qor::test
