// Check list boxes and image combos in dialogs: checks changed by the mouse and Space with CLBN_CHKCHANGE for the
// entry at the caret, item data kept beside the checks, and a colour list of image entries chosen by a script.
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "resources/dialog_template.h"

namespace qor::test {
namespace {

constexpr int IDC_DEFINITIONS = 1012;
constexpr int IDC_COLOURS = 1000;

// Builds a dialog template in memory with a single control, so the tests need no resource script.
// The caller adds the control's own styles to the common child, visible and tab-stop ones.
qor::res::DialogTemplate DialogWith(const char* className, int id, DWORD style) {
  qor::res::DialogTemplate record;
  record.caption = "Definitions";
  record.cx = 200;
  record.cy = 120;
  record.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  record.fontFace = "MS Shell Dlg";
  qor::res::DialogControl control;
  control.id = id;
  control.className = className;
  control.x = 5;
  control.y = 5;
  control.cx = 120;
  control.cy = 80;
  control.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  record.controls.push_back(control);
  return record;
}

class CDefinitionsDialog : public CDialog {
 public:
  CDefinitionsDialog()
      : record_(DialogWith("LISTBOX", IDC_DEFINITIONS,
                           LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL)) {}
  BOOL Make() { return CreateIndirect(&record_); }

  CCheckListBox list;
  std::vector<std::string> heard;  // "select n" and "check n=c" (the caret entry and its check)

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_DEFINITIONS, list); }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange that attaches the list to its window, so it must come
    // before the first AddString.
    CDialog::OnInitDialog();
    const char* names[] = {"DxfA", "DxfB", "DxfC", "DxfD"};
    const DWORD_PTR commands[] = {32772, 32773, 32774, 32785};
    for (int i = 0; i < 4; ++i) {
      // The returned index is used for the item data, which stays right even if the list places an
      // entry somewhere other than the end.
      int at = list.AddString(names[i]);
      list.SetItemData(at, commands[i]);
    }
    list.SetCheck(1, 1);
    return TRUE;
  }
  afx_msg void OnSelChange() { heard.push_back("select " + std::to_string(list.GetCurSel())); }
  afx_msg void OnCheckChange() {
    // Asks for the caret and not the selection, because on a mouse press the check changes before
    // the list box reports the new selection.
    int caret = static_cast<int>(list.SendMessage(LB_GETCARETINDEX));
    heard.push_back("check " + std::to_string(caret) + "=" + std::to_string(list.GetCheck(caret)));
  }

  DECLARE_MESSAGE_MAP()

 private:
  qor::res::DialogTemplate record_;
};

BEGIN_MESSAGE_MAP(CDefinitionsDialog, CDialog)
  ON_LBN_SELCHANGE(IDC_DEFINITIONS, &CDefinitionsDialog::OnSelChange)
  ON_CLBN_CHKCHANGE(IDC_DEFINITIONS, &CDefinitionsDialog::OnCheckChange)
END_MESSAGE_MAP()

class CheckListBoxTest : public MfcUiTest {
 protected:
  void SetUp() override {
    MfcUiTest::SetUp();
    ASSERT_TRUE(dialog_.Make());
    dialog_.ShowWindow(SW_SHOW);
  }
  CPoint CheckOf(int index) {
    CRect rect;
    dialog_.list.GetItemRect(index, &rect);
    // Four pixels in from the left edge and half way down the entry, a point meant to fall on its
    // check box, in the list's client coordinates.
    return CPoint(rect.left + 4, (rect.top + rect.bottom) / 2);
  }
  CDefinitionsDialog dialog_;
};

TEST_F(CheckListBoxTest, ChecksAndItemDataLiveSideBySide) {
  CCheckListBox& list = dialog_.list;
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetCheck(0), 0);
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(list.GetItemData(2), 32774u);
  EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
  list.SetCheck(2, 1);
  EXPECT_EQ(list.GetItemData(2), 32774u);
  // Entries 1 and 2, both checked by now, move up to 0 and 1 and must bring their checks and data
  // along; entry 2 is then the former last one, still unchecked.
  list.DeleteString(0);
  EXPECT_EQ(list.GetItemData(0), 32773u);  // the records move with their entries
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(list.GetCheck(1), 1);
  // A check of 2 is taken as checked unless the style has three states.
  list.SetCheck(2, 2);
  EXPECT_EQ(list.GetCheck(2), 1);
  list.SetCheckStyle(BS_AUTO3STATE);
  list.SetCheck(2, 2);
  EXPECT_EQ(list.GetCheck(2), 2);
}

