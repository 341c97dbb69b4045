// The keyed record file: its byte format, in-place and moving rewrites, damaged tails, exclusive opening and reads
// into small buffers; the reading of one record without holding the file.
#include "host_api/keyed_record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;

// The bytes of one record as the format lays it out, with `slack` bytes after the data.
std::string RecordBytes(const std::string& key, const std::string& data, std::size_t slack = 0) {
  // The whole length counts the four header bytes, the key, the data and the slack, so a reader
  // can step from one record to the next without knowing how much of it is in use.
  const std::size_t whole = 4 + key.size() + data.size() + slack;
  // The low 12 bits hold the whole length, the next 8 the key's length and the top 12 the data's.
  // For key "A", data "12" and slack 2 that is 9 + 1 x 4096 + 2 x 1048576 = 0x00201009. Nothing is
  // masked here, so a larger length would spill into the field beside it.
  const std::uint32_t header = static_cast<std::uint32_t>(whole | (key.size() << 12) | (data.size() << 20));
  std::string bytes;
  // Lowest byte first, by shifting, so the expected bytes don't depend on the machine's byte
  // order.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((header >> (8 * i)) & 0xFF);
  return bytes + key + data + std::string(slack, 'x');
}

// Works on one file in a fresh folder, through file_ for what the class answers and through
// Bytes() for what lies on disk. Bytes() is mostly called while file_ is still open, so a write
// has to reach the file before WriteText returns.
class KeyedRecordFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_ / "PP_LastV.dat"; }
  std::string Bytes() const { return folder_.Read("PP_LastV.dat"); }
  // "(none)" tells a missing record from one with empty data, which gives "". Values must stay
  // under 64 characters, or the buffer cuts them.
  std::string Text(const char* key) {
    char buffer[64] = {};
    return file_.ReadText(key, buffer, sizeof buffer) ? std::string(buffer) : "(none)";
  }

  // Declared before file_ and so destroyed after it: the file object goes first, then the folder
  // its file lies in.
  TempDir folder_;
  KeyedRecordFile file_;
};

TEST_F(KeyedRecordFileTest, ANewKeyMakesTheFileWithOneRecord) {
  ASSERT_TRUE(file_.Open(Path()));
  ASSERT_TRUE(file_.WriteText("VPH0000-0006", "d|160|L|500|"));
  file_.Close();
  const std::string bytes = Bytes();
  // 4 bytes of header, 12 of key and 12 of data.
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x1C\xC0\xC0\x00", 4)) << "28 + 12 x 4096 + 12 x 1048576";
  EXPECT_EQ(bytes.substr(4), "VPH0000-0006d|160|L|500|");
}

TEST_F(KeyedRecordFileTest, AShorterValueIsRewrittenInPlaceAndALongerOneMovesToTheEnd) {
  ASSERT_TRUE(file_.Open(Path()));
  ASSERT_TRUE(file_.WriteText("A", "1234"));
  ASSERT_TRUE(file_.WriteText("B", "bb"));
  ASSERT_TRUE(file_.WriteText("C", "cc"));
  ASSERT_TRUE(file_.WriteText("A", "12"));
  // A's record stays 9 bytes long: header, key and "12" are its first 7, and "34" is left over
  // from the old value.
  EXPECT_EQ(Bytes(), RecordBytes("A", "12", 2).substr(0, 7) + "34" + RecordBytes("B", "bb") + RecordBytes("C", "cc"))
      << "the header keeps its whole length; the slack keeps its old bytes";
  EXPECT_EQ(Text("A"), "12") << "never the slack";
  // B's record has 7 bytes and the new value needs 4 + 1 + 6 = 11, so it is taken out, C closes up
  // to offset 9 and B goes to the end.
  ASSERT_TRUE(file_.WriteText("B", "bbbbbb"));
  EXPECT_EQ(Bytes(), Bytes().substr(0, 9) + RecordBytes("C", "cc") + RecordBytes("B", "bbbbbb"));
  EXPECT_EQ(Bytes().size(), 9u + 7u + 11u);
  EXPECT_EQ(Text("B"), "bbbbbb");
  EXPECT_EQ(Text("C"), "cc");
}

TEST_F(KeyedRecordFileTest, DeletingTakesTheRecordOutAndAnAbsentKeyAppendsAnEmptyRecord) {
  ASSERT_TRUE(file_.Open(Path()));
  ASSERT_TRUE(file_.WriteText("A", "aa"));
  ASSERT_TRUE(file_.WriteText("B", "bb"));
  ASSERT_TRUE(file_.WriteText("A", nullptr));
  EXPECT_EQ(Bytes(), RecordBytes("B", "bb"));
  ASSERT_TRUE(file_.WriteText("Z", nullptr));
  EXPECT_EQ(Bytes(), RecordBytes("B", "bb") + RecordBytes("Z", ""));
  EXPECT_EQ(Text("Z"), "");
}

