// The manager's document: the ten open attempts with the settings' passwords, the previous database kept on a
// failure, the user's code, and the record made current with the definition it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "definition_choice.h"
#include "manager_fixture.h"
#include "user_code.h"
#include "win/registry.h"

namespace qor::test {
namespace {

// Binds the library but opens nothing, so that a test can first write its settings, swap the
// opener in app_ or plan a failure. The calls that reach the library are read back from log_.
class DocumentTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
  }
  // Compares whole entries. A call logged with its mode, such as "qor7rs_new_b 0", has to be given
  // with it.
  int Count(const std::string& call) const { return static_cast<int>(std::count(log_.begin(), log_.end(), call)); }
  bool Logged(const std::string& call) const { return Count(call) > 0; }

  DbDoc doc_;
};

// The passwords seen by the fake opener, each with its mode ("-" for none).
std::vector<std::string> attempts;

// Replaces the library's opener through a plain function pointer, which cannot carry any state;
// that is why the attempts are kept in a global that each test clears first. It notes an attempt
// before judging it, so refused ones are listed too. A null result means refused and makes the
// document go on to the next attempt.
ItemRecordset* OnlyPasswordTwoReadOnly(const char* path, const char* password, int mode, int reserved) {
  attempts.push_back(std::string(password ? password : "-") + " " + std::to_string(mode));
  if (mode != 1 || password == nullptr || std::strcmp(password, "two") != 0) return nullptr;
  return ManagerTest::WrappedNewB(path, nullptr, mode, reserved);  // the sample has no password of its own
}

TEST_F(DocumentTest, PasswordsOfTheSettingsAreTriedInOrderAndReadOnlyOpensLast) {
  WriteSettings("[Database]\nPassword1=one\nPassword2=two\nPassword3=three\nPassword4=four\n", 0600);
  attempts.clear();
  app_.qor7rs_new_b = &OnlyPasswordTwoReadOnly;
  ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
  // Without a password first, then the four in order, all with mode 0, and then the same round
  // with mode 1. That would make ten attempts, but the eighth succeeds and the list ends there:
  // "three 1" and "four 1" are not tried.
  EXPECT_EQ(attempts, (std::vector<std::string>{"- 0", "one 0", "two 0", "three 0", "four 0", "- 1", "one 1",
                                                "two 1"}));
  EXPECT_EQ(doc_.m_readOnly, 1);
  EXPECT_NE(doc_.m_pDatabase, nullptr);
}

TEST_F(DocumentTest, SettingsOthersMayReadAreIgnoredAndMissingPasswordsSkipped) {
  struct Case {
    const char* what;
    const char* settings;
    unsigned mode;
    std::vector<std::string> attempts;
  };
  // With mode 0644 the whole file is ignored, so the password that would have worked is not tried
  // and two attempts remain. In the private file the three absent passwords cost no attempt: two
  // modes times (none, three) makes four. Neither case can open the file, since the opener accepts
  // nothing but "two".
  const Case cases[] = {
      {"readable by others", "[Database]\nPassword2=two\n", 0644, {"- 0", "- 1"}},
      {"private, one password", "[Database]\nPassword3=three\n", 0600, {"- 0", "three 0", "- 1", "three 1"}},
  };
  std::string path = SampleCopy("QOR_V.MDB", "v.mdb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings, c.mode);
    attempts.clear();
    app_.qor7rs_new_b = &OnlyPasswordTwoReadOnly;
    EXPECT_FALSE(doc_.OnOpenDocument(path.c_str()));
    EXPECT_EQ(attempts, c.attempts);
  }
  EXPECT_EQ(doc_.m_pDatabase, nullptr);
  EXPECT_NE(driver_.TranscriptText().find("could not be opened"), std::string::npos) << driver_.TranscriptText();
  EXPECT_EQ(driver_.TranscriptText().find("two"), std::string::npos);  // a password is never shown
}

// Refuses mode 0 without calling the wrapped opener, so such a refusal leaves no entry in the log.
ItemRecordset* ReadOnlyOnly(const char* path, const char* password, int mode, int reserved) {
  return mode == 1 ? ManagerTest::WrappedNewB(path, password, mode, reserved) : nullptr;
}

