// The product table's stored text both ways, the size limit, the unit groups, the table's context menu and the
// one-record-per-date rule on a copy of a sample database.
#include <gtest/gtest.h>

#include <string>

#include "manager_fixture.h"
#include "product_rules.h"
#include "win/ole.h"

namespace qor::test {
namespace {

using manager::ProductTable;
using manager::ReadProductTable;
using manager::WriteProductTable;

// One table with its stored text, checked in both directions. The column count goes to the writer
// only; the reader finds the rows and cells from the CR and LF in the text.
struct TableCase {
  const char* what;
  ProductTable rows;
  int columns;
  std::string text;
};

TEST(ProductTableTest, WrittenAndReadBack) {
  const TableCase cases[] = {
      {"two by two", {{"a", "b"}, {"c", "d"}}, 2, "a\rb\r\nc\rd\r"},
      {"a row with an empty first cell", {{"", "x"}, {"y", ""}}, 2, "\rx\r\ny\r\r"},
      {"the empty table", {}, 3, ""},
      {"one row, one cell", {{"12,50"}}, 1, "12,50\r"},
  };
  // A cell ends in CR and an LF separates two rows, so the last row has none. An empty cell is
  // still a CR of its own, which is how a row with an empty first cell survives, and a table
  // without rows gives an empty text whatever its column count.
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto written = WriteProductTable(c.rows, c.columns);
    EXPECT_TRUE(written.complete);
    EXPECT_EQ(written.text, c.text);
    EXPECT_EQ(ReadProductTable(written.text), c.rows);
  }
  EXPECT_EQ(ReadProductTable("a\rb\r\n"), (ProductTable{{"a", "b"}})) << "an LF at the end closes the text";
  EXPECT_EQ(ReadProductTable("a\rb"), (ProductTable{{"a", "b"}})) << "a last cell without its CR";
  EXPECT_EQ(WriteProductTable({{"only"}}, 2).text, "only\r\r") << "missing cells are written empty";
}

// A row here is four cells of 1000 characters with a CR each, 4004 bytes, plus an LF before the
// next row. All 200 rows would need 800999 bytes, far over the limit of 130048.
TEST(ProductTableTest, AnOverLongTableKeepsTheRowsWrittenBeforeTheLimit) {
  const int columns = 4;
  const std::string cell(1000, 'x');
  ProductTable rows(200, std::vector<std::string>(columns, cell));
  const auto written = WriteProductTable(rows, columns);
  EXPECT_FALSE(written.complete);
  const long limit = manager::ProductTableLimit(columns);
  EXPECT_EQ(limit, 131072 - 1024);
  EXPECT_GT(static_cast<long>(written.text.size()), limit);
  // The row that crosses the limit is still written whole: 32 rows take 128159 bytes, under
  // 130048, and the 33rd brings the text to 132164.
  EXPECT_LE(static_cast<long>(written.text.size()), limit + 4005) << "one row past the limit at most";
  // n rows take 4005 n - 1 bytes: 32 rows stay within the limit, so a 33rd is written and then no more.
  const auto back = ReadProductTable(written.text);
  ASSERT_EQ(back.size(), 33u);
  // The last row read back is complete, so the writer stops between rows and not inside one.
  EXPECT_EQ(back.back(), rows.front());
}

TEST(ProductRulesTest, UnitGroupsAndTheContextMenu) {
  struct Case {
    int type;
    int group;
  } const cases[] = {{0x100, 2}, {387, 2}, {197, 2}, {0x181, 1}, {0, 2}, {3, 1}};
  // Close type numbers can fall into different groups: 387 is 0x183 and belongs to group 2, while
  // 0x181 belongs to group 1.
  for (const Case& c : cases) EXPECT_EQ(manager::UnitGroup(c.type), c.group) << c.type;
  EXPECT_TRUE(manager::InUnitGroup(0x12, 2));
  // The group is matched against the low hex digit of the unit's number; the 2 in the high digit
  // of 0x21 doesn't count.
  EXPECT_FALSE(manager::InUnitGroup(0x21, 2));

  // In these cases deleting follows row alone. Inserting is possible when none is false, or when
  // the table has no rows yet: none with 0 rows allows it, none with 1 row doesn't.
  struct Menu {
    bool row, none;
    int rows;
    bool deleteOn, insertOn;
  } const menus[] = {{true, false, 3, true, true}, {false, true, 0, false, true}, {false, true, 1, false, false},
                     {true, true, 2, true, false}};
  for (const Menu& m : menus) {
    const auto state = manager::ProductMenu(m.row, m.none, m.rows);
    EXPECT_EQ(state.deleteEnabled, m.deleteOn);
    EXPECT_EQ(state.insertEnabled, m.insertOn);
  }
}

class ProductDateTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    // The first item (groups have a negative kind).
    item_ = FirstItem(db());
    ASSERT_NE(item_, 0);
    code_ = NewCode("PROD", "PD", 77);
    unit_ = NewCode("MJ", "pcs", 0x11);
  }
  ItemRecordset& db() { return *doc_.m_pDatabase; }
  // Returns the last ID the enumeration gives, so it counts on the new entry coming last in its
  // list.
  int NewCode(const char* list, const char* code, int number) {
    EXPECT_EQ(db().AddNew(kItemTableCodeLists), 0);
    db().SetCodeList(list);
    db().SetCodeText(code);
    db().SetCodeNumber(number);
    EXPECT_EQ(db().Update(kItemTableCodeLists), 0);
    int id = 0;
    db().EnumerateCodeList(list, [](const ItemCodeEntry* e, void* c) {
      *static_cast<int*>(c) = e->id;
      return 1;
    }, &id, 1);
    return id;
  }
  // Midnight of the day plus the hours as a fraction, since a DATE counts in days: 15 hours add
  // 0.625 and stay within the same day. The status is left at 0, which marks a readable date.
  static ItemProductDate Date(int year, int month, int day, double hours = 0) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    ItemProductDate date{};
    SystemTimeToVariantTime(&time, &date.date);
    date.date += hours / 24;
    return date;
  }
  // Stores a product record for the fixture's item, code and unit. The ID is read straight after
  // Update, while the recordset still stands on the new record.
  int NewProduct(const ItemProductDate& date) {
    EXPECT_EQ(db().AddNew(kItemTableProducts), 0);
    db().SetProductItem(item_);
    db().SetProductCode(code_);
    db().SetProductUnit(unit_);
    db().SetProductDate(&date);
    EXPECT_EQ(db().Update(kItemTableProducts), 0);
    int id = 0;
    db().GetProductId(&id);
    return id;
  }
  DbDoc doc_;
  int item_ = 0;
  int code_ = 0;
  int unit_ = 0;
};

