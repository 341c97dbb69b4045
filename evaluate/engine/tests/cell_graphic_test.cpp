/*
 * Checks who owns the resbuf chains attached to a table cell. Each test builds a chain, hands it
 * to AddRbCpy, then destroys the original or its holder before reading the copy, so a shared
 * pointer would show up as a dangling read. The copying is followed from a single cell up to a
 * whole table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "host_api/resbuf.h"

namespace {

using namespace qor::evaluate::test;

// A chain of a text, a point and a real, owned by the test.
QvResbufChain MakeChain(const char* text, double x) {
  const double point[3] = {x, 2.0, 3.0};
  return QvResbufChain(BuildResbufs(nullptr, 1, text, 10, point, 40, 0.5, -9));
}

TEST(CellGraphicData, AddingKeepsADeepCopy) {
  CQvDatTableCell cell(1, T::cellText);
  {
    QvResbufChain chain = MakeChain("TEXT", 1.0);
    ASSERT_NE(chain, nullptr);
    cell.AddRbCpy(chain.get());
    // Equal contents alone would not tell a copy from a shared chain, so the addresses are
    // compared.
    EXPECT_NE(cell.GetRb(0), chain.get());
  }  // the caller's chain is freed; the cell's copy stays
  ASSERT_EQ(cell.GetRbCount(), 1);
  const resbuf_16* copy = cell.GetRb(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->code, 1);
  EXPECT_STREQ(copy->value.text, "TEXT");
  ASSERT_NE(copy->next, nullptr);
  EXPECT_EQ(copy->next->value.point[0], 1.0);
  // GetRb indexes whole chains: this one has three nodes but counts as one.
  EXPECT_EQ(cell.GetRb(1), nullptr);
}

TEST(CellGraphicData, CopiesOfACellOwnTheirOwnChains) {
  auto source = std::make_unique<CQvDatTableCell>(1, T::cellText);
  QvResbufChain first = MakeChain("A", 1.0);
  QvResbufChain second = MakeChain("B", 2.0);
  source->AddRbCpy(first.get());
  source->AddRbCpy(second.get());
  CQvDatTableCell copy(*source);
  CQvDatTableCell assigned(2, T::cellReal);
  // The target already holds a chain; a count of 2 afterwards, not 3, shows that assignment
  // replaces its list.
  assigned.AddRbCpy(first.get());
  assigned = *source;
  source.reset();
  for (const CQvDatTableCell* cell : {&copy, &assigned}) {
    ASSERT_EQ(cell->GetRbCount(), 2);
    EXPECT_STREQ(cell->GetRb(0)->value.text, "A");
    EXPECT_STREQ(cell->GetRb(1)->value.text, "B");
  }
  EXPECT_NE(copy.GetRb(0), assigned.GetRb(0));
  assigned.RemoveAllRb();
  EXPECT_EQ(assigned.GetRbCount(), 0);
  EXPECT_EQ(copy.GetRbCount(), 2);
}

TEST(CellGraphicData, ItemAndTableCopiesCarryTheChains) {
  CQvDatTable table("t");
  AddColumn(table, {1, "Symbol"});
  CQvDatTableItem* item = AddItem(table, {{1, "S"}});
  QvResbufChain chain = MakeChain("LINE", 4.0);
  item->GetCellFromID(1)->AddRbCpy(chain.get());
  const CQvDatTable copy(table);
  // The source items go first, so the copied table must hold its own chain.
  table.RemoveAllItem();
  EXPECT_STREQ(copy.GetItem(0)->GetCellFromID(1)->GetRb(0)->value.text, "LINE");
}

}  // namespace
