// CPropertySheet: property pages over a tab control, with the activation and apply rules of a property sheet.
#include "mfc/property_sheet.h"

#include <algorithm>

#include "control_temps.h"
#include "mfc/app.h"
#include "win/control_button.h"
#include "win/control_tab.h"
#include "win/dialog.h"
#include "win/resource.h"

// Access for the sheet's dialog procedure.
struct CPropertySheetInternals {
  static void Init(CPropertySheet& sheet) { sheet.InitSheet(); }
};

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
  ON_MESSAGE(PSM_CHANGED, &CPropertySheet::OnChanged)
  ON_MESSAGE(PSM_UNCHANGED, &CPropertySheet::OnUnchanged)
  ON_MESSAGE(PSM_APPLY, &CPropertySheet::OnApplyMessage)
  ON_MESSAGE(PSM_PRESSBUTTON, &CPropertySheet::OnPressButton)
  ON_MESSAGE(PSM_GETTABCONTROL, &CPropertySheet::OnGetTabControl)
  ON_MESSAGE(PSM_GETCURRENTPAGEHWND, &CPropertySheet::OnGetCurrentPageHwnd)
END_MESSAGE_MAP()

namespace {

// Dialog units of the sheet's frame around the pages.
constexpr int kMargin = 7;        // around the tab control
constexpr int kTabFrame = 4;      // the tab's border around the display area
constexpr int kTabRow = 16;       // the row of tabs
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
// The minimum sizes hold when no page has a template or all templates are smaller.
constexpr int kMinPageWidth = 100;
constexpr int kMinPageHeight = 60;

// Null means the page has neither kind of template or the name was not found; callers must allow
// for it.
const qor::res::DialogTemplate* TemplateOf(const CPropertyPage& page) {
  if (page.m_lpDialogTemplate != nullptr) return page.m_lpDialogTemplate;
  if (page.m_lpszTemplateName == nullptr) return nullptr;
  return qor::win::FindDialogTemplate(AfxGetResourceHandle(), page.m_lpszTemplateName);
}

// The dialog procedure of a sheet: WM_INITDIALOG makes the tabs and the start page, then OnInitDialog runs.
INT_PTR SheetDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  // FALSE leaves the message to the dialog's default handling.
  if (message != WM_INITDIALOG) return FALSE;
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hWnd));
  // The lookup relies on the window being attached to its CPropertySheet before WM_INITDIALOG
  // arrives, which is what the creation hook set in Create and DoModal is for.
  if (sheet == nullptr) return TRUE;
  CPropertySheetInternals::Init(*sheet);
  return sheet->OnInitDialog();
}

}  // namespace

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  caption_.LoadString(nIDCaption);
  Construct(pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  caption_ = pszCaption != nullptr ? pszCaption : "";
  Construct(pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() = default;

// The index is stored unchecked, since no pages exist yet; it is clamped when it is used.
void CPropertySheet::Construct(CWnd* pParentWnd, UINT iSelectPage) {
  parentWnd_ = pParentWnd;
  startPage_ = static_cast<int>(iSelectPage);
}

namespace {

// The sheet's own template: the tab control over the largest page and, when modal, the buttons.
qor::res::DialogTemplate SheetTemplate(const std::vector<CPropertyPage*>& pages, const CString& caption,
                                       DWORD style, DWORD exStyle, bool buttons) {
  int pageWidth = kMinPageWidth;
  int pageHeight = kMinPageHeight;
  std::string fontFace = "MS Shell Dlg";
  int fontPoints = 8;
  bool haveFont = false;
  // The tab control must hold the largest page, so width and height are maximized separately over
  // all templates.
  for (CPropertyPage* page : pages) {
    const qor::res::DialogTemplate* t = TemplateOf(*page);
    if (t == nullptr) continue;
    pageWidth = std::max(pageWidth, t->cx);
    pageHeight = std::max(pageHeight, t->cy);
    // The first template that names a font sets the sheet's font. Dialog units scale with the
    // font, so the page sizes above fit only pages using that same one.
    if (!haveFont && !t->fontFace.empty()) {
      fontFace = t->fontFace;
      fontPoints = t->fontPointSize;
      haveFont = true;
    }
  }
  qor::res::DialogTemplate sheet;
  sheet.caption = static_cast<const char*>(caption);
  sheet.style = style | DS_SETFONT | ((style & WS_CHILD) ? DS_CONTROL : 0);
  // WS_EX_CONTROLPARENT lets keyboard navigation step into the child windows.
  sheet.exStyle = exStyle | WS_EX_CONTROLPARENT;
  sheet.fontFace = fontFace;
  sheet.fontPointSize = fontPoints;
  // For a largest page of 200 by 100, the tab control is 208 by 124 (100 + 16 + 8). The sheet is
  // then 222 wide and 138 high, or 159 high with the button row.
  int tabWidth = pageWidth + 2 * kTabFrame;
  int tabHeight = pageHeight + kTabRow + 2 * kTabFrame;
  sheet.cx = tabWidth + 2 * kMargin;
  sheet.cy = tabHeight + 2 * kMargin + (buttons ? kButtonHeight + kMargin : 0);
  qor::res::DialogControl tab;
  tab.id = AFX_IDC_TAB_CONTROL;
  tab.className = WC_TABCONTROLA;
  tab.x = kMargin;
  tab.y = kMargin;
  tab.cx = tabWidth;
  tab.cy = tabHeight;
  tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  sheet.controls.push_back(tab);
  if (buttons) {
    struct Button {
      int id;
      const char* text;
      DWORD type;
    } row[] = {{IDOK, "OK", BS_DEFPUSHBUTTON},
               {IDCANCEL, "Cancel", BS_PUSHBUTTON},
               {ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON}};
    // The row is aligned to the right margin. With a width of 222 the buttons start at 57, 111 and
    // 165, and the last ends at 215, which leaves the margin of 7.
    int x = sheet.cx - kMargin - 3 * kButtonWidth - 2 * kButtonGap;
    for (const Button& b : row) {
      qor::res::DialogControl button;
      button.id = b.id;
      button.className = "BUTTON";
      button.text = b.text;
      button.x = x;
      button.y = kMargin + tabHeight + kMargin;
      button.cx = kButtonWidth;
      button.cy = kButtonHeight;
      button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.type;
      sheet.controls.push_back(button);
      x += kButtonWidth + kButtonGap;
    }
  }
  return sheet;
}

}  // namespace

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  // A sheet needs at least one page and may have just one window at a time. DoModal keeps the same
  // rule but answers -1.
  if (m_hWnd != nullptr || pages_.empty()) return FALSE;
  if (pParentWnd != nullptr) parentWnd_ = pParentWnd;
  // A style of -1 asks for the default: a visible popup with caption and system menu.
  if (dwStyle == static_cast<DWORD>(-1)) dwStyle = WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
  modal_ = false;
  // A modeless sheet gets no buttons, so code that looks up the Apply button must expect none.
  qor::res::DialogTemplate sheet = SheetTemplate(pages_, caption_, dwStyle, dwExStyle, false);
  AfxHookWindowCreate(this);
  HWND hwnd = qor::win::CreateDialogFromTemplate(AfxGetResourceHandle(), sheet, {},
                                                 parentWnd_ != nullptr ? parentWnd_->m_hWnd : nullptr,
                                                 &SheetDlgProc, 0);
  // A hook still in place means that no window was ever attached, so no window destruction will
  // lead to PostNcDestroy; it is called here instead.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hwnd != nullptr;
}

INT_PTR CPropertySheet::DoModal() {
  if (m_hWnd != nullptr || pages_.empty()) return -1;
  modal_ = true;
  HWND owner = nullptr;
  // The owner is the given parent if it has a window, else the application's main window, else the
  // thread's active window.
  if (parentWnd_ != nullptr && parentWnd_->m_hWnd != nullptr) {
    owner = parentWnd_->m_hWnd;
  } else if (CWnd* main = AfxGetMainWnd(); main != nullptr && ::IsWindow(main->m_hWnd)) {
    owner = main->m_hWnd;
  } else {
    owner = ::GetActiveWindow();
  }
  qor::res::DialogTemplate sheet = SheetTemplate(
      pages_, caption_, WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, true);
  AfxHookWindowCreate(this);
  INT_PTR result = qor::win::DialogBoxFromTemplate(AfxGetResourceHandle(), sheet, {}, owner, &SheetDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  modal_ = false;
  // The window is gone, so the index of the last active page no longer means anything. Until the
  // next run, GetActiveIndex and GetActivePage answer from startPage_.
  active_ = -1;
  return result;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// The page's caption resource comes first, then the caption in its template; with neither, the tab
// has an empty label.
CString CPropertySheet::CaptionOf(CPropertyPage* page) const {
  CString text;
  if (page->m_nIDCaption != 0 && text.LoadString(page->m_nIDCaption)) return text;
  if (const qor::res::DialogTemplate* t = TemplateOf(*page)) return CString(t->caption.c_str());
  return text;
}

void CPropertySheet::InitSheet() {
  HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
  // All tabs go in before any page is made, because MakePage asks the tab control for its display
  // area, and that depends on the row of tabs.
  for (size_t i = 0; i < pages_.size(); ++i) {
    CString caption = CaptionOf(pages_[i]);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(static_cast<const char*>(caption));
    ::SendMessageA(tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  // With -1, Activate cannot take the start page for the one already showing and return early.
  active_ = -1;
  changed_.clear();
  UpdateApplyButton();
  // PSP_PREMATURE pages get their windows now; the others wait until their first activation.
  for (CPropertyPage* page : pages_) {
    if (page->m_psp.dwFlags & PSP_PREMATURE) MakePage(page);
  }
  // An index out of range goes to the nearest page: 5 with three pages becomes 2. The inner max
  // keeps the upper bound from falling below the lower one when there are no pages.
  int start = std::clamp(startPage_, 0, std::max(0, GetPageCount() - 1));
  // If the start page cannot be made or refuses activation, the first page gets a try. If that
  // fails too, active_ stays -1.
  if (!pages_.empty() && !Activate(start, false) && start != 0) Activate(0, false);
}

// Makes the page's window on first need and leaves it alone afterwards, so a page keeps its
// controls' state while another one shows.
BOOL CPropertySheet::MakePage(CPropertyPage* page) {
  if (page->m_hWnd != nullptr) return TRUE;
  if (!page->Create(this)) return FALSE;
  // Over the tab's display area.
  HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
  RECT area{};
  ::GetClientRect(tab, &area);
  ::SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  ::MapWindowPoints(tab, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  // The page goes above the tab control, its sibling, so that the control does not cover it. It is
  // hidden again because its template carries WS_VISIBLE; Activate shows it once it has accepted.
  page->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE | SWP_HIDEWINDOW);
  return TRUE;
}

// The one place that switches pages. With leave set, the current page is asked through
// PSN_KILLACTIVE first; callers pass false when it was already asked or has no say. Activating the
// page already showing succeeds without any notification.
BOOL CPropertySheet::Activate(int nPage, bool leave) {
  if (nPage < 0 || nPage >= GetPageCount() || m_hWnd == nullptr) return FALSE;
  if (nPage == active_) return TRUE;
  CPropertyPage* old = GetActivePage();
  if (leave && !ActivePageLets()) return FALSE;
  CPropertyPage* page = pages_[static_cast<size_t>(nPage)];
  // The new page must exist and accept before the old one is hidden, so a refusal leaves the old
  // page visible and active_ unchanged.
  if (!MakePage(page) || NotifyPage(page, PSN_SETACTIVE) == -1) return FALSE;
  if (old != nullptr && old->m_hWnd != nullptr && old != page) old->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  // Sending TCM_SETCURSEL raises no selection notifications, so the tab can follow the page
  // without coming back through OnNotify.
  active_ = nPage;
  ::SendMessageA(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
  return TRUE;
}

// Null and a page already in the list are ignored. The sheet stores just the pointer and never
// deletes it, so the page object must outlive its place in the list.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (pPage == nullptr || std::find(pages_.begin(), pages_.end(), pPage) != pages_.end()) return;
  pages_.push_back(pPage);
  if (m_hWnd == nullptr) return;
  CString caption = CaptionOf(pPage);
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(static_cast<const char*>(caption));
  ::SendMessageA(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_INSERTITEMA, pages_.size() - 1,
                 reinterpret_cast<LPARAM>(&item));
  if (pPage->m_psp.dwFlags & PSP_PREMATURE) MakePage(pPage);
  // With no page active, as in a sheet that had been emptied, the new page becomes the active one.
  if (active_ < 0) Activate(static_cast<int>(pages_.size()) - 1, false);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// An index out of range does nothing, which also covers the -1 that the overload above passes for
// an unknown page. The page being removed is not asked whether it may be left.
void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  CPropertyPage* page = pages_[static_cast<size_t>(nPage)];
  if (m_hWnd != nullptr && nPage == active_) {
    // Another page takes over first: the next one, else the one before.
    int next = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
    // When no neighbour exists or the neighbour refuses, the sheet is left without an active page.
    if (next < 0 || !Activate(next, false)) active_ = -1;
  }
  pages_.erase(pages_.begin() + nPage);
  // Places after the removed one move down. Removing active page 1 of three first activates 2, and
  // this turns it into 1, the same page.
  if (active_ > nPage) --active_;
  if (m_hWnd != nullptr) {
    ::SendMessageA(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_DELETEITEM, static_cast<WPARAM>(nPage), 0);
    if (active_ >= 0) {
      ::SendMessageA(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
    }
  }
  // Only the window is destroyed; the page object stays with its owner.
  if (page->m_hWnd != nullptr) page->DestroyWindow();
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(pages_.size()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? pages_[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  auto at = std::find(pages_.begin(), pages_.end(), pPage);
  return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

// Before the sheet has a window, this is the page it would start with; afterwards it is the page
// showing, or null while active_ is -1.
CPropertyPage* CPropertySheet::GetActivePage() const {
  if (m_hWnd == nullptr) return GetPage(std::clamp(startPage_, 0, std::max(0, GetPageCount() - 1)));
  return GetPage(active_);
}

int CPropertySheet::GetActiveIndex() const {
  if (m_hWnd == nullptr) return std::clamp(startPage_, 0, std::max(0, GetPageCount() - 1));
  return active_;
}

// Without a window this only chooses the start page, and no page is asked. With one, the active
// page may refuse to be left, and the answer is then FALSE.
BOOL CPropertySheet::SetActivePage(int nPage) {
  if (m_hWnd == nullptr) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    startPage_ = nPage;
    return TRUE;
  }
  return Activate(nPage, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
  caption_ = lpszText != nullptr ? lpszText : "";
  if (m_hWnd != nullptr) SetWindowText(caption_);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return m_hWnd != nullptr ? qor::mfc::TabFromHandle(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL)) : nullptr;
}

// A page without a window answers 0, which counts as consent for each code sent here: activation
// accepted, leaving allowed, PSNRET_NOERROR for apply.
LRESULT CPropertySheet::NotifyPage(CPropertyPage* page, UINT code, LPARAM lParam) {
  if (page == nullptr || page->m_hWnd == nullptr || m_hWnd == nullptr) return 0;
  PSHNOTIFY notify{};
  // The sender must be the sheet's own window, since CPropertyPage::OnNotify handles these codes
  // only from its parent.
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = 0;
  notify.hdr.code = code;
  notify.lParam = lParam;
  // The structure can live on the stack because SendMessage returns only after the page has
  // handled it.
  return ::SendMessageA(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

bool CPropertySheet::ActivePageLets() {
  CPropertyPage* active = GetActivePage();
  return active == nullptr || active->m_hWnd == nullptr || NotifyPage(active, PSN_KILLACTIVE) == FALSE;
}

void CPropertySheet::UpdateApplyButton() {
  if (m_hWnd == nullptr) return;
  // Pages that went away no longer count.
  std::erase_if(changed_, [](HWND page) { return !::IsWindow(page); });
  // Enabled while at least one page counts as modified.
  if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, changed_.empty() ? FALSE : TRUE);
}

BOOL CPropertySheet::Apply() { return ApplyPages(false); }

// Validates the active page, then applies the pages in order and stops at the first refusal. Pages
// applied before that stay applied, and changed_ is cleared only when all have agreed.
BOOL CPropertySheet::ApplyPages(bool closing) {
  if (!ActivePageLets()) return FALSE;
  // The loop runs over a copy, since a page's handler may add or remove pages and so invalidate
  // iterators into pages_.
  std::vector<CPropertyPage*> pages = pages_;
  for (CPropertyPage* page : pages) {
    if (page->m_hWnd == nullptr) continue;  // never made active: not reached
    // The lParam tells the page whether the sheet closes after this (OK) or stays open (Apply).
    LRESULT answer = NotifyPage(page, PSN_APPLY, closing ? TRUE : FALSE);
    if (answer == PSNRET_INVALID) SetActivePage(page);
    if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) return FALSE;
  }
  changed_.clear();
  UpdateApplyButton();
  return TRUE;
}

// Just the active page can veto. After that each page with a window is told to reset, and
// NotifyPage skips the rest.
BOOL CPropertySheet::Cancel() {
  CPropertyPage* active = GetActivePage();
  if (active != nullptr && active->m_hWnd != nullptr && NotifyPage(active, PSN_QUERYCANCEL) != FALSE) return FALSE;
  std::vector<CPropertyPage*> pages = pages_;
  for (CPropertyPage* page : pages) NotifyPage(page, PSN_RESET, FALSE);
  return TRUE;
}

BOOL CPropertySheet::PressButton(int nButton) {
  switch (nButton) {
    case PSBTN_OK:
      // The sheet closes only after all pages have accepted; on a refusal it stays open, with
      // FALSE as the answer.
      if (!ApplyPages(true)) return FALSE;
      EndDialog(IDOK);
      return TRUE;
    case PSBTN_APPLYNOW: return Apply();
    case PSBTN_CANCEL:
      if (!Cancel()) return FALSE;
      EndDialog(IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

void CPropertySheet::EndDialog(int nEndID) {
  if (m_hWnd == nullptr) return;
  // A modal sheet must leave its dialog loop so that DoModal returns nEndID. A modeless one has no
  // loop, so its window is destroyed and the id is dropped.
  if (modal_) {
    ::EndDialog(m_hWnd, nEndID);
  } else {
    DestroyWindow();
  }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam means that no control sent the command. This lets in IDOK and IDCANCEL from the
  // dialog's Enter and Esc handling, even in a sheet without buttons.
  if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
    switch (LOWORD(wParam)) {
      // TRUE is returned even when a page refused, because the command has been dealt with either
      // way.
      case IDOK: PressButton(PSBTN_OK); return TRUE;
      case IDCANCEL: PressButton(PSBTN_CANCEL); return TRUE;
      case ID_APPLY_NOW: PressButton(PSBTN_APPLYNOW); return TRUE;
      default: break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(AFX_IDC_TAB_CONTROL)) {
    if (header->code == TCN_SELCHANGING) {
      // The active page may refuse to be left.
      *pResult = ActivePageLets() ? FALSE : TRUE;
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      // The tab control has already moved its selection, and the old page consented at
      // TCN_SELCHANGING, so it is not asked twice. If the new page refuses, the selection goes
      // back to active_.
      auto chosen = static_cast<int>(::SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
      if (!Activate(chosen, false)) {
        ::SendMessageA(header->hwndFrom, TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
      }
      *pResult = 0;
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM) { return SetActivePage(static_cast<int>(wParam)); }

// The wParam is the page's window, as CPropertyPage::SetModified sends it. A page reporting
// repeatedly is listed once.
LRESULT CPropertySheet::OnChanged(WPARAM wParam, LPARAM) {
  auto page = reinterpret_cast<HWND>(wParam);
  if (page != nullptr && std::find(changed_.begin(), changed_.end(), page) == changed_.end()) {
    changed_.push_back(page);
  }
  UpdateApplyButton();
  return 0;
}

LRESULT CPropertySheet::OnUnchanged(WPARAM wParam, LPARAM) {
  std::erase(changed_, reinterpret_cast<HWND>(wParam));
  UpdateApplyButton();
  return 0;
}

LRESULT CPropertySheet::OnApplyMessage(WPARAM, LPARAM) { return Apply(); }

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM) { return PressButton(static_cast<int>(wParam)); }

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
}

LRESULT CPropertySheet::OnGetCurrentPageHwnd(WPARAM, LPARAM) {
  CPropertyPage* page = GetActivePage();
  return reinterpret_cast<LRESULT>(page != nullptr ? page->m_hWnd : nullptr);
}
