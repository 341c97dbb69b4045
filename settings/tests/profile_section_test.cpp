/*
 * Checks how profileSection keeps values as texts in one section of an INI file: the stored texts,
 * what a read gives back, the result codes and the error record. The fixture points profile_ at a
 * file in its own temporary folder. Stored and Store look at a text or plant one without going
 * through the class, so writer and reader can be tested apart. Two forms run through the tests,
 * readable text and a block of hexadecimal digits that begins with its own length. The flags
 * member chooses the form to write and stays set for the calls after it.
 */
#include "settings/profile_section.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ini_value.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

using qor::test::IniValue;
using qor::test::TempDir;

constexpr const char* kSection = "DIM_DESC_V";

// Arrays cannot be copied: the helpers fill the caller's.
const CStringArray& Fill(CStringArray& items, const std::vector<std::string>& texts) {
  // The reference returned is the caller's own array, so a lambda below can fill a local one and
  // pass it on in the same expression while it is still alive.
  items.RemoveAll();
  for (const std::string& text : texts) items.Add(CString(text.data(), static_cast<int>(text.size())));
  return items;
}

// Takes each item by its length and not up to a NUL, so a byte lost or added inside an item shows
// in the comparison.
std::vector<std::string> Strings(const CStringArray& items) {
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    texts.emplace_back(items[i].GetString(), static_cast<size_t>(items[i].GetLength()));
  }
  return texts;
}

const CByteArray& Fill(CByteArray& block, const std::vector<BYTE>& bytes) {
  block.RemoveAll();
  for (BYTE b : bytes) block.Add(b);
  return block;
}

// For an empty block the range is empty even if GetData gives null, as adding 0 to null is allowed
// in C++.
std::vector<BYTE> Bytes(const CByteArray& block) {
  return std::vector<BYTE>(block.GetData(), block.GetData() + block.GetSize());
}

class ProfileSection : public ::testing::Test {
 protected:
  ProfileSection() {
    profile_.file = file_.c_str();
    profile_.section = kSection;
  }
  std::string Stored(const char* key) const { return IniValue(file_, kSection, key); }
  // A failed ASSERT_TRUE leaves just this helper: the calling test runs on, already marked as
  // failed.
  void Store(const char* key, const std::string& text) const {
    ASSERT_TRUE(WritePrivateProfileStringA(kSection, key, text.c_str(), file_.c_str()));
  }

  // Has to stand before file_, whose initializer uses it, because members are built in the order
  // of their declaration.
  TempDir files_;
  std::string file_ = files_ / "QOR.INI";
  profileSection profile_;
};

