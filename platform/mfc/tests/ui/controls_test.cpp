// The standard controls' classes over the real controls: a modal dialog of an edit, a drop-down list, a list box
// and a check box run by a script, with its choices carried out by the data exchange and the combo box's selection
// change reflected to its object; a tracked pop-up menu; a file chooser of several names.
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "support/temp_dir.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

// Shared log of the combo and dialog handlers, in the order they run; the order is part of what
// the first test compares. It outlives a single test, so it is cleared in SetUp and again before
// each case, or one case's entries would be compared with the next one's expectation.
std::vector<std::string> events;

// A combo box that hears its own selection change and passes it on to the dialog (answers FALSE).
class CPassingGradeCombo : public CComboBox {
 protected:
  // The return value decides the routing: under ON_CONTROL_REFLECT_EX, FALSE lets the notification
  // go on to the parent's message map, so CChoicesDialog::OnGradeChange runs after this. TRUE
  // would end it here.
  afx_msg BOOL OnSelChange() {
    events.push_back("combo selchange " + std::to_string(GetCurSel()));
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassingGradeCombo, CComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CPassingGradeCombo::OnSelChange)
END_MESSAGE_MAP()

// A combo box that keeps its selection change to itself.
class CKeepingGradeCombo : public CComboBox {
 protected:
  // A void handler under ON_CONTROL_REFLECT counts as having handled the notification, so the
  // dialog's ON_CBN_SELCHANGE entry is not reached and the log holds this one line.
  afx_msg void OnSelChange() { events.push_back("combo selchange " + std::to_string(GetCurSel())); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeepingGradeCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &CKeepingGradeCombo::OnSelChange)
END_MESSAGE_MAP()

class CChoicesDialog : public CDialog {
 public:
  // The combo is held by reference so that a test can pass either class. It must outlive the
  // dialog, so callers declare it first.
  explicit CChoicesDialog(CComboBox& grades) : CDialog(IDD_CHOICES), grades_(grades) {}

  // These values are what the dialog shows on opening. The grade and its index must agree, since
  // both go to the same combo: "PVC" is entry 2. The script changes all five members, so one that
  // is not read back keeps its start value and fails the test.
  CString name = "Main";
  CString grade = "PVC";
  int gradeIndex = 2;
  int size = 0;
  int remember = 0;

