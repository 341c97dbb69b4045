// The merge of equal items files the items it keeps by merge key and compares an item only with kept items of its
// key. These tests hold it to the pair walk it stands for (each item absorbs every later item equal to it) on random
// tables: every cell type, texts and integers from small sets, reals that chain within the tolerance, values that
// equal nothing, groups, kinds, directly entered items, and items whose cells name different columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "engine_fixture.h"

namespace {

using namespace qor::evaluate::test;
using Item = CQvDatTableItem;

// The pair walk over a table's items, as the merge is specified.
void PairWalk(CQvDatTable& table, const std::function<bool(const Item&, const Item&)>& compare,
              const std::function<bool(Item&, Item&)>& merge) {
  auto& items = table.m_items;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == nullptr) continue;
    for (size_t j = i + 1; j < items.size(); ++j) {
      if (items[j] != nullptr && compare(*items[i], *items[j]) && merge(*items[i], *items[j])) items[j].reset();
    }
  }
  std::erase_if(items, [](const auto& item) { return item == nullptr; });
}

// Byte-for-byte equality of two items, their cells in order and their sub-items.
void ExpectSameItem(const Item& a, const Item& b, const std::string& where) {
  EXPECT_EQ(a.m_group, b.m_group) << where;
  EXPECT_EQ(a.m_kind, b.m_kind) << where;
  EXPECT_EQ(a.m_merged, b.m_merged) << where;
  ASSERT_EQ(a.GetCellCount(), b.GetCellCount()) << where;
  for (int c = 0; c < a.GetCellCount(); ++c) {
    const CQvDatTableCell& x = *a.GetCell(c);
    const CQvDatTableCell& y = *b.GetCell(c);
    const std::string at = where + " cell " + std::to_string(c);
    EXPECT_EQ(x.m_columnID, y.m_columnID) << at;
    EXPECT_EQ(x.m_val.m_type, y.m_val.m_type) << at;
    EXPECT_EQ(x.m_val.m_str, y.m_val.m_str) << at;
    EXPECT_EQ(x.m_val.m_int, y.m_val.m_int) << at;
    EXPECT_EQ(std::memcmp(&x.m_val.m_real, &y.m_val.m_real, sizeof(double)), 0)
        << at << ": " << x.m_val.m_real << " / " << y.m_val.m_real;
  }
  ASSERT_EQ(a.GetSubItemCount(), b.GetSubItemCount()) << where;
  for (int s = 0; s < a.GetSubItemCount(); ++s) {
    ExpectSameItem(*a.GetSubItem(s), *b.GetSubItem(s), where + " sub " + std::to_string(s));
  }
}

void ExpectSameTable(const CQvDatTable& merged, const CQvDatTable& walked, const std::string& name) {
  ASSERT_EQ(merged.GetItemCount(), walked.GetItemCount()) << name;
  for (int i = 0; i < merged.GetItemCount(); ++i) {
    ExpectSameItem(*merged.GetItem(i), *walked.GetItem(i), name + " item " + std::to_string(i));
  }
}

