// The description export and commands as the CAD host runs them on the bundled samples with the sample profile:
// the scripted sessions of samples/scripts, their saved drawings read back and audited by ezdxf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class DescriptionCadHostTest : public ::testing::Test {
 protected:
  DescriptionCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile",
                                     qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // A scripted run on a sample drawing, saved to out.dxf.
  qor::test::ProgramRun RunScript(const std::string& script, const std::string& drawing,
                                  std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script",
                                     qor::test::SourceDir() + "/samples/scripts/" + script, "-o", Out(),
                                     qor::test::SourceDir() + "/samples/drawings/" + drawing, "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  std::string Out() const { return temp_ / "out.dxf"; }
  // The saved drawing's entities of the type with a handle from `first` on (those the command wrote).
  std::vector<const qor::host::Entity*> Written(const qor::host::Drawing& drawing, std::string_view type,
                                               qor::host::Handle first) {
    std::vector<const qor::host::Entity*> found;
    for (const qor::host::Entity& entity : drawing.entities()) {
      if (entity.type() == type && entity.handle() >= first) found.push_back(&entity);
    }
    return found;
  }
  static std::string Text(const qor::host::Entity& text) {
    for (const resbuf_16* node = text.chain(); node != nullptr; node = node->next) {
      if (node->code == 1 && node->value.text != nullptr) return node->value.text;
    }
    return "";
  }
  void ExpectAudited() {
    const qor::test::AuditResult audit = qor::test::AuditWithEzdxf(Out());
    if (!audit.available) GTEST_SKIP() << "python3-ezdxf is not installed: the audit is skipped";
    EXPECT_EQ(audit.exitCode, 0) << audit.report;
    EXPECT_EQ(audit.report, "");
  }
  qor::test::TempDir temp_;
};

TEST_F(DescriptionCadHostTest, TheHostListsTheExport) {
  qor::test::ProgramRun run =
      qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {"--list", "QOR_INFO.crx"}, temp_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"  FormatItemDesc HANDLE [MASK [WORDS...]]\n", "  QOR_DESC LETTER UNITS SCALE [LAYER]\n",
                           "  QOR_DESC_MULTIPLE [LETTER [MODE]]\n", "  QOR_DESC_EX UNITS SCALE [LAYER]\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

TEST_F(DescriptionCadHostTest, ItemsAreDescribedByTheStoredMaskOrTheCallers) {
  const struct {
    const char* what;
    std::vector<std::string> command;
    const char* said;
  } rows[] = {
      // The sample's ducts carry no name: "#2-#1-#3" ends in the bare separator.
      {"a duct by the air-duct mask", {"FormatItemDesc", "3A"},
       "result: 1 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: A1-St-\n  letter: V\n"},
      {"\"-\" for the stored mask", {"FormatItemDesc", "3C", "-"}, "said:\n  text: A2-St-\n  letter: V\n"},
      {"a route line with item data", {"FormatItemDesc", "3E"}, "said:\n  text: R1-Zn-\n  letter: V\n"},
      {"the caller's mask, its words and a key by name",
       {"FormatItemDesc", "3A", "#2 #4 #E1 &_TYPE", "first", "second"},
       "said:\n  text: A1 400x250 second 387\n  letter: V\n"},
      {"a route line without item data is no item", {"FormatItemDesc", "3F"},
       "result: 0 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: \n  letter: (none)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    qor::test::ProgramRun run = Run(row.command);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(row.said), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  }
}

TEST_F(DescriptionCadHostTest, AHandleTheDrawingDoesNotHoldIsRefusedBeforeTheCall) {
  qor::test::ProgramRun run = Run({"FormatItemDesc", "FFFF"});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_EQ(run.err, "cadhost: FormatItemDesc: the drawing has no entity FFFF\n");
}

TEST_F(DescriptionCadHostTest, ALabelAlongTheUsersGuideLine) {
  qor::test::ProgramRun run = RunScript("describe-item.txt", "info-sample.dxf", {"QOR_DESC", "V", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("command: _erase\\n_L\\n\\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 1 added, 0 removed, 0 changed\n  + TEXT 103 layer 0\n"), std::string::npos)
      << "the guide line 102 is gone: " << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  ExpectAudited();
}

TEST_F(DescriptionCadHostTest, ARakeAcrossTheCableLines) {
  qor::test::ProgramRun run =
      RunScript("describe-cable-rake.txt", "line-sample.dxf", {"QOR_DESC", "E", "1000", "50", "VZT_POPIS"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  // The leader and one tick a line: the rows of one line cross at one point.
  EXPECT_EQ(Written(*read.drawing, "LINE", 0x102).size(), 3u);
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "Cu 4x2x0.5, 3xCu 3x1.5");
  EXPECT_EQ(texts[0]->layer(), "POP1");
  ExpectAudited();
}

TEST_F(DescriptionCadHostTest, LabelsUntilThePickIsCancelled) {
  qor::test::ProgramRun run =
      RunScript("describe-items-repeatedly.txt", "info-sample.dxf", {"QOR_DESC_MULTIPLE", "V"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 0 (0 when the user ended the loop"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  EXPECT_EQ(Text(*texts[1]), "A2-St-");
  EXPECT_TRUE(Written(*read.drawing, "LINE", 0x102).empty()) << "the guide lines were only shown";
  ExpectAudited();
}

TEST_F(DescriptionCadHostTest, ALabelOnTheShelfOfTheUsersLeader) {
  qor::test::ProgramRun run = RunScript("describe-item-on-shelf.txt", "info-sample.dxf", {"QOR_DESC_EX", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->FindEntity(0x102), nullptr) << "the leader polyline is erased";
  EXPECT_EQ(Written(*read.drawing, "LINE", 0x102).size(), 2u);
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  ExpectAudited();
}

// A description that describes nothing says why: nothing picked, or the item without a guide line.
TEST_F(DescriptionCadHostTest, NothingDescribedSaysWhy) {
  for (const char* pick : {"", "selected handles 3A\n"}) {
    SCOPED_TRACE(pick);
    const std::string script = temp_.Write("nothing.txt", std::string(pick) + "messagebox OK\n");
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script", script, "-o", Out(),
         qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx", "QOR_DESC", "V", "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("result: -1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Nothing was described: pick a guide line with the item to label, or with the route "
                           "lines it crosses.\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  }
}

}  // namespace