 protected:
  // Subclassing comes first because AddString needs a window handle, and because a reflected
  // notification finds its handler through the object bound to the combo's window.
  BOOL OnInitDialog() override {
    // The lists are filled before the base class shows the members in them.
    grades_.SubclassDlgItem(IDC_GRADE, this);
    sizes_.SubclassDlgItem(IDC_SIZES, this);
    // The expected indexes rest on insertion order: Steel 0, Copper 1, PVC 2. A sorting combo
    // would put Copper at 0 and break both the start value and the test.
    for (const char* entry : {"Steel", "Copper", "PVC"}) grades_.AddString(entry);
    for (const char* entry : {"DN 25", "DN 50", "DN 80"}) sizes_.AddString(entry);
    return CDialog::OnInitDialog();
  }
  // Runs in both directions: members to controls when the dialog opens, controls to members on OK.
  // The grade is exchanged twice, as text and as index; on opening, the index is applied last and
  // has the final word on the selection.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, name);
    DDX_CBString(pDX, IDC_GRADE, grade);
    DDX_CBIndex(pDX, IDC_GRADE, gradeIndex);
    DDX_LBIndex(pDX, IDC_SIZES, size);
    DDX_Check(pDX, IDC_REMEMBER, remember);
  }
  afx_msg void OnGradeChange() { events.push_back("dialog selchange"); }
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox& grades_;
  CListBox sizes_;
};

BEGIN_MESSAGE_MAP(CChoicesDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_GRADE, &CChoicesDialog::OnGradeChange)
END_MESSAGE_MAP()

class ControlsTest : public MfcUiTest {
 protected:
  void SetUp() override {
    MfcUiTest::SetUp();
    events.clear();
  }
};

TEST_F(ControlsTest, AScriptedDialogOfRealListsCarriesTheChoicesOutAndReflectsTheSelectionChange) {
  struct Case {
    const char* form;
    bool passing;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"ON_CONTROL_REFLECT_EX answering FALSE", true, {"combo selchange 1", "dialog selchange"}},
      {"ON_CONTROL_REFLECT", false, {"combo selchange 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    events.clear();
    CPassingGradeCombo passing;
    CKeepingGradeCombo keeping;
    // The two combo classes are siblings and neither converts to the other, so both arms are cast
    // to the shared base to give the conditional one type.
    CChoicesDialog dialog(c.passing ? static_cast<CComboBox&>(passing) : static_cast<CComboBox&>(keeping));
    win::ScriptedDriver driver;
    // The whole script is loaded before DoModal, which does not return until the dialog ends. "co"
    // can match nothing but Copper, and "dn 5" is quoted for its space and picks DN 50, entry 1.
    // ENTER in the edit presses the default button, which reads the controls back and gives IDOK.
    ASSERT_TRUE(driver.AppendScript(
        "dialog 205\n"
        "set 1001 Riser\n"
        "select 1070 co\n"
        "select 1071 \"dn 5\"\n"
        "check 1003\n"
        "key 1001 ENTER\n"));
    win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    EXPECT_EQ(dialog.name, "Riser");
    EXPECT_EQ(dialog.grade, "Copper") << "picked by its prefix, without case";
    EXPECT_EQ(dialog.gradeIndex, 1);
    EXPECT_EQ(dialog.size, 1);
    EXPECT_EQ(dialog.remember, 1);
    EXPECT_EQ(events, c.events);
    // Both are null for different reasons: the combo in use was unbound when its window was
    // destroyed with the dialog, and the other was not bound in this case.
    EXPECT_EQ(passing.m_hWnd, nullptr);
    EXPECT_EQ(keeping.m_hWnd, nullptr);
  }
}

TEST_F(ControlsTest, TheListMembersAnswerWhatTheControlsHold) {
  CWnd frame;
  MakeFrame(frame);
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &frame, 10));
  EXPECT_EQ(list.AddString("Riser"), 0);
  EXPECT_EQ(list.AddString("Branch"), 1);
  // Inserting at 0 moves the others down, giving Main 0, Riser 1, Branch 2; the indexes below
  // count on this order and on the list not sorting.
  EXPECT_EQ(list.InsertString(0, "Main"), 0);
  int data = 7;
  EXPECT_NE(list.SetItemDataPtr(2, &data), LB_ERR);
  EXPECT_EQ(list.GetItemDataPtr(2), &data);
  CString text;
  list.GetText(1, text);
  EXPECT_EQ(text, "Riser");
  // The string still holds "Riser" here, so an empty result proves that the failed call cleared
  // it.
  list.GetText(5, text);
  EXPECT_EQ(text, "") << "an index past the end gives an empty text";
  // Starting at -1 searches from the first entry. The exact search needs the whole text, the
  // selection takes a prefix, and both ignore case.
  EXPECT_EQ(list.FindStringExact(-1, "branch"), 2);
  EXPECT_EQ(list.SelectString(-1, "ri"), 1);
  EXPECT_EQ(list.GetCurSel(), 1);
  // The answer is the number of entries left, 3 - 1 = 2, not an index.
  EXPECT_EQ(list.DeleteString(0), 2);

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &frame, 11));
  combo.AddString("Steel");
  combo.AddString("Copper");
  EXPECT_EQ(combo.SelectString(-1, "cop"), 1);
  combo.GetLBText(combo.GetCurSel(), text);
  EXPECT_EQ(text, "Copper");
  EXPECT_EQ(combo.GetLBTextLen(9), CB_ERR);
  combo.GetLBText(9, text);
  EXPECT_EQ(text, "");
  combo.ShowDropDown();
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.GetDroppedState());
}

