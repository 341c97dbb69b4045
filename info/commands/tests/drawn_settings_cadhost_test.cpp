// Settings the marks draw with, checked as drawn (after the drawing's units and scale): a value that would draw
// beyond any sheet, or that is no number the marks can be drawn with, is told, naming the setting, and its default
// is taken; through cadhost on the info sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "host/chain.h"
#include "host/dxf.h"
#include "planed_entities.h"
#include "sample_with.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class DrawnSettingsCadHostTest : public ::testing::Test {
 protected:
  DrawnSettingsCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // The sample profile's QOR.INI with `line` in section DESC in place of its HEIGHT line (or added).
  void SetDesc(const std::string& line) {
    std::string ini = temp_.Read("profile/DAT/QOR.INI");
    const std::size_t at = ini.find("HEIGHT=2.5");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, std::string("HEIGHT=2.5").size(), line.rfind("HEIGHT=", 0) == 0 ? line : "HEIGHT=2.5\n" + line);
    temp_.Write("profile/DAT/QOR.INI", ini);
  }
  qor::test::ProgramRun Run(const std::string& drawing, const std::string& script,
                            const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script),
                                     "-o", temp_ / "out.dxf", drawing, "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // The entities of the type the command wrote (from the handle `first` on).
  std::vector<qor::host::Chain> Written(const std::string& type, qor::host::Handle first) {
    std::vector<qor::host::Chain> found;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    EXPECT_TRUE(read) << read.error.ToString();
    if (!read) return found;
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (entity.type() == type && entity.handle() >= first) found.push_back(qor::host::CopyChain(entity.chain()));
    }
    return found;
  }
  qor::test::TempDir temp_;
};

std::string Told(const std::string& setting, const char* why = "draws beyond any sheet at this scale") {
  return "messagebox \"VELMOR/QOR 2D\" \"The setting " + setting + " [DESC] QOR.INI " + why +
         ": its default is taken.\"";
}

// A value outside its domain: the setting and what it must be.
std::string ToldOutside(const std::string& setting) {
  return "messagebox \"VELMOR/QOR 2D\" \"The setting " + setting +
         " [DESC] QOR.INI is not a number above 0 that can be drawn at this scale: its default is taken.\"";
}

struct UnusableSetting {
  std::string line;  // of section DESC
  std::string told;  // the message box the run shows
};

// The height mark along the guide line (samples/scripts/height-mark.txt), at 1:50 in millimetres: its two texts
// 2.5 mm high on the sheet, 2.5 x 0.001 x 1000 x 50 = 125 in the drawing, 0.8 wide. A height of 1e300 mm would
// draw them 5 x 10^301 high (1e306 beyond a double: no text at all), a width factor of 1e300 as wide; a value that
// is no number ("inf" of an older settings window, "abc") or longer than the 255 characters read (300 nines, cut,
// would be another number) cannot be drawn with either: each is told, and the mark is drawn with the default.
class HeightMarkSettings : public DrawnSettingsCadHostTest, public ::testing::WithParamInterface<UnusableSetting> {};

TEST_P(HeightMarkSettings, ThatCannotBeDrawnWithAreToldAndTheirDefaultsTaken) {
  SetDesc(GetParam().line);
  const qor::test::ProgramRun run =
      Run(qor::test::SourceDir() + "/samples/drawings/info-sample.dxf",
          "drawn line 1500 1300 1900 1500\nselected handles 102 3A\nmessagebox OK\n", {"QOR_ZLEVEL1", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(GetParam().told), std::string::npos) << run.out;
  const std::vector<qor::host::Chain> texts = Written("TEXT", 0x103);
  ASSERT_EQ(texts.size(), 2u) << run.out;
  for (const qor::host::Chain& text : texts) {
    EXPECT_DOUBLE_EQ(qor::host::FindInRecord(text.get(), 40)->value.real, 125.0);
    EXPECT_DOUBLE_EQ(qor::host::FindInRecord(text.get(), 41)->value.real, 0.8);
  }
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, HeightMarkSettings,
    ::testing::Values(UnusableSetting{"HEIGHT=1e300", Told("HEIGHT=1e300")},
                      UnusableSetting{"HEIGHT=1e306", Told("HEIGHT=1e306")},
                      UnusableSetting{"SCFACTOR=1e300", Told("SCFACTOR=1e300")},
                      UnusableSetting{"HEIGHT=inf", Told("HEIGHT=inf", "is no number a drawing can hold")},
                      UnusableSetting{"SCFACTOR=abc", Told("SCFACTOR=abc", "is no number a drawing can hold")},
                      UnusableSetting{"HEIGHT=" + std::string(300, '9'),
                                      Told("HEIGHT=" + std::string(20, '9') + "...",
                                           "holds more characters than are read")},
                      // A height or width factor of 0 draws nothing, one below 0 upside down or mirrored: each is
                      // told, naming what it must be, and the mark drawn with the default (125 high, 0.8 wide).
                      UnusableSetting{"HEIGHT=0", ToldOutside("HEIGHT=0")},
                      UnusableSetting{"HEIGHT=-5", ToldOutside("HEIGHT=-5")},
                      UnusableSetting{"SCFACTOR=0", ToldOutside("SCFACTOR=0")},
                      UnusableSetting{"SCFACTOR=-0.8", ToldOutside("SCFACTOR=-0.8")}),
    [](const ::testing::TestParamInfo<UnusableSetting>& info) {
      return info.param.line.substr(0, info.param.line.find('=')) + std::to_string(info.index);
    });

// The flange mark on a duct whose connection A lies at (5000, 5000), the guide line out to (5000, 6000)
// (planed_entities.h): its leader runs 4 characters x 125 = 500 from A (moved out by FLANGE_DIST, default 0). A
// FLANGE_DIST of 1e300 mm would put it 5 x 10^301 away: told, the leader stays at A.
TEST_F(DrawnSettingsCadHostTest, AFlangeShiftBeyondAnySheetIsToldAndItsDefaultTaken) {
  SetDesc("FLANGE_DIST=1e300");
  info_test::WriteSampleWith(
      "info-sample.dxf", temp_ / "flange.dxf",
      info_test::Entities(info_test::FlangeItem({0, 0, 1}), info_test::GuideLine({5000, 5000, 0}, {5000, 6000, 0})));
  const qor::test::ProgramRun run =
      Run(temp_ / "flange.dxf", "selected handles 102 103\nmessagebox OK\n", {"QOR_FLANGE", "1000", "50", "VZT_POPIS"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(Told("FLANGE_DIST=1e300")), std::string::npos) << run.out;
  const std::vector<qor::host::Chain> lines = Written("LINE", 0x104);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  const resbuf_16* from = qor::host::FindInRecord(lines[0].get(), 10);
  const resbuf_16* to = qor::host::FindInRecord(lines[0].get(), 11);
  EXPECT_DOUBLE_EQ(from->value.point[1], 5500.0);
  EXPECT_DOUBLE_EQ(to->value.point[1], 5000.0);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

}  // namespace
