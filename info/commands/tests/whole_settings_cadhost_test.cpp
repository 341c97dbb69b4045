// Settings that are whole numbers (the lines of a height mark, switches, colour numbers), as the commands read them
// through cadhost on the info sample: a stored text that is no whole number is told, naming the setting, and the
// reader's default is taken, where it was read as its leading digits before (letters as 0, "2.5" as 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class WholeSettingsCadHostTest : public ::testing::Test {
 protected:
  WholeSettingsCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // The sample profile's QOR.INI with `line` added to section DESC.
  void AddToDesc(const std::string& line) {
    std::string ini = temp_.Read("profile/DAT/QOR.INI");
    const std::size_t at = ini.find("[DESC]");
    ASSERT_NE(at, std::string::npos);
    ini.insert(ini.find('\n', at) + 1, line + "\r\n");
    temp_.Write("profile/DAT/QOR.INI", ini);
  }
  qor::test::ProgramRun Run(const std::string& script, const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script),
                                     "-o", temp_ / "out.dxf",
                                     qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // The texts of the TEXT entities the command wrote (from handle 103 on, after the guide line 102).
  std::vector<std::string> WrittenTexts() {
    std::vector<std::string> texts;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    EXPECT_TRUE(read) << read.error.ToString();
    if (!read) return texts;
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (entity.type() != "TEXT" || entity.handle() < 0x103) continue;
      texts.emplace_back(qor::host::FindInRecord(entity.chain(), 1)->value.text);
    }
    return texts;
  }
  qor::test::TempDir temp_;
};

std::string Told(const std::string& setting) {
  return "messagebox \"VELMOR/QOR 2D\" \"The setting " + setting +
         " [DESC] QOR.INI is no whole number: its default is taken.\"";
}

// The height mark of the duct 3A (a round duct: its lines are ZLEVEL_ONE_DIM's bits, 1 top, 4 axis, 2 bottom;
// default 3) at its level 0, one TEXT a line. A text that is no whole number is told and the default's two lines
// drawn; read as its leading digits it gave none ("abc", "0x10": 0), the bottom alone ("2.5": 2) or the top alone
// ("1e3": 1). A whole number, blanks and a sign allowed, is taken as it is.
TEST_F(WholeSettingsCadHostTest, TheLinesOfAHeightMarkThatAreNoWholeNumberAreToldAndTheDefaultDrawn) {
  const std::vector<std::string> topAndBottom = {"0.000 top", "0.000 bottom"};
  const struct {
    const char* stored;
    bool told;
    std::vector<std::string> lines;
  } rows[] = {
      {"abc", true, topAndBottom},
      {"2.5", true, topAndBottom},
      {"1e3", true, topAndBottom},
      {"0x10", true, topAndBottom},
      {"3 lines", true, topAndBottom},
      {"99999999999", true, topAndBottom},
      {"+-4", true, topAndBottom},
      {" 5 ", false, {"0.000 top", "0.000 axis"}},
      {"+4", false, {"0.000 axis"}},
      {"-1", false, {"0.000 top", "0.000 axis", "0.000 bottom"}},
  };
  const std::string ini = temp_.Read("profile/DAT/QOR.INI");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    temp_.Write("profile/DAT/QOR.INI", ini);
    AddToDesc(std::string("ZLEVEL_ONE_DIM=") + row.stored);
    const qor::test::ProgramRun run =
        Run(std::string("drawn line 1500 1300 1900 1500\nselected handles 102 3A\n") +
                (row.told ? "messagebox OK\n" : ""),
            {"QOR_ZLEVEL1", "1000", "50"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find(Told(std::string("ZLEVEL_ONE_DIM=") + row.stored)) != std::string::npos, row.told)
        << run.out;
    EXPECT_EQ(WrittenTexts(), row.lines) << run.out;
  }
}

// The label of the duct 3A along a guide line (samples/scripts/describe-item.txt and describe-item-on-shelf.txt):
// a switch of the label's that is no whole number is told, and the label drawn by the switch's default, its dialog
// shown (DIALOG 1) or the text at its start (CENTRED 0).
TEST_F(WholeSettingsCadHostTest, TheSwitchesOfALabelThatAreNoWholeNumberAreToldAndTheirDefaultsTaken) {
  const struct {
    const char* setting;
    const char* script;
    const char* command;
  } rows[] = {
      {"DIALOG=yes", "drawn line 1500 1300 2500 1300\nselected handles 102 3A\nmessagebox OK\ndialog 1004\nclick IDOK\n",
       "QOR_DESC"},
      {"DIALOG=on", "drawn polyline 1200 1000 1600 1600 2600 1600\nselected handles 102 3A\nmessagebox OK\n"
                    "dialog 1004\nclick IDOK\n",
       "QOR_DESC_EX"},
      {"CENTRED=1.0", "drawn line 1500 1300 2500 1300\nselected handles 102 3A\ndialog 1004\nclick IDOK\nmessagebox OK\n",
       "QOR_DESC"},
  };
  const std::string ini = temp_.Read("profile/DAT/QOR.INI");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setting);
    temp_.Write("profile/DAT/QOR.INI", ini);
    AddToDesc(row.setting);
    const std::vector<std::string> command =
        std::string(row.command) == "QOR_DESC" ? std::vector<std::string>{"QOR_DESC", "V", "1000", "50", "VZT_POPIS"}
                                               : std::vector<std::string>{"QOR_DESC_EX", "1000", "50"};
    const qor::test::ProgramRun run = Run(row.script, command);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(Told(row.setting)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ended 1004 1\n"), std::string::npos) << "the dialog shown: " << run.out;
    ASSERT_EQ(WrittenTexts().size(), 1u) << run.out;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (entity.type() != "TEXT" || entity.handle() < 0x103) continue;
      const resbuf_16* alignment = qor::host::FindInRecord(entity.chain(), 72);
      EXPECT_TRUE(alignment == nullptr || alignment->value.int16 == 0) << "the text at its start";
    }
    qor::test::ExpectCleanAudit(temp_ / "out.dxf");
  }
}

}  // namespace
