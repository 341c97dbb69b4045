// Items of one ID whose keys differ (cadhost_bill.h): they merge into one row only when they read alike, every key
// column compared and a key an item lacks read as the empty text, in every table that merges, in the drawing and
// when evaluation files are joined; the sum row totals every item. Drawings are in millimetres, the bill in metres;
// every figure by hand beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// Five lines of E-5: "_PN" 16 (2 m), "_DN" 100 (1 m), "_AB" x (4 m), "_DN" held empty (1.5 m) and no key (0.5 m).
// The key columns come in the order the keys first come: _PN, _DN, _AB.
std::string FiveLinesOfE5() {
  return Dxf()
      .Line(0, 0, 2000, 0, KeyedItem("E-5", {{"_PN", "16"}}))
      .Line(0, 0, 1000, 0, KeyedItem("E-5", {{"_DN", "100"}}))
      .Line(0, 0, 4000, 0, KeyedItem("E-5", {{"_AB", "x"}}))
      .Line(0, 0, 1500, 0, KeyedItem("E-5", {{"_DN", ""}}))
      .Line(0, 0, 500, 0, KeyedItem("E-5", {}))
      .Text();
}

// The tables that merge equal items: the first three lines each a row of their own (none reads as another: each
// has a key the others read as empty), the last two one row, 2 pieces, 1.5 + 0.5 = 2 m: "_DN" empty and no "_DN"
// read alike. The sum row: 5 pieces, 2 + 1 + 4 + 1.5 + 0.5 = 9 m.
const char kE5Merged[] =
    "Items of the drawing\n"
    "ID|_PN|_DN|_AB|Count|Length [m]\n"
    "E-5|16|||1|2.00\n"
    "E-5||100||1|1.00\n"
    "E-5|||x|1|4.00\n"
    "E-5||||2|2.00\n"
    "Total||||5|9.00\n";

TEST_F(CadHostBill, ItemsOfOneIdMergeOnlyWhenEveryKeyReadsAlike) {
  // TABS_QOR_E: E-5 is of the electrical database.
  for (const char* command :
       {"TABS_QOR_E", "TABS_BUBBLE_EX", "TABS_LINTEL_EX", "TABS_CEILING_EX", "TABS_CEILING_BEAM"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Bill(command, FiveLinesOfE5()), kE5Merged);
  }
  // Block tables count pieces only: the same rows without lengths.
  EXPECT_EQ(Bill("TABS_BLOCKS_EX", FiveLinesOfE5()),
            "Items of the drawing\nID|_PN|_DN|_AB|Count\nE-5|16|||1\nE-5||100||1\nE-5|||x|1\nE-5||||2\nTotal||||5\n");
  // The tables that list every entity keep each line on a row of its own, under its own keys.
  for (const char* command : {"TABS_ROOM_EX", "TABS_FLOOR_STRUCT_EX", "TABS_MARKER_POINTS_EX", "TABS_FACING_EX",
                              "TABS_2DCONCRETE_EX"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Bill(command, FiveLinesOfE5()),
              "Items of the drawing\n"
              "ID|_PN|_DN|_AB|Count|Length [m]\n"
              "E-5|16|||1|2.00\n"
              "E-5||100||1|1.00\n"
              "E-5|||x|1|4.00\n"
              "E-5||||1|1.50\n"
              "E-5||||1|0.50\n"
              "Total||||5|9.00\n");
  }
}

// The drawn table of the same bill, read back with ezdxf: each key's value on its own row, never one row of
// 5 pieces, 9 m or of the first three's 7 m under the first item's 16.
TEST_F(CadHostBill, TheDrawnTableKeepsTheRowsOfDifferentKeys) {
  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::vector<std::string> rows;
  std::string row;
  for (const std::string& entity : EzdxfEntities(DrawingExport("TABS_QOR_E", FiveLinesOfE5()))) {
    if (entity.rfind("TEXT ", 0) != 0) continue;
    const std::size_t x = entity.find(' ', 5), y = entity.find(' ', x + 1);
    const std::string text = entity.substr(y + 1);
    // A row's texts share their baseline: a new baseline starts a new row.
    const std::string baseline = entity.substr(x + 1, y - x - 1);
    if (!rows.empty() && row == baseline) {
      rows.back() += "|" + text;
    } else {
      rows.push_back(text);
      row = baseline;
    }
  }
  for (const char* expected : {"E-5|16|1|2.00", "E-5|100|1|1.00", "E-5|x|1|4.00", "E-5|2|2.00", "Total|5|9.00"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected << ::testing::PrintToString(rows);
  }
}

// A ceiling table compares every key, also past the sixth: two pieces of C-1 whose seventh key differs stay two rows;
// two that differ in nothing are one row of 2 pieces, 1 + 2 = 3 m.
TEST_F(CadHostBill, ACeilingTableComparesEveryKey) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (int k = 1; k <= 7; ++k) keys.emplace_back("_K" + std::to_string(k), "v");
  auto other = keys;
  other.back().second = "w";
  const std::string drawing = Dxf()
                                  .Line(0, 0, 1000, 0, KeyedItem("C-1", keys))
                                  .Line(0, 0, 4000, 0, KeyedItem("C-1", other))
                                  .Line(0, 0, 2000, 0, KeyedItem("C-1", keys))
                                  .Text();
  EXPECT_EQ(Bill("TABS_CEILING_EX", drawing),
            "Items of the drawing\n"
            "ID|_K1|_K2|_K3|_K4|_K5|_K6|_K7|Count|Length [m]\n"
            "C-1|v|v|v|v|v|v|v|2|3.00\n"
            "C-1|v|v|v|v|v|v|w|1|4.00\n"
            "Total||||||||3|7.00\n");
}