// The members that pack their arguments: ranges in the right words, texts in their records.
TEST_F(ControlsTest, TheCommonControlMembersPackTheirArgumentsAsTheControlsRead) {
  CWnd frame;
  MakeFrame(frame);
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &frame, 30));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(60, 0, 76, 20), &frame, 31));
  // This range travels as two 16-bit words, so -5 comes back right only if the word is
  // sign-extended; read as unsigned it would be 65531. The limits of 70000 below do not fit a word
  // and need the 32-bit members.
  spin.SetRange(-5, 50);
  int low = 0;
  int high = 0;
  spin.GetRange(low, high);
  EXPECT_EQ(low, -5);
  EXPECT_EQ(high, 50);
  spin.SetRange32(-70000, 70000);
  spin.GetRange32(low, high);
  EXPECT_EQ(low, -70000);
  EXPECT_EQ(high, 70000);
  spin.SetBuddy(&buddy);
  EXPECT_EQ(spin.GetBuddy(), &buddy);
  // The setters answer the previous value: 0 here, 120 from OffsetPos below before it moves to 120
  // + 5 = 125, and tab 0 from SetCurSel, as the first tab inserted is the selected one.
  EXPECT_EQ(spin.SetPos32(1234), 0);
  EXPECT_EQ(spin.GetPos32(), 1234);

  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 40), &frame, 32));
  progress.SetRange32(10, 500);
  progress.GetRange(low, high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 500);
  progress.SetPos(120);
  EXPECT_EQ(progress.OffsetPos(5), 120);
  EXPECT_EQ(progress.GetPos(), 125);

  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 50, 200, 150), &frame, 33));
  EXPECT_EQ(tabs.InsertItem(0, "Pipes"), 0);
  EXPECT_EQ(tabs.InsertItem(1, "Ducts"), 1);
  char text[32] = {};
  TCITEM item{};
  // The caller supplies the buffer and its size in characters; the mask asks for the text alone.
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(tabs.GetItem(1, &item));
  EXPECT_STREQ(text, "Ducts");
  EXPECT_EQ(tabs.SetCurSel(1), 0);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(tabs.DeleteAllItems());
  EXPECT_EQ(tabs.GetItemCount(), 0);

  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&frame));
  EXPECT_TRUE(tips.AddTool(&buddy, "The nominal size"));
  EXPECT_EQ(tips.SendMessage(TTM_GETTOOLCOUNT), 1);
  // The count falls back to 0 only if DelTool identifies the tool just as AddTool registered it.
  tips.DelTool(&buddy);
  EXPECT_EQ(tips.SendMessage(TTM_GETTOOLCOUNT), 0);
}

// A frame that reads the scroll bar it is told about.
class CScrolledFrame : public CWnd {
 public:
  std::vector<std::string> scrolls;

 protected:
  // Expects a message from a scroll bar control; for a window's own standard bar pScrollBar would
  // be null. The position argument is left unnamed because the handler asks the bar itself, which
  // is what exercises the temporary object.
  afx_msg void OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    int low = 0;
    int high = 0;
    pScrollBar->GetScrollRange(&low, &high);
    SCROLLINFO info{};
    pScrollBar->GetScrollInfo(&info, SIF_PAGE);
    scrolls.push_back(std::to_string(nSBCode) + " at " + std::to_string(pScrollBar->GetScrollPos()) + " of " +
                      std::to_string(low) + ".." + std::to_string(high) + " page " + std::to_string(info.nPage));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrolledFrame, CWnd)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

TEST_F(ControlsTest, TheScrollBarHandedToOnHScrollIsATemporaryObjectWhoseMembersWork) {
  CScrolledFrame frame;
  MakeFrame(frame);
  // A scroll bar no object is bound to: the handler gets a temporary CScrollBar of it.
  HWND bar = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16, frame.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(20)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  CScrollBar* temporary = CScrollBar::FromHandle(bar);
  EXPECT_EQ(temporary, CScrollBar::FromHandle(bar)) << "one temporary object per handle";
  temporary->SetScrollRange(10, 90);
  SCROLLINFO info{};
  // The mask limits the change to the page, so the range of 10..90 set above stays.
  info.fMask = SIF_PAGE;
  info.nPage = 20;
  temporary->SetScrollInfo(&info);
  // Answers the old position. That is 10 and not 0, because setting the range 10..90 had already
  // pulled the position up to its minimum.
  EXPECT_EQ(temporary->SetScrollPos(40), 10);
  // The bar's handle in lParam is what becomes pScrollBar in the handler. SB_THUMBPOSITION is 4,
  // the first number of the expected text.
  frame.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(frame.scrolls, (std::vector<std::string>{"4 at 40 of 10..90 page 20"}));
}

// A frame that records the pop-ups it is asked to fill.
class CMenuOwner : public CWnd {
 public:
  std::vector<std::string> popups;

