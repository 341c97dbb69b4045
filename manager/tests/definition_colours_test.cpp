// A colour map applied to one definition's bytes in one pass: each entity whose type matches the mask takes the new
// colour of the colour it had before, however the pairs chain or swap and whatever colours the definition holds;
// bytes that are no definition are refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "definition_bytes_writer.h"
#include "definition_colours.h"

namespace qor::test {
namespace {

using manager::ColourMapEntry;
using W = DefinitionBytesWriter;
constexpr int kByLayer = 256;  // no group 62

// A definition of LINE entities on layer "0", one per colour (kByLayer: without a colour group), each with its
// start point after the colour.
std::string Lines(const std::vector<int>& colours) {
  W writer;
  for (int colour : colours) {
    writer.Text(0, "LINE").Text(8, "0");
    if (colour != kByLayer) writer.Int16(62, static_cast<std::int16_t>(colour));
    writer.Point(10, 0, 0, 0);
  }
  return writer.Bytes();
}

// The same, but the colours written by the pass: a colour group wherever one was (256 kept as a group), one put
// after the layer where there was none and the colour is not by layer.
std::string LinesAfter(const std::vector<int>& before, const std::vector<int>& after) {
  W writer;
  for (std::size_t i = 0; i < before.size(); ++i) {
    writer.Text(0, "LINE").Text(8, "0");
    if (before[i] != kByLayer || after[i] != kByLayer) writer.Int16(62, static_cast<std::int16_t>(after[i]));
    writer.Point(10, 0, 0, 0);
  }
  return writer.Bytes();
}

std::vector<int> EveryColour() {
  std::vector<int> colours;
  for (int colour = 0; colour <= 256; ++colour) colours.push_back(colour);
  return colours;
}

TEST(DefinitionColours, EachEntityTakesTheNewColourOfItsColourBefore) {
  struct Case {
    const char* name;
    std::vector<ColourMapEntry> map;
    std::vector<int> before;
    std::vector<int> after;
  };
  std::vector<int> everySwapped = EveryColour();
  std::swap(everySwapped[1], everySwapped[2]);
  const Case cases[] = {
      {"one pair", {{7, 3}, {256, 256}}, {256, 7, 7}, {256, 3, 3}},
      {"by layer and white swapped", {{256, 7}, {7, 256}}, {256, 256, 7, 256}, {7, 7, 256, 7}},
      {"a chain: 1 to 2 and 2 to 3", {{1, 2}, {2, 3}}, {1, 2, 3}, {2, 3, 3}},
      {"three in a ring", {{1, 2}, {2, 3}, {3, 1}}, {1, 2, 3, 4}, {2, 3, 1, 4}},
      {"two swaps and a kept colour", {{1, 2}, {2, 1}, {5, 6}, {6, 5}, {0, 0}}, {0, 1, 2, 5, 6}, {0, 2, 1, 6, 5}},
      // A group's map names every colour (each to itself but the pair chosen); the definition holds them all:
      // no colour is free, and none is needed.
      {"a swap with every colour held and named", [] {
         std::vector<ColourMapEntry> map;
         for (int colour = 0; colour <= 256; ++colour) map.push_back({colour, colour});
         map[1].newColour = 2;
         map[2].newColour = 1;
         return map;
       }(),
       EveryColour(), everySwapped},
      {"the first pair of an old colour counts", {{7, 3}, {7, 5}}, {7}, {3}},
      {"a colour the map does not hold stays", {{1, 2}}, {3, 1}, {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> result = manager::RecolourDefinition(Lines(c.before), c.map, "*");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, LinesAfter(c.before, c.after));
  }
}

// The mask picks the entity type without regard to case; a colour group goes after the layer, else after the type;
// groups before the first entity are no entity's; everything else stays byte for byte.
TEST(DefinitionColours, TheMaskAndWhereAColourGoes) {
  const std::string before = W()
                                 .Int16(62, 1)  // before any entity: left alone
                                 .Text(0, "LINE").Text(8, "0").Int16(62, 1).Point(10, 1, 2, 3)
                                 .Text(0, "ARC").Text(8, "0").Int16(62, 1).Point(10, 4, 5, 6)
                                 .Text(0, "CIRCLE").Point(10, 7, 8, 9)  // no layer, by layer
                                 .Text(0, "LINE").Point(10, 1, 1, 1).Text(8, "A").Text(8, "B")  // two layers
                                 .Bytes();
  const std::vector<ColourMapEntry> map = {{1, 3}, {256, 5}};
  const std::string everyType = W()
                                    .Int16(62, 1)
                                    .Text(0, "LINE").Text(8, "0").Int16(62, 3).Point(10, 1, 2, 3)
                                    .Text(0, "ARC").Text(8, "0").Int16(62, 3).Point(10, 4, 5, 6)
                                    .Text(0, "CIRCLE").Int16(62, 5).Point(10, 7, 8, 9)
                                    .Text(0, "LINE").Point(10, 1, 1, 1).Text(8, "A").Int16(62, 5).Text(8, "B")
                                    .Bytes();
  const std::string linesOnly = W()
                                    .Int16(62, 1)
                                    .Text(0, "LINE").Text(8, "0").Int16(62, 3).Point(10, 1, 2, 3)
                                    .Text(0, "ARC").Text(8, "0").Int16(62, 1).Point(10, 4, 5, 6)
                                    .Text(0, "CIRCLE").Point(10, 7, 8, 9)
                                    .Text(0, "LINE").Point(10, 1, 1, 1).Text(8, "A").Int16(62, 5).Text(8, "B")
                                    .Bytes();
  EXPECT_EQ(manager::RecolourDefinition(before, map, "*"), everyType);
  EXPECT_EQ(manager::RecolourDefinition(before, map, "line"), linesOnly);
  EXPECT_EQ(manager::RecolourDefinition(before, map, "POLYLINE"), before);
  EXPECT_EQ(manager::RecolourDefinition(before, {{1, 1}, {256, 256}}, "*"), before) << "nothing changes";
}

TEST(DefinitionColours, BytesThatAreNoDefinitionAreRefused) {
  const std::string good = Lines({1, 256});
  std::string wrongCount = good;
  wrongCount[4] = 3;  // one group more than there are
  std::string unknownCode = W().Text(0, "LINE").Bytes();
  unknownCode[8] = static_cast<char>(0x10);  // code 10000: no kind
  unknownCode[9] = static_cast<char>(0x27);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"another beginning", "QDF2" + good.substr(4)},
      {"the count cut", good.substr(0, 6)},
      {"a value cut short", good.substr(0, good.size() - 1)},
      {"more groups counted than there are", wrongCount},
      {"bytes after the last group", good + "x"},
      {"a code of no kind", unknownCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(manager::RecolourDefinition(c.bytes, {{1, 2}, {256, 3}}, "*").has_value());
  }
  EXPECT_EQ(manager::RecolourDefinition(W().Bytes(), {{1, 2}}, "*"), W().Bytes()) << "no groups at all";
}

}  // namespace
}  // namespace qor::test
