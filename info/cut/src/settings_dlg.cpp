/*
 * Shows the settings window, a dialog with four property pages as child windows under a tab
 * control. RunSettingsWindow opens it, and OnInitDialog creates the pages and shows the first.
 * OnOK checks the numbers, saves the pages and closes; OnCancel closes without saving. Whether the
 * pages could be saved is kept in saved_, which RunSettingsWindow combines with the outcome of the
 * write batch.
 */
#include "cut/settings_dlg.h"

#include <string>

#include "cut/color_number_dlg.h"
#include "cut/context_help.h"
#include "cut/settings_lists.h"
#include "host_api/host_interface.h"
#include "info/module_context.h"
#include "info/settings_not_written.h"
#include "win/codepage.h"
#include "win/help.h"
#include "win/settings_batch.h"

namespace {

constexpr int kTabs = 5001;
constexpr UINT kSettingsNotWritten = 116;
constexpr int kHelpButton = 1003;
constexpr DWORD kWinHelpContext = 27;
constexpr const char* kHtmlTopic = "::/zdroje\\nastaveni_velmoru.htm";

constexpr HelpContextRange kHelp[] = {
    {1014, 1014, 21}, {1015, 1015, 22}, {1016, 1016, 23}, {1017, 1017, 24},
    {1018, 1018, 25}, {1019, 1019, 26}, {3021, 3021, 20},
};

bool IsHtmlHelp(const std::string& file) {
  // The length test must come first: for a shorter name size() - 3 would wrap around and substr
  // would throw.
  return file.size() >= 3 && qor::win::EqualNoCase(std::string_view(file).substr(file.size() - 3), "CHM");
}

}  // namespace

BEGIN_MESSAGE_MAP(CQorSetDlg, CDialog)
  ON_WM_DESTROY()
  ON_NOTIFY(TCN_SELCHANGE, kTabs, &CQorSetDlg::OnTabChanged)
  ON_BN_CLICKED(kHelpButton, &CQorSetDlg::OnHelpButton)
  ON_WM_HELPINFO()
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CQorSetDlg::OnKeepFocus)
END_MESSAGE_MAP()

CQorSetDlg::~CQorSetDlg() = default;

// Gives the page for a tab index; the dialog keeps ownership. The pointers are null before
// OnInitDialog and after OnDestroy, so callers that can run then must test for it.
CPropertyPage* CQorSetDlg::Page(int index) const {
  switch (index) {
    case 0: return descriptions_.get();
    case 1: return quantities_.get();
    case 2: return lines_.get();
    case 3: return view_.get();
    default: return nullptr;
  }
}

void CQorSetDlg::AddPage(int index, CPropertyPage& page) {
  // A page that cannot be created gets no tab and keeps a null m_hWnd, which is why the other
  // methods test the handle as well as the pointer.
  if (!page.Create(this)) return;
  page.ModifyStyle(WS_CAPTION, 0);
  page.ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
  CString caption;
  page.GetWindowText(caption);
  tabs_.InsertItem(index, caption);
  // MoveWindow needs the dialog's client coordinates, so the tab control's screen rectangle is
  // converted first; AdjustRect then reduces it to the area inside the tabs.
  CRect area;
  tabs_.GetWindowRect(&area);
  ScreenToClient(&area);
  tabs_.AdjustRect(FALSE, &area);
  page.MoveWindow(&area);
}

BOOL CQorSetDlg::OnInitDialog() {
  ok_.SubclassDlgItem(IDOK, this);
  tabs_.SubclassDlgItem(kTabs, this);
  CDialog::OnInitDialog();
  SetModuleIcon(*this);
  descriptions_ = std::make_unique<CPage01>();
  quantities_ = std::make_unique<CPage02>();
  lines_ = std::make_unique<CPage3Set>();
  view_ = std::make_unique<CPage4Set>();
  for (int i = 0; i < kPageCount; ++i) AddPage(i, *Page(i));
  tabs_.SetCurSel(0);
  ShowPage(0);
  return TRUE;
}

void CQorSetDlg::ShowPage(int index) {
  for (int i = 0; i < kPageCount; ++i) {
    if (CPropertyPage* page = Page(i); page != nullptr && page->m_hWnd != nullptr) page->ShowWindow(SW_HIDE);
  }
  if (CPropertyPage* page = Page(index); page != nullptr && page->m_hWnd != nullptr) page->ShowWindow(SW_SHOW);
}