TEST_F(DocumentTest, FailedOpenKeepsThePreviousDatabase) {
  std::string first = SampleCopy("QOR_V.MDB", "v.mdb");
  ASSERT_TRUE(doc_.OnOpenDocument(first.c_str()));
  // The pointer is kept to show that a failed open leaves this very object in place, not an equal
  // one opened anew.
  ItemRecordset* kept = doc_.m_pDatabase;
  app_.qor7rs_new_b = &ReadOnlyOnly;  // the next open is read-only ...
  // The opener does return an object this time, and the failure comes afterwards at its first
  // CheckState. The document then has to free the new object and keep both the old one and its
  // read-only state.
  failures_ = {{"CheckState", 1}};    // ... and does not answer
  EXPECT_FALSE(doc_.OnOpenDocument(first.c_str()));
  app_.qor7rs_new_b = &WrappedNewB;
  EXPECT_EQ(doc_.m_pDatabase, kept);
  EXPECT_EQ(doc_.m_readOnly, 0);
  EXPECT_EQ(Count("qor7rs_delete"), 1);  // the new object, freed
  EXPECT_NE(driver_.TranscriptText().find("does not answer"), std::string::npos) << driver_.TranscriptText();

  EXPECT_FALSE(doc_.OnOpenDocument((scratch_ / "missing.mdb").c_str()));
  EXPECT_EQ(doc_.m_pDatabase, kept);
  // The log runs through the whole test: one call for the first open, one for the read-only open
  // (its mode 0 was refused before the log), and two for the absent file, tried in both modes.
  // There are no settings, so no passwords add to the count.
  EXPECT_EQ(Count("qor7rs_new_b 0") + Count("qor7rs_new_b 1"), 1 + 1 + 2);
}

TEST(UserCode, CountsOnlyTwelveBytesWithTheirCheckWord) {
  // Lays the three words out with the low byte first, in the order series, user, check: 42 becomes
  // 2A 00 00 00. The shifts make this independent of the machine's own byte order.
  auto bytes = [](std::uint32_t series, std::uint32_t user, std::uint32_t check) {
    std::vector<unsigned char> out;
    for (std::uint32_t word : {series, user, check}) {
      for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(word >> shift));
    }
    return out;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> value;
    std::uint32_t constant;
    manager::UserCode code;
  };
  const std::uint32_t constant = 0x5A5A1234;
  std::vector<unsigned char> valid = bytes(42, 7, 42 ^ 7 ^ constant);
  std::vector<unsigned char> longer = valid;
  longer.push_back(0);
  // The expected code is written user first, the reverse of the bytes, so {7, 42} is user 7 with
  // series 42. The check word is series ^ user ^ constant; with a constant of 0 that is 42 ^ 7 =
  // 45. The same 45 under another constant is refused. User 0 is a valid code and not a failure; a
  // refused value gives user 1 with series 9999.
  const Case cases[] = {
      {"valid", valid, constant, {7, 42}},
      {"user 0", bytes(1234, 0, 1234 ^ constant), constant, {0, 1234}},
      {"no constant counts as 0", bytes(42, 7, 42 ^ 7), 0, {7, 42}},
      {"11 bytes", std::vector<unsigned char>(valid.begin(), valid.end() - 1), constant, {1, 9999}},
      {"13 bytes", longer, constant, {1, 9999}},
      {"bad check", bytes(42, 7, 42 ^ 7), constant, {1, 9999}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager::DecodeUserCode(c.value.data(), c.value.size(), c.constant), c.code) << c.what;
  }
}

TEST_F(DocumentTest, UserCodeFromTheRegistryDecidesTheUserAndSetMode) {
  // The constant is written in hexadecimal and must be read as such, or the check words in the
  // cases below would not match.
  WriteSettings("[Database]\nUserCodeCheck=0x1234\n", 0600);
  std::string path = SampleCopy("QOR_V.MDB", "v.mdb");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\Item Database Manager", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  struct Case {
    std::uint32_t series, user, check;
    int userNumber, idSeries;
    bool setMode;
  };
  // SetMode is expected for each user but 0. The third row means user 0, but its check word lacks
  // the constant, so the code is refused and the default user 1 takes its place, for whom SetMode
  // is called.
  const Case cases[] = {
      {77, 0, 77 ^ 0x1234, 0, 77, false},
      {77, 3, 77 ^ 3 ^ 0x1234, 3, 77, true},
      {77, 0, 77, 1, 9999, true},  // a bad check word: the default user
  };
  for (const Case& c : cases) {
    std::uint32_t words[3] = {c.series, c.user, c.check};
    RegSetValueExA(key, "UserCode", 0, REG_BINARY, reinterpret_cast<const BYTE*>(words), sizeof words);
    // One document is opened again in each pass; without this a SetMode from an earlier pass would
    // still be found.
    log_.clear();
    ASSERT_TRUE(doc_.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc_.m_userNumber, c.userNumber);
    EXPECT_EQ(doc_.m_idSeries, c.idSeries);
    EXPECT_EQ(Logged("SetMode"), c.setMode) << c.user;
  }
  RegCloseKey(key);
}

