// The property text: values to stored text and back, extra lines, the 255-character cut, line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "property_text.h"

namespace qor::test {
namespace {

using manager::ReadPropertyText;
using manager::WritePropertyText;
using Values = std::vector<std::string>;

TEST(PropertyTextTest, TrailingEmptyValuesAreNotWrittenAndComeBackEmpty) {
  const Values five{"a", "", "c", "", ""};
  auto written = WritePropertyText(five, true);
  EXPECT_EQ(written.text, "a\r\n\r\nc\r\n");
  EXPECT_FALSE(written.cut);
  auto read = ReadPropertyText(written.text, 5);
  EXPECT_EQ(read.values, five);
  EXPECT_TRUE(read.extras.empty());
  EXPECT_EQ(WritePropertyText(Values{"", ""}, true).text, "");
  EXPECT_EQ(ReadPropertyText("", 2).values, (Values{"", ""}));
}

TEST(PropertyTextTest, LinesBeyondThePropertiesAreKeptAsExtras) {
  auto read = ReadPropertyText("a\r\nb\r\nx\r\ny\r\n", 2);
  EXPECT_EQ(read.values, (Values{"a", "b"}));
  EXPECT_EQ(read.extras, (Values{"x", "y"}));
  Values all = read.values;
  all.insert(all.end(), read.extras.begin(), read.extras.end());
  EXPECT_EQ(WritePropertyText(all, true).text, "a\r\nb\r\nx\r\ny\r\n");
}

TEST(PropertyTextTest, LineEnds) {
  const struct {
    const char* text;
    size_t properties;
    Values values;
    Values extras;
  } rows[] = {
      {"a\nb\r\nc", 3, {"a", "b", "c"}, {}},   // LF alone, CR LF, and a last line without an end
      {"a\r\n", 3, {"a", "", ""}, {}},         // properties after the last line are empty
      {"a\r\nb", 1, {"a"}, {"b"}},             // an unended extra line is kept
      {"a\r\n\r", 1, {"a"}, {}},               // a stray CR after the last line is no extra value
      {"a\r\n\r", 2, {"a", "\r"}, {}},         // ... but is a property's value when one is left
      {"\r\n\r\nz\r\n", 2, {"", ""}, {"z"}},
  };
  for (const auto& r : rows) {
    auto read = ReadPropertyText(r.text, r.properties);
    EXPECT_EQ(read.values, r.values) << r.text;
    EXPECT_EQ(read.extras, r.extras) << r.text;
  }
}

TEST(PropertyTextTest, LongValuesAreCutOnlyWhenStored) {
  const std::string longValue(300, 'v');
  auto stored = WritePropertyText(Values{"a", longValue}, true);
  EXPECT_TRUE(stored.cut);
  EXPECT_EQ(stored.text, "a\r\n" + std::string(255, 'v') + "\r\n");
  // The modified test compares the uncut text.
  auto uncut = WritePropertyText(Values{"a", longValue}, false);
  EXPECT_FALSE(uncut.cut);
  EXPECT_EQ(uncut.text, "a\r\n" + longValue + "\r\n");
  EXPECT_FALSE(WritePropertyText(Values{std::string(255, 'v')}, true).cut);
}

}  // namespace
}  // namespace qor::test
