// Property sheets: pages made when first activated, activation by program and by the tabs with the pages' say,
// Apply reaching every page that was made active and no other, modal sheets run by a script, and a child sheet
// whose pages come and go.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mfc_ui_fixture.h"
#include "resources/dialog_template.h"

namespace qor::test {
namespace {

constexpr int IDC_VALUE = 1200;

// A page from a template record of its own, recording what the sheet asks of it.
class CLoggedPage : public CPropertyPage {
 public:
  CLoggedPage(std::string name, std::vector<std::string>* log, int cx = 120, int cy = 70)
      : name_(std::move(name)), log_(log) {
    record_.caption = name_;
    record_.cx = cx;
    record_.cy = cy;
    record_.style = WS_CHILD | WS_CAPTION;
    record_.fontFace = "MS Shell Dlg";
    qor::res::DialogControl edit;
    edit.id = IDC_VALUE;
    edit.className = "EDIT";
    edit.x = 5;
    edit.y = 5;
    edit.cx = 60;
    edit.cy = 12;
    edit.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    record_.controls.push_back(edit);
    m_lpDialogTemplate = &record_;
  }

  BOOL refuseLeaving = FALSE;
  BOOL refuseApply = FALSE;

  BOOL OnSetActive() override {
    log_->push_back(name_ + " set active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    log_->push_back(name_ + " kill active");
    return refuseLeaving ? FALSE : CPropertyPage::OnKillActive();
  }
  BOOL OnApply() override {
    log_->push_back(name_ + " apply");
    return refuseApply ? FALSE : CPropertyPage::OnApply();
  }
  void OnReset() override { log_->push_back(name_ + " reset"); }
  // Typing in the page's edit marks it changed, as the system's pages do.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_VALUE && HIWORD(wParam) == EN_CHANGE) SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  qor::res::DialogTemplate record_;
};

class PropertySheetTest : public MfcUiTest {
 protected:
  std::vector<std::string> log_;
  CLoggedPage index_{"Index", &log_};
  CLoggedPage items_{"Items", &log_, 160, 90};  // the largest page sets the sheet's size
  CLoggedPage comment_{"Comment", &log_};

  void AddPages(CPropertySheet& sheet) {
    sheet.AddPage(&index_);
    sheet.AddPage(&items_);
    sheet.AddPage(&comment_);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
};

TEST_F(PropertySheetTest, ApplyReachesEveryPageThatWasMadeActiveAndNoOther) {
  CPropertySheet sheet("Settings");
  AddPages(sheet);
  ASSERT_TRUE(sheet.Create());
  EXPECT_EQ(Take(), std::vector<std::string>{"Index set active"});
  EXPECT_NE(index_.m_hWnd, nullptr);
  EXPECT_EQ(items_.m_hWnd, nullptr);  // made only when first activated
  EXPECT_EQ(comment_.m_hWnd, nullptr);
  ASSERT_TRUE(sheet.SetActivePage(2));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Index kill active", "Comment set active"}));
  EXPECT_EQ(sheet.GetActivePage(), &comment_);
  EXPECT_EQ(sheet.GetActiveIndex(), 2);
  EXPECT_FALSE(index_.IsWindowVisible());
  EXPECT_TRUE(comment_.IsWindowVisible());
  EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Comment kill active", "Index apply", "Comment apply"}));
  EXPECT_EQ(items_.m_hWnd, nullptr);
  // The pages lie over the tab's display area, inside the sheet.
  CTabCtrl* tab = sheet.GetTabControl();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetDlgCtrlID(), AFX_IDC_TAB_CONTROL);
  EXPECT_EQ(tab->GetItemCount(), 3);
  EXPECT_EQ(tab->GetCurSel(), 2);
  CRect page;
  comment_.GetWindowRect(&page);
  CRect tabRect;
  tab->GetWindowRect(&tabRect);
  EXPECT_GT(page.top, tabRect.top);
  EXPECT_LT(page.bottom, tabRect.bottom);
  EXPECT_EQ(reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETCURRENTPAGEHWND)), comment_.m_hWnd);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftKeepsTheSheetWhereItIs) {
  CPropertySheet sheet("Settings");
  AddPages(sheet);
  ASSERT_TRUE(sheet.Create());
  index_.refuseLeaving = TRUE;
  EXPECT_FALSE(sheet.SetActivePage(1));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(items_.m_hWnd, nullptr);
  // A click on a tab asks the page too; the tab stays.
  CTabCtrl* tab = sheet.GetTabControl();
  CRect second;
  tab->GetItemRect(1, &second);
  Take();
  win::input::Click(tab->m_hWnd, second.CenterPoint());
  EXPECT_EQ(Take(), std::vector<std::string>{"Index kill active"});
  EXPECT_EQ(tab->GetCurSel(), 0);
  // Allowed, the click moves to the page.
  index_.refuseLeaving = FALSE;
  win::input::Click(tab->m_hWnd, second.CenterPoint());
  EXPECT_EQ(Take(), (std::vector<std::string>{"Index kill active", "Items set active"}));
  EXPECT_EQ(sheet.GetActivePage(), &items_);
  // An apply a page refuses stops there. The framework's page answers PSNRET_INVALID_NOCHANGEPAGE, so the sheet
  // stays on the page that was active.
  comment_.refuseApply = TRUE;
  sheet.SetActivePage(2);
  index_.refuseApply = TRUE;
  Take();
  EXPECT_FALSE(sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Comment kill active", "Index apply"}));
  EXPECT_EQ(sheet.GetActivePage(), &comment_);
}

TEST_F(PropertySheetTest, AModalSheetRunsByScriptWithApplyOkAndCancel) {
  {
    CPropertySheet sheet("Settings");
    AddPages(sheet);
    sheet.SetActivePage(1);
    win::ScriptedDriver driver;
    // Apply is enabled once the page changed.
    ASSERT_TRUE(driver.AppendScript("dialog caption:Settings\nset 1200 7\nclick 0x3021\nclick IDOK\n"));
    win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Items set active", "Items kill active", "Items apply",
                                                "Items kill active", "Items apply"}));
    EXPECT_EQ(sheet.m_hWnd, nullptr);
  }
  {
    CPropertySheet sheet("Settings");
    AddPages(sheet);
    win::ScriptedDriver driver;  // no steps: the sheet is cancelled
    win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Index set active", "Index reset"}));
  }
}

