// Property pages made as children of a dialog: their style and place, the tab order through them, their
// activation calls, and Enter going to the dialog they sit in.
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"

namespace qor::test {
namespace {

// The starting values are ones the tests look for in the controls, and the counters show how often
// the framework called in.
class CDrawingPage : public CPropertyPage {
 public:
  CDrawingPage() : CPropertyPage(IDD_PAGE) {}

  CString layer = "PIPES";
  int count = 4;
  int applied = 0;
  int initDialogs = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_LAYER, layer);
    DDX_Text(pDX, IDC_COUNT, count);
  }
  BOOL OnInitDialog() override {
    ++initDialogs;
    return CPropertyPage::OnInitDialog();
  }
  // Reached through OnApply, and only counts: the members were already read by OnKillActive, and
  // ending the dialog is left to the parent.
  void OnOK() override { ++applied; }
};

class CSettingsDialog : public CDialog {
 public:
  CSettingsDialog() : CDialog(IDD_HOST) {}
  CDrawingPage page;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The page needs the dialog's window as its parent, so it is made here and not in the
    // constructor.
    page.Create(this);
    return TRUE;
  }
  // The order matters: OnKillActive reads and checks the page's controls, and FALSE keeps the
  // dialog open; OnApply then reaches the page's OnOK; CDialog::OnOK comes last because it ends
  // the dialog.
  void OnOK() override {
    if (!page.OnKillActive()) return;
    page.OnApply();
    CDialog::OnOK();
  }
};

using PropertyPageTest = MfcUiTest;

TEST_F(PropertyPageTest, APageIsAVisibleChildOfItsParentWithItsControlsInTheTabOrder) {
  CSettingsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_HOST));
  dialog.ShowWindow(SW_SHOW);
  CDrawingPage& page = dialog.page;
  ASSERT_NE(page.m_hWnd, nullptr);
  EXPECT_EQ(page.GetParent(), &dialog);
  DWORD style = page.GetStyle();
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION | WS_DISABLED));
  EXPECT_TRUE(page.GetExStyle() & WS_EX_CONTROLPARENT);
  CRect rect;
  page.GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  EXPECT_EQ(rect.TopLeft(), CPoint(0, 0));

  EXPECT_EQ(page.initDialogs, 1);
  CString text;
  page.GetDlgItemText(IDC_LAYER, text);
  EXPECT_EQ(text, "PIPES") << "the page showed its members when it started";

  // Tab from the dialog's last button goes into the page.
  HWND cancel = dialog.GetDlgItem(IDCANCEL)->m_hWnd;
  // FALSE asks for the next item, not the previous one. WS_EX_CONTROLPARENT on the page is what
  // lets the search go inside it and find the layer edit.
  EXPECT_EQ(GetNextDlgTabItem(dialog.m_hWnd, cancel, FALSE), page.GetDlgItem(IDC_LAYER)->m_hWnd);
}

TEST_F(PropertyPageTest, ActivationShowsAndReadsTheMembers) {
  CWnd frame;
  MakeFrame(frame);
  CDrawingPage page;
  ASSERT_TRUE(page.Create(&frame));
  EXPECT_TRUE(page.OnSetActive());
  page.layer = "DUCTS";
  CString text;
  page.GetDlgItemText(IDC_LAYER, text);
  EXPECT_EQ(text, "PIPES") << "the first activation follows OnInitDialog and shows nothing again";
  EXPECT_TRUE(page.OnSetActive());
  page.GetDlgItemText(IDC_LAYER, text);
  EXPECT_EQ(text, "DUCTS");

  // The driver must be in place before the failing exchange below, since that raises a message
  // box, which the driver records.
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  page.SetDlgItemText(IDC_COUNT, "many");
  // "many" does not convert to the int behind IDC_COUNT, so the exchange fails and the page
  // refuses to be left.
  EXPECT_FALSE(page.OnKillActive());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Enter a whole number.");
  page.SetDlgItemText(IDC_COUNT, "9");
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_EQ(page.count, 9);

  EXPECT_TRUE(page.OnApply());
  EXPECT_EQ(page.applied, 1);
  EXPECT_FALSE(page.IsModified());
  page.SetModified();
  EXPECT_TRUE(page.IsModified());
  EXPECT_TRUE(page.OnQueryCancel());
}

TEST_F(PropertyPageTest, EnterInAPageEndsTheDialogItSitsIn) {
  CSettingsDialog dialog;
  win::ScriptedDriver driver;
  // The script names controls by number: 201 is IDD_HOST, 1050 is IDC_LAYER and 1002 is IDC_COUNT.
  // Enter is pressed in the page's own edit, yet it must arrive at CSettingsDialog::OnOK, which
  // fills the members checked below.
  ASSERT_TRUE(driver.AppendScript("dialog 201\nset 1050 DUCTS\nset 1002 12\nkey 1050 ENTER\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDOK) << driver.TranscriptText();
  EXPECT_EQ(dialog.page.layer, "DUCTS");
  EXPECT_EQ(dialog.page.count, 12);
  EXPECT_EQ(dialog.page.applied, 1);
  EXPECT_EQ(dialog.page.m_hWnd, nullptr) << "the page went with its dialog";
}

TEST_F(PropertyPageTest, APageWithoutATemplateIsNotMade) {
  CWnd frame;
  MakeFrame(frame);
  CPropertyPage page(998u);
  EXPECT_FALSE(page.Create(&frame));
  // This page's template exists, so the missing parent is the only reason for Create to fail.
  CPropertyPage orphan(IDD_PAGE);
  EXPECT_FALSE(orphan.Create(static_cast<CWnd*>(nullptr)));
}

}  // namespace
}  // namespace qor::test
