/*
 * Builds small tables, runs one operation on each and reads back titles, order numbers, texts or
 * counts, so that the position of every column or row is checked along with its value. Two rules
 * return throughout: enabled columns stand before disabled ones with order numbers running from 0,
 * and an object handed over by std::move stays with the caller when the table refuses it. Columns
 * are found by ID within one table but matched by title between a table and its template. Message
 * boxes go to a scripted driver, which must be installed before the call that shows one.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "win/message_box.h"
#include "win/ui_script.h"

namespace {

using namespace qor::evaluate::test;

std::vector<std::string> Titles(const CQvDatTable& table) {
  std::vector<std::string> titles;
  for (const auto& column : table.m_columns) titles.push_back(column->m_title);
  return titles;
}

std::vector<int> Orders(const CQvDatTable& table) {
  std::vector<int> orders;
  for (const auto& column : table.m_columns) orders.push_back(column->m_order);
  return orders;
}

TEST(Table, NewTable) {
  CQvDatTable table("Pipes");
  EXPECT_EQ(table.m_title, "Pipes");
  EXPECT_EQ(table.m_filterMask, "*");
  EXPECT_EQ(table.m_separator, ", ");
  EXPECT_EQ(table.GetColumnCount(), 0);
  EXPECT_EQ(table.GetItemCount(), 0);
  EXPECT_EQ(table.m_sort.GetSortCount(), 0);
  EXPECT_EQ(table.m_sort.m_table, &table);
  // No column has ID 4. The getter answers 0 and also clears the stored ID, so reading it can
  // change the table.
  table.m_sortByColumnID = 4;
  EXPECT_EQ(table.GetSortByColumnID(), 0u);
  EXPECT_EQ(table.m_sortByColumnID, 0u);
  EXPECT_EQ(table.GetColumn(0), nullptr);
  EXPECT_EQ(table.GetItem(-1), nullptr);
  EXPECT_EQ(table.m_sort.GetSort(0), nullptr);
}

TEST(Table, NewColumnIDs) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "a"}, {2, "b"}, {5001, "u1"}, {5003, "u3"}});
  // User columns are numbered from 5001, and the first gap is filled: 5001 and 5003 are taken, so
  // 5002 comes next, not 5004. The other columns have 1 and 2, which gives 3.
  EXPECT_EQ(table.GenerateNewColumnID(true), 5002u);
  EXPECT_EQ(table.GenerateNewColumnID(false), 3u);
}

TEST(Table, OrderNumbersPutEnabledColumnsFirst) {
  CQvDatTable table("t");
  // Enabled columns come first, then the order number decides, and equal numbers keep their place
  // in the list: threeA, threeB, zero, five. The columns are pushed straight into m_columns, so
  // the duplicate 3 and the gaps remain until checkColumnsOrder renumbers them.
  const struct {
    const char* title;
    int order;
    bool enabled;
  } columns[] = {{"five", 5, false}, {"threeA", 3, true}, {"threeB", 3, true}, {"zero", 0, false}};
  unsigned id = 1;
  for (const auto& c : columns) {
    auto column = std::make_unique<CQvDatTableColumn>(id++, 0);
    column->m_title = c.title;
    column->m_order = c.order;
    column->m_enabled = c.enabled;
    table.m_columns.push_back(std::move(column));
  }
  table.checkColumnsOrder();
  EXPECT_EQ(Titles(table), (std::vector<std::string>{"threeA", "threeB", "zero", "five"}));
  EXPECT_EQ(Orders(table), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Table, AddingColumnsRefusesBadIDsWithAMessage) {
  CQvDatTable table("t");
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scoped(driver);
  auto zero = std::make_unique<CQvDatTableColumn>(0, 0);
  // std::move only offers the column. A refusing AddColumn leaves the pointer filled, so the
  // caller still owns the object and can correct it or let it go.
  EXPECT_FALSE(table.AddColumn(std::move(zero)));
  EXPECT_NE(zero, nullptr);  // still the caller's

  ASSERT_NE(AddColumn(table, {7, "a"}), nullptr);
  auto duplicate = std::make_unique<CQvDatTableColumn>(7, 0);
  EXPECT_FALSE(table.AddColumnNoOrder(std::move(duplicate)));
  EXPECT_NE(duplicate, nullptr);

  // A warning box with no owner and only OK for each.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u) << driver.TranscriptText();
  // A hex escape takes in every hex digit that follows it. Here a space or a 't' ends each one;
  // with a letter from a to f next, the literal would have to be split.
  const char* texts[] = {"Error\nID sloupce nesm\xED b\xFDt 0",
                         "Error\nID sloupce ji\x9E v t\xE9to tabulce existuje!"};
  for (int i = 0; i < 2; ++i) {
    const qor::win::MessageBoxRecord& box = driver.MessageBoxes()[static_cast<size_t>(i)];
    EXPECT_EQ(box.caption, "CQvDatTable::AddColumn");
    EXPECT_EQ(box.text, texts[i]);
    EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
  }

  auto atEnd = std::make_unique<CQvDatTableColumn>(8, 0);
  EXPECT_FALSE(table.InsertAtColumn(1, std::move(atEnd)));  // index equal to the count: refused silently
  EXPECT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_NE(atEnd, nullptr);
  EXPECT_FALSE(table.AddColumn(nullptr));
  EXPECT_EQ(table.GetColumnCount(), 1);
}

TEST(Table, InsertedColumnEndsLastAmongItsEnabledState) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "a"}, {2, "b"}});
  table.GetPtrFromColumnID(2)->m_enabled = false;
  table.checkColumnsOrder();
  auto column = std::make_unique<CQvDatTableColumn>(3, 0);
  column->m_title = "c";
  // The index does not fix the final place: c is asked for at 0 but lands at 1, behind the enabled
  // a and before the disabled b.
  ASSERT_TRUE(table.InsertAtColumn(0, std::move(column)));
  EXPECT_EQ(Titles(table), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(Orders(table), (std::vector<int>{0, 1, 2}));
}

TEST(Table, IndexOperationsIgnoreIndexesOutsideTheList) {
  CQvDatTable table("t");
  AddItem(table, {{1, "a"}});
  AddItem(table, {{1, "b"}});
  table.SwitchItem(0, 2);
  table.SwitchItem(-1, 0);
  table.RemoveAtItem(2);
  table.RemoveAtChart(0);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"a", "b"}));
  table.SwitchItem(0, 1);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"b", "a"}));
  auto item = MakeItem({{1, "c"}});
  // For items too an index equal to the count is refused. The item is not consumed by that, which
  // is why the next line can insert the same pointer.
  EXPECT_FALSE(table.InsertAtItem(2, std::move(item)));
  EXPECT_TRUE(table.InsertAtItem(1, std::move(item)));
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"b", "c", "a"}));
  table.AddChart(nullptr);
  EXPECT_EQ(table.GetChartCount(), 0);
}

TEST(Table, SortColumnMustBeEnabled) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "a"}, {2, "b"}});
  table.GetPtrFromColumnID(1)->m_enabled = false;
  table.SetSortByColumnID(1);
  EXPECT_EQ(table.m_sortByColumnID, 0u);
  table.SetSortByColumnID(2);
  EXPECT_EQ(table.GetSortByColumnID(), 2u);
  table.GetPtrFromColumnID(2)->m_enabled = false;
  // The getter looks at the column's state again, so a sort column disabled after it was set reads
  // as none.
  EXPECT_EQ(table.GetSortByColumnID(), 0u);
}

// The two tables use different IDs for the same titles, so a setting can only arrive by title.
// Note is missing from the template, and Size is disabled there.
class TemplateTable : public testing::Test {
 protected:
  void SetUp() override {
    AddColumns(table_, {{1, "Name"}, {2, "Size"}, {3, "Length"}, {4, "Note"}});
    table_.m_sortByColumnID = 3;
    AddColumns(templ_, {{10, "Length"}, {11, "Name"}, {12, "Size"}});
    templ_.GetPtrFromStrTitle("Size")->m_enabled = false;
    templ_.GetPtrFromStrTitle("Length")->m_caption = "Length [m]";
    templ_.m_filterMask = "VPH*";
    templ_.m_separator = "\n";
    templ_.m_tableKind = 2;
  }
  CQvDatTable table_{"t"};
  CQvDatTable templ_{"t"};
};

TEST_F(TemplateTable, AppliesColumnsOrderFormatAndSettings) {
  // ID 11 is the template's Name; the table must store its own ID for that title, which is 1. IDs
  // of the table's columns do not change, so its cells still find their columns.
  templ_.m_sortByColumnID = 11;
  ASSERT_TRUE(table_.SetTemplateFrom(&templ_));
  // Note is new to the template, not hidden by it: it stays shown, after the template's shown columns.
  EXPECT_EQ(Titles(table_), (std::vector<std::string>{"Length", "Name", "Note", "Size"}));
  EXPECT_TRUE(table_.GetPtrFromStrTitle("Length")->m_enabled);
  EXPECT_FALSE(table_.GetPtrFromStrTitle("Size")->m_enabled);
  EXPECT_TRUE(table_.GetPtrFromStrTitle("Note")->m_enabled);
  EXPECT_EQ(table_.GetPtrFromStrTitle("Length")->m_caption, "Length [m]");
  EXPECT_EQ(table_.m_sortByColumnID, 1u);
  EXPECT_EQ(table_.m_filterMask, "VPH*");
  EXPECT_EQ(table_.m_separator, "\n");
  EXPECT_EQ(table_.m_tableKind, 0);  // not a template setting
  EXPECT_EQ(table_.GetPtrFromStrTitle("Length")->GetColumnID(), 3u);
}

TEST_F(TemplateTable, DisabledSortColumnKeepsTheFormerOne) {
  templ_.m_sortByColumnID = 12;  // "Size", disabled by the template
  table_.SetTemplateFrom(&templ_);
  EXPECT_EQ(table_.m_sortByColumnID, 3u);
}

TEST_F(TemplateTable, NoSortColumnClearsItUnlessAColumnHasAnEmptyTitle) {
  templ_.m_sortByColumnID = 0;
  CQvDatTable copy(table_);
  table_.SetTemplateFrom(&templ_);
  EXPECT_EQ(table_.m_sortByColumnID, 0u);
  // With no sort column the title to look for is empty, and now both tables have a column with an
  // empty title. The copy, made before the first template was applied, therefore ends up sorting
  // by its own column 9.
  AddColumn(templ_, {13, ""});
  AddColumn(copy, {9, ""});
  copy.SetTemplateFrom(&templ_);
  EXPECT_EQ(copy.m_sortByColumnID, 9u);
  EXPECT_FALSE(copy.SetTemplateFrom(nullptr));
  EXPECT_TRUE(copy.SetTemplateFrom(&copy));
  EXPECT_TRUE(copy.GetPtrFromStrTitle("Length")->m_enabled);
}

TEST(Table, LintelFilterNumbers) {
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("QV_LINTEL_STEEL_C"), 1);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("QV_LINTEL_STEEL"), 1);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("QV_LINTEL_PREFA"), 2);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("QV_LINTEL_STRU"), 3);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("qv_lintel_steel"), -1);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum("QV_LINTEL_ALL"), -1);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum(""), -1);
  EXPECT_EQ(CQvDatTable::GetLintelFilterNum(nullptr), -1);
}

TEST(Table, ChartsCompareByTheirFirstText) {
  // Only the first text counts and its case matters; the other texts and numbers may differ.
  EXPECT_TRUE(CQvDatChart("a", "b", "c", "d", 1, 2, 3) == CQvDatChart("a", "x", "y", "z", 4, 5, 6));
  EXPECT_FALSE(CQvDatChart("a", "", "", "", 0, 0, 0) == CQvDatChart("A", "", "", "", 0, 0, 0));
}

TEST(Table, CopyOwnsItsSortAndSortsByItsOwnColumns) {
  auto source = std::make_unique<CQvDatTable>("t");
  AddColumn(*source, {1, "Name"});
  source->m_sort.SetDefault();
  AddItem(*source, {{1, "b"}});
  AddItem(*source, {{1, "a"}});
  source->AddChart(std::make_unique<CQvDatChart>("c", "", "", "", 0, 0, 0));
  CQvDatTable copy(*source);
  EXPECT_EQ(copy.m_sort.m_table, &copy);
  ASSERT_EQ(copy.m_sort.GetSortCount(), 1);
  EXPECT_NE(copy.GetItem(0), source->GetItem(0));
  // The source is destroyed before the copy sorts. Items shared with it, or a sort still pointing
  // to it, would now be read from freed memory.
  source.reset();
  copy.SortTableItems(false);
  EXPECT_EQ(Texts(copy, 1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copy.GetChart(0)->m_str1, "c");
  CQvDatTable assigned("other");
  assigned = copy;
  EXPECT_EQ(assigned.m_sort.m_table, &assigned);
  const CQvDatTable& self = assigned;  // self-assignment, through a reference
  // An assignment that emptied its lists before copying would leave no items here.
  assigned = self;
  EXPECT_EQ(assigned.GetItemCount(), 2);
}

TEST(Table, SetDefaultKeepsNamesAndLists) {
  CQvDatTable table("t");
  AddColumn(table, {1, "a"});
  table.m_templatePath = "C:\\x.ttab";
  table.m_filterMask = "A*";
  table.m_tableKind = 20;
  table.m_indexSequenceTab = 4;
  table.SetDefault();
  EXPECT_EQ(table.m_filterMask, "*");
  EXPECT_EQ(table.m_tableKind, 0);
  EXPECT_EQ(table.m_templatePath, "C:\\x.ttab");
  EXPECT_EQ(table.m_indexSequenceTab, 4);
  ASSERT_EQ(table.m_sort.GetSortCount(), 1);
  EXPECT_EQ(table.m_sort.GetSort(0)->m_columnID, 1u);
}

TEST(Table, Counts) {
  CQvDatTable table("t");
  CQvDatTableItem* a = AddItem(table, {});
  AddSubItem(*a, {});
  CQvDatTableItem* b = AddSubItem(*a, {});
  AddSubItem(*b, {});
  AddSubItem(*b, {});
  AddItem(table, {});
  EXPECT_EQ(table.GetAllItemCount_QOR(), 2);
  EXPECT_EQ(table.GetAllItemCount_Ceiling(), 2);
  // The tree has six items on three levels: two at the top, two under a with b among them, and two
  // under b. The result 4 is thus not the sum of all levels.
  EXPECT_EQ(table.GetAllItemCount(), 4);
  EXPECT_TRUE(table.isUpCellExist(5, b->GetSubItem(0)) == false);
  EXPECT_FALSE(table.isUpCellExist(5, nullptr));
}

TEST(Table, TemplatePathMasks) {
  // The folder is compared without regard to case and replaced by '?', while the rest keeps its
  // own case. Put before another folder, as below, the same mask leads to the template there, so
  // stored paths survive a move of the folder.
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("C:\\DATA\\Template\\a.ttab", "c:\\data\\template\\"), "?a.ttab");
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("D:\\other\\a.ttab", "c:\\data\\template\\"), "D:\\other\\a.ttab");
  // An empty folder is the start of any path, so the mask is added in front; an empty path still
  // stays empty.
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("x.ttab", ""), "?x.ttab");
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("", "c:\\"), "");
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("c:", "c:\\data\\"), "c:");
  EXPECT_EQ(CQvDatTable::convertPathMaskToFull("?a.ttab", "D:\\X\\Template\\"), "D:\\X\\Template\\a.ttab");
  EXPECT_EQ(CQvDatTable::convertPathMaskToFull("E:\\a.ttab", "D:\\X\\"), "E:\\a.ttab");
  EXPECT_EQ(CQvDatTable::convertPathMaskToFull(nullptr, "D:\\X\\"), "");
}

TEST(Table, UserColumns) {
  CQvDatTable table("t");
  AddColumn(table, {1, "Name"});
  EXPECT_EQ(table.AddUserColumn(""), nullptr);
  EXPECT_EQ(table.AddUserColumn(nullptr), nullptr);
  EXPECT_EQ(table.AddUserColumn("Cost$$"), nullptr) << "a template could not carry the title";
  EXPECT_EQ(table.AddUserColumn("Name"), table.GetPtrFromColumnID(1));
  CQvDatTableColumn* note = table.AddUserColumn("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetColumnID(), 5001u);
  EXPECT_EQ(note->m_columnType, T::colUser);
  EXPECT_EQ(note->m_caption, "Note");
  AddItem(table, {{1, "a"}, {5001, "note"}});
  table.RemoveUserColumn(table.GetPtrFromColumnID(1));  // not a user column
  EXPECT_EQ(table.GetColumnCount(), 2);
  table.RemoveUserColumn(note);
  EXPECT_EQ(table.GetColumnCount(), 1);
  // The cells go with the column. Free user IDs are given out again, and a later column with 5001
  // would otherwise show the old texts.
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(5001), nullptr);

  // Without the resource library the base text is empty: " 1", " 2", ...
  table.AddUserColumn(" 1");
  table.AddUserColumn(" 2");
  // The empty base text leaves only the space and the number. 1 and 2 are in use as titles, so 3
  // is the first free one.
  EXPECT_EQ(table.GetNewUserColumnName(), " 3");
}

TEST(Table, SubItemFilterKeys) {
  CQvDatTable table("t");
  table.m_lintelFilter = "QV_LINTEL_PREFA";
  table.m_kindFilter = 101;
  // The kind of evaluation picks the source of the key: lintels translate the filter name, here to
  // 2, both ceiling kinds hand on m_kindFilter as it is, and bubbles have no such filter and get
  // -1.
  EXPECT_EQ(table.GetSubItemFilterKey(T::evalLintels), 2);
  EXPECT_EQ(table.GetSubItemFilterKey(T::evalCeiling6), 101);
  EXPECT_EQ(table.GetSubItemFilterKey(T::evalCeiling9), 101);
  EXPECT_EQ(table.GetSubItemFilterKey(T::evalBubbles), -1);
}

}  // namespace