TEST_F(PropertySheetTest, AChildSheetChangesItsPages) {
  CWnd frame;
  MakeFrame(frame);
  CPropertySheet sheet("Item");
  AddPages(sheet);
  ASSERT_TRUE(sheet.Create(&frame, WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(sheet.GetParent(), &frame);
  EXPECT_EQ(sheet.GetDlgItem(IDOK), nullptr);  // a modeless sheet has no buttons
  sheet.SetActivePage(1);
  // Removing the active page makes the next one active; its window goes with it.
  HWND itemsWindow = items_.m_hWnd;
  sheet.RemovePage(&items_);
  EXPECT_FALSE(::IsWindow(itemsWindow));
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetActivePage(), &comment_);
  EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
  EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);
  sheet.AddPage(&items_);
  EXPECT_EQ(sheet.GetPageIndex(&items_), 2);
  EXPECT_TRUE(sheet.SetActivePage(&items_));
  // The tab control's styles are the program's to change.
  CTabCtrl* tab = sheet.GetTabControl();
  tab->ModifyStyle(TCS_MULTILINE | WS_TABSTOP, TCS_FOCUSNEVER);
  EXPECT_TRUE(tab->GetStyle() & TCS_FOCUSNEVER);
  EXPECT_FALSE(tab->GetStyle() & WS_TABSTOP);
}

