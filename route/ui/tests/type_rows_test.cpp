// The person-type table's rows and known values in "ROUTEV.INI".
#include "route/type_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route_controls_fixture.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

// The rows are tested without a dialog, directly against a profile in the test's folder.
class TypeRowsTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    routeApp.RouteIniPath = folder_.path() + "/ROUTEV.INI";
  }
  void Put(const std::string& key, const char* value) const {
    // A null value deletes the key, which is how the tests below make a gap.
    ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", key.c_str(), value, routeApp.RouteIniPath.c_str()));
  }
  std::string Get(const std::string& key) const {
    char value[256] = {};
    GetPrivateProfileStringA("ROUTEV", key.c_str(), "<missing>", value, sizeof value, routeApp.RouteIniPath.c_str());
    return value;
  }
  using Texts = std::array<std::string, 3>;
};

TEST_F(TypeRowsTest, RowsAreSplitAtTheirSemicolonsAndStopAtTheFirstMissingKey) {
  // Only the first two semicolons split, so "hall;3;20;5" leaves "20;5" as its third part.
  const char* values[] = {"office;2;50", "x", "meeting;", "hall;3;20;5", ""};
  for (int i = 0; i < 5; ++i) Put("Value." + std::to_string(i), values[i]);
  Put("Value.6", "after;1;1");  // beyond the gap: never read
  TypeRows rows;
  rows.Load();
  ASSERT_EQ(rows.Rows.size(), 5u);
  EXPECT_EQ(rows.Rows[0].Texts, (Texts{"office", "2", "50"}));
  EXPECT_EQ(rows.Rows[1].Texts, (Texts{"", "", ""})) << "no semicolon";
  EXPECT_EQ(rows.Rows[2].Texts, (Texts{"meeting", "", ""})) << "a type alone";
  EXPECT_EQ(rows.Rows[3].Texts, (Texts{"hall", "3", ""})) << "the rest, \"20;5\", is no number: no air flow";
  // Row 1 has no type and counts as free, although rows 2 and 3 after it are filled.
  EXPECT_EQ(rows.FirstFreeRow, 1);
}

TEST_F(TypeRowsTest, TheFirstFreeRowIsTheFirstWithoutATypeElseTheRowCount) {
  for (int i = 0; i < 4; ++i) Put("Value." + std::to_string(i), "office;2;50");
  Put("Value.4", "");
  Put("Value.5", "");
  TypeRows rows;
  rows.Load();
  EXPECT_EQ(rows.FirstFreeRow, 4);

  Put("Value.4", "lab;1;80");
  Put("Value.5", nullptr);
  // The same object is loaded again: 5 rows and not 11 show that Load starts from an empty table.
  // With each row filled, the first free row equals the row count.
  rows.Load();
  EXPECT_EQ(rows.Rows.size(), 5u);
  EXPECT_EQ(rows.FirstFreeRow, 5);
}

TEST_F(TypeRowsTest, NeverMoreThanThirtyRows) {
  // Two keys more than the limit, so the cap ends the reading and not a missing key.
  for (int i = 0; i < 32; ++i) Put("Value." + std::to_string(i), "");
  TypeRows rows;
  rows.Load();
  EXPECT_EQ(rows.Rows.size(), 30u);
  EXPECT_EQ(rows.FirstFreeRow, 0);

  // Value.1 to Value.31 are still there, but reading stops at the first gap.
  Put("Value.0", nullptr);
  rows.Load();
  EXPECT_TRUE(rows.Rows.empty()) << "without Value.0 the table is empty";
}

TEST_F(TypeRowsTest, SavingARowWritesItAndAddsItsTypeOnceWithCaseCounting) {
  Put("Type.0", "office");
  TypeRow row;
  // "Office" is not yet known and becomes the second type. The "office" saved below is already
  // there and adds nothing.
  row.Texts = {"Office", "2", "50"};
  ASSERT_TRUE(row.SaveRow(3));
  EXPECT_EQ(Get("Value.3"), "Office;2;50");
  row.Texts = {"office", "1", "40"};
  ASSERT_TRUE(row.SaveRow(4));
  EXPECT_EQ(KnownValues(0), (std::vector<std::string>{"office", "Office"}));
  EXPECT_EQ(Get("Number.0"), "<missing>") << "counts and airs are never written";
  EXPECT_EQ(Get("Q.0"), "<missing>");
}

TEST_F(TypeRowsTest, KnownValuesStopAtTheFirstMissingKey) {
  Put("Q.0", "30");
  Put("Q.1", "50");
  Put("Q.3", "90");
  Put("Number.0", "1");
  // Q.2 is missing, so the 90 in Q.3 is not reached. Index 0 reads the Type keys, 1 the Number
  // keys and 2 the Q keys.
  EXPECT_EQ(KnownValues(2), (std::vector<std::string>{"30", "50"}));
  EXPECT_EQ(KnownValues(1), std::vector<std::string>{"1"});
  EXPECT_TRUE(KnownValues(0).empty());
}

}  // namespace
}  // namespace qor::route::test