TEST_F(ProductDateTest, OneRecordADayPerProductCodeAndItem) {
  // The results are compared as optionals, so a check that gives no answer at all matches neither
  // of the two.
  const std::optional<bool> kTaken = true;
  const std::optional<bool> kFree = false;
  const int first = NewProduct(Date(2026, 3, 14));
  ASSERT_NE(first, 0);
  // The fourth argument is the ID of the record being stored, which is left out of the search; 0
  // stands for a new record, so nothing is left out.
  EXPECT_EQ(manager::DateTaken(&db(), code_, item_, 0, Date(2026, 3, 14, 15)), kTaken)
      << "a new record on the same day, another hour";
  EXPECT_EQ(manager::DateTaken(&db(), code_, item_, first, Date(2026, 3, 14)), kFree) << "the record itself, re-stored";
  EXPECT_EQ(manager::DateTaken(&db(), code_, item_, 0, Date(2026, 3, 15)), kFree);
  EXPECT_EQ(manager::DateTaken(&db(), code_ + 1000, item_, 0, Date(2026, 3, 14)), kFree) << "another product code";
  ItemProductDate unconvertible{};
  // A status other than 0 makes the date unreadable, and DayOf then gives an empty day. Two empty
  // days are equal, so once one such record is stored, a second counts as being on a taken date.
  unconvertible.status = 1;
  EXPECT_EQ(manager::DayOf(unconvertible), manager::DayOfYear{});
  NewProduct(unconvertible);
  EXPECT_EQ(manager::DateTaken(&db(), code_, item_, 0, unconvertible), kTaken) << "two dates that cannot be read match";
}

}  // namespace
}  // namespace qor::test