// A page flagged PSP_PREMATURE has its window (hidden, never told it is active) as soon as the sheet runs or it
// joins a running sheet, so its controls can be read without the page ever being shown.
TEST_F(PropertySheetTest, PrematurePagesAreMadeWithTheSheetOrWhenAdded) {
  CWnd frame;
  MakeFrame(frame);
  CPropertySheet sheet("Item");
  comment_.m_psp.dwFlags |= PSP_PREMATURE;
  AddPages(sheet);
  ASSERT_TRUE(sheet.Create(&frame, WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(Take(), std::vector<std::string>{"Index set active"});
  EXPECT_EQ(items_.m_hWnd, nullptr);
  ASSERT_NE(comment_.m_hWnd, nullptr);
  EXPECT_FALSE(comment_.IsWindowVisible());
  comment_.SetDlgItemText(IDC_VALUE, "typed");
  CString text;
  comment_.GetDlgItemText(IDC_VALUE, text);
  EXPECT_EQ(std::string(text), "typed");
  EXPECT_EQ(sheet.GetActivePage(), &index_);

  sheet.RemovePage(&items_);
  items_.m_psp.dwFlags = PSP_PREMATURE;
  sheet.AddPage(&items_);
  ASSERT_NE(items_.m_hWnd, nullptr);
  EXPECT_FALSE(items_.IsWindowVisible());
  EXPECT_EQ(sheet.GetActivePage(), &index_);
  EXPECT_TRUE(Take().empty());
  // Made early, it is still told when it becomes active.
  ASSERT_TRUE(sheet.SetActivePage(&items_));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Index kill active", "Items set active"}));
  EXPECT_TRUE(items_.IsWindowVisible());
}

// A driver that acts once on the first modal window it is asked about, then lets it be cancelled.
class OnceDriver : public win::UiDriver {
 public:
  explicit OnceDriver(std::function<void(HWND)> act) : act_(std::move(act)) {}
  bool Idle(HWND modal) override {
    if (!act_ || modal == nullptr) return false;
    auto act = std::move(act_);
    act_ = nullptr;
    act(modal);
    return true;
  }

 private:
  std::function<void(HWND)> act_;
};

// The notifications a page's window gets from its sheet, as WM_NOTIFY from the sheet's window.
class CNotifiedPage : public CLoggedPage {
 public:
  using CLoggedPage::CLoggedPage;
  std::vector<std::pair<UINT, LRESULT>> notes;  // code, the page's answer
  LPARAM applyParam = -1;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    BOOL handled = CLoggedPage::OnNotify(wParam, lParam, pResult);
    auto* notify = reinterpret_cast<PSHNOTIFY*>(lParam);
    if (notify->hdr.code == PSN_APPLY) applyParam = notify->lParam;
    if (handled && notify->hdr.hwndFrom == ::GetParent(m_hWnd)) notes.emplace_back(notify->hdr.code, *pResult);
    return handled;
  }
};

TEST_F(PropertySheetTest, PagesHearTheSheetThroughPsnNotifications) {
  struct Row {
    UINT code;
    LRESULT answer;
  };
  std::vector<std::string> log;
  CNotifiedPage first("First", &log);
  CNotifiedPage second("Second", &log);
  CPropertySheet sheet("Settings");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  ASSERT_TRUE(sheet.Create());
  sheet.SetActivePage(1);
  // The second page refuses to be left: the sheet stays on it.
  second.refuseLeaving = TRUE;
  EXPECT_FALSE(sheet.SetActivePage(0));
  EXPECT_EQ(sheet.GetActivePage(), &second);
  second.refuseLeaving = FALSE;
  EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
  const std::vector<std::pair<UINT, LRESULT>> expectedFirst = {
      {PSN_SETACTIVE, 0},
      {PSN_KILLACTIVE, FALSE},
      {PSN_APPLY, PSNRET_NOERROR},
  };
  const std::vector<std::pair<UINT, LRESULT>> expectedSecond = {
      {PSN_SETACTIVE, 0},
      {PSN_KILLACTIVE, TRUE},  // refused
      {PSN_KILLACTIVE, FALSE},
      {PSN_APPLY, PSNRET_NOERROR},
  };
  EXPECT_EQ(first.notes, expectedFirst);
  EXPECT_EQ(second.notes, expectedSecond);
  EXPECT_EQ(second.applyParam, FALSE) << "the Apply button, not OK";
  first.notes.clear();
  second.notes.clear();
  second.refuseApply = TRUE;
  EXPECT_FALSE(sheet.Apply());
  EXPECT_EQ(second.notes.back(), (std::pair<UINT, LRESULT>{PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE}));
  second.notes.clear();
  first.notes.clear();
  ::SendMessageA(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(second.notes, (std::vector<std::pair<UINT, LRESULT>>{{PSN_QUERYCANCEL, FALSE}, {PSN_RESET, 0}}));
  EXPECT_EQ(first.notes, (std::vector<std::pair<UINT, LRESULT>>{{PSN_RESET, 0}}));
  EXPECT_EQ(sheet.m_hWnd, nullptr) << "a modeless sheet is destroyed";
}

// A worked case: the second page refuses PSN_KILLACTIVE while its value is not a number; the Apply button follows
// the pages' PSM_CHANGED and PSM_UNCHANGED.
TEST_F(PropertySheetTest, ApplyStartsDisabledAndFollowsThePagesChanges) {
  CPropertySheet sheet("Settings");
  AddPages(sheet);
  sheet.SetActivePage(1);
  bool enabledAtStart = true;
  bool enabledAfterChange = false;
  bool enabledAfterApply = true;
  bool stayedOnRefusingPage = false;
  bool enabledAfterUnchanged = true;
  OnceDriver driver([&](HWND sheetWindow) {
    HWND apply = ::GetDlgItem(sheetWindow, ID_APPLY_NOW);
    enabledAtStart = ::IsWindowEnabled(apply) != FALSE;
    items_.refuseLeaving = TRUE;
    ::SendMessageA(sheetWindow, PSM_SETCURSEL, 0, 0);
    stayedOnRefusingPage = sheet.GetActivePage() == &items_;
    items_.refuseLeaving = FALSE;
    items_.SetModified(TRUE);
    enabledAfterChange = ::IsWindowEnabled(apply) != FALSE;
    ::SendMessageA(apply, BM_CLICK, 0, 0);
    enabledAfterApply = ::IsWindowEnabled(apply) != FALSE;
    items_.SetModified(TRUE);
    comment_.SetModified(TRUE);  // no window yet: the sheet hears nothing
    items_.SetModified(FALSE);
    enabledAfterUnchanged = ::IsWindowEnabled(apply) != FALSE;
    ::EndDialog(sheetWindow, IDCANCEL);
  });
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_FALSE(enabledAtStart);
  EXPECT_TRUE(stayedOnRefusingPage);
  EXPECT_TRUE(enabledAfterChange);
  EXPECT_FALSE(enabledAfterApply);
  EXPECT_FALSE(enabledAfterUnchanged);
}

}  // namespace
}  // namespace qor::test
