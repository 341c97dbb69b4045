/*
 * Checks the stream that reads and writes values in a memory block of fixed size. A successful
 * call moves the position forward; a refused one leaves the position and the caller's variable as
 * they were and records an error. The limits differ: a write has to end below the block size,
 * while a read may end exactly at it. Many tests fill a block through one stream and open a second
 * one on the same block, which starts again at offset 0.
 */
#include "scene/gl_istream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "scene/point3d.h"

namespace {

TEST(ByteStream, WritesMustEndBeforeTheEndOfTheBlock) {
  std::array<unsigned char, 16> block{};
  // A fill other than 0 makes it visible if a refused write touches the last four bytes.
  block.fill(0xEE);
  GLIstream out(block.data(), block.size());
  EXPECT_TRUE(out.WriteUInt32(1));  // ends at 4
  EXPECT_TRUE(out.WriteUInt32(2));  // ends at 8
  EXPECT_TRUE(out.WriteUInt32(3));  // ends at 12
  EXPECT_FALSE(out.WriteUInt32(4));  // would end at 16, not below 16
  EXPECT_EQ(out.GetPosition(), 12u);
  EXPECT_EQ(out.GetLastError(), GLIstream::Error::kNoRoom);
  for (std::size_t i = 12; i < 16; ++i) EXPECT_EQ(block[i], 0xEE) << "byte " << i << " was written";
  // What still fits is written.
  EXPECT_TRUE(out.WriteChar('x'));
  EXPECT_TRUE(out.WriteBytes("ab", 2));
  // The char and the two bytes took offsets 12 to 14; one more would end at 16, which is not below
  // 16.
  EXPECT_FALSE(out.WriteChar('y'));
  EXPECT_EQ(out.GetPosition(), 15u);

  // Reads may go up to the end.
  GLIstream in(static_cast<const void*>(block.data()), block.size());
  std::uint32_t v = 0;
  for (std::uint32_t expected : {1u, 2u, 3u}) {
    EXPECT_TRUE(in.ReadUInt32(v));
    EXPECT_EQ(v, expected);
  }
  unsigned char rest[4] = {};
  EXPECT_TRUE(in.ReadBytes(rest, 4));
  EXPECT_EQ(rest[0], 'x');
  // Offset 15 can be read but was out of reach for the writes, so it still holds the fill.
  EXPECT_EQ(rest[3], 0xEE);
  EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(ByteStream, LittleEndianLayout) {
  std::array<unsigned char, 32> block{};
  GLIstream out(block.data(), block.size());
  ASSERT_TRUE(out.WriteUInt32(0x04030201u));
  ASSERT_TRUE(out.WriteDouble(1.0));
  ASSERT_TRUE(out.WriteChar('\x7f'));
  // The lowest byte comes first. 1.0 is 0x3FF0000000000000 in IEEE 754, so its two nonzero bytes
  // are the last of its eight. In all 4 + 8 + 1 = 13 bytes.
  const unsigned char expected[] = {0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x7F};
  EXPECT_EQ(std::memcmp(block.data(), expected, sizeof expected), 0);
  EXPECT_EQ(out.GetPosition(), sizeof expected);
}

TEST(ByteStream, DoublesRoundTripAndAdvanceByEight) {
  std::array<unsigned char, 64> block{};
  const double values[] = {0.0, -1.5, 3.141592653589793, 1e-300, -6.02214076e23};
  GLIstream out(block.data(), block.size());
  for (double v : values) {
    const std::uint32_t before = out.GetPosition();
    ASSERT_TRUE(out.WriteDouble(v));
    EXPECT_EQ(out.GetPosition(), before + 8);
  }
  GLIstream in(block.data(), block.size());
  for (double v : values) {
    double back = 0;
    ASSERT_TRUE(in.ReadDouble(back));
    EXPECT_EQ(back, v);
  }
}

TEST(ByteStream, ReadPastTheEndFailsCleanly) {
  std::array<unsigned char, 12> block{};
  GLIstream in(block.data(), block.size());
  double d = 42.0;
  EXPECT_TRUE(in.ReadDouble(d));
  d = 42.0;
  EXPECT_FALSE(in.ReadDouble(d));  // 8 bytes wanted, 4 left
  EXPECT_EQ(d, 42.0);
  EXPECT_EQ(in.GetPosition(), 8u);
  EXPECT_EQ(in.GetLastError(), GLIstream::Error::kPastEnd);
  EXPECT_EQ(in.GetErrorText(), "the stream ends before 8 more bytes at offset 8 of a 12-byte stream");
  // What is there can still be read.
  std::uint32_t u = 0;
  EXPECT_TRUE(in.ReadUInt32(u));
  char c = 'k';
  // The integer took the last four bytes, offsets 8 to 11, so not even one byte is left.
  EXPECT_FALSE(in.ReadChar(c));
  EXPECT_EQ(c, 'k');
  unsigned char bytes[2] = {9, 9};
  EXPECT_FALSE(in.ReadBytes(bytes, 2));
  EXPECT_EQ(bytes[0], 9);
}

TEST(ByteStream, EveryTruncationOfAPointIsRefused) {
  std::array<unsigned char, 32> block{};
  GLIstream out(block.data(), block.size());
  ASSERT_TRUE(Point3D(1, 2, 3).Write(out));
  // A point is three doubles, 24 bytes, so each size from 0 to 23 cuts it short. From size 16 on,
  // two whole doubles are there, yet p has to keep all three old coordinates: Read may not change
  // the point before the last one has arrived.
  for (std::uint32_t size = 0; size < 24; ++size) {
    GLIstream in(block.data(), size);
    Point3D p(7, 8, 9);
    EXPECT_FALSE(p.Read(in)) << size;
    EXPECT_TRUE(p == Point3D(7, 8, 9)) << size;
    EXPECT_EQ(in.GetLastError(), GLIstream::Error::kPastEnd) << size;
  }
  GLIstream whole(block.data(), 24);
  Point3D p;
  EXPECT_TRUE(p.Read(whole));
  EXPECT_TRUE(p == Point3D(1, 2, 3));
}

TEST(ByteStream, PointWriteStopsAtTheFirstRefusedWrite) {
  std::array<unsigned char, 24> block{};
  GLIstream out(block.data(), block.size());
  // The third double would end exactly at the end of the block.
  EXPECT_FALSE(Point3D(1, 2, 3).Write(out));
  // Two doubles of 8 bytes went in before the refusal. A failed point write is not rolled back, so
  // the stream stays at 16 and not at 0.
  EXPECT_EQ(out.GetPosition(), 16u);
}

TEST(ByteStream, CountsAndIndicesAreChecked) {
  std::array<unsigned char, 40> block{};
  // The values take 4 + 8 + 8 + 4 + 4 + 4 = 32 bytes: counts at 0, 20 and 24, the index at 28. The
  // block is larger because the last write may not end at its end.
  GLIstream out(block.data(), block.size());
  ASSERT_TRUE(out.WriteUInt32(2));           // two 8-byte elements follow
  ASSERT_TRUE(out.WriteDouble(1));
  ASSERT_TRUE(out.WriteDouble(2));
  ASSERT_TRUE(out.WriteUInt32(1000000));     // a count far beyond the block
  ASSERT_TRUE(out.WriteUInt32(0xFFFFFFFFu));  // a count whose byte size overflows 32 bits
  ASSERT_TRUE(out.WriteUInt32(5));           // an index

  GLIstream in(block.data(), block.size());
  std::uint32_t count = 77;
  // The second argument is the size of one element. Behind the count 36 bytes remain, and 2 * 8 =
  // 16 fit.
  EXPECT_TRUE(in.ReadCount(count, 8));
  EXPECT_EQ(count, 2u);
  double d = 0;
  EXPECT_TRUE(in.ReadDouble(d));
  EXPECT_TRUE(in.ReadDouble(d));

  count = 77;
  // The elements would need 8000000 bytes, and only 16 follow this count.
  EXPECT_FALSE(in.ReadCount(count, 8));
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(in.GetLastError(), GLIstream::Error::kCountTooLarge);
  EXPECT_EQ(in.GetPosition(), 20u);  // nothing read
  std::uint32_t skip = 0;
  // The refused count is still unread, so it is skipped as a plain integer to get to the next one.
  ASSERT_TRUE(in.ReadUInt32(skip));

  EXPECT_FALSE(in.ReadCount(count, 16));
  EXPECT_EQ(count, 77u);
  // A count of zero-size elements is never too large.
  EXPECT_TRUE(in.ReadCount(count, 0));
  EXPECT_EQ(count, 0xFFFFFFFFu);

  const std::uint32_t indexAt = in.GetPosition();
  std::uint32_t index = 3;
  // An index has to be below the table size, so 5 fails for a table of 5. As the position stays,
  // the same four bytes can be read again below with a table of 6.
  EXPECT_FALSE(in.ReadIndex(index, 5));
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(in.GetLastError(), GLIstream::Error::kIndexOutOfRange);
  EXPECT_EQ(in.GetErrorText(), "index 5 is not below the table size 5 at offset 28 of a 40-byte stream");
  EXPECT_EQ(in.GetPosition(), indexAt);
  EXPECT_TRUE(in.ReadIndex(index, 6));
  EXPECT_EQ(index, 5u);
}

TEST(ByteStream, NoBlockAndReadOnlyBlocks) {
  // Without a block the size passed in does not count: the stream reports 0, not 100.
  GLIstream none(static_cast<void*>(nullptr), 100);
  std::uint32_t u = 0;
  EXPECT_FALSE(none.WriteUInt32(1));
  EXPECT_FALSE(none.ReadUInt32(u));
  EXPECT_EQ(none.GetLastError(), GLIstream::Error::kNoBuffer);
  EXPECT_EQ(none.GetSize(), 0u);

  const std::array<unsigned char, 8> data{1, 0, 0, 0, 2, 0, 0, 0};
  // The array is const, so its data pointer selects the read-only constructor. The refused write
  // leaves the position at 0, and the read after it still gets the first value.
  GLIstream readOnly(data.data(), data.size());
  EXPECT_FALSE(readOnly.WriteUInt32(9));
  EXPECT_EQ(readOnly.GetLastError(), GLIstream::Error::kReadOnly);
  EXPECT_TRUE(readOnly.ReadUInt32(u));
  EXPECT_EQ(u, 1u);
}

TEST(ByteStream, NoErrorBeforeAFailure) {
  std::array<unsigned char, 8> block{};
  GLIstream s(block.data(), block.size());
  EXPECT_EQ(s.GetLastError(), GLIstream::Error::kNone);
  EXPECT_EQ(s.GetErrorText(), "");
}

}  // namespace
