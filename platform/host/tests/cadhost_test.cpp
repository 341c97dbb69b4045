// The cadhost program, run as a user runs it: a drawing, a script, the probe module's command, the report and the
// saved drawing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/drawing_changes.h"
#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

class CadHostTest : public ::testing::Test {
 protected:
  ProgramRun CadHost(const std::vector<std::string>& args) {
    std::string command = Quoted(test::BinDir() + "/cadhost");
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted(temp / "stdout") + " 2>" + Quoted(temp / "stderr");
    ProgramRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = temp.Read("stdout");
    run.err = temp.Read("stderr");
    return run;
  }
  std::string Script(const std::string& text) { return temp.Write("script.txt", text); }
  static std::string Sample() { return test::SourceDir() + "/samples/drawings/route-sample.dxf"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(temp / name); }

  test::TempDir temp;
};

// The sample drawing's two duct lines, picked by handle, and the probe's question answered Yes.
constexpr const char kMarkTwoLines[] =
    "# the two duct lines, then Yes\n"
    "pick handles 33 34\n"
    "messagebox YES \"Mark 2\"\n";

TEST_F(CadHostTest, RunsAModuleCommandOnPickedEntitiesAndSavesTheDrawing) {
  ProgramRun run = CadHost({"--profile", temp / "profile", "--script", Script(kMarkTwoLines), Sample(), "-o",
                     temp / "out.dxf", "HOSTPROBE.crx", "ProbeMark", "MARKS"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("command: HOSTPROBE.crx ProbeMark\nresult: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("host:\n  select: Select entities to mark:\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ui:\n"
                         "  prompt pick \"Select entities to mark:\" -> handles 33 34\n"
                         "  messagebox Probe \"Mark 2 entities?\" [YES,NO] question default=YES -> YES\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("unused steps"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 2 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" layer MARKS QOR_DATA _MARKS 33\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" layer MARKS QOR_DATA _MARKS 34\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("saved: " + temp / "out.dxf"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_directory(temp / "profile")) << "the profile folder is made";

  // The saved drawing: the sample's entities as they were, and the two labels with their item data.
  DxfReadResult sample = ReadDxf(Sample());
  DxfReadResult saved = ReadDxf(temp / "out.dxf");
  ASSERT_TRUE(sample) << sample.error.ToString();
  ASSERT_TRUE(saved) << saved.error.ToString();
  DrawingChanges changes = CompareDrawings(*sample.drawing, *saved.drawing);
  EXPECT_TRUE(changes.removed.empty());
  EXPECT_TRUE(changes.changed.empty()) << DescribeEntity(changes.changed.front());
  ASSERT_EQ(changes.added.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(changes.added[i].type, "TEXT");
    EXPECT_EQ(changes.added[i].layer, "MARKS");
    EXPECT_EQ(changes.added[i].itemData, (std::vector<std::string>{"_MARKS", i == 0 ? "33" : "34"}));
  }
}

TEST_F(CadHostTest, TheSavedDrawingPassesTheEzdxfAudit) {
  ProgramRun run = CadHost({"--script", Script(kMarkTwoLines), Sample(), "-o", temp / "out.dxf", "HOSTPROBE.crx",
                     "ProbeMark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  qor::test::AuditResult audit = qor::test::AuditWithEzdxf(temp / "out.dxf");
  if (!audit.available) GTEST_SKIP() << "python3-ezdxf is not installed: the audit of the saved drawing is skipped";
  EXPECT_EQ(audit.exitCode, 0) << audit.report;
}

struct AnswerRow {
  const char* name;
  const char* script;
  const char* result;
  std::vector<const char*> lines;  // in the report, in this order
};

TEST_F(CadHostTest, PromptsWithoutAMatchingStepAreCancelled) {
  const AnswerRow rows[] = {
      {"no script: the pick is cancelled and the warning takes its default button",
       nullptr,
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> cancel (no step)",
        "  messagebox Probe \"Nothing selected to mark.\" [OK] warning default=OK -> OK (default)",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"a step of another kind answers nothing and is left over",
       "point 1 2\n",
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> cancel (no step)", "unused steps:\n  line 1: point 1 2",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"handles the drawing lacks pick nothing",
       "pick handles FFFF\n",
       "result: -1",
       {"  prompt pick \"Select entities to mark:\" -> handles FFFF", "\"Nothing selected to mark.\"",
        "drawing: 0 added, 0 removed, 0 changed"}},
      {"the user says No",
       "pick handles 33\nmessagebox NO\n",
       "result: 0",
       {"\"Mark 1 entities?\" [YES,NO] question default=YES -> NO", "drawing: 0 added, 0 removed, 0 changed"}},
      {"a pick by layer",
       "pick layer vzt_popis\nmessagebox YES\n",
       "result: 1",
       {"-> layer vzt_popis", "drawing: 1 added", "QOR_DATA _MARKS 3B"}},
      {"a pick by window: the lines, the text and the block reference lie inside, the polylines do not",
       "pick window -10 -10 4100 2600\nmessagebox YES\n",
       "result: 4",
       {"\"Mark 4 entities?\"", "drawing: 4 added", "_MARKS 33", "_MARKS 34", "_MARKS 3B", "_MARKS 42"}},
  };
  for (const AnswerRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args;
    if (row.script != nullptr) args = {"--script", Script(row.script)};
    args.insert(args.end(), {Sample(), "HOSTPROBE.crx", "ProbeMark"});
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, 0) << "the command ran, whatever it answered: " << run.err;
    EXPECT_NE(run.out.find(std::string(row.result) + "\n"), std::string::npos) << run.out;
    std::size_t at = 0;
    for (const char* line : row.lines) {
      std::size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(run.out.find("saved:"), std::string::npos) << "no -o, nothing saved";
  }
}

struct FailureRow {
  const char* name;
  std::vector<std::string> args;  // "{sample}", "{script}", "{broken}" and "{out}" stand for files
  int exitCode;
  const char* message;
};

TEST_F(CadHostTest, WhatCannotBeHadIsReportedAndNothingIsSaved) {
  const std::string brokenDxf = temp.Write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n");
  const std::string brokenScript = temp.Write("broken.txt", "pick handles 33\n\nmessagebox MAYBE\n");
  const std::string badPick = temp.Write("badpick.txt", "# a window of three numbers\npick window 1 2 3\n");
  const FailureRow rows[] = {
      {"a missing module", {"{sample}", "-o", "{out}", "NO_SUCH_MODULE.crx", "ProbeMark"}, 1,
       "cadhost: cannot load module NO_SUCH_MODULE.crx: cannot find NO_SUCH_MODULE.crx\n"},
      {"a missing command", {"{sample}", "-o", "{out}", "HOSTPROBE.crx", "NoSuchCommand"}, 1,
       "cadhost: module HOSTPROBE.crx has no command NoSuchCommand\n"},
      {"a missing drawing", {"{temp}/none.dxf", "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/none.dxf: cannot open \"{temp}/none.dxf\": No such file or directory\n"},
      {"a broken drawing, its line named", {brokenDxf, "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: drawing {temp}/broken.dxf: line 8: \"abc\" is not a number (group 10)\n"},
      {"a broken script, its line named", {"--script", brokenScript, "{sample}", "-o", "{out}", "HOSTPROBE.crx",
                                            "ProbeMark"}, 1,
       "cadhost: script {temp}/broken.txt: line 3: unknown button MAYBE\n"},
      {"a host step that cannot answer, its line named", {"--script", badPick, "{sample}", "-o", "{out}",
                                                          "HOSTPROBE.crx", "ProbeMark"}, 1,
       "cadhost: script {temp}/badpick.txt: line 2: pick window takes four numbers: x1 y1 x2 y2\n"},
      {"a missing script", {"--script", "{temp}/none.txt", "{sample}", "-o", "{out}", "HOSTPROBE.crx", "ProbeMark"},
       1, "cadhost: script {temp}/none.txt: cannot read {temp}/none.txt\n"},
      {"no command", {"{sample}", "-o", "{out}", "HOSTPROBE.crx"}, 2, "cadhost: no command given\nusage: cadhost"},
  };
  auto expand = [&](std::string text) {
    const std::pair<std::string, std::string> names[] = {{"{sample}", Sample()}, {"{out}", temp / "out.dxf"},
                                                         {"{temp}", temp.path()}};
    for (const auto& [name, value] : names) {
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
      }
    }
    return text;
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args;
    for (const std::string& arg : row.args) args.push_back(expand(arg));
    ProgramRun run = CadHost(args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.err.substr(0, expand(row.message).size()), expand(row.message));
    EXPECT_EQ(run.out, "") << "no report for a command that did not run";
    EXPECT_FALSE(Exists("out.dxf"));
  }
}

}  // namespace
}  // namespace qor::host
