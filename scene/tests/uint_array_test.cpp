/*
 * Checks the growable array of 32-bit indices and its stored form: grow step, count, then the
 * values. A fixed block of bytes is read into an array and written back, and the two must match
 * byte for byte. Other tests cut the block short, claim a huge count or offer too little room, and
 * expect a refusal.
 */
#include "scene/gl_uint_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene/gl_istream.h"

namespace {

// The bytes of a stored index array: grow step, count and the values, little-endian.
const unsigned char kStored[] = {
    10, 0, 0, 0,  // grow step
    3,  0, 0, 0,  // count
    7,  0, 0, 0,  1, 1, 0, 0,  0xFF, 0xFF, 0xFF, 0xFF,
};

TEST(GLUIntArray, NewArrayIsZeroFilled) {
  GLUIntArray a(4, 10);
  EXPECT_EQ(a.GetCapacity(), 4);
  EXPECT_EQ(a.GetCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.GetData()[i], 0u);
  GLUIntArray none;
  EXPECT_EQ(none.GetData(), nullptr);
}

TEST(GLUIntArray, ReadsTheStoredLayoutAndWritesItBack) {
  GLIstream in(static_cast<const void*>(kStored), sizeof kStored);
  GLUIntArray a(2, 5);
  ASSERT_TRUE(a.Read(in));
  EXPECT_EQ(a.GetGrowStep(), 10);
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_EQ(a.GetCapacity(), 3);
  EXPECT_EQ(a.GetData()[0], 7u);
  EXPECT_EQ(a.GetData()[1], 0x101u);
  EXPECT_EQ(a.GetData()[2], 0xFFFFFFFFu);

  std::vector<unsigned char> block(sizeof kStored + 1);  // a stream never writes its last byte
  GLIstream out(block.data(), static_cast<std::uint32_t>(block.size()));
  ASSERT_TRUE(a.Write(out));
  EXPECT_EQ(out.GetPosition(), sizeof kStored);
  EXPECT_EQ(std::memcmp(block.data(), kStored, sizeof kStored), 0);
}

TEST(GLUIntArray, AnEmptyArrayIsTwoWords) {
  GLUIntArray a(0, 10);
  // Two words take 8 bytes; the ninth is there because a stream leaves its last byte unwritten.
  unsigned char block[9] = {};
  GLIstream out(block, sizeof block);
  ASSERT_TRUE(a.Write(out));
  EXPECT_EQ(out.GetPosition(), 8u);
  GLIstream in(static_cast<const void*>(block), 8);
  // Starts with room for three and another grow step, so both must be replaced by what is read.
  GLUIntArray b(3, 1);
  ASSERT_TRUE(b.Read(in));
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_EQ(b.GetCapacity(), 0);
  EXPECT_EQ(b.GetGrowStep(), 10);
}

// Tries every length from 0 to 19 of the 20 stored bytes. The array is filled by a full read
// first, so a cut-off read that changed it would show.
TEST(GLUIntArray, EveryTruncationIsRefusedAndLeavesTheArrayAsItWas) {
  for (std::uint32_t size = 0; size < sizeof kStored; ++size) {
    GLIstream in(static_cast<const void*>(kStored), size);
    GLUIntArray a(0, 10);
    GLIstream first(static_cast<const void*>(kStored), sizeof kStored);
    ASSERT_TRUE(a.Read(first));
    EXPECT_FALSE(a.Read(in)) << size;
    EXPECT_EQ(a.GetCount(), 3) << size;
    EXPECT_EQ(a.GetData()[2], 0xFFFFFFFFu) << size;
  }
}

TEST(GLUIntArray, ACountLargerThanTheStreamIsRefusedBeforeAnyAllocation) {
  // The count is 0x7FFFFFFF, with only four bytes of values behind it.
  const unsigned char huge[] = {10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
  GLIstream in(static_cast<const void*>(huge), sizeof huge);
  GLUIntArray a;
  EXPECT_FALSE(a.Read(in));
  EXPECT_EQ(in.GetLastError(), GLIstream::Error::kCountTooLarge);
  EXPECT_EQ(a.GetCount(), 0);
}

TEST(GLUIntArray, WriteWithoutRoomFails) {
  GLIstream in(static_cast<const void*>(kStored), sizeof kStored);
  GLUIntArray a;
  ASSERT_TRUE(a.Read(in));
  // The three values need 20 bytes in all, so 12 hold the header and one value at most.
  unsigned char block[12] = {};
  GLIstream out(block, sizeof block);
  EXPECT_FALSE(a.Write(out));
}

}  // namespace
