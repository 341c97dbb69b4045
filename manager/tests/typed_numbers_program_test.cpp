// qorMGR with a script: the numbers typed into the range-list and code-list editors' cells and the product code's
// number box are stored as shown or not at all. A text that is no number of the field's kind (letters, a number
// followed by anything, an empty cell, a whole number beyond an int, a base prefix) is told, naming the entry, the
// column and the text, and nothing is stored; a number written with ',' as its point is the number it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "manager_program_fixture.h"
#include "program_database.h"

namespace qor::test {
namespace {

// The editors' grids: the first row (the last entry the database lists) sits below the header; the columns' left
// edges follow from their widths (range list: Title 80, Lo 50, Hi 50, Status 70; code list: Name 80, Status 80).
constexpr char kRangeLow[] = "click 1069 100 24\n";
constexpr char kRangeHigh[] = "click 1069 150 24\n";
constexpr char kRangeStatus[] = "click 1069 210 24\n";
constexpr char kCodeStatus[] = "click 1069 120 24\n";
// The straight rectangular duct's property frame on its products page.
constexpr char kDuctProductsPage[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\nkey focus RIGHT\nselect focus \"Straight duct, rectangular\"\n"
    "command 32781\nwindow \"caption:Item properties: item\"\nselect 0x3020 Products\n";

class ManagerTypedNumbersProgram : public ManagerProgramFixture {};

struct TypedNumberCase {
  const char* name;
  std::string script;  // after the database is open; a refused store is answered and the dialog cancelled
  const char* told;    // what the message says; empty: nothing is told
  const char* stored;  // a row the database holds afterwards; empty: the database is as it was
  // The steps after the editor: the property frame is closed, so that the next start does not open it by itself.
  const char* end = "";
};

TEST_F(ManagerTypedNumbersProgram, ANumberCellIsStoredAsShownOrRefusedAndTold) {
  const std::string range = "command 32804\ndialog 150\n";
  const std::string codes = "command 32803\ndialog 147\n";
  const std::string product = std::string(kDuctProductsPage) + "dblclick 1030 10 8\ndialog 143\n";
  const TypedNumberCase cases[] = {
      // The sample's range 7 "Loss coefficient" holds 0..10.
      {"a range limit with ',' as its point", range + kRangeLow + "type focus 12,5\nclick IDOK\n", "",
       "range 7 Loss coefficient 12.500000..10.000000 0 | fittings"},
      {"a range limit with an exponent", range + kRangeHigh + "type focus 1.5e2\nclick IDOK\n", "",
       "range 7 Loss coefficient 0.000000..150.000000 0 | fittings"},
      {"a range limit of letters", range + kRangeLow + "type focus abc\nclick IDOK\n",
       "\\\"Loss coefficient\\\" holds \\\"abc\\\" in its column Lo, which is no number", ""},
      {"a range limit followed by a unit", range + kRangeHigh + "type focus 12mm\nclick IDOK\n",
       "holds \\\"12mm\\\" in its column Hi, which is no number", ""},
      {"a range limit erased", range + kRangeLow + "set focus \"\"\nclick IDOK\n",
       "holds \\\"\\\" in its column Lo, which is no number", ""},
      {"a range limit beyond a double", range + kRangeHigh + "type focus 1e999\nclick IDOK\n",
       "holds \\\"1e999\\\" in its column Hi, which is no number", ""},
      {"a range status beyond an int", range + kRangeStatus + "type focus 2147483648\nclick IDOK\n",
       "holds \\\"2147483648\\\" in its column Status, which is no whole number", ""},
      // The second of the sample's product codes, VZT-B (number 2), is the code list's first row.
      {"a code status at the top of an int", codes + kCodeStatus + "type focus 2147483647\nclick IDOK\n", "",
       "code PROD 28 2147483647 VZT-B | Ventilation, spiral ducts"},
      {"a code status beyond an int", codes + kCodeStatus + "type focus 99999999999\nclick IDOK\n",
       "\\\"VZT-B\\\" holds \\\"99999999999\\\" in its column Status, which is no whole number", ""},
      // Choosing another list stores the one shown first: refused too, the list shown stays.
      {"a code status beyond an int, then another list",
       codes + kCodeStatus + "type focus 99999999999\nselect 1067 MJ\n",
       "holds \\\"99999999999\\\" in its column Status, which is no whole number", ""},
      // The product code's number box takes base prefixes as it is typed into; the number is a decimal one.
      {"a product code's number with a base prefix", product + "set 1053 0x10\nclick IDOK\n",
       "The number \\\"0x10\\\" is no whole number", "", "close\n"},
      {"a product code's number beyond an int", product + "set 1053 99999999999\nclick IDOK\n",
       "The number \\\"99999999999\\\" is no whole number", "", "close\n"},
      {"a product code's number with leading zeros", product + "set 1053 0042\nclick IDOK\n", "",
       "code PROD 27 42 VZT-A | Ventilation, catalogue A", "close\n"},
  };
  for (const TypedNumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string database = Copy("numbers.mdb");
    const std::vector<std::string> before = DatabaseContents(database);
    ASSERT_FALSE(before.empty());
    std::string script = c.script;
    if (*c.told != '\0') script += "messagebox OK\nclick IDCANCEL\n";
    script += c.end;
    const ProgramRun run = Run({database}, script);
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    const std::vector<std::string> after = DatabaseContents(database);
    if (*c.told != '\0') {
      EXPECT_TRUE(Said(c.told)) << transcript_;
      EXPECT_TRUE(Said("Nothing was stored: correct it and store again.")) << transcript_;
      EXPECT_EQ(after, before) << "nothing is stored";
    } else {
      EXPECT_FALSE(Said("Check the entry")) << transcript_;
      EXPECT_NE(std::find(after.begin(), after.end(), c.stored), after.end()) << transcript_;
    }
  }
}

// A new entry shows 0 in its number columns, and is stored so, not refused as empty.
TEST_F(ManagerTypedNumbersProgram, ANewEntryIsStoredWithTheZerosItShows) {
  const std::string database = Copy("numbers.mdb");
  const ProgramRun run = Run({database}, "command 32804\ndialog 150\nclick 1070\nclick IDOK\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  const std::vector<std::string> after = DatabaseContents(database);
  EXPECT_NE(std::find(after.begin(), after.end(), "range 8 New Entry 0.000000..0.000000 0 | "), after.end());
}

}  // namespace
}  // namespace qor::test
