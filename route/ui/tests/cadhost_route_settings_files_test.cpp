// The route commands read each settings file of the profile once and write it once, however many boxes remember
// their values and histories: watched from outside while cadhost runs the sample scripts, each file of the
// profile's DAT folder is opened at most twice (the command's one reading, and the reading under the lock of its
// one replacement) and replaced at most once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/folder_watch.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct SettingsRun {
  const char* command;
  const char* script;   // of the samples
  const char* drawing;  // of the samples
};

// Each sample design and edit, confirmed with OK: the dialog's boxes remember their values and histories, its lists
// their columns, the dialog its place; the profile's "QOR.INI" holds other dialogs' sections after the sample's, as
// a profile in use does.
TEST(CadHostRouteSettingsFiles, EachSettingsFileIsReadOnceAndWrittenOnce) {
  const SettingsRun runs[] = {
      {"RouteV", "route-v.txt", "route-sample.dxf"},
      {"RouteT", "route-t.txt", "route-sample.dxf"},
      {"EditRouteV", "edit-route-v.txt", "route-edit.dxf"},
  };
  const std::string samples = qor::test::SourceDir() + "/samples/";
  for (const SettingsRun& run : runs) {
    SCOPED_TRACE(run.command);
    qor::test::TempDir temp;
    std::filesystem::copy(samples + "profile", temp / "profile", std::filesystem::copy_options::recursive);
    std::string others;
    for (int section = 0; section < 200; ++section) others += "[OTHER" + std::to_string(section) + "]\r\nKEY=1\r\n";
    temp.Write("profile/DAT/QOR.INI", temp.Read("profile/DAT/QOR.INI") + others);
    qor::test::FolderWatch watch(temp / "profile/DAT");
    ASSERT_TRUE(watch.watching());
    const qor::test::ProgramRun ran = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp / "profile", "--script", samples + "scripts/" + run.script, "-o", temp / "out.dxf",
         samples + "drawings/" + run.drawing, "QOR_ROUTEV.crx", run.command},
        temp);
    ASSERT_EQ(ran.exitCode, 0) << ran.err << ran.out;
    ASSERT_NE(ran.out.find("result: 1 "), std::string::npos) << ran.out;
    const std::map<std::string, qor::test::FileUse> uses = watch.Take();
    ASSERT_FALSE(watch.overflowed());
    ASSERT_NE(uses.find("QOR.INI"), uses.end()) << "the dialog's settings are read";
    EXPECT_EQ(uses.at("QOR.INI").replaced, 1) << "the remembered values are written, once";
    qor::test::ExpectEachFileReadOnceAndWrittenOnce(uses, samples + "profile/DAT");
  }
}

}  // namespace
