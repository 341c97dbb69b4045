/*
 * Checks that GetMbChar gives the first byte unsigned: 0xE8 stays 232.
 */
#include "controls/mb_char.h"

#include <gtest/gtest.h>

namespace {

TEST(MbChar, SingleByteCodePageGivesEachByteUnsigned) {
  EXPECT_EQ(GetMbChar("\xE8x"), 0xE8);
  EXPECT_EQ(GetMbChar("a"), 'a');
  EXPECT_EQ(GetMbChar(""), 0);
}

}  // namespace