// Random cell values over every type; `column` steers which values are likely so that equal items are frequent.
class RandomCells {
 public:
  explicit RandomCells(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::unique_ptr<CQvDatTableCell> Cell(unsigned int id, int preferredType) {
    auto cell = std::make_unique<CQvDatTableCell>(id, T::cellNone);
    const int type = Below(10) < 8 ? preferredType : Below(4);
    switch (type) {
      case T::cellReal: {
        // Steps of 0.4 with a tolerance of 0.5: neighbours are equal, next-but-one are not; now and then -0.0, a
        // value that is not a number, or an infinity.
        static const double kSpecial[] = {-0.0, std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity()};
        cell->SetCellReal(Below(20) == 0 ? kSpecial[Below(3)] : 0.4 * Below(5));
        break;
      }
      case T::cellText: {
        static const char* const kTexts[] = {"", "A", "B", "0", "DN15"};
        cell->SetCellStr(kTexts[Below(Below(3) == 0 ? 5 : 2)]);
        break;
      }
      case T::cellInt:
        cell->SetCellInt(Below(3));
        break;
      default:
        break;
    }
    return cell;
  }

 private:
  std::mt19937 random_;
};

struct Rule {
  const char* name;
  // Columns (id, type, preferred cell type, extended type) and the table kind.
  std::vector<ColumnSpec> columns;
  int tableKind = 0;
  std::function<void(CQvDatTable&)> merge;      // the table's merge
  std::function<void(CQvDatTable&)> reference;  // the pair walk it stands for
};

// Fills `table` with `count` random items over its columns; with `ragged`, some items lack a cell or carry one of
// an unknown column.
void Fill(CQvDatTable& table, RandomCells& random, int count, bool ragged) {
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<Item>();
    item->m_group = 1 + (random.Below(6) == 0);
    item->m_kind = random.Below(5) == 0 ? Item::kKindDirect : 100 + random.Below(2);
    item->m_mergeDirect = random.Below(2);
    for (const auto& column : table.m_columns) {
      if (ragged && random.Below(8) == 0) continue;
      item->AddCell(random.Cell(column->m_columnID, column->m_cellType));
    }
    if (ragged && random.Below(8) == 0) item->AddCell(random.Cell(99, T::cellText));
    if (random.Below(3) == 0) {
      auto sub = std::make_unique<Item>();
      sub->AddCell(random.Cell(table.m_columns.front()->m_columnID, T::cellText));
      item->AddSubItem(std::move(sub));
    }
    table.AddItem(std::move(item));
  }
}

// Fills `table` with items of a few kinds, each kind a random subset of the table's columns (and now and then a
// cell of a column the table lacks), so that an item of one kind often holds an empty text where an item of another
// has no cell.
void FillKinds(CQvDatTable& table, RandomCells& random, int count) {
  const int kinds = 2 + random.Below(4);
  std::vector<std::vector<bool>> has(static_cast<size_t>(kinds));
  for (auto& kind : has) {
    for (size_t c = 0; c < table.m_columns.size(); ++c) kind.push_back(random.Below(3) != 0);
  }
  for (int i = 0; i < count; ++i) {
    const auto& kind = has[static_cast<size_t>(random.Below(kinds))];
    auto item = std::make_unique<Item>();
    item->m_group = 1 + (random.Below(8) == 0);
    item->m_kind = random.Below(6) == 0 ? Item::kKindDirect : 100;
    item->m_mergeDirect = random.Below(2);
    for (size_t c = 0; c < table.m_columns.size(); ++c) {
      if (kind[c]) item->AddCell(random.Cell(table.m_columns[c]->m_columnID, table.m_columns[c]->m_cellType));
    }
    if (random.Below(10) == 0) item->AddCell(random.Cell(99, T::cellText));
    table.AddItem(std::move(item));
  }
}

// The duct merges first settle each item's share and size on its own; a table of that one item does it alone.
void PrepareAlone(CQvDatTable& table) {
  CQvDatTable empty(table);
  empty.RemoveAllItem();
  for (auto& item : table.m_items) {
    CQvDatTable alone(empty);
    alone.AddItem(std::move(item));
    alone.MergeItems(false);
    item = std::move(alone.m_items.front());
  }
}

