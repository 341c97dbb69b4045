// qorMGR with a script, with a private settings file (DAT/qormgr.ini, mode 0600) whose values it cannot use: a check
// constant of the user's code that is no whole number of 32 bits is told and checks no code (the user is user 1,
// whose new items take the ID series 9999), never read as the number it begins with or as 0; a password longer
// than the manager reads is told and not tried cut. The user's code is seen in the ID of a new item.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager_program_fixture.h"
#include "program_database.h"
#include "win/registry.h"

namespace qor::test {
namespace {

// The straight rectangular duct's group, where a new item takes the group's prefix "VPH" and the user's ID series.
constexpr char kNewDuctItem[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\ncommand 32779\n";

class ManagerSettingsFileProgram : public ManagerProgramFixture {
 protected:
  void WriteSettings(const std::string& text) {
    const std::string folder = profile_.path() + "/DAT";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/qormgr.ini", std::ios::trunc) << text;
    ASSERT_EQ(::chmod((folder + "/qormgr.ini").c_str(), 0600), 0);
  }
  // The user's code under the manager's key: ID series, user number, check word.
  static void WriteUserCode(std::uint32_t series, std::uint32_t user, std::uint32_t check) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\Item Database Manager", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::vector<BYTE> bytes;
    for (std::uint32_t word : {series, user, check}) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(word >> shift));
    }
    EXPECT_EQ(RegSetValueExA(key, "UserCode", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

struct SettingsFileCase {
  const char* name;
  std::string settings;  // the file's text
  std::uint32_t check;   // the check word of user 3's code of series 77
  const char* told;      // what the message says; empty: nothing is told
  const char* series;    // the ID series of the new item
};

TEST_F(ManagerSettingsFileProgram, AnUnusableValueOfTheSettingsFileIsToldNotTakenForAnother) {
  const std::uint32_t code = 77u ^ 3u;
  const std::string longPassword(600, 'p');  // 511 characters are read
  const SettingsFileCase cases[] = {
      {"a check constant in hexadecimal", "[Database]\nUserCodeCheck=0x1234\n", code ^ 0x1234u, "", "VPH0077-"},
      {"a check constant in decimal", "[Database]\nUserCodeCheck=4660\n", code ^ 4660u, "", "VPH0077-"},
      {"no check constant: 0", "[Database]\nPassword1=\n", code, "", "VPH0077-"},
      // Read as 0 before: the code made for no constant counted.
      {"a check constant of letters", "[Database]\nUserCodeCheck=abc\n", code,
       "no whole number of 32 bits: \\\"abc\\\"", "VPH9999-"},
      // Read as the 12 it begins with before.
      {"a check constant followed by more", "[Database]\nUserCodeCheck=12x\n", code ^ 12u,
       "no whole number of 32 bits: \\\"12x\\\"", "VPH9999-"},
      // Cut to its low 32 bits (0) before.
      {"a check constant beyond 32 bits", "[Database]\nUserCodeCheck=0x100000000\n", code,
       "no whole number of 32 bits: \\\"0x100000000\\\"", "VPH9999-"},
      {"a negative check constant", "[Database]\nUserCodeCheck=-1\n", code ^ 0xFFFFFFFFu,
       "no whole number of 32 bits: \\\"-1\\\"", "VPH9999-"},
      // Longer than read: its first 65 characters alone would read as 0.
      {"a check constant longer than read", "[Database]\nUserCodeCheck=0x" + std::string(80, '0') + "\n", code,
       "no whole number of 32 bits", "VPH9999-"},
      // The database has no password: it opens all the same, and the code counts.
      {"a password longer than read", "[Database]\nPassword2=" + longPassword + "\nUserCodeCheck=0x1234\n",
       code ^ 0x1234u, "The password Password2 of the settings file", "VPH0077-"},
  };
  for (const SettingsFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.settings);
    WriteUserCode(77, 3, c.check);
    const std::string database = Copy("settings.mdb");
    std::string script = *c.told != '\0' ? "messagebox OK\n" : "";
    script += kNewDuctItem;
    const ProgramRun run = Run({database}, script);
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    if (*c.told != '\0') {
      EXPECT_TRUE(Said(c.told)) << transcript_;
    }
    EXPECT_EQ(transcript_.find(longPassword), std::string::npos) << "a password is never shown";
    const std::vector<std::string> rows = DatabaseRows(database);
    const std::string made = std::string("item ") + c.series;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.rfind(made, 0) == 0; }))
        << "no new item of the series " << c.series << "\n" << transcript_;
  }
}

}  // namespace
}  // namespace qor::test
