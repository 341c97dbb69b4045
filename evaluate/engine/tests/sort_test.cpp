/*
 * Checks the sort of CQvDatTable from the bottom up: first the three-way comparison of two texts,
 * then that of two cells, then whole tables run through SortTableItems. The table tests build
 * their rows with the fixture's helpers, set the levels in m_sort, sort, and read the order back
 * from the table. Rows are shuffled with fixed seeds where the result must not depend on the input
 * order. The last test runs two sorts at once on separate copies and compares them with results
 * made on one thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;

// One pair of texts with the split switch and the result expected for a against b. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct StringCase {
  const char* name;
  const char* a;
  const char* b;
  bool split;
  int expected;
};

class CompareStrings : public testing::TestWithParam<StringCase> {};

TEST_P(CompareStrings, ThreeWay) {
  const StringCase& c = GetParam();
  EXPECT_EQ(CQvDatTable::CompareStrings(c.a, c.b, c.split), c.expected);
  // Swapping the texts must flip the sign, so each row covers both directions and a row that
  // expects 0 must give 0 both ways.
  EXPECT_EQ(CQvDatTable::CompareStrings(c.b, c.a, c.split), -c.expected);
}

// With split, "A9" and "A10" agree on "A" and then compare 9 with 10, giving -1; without it the
// character '9' is greater than '1', giving 1. Digits after a point are a run of their own, so
// "1.05" and "1.5" both end in 5 and are equal. Byte 0x8A must count as 138, after 'Z' at 90; read
// as a signed char it would be -118 and come first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareStrings,
    testing::Values(StringCase{"digit_runs_as_numbers", "A9", "A10", true, -1},
                    StringCase{"plain_text_order", "A9", "A10", false, 1},
                    StringCase{"leading_zeros", "item2", "item02", true, 0},
                    StringCase{"decimal_parts_as_numbers", "1.05", "1.5", true, 0},
                    StringCase{"fewer_tokens_first", "10", "10a", true, -1},
                    StringCase{"digits_before_other", "10", "a", true, -1},
                    StringCase{"empty_texts", "", "", true, 0},
                    StringCase{"empty_first", "", "a", true, -1},
                    StringCase{"whole_numbers_without_split", "5", "05", false, 0},
                    StringCase{"points_make_texts", "5.0", "5", false, 1},
                    StringCase{"high_bytes_after_ascii", "\x8A", "Z", true, 1}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

// The empty text counts as a number, and a point or a comma makes a text no number. This fits the
// cases without split above: "5" equals "05" by value, while "5.0" and "5" are ordered as texts.
TEST(SortNumbers, StringIsNum) {
  EXPECT_TRUE(CQvDatTable::StringIsNum(""));
  EXPECT_TRUE(CQvDatTable::StringIsNum("0123"));
  EXPECT_FALSE(CQvDatTable::StringIsNum("1.5"));
  EXPECT_FALSE(CQvDatTable::StringIsNum("1,5"));
}

// Cells of every value type; the comparison must order any set of them consistently.
std::vector<std::unique_ptr<CQvDatTableCell>> MixedCells() {
  std::vector<std::unique_ptr<CQvDatTableCell>> cells;
  // The set holds ties on purpose: 2.0 twice, "10" with "010", and the empty text with the cell
  // without a value. Without them the checks on equal cells would have little to work on.
  for (const CellSpec& desc : {CellSpec{1, 2.0}, CellSpec{1, -1.5}, CellSpec{1, 2.0}, CellSpec{1, 10},
                               CellSpec{1, 3}, CellSpec{1, "a10"}, CellSpec{1, "a9"}, CellSpec{1, ""},
                               CellSpec{1, std::monostate{}}, CellSpec{1, "b"}, CellSpec{1, "10"},
                               CellSpec{1, "010"}}) {
    cells.push_back(MakeCell(desc));
  }
  // NaN answers false to both < and >, so a plain comparison would call it equal to 2.0 and to
  // -1.5, which are not equal to each other. That would break the transitivity of equivalence.
  auto nan = MakeCell({1, 0.0});
  nan->SetCellReal(std::numeric_limits<double>::quiet_NaN());
  cells.push_back(std::move(nan));
  // A null pointer stands for a missing cell and must take its place in the order like the others.
  cells.push_back(nullptr);
  return cells;
}

// The 14 cells give 2744 triples, all of them tried. A standard library sort has undefined
// behaviour when its comparison is not a strict weak ordering, so a new cell type should be added
// to MixedCells() as well.
TEST(SortCells, ComparisonIsAStrictWeakOrderingOverMixedTypes) {
  const auto cells = MixedCells();
  const auto cmp = [](const CQvDatTableCell* a, const CQvDatTableCell* b) {
    return CQvDatTable::CompareCells(a, b, true);
  };
  for (const auto& a : cells) {
    EXPECT_EQ(cmp(a.get(), a.get()), 0);
    for (const auto& b : cells) {
      EXPECT_EQ(cmp(a.get(), b.get()), -cmp(b.get(), a.get()));
      for (const auto& c : cells) {
        const int ab = cmp(a.get(), b.get()), bc = cmp(b.get(), c.get()), ac = cmp(a.get(), c.get());
        if (ab < 0 && bc < 0) {
          EXPECT_LT(ac, 0);  // order is transitive
        }
        if (ab == 0 && bc == 0) {
          EXPECT_EQ(ac, 0);  // so is equivalence
        }
        // Equal cells must be interchangeable: whatever comes after b must come after a too.
        if (ab == 0 && bc < 0) {
          EXPECT_LT(ac, 0);
        }
      }
    }
  }
}

TEST(SortCells, SameTypesKeepTheirDefinedOrder) {
  EXPECT_EQ(CQvDatTable::CompareCells(MakeCell({1, 1.0}).get(), MakeCell({1, 2.0}).get(), true), -1);
  EXPECT_EQ(CQvDatTable::CompareCells(MakeCell({1, 3}).get(), MakeCell({1, 2}).get(), true), 1);
  EXPECT_EQ(CQvDatTable::CompareCells(MakeCell({1, std::monostate{}}).get(), MakeCell({1, ""}).get(), true), 0);
  // Between bare cells a missing one comes before an empty text. Only the sort of a text column
  // treats the two alike.
  EXPECT_EQ(CQvDatTable::CompareCells(nullptr, MakeCell({1, ""}).get(), true), -1);
  // Reals, then texts, then integers.
  EXPECT_EQ(CQvDatTable::CompareCells(MakeCell({1, 5.0}).get(), MakeCell({1, "a"}).get(), true), -1);
  EXPECT_EQ(CQvDatTable::CompareCells(MakeCell({1, 1}).get(), MakeCell({1, "a"}).get(), true), 1);
}

enum : unsigned { kGroup = 1, kName = 2, kValue = 3 };

// A table sorted by two levels whose cells are of mixed types, some missing. Its columns are number columns, where a
// missing cell comes first (in a text column it reads as the empty text: TextColumnsReadAMissingCellAsEmpty).
CQvDatTable TwoKeyTable(unsigned seed) {
  CQvDatTable table("t");
  AddColumns(table, {{kGroup, "Group", 0, T::cellReal}, {kName, "Name", 0, T::cellReal}, {kValue, "Value"}});
  // Clears whatever levels the table starts with, so that just the two added below decide.
  table.m_sort.RemoveAll();
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kGroup, CQvDatSortItem::sortAscending));
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kName, CQvDatSortItem::sortDescending));
  std::vector<std::unique_ptr<CQvDatTableItem>> items;
  // Numbers the rows in the order they are made. It is no sort level and KeyOrder() leaves it out,
  // so rows with equal keys look the same there.
  int serial = 0;
  for (const CellSpec& group : {CellSpec{kGroup, "G2"}, CellSpec{kGroup, 2.0}, CellSpec{kGroup, 7},
                                CellSpec{kGroup, "G10"}, CellSpec{kGroup, std::monostate{}}}) {
    for (const CellSpec& name : {CellSpec{kName, "x9"}, CellSpec{kName, "x10"}, CellSpec{kName, 4},
                                 CellSpec{kName, 1.5}, CellSpec{kName, ""}}) {
      items.push_back(MakeItem({group, name, {kValue, serial++}}));
    }
    items.push_back(MakeItem({group, {kValue, serial++}}));  // no name cell
  }
  items.push_back(MakeItem({{kValue, serial++}}));  // neither
  // Has the same keys as the first row made, so only its kind can put it at the end.
  items.push_back(MakeItem({{kGroup, "G2"}, {kName, "x9"}, {kValue, serial++}}, CQvDatTableItem::kKindLast));
  std::mt19937 random(seed);
  std::shuffle(items.begin(), items.end(), random);
  for (auto& item : items) table.AddItem(std::move(item));
  return table;
}

// The order of the sorted rows as their keys (group and name cells described), equal keys counted as one.
std::vector<std::string> KeyOrder(const CQvDatTable& table) {
  // The prefix keeps the types apart: the integer 4 gives "i4" and a text "4" would give "t4". A
  // missing cell gives "-" and an empty text a bare "t". Reals carry six decimals, so 1.5 reads
  // "r1.500000".
  const auto describe = [](const CQvDatTableCell* cell) -> std::string {
    // Appended to a prefix string (not "r" + text), which keeps the release build free of a false -Wrestrict.
    std::string key;
    if (cell == nullptr) return key.append(1, '-');
    if (cell->CellIsRealVal()) return key.append(1, 'r').append(std::to_string(cell->GetCellReal()));
    if (cell->CellIsIntVal()) return key.append(1, 'i').append(std::to_string(cell->GetCellInt()));
    return key.append(1, 't').append(cell->GetCellStr());
  };
  std::vector<std::string> keys;
  for (const auto& item : table.m_items) {
    keys.push_back(describe(item->GetCellFromID(kGroup)) + "/" + describe(item->GetCellFromID(kName)) +
                   (item->m_kind == CQvDatTableItem::kKindLast ? "/last" : ""));
  }
  return keys;
}

TEST(SortTable, TwoKeysOverMixedTypesGiveOneOrderWhateverTheInput) {
  CQvDatTable first = TwoKeyTable(1);
  CQvDatTable second = TwoKeyTable(2);
  first.SortTableItems(false);
  second.SortTableItems(false);
  const std::vector<std::string> order = KeyOrder(first);
  EXPECT_EQ(order, KeyOrder(second));
  first.SortTableItems(false);  // sorting again changes nothing
  EXPECT_EQ(order, KeyOrder(first));
  // Missing cells first; reals, texts (texts by their digit runs), integers; names descending; kind -100 last.
  ASSERT_GE(order.size(), 8u);
  EXPECT_EQ(order.front(), "-/-");
  // Group 2.0 is the only real, so its rows follow the one without a group. Names run descending,
  // which turns the type order round and puts the integer 4 first.
  EXPECT_EQ(order[1], "r2.000000/i4");
  EXPECT_EQ(order.back(), "tG2/tx9/last");
  const auto at = [&order](const std::string& key) { return std::find(order.begin(), order.end(), key) - order.begin(); };
  EXPECT_LT(at("r2.000000/tx10"), at("tG2/tx10"));
  EXPECT_LT(at("tG2/tx10"), at("tG10/tx10"));
  EXPECT_LT(at("tG10/tx10"), at("i7/tx10"));
  // From here on one group is followed through its descending names: integer, "x10", "x9", empty
  // text, real, missing. The missing name ends up last because the descending level reverses its
  // place as well.
  EXPECT_LT(at("tG2/i4"), at("tG2/tx10"));
  EXPECT_LT(at("tG2/tx10"), at("tG2/tx9"));
  EXPECT_LT(at("tG2/tx9"), at("tG2/t"));
  EXPECT_LT(at("tG2/t"), at("tG2/r1.500000"));
  EXPECT_LT(at("tG2/r1.500000"), at("tG2/-"));
}

// In a text column (a key's) an item that lacks the key shows the same empty cell as one that holds it empty: both
// read as the empty text, so the next level orders them. Sorted by _DN ascending, then ID descending: M-5 (no _DN),
// M-3 (_DN held empty) and M-2 (no _DN) by their IDs, then 20, 50 and 100 by their numbers.
TEST(SortTable, TextColumnsReadAMissingCellAsEmpty) {
  for (unsigned seed : {1u, 2u, 3u}) {
    CQvDatTable table("t");
    AddColumns(table, {{1, "ID"}, {2, "_DN"}});
    table.m_sort.RemoveAll();
    table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(2, CQvDatSortItem::sortAscending));
    // The descending ID shows that the first three rows tie on _DN. If a missing cell came before
    // an empty one, the order would be M-5, M-2, M-3.
    table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(1, CQvDatSortItem::sortDescending));
    std::vector<std::unique_ptr<CQvDatTableItem>> items;
    items.push_back(MakeItem({{1, "M-2"}}));
    items.push_back(MakeItem({{1, "M-3"}, {2, ""}}));
    items.push_back(MakeItem({{1, "M-5"}}));
    // As plain text "100" would come before "20"; by number the rows end as M-8, M-7, M-9.
    items.push_back(MakeItem({{1, "M-9"}, {2, "100"}}));
    items.push_back(MakeItem({{1, "M-8"}, {2, "20"}}));
    items.push_back(MakeItem({{1, "M-7"}, {2, "50"}}));
    std::mt19937 random(seed);
    std::shuffle(items.begin(), items.end(), random);
    for (auto& item : items) table.AddItem(std::move(item));
    table.SortTableItems(false);
    std::vector<std::string> ids;
    for (const auto& item : table.m_items) ids.push_back(item->GetCellFromID(1)->GetCellStr());
    EXPECT_EQ(ids, (std::vector<std::string>{"M-5", "M-3", "M-2", "M-8", "M-7", "M-9"})) << "seed " << seed;
    // The comparison of two items says the same.
    const auto find = [&table](const char* id) {
      for (const auto& item : table.m_items) {
        if (item->GetCellFromID(1)->GetCellStr() == std::string(id)) return item.get();
      }
      // The cast gives both returns the same pointer type, which a lambda with a deduced return
      // type needs.
      return static_cast<CQvDatTableItem*>(nullptr);
    };
    EXPECT_EQ(CQvDatTable::compareTableItems(find("M-5"), find("M-3"), &table, false), -1);
    EXPECT_EQ(CQvDatTable::compareTableItems(find("M-3"), find("M-2"), &table, false), -1);
  }
}

TEST(SortTable, SequenceIndexComesFirstAndEqualItemsKeepTheirOrder) {
  CQvDatTable table("t");
  AddColumn(table, {1, "Name"});
  table.m_sort.SetDefault();
  CQvDatTableItem* b = AddItem(table, {{1, "b"}});
  // Cell 2 has no column in this table, so the two "a" rows tie and only the order of adding
  // separates them.
  CQvDatTableItem* a1 = AddItem(table, {{1, "a"}, {2, 1}});
  CQvDatTableItem* a2 = AddItem(table, {{1, "a"}, {2, 2}});
  // With the switch on, index 0 puts b first although its name is greater. With it off the index
  // is ignored and the names decide.
  b->m_indexSequenceTab = 0;
  a1->m_indexSequenceTab = 1;
  a2->m_indexSequenceTab = 1;
  table.SortTableItems(true);
  // Comparing addresses works because sorting reorders the items without making new ones.
  EXPECT_EQ(table.GetItem(0), b);
  EXPECT_EQ(table.GetItem(1), a1);
  EXPECT_EQ(table.GetItem(2), a2);
  table.SortTableItems(false);
  EXPECT_EQ(table.GetItem(0), a1);
  EXPECT_EQ(table.GetItem(1), a2);
  EXPECT_EQ(table.GetItem(2), b);
}

TEST(SortTable, SubItemsAreSortedDepthFirst) {
  CQvDatTable table("t");
  AddColumn(table, {1, "Name"});
  table.m_sort.SetDefault();
  CQvDatTableItem* item = AddItem(table, {{1, "x"}});
  CQvDatTableItem* second = AddSubItem(*item, {{1, "s2"}});
  AddSubItem(*item, {{1, "s1"}});
  // These hang below "s2", which itself moves behind "s1". The pointer still leads to it after the
  // sort, and "g9" before "g10" shows that digit runs count as numbers at this depth too.
  AddSubItem(*second, {{1, "g10"}});
  AddSubItem(*second, {{1, "g9"}});
  table.SortTableItems(false);
  EXPECT_EQ(item->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "s1");
  EXPECT_EQ(second->GetSubItem(0)->GetCellFromID(1)->GetCellStr(), "g9");
}

TEST(SortTable, LevelOnAColumnNoItemHasLeavesTheOtherLevelsToDecide) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Name"}, {2, "Absent"}});
  table.m_sort.RemoveAll();
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(2, CQvDatSortItem::sortAscending));
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(1, CQvDatSortItem::sortAscending));
  // A null level must be passed over, just as the level on column 2 decides nothing when no row
  // has that cell.
  table.m_sort.AddSortItem(nullptr);
  AddItem(table, {{1, "c"}});
  AddItem(table, {{1, "a"}});
  AddItem(table, {{1, "b"}});
  table.SortTableItems(false);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SortTable, TwoThreadsSortTheirOwnCopies) {
  // Each sort keeps its table and switch per call: sorts of two copies on two threads do not disturb each other.
  CQvDatTable bySequence = TwoKeyTable(3);
  CQvDatTable byLevels = TwoKeyTable(3);
  // Only three index values are shared among the 32 rows, so with the switch on there are many
  // ties left for the sort levels to settle.
  for (int i = 0; i < bySequence.GetItemCount(); ++i) bySequence.GetItem(i)->m_indexSequenceTab = i % 3;
  for (int i = 0; i < byLevels.GetItemCount(); ++i) byLevels.GetItem(i)->m_indexSequenceTab = i % 3;
  // The expected orders are made before any thread starts, from copies like those sorted in the
  // rounds.
  CQvDatTable expectSequence(bySequence), expectLevels(byLevels);
  expectSequence.SortTableItems(true);
  expectLevels.SortTableItems(false);
  for (int round = 0; round < 20; ++round) {
    CQvDatTable a(bySequence), b(byLevels);
    std::thread worker([&a] { a.SortTableItems(true); });
    b.SortTableItems(false);
    // The join must come before the checks: KeyOrder() reads the table the worker sorts, and a
    // failing ASSERT returns from the test, where destroying a thread not yet joined would end the
    // process.
    worker.join();
    ASSERT_EQ(KeyOrder(a), KeyOrder(expectSequence));
    ASSERT_EQ(KeyOrder(b), KeyOrder(expectLevels));
  }
}

}  // namespace
