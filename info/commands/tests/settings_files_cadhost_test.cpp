// The info module's commands with dialogs read each settings file of the profile once and write it once, however
// many masks, layers, heights and histories they read and remember: watched from outside while cadhost runs the
// sample scripts, each file of the profile's DAT folder ("QOR.INI", "QOR_SET.DAT", "QOR_LIN.DAT") is opened at most
// twice (the command's one reading, and the reading under the lock of its one replacement) and replaced at most
// once, for each dialog the command shows (the repeated description shows one for each item).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/folder_watch.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct SettingsRun {
  const char* script;   // of the samples
  const char* drawing;  // of the samples
  std::vector<std::string> command;
  const char* result = "result: 1 ";  // the report's result line, as the sample script ends
  int dialogs = 1;                     // shown one after another, each reading and writing on its own
};

TEST(InfoSettingsFiles, EachCommandReadsEachSettingsFileOnceAndWritesItOnce) {
  const SettingsRun runs[] = {
      {"describe-item.txt", "info-sample.dxf", {"QOR_DESC", "V", "1000", "50"}},
      {"describe-items-repeatedly.txt", "info-sample.dxf", {"QOR_DESC_MULTIPLE", "V"}, "result: 0 ", 2},
      {"describe-item-on-shelf.txt", "info-sample.dxf", {"QOR_DESC_EX", "1000", "50"}},
      {"describe-cable-rake.txt", "line-sample.dxf", {"QOR_DESC", "E", "1000", "50", "VZT_POPIS"}},
      {"describe-duct-lines.txt", "line-sample.dxf", {"QOR_LIN", "V", "1000", "50"}},
      {"sewer-cut.txt", "sewer-sample.dxf", {"QOR_CUT", "Z", "1000", "50", "KAN"}},
      {"settings-ok.txt", "sewer-sample.dxf", {"QOR_SET"}},
  };
  const std::string samples = qor::test::SourceDir() + "/samples/";
  for (const SettingsRun& run : runs) {
    SCOPED_TRACE(run.command.front() + " " + run.script);
    qor::test::TempDir temp;
    std::filesystem::copy(samples + "profile", temp / "profile", std::filesystem::copy_options::recursive);
    qor::test::FolderWatch watch(temp / "profile/DAT");
    ASSERT_TRUE(watch.watching());
    std::vector<std::string> args = {"--profile", temp / "profile", "--script", samples + "scripts/" + run.script,
                                     "-o", temp / "out.dxf", samples + "drawings/" + run.drawing, "QOR_INFO.crx"};
    args.insert(args.end(), run.command.begin(), run.command.end());
    const qor::test::ProgramRun ran = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp);
    ASSERT_EQ(ran.exitCode, 0) << ran.err << ran.out;
    ASSERT_NE(ran.out.find(run.result), std::string::npos) << ran.out;
    const std::map<std::string, qor::test::FileUse> uses = watch.Take();
    ASSERT_FALSE(watch.overflowed());
    ASSERT_NE(uses.find("QOR.INI"), uses.end()) << "the command's settings are read";
    qor::test::ExpectEachFileReadOnceAndWrittenOnce(uses, samples + "profile/DAT", run.dialogs);
  }
}

}  // namespace