std::vector<Rule> Rules() {
  const std::vector<ColumnSpec> generic = {{1, "Name"},
                                           {2, "Count", T::colCount, T::cellInt},
                                           {3, "Length", T::colQuantityAdded, T::cellReal},
                                           {4, "Size", T::colDefault, T::cellReal},
                                           {5, "Number", T::colUser, T::cellInt},
                                           {6, "Floor", T::colFloor},
                                           {7, "Quantity", T::colQuantity, T::cellReal}};
  const auto walk = [](auto compare, auto merge) {
    return [compare, merge](CQvDatTable& table) {
      PairWalk(
          table, [&](const Item& a, const Item& b) { return (a.*compare)(&b, &table); },
          [&](Item& a, Item& b) { return (a.*merge)(&b, &table); });
    };
  };
  std::vector<Rule> rules;
  rules.push_back({"items", generic, 0, [](CQvDatTable& t) { t.MergeItems(false); },
                   walk(&Item::CompareItem, &Item::MergeItems)});
  rules.push_back({"items, direct ones apart", generic, 0, [](CQvDatTable& t) { t.MergeItems(true); },
                   [](CQvDatTable& t) {
                     PairWalk(
                         t,
                         [&](const Item& a, const Item& b) {
                           return !a.isDirectItemQor() && !b.isDirectItemQor() && a.CompareItem(&b, &t);
                         },
                         [&](Item& a, Item& b) { return a.MergeItems(&b, &t); });
                   }});
  rules.push_back({"blocks", generic, 0, [](CQvDatTable& t) { t.MergeItemsBlocks(); },
                   walk(&Item::CompareItemNoSub, &Item::MergeItemsBlocks)});
  rules.push_back({"floor structure", generic, 0, [](CQvDatTable& t) { t.MergeItemsFloorStruct(); },
                   walk(&Item::CompareItemNoSub, &Item::MergeItemsFloorStruct)});
  rules.push_back({"ceilings", generic, 0, [](CQvDatTable& t) { t.MergeItemsCeiling(); },
                   [walk](CQvDatTable& t) {
                     walk(&Item::CompareItemCeilingF, &Item::MergeItemsCeilingF)(t);
                     for (auto& item : t.m_items) item->MergeItemsCeiling(&t);
                   }});
  rules.push_back({"concrete", generic, 0, [](CQvDatTable& t) { t.MergeItems2dConcrete(); },
                   walk(&Item::CompareItem2dConcrete, &Item::MergeItems2dConcrete)});
  const std::vector<ColumnSpec> direct = {{1, "Name"},
                                          {2, "Count", T::colCount, T::cellInt},
                                          {3, "Length", T::colQuantityAdded, T::cellReal},
                                          {4, "Size", T::colDirectSize},
                                          {5, "Text", T::colDirectText},
                                          {6, "Quantity", T::colQuantity, T::cellReal}};
  rules.push_back({"direct items", direct, 0, [](CQvDatTable& t) { t.MergeItems_direct(); },
                   walk(&Item::CompareItem_direct, &Item::MergeItems_direct)});
  const std::vector<ColumnSpec> square = {{1, "Size", T::colSquareSize, T::cellReal},
                                          {2, "Text", T::colDuctText},
                                          {3, "Base", T::colQuantityAdded, T::cellReal},
                                          {4, "Part", T::colSquarePart, T::cellReal},
                                          {5, "Percent", T::colPercent, T::cellReal},
                                          {6, "Name"}};
  rules.push_back({"rectangular ducts", square, 1, [](CQvDatTable& t) { t.MergeItems(false); },
                   [walk](CQvDatTable& t) {
                     PrepareAlone(t);
                     walk(&Item::CompareItemQorPipelineSquare, &Item::MergeItemsQorPipelineSquare)(t);
                   }});
  const std::vector<ColumnSpec> circular = {{1, "Size", T::colCircularSize, T::cellReal},
                                            {2, "Text", T::colDuctText},
                                            {3, "Base", T::colCircularBase, T::cellReal},
                                            {4, "Part", T::colCircularPart, T::cellReal},
                                            {5, "Percent", T::colPercent, T::cellReal},
                                            {6, "Name"}};
  rules.push_back({"circular ducts", circular, 2, [](CQvDatTable& t) { t.MergeItems(false); },
                   [walk](CQvDatTable& t) {
                     PrepareAlone(t);
                     walk(&Item::CompareItemQorPipelineCircular, &Item::MergeItemsQorPipelineCircular)(t);
                   }});
  return rules;
}

TEST(MergeByKey, GivesTheTableOfThePairWalk) {
  ScopedEvaluateSettings settings;
  CQvDatItemsEvaluate::m_dwgUnits = 500000000;  // reals within 0.5 are equal
  CQvDatItemsEvaluate::m_QorVztRoundingT = 5.0;
  CQvDatItemsEvaluate::m_tabQorVztFilterArray.RemoveAll();
  for (const Rule& rule : Rules()) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      const bool ragged = seed % 4 == 0;
      CQvDatTable table("random");
      for (const ColumnSpec& column : rule.columns) AddColumn(table, column);
      table.m_tableKind = rule.tableKind;
      RandomCells random(seed);
      Fill(table, random, 20 + random.Below(200), ragged);
      CQvDatTable walked(table);
      rule.merge(table);
      rule.reference(walked);
      ExpectSameTable(table, walked, std::string(rule.name) + " seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
  }
}

