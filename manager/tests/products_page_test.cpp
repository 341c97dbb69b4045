// The products page on a copy of a sample database: the record list's columns, a refused date and a failing walk,
// the item-only view losing a code with its last record, and the negative code kept from a user other than 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_host.h"
#include "manager_fixture.h"
#include "products_page.h"

namespace qor::test {
namespace {

class ProductsPageTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    item_ = FirstItem(db());
    ASSERT_NE(item_, 0);
    doc_.m_currentRecord = item_;
    code_ = NewCode("PROD", "PX", 901);
    db().SetMode(1);  // as user 0, who may give a code a negative number
    negative_ = NewCode("PROD", "PNEG", -5);
    db().SetMode(0);
    unit_ = NewCode("MJ", "kg", 0x11);
    ASSERT_TRUE(host_.Make());
    ASSERT_TRUE(page_.Create(&host_));
  }
  void TearDown() override {
    if (page_.m_hWnd != nullptr) page_.DestroyWindow();
  }
  ItemRecordset& db() { return *doc_.m_pDatabase; }
  int NewCode(const char* list, const char* code, int number) {
    EXPECT_EQ(db().AddNew(kItemTableCodeLists), 0);
    db().SetCodeList(list);
    db().SetCodeText(code);
    db().SetCodeNumber(number);
    EXPECT_EQ(db().Update(kItemTableCodeLists), 0);
    struct Find {
      const char* code;
      int id;
    } find{code, 0};
    db().EnumerateCodeList(list, [](const ItemCodeEntry* e, void* c) {
      auto* f = static_cast<Find*>(c);
      if (std::string(e->code) == f->code) f->id = e->id;
      return 1;
    }, &find, 1);
    EXPECT_NE(find.id, 0) << code;
    return find.id;
  }
  void NewRecord(DATE date, double amount) {
    ASSERT_EQ(db().AddNew(kItemTableProducts), 0);
    db().SetProductItem(item_);
    db().SetProductCode(code_);
    db().SetProductUnit(unit_);
    db().SetProductAmount(&amount);
    ItemProductDate value{date, 0};
    db().SetProductDate(&value);
    ASSERT_EQ(db().Update(kItemTableProducts), 0);
  }
  int CodeRow(const char* code) {
    for (int row = 0; row < page_.Codes().GetItemCount(); ++row) {
      if (page_.Codes().GetItemText(row, 0) == code) return row;
    }
    return -1;
  }
  void FocusCode(const char* code) {
    const int row = CodeRow(code);
    ASSERT_GE(row, 0) << code;
    page_.Codes().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    page_.FillRecords();
  }
  std::vector<std::string> RecordRow(int row) {
    return {std::string(page_.Records().GetItemText(row, 0)), std::string(page_.Records().GetItemText(row, 1)),
            std::string(page_.Records().GetItemText(row, 2))};
  }

  DbDoc doc_;
  HostDialog host_;
  CPPProds page_;
  int item_ = 0;
  int code_ = 0;
  int negative_ = 0;
  int unit_ = 0;
};

TEST_F(ProductsPageTest, TheRecordListShowsDateAmountAndUnit) {
  NewRecord(45000.75, 12.345);  // 2023-03-15, the time of day not shown
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  EXPECT_EQ(page_.m_loaded, 1);
  FocusCode("PX");
  ASSERT_EQ(page_.Records().GetItemCount(), 1);
  EXPECT_EQ(RecordRow(0), (std::vector<std::string>{"2023-03-15", "12.35", "kg"}));
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(ProductsPageTest, ARefusedDateAndAFailingWalk) {
  NewRecord(3000000.0, 1.0);  // past 9999-12-31
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  auto& recording = static_cast<RecordingRecordset&>(db());
  FocusCode("PX");
  ASSERT_EQ(page_.Records().GetItemCount(), 1);
  EXPECT_EQ(RecordRow(0)[0], "Invalid DateTime");
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  // A walk that ends with other than "no more records" is reported.
  recording.FailCall("NextProduct", 1, 5);
  page_.FillRecords();
  EXPECT_EQ(page_.Records().GetItemCount(), 0);
  EXPECT_EQ(driver_.MessageBoxes().size(), 1u);
}

TEST_F(ProductsPageTest, LoadingWhileHiddenWaitsForActivationUnlessForced) {
  page_.ShowWindow(SW_HIDE);
  ASSERT_TRUE(page_.Load(&doc_, 1, 0));
  EXPECT_EQ(page_.m_loaded, 0);
  EXPECT_EQ(page_.Codes().GetItemCount(), 0);
  EXPECT_TRUE(page_.Load(&doc_, 0, 0)) << "nothing to store";
  ASSERT_TRUE(page_.OnSetActive());
  EXPECT_EQ(page_.m_loaded, 1);
  EXPECT_GE(CodeRow("PX"), 0);
}

TEST_F(ProductsPageTest, TheLastRecordOfACodeLeavesTheItemOnlyView) {
  NewRecord(45000.0, 1.0);
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  page_.OnShowItemProducts();
  EXPECT_EQ(page_.m_showAll, 0);
  FocusCode("PX");
  EXPECT_LT(CodeRow("PNEG"), 0) << "the item has no product of that code";
  ASSERT_EQ(page_.Records().GetItemCount(), 1);
  page_.Records().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  page_.OnDeleteProductRecord();
  EXPECT_TRUE(driver_.MessageBoxes().empty()) << "no question for a record";
  EXPECT_LT(CodeRow("PX"), 0);
  page_.OnShowAllProducts();
  EXPECT_GE(CodeRow("PX"), 0);
}

TEST_F(ProductsPageTest, ANegativeCodeIsKeptFromAUserOtherThanZero) {
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  doc_.m_userNumber = 1;
  FocusCode("PNEG");
  ASSERT_TRUE(driver_.AppendScript("messagebox YES\n"));
  page_.OnDeleteProductCode();
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u);  // the question, then the information
  EXPECT_GE(CodeRow("PNEG"), 0);
  doc_.m_userNumber = 0;
  db().SetMode(1);
  FocusCode("PNEG");
  ASSERT_TRUE(driver_.AppendScript("messagebox YES\n"));
  page_.OnDeleteProductCode();
  EXPECT_LT(CodeRow("PNEG"), 0);
}

}  // namespace
}  // namespace qor::test
