// The item information commands as the CAD host runs them on the info sample, with the sample profile and the
// sample item database: the scripted sessions of samples/scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

class ItemInfoCadHostTest : public ::testing::Test {
 protected:
  // The program runs on a copy of the sample profile, so whatever a command writes there does not
  // reach the samples or the next test.
  ItemInfoCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // Options come first, then the drawing, the module and the commands with their arguments, where
  // "--then" separates one command from the next. An empty script name leaves the option out, so
  // nothing answers the prompts. Without fullHost the program acts as the LT host.
  qor::test::ProgramRun Run(const std::string& script, std::vector<std::string> commands, bool fullHost = false) {
    std::vector<std::string> args = {"--profile", temp_ / "profile"};
    if (fullHost) args.push_back("--full-host");
    if (!script.empty()) args.insert(args.end(), {"--script", qor::test::SourceDir() + "/samples/scripts/" + script});
    args.insert(args.end(), {qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"});
    args.insert(args.end(), commands.begin(), commands.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // Each line in order in the report.
  static void ExpectInOrder(const std::string& report, const std::vector<std::string>& lines) {
    // Each search starts behind the last match, so a block expected twice must really occur twice.
    // A missing line is reported without moving the position, and the lines after it are still
    // looked for.
    std::size_t at = 0;
    for (const std::string& line : lines) {
      const std::size_t found = report.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << report;
      if (found != std::string::npos) at = found + line.size();
    }
  }
  qor::test::TempDir temp_;
};

// The three commands share one process because QOR_SHOW_INFO displays the item that QOR_INFO has
// read before it.
TEST_F(ItemInfoCadHostTest, ReadThenShownInOneSessionOnEitherHost) {
  for (bool fullHost : {false, true}) {
    SCOPED_TRACE(fullHost ? "full host" : "LT host");
    qor::test::ProgramRun run =
        Run("item-info.txt", {"QOR_INFO", "0", "--then", "QOR_SHOW_INFO", "V", "--then", "QOR_INFO_MULTIPLE"},
            fullHost);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    // Only the follow-up to the read differs between the hosts: the full one gets a VMCommand, the
    // LT one an IDCMD value in its environment. The item is listed twice, before and after the
    // click on 1002, and the second listing must contain the name. The last line confirms that the
    // commands change nothing in the drawing.
    ExpectInOrder(run.out, {"command: QOR_INFO.crx QOR_INFO\nbefore:\n  selected handles 3A\nresult: 0 (",
                            fullHost ? "host:\n  VMCommand 4003\n" : "host:\n  env IDCMD = 2149\n",
                            "command: QOR_INFO.crx QOR_SHOW_INFO\nresult: 1 (",
                            // The sample settings name "_DIM" as the key of the dimension: it is listed by it.
                            "  row 1000: Connection |  C\n  row 1000: ID | VPH0000-0005\n  row 1000: Type | 387\n"
                            "  row 1000: _DIM | 400x250\n  row 1000: Material | St\n  row 1000: Label | A1\n"
                            "  step click 1002\n",
                            "  row 1000: Connection |  C\n  row 1000: ID | VPH0000-0005\n"
                            "  row 1000: Name | Straight duct, rectangular\n",
                            "command: QOR_INFO.crx QOR_INFO_MULTIPLE\nresult: 0 (always 0)\n",
                            "drawing: 0 added, 0 removed, 0 changed\n"});
  }
}

// The first dialog ends with 11, which makes the loop ask for another pick; the second ends with
// 1, which stops it. Hence two "select" lines, one for each of the items 3A and 3E.
TEST_F(ItemInfoCadHostTest, TheLoopShowsTheNextItemUntilClosed) {
  qor::test::ProgramRun run = Run("item-info-loop.txt", {"QorInfo"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ExpectInOrder(run.out, {"result: 1 (", "host:\n  select: Vyber prvek:\n  select: Vyber prvek:\n",
                          "prompt pick \"Vyber prvek:\" -> handles 3A", "row 1000: ID | VPH0000-0005",
                          "ended 1000 11", "prompt pick \"Vyber prvek:\" -> handles 3E",
                          "row 1000: ID | VPK0000-0001", "ended 1000 1"});
  // The run uses the LT host, where a follow-up command would show up as an IDCMD line, as in the
  // test above.
  EXPECT_EQ(run.out.find("IDCMD"), std::string::npos) << "the loop sends no follow-up command";
}

// With no script nothing is picked. The loop treats that as its normal end and shows no message,
// so the program exits with 0 despite the result -1. The separate read reports the missing
// selection, and the display after it then finds no open database, which makes the two message
// boxes.
TEST_F(ItemInfoCadHostTest, NothingPickedStopsTheLoopAndRefusesTheRead) {
  qor::test::ProgramRun loop = Run("", {"QorInfo"});
  EXPECT_EQ(loop.exitCode, 0) << loop.err;
  EXPECT_NE(loop.out.find("result: -1 ("), std::string::npos) << loop.out;
  qor::test::ProgramRun read = Run("", {"QOR_INFO", "0", "--then", "QOR_SHOW_INFO", "-"});
  EXPECT_EQ(read.exitCode, 3) << "two message boxes answered by default: " << read.err;
  ExpectInOrder(read.out, {"result: -1 (", "messagebox \"VELMOR/QOR 2D\" \"No item is selected.\"",
                           "command: QOR_INFO.crx QOR_SHOW_INFO\nresult: -1 (",
                           "\"No item database is open for this item.\""});
}

}  // namespace