TEST_F(CheckListBoxTest, APressOnTheBoxChangesTheCheckOfTheEntryItMakesTheCaret) {
  CCheckListBox& list = dialog_.list;
  // The press moves the caret and changes the check; the list box tells the selection at the release.
  win::input::Click(list.m_hWnd, CheckOf(2));
  EXPECT_EQ(dialog_.heard, (std::vector<std::string>{"check 2=1", "select 2"}));
  // A click on the text only selects.
  dialog_.heard.clear();
  CRect rect;
  list.GetItemRect(3, &rect);
  // Sixty pixels from the left is past the box and on the text.
  win::input::Click(list.m_hWnd, CPoint(rect.left + 60, rect.top + 3));
  EXPECT_EQ(dialog_.heard, std::vector<std::string>{"select 3"});
  EXPECT_EQ(list.GetCheck(3), 0);
  // Space changes the caret entry's check.
  dialog_.heard.clear();
  // The key goes to the focused window, which the click made the list, and acts on entry 3, where
  // the click left the caret.
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(dialog_.heard, std::vector<std::string>{"check 3=1"});
  win::input::PressKey(VK_SPACE);
  EXPECT_EQ(list.GetCheck(3), 0);
  // A disabled entry, and a style the program alone changes, keep their checks.
  dialog_.heard.clear();
  list.Enable(0, FALSE);
  win::input::Click(list.m_hWnd, CheckOf(0));
  EXPECT_EQ(list.GetCheck(0), 0);
  // BS_CHECKBOX is not an automatic style: a click still selects the entry, but its check of 1
  // from the first click stays.
  list.SetCheckStyle(BS_CHECKBOX);
  win::input::Click(list.m_hWnd, CheckOf(2));
  EXPECT_EQ(list.GetCheck(2), 1);
  EXPECT_EQ(dialog_.heard, (std::vector<std::string>{"select 0", "select 2"}));
}

TEST_F(CheckListBoxTest, ThreeStateChecksCycle) {
  CCheckListBox& list = dialog_.list;
  list.SetCheckStyle(BS_AUTO3STATE);
  list.SetFocus();
  list.SetCurSel(0);
  // Space works on the caret entry, so the caret is set explicitly along with the focus and the
  // selection.
  list.SendMessage(LB_SETCARETINDEX, 0);
  std::vector<int> checks;
  for (int i = 0; i < 3; ++i) {
    win::input::PressKey(VK_SPACE);
    checks.push_back(list.GetCheck(0));
  }
  // From unchecked, three presses go to checked, to indeterminate and back to 0.
  EXPECT_EQ(checks, (std::vector<int>{1, 2, 0}));
}

// ---- the image combo ----

class CColourDialog : public CDialog {
 public:
  CColourDialog() : record_(DialogWith(WC_COMBOBOXEXA, IDC_COLOURS, CBS_DROPDOWNLIST | WS_VSCROLL)) {
    record_.caption = "Colours";
    // The template is a member, so it lives as long as the dialog, and its caption is changed
    // before it is handed over.
    InitModalIndirect(&record_);
  }

