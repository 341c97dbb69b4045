// The sample scripts as a user takes them up. Each says, in its opening comment, the command line that runs it: a
// user who copies one to script a drawing of their own sees which command, with which arguments, it drives. Run as
// that line says, each runs to its end: no step fails, none is left unused and no message box goes unanswered
// (cadhost and qorMGR end with status 3 otherwise, listing what went wrong), so a sample never teaches a step that
// does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kScripts = "samples/scripts/";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

// The copies the opening comment makes before the run ("#   cp FROM TO ..."): each source and target.
std::vector<std::pair<std::string, std::string>> CopyLines(const std::string& text) {
  std::istringstream lines(text);
  std::vector<std::pair<std::string, std::string>> copies;
  for (std::string line; std::getline(lines, line) && line.rfind('#', 0) == 0;) {
    std::istringstream in(line.substr(1));
    std::string cp, from, to;
    if (in >> cp >> from >> to && cp == "cp") copies.emplace_back(from, to);
  }
  return copies;
}

std::vector<std::string> SampleScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(qor::test::SourceDir() + "/" + kScripts)) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string ScriptText(const std::string& name) { return ReadFile(qor::test::SourceDir() + "/" + kScripts + name); }

TEST(SampleScripts, EachSaysTheCommandLineThatRunsIt) {
  qor::test::TempDir temp;
  const std::vector<std::string> names = SampleScriptNames();
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    const std::vector<std::string> words = RunLineWords(ScriptText(name), kScripts + name);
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
}

// Runs the sample scripts by their command lines. The words a user fills in become the test's own: PROFILE a copy
// of samples/profile; the drawing after -o (OUT.dxf: the script's name), a file of /tmp and a drawing named without
// a folder that another script wrote (route-v.dxf, which route-v.txt writes) files of the test's folder;
// build-main/bin/ is the folder of the built programs.
class SampleRuns {
 public:
  explicit SampleRuns(const qor::test::TempDir& temp) : temp_(temp) {}

  // The run of a script by its file name, made once (with the runs of the scripts whose drawings it reads first).
  const qor::test::ProgramRun& Run(const std::string& name) {
    if (auto done = runs_.find(name); done != runs_.end()) return done->second;
    const std::string text = ScriptText(name);
    const std::string stem = fs::path(name).stem().string();
    for (const auto& [from, to] : CopyLines(text)) fs::copy_file(Path(from, stem), Path(to, stem));
    std::vector<std::unique_ptr<qor::test::ScopedVariable>> variables;
    std::vector<std::string> words = RunLineWords(text, kScripts + name);
    std::vector<std::string> args;
    std::string program;
    for (const std::string& word : words) {
      const std::size_t equals = word.find('=');
      if (program.empty() && equals != std::string::npos) {
        variables.push_back(std::make_unique<qor::test::ScopedVariable>(
            word.substr(0, equals).c_str(), Path(word.substr(equals + 1), stem).c_str()));
      } else if (program.empty()) {
        program = word == "cadhost" ? qor::test::BinDir() + "/cadhost" : Path(word, stem);
      } else if (!args.empty() && args.back() == "-o") {
        args.push_back(temp_ / fs::path(word == "OUT.dxf" ? stem + ".dxf" : word).filename().string());
      } else {
        args.push_back(Path(word, stem));
      }
    }
    // std::map keeps its elements where they are, so the reference answered stays good as more runs are added.
    return runs_[name] = qor::test::RunProgram(program, args, temp_);
  }

 private:
  std::string Path(const std::string& word, const std::string& stem) {
    const std::string bin = "build-main/bin/";
    if (word == "PROFILE") {
      const std::string profile = temp_ / (stem + "-profile");
      fs::copy(qor::test::SourceDir() + "/samples/profile", profile, fs::copy_options::recursive);
      return profile;
    }
    if (word.rfind("samples/", 0) == 0) return qor::test::SourceDir() + "/" + word;
    if (word.rfind(bin, 0) == 0) return qor::test::BinDir() + "/" + word.substr(bin.size());
    if (word.rfind("/tmp/", 0) == 0) return temp_ / fs::path(word).filename().string();
    if (fs::path(word).extension() == ".dxf" && word.find('/') == std::string::npos) {
      // What the sample of that name wrote: run it first.
      const std::string writer = fs::path(word).stem().string() + ".txt";
      const qor::test::ProgramRun& written = Run(writer);
      EXPECT_EQ(written.exitCode, 0) << writer << ", whose drawing " << word << " is read";
      return temp_ / word;
    }
    return word;
  }

  const qor::test::TempDir& temp_;
  std::map<std::string, qor::test::ProgramRun> runs_;
};

TEST(SampleScripts, EachRunsToItsEndWithEveryStepUsed) {
  qor::test::TempDir temp;
  // The runs that name no profile folder use a fresh one, never the user's.
  qor::test::ScopedVariable profile("QOR_PROFILE", (temp / "default-profile").c_str());
  SampleRuns runs(temp);
  for (const std::string& name : SampleScriptNames()) {
    SCOPED_TRACE(name);
    const qor::test::ProgramRun& run = runs.Run(name);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("unused steps"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("failed steps"), std::string::npos) << run.out;
  }
}

}  // namespace