 protected:
  // Notes the first item's text, which tells the pop-ups apart, and the index given with it. The
  // text keeps its ampersand, hence "&DXF file" in the expected log.
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CString first;
    pPopupMenu->GetMenuString(0, first, MF_BYPOSITION);
    popups.push_back(std::string(first) + " " + std::to_string(nIndex) + (bSysMenu ? " system" : ""));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST_F(ControlsTest, APopupMenuIsAnsweredByTheScriptAndItsPopupsAreOfferedToTheOwner) {
  CMenuOwner owner;
  MakeFrame(owner);
  CMenu exports;
  ASSERT_TRUE(exports.CreatePopupMenu());
  ASSERT_TRUE(exports.AppendMenu(MF_STRING, 201, "&DXF file"));
  ASSERT_TRUE(exports.AppendMenu(MF_STRING | MF_GRAYED, 202, "DWG file"));
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  ASSERT_TRUE(popup.AppendMenu(MF_STRING, 101, "Open"));
  // Detach gives up the handle because the parent menu now owns the submenu and destroys it with
  // itself; otherwise the destructor of exports would destroy it too.
  ASSERT_TRUE(popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(exports.Detach()), "Export"));
  EXPECT_EQ(popup.CheckMenuItem(101, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(popup.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(popup.GetMenuItemCount(), 2u);
  CMenu* sub = popup.GetSubMenu(1);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub, CMenu::FromHandle(sub->m_hMenu)) << "one temporary object per handle";
  EXPECT_EQ(sub->GetMenuItemID(0), 201u);

  win::ScriptedDriver driver;
  // One script line for each TrackPopupMenu call below. Items are named without the ampersand and
  // without regard to case.
  ASSERT_TRUE(driver.AppendScript("menu Export \"dxf file\"\nmenu Export \"DWG file\"\n"));
  win::ScopedUiDriver scoped(driver);
  // With TPM_RETURNCMD the answer is the chosen command's id, or 0 if nothing was chosen.
  EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 201);
  // The tracked menu is offered first, with index 0, then the submenu with its position in the
  // parent, 1.
  EXPECT_EQ(owner.popups, (std::vector<std::string>{"Open 0", "&DXF file 1"}));
  EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 0) << "a greyed item dismisses the menu";

  // The window takes the menu bar over; its object answers it.
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  ASSERT_TRUE(bar.AppendMenu(MF_STRING, 301, "Help"));
  ASSERT_TRUE(owner.SetMenu(&bar));
  // Without Detach, the destructor of bar would destroy a menu the window still uses.
  HMENU handle = bar.Detach();
  ASSERT_NE(owner.GetMenu(), nullptr);
  EXPECT_EQ(owner.GetMenu()->m_hMenu, handle);
}

TEST_F(ControlsTest, AFileChooserOfSeveralNamesWalksTheirFullPaths) {
  TempDir dir;
  // OFN_FILEMUSTEXIST needs both files to be there.
  dir.Write("a.dxf", "0\r\nEOF\r\n");
  dir.Write("b.dxf", "0\r\nEOF\r\n");
  const std::string folder = dir.path();
  CFileDialog chooser(TRUE, "dxf", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "Drawings|*.dxf|All files|*.*||");
  const char kPairs[] = "Drawings\0*.dxf\0All files\0*.*\0";  // and the literal's own null ends the list
  // Compared by length, since a plain string comparison would stop at the null after "Drawings".
  // The size includes the literal's final null, so the closing double null is checked too.
  EXPECT_EQ(std::string(chooser.m_ofn.lpstrFilter, sizeof kPairs), std::string(kPairs, sizeof kPairs));
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("files \"" + folder + "\" a.dxf b.dxf\n"));
  win::ScopedUiDriver scoped(driver);
  ASSERT_EQ(chooser.DoModal(), IDOK);
  std::vector<std::string> paths;
  // GetNextPathName moves pos on and sets it to null after the last name, so the loop has no step
  // of its own.
  for (POSITION pos = chooser.GetStartPosition(); pos != nullptr;) paths.emplace_back(chooser.GetNextPathName(pos));
  EXPECT_EQ(paths, (std::vector<std::string>{folder + "/a.dxf", folder + "/b.dxf"}));
  EXPECT_EQ(chooser.GetFolderPath(), folder.c_str());

  // One name of the same chooser is one full path.
  CFileDialog single(FALSE, "dxf", "plan", OFN_OVERWRITEPROMPT, "Drawings|*.dxf||");
  // The name is given without an extension, and the chooser's default one makes it plan.dxf. No
  // such file exists in the folder, so the overwrite prompt has nothing to ask.
  ASSERT_TRUE(driver.AppendScript("file \"" + folder + "/plan\"\n"));
  ASSERT_EQ(single.DoModal(), IDOK);
  EXPECT_EQ(single.GetPathName(), (folder + "/plan.dxf").c_str());
  EXPECT_EQ(single.GetFileName(), "plan.dxf");
  EXPECT_EQ(single.GetFileExt(), "dxf");
  EXPECT_EQ(single.GetFolderPath(), folder.c_str());
  // A single choice is walked like a list of one: the full path, then a null position.
  POSITION pos = single.GetStartPosition();
  EXPECT_EQ(single.GetNextPathName(pos), (folder + "/plan.dxf").c_str());
  EXPECT_EQ(pos, nullptr);
}

}  // namespace
}  // namespace qor::test