// Items of several kinds (sets of columns) in one table: an item reads a column it lacks as the empty text, so items
// of two kinds can be equal; the merge finds them as the pair walk does.
TEST(MergeByKey, ItemsOfSeveralKindsGiveTheTableOfThePairWalk) {
  ScopedEvaluateSettings settings;
  CQvDatItemsEvaluate::m_dwgUnits = 500000000;  // reals within 0.5 are equal
  for (const Rule& rule : Rules()) {
    if (rule.tableKind != 0) continue;  // the duct rules compare fixed columns, not pairs of cells
    for (unsigned seed = 1; seed <= 60; ++seed) {
      CQvDatTable table("kinds");
      for (const ColumnSpec& column : rule.columns) AddColumn(table, column);
      RandomCells random(1000 + seed);
      FillKinds(table, random, 20 + random.Below(300));
      CQvDatTable walked(table);
      rule.merge(table);
      rule.reference(walked);
      ExpectSameTable(table, walked, std::string(rule.name) + " seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
  }
}

// Worked cases of items whose keys differ by name: every compared column is compared, a cell an item lacks reading
// as the empty text. Name, Size and Colour are compared; the counts are added.
TEST(MergeByKey, ItemsWithDifferentKeysMeetOnlyWhenEveryColumnReadsAlike) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Name"}, {2, "Count", T::colCount, T::cellInt}, {3, "Size"}, {4, "Colour"}});
  AddItem(table, {{1, "P"}, {3, "100"}, {2, 1}});               // P 100 -: kept (row 1)
  AddItem(table, {{1, "P"}, {4, "red"}, {2, 2}});               // P - red: Size "" is not 100: kept (row 2)
  AddItem(table, {{1, "Q"}, {4, "red"}, {2, 4}});               // Q - red: kept (row 3)
  AddItem(table, {{1, "P"}, {3, ""}, {2, 8}});                  // P "" -: Colour "" is not red: kept (row 4)
  AddItem(table, {{1, "P"}, {2, 16}});                          // P - -: reads as row 4: 8 + 16 = 24
  AddItem(table, {{1, "P"}, {3, "100"}, {4, ""}, {2, 32}});     // P 100 "": reads as row 1: 1 + 32 = 33
  AddItem(table, {{1, "Q"}, {4, "red"}, {2, 64}});              // row 3: 4 + 64 = 68
  table.MergeItems(false);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"P", "P", "Q", "P"}));
  EXPECT_EQ(Texts(table, 3), (std::vector<std::string>{"100", "", "", ""}));
  EXPECT_EQ(Texts(table, 4), (std::vector<std::string>{"", "red", "red", ""}));
  std::vector<int> counts;
  for (const auto& item : table.m_items) counts.push_back(item->GetCellFromID(2)->GetCellInt());
  EXPECT_EQ(counts, (std::vector<int>{33, 2, 68, 24}));
}

TEST(MergeByKey, ItemsThatDifferOnlyInWhatIsAddedMeetInOneItem) {
  CQvDatTable table("t");
  AddColumns(table, {{1, "Name"}, {2, "Count", T::colCount, T::cellInt}, {3, "Size", T::colDefault, T::cellReal}});
  for (int i = 0; i < 1000; ++i) AddItem(table, {{1, i % 2 == 0 ? "A" : "B"}, {2, 1}, {3, 0.5 * (i % 3)}});
  table.MergeItems(false);
  ASSERT_EQ(table.GetItemCount(), 6);
  int total = 0;
  for (const auto& item : table.m_items) total += item->GetCellFromID(2)->GetCellInt();
  EXPECT_EQ(total, 1000);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"A", "B", "A", "B", "A", "B"})) << "first-seen order";
}

}  // namespace