// Joined: an evaluation file holds E-6 with "_PN" 16 (a line of 2 m) and E-7 with "_DN" held empty (1.5 m); the
// drawing E-6 with "_DN" 100 (1 m) and E-7 without a key (0.5 m). The E-6s keep their rows, each with its own key;
// the E-7s read alike: 2 pieces, 1.5 + 0.5 = 2 m. The sum row: 4 pieces, 2 + 1.5 + 1 + 0.5 = 5 m. The drawing's
// table comes first (ID, _DN), the file's column it lacks (_PN) after its own. The building-services dialog takes
// the file's items into the drawing's evaluation, so its rows follow the IDs; the other dialogs join the file as an
// evaluation of its own, whose rows come after the drawing's.
TEST_F(CadHostBill, AJoinedFilesItemsMeetTheDrawingsOnlyWhenEveryKeyReadsAlike) {
  const std::string inFile = Dxf()
                                 .Line(0, 0, 2000, 0, KeyedItem("E-6", {{"_PN", "16"}}))
                                 .Line(0, 0, 1500, 0, KeyedItem("E-7", {{"_DN", ""}}))
                                 .Text();
  const std::string inDrawing =
      Dxf().Line(0, 0, 1000, 0, KeyedItem("E-6", {{"_DN", "100"}})).Line(0, 0, 500, 0, KeyedItem("E-7", {})).Text();
  const std::string header = "Items of the drawing\nID|_DN|Count|Length [m]|_PN\n";
  const std::string byId = "E-6|100|1|1.00|\nE-6||1|2.00|16\nE-7||2|2.00|\nTotal||4|5.00|\n";
  const std::string drawingFirst = "E-6|100|1|1.00|\nE-7||2|2.00|\nE-6||1|2.00|16\nTotal||4|5.00|\n";
  struct Command {
    const char* name;
    const char* dialog;
    const char* add;  // the steps that add the file named after them
    std::string rows;
  };
  const Command commands[] = {
      {"TABS_QOR_E", "14000", "click 14015\nfile ", byId},
      {"TABS_BUBBLE_EX", "14007", "select 14005 #3\nclick 14015\nfiles ", drawingFirst},
      {"TABS_LINTEL_EX", "14007", "select 14005 #3\nclick 14015\nfiles ", drawingFirst},
      {"TABS_CEILING_EX", "14007", "select 14005 #3\nclick 14015\nfiles ", drawingFirst},
      {"TABS_BLOCKS_EX", "14007", "select 14005 #3\nclick 14015\nfiles ", ""},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    const std::string path = temp_ / (std::string(command.name) + ".itab");
    ASSERT_EQ(Run(command.name, inFile,
                  kPickAll + ("dialog " + std::string(command.dialog) +
                              "\nselect 14061 \"Evaluation file only\"\nclick IDOK\nfile " + path +
                              "\ndialog 14012\nclick IDOK\n")),
              0)
        << out_;
    ASSERT_EQ(Run(command.name, inDrawing,
                  kPickAll + ("dialog " + std::string(command.dialog) + "\n" + command.add + path +
                              "\nclick IDOK\nmessagebox OK \"written to\"\n")),
              0)
        << out_;
    if (command.rows.empty()) {
      // Block tables count pieces only.
      EXPECT_EQ(Exported(), "Items of the drawing\nID|_DN|Count|_PN\nE-6|100|1|\nE-7||2|\nE-6||1|16\nTotal||4|\n");
    } else {
      EXPECT_EQ(Exported(), header + command.rows);
    }
  }
}

}  // namespace
