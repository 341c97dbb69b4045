// Table operations over a fixture of a few hundred items, and the column steps of the pipeline.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

// A cell carries the ID of its column, so these numbers serve for both. The enum is unscoped so
// that its names pass as unsigned IDs without a cast.
enum : unsigned { kName = 1, kSize = 2, kCount = 3, kLength = 4, kMaterial = 5, kNote = 6 };

// 360 pipe rows over 24 distinct (name, size) pairs, with counts and lengths that tell the rows apart.
CQvDatTable PipeTable() {
  CQvDatTable table("pipes");
  AddColumns(table, {{kName, "Name"},
                     {kSize, "Size"},
                     {kCount, "Count", T::colCount, T::cellInt},
                     {kLength, "Length", T::colQuantityAdded, T::cellReal},
                     {kMaterial, "Material"},
                     {kNote, "Note"}});
  const char* names[] = {"Pipe", "Elbow", "Tee", "Valve"};
  const char* sizes[] = {"DN15", "DN20", "DN25", "DN32", "DN40", "DN50"};
  for (int i = 0; i < 360; ++i) {
    // 7 and 24 share no factor, so 24 successive rows visit all 24 pairs and each pair gets 360 /
    // 24 = 15 rows. The pairs first appear as 0, 7, 14, 21, 4, an order that sorting by name or
    // size would not give, so the merge test can see whether first rows keep their place.
    const int pair = (i * 7) % 24;
    // Row 1 has pair 7: 7 / 6 picks "Elbow", 7 % 6 picks "DN20". Rows of one pair lie 24 apart, so
    // they share one count while their lengths run through all five values: a group sums to 15, 30
    // or 45 pieces and to a length of 7.5.
    AddItem(table, {{kName, names[pair / 6]},
                    {kSize, sizes[pair % 6]},
                    {kCount, 1 + i % 3},
                    {kLength, 0.25 * (i % 5)},
                    {kMaterial, "steel"},
                    {kNote, ""}});
  }
  return table;
}

TEST(TableOperations, MergingSumsEveryGroupOfAFewHundredRows) {
  CQvDatTable table = PipeTable();
  std::map<std::pair<std::string, std::string>, std::pair<int, double>> expected;
  std::vector<std::pair<std::string, std::string>> firstSeen;
  for (const auto& item : table.m_items) {
    const auto key = std::make_pair(item->GetCellFromID(kName)->GetCellStr(), item->GetCellFromID(kSize)->GetCellStr());
    // Must come before the sums below: operator[] inserts a missing key, after which no key would
    // look new and firstSeen would stay empty.
    if (!expected.contains(key)) firstSeen.push_back(key);
    expected[key].first += item->GetCellFromID(kCount)->GetCellInt();
    expected[key].second += item->GetCellFromID(kLength)->GetCellReal();
  }
  table.MergeItems(false);
  // Stops the test on a wrong count, since the loop uses the row number as an index into the 24
  // entries of firstSeen.
  ASSERT_EQ(table.GetItemCount(), 24);
  for (int i = 0; i < table.GetItemCount(); ++i) {
    const CQvDatTableItem* item = table.GetItem(i);
    const auto key = std::make_pair(item->GetCellFromID(kName)->GetCellStr(), item->GetCellFromID(kSize)->GetCellStr());
    EXPECT_EQ(key, firstSeen[static_cast<size_t>(i)]);  // the first of each group stays in its place
    EXPECT_EQ(item->GetCellFromID(kCount)->GetCellInt(), expected[key].first);
    EXPECT_DOUBLE_EQ(item->GetCellFromID(kLength)->GetCellReal(), expected[key].second);
  }
  // Merging again changes nothing.
  table.MergeItems(false);
  EXPECT_EQ(table.GetItemCount(), 24);
}