// A block is written as four digits for the length of the whole text, then two per byte, low half
// first in both. {0x01, 0xAB} takes 4 + 2 * 2 = 8 characters, so "8000", then "10" and "BA"; the
// empty block is "4000" alone.
TEST_F(ProfileSection, WritesTheFixedTextForms) {
  struct Row {
    const char* name;
    std::function<profileResult(profileSection&)> write;
    std::string stored;
  };
  // In a text a backslash is doubled, while blanks and control characters become a backslash and
  // two upper-case digits. The quote is escaped at the start but not at the end: that is enough,
  // since the profile functions strip quotes only as a pair around the value.
  const Row rows[] = {
      {"blank", [](auto& p) { return p.WriteString("v", "a b"); }, "a\\20b"},
      {"backslash", [](auto& p) { return p.WriteString("v", "C:\\x"); }, "C:\\\\x"},
      {"controls", [](auto& p) { return p.WriteString("v", "t\tend\r\n\x7F"); }, "t\\09end\\0D\\0A\\7F"},
      {"leading quote", [](auto& p) { return p.WriteString("v", "\"q\""); }, "\\22q\""},
      {"code page", [](auto& p) { return p.WriteString("v", "\x8A\xE8"); }, "\x8A\xE8"},
      {"binary", [](auto& p) {
         CByteArray block;
         return p.WriteBinary("v", Fill(block, {0x01, 0xAB}));
       }, "800010BA"},
      {"empty binary", [](auto& p) { return p.WriteBinary("v", CByteArray()); }, "4000"},
      {"array", [](auto& p) {
         // The separator stands before each item. The first item contains ';', so ',' is taken and
         // stored in front of "1;2" and "x".
         CStringArray items;
         return p.WriteStringArray("v", Fill(items, {"1;2", "x"}));
       }, ",1;2,x"},
      {"empty array", [](auto& p) { return p.WriteStringArray("v", CStringArray()); }, ""},
      {"every listed separator used",
       [](auto& p) {
         CStringArray items;
         return p.WriteStringArray("v", Fill(items, {";,|/", "\\-#"}));
       }, "\\01;,|/\\01\\\\-#"},
      {"int", [](auto& p) { return p.WriteInt("v", -42); }, "-42"},
      {"double", [](auto& p) { return p.WriteDouble("v", 0.123456789); }, "0.123456789"},
      {"int array", [](auto& p) { return p.WriteIntArray("v", profileIntArray()); }, ""},
      {"binary int",
       [](auto& p) {
         // The change to flags outlasts this row, which is why the loop sets it again before each
         // one. 42 is 2A 00 00 00 in memory, so "A2000000" with the low halves first, after "C000"
         // for 12 characters.
         p.flags = 0;
         return p.WriteInt("v", 42);
       },
       "C000A2000000"},
      {"binary array",
       [](auto& p) {
         // The binary form puts a NUL after each item: 61 00 62 00, written as "16002600".
         p.flags = 0;
         CStringArray items;
         return p.WriteStringArray("v", Fill(items, {"a", "b"}));
       },
       "C00016002600"},
  };
  for (const Row& row : rows) {
    profile_.flags = profileSection::kTextMode;
    EXPECT_EQ(row.write(profile_), profileDone) << row.name;
    EXPECT_EQ(Stored("v"), row.stored) << row.name;
  }
}

TEST_F(ProfileSection, StringsOfEveryByteReadBack) {
  std::string everyByte;
  // Byte 0 is left out because it ends a C string.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  // These are texts that the profile functions or the decoder could alter: blanks and paired
  // quotes at the ends can be stripped, a last backslash has nothing to escape, and "\41" must
  // come back as three characters and not as 'A'.
  const std::string texts[] = {everyByte, "  padded  ", "'quoted'", "\"quoted\"", "#INVALID#", "end\\", "",
                               "\\41 stays"};
  for (const std::string& text : texts) {
    ASSERT_EQ(profile_.WriteString("v", CString(text.data(), static_cast<int>(text.size()))), profileDone);
    CString read = "old";
    EXPECT_EQ(profile_.ReadString("v", read), profileDone) << text;
    EXPECT_EQ(std::string(read.GetString(), static_cast<size_t>(read.GetLength())), text);
  }
}

// The texts are planted with Store, since WriteString would double their backslashes. A backslash
// that starts no valid escape is kept as it stands, and the read still answers profileDone.
TEST_F(ProfileSection, UnescapingKeepsWhatTheWriterNeverProduces) {
  const struct {
    const char* stored;
    const char* read;
  } rows[] = {
      {"a\\20b", "a b"},
      {"a\\\\b", "a\\b"},
      {"end\\", "end\\"},    // a backslash at the very end
      {"\\2", "\\2"},        // one digit only
      {"\\4a", "\\4a"},      // lower-case digits are not a byte
      {"\\zz", "\\zz"},
  };
  for (const auto& row : rows) {
    Store("v", row.stored);
    CString read;
    EXPECT_EQ(profile_.ReadString("v", read), profileDone) << row.stored;
    EXPECT_STREQ(read, row.read) << row.stored;
  }
}

