// qorMGR with a script, on a registry it cannot write: the values of its own settings its windows write as the main
// window closes (the window's place, the list's view, the options, the property frame's place) are told once as
// not written, after the window is gone; the product dialog's place and the other colour's history, written at their
// OK, at once. On a registry it
// can write nothing is told and the option chosen is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager_program_fixture.h"

namespace qor::test {
namespace {

constexpr char kNotWritten[] = "The manager's settings cannot be written";
// The framework's own message when it keeps the recent-file list of the database opened.
constexpr char kRecentFilesAnswer[] = "messagebox OK \"recent files\"\n";
constexpr char kNotWrittenAnswer[] = "messagebox OK \"settings cannot\"\n";
// The straight rectangular duct chosen in the tree.
constexpr char kDuctChosen[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n";
// Its product dialog, stored with a new amount.
constexpr char kDuctProductStored[] =
    "command 32781\nwindow \"caption:Item properties: item\"\nselect 0x3020 Products\nselect 1030 VZT-A\n"
    "click 1031 10 28\ndialog 146\nset 1064 2.50\nclick IDOK\n";

std::string HiveText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ManagerSettingsNotWrittenProgram : public ManagerProgramFixture {};

enum class HiveState { Writable, LockTaken, NoRegistry };

struct NotWrittenCase {
  const char* name;
  HiveState registry;
  std::string steps;     // after the database is open, before the main window closes
  std::size_t told;      // how many times the settings are told as not written
  const char* settings;  // the "Settings" value the registry file holds afterwards
};

TEST_F(ManagerSettingsNotWrittenProgram, ASettingNotWrittenIsToldOnceWhenTheWindowCloses) {
  // "Settings": ask before storing (1) and confirm deletes (2) at the start; 32801 turns confirm deletes off. (A
  // close that changes no value writes nothing, and has nothing to tell.)
  const NotWrittenCase cases[] = {
      {"a registry it can write", HiveState::Writable, "command 32801\nclose\n", 0, "dword:00000001"},
      {"a registry whose lock cannot be taken", HiveState::LockTaken,
       std::string(kRecentFilesAnswer) + "command 32801\nclose\n" + kNotWrittenAnswer, 1, "dword:00000003"},
      {"a registry file that is none", HiveState::NoRegistry,
       std::string(kRecentFilesAnswer) + "command 32801\nclose\n" + kNotWrittenAnswer, 1, nullptr},
      // The product dialog's place at its OK, then the frame's place and the others at the close: once each.
      {"the product dialog's place, then the windows'", HiveState::LockTaken,
       std::string(kRecentFilesAnswer) + kDuctChosen + kDuctProductStored + kNotWrittenAnswer +
           "window \"caption:numbers.mdb - Item Database Manager\"\ncommand 32801\nclose\n" + kNotWrittenAnswer,
       2, "dword:00000003"},
      // The other colour typed in the colour change; the change itself is then cancelled.
      {"the other colour's history, then the windows'", HiveState::LockTaken,
       std::string(kRecentFilesAnswer) + kDuctChosen +
           "command 32829\ndialog 179\nselect 1000 White\nselect 1001 Other...\ndialog 2011\nset 2004 42\n"
           "click IDOK\n" + kNotWrittenAnswer + "dialog 179\nclick IDCANCEL\ncommand 32801\nclose\n" +
           kNotWrittenAnswer,
       2, "dword:00000003"},
  };
  for (const NotWrittenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedProfileFolder profile;
    const std::string database = Copy("numbers.mdb");
    // A first run makes the registry with the manager's settings, as a user's earlier start did.
    ASSERT_EQ(Run({database}, "close\n").exitCode, 0) << transcript_;
    const std::string hive = profile.path() + "/HKCU.reg";
    ASSERT_NE(HiveText(hive).find("\"Settings\"=dword:00000003"), std::string::npos) << HiveText(hive);
    if (c.registry == HiveState::LockTaken) {
      std::filesystem::remove(profile.path() + "/HKCU.lock");
      std::filesystem::create_directory(profile.path() + "/HKCU.lock");
    } else if (c.registry == HiveState::NoRegistry) {
      std::ofstream(hive, std::ios::trunc) << "no registry [[\n";
    }
    const ProgramRun run = Run({database}, c.steps);
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    EXPECT_EQ(Occurrences(transcript_, kNotWritten), c.told) << transcript_;
    if (c.settings != nullptr) {
      EXPECT_NE(HiveText(hive).find(std::string("\"Settings\"=") + c.settings), std::string::npos) << HiveText(hive);
    }
  }
}

}  // namespace
}  // namespace qor::test