TEST(TableOperations, SortAfterMergeAndFlatCopy) {
  CQvDatTable table = PipeTable();
  // After the merge no two rows share both size and name, so the two sort levels order the rows
  // strictly and each neighbouring pair can be expected to compare as -1.
  table.MergeItems(false);
  table.m_sort.RemoveAll();
  // The order of the calls ranks the levels: size decides first, name only between equal sizes.
  // All four names have a DN50 row, and Elbow is the first of them by alphabet.
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kSize, CQvDatSortItem::sortDescending));
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kName, CQvDatSortItem::sortAscending));
  table.SortTableItems(false);
  for (int i = 1; i < table.GetItemCount(); ++i) {
    EXPECT_EQ(CQvDatTable::compareTableItems(table.GetItem(i - 1), table.GetItem(i), &table, false), -1);
  }
  EXPECT_EQ(Texts(table, kSize).front(), "DN50");
  EXPECT_EQ(Texts(table, kName).front(), "Elbow");

  CQvDatTable flat;
  flat.createSimpleTableFrom(table);
  EXPECT_EQ(flat.m_name, "pipes");
  EXPECT_EQ(flat.GetColumnCount(), table.GetColumnCount());
  EXPECT_EQ(Texts(flat, kSize), Texts(table, kSize));
  // The sort points back to its table. With the source's pointer the flat copy would sort by
  // another table's columns, and by freed memory once that table is gone.
  EXPECT_EQ(flat.m_sort.m_table, &flat);
}

TEST(TableOperations, CaseHideAndSequenceOverEveryRow) {
  CQvDatTable table = PipeTable();
  table.GetPtrFromColumnID(kMaterial)->m_enabled = false;
  table.setCharCaseTypeData(T::caseUpper);
  EXPECT_EQ(Texts(table, kName)[0], "PIPE");
  EXPECT_EQ(Texts(table, kMaterial)[0], "steel");  // disabled columns keep their case
  table.m_hideEmptyColumns = true;
  // No row has a cell for Remark, while Note has an empty text in each. Neither has content, yet
  // only Note may be hidden.
  table.AddUserColumn("Remark");
  table.HideEmptyColumns();
  EXPECT_FALSE(table.GetPtrFromColumnID(kNote)->m_enabled);
  EXPECT_TRUE(table.GetPtrFromColumnID(kName)->m_enabled);
  EXPECT_TRUE(table.GetPtrFromStrTitle("Remark")->m_enabled);  // user columns are never hidden
  table.SetIndexSequenceTab(4);
  EXPECT_EQ(table.GetItem(359)->m_indexSequenceTab, 4);
  // The mark belongs to the cell. Row 0 starts with length 0.25 * 0 and stays at zero, the 10.0 is
  // not put in its place; row 1 is unmarked and keeps 0.25 * 1.
  table.GetItem(0)->GetCellFromID(kLength)->m_lenAdditional = true;
  table.CalculateLenAdditional(10.0);
  EXPECT_DOUBLE_EQ(table.GetItem(0)->GetCellFromID(kLength)->GetCellReal(), 0.0);
  EXPECT_DOUBLE_EQ(table.GetItem(1)->GetCellFromID(kLength)->GetCellReal(), 0.25);
}

// Of the columns sharing a merge name, the first takes the joined texts and the name as its
// caption; the others are disabled but stay in the table. Sub-rows are joined in the same way as
// rows.
TEST(TableOperations, JoiningMergedColumns) {
  CQvDatTable table("walls");
  AddColumns(table, {{1, "Wall"}, {2, "Material"}, {3, "Finish"}, {4, "Never", T::colNeverJoined}});
  for (unsigned id : {1u, 2u, 3u, 4u}) table.GetPtrFromColumnID(id)->m_mergeName = "Layers";
  // Texts are trimmed and empty ones dropped together with their separator, so "Wall ", "  brick"
  // and "" give "Wall, brick". In the next row the first text is empty and the result starts with
  // "stone", not with a comma.
  AddItem(table, {{1, "Wall "}, {2, "  brick"}, {3, ""}, {4, "kept"}});
  AddItem(table, {{1, ""}, {2, "stone"}, {3, "plaster"}});
  CQvDatTableItem* nested = AddItem(table, {});
  AddSubItem(*nested, {{1, "A"}, {2, "b"}});
  table.MergeColumns();
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"Wall, brick", "stone, plaster", ""}));
  EXPECT_EQ(nested->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "A, b");
  EXPECT_EQ(table.GetPtrFromColumnID(1)->m_caption, "Layers");
  EXPECT_FALSE(table.GetPtrFromColumnID(2)->m_enabled);
  EXPECT_FALSE(table.GetPtrFromColumnID(3)->m_enabled);
  EXPECT_TRUE(table.GetPtrFromColumnID(4)->m_enabled);
}