// A value that happens to equal the marker must be told from a missing key: the first gives its
// text and profileDone, the second profileAbsent and an emptied text.
TEST_F(ProfileSection, InvalidMarkerStoredAsAValueIsFound) {
  Store("v", "#INVALID#");
  CString read;
  EXPECT_EQ(profile_.ReadString("v", read), profileDone);
  EXPECT_STREQ(read, "#INVALID#");
  EXPECT_EQ(profile_.ReadString("missing", read), profileAbsent);
  EXPECT_STREQ(read, "");
}

// What the caller's number holds depends on the kind of failure: "12x" gives the 12 before the
// rest, an empty text sets 0, but a missing key or a number too large leaves -99 in place.
TEST_F(ProfileSection, NumbersGiveTheirCodes) {
  struct Row {
    const char* stored;  // null: the key is missing
    profileResult result;
    int value;
  };
  // "80000102" is a well-formed block, as it announces its 8 characters, but these leave 2 bytes
  // where an int needs 4.
  const Row rows[] = {
      {"12", profileDone, 12},
      {"12x", profileTrailingText, 12},
      {"abc", profileTrailingText, 0},
      {"", profileAbsent, 0},
      {nullptr, profileAbsent, -99},           // value untouched
      {"C000A2000000", profileDone, 42},       // a block of 4 bytes
      {"80000102", profileUndecodable, 0},     // a block of 2 bytes
      {"99999999999", profileUndecodable, -99},
  };
  for (const Row& row : rows) {
    // A null text makes this call delete the key, so that row also clears what the row before it
    // stored.
    ASSERT_TRUE(WritePrivateProfileStringA(kSection, "v", row.stored, file_.c_str()));
    int value = -99;
    EXPECT_EQ(profile_.ReadInt("v", value), row.result) << (row.stored ? row.stored : "missing");
    EXPECT_EQ(value, row.value) << (row.stored ? row.stored : "missing");
  }
  Store("v", "2.5e3m");
  double real = 0;
  EXPECT_EQ(profile_.ReadDouble("v", real), profileTrailingText);
  EXPECT_EQ(real, 2500.0);
}

TEST_F(ProfileSection, NumbersReadBackInBothModes) {
  for (BYTE flags : {profileSection::kTextMode, BYTE{0}}) {
    profile_.flags = flags;
    ASSERT_EQ(profile_.WriteInt("i", -123456), profileDone);
    ASSERT_EQ(profile_.WriteDouble("d", 0.1234567890123456), profileDone);
    profileIntArray ints;
    ints.Add(7);
    ints.Add(-8);
    ASSERT_EQ(profile_.WriteIntArray("ia", ints), profileDone);
    profileDoubleArray doubles;
    doubles.Add(1.0 / 3);
    ASSERT_EQ(profile_.WriteDoubleArray("da", doubles), profileDone);

    // Single numbers read in either mode.
    profile_.flags = flags ^ profileSection::kTextMode;
    int number = 0;
    double real = 0;
    EXPECT_EQ(profile_.ReadInt("i", number), profileDone);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(profile_.ReadDouble("d", real), profileDone);
    EXPECT_EQ(real, 0.1234567890123456) << "\"%.16g\" keeps sixteen digits";

    // Back to the mode of writing: unlike the single numbers above, the arrays are read here in
    // the form they were written in.
    profile_.flags = flags;
    profileIntArray readInts;
    // An item in place beforehand tells adding from replacing: 1, 7, -8 against 7, -8.
    readInts.Add(1);
    EXPECT_EQ(profile_.ReadIntArray("ia", readInts), profileDone);
    if (flags != 0) {
      ASSERT_EQ(readInts.GetSize(), 3) << "the text form appends";
      EXPECT_EQ(readInts[1], 7);
      EXPECT_EQ(readInts[2], -8);
    } else {
      ASSERT_EQ(readInts.GetSize(), 2) << "the binary form resizes";
      EXPECT_EQ(readInts[0], 7);
      EXPECT_EQ(readInts[1], -8);
    }
    profileDoubleArray readDoubles;
    EXPECT_EQ(profile_.ReadDoubleArray("da", readDoubles), profileDone);
    ASSERT_EQ(readDoubles.GetSize(), 1);
    EXPECT_EQ(readDoubles[0], 1.0 / 3);
  }
}

