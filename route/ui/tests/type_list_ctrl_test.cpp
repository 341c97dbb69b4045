// The air quantity page's person-type list: the rows it shows with their totals, which cells a click opens, what
// an edited cell does to the rows, the selected sections and "ROUTEV.INI" (and when it is refused), and its column
// widths kept in the registry.
#include "route/type_list_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/tab_q.h"
#include "route_pages_fixture.h"
#include "settings/reg_key_helper.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

using Texts = std::vector<std::string>;

// The fixture points the page at a ROUTEV.INI in the test's own folder. Its helpers type and click
// in the list as a user would, and read back rows from the three places an edit can reach: the
// list, the section and the file.
class TypeListTest : public RoutePagesTest {
 protected:
  // The column widths live in the registry: a registry of the test's own, not the one other test programs share.
  qor::test::ScopedProfileFolder profile_;
  void SetUp() override {
    // The base class comes first here and last in TearDown, so its set-up is in place for as long
    // as this fixture's own steps run.
    RoutePagesTest::SetUp();
    routeApp.RouteIniPath = folder_.path() + "/ROUTEV.INI";
    ResetWidths();
  }
  void TearDown() override {
    ResetWidths();
    RoutePagesTest::TearDown();
  }
  // The widths are static and outlive a dialog. Without the reset, a width set by one test would
  // show up in the next.
  static void ResetWidths() {
    for (int k = 0; k < TypeListCtrl::kColumns; ++k) TypeListCtrl::SharedWidths()[k] = TypeListCtrl::kDefaultWidths[k];
  }
  // A failed ASSERT in a helper leaves only the helper; the calling test is marked as failed but
  // runs on.
  void Put(const std::string& key, const char* value) const {
    ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", key.c_str(), value, routeApp.RouteIniPath.c_str()));
  }
  std::string Get(const std::string& key) const {
    char value[256] = {};
    // The default text tells an absent key from one that is present with an empty value, which is
    // returned as an empty string.
    GetPrivateProfileStringA("ROUTEV", key.c_str(), "<missing>", value, sizeof value, routeApp.RouteIniPath.c_str());
    return value;
  }
  // A section given the table's rows, selected.
  static RouteSegment& TableSection(PagesDialog& d, std::int32_t index) {
    RouteSegment& section = *d.Route.Sections.GetAt(index);
    section.Air->FlowMethod = RouteAirData::kPersonTypes;
    // The rows have to be in the section before ComputeFlow, which works out the flow from them.
    d.PageQ->ApplyTypeRows(section);
    section.Air->ComputeFlow(RouteAirData::kPersonTypes);
    return section;
  }
  static Texts ItemTexts(TypeListCtrl& list, int item) {
    Texts texts;
    // Only the three typed columns are read. The total in the fourth is checked through
    // TypeRowTotal instead.
    for (int column = 0; column < 3; ++column) texts.emplace_back(list.GetItemText(item, column).GetString());
    return texts;
  }
  static Texts SectionRow(const RouteSegment& section, int row) {
    Texts texts;
    for (int list = 0; list < 3; ++list) {
      const char* text = section.Air->GetListText(row, list);
      // The text may be null for a row or list the section does not have, and a std::string must
      // not be built from a null pointer.
      texts.emplace_back(text != nullptr ? text : "");
    }
    return texts;
  }
  // Types `text` into a cell of the selected row as the list's edit box does; true when the cell kept it.
  static bool Type(TypeListCtrl& list, int item, int column, const char* text) {
    // The row is selected and focused first, since the cell to edit has to lie in the selected
    // row.
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (!list.BeginEdit(item, column, nullptr)) return false;
    list.EditBox().SetWindowText(text);
    list.EndEdit();
    // The cell's text decides the result, so a refused edit that left the old text gives false.
    // Typing the text a cell already has would give true either way, so tests should type
    // something different.
    return list.GetItemText(item, column) == text;
  }
  // Clicks the middle of a cell; true when an edit box opened.
  static bool Click(TypeListCtrl& list, int item, int column) {
    CRect label;
    // LVIR_LABEL gives the label of the first column only. The widths of the columns before the
    // wanted one are added to its left edge: with widths 100, 40 and 70, column 2 starts 140
    // further right and is clicked at 140 + 35.
    list.GetItemRect(item, &label, LVIR_LABEL);
    int left = label.left;
    for (int c = 0; c < column; ++c) left += list.GetColumnWidth(c);
    const CPoint point(left + list.GetColumnWidth(column) / 2, (label.top + label.bottom) / 2);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    const bool editing = list.IsEditing();
    // An opened box is dismissed with Escape before returning, so the next cell is clicked with no
    // edit under way.
    if (editing) list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return editing;
  }
};