// A key an item lacks reads as the empty text when columns are joined too: M-2 (_PN 10, no _DN) shows "10" under
// "DN/PN" as M-3 (_DN held empty, _PN 10) does, and M-4 (_DN 15, _PN 6) "15, 6"; an item holding neither gets no
// cell.
TEST(TableOperations, JoiningReadsAMissingLeaderAsEmpty) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "ID"}, {2, "_DN"}, {3, "_PN"}});
  for (unsigned id : {2u, 3u}) table.GetPtrFromColumnID(id)->m_mergeName = "DN/PN";
  AddItem(table, {{1, "M-2"}, {3, "10"}});
  AddItem(table, {{1, "M-3"}, {2, ""}, {3, "10"}});
  AddItem(table, {{1, "M-4"}, {2, "15"}, {3, "6"}});
  CQvDatTableItem* none = AddItem(table, {{1, "M-5"}});
  table.MergeColumns();
  EXPECT_EQ(Texts(table, 2), (std::vector<std::string>{"10", "10", "15, 6", ""}));
  // Texts gives "" for a missing cell as well as for an empty one, so only looking up the cell
  // shows that none was created.
  EXPECT_EQ(none->GetCellFromID(2), nullptr);
  EXPECT_FALSE(table.GetPtrFromColumnID(3)->m_enabled);
}

TEST(TableOperations, JoiningBySpace) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "A", T::colJoinedBySpace}, {2, "B", T::colJoinedBySpace}});
  for (unsigned id : {1u, 2u}) table.GetPtrFromColumnID(id)->m_mergeName = "AB";
  table.m_joinBySpace = true;
  AddItem(table, {{1, "x"}, {2, "y"}});
  table.MergeColumns();
  EXPECT_EQ(Texts(table, 1)[0], "x y");
}

TEST(TableOperations, JoiningByLeader) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Lead"}, {2, "Follow"}, {3, "Other"}});
  table.GetPtrFromColumnID(1)->m_mergeLeaderID = 1;
  table.GetPtrFromColumnID(2)->m_mergeLeaderID = 1;
  AddItem(table, {{1, "a"}, {2, "b"}, {3, "c"}});
  AddItem(table, {{1, ""}, {2, "b"}});
  table.MergeColumns_old();
  EXPECT_EQ(Texts(table, 1)[0], "a");  // only with the leader switch
  table.m_mergeByLeader = true;
  // The call without the switch left the rows alone, so the same table can be used again. In the
  // second row the leader is empty and takes "b" without a separator.
  table.MergeColumns_old();
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"a, b", "b"}));
  EXPECT_FALSE(table.GetPtrFromColumnID(2)->m_enabled);
  EXPECT_TRUE(table.GetPtrFromColumnID(3)->m_enabled);
}

TEST(TableOperations, GroupedColumnsMoveTogether) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Name"},
                     {2, "Count", T::colCount, T::cellInt},
                     {3, "Note"},
                     {4, "2. NP", 0, T::cellInt, 15},
                     {5, "", 0, T::cellInt, 15},
                     {6, "1. NP", 0, T::cellInt, 15}});
  for (unsigned id : {2u, 4u, 5u, 6u}) table.GetPtrFromColumnID(id)->m_groupName = "Floors";
  // The group gathers at the place of its first member, Count, and Note, which stood between the
  // members, moves behind them.
  table.approximationGroupColumns();
  std::vector<std::string> titles;
  for (const auto& column : table.m_columns) titles.push_back(column->m_title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Name", "1. NP", "2. NP", "???", "Count", "Note"}));
  EXPECT_EQ(table.GetPtrFromColumnID(5)->m_caption, "???");
}

TEST(TableOperations, UnitsIntoCaptionsOrAUnitRow) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Area", 0, T::cellReal}, {2, "Name"}});
  CQvDatTableColumn* area = table.GetPtrFromColumnID(1);
  area->AddColumnUnits(T::unitSquareMetre);
  area->SetColumnUnit(T::unitSquareMetre);
  AddItem(table, {{1, 1.0}, {2, "x"}});
  // Copied before the first call, which writes into the captions. The copy has its own columns:
  // area still points into the first table, so the copy's column is looked up by ID below.
  CQvDatTable rowTable(table);
  table.addUnitStrToColumn();
  EXPECT_EQ(area->m_caption, "Area [|[2]");
  EXPECT_EQ(table.GetItemCount(), 1);
  // For this kind the units go into a row added at the end, with an empty text for a column
  // without a unit, and the captions stay plain.
  rowTable.m_tableKind = 20;
  rowTable.addUnitStrToColumn();
  ASSERT_EQ(rowTable.GetItemCount(), 2);
  EXPECT_EQ(Texts(rowTable, 1)[1], "[|[2]");
  EXPECT_EQ(Texts(rowTable, 2)[1], "");
  EXPECT_EQ(rowTable.GetPtrFromColumnID(1)->m_caption, "Area");
}

