// The product dialog on a copy of a sample database: a new record stored with its table and an amount typed with
// a comma, one record a day per product code and item, and the window placement kept in "ProductDlgPos".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "manager_fixture.h"
#include "product_dlg.h"
#include "product_rules.h"
#include "win/registry.h"

namespace qor::test {
namespace {

// Lets a test act while the dialog is up. DoModal doesn't return until the dialog closes, so a
// test that wants to fill or read the controls hangs its code on onShown, which OnInitDialog calls
// once the base class has set the dialog up.
class WatchedProductDlg : public ProductDlg {
 public:
  // May be left empty, as in the tests that drive the dialog by script alone; OnInitDialog checks
  // it before the call.
  std::function<void(WatchedProductDlg&)> onShown;
  CRect shownAt;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = ProductDlg::OnInitDialog();
    GetWindowRect(&shownAt);
    if (onShown) onShown(*this);
    return result;
  }
};

class ProductDlgTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    // doc_ is a member of the fixture, and an MFC document with this flag set deletes itself when
    // it is closed, so the flag must be off before the document is used.
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    // Walks to the first record with a kind of 0 or more and takes its ID and type. Since kind
    // starts at -1, a record whose kind isn't filled in is passed over. If the walk finds nothing,
    // item_ stays 0 and the assertion after the loop stops the test.
    for (int moved = db().MoveFirst(); moved == 0 && !db().IsEOF(); moved = db().MoveNext()) {
      int kind = -1;
      db().GetKind(&kind);
      if (kind >= 0) {
        db().GetRecordId(&item_);
        db().GetType(&type_);
        break;
      }
    }
    ASSERT_NE(item_, 0);
    doc_.m_currentRecord = item_;
    code_ = NewCode("PROD", "PX", 901, "");
    // The unit's number carries the item's unit group in its low hex digit, so that the unit suits
    // the item: a type of group 2 gives 0x10 | 2 = 0x12.
    unit_ = NewCode("MJ", "kg", 0x10 | manager::UnitGroup(type_), "");
    // The table's columns: the sample's "SQUE" entries.
    db().EnumerateCodeList("SQUE", [](const ItemCodeEntry*, void* c) {
      // One call per entry, so the count of "SQUE" entries becomes the expected column count.
      ++*static_cast<int*>(c);
      return 1;
    }, &columns_, 1);
    // The table test writes to columns 0, 1 and 2.
    ASSERT_GE(columns_, 3);
  }
  ItemRecordset& db() { return *doc_.m_pDatabase; }
  // Stores a code list entry and returns its ID. The callback overwrites id at every entry it is
  // given, so the last one enumerated wins; the result is the new entry as long as the list gives
  // it last.
  int NewCode(const char* list, const char* code, int number, const char* name) {
    EXPECT_EQ(db().AddNew(kItemTableCodeLists), 0);
    db().SetCodeList(list);
    db().SetCodeText(code);
    db().SetCodeNumber(number);
    db().SetCodeName(name);
    EXPECT_EQ(db().Update(kItemTableCodeLists), 0);
    int id = 0;
    db().EnumerateCodeList(list, [](const ItemCodeEntry* e, void* c) {
      *static_cast<int*>(c) = e->id;
      return 1;
    }, &id, 1);
    return id;
  }
  // The product records of the code and item: (id, amount, table text).
  struct Record {
    int id;
    double amount;
    std::string table;
  };
  std::vector<Record> Records() {
    std::vector<Record> records;
    // The first call passes 0 to start the walk and the later ones 1 to go on; the first result
    // other than 0 ends it.
    for (int next = 0; db().NextProduct(next, code_, item_) == 0; next = 1) {
      Record r{};
      db().GetProductId(&r.id);
      db().GetProductAmount(&r.amount);
      BSTR table = nullptr;
      db().GetProductTable(&table);
      r.table = manager::TakeBstr(table);
      records.push_back(r);
    }
    return records;
  }
  // Runs the dialog for the fixture's code and item; record 0 means a new one, otherwise it is the
  // ID of the record to change. The script has to be queued before DoModal, which holds the test
  // until the dialog closes.
  int Run(WatchedProductDlg& dialog, int record, const std::string& script) {
    dialog.m_pDocument = &doc_;
    dialog.m_productCode = code_;
    dialog.m_item = item_;
    dialog.m_productRecord = record;
    EXPECT_TRUE(driver_.AppendScript(script));
    return static_cast<int>(dialog.DoModal());
  }
  // Counts the boxes since the start of the test, so a test compares the count before and after a
  // step.
  size_t Boxes() const { return driver_.MessageBoxes().size(); }

  DbDoc doc_;
  int item_ = 0;
  int type_ = 0;
  int code_ = 0;
  int unit_ = 0;
  int columns_ = 0;
};

