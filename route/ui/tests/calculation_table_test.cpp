// The calculation table: what the route dialog hands the table module "qor_ItemsEvaluate.crx" (the stand-in shows
// the table it was given as one message box, so the transcript holds it).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "route/load_make_table.h"
#include "route/route_dialog.h"
#include "route/route_air_data.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

using Row = std::map<std::string, std::string>;

// Fixture for the table tests. Each test fills dialog.Route, runs OnCalculationTable and then
// reads the result back from the recorded message box. Shown finds the text, and Rows and Tabs
// parse it afresh on every call, so they reflect whatever has been shown by then.
class CalculationTableTest : public RouteControlsTest {
 protected:
  // Passing the present count as the index appends the section, so sections come out in the table
  // in the order the test adds them.
  RouteSegment& AddSection(std::int32_t pipeType) {
    RouteSegment& section = dialog.Route.Sections.Emplace(&dialog.Route, dialog.Route.Sections.GetSize(), nullptr);
    section.Dimensions->PipeType = pipeType;
    return section;
  }
  // The section takes ownership of the terminal. A section without this call adds no flow of its
  // own.
  static void AddTerminal(RouteSegment& section, double flow) {
    auto terminal = std::make_unique<RouteAirData>();
    terminal->SetFlow(flow);
    section.Terminal.Reset(std::move(terminal));
  }
  // The table shown: the one message box of the table module.
  std::string Shown() const {
    // The first box with the module's caption wins. Boxes with other captions are skipped, and
    // with no match the empty string makes Rows and Tabs return nothing instead of failing.
    for (const auto& box : driver_.MessageBoxes()) {
      if (box.caption == LoadMakeTable::kModuleName) return box.text;
    }
    return std::string();
  }
  // The rows of the tab with the title, each a map of its cells.
  std::vector<Row> Rows(const std::string& tab) const {
    std::istringstream lines(Shown());
    std::string line;
    std::vector<Row> rows;
    bool inTab = false;
    while (std::getline(lines, line)) {
      // rfind with position 0 tests only the start of the line, so a cell containing "tab " is not
      // taken for a header.
      if (line.rfind("tab ", 0) == 0) {
        // The search from position 4 skips "tab " and stops at the space after the number: "tab 20
        // System" leaves "System". As the number is dropped, tabs sharing a title have their rows
        // joined.
        inTab = line.substr(line.find(' ', 4) + 1) == tab;
        continue;
      }
      if (!inTab) continue;
      Row row;
      // "  KEY=value; KEY=value;"
      std::istringstream cells(line);
      std::string cell;
      while (std::getline(cells, cell, ';')) {
        // For an empty or all-blank piece find_first_not_of gives npos, which erases the whole
        // piece; it then has no equals sign and is skipped.
        cell.erase(0, cell.find_first_not_of(' '));
        const auto equals = cell.find('=');
        // The split is at the first equals sign, so a value may hold others. An empty value still
        // makes an entry, which lets a test tell an empty cell from an absent one.
        if (equals != std::string::npos) row[cell.substr(0, equals)] = cell.substr(equals + 1);
      }
      // Inside the tab each line makes a row, even one without cells, so row counts are line
      // counts.
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Tabs() const {
    std::istringstream lines(Shown());
    std::string line;
    std::vector<std::string> tabs;
    while (std::getline(lines, line)) {
      // Unlike Rows, this keeps the number in front of the title, as in "20 System".
      if (line.rfind("tab ", 0) == 0) tabs.push_back(line.substr(4));
    }
    return tabs;
  }

  CQorRouteV dialog{nullptr, nullptr, 1000, 1.0, "0"};
};

// The section tab is still present without sections; checking Tabs first shows that the empty Rows
// result means no rows and not a missing tab. The density typed as "1,2" comes out with a decimal
// point.
TEST_F(CalculationTableTest, ARouteWithoutSectionsGivesNoSectionRowsAndNoFlow) {
  dialog.Route.LastT = "20";
  dialog.Route.LastRo = "1,2";
  dialog.OnCalculationTable();
  EXPECT_EQ(Tabs(), (std::vector<std::string>{"0 Sections", "20 System", "21 Losses of the longest path",
                                              "21 Losses of the whole route", "21 Other losses",
                                              "21 Total losses"}))
      << driver_.TranscriptText();
  EXPECT_TRUE(Rows("Sections").empty());
  // An assertion rather than an expectation, because indexing an empty vector below would be
  // undefined.
  ASSERT_EQ(Rows("System").size(), 1u);
  EXPECT_EQ(Rows("System")[0], (Row{{"COLUMN_SYSTEM_TYPE", "Toward one end"}, {"COLUMN_Q", "0"},
                                    {"COLUMN_T", "20"}, {"COLUMN_DENSITY", "1.2"}}));
}

// Nearly every field gets a different value, so a value landing in the wrong column shows up.
// Lambda goes to COLUMN_lo and LambdaCorrected to COLUMN_l.
TEST_F(CalculationTableTest, SectionRowsTakeTheValuesAsTheyStand) {
  dialog.Route.LastPrefix = "SECTION-";
  dialog.Route.SystemIndex = 1;
  RouteSegment& first = AddSection(2);
  first.Dimensions->Velocity = 3.5;
  first.Dimensions->HydraulicDiameter = 266.7;
  first.Dimensions->Viscosity = 1.5e-5;
  first.Dimensions->Reynolds = 62000;
  first.Dimensions->Lambda = 9;
  first.Dimensions->LambdaCorrected = 0.021;
  first.Dimensions->LocalLossSum = 5;
  first.SetRoughness("0,15");
  first.SetLossPerMetreText("1.25");
  AddTerminal(first, 100);
  // Nine sections between the first and the last make eleven, which gives the last one a two-digit
  // number.
  for (int k = 0; k < 9; ++k) AddSection(38);
  RouteSegment& last = AddSection(-1);
  AddTerminal(last, 250);
  dialog.OnCalculationTable();

  const std::vector<Row> rows = Rows("Sections");
  ASSERT_EQ(rows.size(), 11u) << Shown();
  EXPECT_EQ(rows[0], (Row{{"COLUMN_NR_SEC", "SECTION-1"}, {"COLUMN_TYPE", "Rectangular duct"}, {"COLUMN_WS", "3.5"},
                          {"COLUMN_DW", "266.7"}, {"COLUMN_V", "1.5e-05"}, {"COLUMN_RE", "62000"},
                          {"COLUMN_E", "0.15"}, {"COLUMN_lo", "9"}, {"COLUMN_l", "0.021"}, {"COLUMN_R", "1.25"},
                          {"COLUMN_Z", "5"}}));
  EXPECT_EQ(rows[1].at("COLUMN_TYPE"), "Round ducts");
  EXPECT_EQ(rows[10].at("COLUMN_NR_SEC"), "SECTION-11") << "eleven characters fit";
  EXPECT_EQ(rows[10].at("COLUMN_TYPE"), "") << "type -1";
  // The flows are not added up: 100 and 250 would give 350.
  EXPECT_EQ(Rows("System")[0].at("COLUMN_Q"), "250") << "the later terminal's flow";
  EXPECT_EQ(Rows("System")[0].at("COLUMN_SYSTEM_TYPE"), "From one start");
}

// The cut applies to prefix and number together. Twelve letters and "1" make thirteen characters,
// so the L and the number are both lost.
TEST_F(CalculationTableTest, ALongPrefixIsCutToElevenCharacters) {
  dialog.Route.LastPrefix = "ABCDEFGHIJKL";
  AddSection(2);
  dialog.OnCalculationTable();
  EXPECT_EQ(Rows("Sections").at(0).at("COLUMN_NR_SEC"), "ABCDEFGHIJK");
}

// A route of one section is its own longest path: the path's losses are the route's.
TEST_F(CalculationTableTest, LossesSumTheExtraLossesAndAOneSectionRouteIsItsOwnLongestPath) {
  RouteSegment& section = AddSection(2);
  // With only the local loss set, the first loss column stays 0 and the second shows 5, for the
  // path and the whole route alike.
  section.Dimensions->LocalLossSum = 5;
  dialog.Route.LastLoss1 = "10";
  // Text that is no number counts as 0 and does not stop the sum. The fields left unset count as 0
  // too.
  dialog.Route.LastLoss2 = "abc";
  dialog.Route.LastLoss3 = "2,5";
  dialog.OnCalculationTable();
  EXPECT_EQ(Rows("Losses of the longest path").at(0), (Row{{"COLUMN_PL_A_1", "0"}, {"COLUMN_PL_A_2", "5"}}));
  EXPECT_EQ(Rows("Losses of the whole route").at(0), (Row{{"COLUMN_PL_B_1", "0"}, {"COLUMN_PL_B_2", "5"}}));
  EXPECT_EQ(Rows("Other losses").at(0), (Row{{"COLUMN_PL_C_1", "10"}, {"COLUMN_PL_C_2", "0"}, {"COLUMN_PL_C_3", "2.5"},
                                            {"COLUMN_PL_C_4", "0"}, {"COLUMN_PL_C_5", "0"}}));
  EXPECT_EQ(Rows("Total losses").at(0), (Row{{"COLUMN_PL_ALL_1", "17.5"}, {"COLUMN_PL_ALL_2", "17.5"}}))
      << "10 + 2.5 + 5 either way";
}

// Runs the dialog against a copy of the string table lacking one entry. The title buffer is then
// not refilled, so the second tab repeats the title of the first.
TEST_F(CalculationTableTest, AMissingTitleKeepsTheOneBefore) {
  // The module's string table without 67.
  std::ifstream in(qor::test::BinDir() + "/QOR_ROUTEV.vmr");
  std::ostringstream kept;
  std::string line;
  // Copying stops before END, which is written again after the loop to close the table.
  while (std::getline(in, line) && line != "END") {
    if (line.find("    67,") != 0) kept << line << "\n";
  }
  kept << "END\n";
  qor::test::TempDir folder;
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // it is loaded.
  std::ofstream(folder / "QOR_ROUTEV.vmr") << kept.str();
  HINSTANCE strings = LoadLibraryA((folder / "QOR_ROUTEV.vmr").c_str());
  // Checked before the swap, so a failed load leaves the application with its usual resources.
  ASSERT_NE(strings, nullptr) << qor::win::LastLoadError();
  routeApp.ResourceModule = strings;
  dialog.OnCalculationTable();
  // The usual resources go back before the library is freed, so the application never holds a
  // handle to an unloaded module.
  routeApp.ResourceModule = resources;
  FreeLibrary(strings);
  ASSERT_GE(Tabs().size(), 2u);
  EXPECT_EQ(Tabs()[1], "20 Sections");
}

// The count is global because the module table takes a plain function address, which cannot carry
// state of its own.
int gCreated = 0;
int CountCreate() { return ++gCreated; }

// Registers a table module that offers only MakeTable_Create. The dialog must notice the gap
// before calling anything: the count stays 0 and the only box is the message about the module.
TEST_F(CalculationTableTest, AModuleWithoutAllItsFunctionsIsNotCalledAndWeSaySo) {
  // Reset here so that repeating the test in one process starts from 0 again.
  gCreated = 0;
  HMODULE module = qor::win::RegisterModule(
      LoadMakeTable::kModuleName, "qor_ItemsEvaluate.crx",
      {{"MakeTable_Create", reinterpret_cast<FARPROC>(&CountCreate)}});
  dialog.OnCalculationTable();
  // Unregistered before the checks, since a failed assertion returns at once and would leave the
  // module registered for later tests.
  qor::win::UnregisterModule(module);
  EXPECT_EQ(gCreated, 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "The calculation table needs the table module qor_ItemsEvaluate.crx with all its table functions.");
}

}  // namespace
}  // namespace qor::route::test
