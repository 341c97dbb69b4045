/*
 * Checks two groups of text helpers. Table cases drive ReadTextLine over one source until its
 * terminator, collecting the pieces and carrying the position from call to call; a separate test
 * covers a null source. The slot tests share a fixture with a small array of char pointers, which
 * SetTextSlot fills or empties and the fixture's destructor releases through FreeTextSlot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "route/text_lines.h"

namespace {

struct LineCase {
  const char* name;
  const char* source;
  std::size_t size;
  std::vector<std::string> lines;  // what successive calls give until the end of the source
};

// Size counts the terminator: 3 holds "ab" whole, while 2 gives one character per call. In that
// second case the call giving "b" also takes the CR LF after it, or an empty piece would follow.
const LineCase kLineCases[] = {
    {"CrLfWithRoom", "ab\r\ncd", 3, {"ab", "cd"}},
    {"CrLfInPieces", "ab\r\ncd", 2, {"a", "b", "c", "d"}},
    {"LfAlone", "ab\ncd\n", 10, {"ab", "cd"}},
    {"CrAlone", "ab\rcd", 10, {"ab", "cd"}},
    {"EmptyLine", "ab\r\n\r\ncd", 10, {"ab", "", "cd"}},
    {"LfCrIsTwoLineEnds", "ab\n\rcd", 10, {"ab", "", "cd"}},
    {"BufferOfOneByteStillPassesEachLine", "ab\r\ncd", 1, {"", ""}},
    {"BufferOfNoByteStillPassesEachLine", "ab\ncd", 0, {"", ""}},
};

class ReadTextLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadTextLineTest, GivesEachLineAndEndsAtTheEnd) {
  const LineCase& c = GetParam();
  // Four guard bytes past the stated size must still read 'X' after each call.
  std::vector<char> buffer(c.size + 4, 'X');
  std::vector<std::string> lines;
  std::size_t position = 0;
  const std::size_t length = std::string(c.source).size();
  // The cap of 20 ends the loop if a call fails to advance the position.
  while (c.source[position] != '\0' && lines.size() < 20) {
    ReadTextLine(c.source, position, c.size > 0 ? buffer.data() : nullptr, c.size);
    // With size 0 there is no buffer to read, so an empty string stands for each call made.
    lines.push_back(c.size > 0 ? std::string(buffer.data()) : "");
    for (std::size_t i = c.size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 'X') << "written beyond the buffer";
  }
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(position, length);
  // At the end every call gives an empty text and stays there.
  if (c.size > 0) {
    ReadTextLine(c.source, position, buffer.data(), c.size);
    EXPECT_STREQ(buffer.data(), "");
    EXPECT_EQ(position, length);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadTextLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTextLine, ANullSourceChangesNothing) {
  char buffer[4] = "abc";
  std::size_t position = 7;
  ReadTextLine(nullptr, position, buffer, sizeof buffer);
  EXPECT_EQ(position, 7u);
  EXPECT_STREQ(buffer, "abc");
}

class TextSlots : public ::testing::Test {
 protected:
  ~TextSlots() override {
    for (int i = 0; i < kCount; ++i) FreeTextSlot(i, kCount, slots_);
  }
  static constexpr int kCount = 3;
  // Null from the start, so the destructor can pass slots a test never filled.
  char* slots_[kCount] = {};
};

TEST_F(TextSlots, SetKeepsACopyAndReplacesTheOldText) {
  std::string text = "VPH0000-0006";
  EXPECT_TRUE(SetTextSlot(1, kCount, slots_, text.c_str()));
  // Changing the caller's string shows whether the slot has its own characters.
  text[0] = 'X';
  EXPECT_STREQ(slots_[1], "VPH0000-0006");
  EXPECT_TRUE(SetTextSlot(1, kCount, slots_, "L"));
  EXPECT_STREQ(slots_[1], "L");
}

TEST_F(TextSlots, NoTextEmptiesTheSlot) {
  ASSERT_TRUE(SetTextSlot(0, kCount, slots_, "d"));
  EXPECT_TRUE(SetTextSlot(0, kCount, slots_, nullptr));
  EXPECT_EQ(slots_[0], nullptr);
}

TEST_F(TextSlots, IndicesOutsideTheArrayAreRefused) {
  ASSERT_TRUE(SetTextSlot(2, kCount, slots_, "last"));
  EXPECT_FALSE(SetTextSlot(kCount, kCount, slots_, "x"));
  EXPECT_FALSE(SetTextSlot(-1, kCount, slots_, "x")) << "compared unsigned";
  EXPECT_FALSE(SetTextSlot(0, kCount, nullptr, "x"));
  FreeTextSlot(kCount, kCount, slots_);
  FreeTextSlot(-1, kCount, slots_);
  EXPECT_STREQ(slots_[2], "last") << "an index equal to the count frees nothing";
  FreeTextSlot(2, kCount, slots_);
  EXPECT_EQ(slots_[2], nullptr);
}

}  // namespace
