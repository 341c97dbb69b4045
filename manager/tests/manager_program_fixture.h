// qorMGR run as a user runs it: a scripted run (QOR_UI_SCRIPT) in a profile folder of its own, on copies of the
// sample database QOR_V.MDB, with the run's transcript (QOR_UI_TRANSCRIPT) kept for the checks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {

// The straight rectangular duct of the sample selected in the tree by its path (a script's steps), and the same with
// its item property frame open.
inline constexpr char kSelectTheDuct[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n";
inline const std::string kOpenTheDuctsFrame =
    std::string(kSelectTheDuct) + "command 32781\nwindow \"caption:Item properties: item\"\n";

class ManagerProgramFixture : public ::testing::Test {
 protected:
  // A copy of the sample database under the name given; the path of the copy.
  std::string Copy(const std::string& as) {
    std::string path = files_ / as;
    std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", path, std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  ProgramRun Run(const std::vector<std::string>& args, const std::string& script) {
    return RunScript(args, scratch_.Write("run.ui", script));
  }
  ProgramRun RunScript(const std::vector<std::string>& args, const std::string& scriptPath) {
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scriptPath.c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch_ / "run.txt").c_str());
    ProgramRun run = RunProgram(BinDir() + "/qorMGR", args, scratch_);
    transcript_ = scratch_.Read("run.txt");
    return run;
  }
  // Whether the last run's transcript holds the text.
  bool Said(const std::string& text) const { return transcript_.find(text) != std::string::npos; }

  ScopedProfileFolder profile_;
  TempDir files_;
  TempDir scratch_;
  std::string transcript_;
};

}  // namespace qor::test
