// The building-services tables (cadhost_bill.h): TABS_QOR_V, TABS_QOR_T, TABS_QOR_Z and TABS_QOR_E each list the
// items of their own item database, air ducts (V), heating (T), sewers (Z) and electrical (E), which the first letter
// of an item's ID names in either case, any letter but Z, E and T naming the air ducts. Drawings are in millimetres,
// the bill in metres.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// Items of all four databases:
//   V: VPO0000-0001, a line of 2 m; XXX0000-0000 (no database's letter), a line of 0.5 m;
//   T: TPH0000-0001, a line of 3 m;
//   Z: ZKA0000-0001, a line of 4 m; zsa0000-0002 (its letter in lower case), a line of 1 m;
//   E: an electric line of 3 + 2 = 5 m carrying a cable table of two rows of three texts ("E@2x3" in the ID's
//      place, the table's six texts no keys); ECA0000-0002, a block reference (no length).
std::string FourDatabases() {
  std::string cables = G(1001, "QOR_DATA") + G(1000, "E@2x3");
  for (int row = 0; row < 2; ++row) cables += G(1000, "ECA0000-0001") + G(1000, "Power cable") + G(1000, "3x1.5");
  cables += G(1000, "_TYPE") + G(1000, "128");
  return Dxf(Dxf::kR2000)
      .Line(0, 0, 2000, 0, ItemData("VPO0000-0001", "d"))
      .Line(0, 0, 500, 0, ItemData("XXX0000-0000", "d"))
      .Line(0, 0, 3000, 0, ItemData("TPH0000-0001", "p"))
      .Line(0, 0, 4000, 0, ItemData("ZKA0000-0001", "s"))
      .Line(0, 0, 0, 1000, ItemData("zsa0000-0002", "s"))
      .LwPolyline({{0, 0}, {3000, 0}, {3000, 2000}}, 0, cables)
      .Insert(0, 0, ItemData("ECA0000-0002", "12"))
      .Text();
}

struct DatabaseBill {
  const char* command;
  std::vector<std::string> ids;  // the IDs of its rows
  std::string rows;              // the rows and the sum row, below the header
};

// Each table's rows and sums by hand: V 2 + 0.5 = 2.5 m; T 3 m; Z 4 + 1 = 5 m; E 5 m and a piece without a length.
const std::vector<DatabaseBill>& DatabaseBills() {
  static const std::vector<DatabaseBill> bills = {
      {"TABS_QOR_V", {"VPO0000-0001", "XXX0000-0000"}, "VPO0000-0001|d|1|2.00\nXXX0000-0000|d|1|0.50\nTotal||2|2.50\n"},
      {"TABS_QOR_T", {"TPH0000-0001"}, "TPH0000-0001|p|1|3.00\nTotal||1|3.00\n"},
      {"TABS_QOR_Z", {"ZKA0000-0001", "zsa0000-0002"}, "ZKA0000-0001|s|1|4.00\nzsa0000-0002|s|1|1.00\nTotal||2|5.00\n"},
      {"TABS_QOR_E", {"E@2x3", "ECA0000-0002"}, "E@2x3|128|1|5.00\nECA0000-0002|12|1|\nTotal||2|5.00\n"},
  };
  return bills;
}

TEST_F(CadHostBill, EachBuildingServicesTableListsTheItemsOfItsOwnDatabase) {
  std::vector<std::string> everyId;
  for (const DatabaseBill& bill : DatabaseBills()) everyId.insert(everyId.end(), bill.ids.begin(), bill.ids.end());
  for (const DatabaseBill& bill : DatabaseBills()) {
    SCOPED_TRACE(bill.command);
    EXPECT_EQ(Bill(bill.command, FourDatabases()), "Items of the drawing\nID|_TYPE|Count|Length [m]\n" + bill.rows);
    // The drawn table: the table's own items, none of the others'.
    const std::vector<std::string> texts = DrawnTexts(DrawingExport(bill.command, FourDatabases()));
    for (const std::string& id : everyId) {
      const bool own = std::find(bill.ids.begin(), bill.ids.end(), id) != bill.ids.end();
      EXPECT_EQ(std::find(texts.begin(), texts.end(), id) != texts.end(), own) << id << ::testing::PrintToString(texts);
    }
  }
}

// A pick whose items are all of other databases says so and makes no bill: the heating table of air-duct and sewer
// items.
TEST_F(CadHostBill, APickWithoutItemsOfTheTablesDatabaseSaysSo) {
  const std::string drawing = Dxf()
                                  .Line(0, 0, 2000, 0, ItemData("VPO0000-0001", "d"))
                                  .Line(0, 0, 3000, 0, ItemData("ZKA0000-0001", "s"))
                                  .Text();
  ASSERT_EQ(Run("TABS_QOR_T", drawing, kPickAll + std::string("messagebox OK\n")), 0) << out_;
  EXPECT_TRUE(Shown("  messagebox Evaluation \"The selection holds no items of the heating database (T).\" [OK] "
                    "warning default=OK -> OK\n"))
      << out_;
  EXPECT_FALSE(Shown("dialog 14000")) << out_;
  EXPECT_FALSE(std::filesystem::exists(temp_ / "profile/DAT/Evaluation.txt"));
}

}  // namespace