// The value as another program may have left it: only a REG_BINARY of 12 bytes with its check word counts.
TEST_F(DocumentTest, UserCodeValueOfAnotherTypeOrSizeIsTheDefaultUser) {
  const manager::UserCode fallback;
  // Has to come before the key is created below: the reader must cope with an absent key as well
  // as with a key that has no value.
  EXPECT_EQ(manager::ReadUserCode(0), fallback) << "no key";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\Item Database Manager", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(manager::ReadUserCode(0), fallback) << "no value";
  const std::uint32_t valid[3] = {77, 3, 77 ^ 3 ^ 0x1234};
  const BYTE* validBytes = reinterpret_cast<const BYTE*>(valid);
  std::vector<BYTE> longer(validBytes, validBytes + 12);
  longer.resize(40, 0);  // more than the reader's buffer holds
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> value;
    manager::UserCode code;
  };
  // The wrong types carry the very bytes of the valid code, so the type alone must refuse them.
  // The 16 and 40 byte values begin with the same 12 valid bytes, so a reader that looked at just
  // the first 12 would accept them.
  const Case cases[] = {
      {"a valid code", REG_BINARY, {validBytes, validBytes + 12}, {3, 77}},
      {"as REG_SZ", REG_SZ, {validBytes, validBytes + 12}, fallback},
      {"as a type of no name", 0x4711, {validBytes, validBytes + 12}, fallback},
      {"40 bytes", REG_BINARY, longer, fallback},
      {"16 bytes", REG_BINARY, {longer.begin(), longer.begin() + 16}, fallback},
      {"empty", REG_BINARY, {}, fallback},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueExA(key, "UserCode", 0, c.type, c.value.data(), static_cast<DWORD>(c.value.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(manager::ReadUserCode(0x1234), c.code) << c.what;
  }
  RegCloseKey(key);
}

TEST(DefinitionChoice, FirstDefinitionTheItemHasFromTheOneShown) {
  using namespace manager;
  const std::uint32_t A = 1u << 31, B = 1u << 30, C = 1u << 29, D = 1u << 28;
  struct Case {
    int current;
    std::uint32_t flags;
    int chosen;
  };
  // The definition shown is kept if the item has it, as with D out of B and D. Otherwise C with A
  // and B gives B, and D with A and C gives C, where a search running on past D and round to A
  // would give A both times. With no flags, or with nothing shown before, the result is 0.
  const Case cases[] = {
      {kDefinitionA, B | D, kDefinitionB}, {kDefinitionD, B | D, kDefinitionD}, {kDefinitionB, A, kDefinitionA},
      {kDefinitionC, A | B, kDefinitionB}, {kDefinitionD, A | C, kDefinitionC}, {kDefinitionA, 0, 0},
      {0, A | B | C | D, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDefinition(c.current, c.flags), c.chosen) << c.current << " " << c.flags;
  }
}

TEST_F(DocumentTest, SetCurrentItemTakesKindFlagsAndDefinition) {
  ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
  ItemRecordset* db = doc_.m_pDatabase;
  // An item with definitions: the first record of the sample's first duct family that is an item.
  ASSERT_EQ(db->FindFirst("Kind>=0 AND Flags<>0"), 0);
  int item = 0;
  db->GetRecordId(&item);
  // Both values are set on purpose: the definition is a starting point for the choice, and the 5
  // shows that a new current record puts the preview state back to 0.
  doc_.m_currentDefinition = manager::kDefinitionD;
  doc_.m_previewState = 5;
  EXPECT_EQ(doc_.SetCurrentItem(item), item);
  EXPECT_GE(doc_.m_currentKind, 0);
  EXPECT_NE(doc_.m_currentFlags, 0u);
  EXPECT_NE(doc_.m_currentDefinition, 0);
  EXPECT_EQ(doc_.m_previewState, 0);

  EXPECT_EQ(doc_.SetCurrentItem(0), 0);
  EXPECT_EQ(doc_.m_currentDefinition, 0);
  EXPECT_EQ(doc_.m_currentFlags, 0u);

  EXPECT_EQ(doc_.SetCurrentItem(1), 1);  // record 1 is a group
  EXPECT_LT(doc_.m_currentKind, 0);
  EXPECT_EQ(doc_.m_currentDefinition, 0);

  // An unknown record does not leave the group from the step before in place: the current record
  // becomes 0, as if none had been chosen.
  EXPECT_EQ(doc_.SetCurrentItem(999999), 0);
  EXPECT_EQ(doc_.m_currentRecord, 0);
}

}  // namespace
}  // namespace qor::test
