// The table commands as a user runs them: cadhost loads the sample drawing and runs a loader command, which reaches
// its table module with the evaluation library loaded; the module evaluates the picked items and opens the
// evaluation dialog, which the script walks through. TABS_QOR_V confirmed writes the items as text into the profile's
// DAT folder and keeps the last settings and template.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "entry_test_support.h"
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
  // Runs a loader command on the sample drawing with a script; cadhost's exit code.
  int Command(const std::string& command, const std::string& script) {
    const std::string path = temp_ / "script.txt";
    std::ofstream(path) << script;
    return CadHost({"--profile", temp_ / "profile", "--script", path, Sample(), "QvItemsEvaluateLoader.crx", command});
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
            "ID\t_TYPE\t_SPEED\tCount\tLength\r\n"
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

TEST_F(CadHostTableCommand, EveryTableCommandOpensTheDialogOfItsType) {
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
    ASSERT_EQ(Command(c.command, kPickAll + std::string("dialog ") + c.dialog + "\nselect 14005 #3\n"), 0) << out_;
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

// ---- a bill of quantities ----

// Item data of the application "QOR_DATA": the ID and the key "_TYPE".
std::string ItemData(const std::string& id, const std::string& type) {
  return " 1001\nQOR_DATA\n 1000\n" + id + "\n 1000\n_TYPE\n 1000\n" + type + "\n";
}
std::string Line(int x1, int y1, int x2, int y2, const std::string& data) {
  return "  0\nLINE\n  8\n0\n 10\n" + std::to_string(x1) + "\n 20\n" + std::to_string(y1) + "\n 30\n0\n 11\n" +
         std::to_string(x2) + "\n 21\n" + std::to_string(y2) + "\n 31\n0\n" + data;
}
// A lightweight polyline through the points (x, y, bulge to the next point).
std::string Polyline(const std::vector<std::array<double, 3>>& points, bool closed, const std::string& data) {
  std::ostringstream text;
  text << "  0\nLWPOLYLINE\n  8\n0\n 90\n" << points.size() << "\n 70\n" << (closed ? 1 : 0) << "\n";
  for (const auto& [x, y, bulge] : points) {
    text << " 10\n" << x << "\n 20\n" << y << "\n";
    if (bulge != 0) text << " 42\n" << bulge << "\n";
  }
  return text.str() + data;
}
std::string Insert(int x, int y, const std::string& data) {
  return "  0\nINSERT\n  8\n0\n  2\nBLK\n 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n 30\n0\n" + data;
}
// A drawing in millimetres of the entities, with the block BLK the references name.
std::string Drawing(const std::string& entities) {
  return "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nBLK\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
         "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

class CadHostBill : public CadHostTableCommand {
 protected:
  // Runs the command on the drawing, confirms the dialog and its notice; the exported text with its TABs as '|'
  // and its CR LF as '\n'.
  std::string Exported(const std::string& command, const std::string& drawing) {
    const std::string dialog = std::string(command).rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    const std::string script = temp_.Write("bill.txt", kPickAll + ("dialog " + dialog + "\nclick IDOK\nmessagebox OK\n"));
    std::filesystem::remove_all(temp_ / "profile");
    const int code = CadHost({"--profile", temp_ / "profile", "--script", script, temp_.Write("bill.dxf", drawing),
                              "QvItemsEvaluateLoader.crx", command});
    EXPECT_EQ(code, 0) << out_;
    std::string text = temp_.Read(temp_ / "profile/DAT/Evaluation.txt");
    std::string shown;
    for (char ch : text) {
      if (ch == '\t') shown += '|';
      else if (ch != '\r') shown += ch;
    }
    return shown;
  }
};

// Seven picked items: three pieces of one duct (lines of 1000 and 2000 mm and a polyline of 300 + 400 mm), one of
// another duct (1500 mm), two dampers (block references: no length) and a room (a closed polyline of 4000 by
// 3000 mm: 12 m2). A bill of quantities counts them: the tables whose merge adds the numbers show one row per kind
// of item with its count and summed length (duct 1: 3 pieces, 1 + 2 + 0.7 = 3.7 m; dampers: 2); those whose merge
// keeps every entity apart list them one by one, each a count of 1. Rows follow the first column (the IDs, digit
// runs as numbers: ROOM-1 before the VP... IDs). The sum row adds the counts (7), the lengths (3.7 + 1.5 = 5.2 m)
// and the areas (12 m2), whatever the merge did.
TEST_F(CadHostBill, EqualItemsMergeWithTheirCountAndTheSumRowTotalsThem) {
  const std::string drawing = Drawing(
      Line(0, 0, 1000, 0, ItemData("VPH0000-0001", "12")) + Line(0, 0, 0, 2000, ItemData("VPH0000-0001", "12")) +
      Polyline({{0, 0, 0}, {300, 0, 0}, {300, 400, 0}}, false, ItemData("VPH0000-0001", "12")) +
      Line(0, 0, 1500, 0, ItemData("VPH0000-0002", "12")) + Insert(10, 10, ItemData("VPK0100-0001", "12")) +
      Insert(20, 20, ItemData("VPK0100-0001", "12")) +
      Polyline({{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}}, true, ItemData("ROOM-1", "1")));
  const std::string merged =
      "Items of the drawing\n"
      "ID|_TYPE|Count|Length|Area\n"
      "ROOM-1|1|1||12.00\n"
      "VPH0000-0001|12|3|3.70|\n"
      "VPH0000-0002|12|1|1.50|\n"
      "VPK0100-0001|12|2||\n"
      "Total||7|5.20|12.00\n";
  const std::string listed =
      "Items of the drawing\n"
      "ID|_TYPE|Count|Length|Area\n"
      "ROOM-1|1|1||12.00\n"
      "VPH0000-0001|12|1|1.00|\n"
      "VPH0000-0001|12|1|2.00|\n"
      "VPH0000-0001|12|1|0.70|\n"
      "VPH0000-0002|12|1|1.50|\n"
      "VPK0100-0001|12|1||\n"
      "VPK0100-0001|12|1||\n"
      "Total||7|5.20|12.00\n";
  struct Case {
    const char* command;
    std::string exported;
  };
  const Case cases[] = {
      {"TABS_QOR_V", merged},
      {"TABS_BUBBLE_EX", merged},
      {"TABS_LINTEL_EX", merged},
      {"TABS_CEILING_EX", merged},
      {"TABS_CEILING_BEAM", merged},
      // Block tables count pieces only.
      {"TABS_BLOCKS_EX",
       "Items of the drawing\nID|_TYPE|Count\nROOM-1|1|1\nVPH0000-0001|12|3\nVPH0000-0002|12|1\nVPK0100-0001|12|2\n"
       "Total||7\n"},
      {"TABS_ROOM_EX", listed},
      {"TABS_FLOOR_STRUCT_EX", listed},
      {"TABS_MARKER_POINTS_EX", listed},
      {"TABS_FACING_EX", listed},
      {"TABS_2DCONCRETE_EX", listed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Exported(c.command, drawing), c.exported);
    EXPECT_TRUE(Shown("The evaluation was written to:")) << out_;
  }
}

// The length or area of each kind of entity, in a table that never merges: a line of 3000 by 4000 mm (5 m), an arc
// of radius 2000 mm over a quarter turn (pi m), an open polyline whose one segment bulges into a half circle over
// 2000 mm (pi m), a closed polyline of two such half circles (a circle of radius 1000 mm: pi m2) and a circle of
// radius 1000 mm (pi m2). The sums: 5 + pi + pi = 11.28 m and pi + pi = 6.28 m2.
TEST_F(CadHostBill, EachKindOfEntityHasItsLengthOrArea) {
  const std::string arc =
      "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2000\n 50\n0\n 51\n90\n" + ItemData("A-2", "arc");
  const std::string circle = "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1000\n" + ItemData("A-5", "circle");
  const std::string drawing =
      Drawing(Line(0, 0, 3000, 4000, ItemData("A-1", "line")) + arc +
              Polyline({{0, 0, 1}, {2000, 0, 0}}, false, ItemData("A-3", "bulge")) +
              Polyline({{0, 0, 1}, {2000, 0, 1}}, true, ItemData("A-4", "round")) + circle);
  EXPECT_EQ(Exported("TABS_2DCONCRETE_EX", drawing),
            "Items of the drawing\n"
            "ID|_TYPE|Count|Length|Area\n"
            "A-1|line|1|5.00|\n"
            "A-2|arc|1|3.14|\n"
            "A-3|bulge|1|3.14|\n"
            "A-4|round|1||3.14\n"
            "A-5|circle|1||3.14\n"
            "Total||5|11.28|6.28\n");
}

// The letter case chosen on the format tab is a change of the settings: it is applied to the export and kept as the
// last settings, so that the next run, untouched, exports in the same case.
TEST_F(CadHostBill, TheFormatTabsLetterCaseIsAppliedAndKept) {
  const std::string drawing = Drawing(Insert(0, 0, ItemData("Vph-1", "damper")));
  const std::string upper = "Items of the drawing\nID|_TYPE|Count\nVPH-1|DAMPER|1\nTotal||1\n";
  const std::string script = temp_.Write(
      "case.txt", kPickAll + std::string("dialog 14000\nselect 14005 #1\nselect 14112 \"UPPER CASE\"\nclick IDOK\n"
                                         "messagebox OK\n"));
  ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", script, temp_.Write("case.dxf", drawing),
                     "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
            0)
      << out_;
  EXPECT_TRUE(Written("SetingAllTabs/LastSetting.stab"));
  const std::string again = temp_.Write("again.txt", kPickAll + std::string("dialog 14000\nclick IDOK\nmessagebox OK\n"));
  for (const std::string& run : {script, again}) {
    SCOPED_TRACE(run);
    ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", run, temp_.Write("case.dxf", drawing),
                       "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
              0)
        << out_;
    std::string text = temp_.Read(temp_ / "profile/DAT/Evaluation.txt");
    std::string shown;
    for (char ch : text) {
      if (ch == '\t') shown += '|';
      else if (ch != '\r') shown += ch;
    }
    EXPECT_EQ(shown, upper);
  }
}

// A TAB or a line end in an item's value would split its row: it is written as a blank.
TEST_F(CadHostBill, AValueWithATabOrLineEndStaysInItsField) {
  const std::string drawing = Drawing(Insert(0, 0, ItemData("D-1", "two\tparts")));
  const std::string exported = Exported("TABS_2DCONCRETE_EX", drawing);
  EXPECT_NE(exported.find("D-1|two parts|1\n"), std::string::npos) << exported;
}

// The drawing export writes a TAB in a value as a blank too: the TEXT of the value's cell in the saved drawing.
TEST_F(CadHostBill, TheDrawingExportWritesATabInAValueAsABlank) {
  const std::string script = temp_.Write(
      "drawing.txt", kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing table\"\nclick IDOK\n"
                                            "point 0 0\n"));
  ASSERT_EQ(CadHost({"--profile", temp_ / "profile", "--script", script,
                     temp_.Write("tab.dxf", Drawing(Insert(0, 0, ItemData("D-1", "two\tparts")))), "-o",
                     temp_ / "out.dxf", "QvItemsEvaluateLoader.crx", "TABS_QOR_V"}),
            0)
      << out_;
  EXPECT_TRUE(Shown("prompt point \"Insertion point of the table:\" -> 0 0")) << out_;
  // The texts (group 1) of the saved drawing's TEXT entities, read as pairs of lines: a group code, its value.
  std::istringstream saved(temp_.Read(temp_ / "out.dxf"));
  std::vector<std::string> texts;
  std::string code, value, entity;
  while (std::getline(saved, code) && std::getline(saved, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int group = std::stoi(code);
    if (group == 0) entity = value;
    if (group == 1 && entity == "TEXT") texts.push_back(value);
  }
  // The table: its title, the header, the item's row and the sum row.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "two parts"), texts.end()) << ::testing::PrintToString(texts);
  for (const std::string& text : texts) EXPECT_EQ(text.find('\t'), std::string::npos) << text;
}

// The merged copy of a bubble or block table keeps the items that pass the table's filter on its filter column: with
// the ID as that column their items are exported (without one the copy was empty and the file written empty).
TEST_F(CadHostBill, BubbleAndBlockTablesExportTheirItems) {
  for (const char* command : {"TABS_BUBBLE_EX", "TABS_BLOCKS_EX"}) {
    SCOPED_TRACE(command);
    const std::string exported = Exported(command, Drawing(Insert(0, 0, ItemData("B-1", "x"))));
    EXPECT_NE(exported.find("B-1|x|1\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("Total||1\n"), std::string::npos) << exported;
  }
}

}  // namespace
