// The products page on a copy of a sample database: the record list's columns, a refused date and a failing walk,
// the item-only view losing a code with its last record, the negative code kept from a user other than 0, the
// context menus' states and places, the clicks that open the dialogs and the menus' status-bar prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_host.h"
#include "manager_fixture.h"
#include "menu_catcher.h"
#include "mfc/framework_ids.h"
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
  // The screen point at the middle of a row's label.
  static CPoint RowPoint(CListCtrl& list, int row) {
    CRect label;
    EXPECT_TRUE(list.GetItemRect(row, &label, LVIR_LABEL));
    CPoint at = label.CenterPoint();
    list.ClientToScreen(&at);
    return at;
  }
  static void Unfocus(CListCtrl& list) {
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_FOCUSED | LVIS_SELECTED);
  }
  // The pop-up the page opens for a WM_CONTEXTMENU at that screen point ((-1, -1): from the keyboard); empty when
  // none.
  std::vector<std::string> ContextMenu(CWnd& over, CPoint point) {
    MenuCatcher catcher;
    win::ScopedUiDriver scoped(catcher);
    page_.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(over.GetSafeHwnd()), MAKELPARAM(point.x, point.y));
    return catcher.menus.empty() ? std::vector<std::string>{} : catcher.menus.back();
  }
  static std::string At(CPoint point) { return "at " + std::to_string(point.x) + "," + std::to_string(point.y); }
  void Notify(int control, UINT code, int row) {
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = page_.GetDlgItem(control)->GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(control);
    nm.hdr.code = code;
    nm.iItem = row;
    page_.SendMessage(WM_NOTIFY, static_cast<WPARAM>(control), reinterpret_cast<LPARAM>(&nm));
  }
  size_t DialogsShown(const char* templateName) {
    const std::string line = std::string("dialog ") + templateName + " ";
    return static_cast<size_t>(std::count_if(driver_.Transcript().begin(), driver_.Transcript().end(),
                                              [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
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
  auto& recording = RecordingOf(&db());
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

TEST_F(ProductsPageTest, CodeMenuStatesAndPlaces) {
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  const int px = CodeRow("PX");
  ASSERT_GE(px, 0);
  const CPoint overPx = RowPoint(page_.Codes(), px);
  EXPECT_EQ(ContextMenu(page_.Codes(), overPx),
            (std::vector<std::string>{At(overPx), "32788 Show all codes (checked)", "32789 Show the item's codes",
                                      "-", "32790 New code...", "32791 Edit code...", "32795 Delete code"}));

  // From the keyboard without a focused code: at the list's corner, nothing to edit or delete.
  Unfocus(page_.Codes());
  page_.Codes().SetFocus();
  page_.m_showAll = 0;
  CPoint corner(0, 0);
  page_.Codes().ClientToScreen(&corner);
  EXPECT_EQ(ContextMenu(page_.Codes(), CPoint(-1, -1)),
            (std::vector<std::string>{At(corner), "32788 Show all codes", "32789 Show the item's codes (checked)",
                                      "-", "32790 New code...", "32791 Edit code... (disabled)",
                                      "32795 Delete code (disabled)"}));

  // From the keyboard with a focused code of a read-only database: at the row, nothing new or deleted.
  FocusCode("PX");
  doc_.m_readOnly = 1;
  const std::vector<std::string> readOnly = ContextMenu(page_.Codes(), CPoint(-1, -1));
  ASSERT_EQ(readOnly.size(), 7u);
  EXPECT_EQ(readOnly[0], At(overPx));
  EXPECT_EQ(readOnly[4], "32790 New code... (disabled)");
  EXPECT_EQ(readOnly[5], "32791 Edit code...");
  EXPECT_EQ(readOnly[6], "32795 Delete code (disabled)");
}

TEST_F(ProductsPageTest, RecordMenuStatesAndPlaces) {
  NewRecord(45000.0, 1.0);
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  FocusCode("PX");
  ASSERT_EQ(page_.Records().GetItemCount(), 1);
  page_.Records().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  page_.Records().SetFocus();
  // From the keyboard: 10 pixels in from the list's left edge, at the focused row's middle height.
  CPoint keyboardAt = RowPoint(page_.Records(), 0);
  page_.Records().ScreenToClient(&keyboardAt);
  keyboardAt.x = 10;
  page_.Records().ClientToScreen(&keyboardAt);
  EXPECT_EQ(ContextMenu(page_.Records(), CPoint(-1, -1)),
            (std::vector<std::string>{At(keyboardAt), "32792 New record...", "32793 Edit record...",
                                      "32794 Delete record"}));

  // The mouse below the rows, no code focused: no new record, no row to edit or delete.
  Unfocus(page_.Codes());
  CRect client;
  page_.Records().GetClientRect(&client);
  CPoint below(client.left + 20, client.bottom - 5);
  page_.Records().ClientToScreen(&below);
  EXPECT_EQ(ContextMenu(page_.Records(), below),
            (std::vector<std::string>{At(below), "32792 New record... (disabled)", "32793 Edit record... (disabled)",
                                      "32794 Delete record (disabled)"}));

  // Read-only, over the row: only editing.
  FocusCode("PX");
  doc_.m_readOnly = 1;
  const CPoint overRow = RowPoint(page_.Records(), 0);
  EXPECT_EQ(ContextMenu(page_.Records(), overRow),
            (std::vector<std::string>{At(overRow), "32792 New record... (disabled)", "32793 Edit record...",
                                      "32794 Delete record (disabled)"}));

  // Over neither list, by mouse or keyboard (neither list has the focus): no menu.
  CPoint blank(1, 1);
  page_.ClientToScreen(&blank);
  EXPECT_TRUE(ContextMenu(page_, blank).empty());
  ::SetFocus(nullptr);
  EXPECT_TRUE(ContextMenu(page_, CPoint(-1, -1)).empty());
}

TEST_F(ProductsPageTest, ClicksOpenTheDialogsOfTheRowUnderTheMouse) {
  NewRecord(45000.0, 1.0);
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  FocusCode("PX");
  Notify(CPPProds::kCodes, NM_DBLCLK, CodeRow("PX"));
  EXPECT_EQ(DialogsShown("143"), 1u) << "the code's dialog";
  Notify(CPPProds::kCodes, NM_DBLCLK, -1);
  Notify(CPPProds::kCodes, NM_CLICK, CodeRow("PX"));
  EXPECT_EQ(DialogsShown("143"), 1u) << "no code under the mouse, or a single click";
  Notify(CPPProds::kRecords, NM_CLICK, 0);
  Notify(CPPProds::kRecords, NM_DBLCLK, 0);
  Notify(CPPProds::kRecords, NM_DBLCLK, 1);
  EXPECT_EQ(DialogsShown("146"), 2u) << "the record's dialog, for a click and a double click on the row";
}

// The main window shows the prompt of the command chosen from the page's menu, then the idle prompt.
class PromptWindow : public CWnd {
 public:
  std::vector<WPARAM> prompts;  // the string of each WM_SETMESSAGESTRING

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETMESSAGESTRING) prompts.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ProductsPageTest, MenuPromptsGoToTheMainWindow) {
  ASSERT_TRUE(page_.Load(&doc_, 1, 1));
  PromptWindow main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app_.m_pMainWnd = &main;
  ASSERT_TRUE(driver_.AppendScript("menu 32789\n"));
  page_.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page_.Codes().GetSafeHwnd()),
                    MAKELPARAM(RowPoint(page_.Codes(), 0).x, RowPoint(page_.Codes(), 0).y));
  app_.m_pMainWnd = nullptr;
  EXPECT_EQ(main.prompts, (std::vector<WPARAM>{32789, AFX_IDS_IDLEMESSAGE}));
  main.DestroyWindow();
  MSG msg{};
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  EXPECT_EQ(page_.m_showAll, 0) << "the command reached the page";
}

}  // namespace
}  // namespace qor::test