// Split at its first character, the text gives "1", "2x", "" and "3". The second keeps its 2, the
// empty one counts as 0, and the 3 is still read; the code for the whole read tells of the
// trailing text.
TEST_F(ProfileSection, NumberArraysGoOnPastAnItemWithTrailingText) {
  Store("v", ";1;2x;;3");
  profileIntArray values;
  EXPECT_EQ(profile_.ReadIntArray("v", values), profileTrailingText);
  ASSERT_EQ(values.GetSize(), 4);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 0);
  EXPECT_EQ(values[3], 3);

  // "A000" rightly announces 10 characters, so the text decodes as a block and fails on its size:
  // 3 bytes make no whole 4-byte int.
  profile_.flags = 0;
  Store("v", "A000010203");  // 3 bytes
  EXPECT_EQ(profile_.ReadIntArray("v", values), profileUndecodable);
}

TEST_F(ProfileSection, StringArraysSplitAsWritten) {
  struct Row {
    const char* stored;
    profileResult result;
    std::vector<std::string> items;
  };
  // A separator at the very end opens no item. So ",," is one empty item, between the two, and ","
  // is none.
  const Row rows[] = {
      {",1;2,x", profileDone, {"1;2", "x"}},
      {",a,,b,", profileDone, {"a", "", "b"}},  // empty between two separators; none after the last
      {",,", profileDone, {""}},
      {",", profileDone, {}},
      {"", profileAbsent, {}},
      {"\\01a\\01b", profileDone, {"a", "b"}},     // an escaped control separator
      {"A000160026", profileDone, {"a", "b"}},  // a binary block of "a\0b", the last without its NUL
  };
  for (const Row& row : rows) {
    Store("v", row.stored);
    CStringArray items;
    // The item must survive each row, the binary block too: strings are added in both forms, where
    // ReadIntArray resizes for a block.
    Fill(items, {"kept"});
    EXPECT_EQ(profile_.ReadStringArray("v", items), row.result) << row.stored;
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), row.items.begin(), row.items.end());
    EXPECT_EQ(Strings(items), expected) << row.stored;
  }
}

TEST_F(ProfileSection, StringArraysReadBackInBothModes) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  // The second list uses up the printable separators and 0x01 as well, so the writer must go on to
  // another character. An empty list is left out, since its text form is empty and reads as
  // profileAbsent.
  const std::vector<std::string> cases[] = {{"a", "", "b c"}, {";,|/\\-#", "\x01"}, {"", "x"}, {"x"}};
  for (BYTE flags : {profileSection::kTextMode, BYTE{0}}) {
    profile_.flags = flags;
    for (const std::vector<std::string>& texts : cases) {
      CStringArray items;
      ASSERT_EQ(profile_.WriteStringArray("v", Fill(items, texts)), profileDone);
      CStringArray read;
      EXPECT_EQ(profile_.ReadStringArray("v", read), profileDone) << Stored("v");
      EXPECT_EQ(Strings(read), Strings(items)) << Stored("v");
    }
  }
  profile_.flags = profileSection::kTextMode;
  Store("v", "old");
  CStringArray items;
  // The item contains every byte from 1 to 255, which leaves no character free to separate items.
  EXPECT_EQ(profile_.WriteStringArray("v", Fill(items, {everyByte})), profileNoSeparator);
  EXPECT_EQ(Stored("v"), "old") << "nothing written";
}

