/*
 * Checks RegKeyHelper, which joins a base path, a name and an optional sub-name into one registry
 * key, opens or creates it, and reads and writes values through that open key. A base path comes
 * first, then Open, then reads and writes until Close or the next Open. KeyExists looks at the
 * outcome directly and SetRaw plants values of chosen types and lengths, so the class is not
 * checked against itself alone.
 */
#include "settings/reg_key_helper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/profile_folder.h"
#include "win/registry.h"

namespace {

constexpr const char* kProduct = "Software\\Norvel\\Velmor lt";

class RegKeyHelperTest : public ::testing::Test {
 protected:
  // Whether the key exists below the current user, looked at directly.
  static bool KeyExists(const std::string& path) {
    // Opening, unlike Open in the class, does not create the key, so the look cannot make its own
    // answer true.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  static void SetRaw(const std::string& path, const char* name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // EXPECT here but ASSERT above: without a key there is nothing to set, while a failed set must
    // still reach RegCloseKey.
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Lives as long as one test. The checks that a key does not exist need a registry that no
  // earlier test has filled.
  qor::test::ScopedProfileFolder profile_;
};

TEST_F(RegKeyHelperTest, BasePathEndsInExactlyOneBackslash) {
  RegKeyHelper without(kProduct, HKEY_CURRENT_USER);
  RegKeyHelper with("Software\\Norvel\\Velmor lt\\", HKEY_CURRENT_USER);
  EXPECT_STREQ(without.BasePath(), "Software\\Norvel\\Velmor lt\\");
  EXPECT_STREQ(with.BasePath(), "Software\\Norvel\\Velmor lt\\");
  EXPECT_FALSE(with.SetBasePath(nullptr));
  EXPECT_STREQ(with.BasePath(), "Software\\Norvel\\Velmor lt\\") << "a refused path leaves the old one";
  RegKeyHelper none(nullptr, HKEY_CURRENT_USER);
  EXPECT_EQ(none.BasePath(), nullptr);
}

// The evaluation library's form: its registry paths end with a backslash and are taken as they stand, so a path
// without one runs into the name; a null path is an empty one, below which the name is a key of the root.
TEST_F(RegKeyHelperTest, ABasePathAsGivenIsFollowedDirectlyByTheName) {
  RegKeyHelper asGiven(kProduct, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  EXPECT_STREQ(asGiven.BasePath(), kProduct);
  // The name runs into the path, but the sub-name still gets its backslash: "Velmor lt" and "Dlg"
  // become "Velmor ltDlg", then "\Sub".
  ASSERT_TRUE(asGiven.Open("Dlg", "Sub"));
  EXPECT_TRUE(KeyExists("Software\\Norvel\\Velmor ltDlg\\Sub"));
  EXPECT_FALSE(KeyExists("Software\\Norvel\\Velmor lt\\Dlg"));

  RegKeyHelper ending("Software\\Norvel\\Velmor lt\\", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(ending.Open("CSumRowDlg"));
  EXPECT_TRUE(KeyExists("Software\\Norvel\\Velmor lt\\CSumRowDlg"));

  RegKeyHelper empty(nullptr, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  EXPECT_STREQ(empty.BasePath(), "");
  ASSERT_TRUE(empty.Open("Software\\Qor", "Top"));
  EXPECT_TRUE(KeyExists("Software\\Qor\\Top"));
  EXPECT_FALSE(empty.Open(nullptr)) << "a name is needed in either form";
}

TEST_F(RegKeyHelperTest, OpenCreatesBasePathNameAndSubName) {
  // No root is given, and the keys turn up below HKEY_CURRENT_USER, where KeyExists looks.
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("CQorCutDlg", "Page3"));
  EXPECT_TRUE(keys.IsOpen());
  EXPECT_TRUE(KeyExists("Software\\Norvel\\Velmor lt\\CQorCutDlg\\Page3"));
  ASSERT_TRUE(keys.WriteString("v", "x"));
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(KeyExists("Software\\Norvel\\Velmor lt\\COtherColorDlg"));
  char buffer[8] = "keep";
  EXPECT_FALSE(keys.ReadString("v", buffer, sizeof buffer)) << "the second key is another key";
  keys.Close();
  EXPECT_FALSE(keys.IsOpen());
}

TEST_F(RegKeyHelperTest, OpenFailsWithoutBasePathOrNameOrForAPathTooLong) {
  RegKeyHelper none(nullptr);
  EXPECT_FALSE(none.Open("CQorCutDlg"));

  RegKeyHelper keys(kProduct);
  // Opens a key first, so that the failing call after it has one to let go of.
  ASSERT_TRUE(keys.Open("First"));
  EXPECT_FALSE(keys.Open(nullptr));
  EXPECT_FALSE(keys.IsOpen()) << "a failed open leaves no key open";

  // A path of 1023 characters opens, one of 1024 does not (key names kept below the registry's 255).
  const std::string deepBase = std::string(kProduct) + "\\x\\";
  // With the 1023 named above, the 28 characters of deepBase and the 2 at the end leave 1023 - 28
  // - 2 = 993 for the name.
  const size_t nameLength = RegKeyHelper::kMaxPath - deepBase.size() - 2;  // a backslash and "y" follow the name
  std::string name(nameLength, 'n');
  // A backslash after each 199 characters splits the name into levels short enough for the
  // registry. The bound keeps one from landing on the last character, where it would leave an
  // empty level before "\y".
  for (size_t i = 199; i + 1 < nameLength; i += 200) name[i] = '\\';
  RegKeyHelper deep((std::string(kProduct) + "\\x").c_str());
  // The path one character too long goes first, because the Open that succeeds creates deepBase +
  // name itself.
  EXPECT_FALSE(deep.Open((name + "n").c_str(), "y"));
  EXPECT_FALSE(KeyExists(deepBase + name)) << "nothing created";
  EXPECT_TRUE(deep.Open(name.c_str(), "y"));
  EXPECT_TRUE(KeyExists(deepBase + name + "\\y"));
}

TEST_F(RegKeyHelperTest, ValuesReadBack) {
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("CQorSetDlg"));
  ASSERT_TRUE(keys.WriteString("ComboIndex_LastVal", "\x8A" "koda"));
  // Above the largest signed 32-bit number, so a detour through a signed or clamped value would
  // show.
  ASSERT_TRUE(keys.WriteDword("P1ComboDistCount", 0xFFFFFFFE));
  // Closed before a second helper opens the key, so the values must come from the registry and not
  // from this object.
  keys.Close();

  RegKeyHelper later(kProduct);
  ASSERT_TRUE(later.Open("CQorSetDlg"));
  char text[200];
  ASSERT_TRUE(later.ReadString("ComboIndex_LastVal", text, sizeof text));
  EXPECT_STREQ(text, "\x8A" "koda");
  DWORD value = 0;
  ASSERT_TRUE(later.ReadDword("P1ComboDistCount", &value));
  EXPECT_EQ(value, 0xFFFFFFFEu);
  DWORD untouched = 7;
  EXPECT_FALSE(later.ReadDword("missing", &untouched));
  EXPECT_EQ(untouched, 7u);
}

TEST_F(RegKeyHelperTest, ReadStringTerminatesWithinTheBufferAndChecksTheType) {
  const std::string path = std::string(kProduct) + "\\Dlg";
  // The length is given because a string built from the literal alone would stop at the NUL. The
  // next value is stored without one.
  SetRaw(path, "text", REG_SZ, std::string("abc\0", 4));
  SetRaw(path, "noNul", REG_SZ, "abc");
  SetRaw(path, "expand", REG_EXPAND_SZ, std::string("%X%\0", 4));
  SetRaw(path, "number", REG_DWORD, std::string("\1\0\0\0", 4));
  SetRaw(path, "block", REG_BINARY, "abc");
  SetRaw(path, "short", REG_BINARY, "ab");
  RegKeyHelper keys(kProduct);
  ASSERT_TRUE(keys.Open("Dlg"));

  struct Row {
    const char* name;
    DWORD size;
    LSTATUS status;
    const char* text;  // what the buffer holds afterwards
  };
  // The size counts the NUL, whether or not it is stored: "abc" fits in 4 bytes both ways. With 3
  // the read answers ERROR_MORE_DATA and leaves "old" in place instead of giving a cut text.
  const Row rows[] = {
      {"text", 4, ERROR_SUCCESS, "abc"},
      {"text", 3, ERROR_MORE_DATA, "old"},  // no room for the NUL
      {"noNul", 4, ERROR_SUCCESS, "abc"},
      {"noNul", 3, ERROR_MORE_DATA, "old"},
      {"expand", 8, ERROR_SUCCESS, "%X%"},
      {"number", 8, ERROR_INVALID_DATA, "old"},
      {"block", 8, ERROR_INVALID_DATA, "old"},
      {"missing", 8, ERROR_FILE_NOT_FOUND, "old"},
  };
  for (const Row& row : rows) {
    char buffer[16] = "old";
    // The longest text here takes 4 bytes with its NUL, so the marks from byte 4 on must survive
    // even a size of 8: the unused rest of the buffer is not cleared.
    std::memset(buffer + 4, 'z', sizeof buffer - 4);
    EXPECT_EQ(keys.QueryString(row.name, buffer, row.size), row.status) << row.name << " " << row.size;
    EXPECT_EQ(keys.ReadString(row.name, buffer, row.size), row.status == ERROR_SUCCESS);
    EXPECT_STREQ(buffer, row.text) << row.name << " " << row.size;
    EXPECT_EQ(std::string(buffer + 4, sizeof buffer - 4), std::string(sizeof buffer - 4, 'z')) << row.name;
  }
  // Into a text: as into a buffer of that many bytes; a failure leaves the text as it was.
  std::string text = "old";
  EXPECT_TRUE(keys.ReadString("text", text, 4));
  EXPECT_EQ(text, "abc");
  text = "old";
  EXPECT_FALSE(keys.ReadString("text", text, 3)) << "no room for the NUL";
  EXPECT_FALSE(keys.ReadString("number", text, 8));
  EXPECT_FALSE(keys.ReadString("missing", text, 8));
  EXPECT_FALSE(keys.ReadString("text", text, 0));
  EXPECT_EQ(text, "old");
  DWORD value = 9;
  EXPECT_FALSE(keys.ReadDword("short", &value)) << "two bytes are no 32-bit value";
  EXPECT_EQ(value, 9u);
}

TEST_F(RegKeyHelperTest, EveryOperationFailsWithoutAnOpenKey) {
  RegKeyHelper keys(kProduct);
  char buffer[8] = "old";
  DWORD value = 5;
  EXPECT_FALSE(keys.WriteString("v", "x"));
  EXPECT_FALSE(keys.ReadString("v", buffer, sizeof buffer));
  // QueryString reports the status where ReadString gives a plain false, so the missing key can be
  // told from a missing value.
  EXPECT_EQ(keys.QueryString("v", buffer, sizeof buffer), static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(keys.WriteDword("v", 1));
  EXPECT_FALSE(keys.ReadDword("v", &value));
  EXPECT_STREQ(buffer, "old");
  EXPECT_EQ(value, 5u);
  // With a key open, the null name or text is the one cause left for the failures below.
  ASSERT_TRUE(keys.Open("Dlg"));
  EXPECT_FALSE(keys.WriteString(nullptr, "x"));
  EXPECT_FALSE(keys.WriteString("v", nullptr));
  EXPECT_FALSE(keys.WriteDword(nullptr, 1));
  EXPECT_FALSE(keys.ReadString(nullptr, buffer, sizeof buffer));
}

}  // namespace