TEST_F(ProductDlgTest, ANewRecordKeepsItsTableAndAnAmountTypedWithAComma) {
  WatchedProductDlg dialog;
  const int columns = columns_;
  // The rows are put in here, the amount and date by the script. A failed ASSERT inside the lambda
  // leaves only the lambda; the dialog still runs on.
  dialog.onShown = [columns](WatchedProductDlg& d) {
    GridListCtrl& table = d.Table();
    ASSERT_EQ(table.GetColumnCount(), columns);
    table.InsertItem(0, "DN 50");
    table.SetItemText(0, 1, "Acme");
    table.SetItemText(0, 2, "10.50");
    table.InsertItem(1, "");
    table.SetItemText(1, 1, "Borg");
  };
  EXPECT_EQ(Run(dialog, 0, "dialog 146\nset 1064 12,5\nset 1059 2026-03-14\nclick IDOK\n"), IDOK);
  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_DOUBLE_EQ(records[0].amount, 12.5);
  // Builds the cells the table should hold, row by row, with the unset ones empty. With four
  // columns the first row is "DN 50", "Acme", "10.50", "" and the second "", "Borg", "", "".
  std::vector<std::string> cells = {"DN 50", "Acme", "10.50"};
  cells.resize(static_cast<size_t>(columns));
  cells.push_back("");
  cells.push_back("Borg");
  cells.resize(static_cast<size_t>(2 * columns));
  std::string expected;
  // Every cell ends in CR, and an LF stands only between the two rows, not after the last. With
  // three columns the text is DN 50 CR Acme CR 10.50 CR LF CR Borg CR CR.
  for (int i = 0; i < 2 * columns; ++i) expected += cells[static_cast<size_t>(i)] + "\r" + (i == columns - 1 ? "\n" : "");
  EXPECT_EQ(records[0].table, expected);

  // Shown again, the rows come back, the one with an empty first cell too.
  WatchedProductDlg again;
  std::vector<std::string> shown;
  // Collects the cells in the same row by row order as the expected list, so the two can be
  // compared directly.
  again.onShown = [&](WatchedProductDlg& d) {
    for (int row = 0; row < d.Table().GetItemCount(); ++row) {
      for (int c = 0; c < d.Table().GetColumnCount(); ++c) {
        shown.push_back(static_cast<LPCTSTR>(d.Table().GetItemText(row, c)));
      }
    }
  };
  EXPECT_EQ(Run(again, records[0].id, "dialog 146\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(shown, cells);
}

TEST_F(ProductDlgTest, ASecondRecordOnTheSameDayIsRefusedButTheFirstMayChange) {
  WatchedProductDlg first;
  ASSERT_EQ(Run(first, 0, "dialog 146\nset 1059 2026-03-14\nclick IDOK\n"), IDOK);
  const int stored = Records().at(0).id;

  WatchedProductDlg second;
  const size_t before = Boxes();
  // The script clicks OK, yet DoModal gives IDCANCEL: the refused record isn't stored, and exactly
  // one new message box tells why.
  EXPECT_EQ(Run(second, 0, "dialog 146\nset 1059 2026-03-14\nclick IDOK\n"), IDCANCEL);
  ASSERT_EQ(Boxes(), before + 1);
  EXPECT_EQ(driver_.MessageBoxes().back().text, "The item has a product record of this code on that date already.");
  EXPECT_EQ(Records().size(), 1u);

  WatchedProductDlg change;
  // Passing the stored ID makes this a change of that record. The script leaves the date alone, so
  // the record keeps its day and must not be held to clash with itself.
  EXPECT_EQ(Run(change, stored, "dialog 146\nset 1064 7,25\nclick IDOK\n"), IDOK);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_DOUBLE_EQ(Records()[0].amount, 7.25);
}

TEST_F(ProductDlgTest, ThePlacementValueOf44BytesIsAppliedAndOfAnyOtherSizeOrOutOfRangeIgnored) {
  const char* path = "Software\\Qor\\Item Database Manager";
  // Writes a placement value of the given size. Eleven 32-bit numbers, lowest byte first, make 44
  // bytes; the last four are the left, top, right and bottom edges, by default 40, 30, 740 and
  // 530.
  auto writePlacement = [&](DWORD size, std::int32_t bottom = 530) {
    std::vector<BYTE> bytes;
    const std::int32_t values[11] = {44, 0, 1, -1, -1, -1, -1, 40, 30, 740, bottom};
    for (std::int32_t v : values) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // For size 43 this cuts off the last byte, while the first number in the value still says 44.
    bytes.resize(size);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "ProductDlgPos", 0, REG_BINARY, bytes.data(), size);
    RegCloseKey(key);
  };
  auto placed = [&]() {
    WatchedProductDlg dialog;
    CRect rect;
    dialog.onShown = [&](WatchedProductDlg& d) { d.GetWindowRect(&rect); };
    Run(dialog, 0, "dialog 146\nclick IDCANCEL\n");
    return std::make_pair(dialog.shownAt, rect);
  };
  writePlacement(44);
  auto [before, after] = placed();
  EXPECT_EQ(after, CRect(40, 30, 740, 530));
  writePlacement(43);
  auto [before43, after43] = placed();
  EXPECT_EQ(after43, before43) << "43 bytes: left alone";
  writePlacement(44, 70000);
  auto [beforeFar, afterFar] = placed();
  EXPECT_EQ(afterFar, beforeFar) << "a bottom beyond the window system's coordinates: left alone";

  // OK writes the value, 44 bytes, whatever the checks then say.
  WatchedProductDlg dialog;
  Run(dialog, 0, "dialog 146\nclick IDOK\n");  // no date: refused, the placement is written all the same
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
  // Larger than the value expected, so a longer one would show up in size instead of failing the
  // query for lack of room.
  BYTE bytes[64] = {};
  DWORD size = sizeof bytes;
  EXPECT_EQ(RegQueryValueExA(key, "ProductDlgPos", nullptr, nullptr, bytes, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(size, 44u);
  // The first number of the value is its own size, and its lowest byte comes first.
  EXPECT_EQ(bytes[0], 44);
}

}  // namespace
}  // namespace qor::test