TEST_F(KeyedRecordFileTest, ADamagedRecordAndEverythingAfterItIsCutByTheNextPut) {
  // A header of all ones claims 4095 bytes, far more than the file has left, and its key and data
  // lengths together exceed even that.
  folder_.Write("PP_LastV.dat", RecordBytes("A", "aa") + std::string("\xFF\xFF\xFF\xFF", 4) + RecordBytes("B", "bb"));
  ASSERT_TRUE(file_.Open(Path()));
  EXPECT_EQ(Text("A"), "aa");
  EXPECT_EQ(Text("B"), "(none)") << "reading stops at the damaged header";
  ASSERT_TRUE(file_.WriteText("C", "cc"));
  EXPECT_EQ(Bytes(), RecordBytes("A", "aa") + RecordBytes("C", "cc"));
}

// A value written to a damaged file reads back as written: a moved record goes before the damage, not after it, and
// no later record of the key comes to count in place of the one rewritten or deleted.
TEST_F(KeyedRecordFileTest, AValuePutIntoADamagedFileReadsBackAsPut) {
  const std::string damage("\xFF\xFF\xFF\xFF", 4);
  struct Case {
    const char* name;
    std::string file;
    const char* value;  // null: a deletion
    std::string bytes;  // the file after the put
  };
  // The value is longer, shorter or null in turn, since moving, rewriting in place and deleting
  // each have to deal with what follows the record. In the last two cases a leftover "old" would
  // become the first record of "A" and be read in place of the put.
  const Case cases[] = {
      {"longer value before the damage", RecordBytes("A", "aa") + damage + RecordBytes("B", "bb"), "aaaa",
       RecordBytes("A", "aaaa")},
      {"shorter value before the damage", RecordBytes("A", "aa") + damage, "a",
       RecordBytes("A", "a", 1).substr(0, 6) + "a"},  // the slack keeps its old byte
      {"longer value of a key recorded twice", RecordBytes("A", "aa") + RecordBytes("A", "old"), "aaaa",
       RecordBytes("A", "aaaa")},
      {"deletion of a key recorded twice", RecordBytes("A", "aa") + RecordBytes("B", "b") + RecordBytes("A", "old"),
       nullptr, RecordBytes("B", "b")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write("PP_LastV.dat", c.file);
    ASSERT_TRUE(file_.Open(Path()));
    ASSERT_TRUE(file_.WriteText("A", c.value));
    EXPECT_EQ(Text("A"), c.value != nullptr ? c.value : "(none)");
    EXPECT_EQ(Bytes(), c.bytes);
    file_.Close();
  }
}

TEST_F(KeyedRecordFileTest, AnInvalidFirstHeaderFindsNothingAndTheNextPutLeavesOneRecord) {
  // The header says 7 bytes and 5 are there.
  folder_.Write("PP_LastV.dat", RecordBytes("A", "aa").substr(0, 5));  // runs past the end
  ASSERT_TRUE(file_.Open(Path()));
  EXPECT_EQ(Text("A"), "(none)");
  ASSERT_TRUE(file_.WriteText("A", "new"));
  EXPECT_EQ(Bytes(), RecordBytes("A", "new"));
}

TEST_F(KeyedRecordFileTest, KeysMatchExactlyAndTheFirstRecordWins) {
  folder_.Write("PP_LastV.dat", RecordBytes("VPH0000-0006", "first") + RecordBytes("VPH0000-0006", "second"));
  ASSERT_TRUE(file_.Open(Path()));
  EXPECT_EQ(Text("VPH0000-0006"), "first");
  EXPECT_EQ(Text("vph0000-0006"), "(none)") << "case counts";
  EXPECT_EQ(Text("VPH0000"), "(none)") << "a prefix is another key";
  EXPECT_EQ(Text(""), "(none)");
}

TEST_F(KeyedRecordFileTest, ASmallBufferGetsWhatFitsAndTheFullLength) {
  ASSERT_TRUE(file_.Open(Path()));
  ASSERT_TRUE(file_.WriteText("K", "abcdefgh"));
  char buffer[4] = {'-', '-', '-', '-'};
  // On entry the length is the room in the buffer, on return the full length of the data. With
  // room for 3 of 4 bytes the last "-" must survive, and the cut is still a success, so a caller
  // has to compare lengths to notice it.
  std::size_t length = 3;
  ASSERT_TRUE(file_.Get("K", 1, buffer, &length));
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(std::string(buffer, 4), "abc-");
  // No room and no buffer asks for the length alone.
  length = 0;
  ASSERT_TRUE(file_.Get("K", 1, nullptr, &length));
  EXPECT_EQ(length, 8u);
  char text[4] = {};
  ASSERT_TRUE(file_.ReadText("K", text, sizeof text));
  EXPECT_EQ(std::string(text, 4), std::string("abc\0", 4)) << "terminated in its last byte";
}

TEST_F(KeyedRecordFileTest, TheFileIsHeldWithoutSharing) {
  ASSERT_TRUE(file_.Open(Path()));
  KeyedRecordFile second;
  EXPECT_FALSE(second.Open(Path()));
  file_.Close();
  EXPECT_TRUE(second.Open(Path()));
  EXPECT_FALSE(file_.WriteText("A", "a")) << "a closed file does nothing";
}

TEST_F(KeyedRecordFileTest, WhatTheHeaderCannotDescribeIsRefused) {
  ASSERT_TRUE(file_.Open(Path()));
  // The key's length has 8 bits, so 255 is the longest.
  EXPECT_FALSE(file_.WriteText(std::string(256, 'k').c_str(), "v"));
  // 4 + 1 + 4092 = 4097 is more than the 4095 that 12 bits can hold.
  EXPECT_FALSE(file_.WriteText("K", std::string(4092, 'v').c_str()));
  EXPECT_TRUE(file_.WriteText("K", std::string(4090, 'v').c_str())) << "4 + 1 + 4090 = 4095";
  EXPECT_FALSE(file_.WriteText(nullptr, "v"));
  // The refused writes left no bytes behind.
  EXPECT_EQ(Bytes().size(), 4095u);
}

// The reader alone finds what Get finds in the same bytes, opens the file only to read it and never makes it.
TEST_F(KeyedRecordFileTest, ReadingOneRecordFindsWhatGetFindsAndMakesNoFile) {
  const std::string damage("\xFF\xFF\xFF\xFF", 4);
  const struct {
    const char* name;
    std::string file;
    std::string key;
    std::optional<std::string> data;
  } cases[] = {
      {"the key's record", RecordBytes("VPH0000-0001", "A|800|") + RecordBytes("VPH0000-0005", "A|630|", 3),
       "VPH0000-0005", "A|630|"},
      {"the first record of a key counts", RecordBytes("K", "first") + RecordBytes("K", "second"), "K", "first"},
      {"data with a zero byte, whole", RecordBytes("K", std::string("a\0b", 3)), "K", std::string("a\0b", 3)},
      {"a record without data", RecordBytes("K", ""), "K", ""},
      {"a longer key is another key", RecordBytes("K1", "x"), "K", std::nullopt},
      {"a record after the damage", RecordBytes("A", "a") + damage + RecordBytes("K", "x"), "K", std::nullopt},
      {"a record cut short", RecordBytes("K", "xyz").substr(0, 6), "K", std::nullopt},
      {"an empty key", RecordBytes("", "x"), "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write("PP_LastV.dat", c.file);
    // Read before file_ opens the file, because an open one would refuse this reader.
    EXPECT_EQ(ReadKeyedRecord(Path(), c.key), c.data);
    if (!c.key.empty()) {
      ASSERT_TRUE(file_.Open(Path()));
      // Text goes through a C string and ends at the first zero byte, so "a\0b" is expected as
      // "a". Without a zero, find gives npos and substr keeps the whole data.
      EXPECT_EQ(Text(c.key.c_str()), c.data ? c.data->substr(0, c.data->find('\0')) : "(none)");
      file_.Close();
    }
    EXPECT_EQ(Bytes(), c.file) << "nothing written";
  }
  std::filesystem::remove(Path());
  EXPECT_EQ(ReadKeyedRecord(Path(), "K"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(Path())) << "a missing file is not made";
}

TEST_F(KeyedRecordFileTest, AFileHeldWithoutSharingCannotBeReadMeanwhile) {
  ASSERT_TRUE(file_.Open(Path()));
  ASSERT_TRUE(file_.WriteText("K", "v"));
  EXPECT_EQ(ReadKeyedRecord(Path(), "K"), std::nullopt);
  file_.Close();
  EXPECT_EQ(ReadKeyedRecord(Path(), "K"), "v");
}

}  // namespace
