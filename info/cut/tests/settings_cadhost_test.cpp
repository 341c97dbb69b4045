// The settings window as the host program runs it on the sample profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

TEST(SettingsCadHostTest, OkOnTheSampleProfileWritesThePage) {
  qor::test::TempDir temp;
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp / "profile",
                        std::filesystem::copy_options::recursive);
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", qor::test::SourceDir() + "/samples/scripts/settings-ok.txt",
       qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", "QOR_INFO.crx", "QOR_SET"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  const std::string ini = temp.Read("profile/DAT/QOR.INI");
  EXPECT_NE(ini.find("MASK_ZDRAVO=#2 #O"), std::string::npos) << "the other keys stay";
  EXPECT_NE(ini.find("COLOR_POS=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NUM_TEXT=\"S\""), std::string::npos) << ini;
  EXPECT_NE(ini.find("[POSITION]"), std::string::npos) << ini;
}

}  // namespace