TEST(TableOperations, CoordinatesOfMarkerPoints) {
  CQvDatTable table("points");
  AddColumns(table, {{1, "X", 0, T::cellReal, 202}, {2, "Y", 0, T::cellReal, 203}});
  for (int i = 0; i < 200; ++i) AddItem(table, {{1, 12.5 + i}, {2, -3.0}});
  // Nothing happens until the switch is set; then both coordinates change sign. That is exact in
  // floating point, so the values are compared without a tolerance.
  table.SetCoordinateMultiply();
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(1)->GetCellReal(), 12.5);
  table.m_coordinateMultiply = true;
  table.SetCoordinateMultiply();
  EXPECT_EQ(table.GetItem(0)->GetCellFromID(1)->GetCellReal(), -12.5);
  EXPECT_EQ(table.GetItem(199)->GetCellFromID(2)->GetCellReal(), 3.0);
}

// The columns cover the ways pairing treats a value: the key, one kept on the parent, one without
// a flag that goes by whether both sides are equal, and one kept on the sub-rows. Each test gets a
// new fixture object and adds its own rows.
class BubblePairs : public testing::Test {
 protected:
  void SetUp() override {
    AddColumns(table_, {{1, "Key", 0, T::cellText, T::colExFilter},
                        {2, "Type", 0, T::cellText, T::colExStaysOnParent},
                        {3, "Width"},
                        {4, "Count", 0, T::cellInt, T::colExStaysOnSubRows}});
  }
  CQvDatTable table_{"bubbles"};
};

TEST_F(BubblePairs, LeftAndRightItemsBecomeTwoSubRows) {
  // Keys pair when the parts before the slash are equal regardless of case and the letters after
  // it name opposite sides, here "R" and "l". X names no side and stays a plain row. The right
  // side comes first, so the sub-rows are seen to follow row order, not side.
  AddItem(table_, {{1, "B1/R"}, {2, "door"}, {3, "90"}, {4, 1}});
  AddItem(table_, {{1, "X"}, {2, "window"}});
  AddItem(table_, {{1, "b1/l"}, {2, "door"}, {3, "90"}, {4, 2}});
  table_.AssociateBubleItemsLR();
  ASSERT_EQ(table_.GetItemCount(), 2);
  const CQvDatTableItem* pair = table_.GetItem(0);
  ASSERT_EQ(pair->GetSubItemCount(), 2);
  // Equal values stay on the parent row, differing ones and the counts on the two sub-rows, the earlier first.
  EXPECT_EQ(pair->GetCellFromID(2)->GetCellStr(), "door");
  EXPECT_EQ(pair->GetCellFromID(3)->GetCellStr(), "90");
  EXPECT_EQ(pair->GetCellFromID(1), nullptr);
  EXPECT_EQ(pair->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "B1/R");
  EXPECT_EQ(pair->GetSubItem(1)->GetCellFromID(1)->GetCellStr(), "b1/l");
  EXPECT_EQ(pair->GetSubItem(1)->GetCellFromID(4)->GetCellInt(), 2);
  EXPECT_EQ(pair->GetSubItem(0)->GetCellFromID(2), nullptr);
  EXPECT_EQ(table_.GetItem(1)->GetCellFromID(1)->GetCellStr(), "X");
}