TEST_F(ProfileSection, BinaryBlocksReadBackAndBadTextsAreUndecodable) {
  CByteArray largest;
  largest.SetSize(profileSection::kMaxBinarySize);
  for (INT_PTR i = 0; i < largest.GetSize(); ++i) largest[i] = static_cast<BYTE>(i * 13);
  // Pointers, because a list of the arrays themselves would have to copy them.
  for (const CByteArray* block : {&largest}) {
    ASSERT_EQ(profile_.WriteBinary("v", *block), profileDone);
    CByteArray read;
    EXPECT_EQ(profile_.ReadBinary("v", read), profileDone);
    EXPECT_EQ(Bytes(read), Bytes(*block));
  }
  // In turn: 8 announced but 7 characters present, an odd length, 7 announced for 8 characters, a
  // lower-case digit, a G in the length, a G in the data, and two texts shorter than the four
  // digits of the length.
  const char* undecodable[] = {"800010B", "900010BAF", "700010BA", "800010bA", "80G010BA", "800010BG", "80", "abc"};
  for (const char* text : undecodable) {
    Store("v", text);
    CByteArray read;
    Fill(read, {9});
    EXPECT_EQ(profile_.ReadBinary("v", read), profileUndecodable) << text;
    EXPECT_EQ(Bytes(read), std::vector<BYTE>{9}) << text;
  }
  CByteArray read;
  EXPECT_EQ(profile_.ReadBinary("missing", read), profileAbsent);
}

// A stored text carries no mark of its type, so ReadRaw goes by the form: "6000AB" has 6
// characters and announces 6, which makes the rest the byte 0xBA. The output that does not apply
// is emptied, text in the first read and bytes in the second.
TEST_F(ProfileSection, TextThatEncodesItsOwnLengthIsTakenForABlock) {
  ASSERT_EQ(profile_.WriteString("v", "6000AB"), profileDone);
  CString text = "x";
  CByteArray bytes;
  EXPECT_EQ(profile_.ReadRaw("v", text, bytes), profileDone);
  EXPECT_EQ(Bytes(bytes), std::vector<BYTE>{0xBA});
  EXPECT_STREQ(text, "");
  ASSERT_EQ(profile_.WriteString("v", "plain"), profileDone);
  EXPECT_EQ(profile_.ReadRaw("v", text, bytes), profileDone);
  EXPECT_STREQ(text, "plain");
  EXPECT_EQ(bytes.GetSize(), 0);
}

TEST_F(ProfileSection, ErrorRecordTellsWhyNothingWasDone) {
  // No file or no section.
  for (bool noFile : {true, false}) {
    profileSection place;
    place.file = noFile ? "" : file_.c_str();
    place.section = noFile ? kSection : "";
    // Filled with other values beforehand, so that the checks prove the failure sets all three
    // members.
    CFileException error(CFileException::none, 77, "old");
    CString text;
    EXPECT_EQ(place.ReadString("v", text, &error), profileFailed);
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(error.m_lOsError, 0);
    EXPECT_STREQ(error.m_strFileName, "");
    EXPECT_EQ(place.WriteInt("v", 1), profileFailed) << "without a record the code alone tells";
  }

  // A read-only file.
  Store("v", "1");
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  CFileException error;
  EXPECT_EQ(profile_.WriteInt("v", 2, &error), profileFailed);
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_ACCESS_DENIED));
  // Section and key run together after the backslash, so the name ends in "QOR.INI\DIM_DESC_Vv".
  EXPECT_STREQ(error.m_strFileName, (file_ + "\\" + kSection + "v").c_str());
  EXPECT_EQ(Stored("v"), "1");
  EXPECT_EQ(profile_.WriteString("v", "2"), profileFailed);
}

TEST_F(ProfileSection, BlockTooLongToReadBackIsRefused) {
  Store("v", "old");
  CByteArray tooLong;
  // One byte more than the largest block that the test above writes and reads back.
  tooLong.SetSize(profileSection::kMaxBinarySize + 1);
  CFileException error;
  EXPECT_EQ(profile_.WriteBinary("v", tooLong, &error), profileFailed);
  EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_STREQ(error.m_strFileName, (file_ + "\\" + kSection + "v").c_str());
  EXPECT_EQ(Stored("v"), "old");
}

}  // namespace