  CComboBoxEx colours;
  int index = 3;  // exchanged with the list (DDX_CBIndex)
  std::vector<LPARAM> chosen;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // DDX_Control attaches the object and DDX_CBIndex then moves the selected index in or out,
    // depending on the exchange's direction.
    DDX_Control(pDX, IDC_COLOURS, colours);
    DDX_CBIndex(pDX, IDC_COLOURS, index);
  }
  BOOL OnInitDialog() override {
    // As the settings pages fill a colour list: text, image and selected image, then the colour number.
    struct Entry {
      const char* text;
      int image;
      LPARAM colour;
    } entries[] = {{"By layer", 6, 256}, {"Red", 0, 1}, {"Yellow", 1, 2}, {"Green", 2, 3}, {"White", 7, 7}};
    // Attached by hand, ahead of the base OnInitDialog, because the list must already be filled
    // when that call runs the exchange: DDX_CBIndex can select index 3, "Green", only if the entry
    // exists.
    colours.SubclassDlgItem(IDC_COLOURS, this);
    for (int i = 0; i < 5; ++i) {
      COMBOBOXEXITEM item{};
      item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
      item.iItem = i;
      item.pszText = const_cast<char*>(entries[i].text);
      item.iImage = item.iSelectedImage = entries[i].image;
      colours.InsertItem(&item);
      // The mask above leaves out CBEIF_LPARAM, so the colour number is set in a second step. It
      // differs from the position: "By layer" is entry 0 with colour 256.
      colours.SetItemData(i, static_cast<DWORD_PTR>(entries[i].colour));
    }
    return CDialog::OnInitDialog();
  }
  afx_msg void OnColourChanged() { chosen.push_back(static_cast<LPARAM>(colours.GetItemData(colours.GetCurSel()))); }
  void OnCancel() override {
    // The base OnCancel closes the dialog without exchanging data, so the selected index is
    // fetched first, while the controls still exist.
    UpdateData(TRUE);
    CDialog::OnCancel();
  }

  DECLARE_MESSAGE_MAP()

 private:
  qor::res::DialogTemplate record_;
};

BEGIN_MESSAGE_MAP(CColourDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_COLOURS, &CColourDialog::OnColourChanged)
END_MESSAGE_MAP()

using ComboBoxExTest = MfcUiTest;

TEST_F(ComboBoxExTest, AColourIsChosenByScriptAndExchangedByIndex) {
  CColourDialog dialog;
  win::ScriptedDriver driver;
  // The script finds the dialog by its caption and selects "Yellow" in control 1000. No button is
  // named, and DoModal returns IDCANCEL, so the index arrives through OnCancel.
  ASSERT_TRUE(driver.AppendScript("dialog caption:Colours\nselect 1000 Yellow\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  // The two checks of 2 have different sources: the colour number kept as item data here, and the
  // entry's position in the list below.
  EXPECT_EQ(dialog.chosen, std::vector<LPARAM>{2});
  EXPECT_EQ(dialog.index, 2);
}

TEST_F(ComboBoxExTest, TheObjectAnswersForItsComboBox) {
  CWnd frame;
  MakeFrame(frame);
  CComboBoxEx combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(5, 5, 150, 120), &frame, IDC_COLOURS));
  EXPECT_EQ(combo.GetComboBoxCtrl(), &combo);
  // CBS_DROPDOWN has an edit field, which a CBS_DROPDOWNLIST combo would lack.
  ASSERT_NE(combo.GetEditCtrl(), nullptr);
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_TEXT | CBEIF_LPARAM;
  // An index of -1 appends at the end, which in the empty combo is position 0, the value
  // InsertItem returns.
  item.iItem = -1;
  item.pszText = const_cast<char*>("Dashed");
  item.lParam = 5;
  EXPECT_EQ(combo.InsertItem(&item), 0);
  EXPECT_EQ(combo.GetCount(), 1);
  EXPECT_EQ(combo.GetItemData(0), 5u);
  combo.SetCurSel(0);
  CString text;
  combo.GetEditCtrl()->GetWindowText(text);
  EXPECT_EQ(text, "Dashed");
  CImageList images;
  images.Create(12, 12, ILC_COLOR32 | ILC_MASK, 11, 0);
  // SetImageList returns the list set before, and there was none.
  EXPECT_EQ(combo.SetImageList(&images), nullptr);
  EXPECT_EQ(combo.GetImageList()->GetSafeHandle(), images.GetSafeHandle());
  // DeleteItem returns the number of entries left, so 0 here means that the combo is empty.
  EXPECT_EQ(combo.DeleteItem(0), 0);
}

}  // namespace
}  // namespace qor::test