// A summed column (a count of column type 2, a length of type 1, any column with the sum flag) is never shown once
// for both sides, even where the two are equal: each side's row keeps its number, so that the rows and the sum row
// count both. O1/L and O1/P, 2 pieces and 2.5 m each: 2 + 2 pieces, 2.5 + 2.5 m on the two rows; none on the pair's.
TEST(BubblePairsSummed, EqualNumbersStayOnBothSides) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "ID", 0, T::cellText, T::colExFilter}, {2, "Count", T::colCount, T::cellInt},
                     {3, "Length", T::colQuantity, T::cellReal}, {4, "Note", 0, T::cellText}});
  AddItem(table, {{1, "O1/L"}, {2, 2}, {3, 2.5}, {4, "x"}});
  AddItem(table, {{1, "O1/P"}, {2, 2}, {3, 2.5}, {4, "x"}});
  // The flag alone makes this text column a summed one. Without it the equal notes would move up
  // to the parent, as the equal widths do in the test above.
  table.GetPtrFromColumnID(4)->m_sum = true;
  table.AssociateBubleItemsLR();
  ASSERT_EQ(table.GetItemCount(), 1);
  const CQvDatTableItem* pair = table.GetItem(0);
  ASSERT_EQ(pair->GetSubItemCount(), 2);
  for (unsigned int column : {2u, 3u, 4u}) EXPECT_EQ(pair->GetCellFromID(column), nullptr) << column;
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(pair->GetSubItem(side)->GetCellFromID(2)->GetCellInt(), 2);
    EXPECT_DOUBLE_EQ(pair->GetSubItem(side)->GetCellFromID(3)->GetCellReal(), 2.5);
    EXPECT_EQ(pair->GetSubItem(side)->GetCellFromID(4)->GetCellStr(), "x");
  }
}

TEST_F(BubblePairs, PairingWithSubItemsFailsAndChangesNothing) {
  CQvDatTableItem* left = AddItem(table_, {{1, "B2/L"}});
  CQvDatTableItem* right = AddItem(table_, {{1, "B2/P"}});
  AddSubItem(*right, {{3, "x"}});
  // The right item already has a sub-row, so the pair is refused. That has to be decided before a
  // cell is moved, or the left item would have lost its key.
  EXPECT_FALSE(table_.AssociateBubleItemsLR(left, right));
  table_.AssociateBubleItemsLR();
  EXPECT_EQ(table_.GetItemCount(), 2);
  EXPECT_EQ(left->GetCellCount(), 1);
  EXPECT_EQ(right->GetSubItemCount(), 1);
}

TEST_F(BubblePairs, ManyPairsAmongManyItems) {
  for (int i = 0; i < 150; ++i) {
    const std::string key = std::to_string(i);
    std::string left(1, 'B'), right(1, 'B');
    left.append(key).append("/L");
    // Odd numbers end in /R and even ones in /P, and both pair with /L. B1, B10 and B100 begin
    // alike, so a comparison of only the start of the keys would join wrong rows.
    right.append(key).append(i % 2 ? "/R" : "/P");
    AddItem(table_, {{1, left.c_str()}, {2, "door"}, {4, i}});
    AddItem(table_, {{1, right.c_str()}, {2, "door"}, {4, i}});
  }
  table_.AssociateBubleItemsLR();
  ASSERT_EQ(table_.GetItemCount(), 150);
  for (const auto& item : table_.m_items) EXPECT_EQ(item->GetSubItemCount(), 2);
}

TEST(TableOperations, EnablingColumnsNoTemplateCovered) {
  CQvDatTable table("bubbles");
  AddColumns(table, {{1, "Key", 0, T::cellText, 1}, {2, "Second", 0, T::cellText, 17}, {3, "Extra"}, {4, "Unused"}});
  table.GetPtrFromColumnID(3)->m_noTemplate = true;
  table.GetPtrFromColumnID(4)->m_noTemplate = true;
  // The mask is applied to Key: B1 passes and C1 does not, although Second fits it in both rows.
  // Extra thus has a value in a row that is shown, Unused only in one that is filtered out.
  AddItem(table, {{1, "B1"}, {2, "B*"}, {3, "value"}});
  AddItem(table, {{1, "C1"}, {2, "B*"}, {4, "filtered out"}});
  table.m_filterMask = "B*";
  CQvDatItemsEvaluate bubbles(T::evalBubbles, "V", "R\\", "", "C:\\", "", "");
  table.SetEnableColumnWithoutTemplate(&bubbles);
  EXPECT_TRUE(table.GetPtrFromColumnID(3)->m_enabled);  // new to the template: shown as it was
  EXPECT_TRUE(table.GetPtrFromColumnID(4)->m_enabled);
  // From here content decides on the columns marked m_noTemplate, and a cell in a filtered-out row
  // does not count as content.
  table.m_enableByContent = true;
  table.SetEnableColumnWithoutTemplate(&bubbles);
  EXPECT_TRUE(table.GetPtrFromColumnID(3)->m_enabled);
  EXPECT_FALSE(table.GetPtrFromColumnID(4)->m_enabled);
  EXPECT_TRUE(table.GetPtrFromColumnID(1)->m_enabled);
}

}  // namespace
