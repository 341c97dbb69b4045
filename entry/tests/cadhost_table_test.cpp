// The table commands as a user runs them: cadhost loads the sample drawing and runs a loader command, which reaches
// its table module with the evaluation library loaded; the module evaluates the picked items and opens the
// evaluation dialog, which the script walks through. TABS_QOR_V confirmed writes the items as text into the profile's
// DAT folder and keeps the last settings and template. The bills themselves (what is measured, merged and exported)
// are the evaluation's tests (evaluate/ui/tests/cadhost_bill_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "entry_test_support.h"
#include "support/dxf_drawing.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kPickAll = "pick window -1000000 -1000000 1000000 1000000\n";

class CadHostTableCommand : public ::testing::Test {
 protected:
  // Runs cadhost with the arguments; its exit code, its standard output in out_.
  int CadHost(const std::vector<std::string>& args) {
    qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
    out_ = run.out + run.err;
    return run.exitCode;
  }
  // Runs a loader command on a drawing (the sample's) with a script; cadhost's exit code.
  int Command(const std::string& command, const std::string& script, const std::string& drawing = Sample()) {
    const std::string path = temp_ / "script.txt";
    std::ofstream(path) << script;
    return CadHost({"--profile", temp_ / "profile", "--script", path, drawing, "QvItemsEvaluateLoader.crx", command});
  }
  std::string CallLog() const { return temp_.Read(logPath_); }
  bool Written(const std::string& relative) const { return std::filesystem::exists(temp_ / ("profile/" + relative)); }
  bool Shown(const std::string& line) const { return out_.find(line) != std::string::npos; }
  static std::string Sample() { return qor::test::SourceDir() + "/samples/drawings/route-sample.dxf"; }
  static std::string SampleScript() { return qor::test::SourceDir() + "/samples/scripts/evaluate-items.txt"; }

  qor::test::TempDir temp_;
  std::string logPath_ = temp_ / "calls.log";
  qor::entry::test::ScopedEnvironment log_{"QOR_OUTSIDE_CALL_LOG", logPath_.c_str()};
  std::string out_;
};

TEST_F(CadHostTableCommand, TheSampleRunWalksTheDialogAndExportsTheItemsAsText) {
  ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", SampleScript(), Sample(),
                     "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
            0)
      << out_;
  const std::string exported = temp_ / "profile/DAT/Evaluation.txt";
  for (const std::string& line :
       {std::string("  dialog 14000 Evaluation\n"), std::string("  dialog 14003 \"Table definition\"\n"),
        "  messagebox Evaluation \"The evaluation was written to:\\n" + exported +
            "\" [OK] information default=OK -> OK\n",
        std::string("  ended 14000 1\n"),
        std::string("result: 0 (always 0: table commands tell the host nothing; their messages say what happened)\n"),
        std::string("drawing: 0 added, 0 removed, 0 changed")}) {
    EXPECT_TRUE(Shown(line)) << line << out_;
  }
  EXPECT_FALSE(Shown("unused steps")) << out_;
  // The duct is a polyline of 2000 and 2500 mm: 4.5 m; the damper is a block reference (no length). Each is one
  // piece; the sum row adds 1 + 1 pieces and the one length.
  EXPECT_EQ(temp_.Read(exported),
            "Items of the drawing\r\n"
            "ID\t_TYPE\t_SPEED\tCount\tLength [m]\r\n"
            "VPH0000-0006\t387\t4,5\t1\t4.50\r\n"
            "VPK0100-0001\t12\t\t1\t\r\n"
            "Total\t\t\t2\t4.50\r\n");
  EXPECT_TRUE(Written("SetingAllTabs/LastSetting.stab"));
  EXPECT_TRUE(Written("Template/QOR/TemplateLast.ttab"));
  EXPECT_EQ(CallLog(),
            "qor_ItemsEvaluate.crx: attach; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: TABS_QOR_V(0, 0); QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: current table style; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: detach; QvItemsEvaluate.dll loaded\n");
}