TEST_F(TypeListTest, RowsShowTheirTextsAndTotalAndStopAtTheFirstMissingKey) {
  // There is no Value.5, so the "hall" row in Value.6 is not reached and five rows remain.
  Put("Value.0", "office;1;30");
  Put("Value.1", "lab;");
  Put("Value.2", "shop;3;0");
  Put("Value.3", "office;2;50");
  Put("Value.4", "");
  Put("Value.6", "hall;9;9");
  PagesDialog dialog;
  std::vector<Texts> items;
  Texts totals;
  int firstFree = -1;
  dialog.whileOpen = [&](PagesDialog& d) {
    TypeListCtrl& list = d.PageQ->TypeList;
    for (int item = 0; item < list.GetItemCount(); ++item) items.push_back(ItemTexts(list, item));
    // The totals are worked out from the page's rows: 1 x 30 gives "30", 2 x 50 gives "100", 3 x 0
    // gives nothing, and neither do the rows with empty texts.
    for (const TypeRow& row : d.PageQ->PersonTypes.Rows) totals.push_back(TypeRowTotal(row.Texts[1], row.Texts[2]));
    firstFree = d.PageQ->FirstFreeRow;
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(items, (std::vector<Texts>{{"office", "1", "30"},
                                       {"lab", "", ""},
                                       {"shop", "3", "0"},
                                       {"office", "2", "50"},
                                       {"", "", ""}}));
  EXPECT_EQ(totals, (Texts{"30", "", "", "100", ""})) << "nothing unless the product is above 0";
  EXPECT_EQ(firstFree, 4);
}

TEST_F(TypeListTest, OnlyRowsUpToTheFirstFreeOneOpenAndTheTypeOnlyThere) {
  // One filled row followed by two empty ones makes row 1 the first free row and leaves row 2
  // beyond it.
  Put("Value.0", "office;2;50");
  Put("Value.1", "");
  Put("Value.2", "");
  PagesDialog dialog;
  AddSection(dialog.Route);
  struct Case {
    int item;
    int column;
    bool opens;
  };
  const Case cases[] = {
      {0, 0, false},  // a type is typed only into the first free row
      {0, 1, true},  {0, 2, true},
      {1, 0, true},   // the first free row, already selected
      {1, 1, false},  // no type yet
      {2, 0, false},  {2, 2, false},  // beyond the first free row
  };
  std::vector<bool> opened;
  dialog.whileOpen = [&](PagesDialog& d) {
    // Flag 4 is the one that enables the type list.
    d.PageQ->EnableMethodControls(4);
    TypeListCtrl& list = d.PageQ->TypeList;
    for (const Case& c : cases) {
      // Each row is selected before its click, so the outcome depends on the cell and not on the
      // row the previous case left selected.
      list.SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      opened.push_back(Click(list, c.item, c.column));
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  ASSERT_EQ(opened.size(), std::size(cases));
  for (std::size_t k = 0; k < opened.size(); ++k) {
    EXPECT_EQ(opened[k], cases[k].opens) << "row " << cases[k].item << " column " << cases[k].column;
  }
}

TEST_F(TypeListTest, ANewTypeGetsCountAndAirOpensTheNextRowAndASavedRowAddsItsTypeWithCaseCounting) {
  Put("Value.0", "office;2;50");
  Put("Value.1", "");
  Put("Value.2", "");
  // The known type differs from the one typed below only in its capital letter.
  Put("Type.0", "Lab");
  PagesDialog dialog;
  AddSection(dialog.Route);
  Texts item;
  Texts section;
  int firstFree = -1;
  Texts counted;
  dialog.whileOpen = [&](PagesDialog& d) {
    // The section takes the table's rows before it is selected, so the edits below meet a section
    // that already uses the table.
    TableSection(d, 0);
    Select(d, {0});
    TypeListCtrl& list = d.PageQ->TypeList;
    EXPECT_TRUE(Type(list, 1, 0, "lab"));
    // The row is copied before the count is typed, because that second edit changes it: the new
    // type first brings a count of 0 and an air of 100, then the count becomes 3.
    item = ItemTexts(list, 1);
    section = SectionRow(*d.Route.Sections.GetAt(0), 1);
    firstFree = d.PageQ->FirstFreeRow;
    EXPECT_TRUE(Type(list, 1, 1, "3"));
    counted = SectionRow(*d.Route.Sections.GetAt(0), 1);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(item, (Texts{"lab", "0", "100"}));
  EXPECT_EQ(section, (Texts{"lab", "0", "100"})) << "the selected section takes the row";
  EXPECT_EQ(firstFree, 2);
  EXPECT_EQ(counted, (Texts{"lab", "3", "100"}));
  // Read after the dialog has closed: the file holds the row as it stood after both edits.
  EXPECT_EQ(Get("Value.1"), "lab;3;100");
  EXPECT_EQ(Get("Type.0"), "Lab");
  EXPECT_EQ(Get("Type.1"), "lab") << "a type differing only in case is a new one";
}

TEST_F(TypeListTest, AZeroAirIsRefusedAndAZeroCountOnlyWhenASelectedSectionWouldLoseAllItsAir) {
  // The two rows give 2 x 50 = 100 and 1 x 80 = 80, so a section with both has 180 and still has
  // 80 when the first count becomes 0.
  Put("Value.0", "office;2;50");
  Put("Value.1", "lab;1;80");
  Put("Value.2", "");
  PagesDialog dialog;
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  std::vector<bool> kept;
  Texts rowTexts;
  double flow = -1.0;
  dialog.whileOpen = [&](PagesDialog& d) {
    TypeListCtrl& list = d.PageQ->TypeList;
    TableSection(d, 0);
    Select(d, {0});
    kept.push_back(Type(list, 0, 2, "0"));  // 78
    kept.push_back(Type(list, 0, 1, "0"));  // the lab row keeps the section's air
    flow = d.Route.Sections.GetAt(0)->Air->Flow();
    // The second section has the lab row alone.
    RouteSegment& second = *d.Route.Sections.GetAt(1);
    second.Air->FlowMethod = RouteAirData::kPersonTypes;
    // The office row is added with a count of 0, as the table now has it, so that the lab row
    // stands at index 1 in the section as it does in the table. Its 1 x 80 is all the air this
    // section has.
    second.Air->AppendListEntry("office", "0", "50");
    second.Air->AppendListEntry("lab", "1", "80");
    Select(d, {1});
    kept.push_back(Type(list, 1, 1, "0"));  // 85
    // The page's own row is compared, not only the cell, to show that the refused 0 did not reach
    // the data behind the list.
    rowTexts = d.PageQ->PersonTypes.Rows[1].Texts == std::array<std::string, 3>{"lab", "1", "80"}
                   ? Texts{"unchanged"}
                   : Texts{"changed"};
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(kept, (std::vector<bool>{false, true, false}));
  EXPECT_DOUBLE_EQ(flow, 80.0);
  EXPECT_EQ(rowTexts, Texts{"unchanged"});
  // There are two messages for three edits: the accepted zero count raised none.
  EXPECT_EQ(Messages(), (Texts{"The air flow must be greater than zero.", "The selected sections would lose all their air."}));
}

TEST_F(TypeListTest, CellsInWhichTheSelectedSectionsDifferShowTheNoChoiceText) {
  Put("Value.0", "office;2;50");
  Put("Value.1", "lab;1;80");
  PagesDialog dialog;
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  std::vector<Texts> items;
  dialog.whileOpen = [&](PagesDialog& d) {
    // The first index is the section, the second the row. The office counts 2 and 3 differ, while
    // both lab counts are 1. The third section's 7s would make the lab row differ too if it were
    // counted.
    const char* counts[][2] = {{"2", "1"}, {"3", "1"}, {"7", "7"}};
    for (std::int32_t k = 0; k < 3; ++k) {
      RouteAirData& air = *d.Route.Sections.GetAt(k)->Air.Get();
      // The third section gets the own flow method, although it carries list entries like the
      // others.
      air.FlowMethod = k < 2 ? RouteAirData::kPersonTypes : RouteAirData::kOwnFlow;
      air.AppendListEntry("office", counts[k][0], "50");
      air.AppendListEntry("lab", counts[k][1], "80");
    }
    Select(d, {0, 1, 2});
    // The rows are read only after this call, which brings the selected sections' values to the
    // page.
    d.SelectionToPageQ();
    for (int item = 0; item < 2; ++item) items.push_back(ItemTexts(d.PageQ->TypeList, item));
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(items, (std::vector<Texts>{{"office", dialog.NoChoiceText, "50"}, {"lab", "1", "80"}}))
      << "only the sections using the table count";
}

TEST_F(TypeListTest, ColumnWidthsSurviveACloseAndReopenThroughTheRegistry) {
  Put("Value.0", "");
  {
    // The first dialog has a scope of its own, so it is destroyed before the second one is built.
    PagesDialog dialog;
    dialog.whileOpen = [&](PagesDialog& d) {
      d.PageQ->TypeList.SetColumnWidth(0, 150);
      d.PageQ->TypeList.SetColumnWidth(3, 55);
      d.PageQ->ShowWindow(SW_HIDE);
    };
    EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  }
  // With the shared widths back at their defaults, 150 and 55 can come only from the registry.
  ResetWidths();  // as a module loaded anew
  std::vector<int> widths;
  PagesDialog dialog;
  dialog.whileOpen = [&](PagesDialog& d) {
    for (int k = 0; k < TypeListCtrl::kColumns; ++k) widths.push_back(d.PageQ->TypeList.GetColumnWidth(k));
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // Columns 1 and 2 were not touched and come back with their defaults of 40 and 70.
  EXPECT_EQ(widths, (std::vector<int>{150, 40, 70, 55}));
}

// A damaged width keeps the one the table had: past the 16-bit positions of the mouse messages (2147483647 would
// run the columns' edges past an int), below 0, not a whole number or no number.
TEST_F(TypeListTest, AColumnWidthIsReadOnlyAsAWholeNumberAColumnCanBeDraggedTo) {
  // 32767 is the largest width taken and 32768 the first refused. Blanks around a number and the
  // form "1e3" are accepted, as both give whole numbers. 4294967346 is 2^32 + 50: a reader that
  // wrapped at 32 bits would return 50, but the default of 70 stays.
  const struct {
    const char* stored[TypeListCtrl::kColumns];
    int widths[TypeListCtrl::kColumns];
  } cases[] = {
      {{"2147483647", "0", "-5", "32767"}, {100, 0, 70, 32767}},
      {{"150", "abc", "1.5", "32768"}, {150, 40, 70, 70}},
      {{" 120 ", "", "1e3", "4294967346"}, {120, 40, 1000, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored[0]);
    RegKeyHelper keys("Software\\Norvel\\VELMOR LT");
    ASSERT_TRUE(keys.Open("CQorRouteV"));
    for (int k = 0; k < TypeListCtrl::kColumns; ++k) {
      ASSERT_TRUE(keys.WriteString((TypeListCtrl::kWidthValue + std::to_string(k)).c_str(), c.stored[k]));
    }
    // A refused value leaves the width as it was, so without this reset the widths of the previous
    // case would show through.
    ResetWidths();
    TypeListCtrl::LoadColumnWidths();
    for (int k = 0; k < TypeListCtrl::kColumns; ++k) EXPECT_EQ(TypeListCtrl::SharedWidths()[k], c.widths[k]) << k;
  }
}

TEST_F(TypeListTest, TheSampleProfileOffersThirtyEmptyRowsAndItsKnownTypes) {
  // This replaces the path from SetUp with the sample in the source tree. The test only loads from
  // it, so nothing there is written.
  routeApp.RouteIniPath = qor::test::SourceDir() + "/samples/profile/DAT/ROUTEV.INI";
  TypeRows rows;
  rows.Load();
  // 30 is also the most rows that Load keeps, so a profile with more keys would give the same
  // count.
  EXPECT_EQ(rows.Rows.size(), 30u);
  EXPECT_EQ(rows.FirstFreeRow, 0);
  // Index 0 stands for the known types and index 2 for the known airs.
  EXPECT_FALSE(KnownValues(0).empty());
  EXPECT_FALSE(KnownValues(2).empty());
}

}  // namespace
}  // namespace qor::route::test