// A page without a window is skipped, since its Save reads the controls. A failure on one page
// does not stop the others from being saved.
bool CQorSetDlg::SavePages() {
  bool written = true;
  if (descriptions_ != nullptr && descriptions_->m_hWnd != nullptr) written &= descriptions_->Save();
  if (quantities_ != nullptr && quantities_->m_hWnd != nullptr) written &= quantities_->Save();
  if (lines_ != nullptr && lines_->m_hWnd != nullptr) written &= lines_->Save();
  if (view_ != nullptr && view_->m_hWnd != nullptr) written &= view_->Save();
  return written;
}

void CQorSetDlg::FreeMaskData() {
  if (descriptions_ != nullptr) descriptions_->FreeMaskData();
}

bool CQorSetDlg::TakeNumbers() {
  // The lambda is generic because TakeNumbers is called on three different page classes. The first
  // call only tests; on failure the page is brought forward and the second call deals with the
  // entry where the user can see it. SetCurSel sends no TCN_SELCHANGE, so ShowPage has to be
  // called as well. The && chain ends at the first failing page.
  auto take = [&](int index, auto* page) {
    if (page == nullptr || page->m_hWnd == nullptr || page->TakeNumbers(false)) return true;
    tabs_.SetCurSel(index);
    ShowPage(index);
    page->TakeNumbers(true);
    return false;
  };
  return take(0, descriptions_.get()) && take(1, quantities_.get()) && take(2, lines_.get());
}

void CQorSetDlg::OnOK() {
  if (!TakeNumbers()) return;
  // The window closes even if a write failed; the caller learns of it through Saved().
  saved_ = SavePages();
  FreeMaskData();
  EndDialog(IDOK);
}

void CQorSetDlg::OnCancel() {
  FreeMaskData();
  EndDialog(IDCANCEL);
}

void CQorSetDlg::OnDestroy() {
  CDialog::OnDestroy();
  // This runs after OnOK or OnCancel has already freed the mask data, so the page's FreeMaskData
  // must tolerate a repeated call.
  FreeMaskData();
  for (int i = 0; i < kPageCount; ++i) {
    // The windows are destroyed while their C++ objects still exist; only then are the objects
    // released below.
    if (CPropertyPage* page = Page(i); page != nullptr && page->m_hWnd != nullptr) page->DestroyWindow();
  }
  descriptions_.reset();
  quantities_.reset();
  lines_.reset();
  view_.reset();
}

void CQorSetDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowPage(tabs_.GetCurSel());
  *result = 0;
}

void CQorSetDlg::OnHelpButton() {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty()) return;
  // An HTML help file takes the topic appended to its path, while other files are opened by a
  // context number.
  if (IsHtmlHelp(file)) {
    HtmlHelpA(m_hWnd, (file + kHtmlTopic).c_str(), HH_DISPLAY_TOPIC, 0);
  } else {
    WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, kWinHelpContext);
  }
}

BOOL CQorSetDlg::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kCursor, false) ? TRUE : CDialog::OnHelpInfo(info);
}

LRESULT CQorSetDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

int RunSettingsWindow(HWND owner) {
  theModuleContext.ownerWindow = owner;
  // The window's pages read and write dozens of values of the module's settings files: each file is read once and
  // written once, when the window has closed (win/settings_batch.h).
  qor::win::SettingsWriteBatch settings;
  CQorSetDlg dialog(CWnd::FromHandle(owner));
  const int result = static_cast<int>(dialog.DoModal());
  // Commit stands on the left of &&, so it runs after Cancel too. The dialog's result is returned
  // if the commit succeeds and, after OK, the pages were saved as well; otherwise the user is told
  // and the result is -1.
  if (settings.Commit() == ERROR_SUCCESS && (result != IDOK || dialog.Saved())) return result;
  TellSettingsNotWritten(owner);
  return -1;
}

// Calls the overload with two arguments, adding this window's message number.
void TellSettingsNotWritten(HWND owner) { TellSettingsNotWritten(owner, kSettingsNotWritten); }