// The sample drawing in each length unit $INSUNITS names: the duct's 2000 + 2500 = 4500 drawing units measure
// 4500 / units per metre: in millimetres 4.50 m, in inches 4500 x 0.0254 = 114.30 m, in feet 4500 x 0.3048 =
// 1371.60 m, in centimetres 45.00 m, in metres 4500.00 m; a drawing that names no unit (0) is measured in
// millimetres, as the README says.
TEST_F(CadHostTableCommand, LengthsAreMeasuredInTheDrawingsUnit) {
  struct Row {
    const char* insUnits;
    const char* length;
  };
  const Row rows[] = {{"4", "4.50"},  {"1", "114.30"},  {"2", "1371.60"},
                      {"5", "45.00"}, {"6", "4500.00"}, {"0", "4.50"}};
  std::string sample = temp_.Read(Sample());
  const std::string units = "$INSUNITS\r\n 70\r\n4\r\n";
  const std::size_t at = sample.find(units);
  ASSERT_NE(at, std::string::npos);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.insUnits);
    const std::string drawing =
        temp_.Write("units.dxf", std::string(sample).replace(at, units.size(), "$INSUNITS\r\n 70\r\n" +
                                                                                   std::string(row.insUnits) + "\r\n"));
    ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", SampleScript(), drawing,
                       "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
              0)
        << out_;
    const std::string length = row.length;
    EXPECT_EQ(temp_.Read(temp_ / "profile/DAT/Evaluation.txt"),
              "Items of the drawing\r\n"
              "ID\t_TYPE\t_SPEED\tCount\tLength [m]\r\n"
              "VPH0000-0006\t387\t4,5\t1\t" + length + "\r\n"
              "VPK0100-0001\t12\t\t1\t\r\n"
              "Total\t\t\t2\t" + length + "\r\n");
  }
}

TEST_F(CadHostTableCommand, ACancelledDialogExportsAndWritesNothing) {
  ASSERT_EQ(Command("TABS_QOR_V", kPickAll), 0) << out_;
  EXPECT_TRUE(Shown("  cancel 14000\n")) << out_;
  EXPECT_FALSE(Written("DAT/Evaluation.txt"));
  EXPECT_FALSE(Written("SetingAllTabs/LastSetting.stab"));
  EXPECT_FALSE(Written("Template/QOR/TemplateLast.ttab"));
}

TEST_F(CadHostTableCommand, ACancelledPickOpensNoDialog) {
  ASSERT_EQ(Command("TABS_QOR_V", ""), 0) << out_;
  EXPECT_FALSE(Written("DAT/Evaluation.txt"));
  EXPECT_FALSE(Shown("messagebox")) << out_;
  EXPECT_FALSE(Shown("dialog 14000")) << out_;
}

// A pick that takes nothing says so; a cancelled pick ends quietly (above).
TEST_F(CadHostTableCommand, APickOfNothingSaysNothingWasSelected) {
  const std::string commands[] = {"TABS_QOR_V", "TABS_ROOM_EX", "TABS_BUBBLE_EX"};
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Command(command, "pick none\nmessagebox OK\n"), 0) << out_;
    EXPECT_TRUE(Shown("  messagebox Evaluation \"Nothing was selected.\" [OK] warning default=OK -> OK\n")) << out_;
    EXPECT_FALSE(Shown("dialog 140")) << out_;
    EXPECT_FALSE(Written("DAT/Evaluation.txt"));
  }
}

