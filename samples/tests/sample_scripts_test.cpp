// Every sample script says, in its opening comment, the command line that runs it: a user who copies one to script
// a drawing of their own sees which command, with which arguments, it drives. A cadhost line names the script
// itself, a module cadhost knows and a command of that module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The words of the comment lines from the one that names the script on (continuation backslashes dropped).
std::vector<std::string> RunLineWords(const std::string& text, const std::string& scriptPath) {
  std::istringstream lines(text);
  std::vector<std::string> words;
  bool found = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind('#', 0) != 0) break;
    if (!found && line.find(scriptPath) == std::string::npos) continue;
    found = true;
    std::istringstream in(line.substr(1));
    for (std::string word; in >> word;) {
      if (word != "\\") words.push_back(word);
    }
    if (line.empty() || line.back() != '\\') break;
  }
  return words;
}

TEST(SampleScripts, EachSaysTheCommandLineThatRunsIt) {
  qor::test::TempDir temp;
  const std::filesystem::path folder = qor::test::SourceDir() + "/samples/scripts";
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> words = RunLineWords(text.str(), "samples/scripts/" + name);
    ASSERT_FALSE(words.empty()) << name << " names no command line that runs it";
    if (words.front().find("QOR_UI_SCRIPT=") == 0) continue;  // the item database manager's scripts
    ASSERT_EQ(words.front(), "cadhost") << name;
    // The module is the first word ending in a module's suffix; the command follows it.
    std::size_t module = 1;
    while (module < words.size() && words[module].find(".crx") == std::string::npos &&
           words[module].find(".dll") == std::string::npos) {
      ++module;
    }
    ASSERT_LT(module + 1, words.size()) << name << ": no module and command";
    const qor::test::ProgramRun listed =
        qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {"--list", words[module]}, temp);
    ASSERT_EQ(listed.exitCode, 0) << name << ": " << listed.err;
    EXPECT_NE(listed.out.find(words[module + 1]), std::string::npos)
        << name << ": " << words[module] << " has no command " << words[module + 1] << "\n" << listed.out;
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace
