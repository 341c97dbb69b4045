// The module's commands on a profile whose settings files cannot be written (the files of its DAT folder carry
// the read-only attribute: no write permission bit, which the profile functions refuse whoever runs them). Each
// command that remembers values for the next time does its work as it does on a writable profile (the same
// result, the same drawing) and tells the user once, as it ends, that those values are lost, naming the profile's
// settings folder; on the writable profile it says nothing of the kind. A command that remembers nothing tells
// nothing. The settings window QOR_SET, whose OK is to keep what it shows, answers -1 and says that nothing was
// kept. QOR_DESC_MULTIPLE, whose passes read the mode they are asked for back from the settings, refuses before
// anything is asked when the mode cannot be set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kLost[] = "the values the command remembers for the next time are lost.";
constexpr char kWindowLost[] = "nothing of what the window shows was kept.";

struct SettingsCase {
  const char* script;   // of the samples
  const char* drawing;  // of the samples
  std::vector<std::string> command;
  const char* lost = kLost;      // what the message says after the folder; null: nothing is remembered, nor told
  const char* result = nullptr;  // the result when the settings are lost; null: the writable profile's
};

std::string Samples() { return qor::test::SourceDir() + "/samples/"; }

// The run on a copy of the sample profile, its settings files made read-only when `readOnly`, with the script.
qor::test::ProgramRun RunOnProfile(const qor::test::TempDir& temp, const SettingsCase& run, bool readOnly,
                                   const std::string& script) {
  fs::remove_all(temp / "profile");
  fs::copy(Samples() + "profile", temp / "profile", fs::copy_options::recursive);
  if (readOnly) {
    for (const fs::directory_entry& file : fs::directory_iterator(temp / "profile/DAT")) {
      if (!file.is_regular_file()) continue;
      fs::permissions(file.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  std::vector<std::string> args = {"--profile", temp / "profile", "--script", temp.Write("script.txt", script), "-o",
                                   temp / "out.dxf", Samples() + "drawings/" + run.drawing, "QOR_INFO.crx"};
  args.insert(args.end(), run.command.begin(), run.command.end());
  return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp);
}

// The report's line that begins with `start`; empty when there is none.
std::string LineOf(const std::string& report, const std::string& start) {
  const std::size_t at = report.find("\n" + start);
  if (at == std::string::npos) return "";
  return report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

// The command's result as the report gives it (the number, without its explanation).
std::string ResultOf(const std::string& report) {
  const std::string line = LineOf(report, "result: ");
  return line.substr(0, line.find(' ', std::string("result: ").size()));
}

TEST(InfoSettingsNotWritten, EachCommandDoesItsWorkAndTellsThatItsRememberedValuesAreLost) {
  const SettingsCase runs[] = {
      {"describe-item.txt", "info-sample.dxf", {"QOR_DESC", "V", "1000", "50", "VZT_POPIS"}},
      {"describe-item-on-shelf.txt", "info-sample.dxf", {"QOR_DESC_EX", "1000", "50"}},
      // A rake shows no dialog: it remembers nothing, and has nothing to tell.
      {"describe-cable-rake.txt", "line-sample.dxf", {"QOR_DESC", "E", "1000", "50", "VZT_POPIS"}, nullptr},
      {"describe-duct-lines.txt", "line-sample.dxf", {"QOR_LIN", "V", "1000", "50"}},
      {"describe-cable-lines.txt", "line-sample.dxf", {"QOR_LIN", "E", "1000", "50"}},
      {"sewer-cut.txt", "sewer-sample.dxf", {"QOR_CUT", "Z", "1000", "50", "KAN"}},
      // The settings window: what it shows is its settings, and its OK answers that they were not kept.
      {"settings-ok.txt", "sewer-sample.dxf", {"QOR_SET"}, kWindowLost, "result: -1"},
  };
  for (const SettingsCase& run : runs) {
    SCOPED_TRACE(run.command.front() + " " + run.script);
    qor::test::TempDir temp;
    // The sample's steps for its first command (a script may go on with another, after "next").
    std::string sample = temp.Read(Samples() + "scripts/" + run.script);
    if (const std::size_t next = sample.find("\nnext\n"); next != std::string::npos) sample.resize(next + 1);
    const qor::test::ProgramRun kept = RunOnProfile(temp, run, false, sample);
    ASSERT_EQ(kept.exitCode, 0) << kept.err << kept.out;
    EXPECT_EQ(kept.out.find("cannot be written"), std::string::npos) << kept.out;
    const std::string answer = run.lost != nullptr ? std::string("messagebox OK \"") + run.lost + "\"\n" : "";
    const qor::test::ProgramRun lost = RunOnProfile(temp, run, true, sample + answer);
    ASSERT_EQ(lost.exitCode, 0) << lost.err << lost.out;
    if (run.lost != nullptr) {
      const std::string told = "\"The settings cannot be written in " + temp / "profile\\DAT\\: " + run.lost + "\"";
      EXPECT_NE(lost.out.find("messagebox \"VELMOR/QOR 2D\" " + told), std::string::npos) << lost.out;
      EXPECT_EQ(lost.out.find(told), lost.out.rfind(told)) << "told once\n" << lost.out;
    } else {
      EXPECT_EQ(lost.out.find("cannot be written"), std::string::npos) << lost.out;
    }
    EXPECT_EQ(ResultOf(lost.out), run.result != nullptr ? run.result : ResultOf(kept.out)) << lost.out;
    ASSERT_NE(LineOf(kept.out, "drawing:"), "") << kept.out;
    EXPECT_EQ(LineOf(lost.out, "drawing:"), LineOf(kept.out, "drawing:")) << lost.out;
  }
}

// Mode 1 sets one-line rakes, 2 rakes of rows: a mode that cannot be set is refused before the first pick, and
// nothing is drawn.
TEST(InfoSettingsNotWritten, TheRepeatedDescriptionRefusesAModeItCannotSet) {
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(mode);
    qor::test::TempDir temp;
    const SettingsCase run{"describe-items-repeatedly.txt", "info-sample.dxf", {"QOR_DESC_MULTIPLE", "V", mode}};
    // Nothing of the sample's steps is reached: the script holds only the refusal's box.
    const qor::test::ProgramRun refused =
        RunOnProfile(temp, run, true, "messagebox OK \"nothing was described\"\n");
    ASSERT_EQ(refused.exitCode, 0) << refused.err << refused.out;
    EXPECT_NE(refused.out.find("messagebox \"VELMOR/QOR 2D\" \"The settings cannot be written in " +
                               temp / "profile\\DAT\\: the description mode asked for cannot be set, nothing was "
                                      "described.\""),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(ResultOf(refused.out), "result: -1") << refused.out;
    EXPECT_NE(refused.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << refused.out;
  }
}

}  // namespace