// The host's list says what each command does: the sixteen table commands evaluate in the dialog, only the five
// 2-D concrete wall and column commands reach a stand-in that records the call. A table has a length or area
// column where its entities have one, but for the block table, which counts them only; the text export's file is
// named as this host writes it.
TEST_F(CadHostTableCommand, TheHostsListSaysWhatEachCommandDoes) {
  ASSERT_EQ(CadHost({"--list", "QvItemsEvaluateLoader"}), 0) << out_;
  std::istringstream lines(out_);
  std::string line;
  std::string command;
  int dialogs = 0;
  std::vector<std::string> recording;
  while (std::getline(lines, line)) {
    if (line.rfind("      ", 0) != 0) {
      command = line.substr(line.find_first_not_of(' '));
      continue;
    }
    if (line.rfind("      result:", 0) == 0) continue;
    if (line.find("only records the call") != std::string::npos) recording.push_back(command);
    if (line.find("evaluates their items") != std::string::npos &&
        line.find("in the evaluation dialog") != std::string::npos) {
      ++dialogs;
      EXPECT_EQ(command.rfind("TABS_", 0), 0u) << command;
      const bool blocks = command == "TABS_BLOCKS_EX";
      EXPECT_EQ(line.find("(a count, and a length or area where they have one)") != std::string::npos, !blocks)
          << line;
      EXPECT_EQ(line.find("(a count)") != std::string::npos, blocks) << line;
      EXPECT_NE(line.find("(text: the profile's DAT/Evaluation.txt)"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(dialogs, 16) << out_;
  EXPECT_EQ(recording, (std::vector<std::string>{"Qv2dConcreteWallAdd", "Qv2dConcreteWallEdit", "Qv2dConcreteColumnAdd",
                                                 "Qv2dConcreteColumnEdit", "Qv2dConcreteWallColumnView"}));
}

// On a drawing holding an item of each item database (air ducts V, heating T, sewers Z, electrical E), as each
// building-services command lists the items of its own database.
TEST_F(CadHostTableCommand, EveryTableCommandOpensTheDialogOfItsType) {
  qor::test::DxfDrawing drawing;
  for (const char* id : {"VPH0000-0001", "TPH0000-0001", "ZKA0000-0001", "ECA0000-0001"}) {
    drawing.Line(0, 0, 1000, 0, qor::test::G(1001, "QOR_DATA") + qor::test::G(1000, id));
  }
  const std::string path = temp_.Write("databases.dxf", drawing.Text());
  struct Case {
    const char* command;
    const char* dialog;
  };
  const Case cases[] = {
      {"TABS_QOR_Z", "14000"},        {"TABS_QOR_E", "14000"},           {"TABS_QOR_T", "14000"},
      {"TABS_ROOM_EX", "14007"},      {"TABS_BLOCKS_EX", "14007"},       {"TABS_MARKER_POINTS_EX", "14007"},
      {"TABS_CEILING_BEAM", "14007"}, {"TABS_CEILING_FILLING", "14007"}, {"TABS_CEILING_PANEL", "14007"},
      {"TABS_CEILING_EX", "14007"},   {"TABS_FLOOR_STRUCT_EX", "14007"}, {"TABS_BUBBLE_EX", "14007"},
      {"TABS_LINTEL_EX", "14007"},    {"TABS_FACING_EX", "14007"},       {"TABS_2DCONCRETE_EX", "14007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::filesystem::remove(logPath_);
    ASSERT_EQ(Command(c.command, kPickAll + std::string("dialog ") + c.dialog + "\nselect 14005 #3\n", path), 0)
        << out_;
    EXPECT_TRUE(Shown(std::string("  dialog ") + c.dialog + " Evaluation\n")) << out_;
    EXPECT_TRUE(Shown(std::string("  cancel ") + c.dialog + "\n")) << out_;
    const std::string module = std::string(c.command).rfind("TABS_QOR", 0) == 0 ? "qor_ItemsEvaluate.crx" : "QvTableItems.crx";
    const std::string log = CallLog();
    EXPECT_EQ(log.rfind(module + ": attach; QvItemsEvaluate.dll loaded\n" + module + ": " + c.command + "(0, 0); ", 0),
              0u)
        << log;
    EXPECT_NE(log.find(module + ": detach; QvItemsEvaluate.dll loaded\n"), std::string::npos) << log;
  }
}

TEST_F(CadHostTableCommand, AConcreteWallCommandOnlyRecords) {
  ASSERT_EQ(Command("Qv2dConcreteWallAdd", ""), 0) << out_;
  EXPECT_FALSE(Shown("prompt")) << out_;
  EXPECT_FALSE(Shown("dialog ")) << out_;
  EXPECT_EQ(CallLog(),
            "QvTableItems.crx: attach; QvItemsEvaluate.dll loaded\n"
            "QvTableItems.crx: Qv2dConcreteWallAdd(0, 0); QvItemsEvaluate.dll loaded\n"
            "QvTableItems.crx: detach; QvItemsEvaluate.dll loaded\n");
}

TEST_F(CadHostTableCommand, TheTableStyleAndHelpReachTheTableModule) {
  // The drawing-table target offers the table style on the drawing options page; its button ends the dialog with
  // the table-style request, after which the dialog opens again; Help asks the module.
  ASSERT_EQ(Command("TABS_QOR_V", kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing table\"\n"
                                                         "select 14005 #2\nclick 14098\n"
                                                         "dialog 14000\nclick 9\nclick IDCANCEL\n")),
            0)
      << out_;
  EXPECT_TRUE(Shown("  ended 14000 100\n")) << out_;
  EXPECT_EQ(CallLog(),
            "qor_ItemsEvaluate.crx: attach; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: TABS_QOR_V(0, 0); QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: current table style; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: table-style dialog; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: current table style; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: help 0 for type 0; QvItemsEvaluate.dll loaded\n"
            "qor_ItemsEvaluate.crx: detach; QvItemsEvaluate.dll loaded\n");
  EXPECT_FALSE(Written("DAT/Evaluation.txt"));
}

}  // namespace
