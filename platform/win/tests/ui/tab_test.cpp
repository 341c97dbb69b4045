// The tab control: tabs inserted and read back, their places, and the selection the user changes (with the parent's
// veto) by clicks and keys.
#include <string>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Drives a tab control by messages, mouse, keys and a script, and checks its tabs, their places
// and the selection. SetUp installs a WM_NOTIFY handler, then creates the parent and a control
// holding three tabs. The handler turns selection notices into text in notes_ and answers
// TCN_SELCHANGING from veto_, so a test sets veto_, acts, and compares notes_ with CurSel. The
// keyboard test builds its own tab control in a dialog, since Tab has to move on to another
// control there; the helpers that use tabs_ do not reach it.
constexpr int kTabs = 100;

class TabTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetTestHandler([this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (message != WM_NOTIFY) return std::nullopt;
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TCN_SELCHANGING) {
        // While TCN_SELCHANGING is handled the control still reports the tab being left; by
        // TCN_SELCHANGE it reports the new one. That is why the same query serves both notes.
        notes_.push_back("changing from " + std::to_string(SendMessageA(nm->hwndFrom, TCM_GETCURSEL, 0, 0)));
        // A nonzero answer refuses the change. The flag is read at each notice, so a test can
        // switch it between clicks.
        return veto_ ? TRUE : FALSE;
      }
      if (nm->code == TCN_SELCHANGE)
        notes_.push_back("change to " + std::to_string(SendMessageA(nm->hwndFrom, TCM_GETCURSEL, 0, 0)));
      return 0;
    });
    parent_ = MakeTop("parent");
    tabs_ = MakeChild(parent_, kTabs, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WC_TABCONTROLA, "", {0, 0, 300, 200});
    // Count() is asked afresh for each tab, giving the indices 0, 1 and 2, so the tabs keep the
    // order of the list.
    for (const char* text : {"Dimensions", "Losses", "Flow"}) Insert(Count(), text);
  }
  int Count() const { return static_cast<int>(SendMessageA(tabs_, TCM_GETITEMCOUNT, 0, 0)); }
  // Returns the index the tab received. The parameter is stored even when the caller leaves it at
  // 0.
  LRESULT Insert(int index, const char* text, LPARAM param = 0) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(text);
    item.lParam = param;
    return SendMessageA(tabs_, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  // Gives the middle of a tab in the control's client coordinates, so clicks need no knowledge of
  // the tab widths.
  POINT Centre(int index) const {
    RECT r{};
    SendMessageA(tabs_, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  LRESULT CurSel() const { return SendMessageA(tabs_, TCM_GETCURSEL, 0, 0); }
  HWND parent_ = nullptr;
  HWND tabs_ = nullptr;
  std::vector<std::string> notes_;
  bool veto_ = false;
};

TEST_F(TabTest, TabsAreInsertedReadAndDeleted) {
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(CurSel(), 0);  // the first tab inserted was selected
  EXPECT_EQ(Insert(0, "Summary", 77), 0);
  EXPECT_EQ(CurSel(), 1);  // the selection stays on its tab
  // The tabs are now Summary, Dimensions, Losses and Flow, so the appended one gets index 4.
  EXPECT_EQ(Insert(99, "Notes"), 4);  // past the end: appended
  char text[32] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(tabs_, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "Summary");
  EXPECT_EQ(item.lParam, 77);
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("Overview");
  ASSERT_TRUE(SendMessageA(tabs_, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  // The structure still points at the literal used for setting; it must point back at the buffer
  // before the control writes into it.
  item.pszText = text;
  // The size includes the terminating null, so 5 leaves room for four characters.
  item.cchTextMax = 5;  // cut to the room given
  SendMessageA(tabs_, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Over");
  EXPECT_FALSE(SendMessageA(tabs_, TCM_GETITEMA, 9, reinterpret_cast<LPARAM>(&item)));
  // Summary stood before the selected tab, so the selection moves from index 1 to 0 and stays on
  // Dimensions.
  EXPECT_TRUE(SendMessageA(tabs_, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(CurSel(), 0);
  EXPECT_TRUE(SendMessageA(tabs_, TCM_DELETEITEM, 0, 0));  // the selected tab goes: none is selected
  EXPECT_EQ(CurSel(), -1);
  // The answer is the previous selection, here none, and not a sign of failure: tab 1 is selected
  // afterwards.
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 1, 0), -1);
  // Here -1 does mean failure. Three tabs are left, so 9 is out of range and the selection stays
  // at 1.
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 9, 0), -1);
  EXPECT_EQ(CurSel(), 1);
  EXPECT_TRUE(notes_.empty());  // the program's changes notify nothing
  SendMessageA(tabs_, TCM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Count(), 0);
}

TEST_F(TabTest, PlacesOfTabsAndTheDisplayArea) {
  RECT first{}, second{}, third{};
  SendMessageA(tabs_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(tabs_, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  SendMessageA(tabs_, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.right - first.left, 10 * 6 + 12);  // "Dimensions"
  EXPECT_EQ(second.left, first.right);
  // Four characters would give 4 * 6 + 12 = 36, which is raised to 42.
  EXPECT_EQ(third.right - third.left, 42);  // "Flow" is narrower than the minimum width
  TCHITTESTINFO hit{{second.left + 1, second.top + 1}, 0};
  EXPECT_EQ(SendMessageA(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
  // A point below the row of tabs, in the body of the control.
  hit.pt = {250, 100};
  EXPECT_EQ(SendMessageA(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, TCHT_NOWHERE);
  RECT area{0, 0, 300, 200};
  SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, first.bottom + 2);
  EXPECT_LT(area.left, area.right);
  // TRUE reverses the calculation, from display area to window rectangle, so the round trip must
  // end at the starting values.
  SendMessageA(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 300);
  EXPECT_EQ(area.bottom, 200);
}

TEST_F(TabTest, AClickChangesTheSelectionUnlessTheParentRefuses) {
  MessageLog log;
  log.Watch(parent_, MessageLog::Role::kParent);
  win::input::Click(tabs_, Centre(2));
  EXPECT_EQ(CurSel(), 2);
  std::vector<MessageLog::Entry> notifies = log.Only(WM_NOTIFY);
  ASSERT_EQ(notifies.size(), 2u);
  EXPECT_EQ(notifies[0].wParam, static_cast<WPARAM>(kTabs));
  EXPECT_EQ(notifies[0].code, TCN_SELCHANGING);
  EXPECT_EQ(notifies[1].code, TCN_SELCHANGE);
  EXPECT_EQ(notes_, (std::vector<std::string>{"changing from 0", "change to 2"}));
  EXPECT_NE(GetFocus(), tabs_);  // only TCS_FOCUSONBUTTONDOWN takes the focus

  notes_.clear();
  veto_ = true;
  win::input::Click(tabs_, Centre(1));
  EXPECT_EQ(CurSel(), 2);
  EXPECT_EQ(notes_, (std::vector<std::string>{"changing from 2"}));
  // The veto is still on, but no question is asked at all, so the count stays at the one note from
  // the refused click.
  win::input::Click(tabs_, Centre(2));  // the selected tab: nothing to change
  EXPECT_EQ(notes_.size(), 1u);
}

TEST_F(TabTest, TheScriptChoosesATabByIndexOrText) {
  SetWindowTextA(parent_, "Tabs");
  win::ScriptedDriver driver;
  // The index after # counts from zero, so #2 is Flow. The text "losses" finds Losses at index 1
  // despite the capital.
  ASSERT_TRUE(driver.AppendScript("window caption:Tabs\nselect 100 #2\nselect 100 losses\nselect 100 Volume\n"));
  win::ScopedUiDriver scoped(driver);
  MSG msg{};
  // The loop runs until GetMessageA returns zero for WM_QUIT, and the results are checked after
  // that.
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(CurSel(), 1);
  EXPECT_EQ(notes_, (std::vector<std::string>{"changing from 0", "change to 2", "changing from 2", "change to 1"}));
  EXPECT_EQ(driver.Errors().size(), 1u) << "no tab is called Volume";
}

TEST_F(TabTest, KeysMoveTheSelectionWithTheFocus) {
  res::DialogTemplate t = TemplateBuilder("Route")
                              .Control(WC_TABCONTROLA, "", kTabs, {5, 5, 190, 90}, WS_TABSTOP)
                              .PushButton(IDOK, "OK", {5, 100, 50, 14}, true)
                              .Get();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND tabs = GetDlgItem(dialog, kTabs);
  for (const char* text : {"A", "B", "C"}) {
    TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>(text), 0, -1, 0};
    // Index 9 is past the end each time, so the tabs are appended as A, B, C.
    SendMessageA(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
  }
  SetFocus(tabs);
  win::input::PressKey(VK_RIGHT);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  win::input::PressKey(VK_RIGHT);
  win::input::PressKey(VK_RIGHT);  // the last tab: no wrapping with the arrows
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  win::input::PressKey(VK_TAB, win::input::kControl);  // Ctrl+Tab wraps round
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
  win::input::PressKey(VK_TAB, win::input::kControl | win::input::kShift);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetFocus(), tabs);
  win::input::PressKey(VK_TAB);  // a plain Tab is the dialog's
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  // The dialog was created without an owner, so no other window takes it along when destroyed.
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qor::test
