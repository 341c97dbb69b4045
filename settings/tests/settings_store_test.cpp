/*
 * Checks two settings stores, one on a registry key and one on an INI section, through their
 * common interface settingsStore. StorePlace opens either kind, and the round-trip tests write
 * with one store and read with another in text and binary mode, so both kinds must look alike to a
 * caller. The IniStore and RegistryStore fixtures then check what is really stored, INI texts and
 * registry value types, and plant values for the store to read. SetTextMode chooses the form in
 * which numbers are written and the form a read tries first; the other form is still accepted when
 * the first does not fit.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host_api/outside_value.h"
#include "settings/settings_store_ini.h"
#include "settings/settings_store_reg.h"
#include "support/ini_value.h"
#include "support/temp_dir.h"
#include "win/registry.h"
#include "win/settings_batch.h"

namespace {

using qor::test::IniValue;
using qor::test::ScopedProfileFolder;
using qor::test::TempDir;

constexpr const char* kKeyPath = "Software\\Norvel\\Velmor lt\\Tests";
constexpr const char* kSection = "ROUTEV";

enum class Kind { kRegistry, kIni };

// Copies the strings out, so the result stays valid when the next ReadStringList replaces the
// block. The count must come from the read that filled it.
std::vector<std::string> Texts(const std::unique_ptr<char*[]>& block, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.emplace_back(block[i]);
  return texts;
}

// One place to keep settings in, for one store kind, and stores opened on it as a writer and as a reader.
class StorePlace {
 public:
  explicit StorePlace(Kind kind) : kind_(kind) {}

  // The writer flag matters to the registry alone, where it lets Open create the key; the INI
  // store is opened alike for both roles. The checks are EXPECT because ASSERT needs a function
  // that returns void.
  std::unique_ptr<settingsStore> Open(bool textMode, bool writer = true) {
    std::unique_ptr<settingsStore> store;
    if (kind_ == Kind::kRegistry) {
      auto reg = std::make_unique<settingsStoreReg>();
      EXPECT_TRUE(reg->Open(HKEY_CURRENT_USER, kKeyPath, writer));
      store = std::move(reg);
    } else {
      auto ini = std::make_unique<settingsStoreIni>();
      EXPECT_TRUE(ini->Open(IniFile().c_str(), kSection));
      store = std::move(ini);
    }
    store->SetTextMode(textMode);
    return store;
  }
  std::string IniFile() const { return files_ / "QOR.INI"; }
  const TempDir& files() const { return files_; }

 private:
  Kind kind_;
  // This and files_ live as long as the place, so what a writer stored is still there for a reader
  // opened later.
  ScopedProfileFolder profile_;
  TempDir files_;
};

// Every value type written by one store and read back by another opened later on the same place, in both modes.
class StoreRoundTrip : public ::testing::TestWithParam<std::tuple<Kind, bool>> {
 protected:
  Kind kind() const { return std::get<0>(GetParam()); }
  bool textMode() const { return std::get<1>(GetParam()); }

  // GetParam already works while the fixture is being built, so the place can take its kind here.
  StorePlace place_{kind()};
};

TEST_P(StoreRoundTrip, Integers) {
  // The two limits cover the whole range; as a text INT_MIN needs its sign and ten digits,
  // "-2147483648".
  const int values[] = {0, 42, -1, INT_MIN, INT_MAX};
  {
    // The braces destroy the writer before the reader is opened, so the values must come from the
    // place itself and not from an object in memory.
    auto writer = place_.Open(textMode());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(writer->WriteInt(("int" + std::to_string(i)).c_str(), values[i]));
  }
  auto reader = place_.Open(textMode(), false);
  for (int i = 0; i < 5; ++i) {
    int value = 7;
    EXPECT_TRUE(reader->ReadInt(("int" + std::to_string(i)).c_str(), value));
    EXPECT_EQ(value, values[i]);
  }
  // A failed read leaves the number alone, so a default that the caller set beforehand stays in
  // force.
  int untouched = 7;
  EXPECT_FALSE(reader->ReadInt("missing", untouched));
  EXPECT_EQ(untouched, 7);
}

TEST_P(StoreRoundTrip, Doubles) {
  struct Row {
    double written, text, binary;
  };
  // In text mode 0.123456789 is stored as "0.123457" and comes back rounded, while the binary form
  // keeps its eight bytes. The other rows need no more than six digits and come back the same in
  // both modes.
  const Row rows[] = {
      {0.123456789, 0.123457, 0.123456789},  // "%g" keeps six significant digits
      {-2.5, -2.5, -2.5},
      {1e300, 1e300, 1e300},
      {0.0, 0.0, 0.0},
  };
  {
    auto writer = place_.Open(textMode());
    for (size_t i = 0; i < std::size(rows); ++i) {
      ASSERT_TRUE(writer->WriteDouble(("d" + std::to_string(i)).c_str(), rows[i].written));
    }
  }
  auto reader = place_.Open(textMode(), false);
  for (size_t i = 0; i < std::size(rows); ++i) {
    double value = 0;
    EXPECT_TRUE(reader->ReadDouble(("d" + std::to_string(i)).c_str(), value));
    EXPECT_EQ(value, textMode() ? rows[i].text : rows[i].binary) << i;
  }
}

TEST_P(StoreRoundTrip, NumberLists) {
  const std::vector<int> ints = {1, -2, 30};
  const std::vector<double> doubles = {0.5, -1.25, 3};
  {
    auto writer = place_.Open(textMode());
    ASSERT_TRUE(writer->WriteIntList("ints", ints.data(), 3));
    ASSERT_TRUE(writer->WriteIntList("one", ints.data(), 1));
    // Null is accepted with a count of 0. The empty list is stored as a value, so it reads back as
    // found with no items and not as missing.
    ASSERT_TRUE(writer->WriteIntList("none", nullptr, 0));
    ASSERT_TRUE(writer->WriteDoubleList("doubles", doubles.data(), 3));
  }
  auto reader = place_.Open(textMode(), false);
  std::unique_ptr<int[]> readInts;
  int count = -1;
  ASSERT_TRUE(reader->ReadIntList("ints", readInts, count));
  EXPECT_EQ(std::vector<int>(readInts.get(), readInts.get() + count), ints);
  ASSERT_TRUE(reader->ReadIntList("one", readInts, count));
  EXPECT_EQ(std::vector<int>(readInts.get(), readInts.get() + count), std::vector<int>{1});
  ASSERT_TRUE(reader->ReadIntList("none", readInts, count));
  EXPECT_EQ(count, 0);
  std::unique_ptr<double[]> readDoubles;
  ASSERT_TRUE(reader->ReadDoubleList("doubles", readDoubles, count));
  EXPECT_EQ(std::vector<double>(readDoubles.get(), readDoubles.get() + count), doubles);

  // A failed list read leaves what the caller had.
  double* before = readDoubles.get();
  // ReadString and ReadBinary clear the caller's pointer when they fail; a list read touches
  // neither the pointer nor the count, here still 3 from the read before.
  EXPECT_FALSE(reader->ReadDoubleList("missing", readDoubles, count));
  EXPECT_EQ(readDoubles.get(), before);
  EXPECT_EQ(count, 3);
}

TEST_P(StoreRoundTrip, Strings) {
  // The long text has 3003 characters, and the "end" at its tail shows whether a read stops early.
  // The empty text must be found, not reported as missing, and the last one carries bytes above
  // 0x7F.
  const std::string texts[] = {"abc", "", std::string(3000, 'x') + "end", "\x8A" "koda \xE8\xED" "slo"};
  {
    auto writer = place_.Open(textMode());
    for (size_t i = 0; i < std::size(texts); ++i) {
      ASSERT_TRUE(writer->WriteString(("s" + std::to_string(i)).c_str(), texts[i].c_str()));
    }
  }
  auto reader = place_.Open(textMode(), false);
  for (size_t i = 0; i < std::size(texts); ++i) {
    std::unique_ptr<char[]> text;
    ASSERT_TRUE(reader->ReadString(("s" + std::to_string(i)).c_str(), text)) << i;
    EXPECT_EQ(std::string(text.get()), texts[i]) << i;
  }
  // Starts with a buffer of its own, so that null afterwards proves the failed read let it go.
  auto text = std::make_unique<char[]>(1);
  EXPECT_FALSE(reader->ReadString("missing", text));
  EXPECT_EQ(text, nullptr) << "a failed primitive read leaves nothing to free";
}

TEST_P(StoreRoundTrip, StringLists) {
  const char* const two[] = {"A", "BC"};
  // The list is kept as its texts with a NUL after each, here 00 78 00 00, so the empty items at
  // both ends rest on these NULs alone.
  const char* const empties[] = {"", "x", ""};
  {
    auto writer = place_.Open(textMode());
    ASSERT_TRUE(writer->WriteStringList("two", two, 2));
    ASSERT_TRUE(writer->WriteStringList("empties", empties, 3));
    ASSERT_TRUE(writer->WriteStringList("none", nullptr, 0));
  }
  auto reader = place_.Open(textMode(), false);
  std::unique_ptr<char*[]> block;
  int count = -1;
  ASSERT_TRUE(reader->ReadStringList("two", block, count));
  EXPECT_EQ(Texts(block, count), (std::vector<std::string>{"A", "BC"}));
  ASSERT_TRUE(reader->ReadStringList("empties", block, count));
  EXPECT_EQ(Texts(block, count), (std::vector<std::string>{"", "x", ""}));
  ASSERT_TRUE(reader->ReadStringList("none", block, count));
  EXPECT_EQ(count, 0);
}

TEST_P(StoreRoundTrip, BinaryBlocks) {
  std::vector<BYTE> largest(settingsStoreIni::kMaxBinarySize);
  for (size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<BYTE>(i * 7);
  // The empty block may pass a null pointer with size 0. The two zero bytes would be lost if the
  // data were handled as a NUL-ended text, and the last block is the largest size still accepted.
  const std::vector<BYTE> blocks[] = {{}, {0x01, 0xAB, 0xFF}, {0x00, 0x00}, largest};
  {
    auto writer = place_.Open(textMode());
    for (size_t i = 0; i < std::size(blocks); ++i) {
      ASSERT_TRUE(writer->WriteBinary(("b" + std::to_string(i)).c_str(), blocks[i].data(),
                                      static_cast<int>(blocks[i].size())));
    }
  }
  auto reader = place_.Open(textMode(), false);
  for (size_t i = 0; i < std::size(blocks); ++i) {
    std::unique_ptr<BYTE[]> bytes;
    int size = -1;
    ASSERT_TRUE(reader->ReadBinary(("b" + std::to_string(i)).c_str(), bytes, size)) << i;
    EXPECT_EQ(std::vector<BYTE>(bytes.get(), bytes.get() + size), blocks[i]) << i;
  }
  std::unique_ptr<BYTE[]> bytes;
  // Not 0, so the check below proves that the failed read resets the size as well as the pointer.
  int size = 9;
  EXPECT_FALSE(reader->ReadBinary("missing", bytes, size));
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(size, 0);
}

// Two kinds and two modes run each test four times. The names built here, such as "IniText", must
// differ from one another and use no blanks or punctuation, or the test framework refuses them.
INSTANTIATE_TEST_SUITE_P(Stores, StoreRoundTrip,
                         ::testing::Combine(::testing::Values(Kind::kRegistry, Kind::kIni), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Kind::kRegistry ? "Registry" : "Ini") +
                                  (std::get<1>(info.param) ? "Text" : "Binary");
                         });

// A store that could not be opened, or was closed, fails every operation.
TEST(ClosedStore, FailsEveryOperation) {
  ScopedProfileFolder profile;
  TempDir files;
  // The four stores reach the same state in different ways: a key that does not exist, a null file
  // name, and one store of each kind closed after it was open.
  settingsStoreReg missingKey;
  EXPECT_FALSE(missingKey.Open(HKEY_CURRENT_USER, "Software\\Nothing here", false)) << "readers do not create";
  settingsStoreIni noFile;
  EXPECT_FALSE(noFile.Open(nullptr, kSection));
  settingsStoreIni closedIni;
  ASSERT_TRUE(closedIni.Open((files / "a.ini").c_str(), kSection));
  closedIni.Close();
  settingsStoreReg closedReg;
  ASSERT_TRUE(closedReg.Open(HKEY_CURRENT_USER, kKeyPath, true));
  closedReg.Close();

  settingsStore* stores[] = {&missingKey, &noFile, &closedIni, &closedReg};
  for (settingsStore* store : stores) {
    // Both modes, because each has its own form of a number and tries it first.
    for (bool textMode : {true, false}) {
      store->SetTextMode(textMode);
      int number = 0;
      double real = 0;
      const int ints[] = {1};
      const BYTE byte = 1;
      std::unique_ptr<char[]> text;
      std::unique_ptr<BYTE[]> bytes;
      std::unique_ptr<int[]> intList;
      std::unique_ptr<char*[]> texts;
      int count = 0;
      EXPECT_FALSE(store->WriteInt("v", 1));
      EXPECT_FALSE(store->ReadInt("v", number));
      EXPECT_FALSE(store->WriteDouble("v", 1));
      EXPECT_FALSE(store->ReadDouble("v", real));
      EXPECT_FALSE(store->WriteIntList("v", ints, 1));
      EXPECT_FALSE(store->ReadIntList("v", intList, count));
      EXPECT_FALSE(store->WriteString("v", "x"));
      EXPECT_FALSE(store->ReadString("v", text));
      EXPECT_FALSE(store->WriteBinary("v", &byte, 1));
      EXPECT_FALSE(store->ReadBinary("v", bytes, count));
      EXPECT_FALSE(store->ReadStringList("v", texts, count));
    }
  }
  // closedIni was opened on this file, so an empty text shows that no write after Close got
  // through.
  EXPECT_TRUE(files.Read("a.ini").empty());
}

// The stored texts of the INI store, byte for byte.
class IniStore : public ::testing::Test {
 protected:
  // ASSERT cannot be used in a constructor, so a failed Open is recorded here and the test body
  // still runs.
  IniStore() { EXPECT_TRUE(store_.Open(file_.c_str(), kSection)); }
  std::string Stored(const char* key) const { return IniValue(file_, kSection, key); }
  void Store(const char* key, const char* text) const {
    ASSERT_TRUE(WritePrivateProfileStringA(kSection, key, text, file_.c_str()));
  }

  TempDir files_;
  std::string file_ = files_ / "QOR.INI";
  settingsStoreIni store_;
};

// A block is eight digits for the number of bytes, then two per byte with the high half first: 01
// AB FF gives "00000003" and "01ABFF". profileSection differs, as it counts characters and puts
// the low half first, so neither form can stand in for the other. A new store starts in text mode,
// which is why the first numbers are stored as decimal texts.
TEST_F(IniStore, WritesTheFixedTextForms) {
  const BYTE bytes[] = {0x01, 0xAB, 0xFF};
  ASSERT_TRUE(store_.WriteBinary("bytes", bytes, 3));
  ASSERT_TRUE(store_.WriteBinary("nothing", bytes, 0));
  const char* const texts[] = {"A", "BC"};
  // Stored as the five bytes 41 00 42 43 00, "A" and "BC" each with its NUL, so the text begins
  // with "00000005".
  ASSERT_TRUE(store_.WriteStringList("texts", texts, 2));
  const int ints[] = {1, -2, 30};
  ASSERT_TRUE(store_.WriteIntList("ints", ints, 3));
  ASSERT_TRUE(store_.WriteDouble("real", 0.123456789));
  ASSERT_TRUE(store_.WriteInt("int", -7));
  store_.SetTextMode(false);
  ASSERT_TRUE(store_.WriteInt("binaryInt", 1));
  // Each int is four bytes, lowest first: 1 is 01 00 00 00 and -2 is FE FF FF FF, 8 bytes in all.
  ASSERT_TRUE(store_.WriteIntList("binaryInts", ints, 2));
  ASSERT_TRUE(store_.WriteStringList("binaryTexts", texts, 2));

  EXPECT_EQ(Stored("bytes"), "0000000301ABFF");
  EXPECT_EQ(Stored("nothing"), "00000000");
  EXPECT_EQ(Stored("texts"), "000000054100424300") << "a string list is binary in text mode too";
  EXPECT_EQ(Stored("ints"), "1;-2;30");
  EXPECT_EQ(Stored("real"), "0.123457");
  EXPECT_EQ(Stored("int"), "-7");
  EXPECT_EQ(Stored("binaryInt"), "0000000401000000");
  EXPECT_EQ(Stored("binaryInts"), "0000000801000000FEFFFFFF");
  EXPECT_EQ(Stored("binaryTexts"), "000000054100424300");
}

TEST_F(IniStore, ReadsStoredTextsAsTheFormsDecode) {
  struct Row {
    const char* stored;
    bool decodes;
    std::vector<BYTE> bytes;
  };
  // The count must match the digits after it exactly: 3 bytes need 6, so 5 or 8 digits fail. The
  // row with "0000000a" has the 20 digits that 10 bytes need, so its lower-case digit alone makes
  // it fail. "00008000" stands for 32768, one past the limit.
  const Row rows[] = {
      {"0000000301ABFF", true, {0x01, 0xAB, 0xFF}},
      {"0000000301abff", true, {0x01, 0xAB, 0xFF}},  // lower-case digits are taken in the data
      {"00000000", true, {}},
      {"0000000301ABF", false, {}},                // one digit short
      {"0000000301ABFF00", false, {}},             // one byte too many
      {"0000000a01ABFF01020304050607", false, {}},  // the count takes upper-case digits only
      {"0000000", false, {}},                      // the count needs eight digits
      {"0000000301ABFG", false, {}},
      {"00008000", false, {}},  // more than 32767 bytes is never a block
      {"$EMPTY$", false, {}},
      {"", false, {}},
  };
  for (const Row& row : rows) {
    Store("v", row.stored);
    std::unique_ptr<BYTE[]> bytes;
    int size = -1;
    EXPECT_EQ(store_.ReadBinary("v", bytes, size), row.decodes) << row.stored;
    if (row.decodes) {
      EXPECT_EQ(std::vector<BYTE>(bytes.get(), bytes.get() + size), row.bytes) << row.stored;
    }
  }
}

// Stricter than profileSection, which takes the 12 of "12x" and reports the rest: here text after
// the number fails the read, and so does a number too large for an int. The caller's value then
// stays as it was.
TEST_F(IniStore, ReadsNumbersOnlyWhenTheWholeTextIsOne) {
  struct IntRow {
    const char* stored;
    bool decodes;
    int value;
  };
  const IntRow ints[] = {
      {"12", true, 12},      {"-12", true, -12}, {"12 x", false, 0},          {"x", false, 0},
      {"", false, 0},        {"$EMPTY$", false, 0}, {"99999999999", false, 0},
  };
  for (const IntRow& row : ints) {
    Store("v", row.stored);
    int value = -99;
    EXPECT_EQ(store_.ReadInt("v", value), row.decodes) << row.stored;
    EXPECT_EQ(value, row.decodes ? row.value : -99) << row.stored;
  }
  // The mode decides which form is tried first; here, where every value is a text, the digits of a 4-byte block
  // are a decimal number to the text mode.
  Store("v", "0000000401000000");
  int value = 0;
  ASSERT_TRUE(store_.ReadInt("v", value));
  // As a decimal number the leading zeros drop out and 401000000 remains. As a block the same
  // digits are 4 bytes, 01 00 00 00, which is 1.
  EXPECT_EQ(value, 401000000);
  store_.SetTextMode(false);
  ASSERT_TRUE(store_.ReadInt("v", value));
  EXPECT_EQ(value, 1);
  // Text mode again for the list rows. There the block "0000000801000000FEFFFFFF" fails as a text
  // because of its letters and is then decoded as 8 bytes, two ints.
  store_.SetTextMode(true);

  struct ListRow {
    const char* stored;
    bool decodes;
    std::vector<int> values;
  };
  // The last row fails both ways: 6 bytes are no multiple of 4, and read as a decimal number the
  // digits give 6010203040506, more than an int holds. An empty item fails here, where
  // profileSection counts it as 0.
  const ListRow lists[] = {
      {"1;2", true, {1, 2}},      // the last number without a separator after it
      {"1;2;", true, {1, 2}},     // a separator at the very end ends the list
      {"1 ; 2 ;-3", true, {1, 2, -3}},  // blanks around numbers
      {"1 2", false, {}},         // a blank is no separator
      {"1;x", false, {}},         // anything but a number fails the whole read
      {"", true, {}},             // an empty text is an empty list
      {"5", true, {5}},
      {"1;;2", false, {}},        // an empty item is not a number
      {"1,2", false, {}},
      {"0000000801000000FEFFFFFF", true, {1, -2}},
      {"00000006010203040506", false, {}},  // a block of 6 bytes is no list of integers, nor is its text
  };
  for (const ListRow& row : lists) {
    Store("v", row.stored);
    std::unique_ptr<int[]> values;
    int count = -1;
    EXPECT_EQ(store_.ReadIntList("v", values, count), row.decodes) << row.stored;
    if (row.decodes) {
      EXPECT_EQ(std::vector<int>(values.get(), values.get() + count), row.values) << row.stored;
    }
  }
}

// The walk over the stores' two readers of a stored number (host_api/outside_value.h): a whole number takes "0" alone
// of the trial texts, a number "0", "-1.5" and "1e300"; neither takes an empty value, letters, a leading number
// ("1 60", "16O"), "nan" or "inf", which leave the caller's value as it was. A list reads alike, item by item.
TEST_F(IniStore, EveryStoredNumberReaderAnswersTheTrialTextsAsDeclared) {
  for (std::string_view trial : qor::OutsideTrialTexts()) {
    const std::string text(trial);
    SCOPED_TRACE(text);
    Store("v", text.c_str());
    // None of the accepted texts gives -99, so a value left alone can be told from one that was
    // set.
    int whole = -99;
    const bool wholeTaken = text == "0";
    EXPECT_EQ(store_.ReadInt("v", whole), wholeTaken);
    EXPECT_EQ(whole, wholeTaken ? 0 : -99);
    double number = -99;
    // "-1.5" and "1e300" also begin with a whole number, -1 and 1, but ReadInt refuses them, since
    // it must use up the whole text.
    const bool numberTaken = text == "0" || text == "-1.5" || text == "1e300";
    EXPECT_EQ(store_.ReadDouble("v", number), numberTaken);
    EXPECT_EQ(number, numberTaken ? std::stod(text) : -99.0);
    // Between 1 and 2 the text becomes one item of a list. The neighbours are good numbers, so the
    // outcome depends on this item, and an empty text gives "1;;2", which fails.
    Store("v", ("1;" + text + ";2").c_str());
    std::unique_ptr<double[]> values;
    int count = -1;
    EXPECT_EQ(store_.ReadDoubleList("v", values, count), numberTaken);
  }
}

TEST_F(IniStore, BinaryDoubleListOfSixteenBytesIsTwoValues) {
  store_.SetTextMode(false);
  const double values[] = {1.5, -0.25};
  ASSERT_TRUE(store_.WriteDoubleList("v", values, 2));
  // Two doubles take 16 bytes, which is 10 in hexadecimal. Read in text mode afterwards, the
  // digits contain letters (1.5 ends in F83F), so they are no decimal number; the read goes on to
  // the block and finds 16 / 8 = 2 values.
  EXPECT_EQ(Stored("v").substr(0, 8), "00000010");
  store_.SetTextMode(true);
  std::unique_ptr<double[]> read;
  int count = 0;
  ASSERT_TRUE(store_.ReadDoubleList("v", read, count));
  EXPECT_EQ(std::vector<double>(read.get(), read.get() + count), (std::vector<double>{1.5, -0.25}));
}

// This text is reserved: writing it succeeds, but the read answers as for a missing key, so a
// caller cannot keep it as a value.
TEST_F(IniStore, EmptyMarkerReadsAsAbsent) {
  ASSERT_TRUE(store_.WriteString("v", "$EMPTY$"));
  std::unique_ptr<char[]> text;
  EXPECT_FALSE(store_.ReadString("v", text));
}

TEST_F(IniStore, BlockTooLongToReadBackIsRefusedAndTheOldValueStays) {
  Store("v", "00000000");
  std::vector<BYTE> tooLong(settingsStoreIni::kMaxBinarySize + 1, 0x11);
  EXPECT_FALSE(store_.WriteBinary("v", tooLong.data(), static_cast<int>(tooLong.size())));
  // Exactly the largest size, so the text alone would fit and the NUL stored after it is what
  // exceeds the limit.
  std::string longText(settingsStoreIni::kMaxBinarySize, 'x');
  const char* const texts[] = {longText.c_str()};
  EXPECT_FALSE(store_.WriteStringList("v", texts, 1)) << "the text and its NUL are one byte too many";
  EXPECT_EQ(Stored("v"), "00000000");
}

TEST_F(IniStore, ReadOnlyFileFailsTheWrite) {
  Store("v", "1");
  // Mode 0444 takes away the right to write but not to read, so the old value can still be read
  // after the refused write.
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  EXPECT_FALSE(store_.WriteInt("v", 2));
  int value = 0;
  EXPECT_TRUE(store_.ReadInt("v", value));
  EXPECT_EQ(value, 1);
}

// The store reads its file once, yet every value reads as the file holds it at that moment: after its own writes,
// after another writer's, after a rewrite of the same size in place, and with the edits a settings batch gathers.
TEST_F(IniStore, ReadsFollowTheFileAsItChanges) {
  Store("v", "1");
  int value = 0;
  ASSERT_TRUE(store_.ReadInt("v", value));
  ASSERT_TRUE(store_.WriteInt("v", 2));
  ASSERT_TRUE(store_.ReadInt("v", value));
  EXPECT_EQ(value, 2);
  // Goes past store_, as another writer would, so store_ is not told of the change and has to
  // notice it at the next read.
  Store("v", "3");
  ASSERT_TRUE(store_.ReadInt("v", value));
  EXPECT_EQ(value, 3);
  // Both texts are 15 bytes long and differ in one digit, so the size of the file cannot tell them
  // apart.
  files_.Write("QOR.INI", "[ROUTEV]\r\nv=4\r\n");
  files_.Write("QOR.INI", "[ROUTEV]\r\nv=5\r\n");
  ASSERT_TRUE(store_.ReadInt("v", value));
  EXPECT_EQ(value, 5);
  {
    // While the batch exists, a read must already see the edit it has gathered. The braces end it
    // before Stored looks at the value.
    qor::win::SettingsWriteBatch batch;
    ASSERT_TRUE(store_.WriteInt("v", 6));
    ASSERT_TRUE(store_.ReadInt("v", value));
    EXPECT_EQ(value, 6);
  }
  EXPECT_EQ(Stored("v"), "6");
}

// The registry store's value types.
class RegistryStore : public ::testing::Test {
 protected:
  // Opened with the create flag, so the key exists by the time Key() opens it again without
  // creating it.
  RegistryStore() { EXPECT_TRUE(store_.Open(HKEY_CURRENT_USER, kKeyPath, true)); }
  DWORD TypeOf(const char* name) {
    DWORD type = REG_NONE;
    // With a null data pointer the query gives the type and the size and copies no bytes.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(Key(), name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << name;
    return type;
  }
  // A handle of the test's own, opened at first use and kept until the destructor, so that
  // planting and checking values does not depend on the handle in store_.
  HKEY Key() {
    if (key_ == nullptr) {
      EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_ALL_ACCESS, &key_), ERROR_SUCCESS);
    }
    return key_;
  }
  // The destructor body runs before the members are destroyed, so the key is closed while profile_
  // still exists.
  ~RegistryStore() override {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  void Set(const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(RegSetValueExA(Key(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  ScopedProfileFolder profile_;
  settingsStoreReg store_;
  HKEY key_ = nullptr;
};

// The text form of a number is a REG_SZ like any string. In binary mode an int has a fitting
// registry type, REG_DWORD, while a double is kept as its bytes in a REG_BINARY. Blocks and string
// lists are REG_BINARY in text mode too.
TEST_F(RegistryStore, KeepsEachFormInItsValueType) {
  ASSERT_TRUE(store_.WriteInt("textInt", 5));
  ASSERT_TRUE(store_.WriteString("text", "abc"));
  const BYTE bytes[] = {1, 2};
  ASSERT_TRUE(store_.WriteBinary("block", bytes, 2));
  const char* const texts[] = {"A"};
  ASSERT_TRUE(store_.WriteStringList("texts", texts, 1));
  store_.SetTextMode(false);
  ASSERT_TRUE(store_.WriteInt("binaryInt", 5));
  ASSERT_TRUE(store_.WriteDouble("binaryDouble", 5));

  EXPECT_EQ(TypeOf("textInt"), REG_SZ);
  EXPECT_EQ(TypeOf("text"), REG_SZ);
  EXPECT_EQ(TypeOf("block"), REG_BINARY);
  EXPECT_EQ(TypeOf("texts"), REG_BINARY);
  EXPECT_EQ(TypeOf("binaryInt"), REG_DWORD);
  EXPECT_EQ(TypeOf("binaryDouble"), REG_BINARY);
  char text[8] = {};
  DWORD size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(Key(), "text", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u) << "the text with its NUL";
}

TEST_F(RegistryStore, ReadsOnlyTheTypesOfEachForm) {
  Set("expand", REG_EXPAND_SZ, std::string("%TEMP%\\x") + '\0');
  Set("noNul", REG_SZ, "abc");
  Set("dword", REG_DWORD, std::string("\x2A\0\0\0", 4));
  Set("shortText", REG_SZ, std::string("12\0", 3));
  Set("multi", REG_MULTI_SZ, std::string("a\0\0", 3));

  std::unique_ptr<char[]> text;
  ASSERT_TRUE(store_.ReadString("expand", text));
  EXPECT_STREQ(text.get(), "%TEMP%\\x") << "not expanded";
  // Stored as three bytes without an end mark; the read has to add the NUL, or the comparison
  // would run past the text.
  ASSERT_TRUE(store_.ReadString("noNul", text));
  EXPECT_STREQ(text.get(), "abc");
  EXPECT_FALSE(store_.ReadString("dword", text));
  EXPECT_FALSE(store_.ReadString("multi", text));
  std::unique_ptr<BYTE[]> bytes;
  int size = 0;
  // Neither value is a REG_BINARY, so the read refuses them although their bytes could be handed
  // out as a block.
  EXPECT_FALSE(store_.ReadBinary("noNul", bytes, size));
  EXPECT_FALSE(store_.ReadBinary("dword", bytes, size));

  // In binary mode a REG_DWORD is tried first and a text after it, so numbers written in text mode
  // stay readable when the mode changes. The bytes 2A 00 00 00 are 42, lowest byte first.
  store_.SetTextMode(false);
  int value = 0;
  ASSERT_TRUE(store_.ReadInt("dword", value));
  EXPECT_EQ(value, 42);
  ASSERT_TRUE(store_.ReadInt("shortText", value)) << "a short text is no REG_DWORD, but the text decodes";
  EXPECT_EQ(value, 12);
}

// The fixture has already created the key, so both opens succeed without the create flag. They
// differ in their rights: without the flag the handle cannot write, and the fourth argument adds
// KEY_SET_VALUE to it.
TEST_F(RegistryStore, ReaderOpenedWithoutCreateCannotWrite) {
  settingsStoreReg reader;
  ASSERT_TRUE(reader.Open(HKEY_CURRENT_USER, kKeyPath, false));
  EXPECT_FALSE(reader.WriteString("v", "x"));
  settingsStoreReg writer;
  ASSERT_TRUE(writer.Open(HKEY_CURRENT_USER, kKeyPath, false, KEY_SET_VALUE)) << "extra rights are added";
  EXPECT_TRUE(writer.WriteString("v", "x"));
}

}  // namespace
