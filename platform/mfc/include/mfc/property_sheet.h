// CPropertySheet: a window of tabbed property pages (mfc/property_page.h), shown one at a time over a tab control
// ("SysTabControl32", identifier AFX_IDC_TAB_CONTROL).
//
//   CPSheet sheet(IDS_ITEM_PROPERTIES, this);    // pages added in its constructor: AddPage(&m_index) ...
//   sheet.Create(this, WS_CHILD | WS_VISIBLE);   // modeless, as a child of the frame (no buttons)
//   if (sheet.DoModal() == IDOK) ...             // modal, with OK, Cancel and Apply
//
// The pages are the caller's (borrowed; they must outlive the sheet's window). The sheet is a dialog window made
// from a template of its own: the tab control and, when modal, the buttons OK, Cancel and Apply (ID_APPLY_NOW)
// right-aligned below it; it is as large as the largest page's template needs. A page's window is made when the
// page is first made active (the start page when the sheet starts), as a child of the sheet over the tab's display
// area (TCM_ADJUSTRECT); a page's tab shows its caption (m_nIDCaption's string, else its template's caption).
//
// The sheet speaks to its pages only through WM_NOTIFY (PSN_*, see mfc/property_page.h), as Windows does:
// Activation (SetActivePage, a click or the keys on a tab, PSM_SETCURSEL): PSN_KILLACTIVE to the active page
// first (TRUE keeps it, and the tab stays), then the new page is made if needed and gets PSN_SETACTIVE (-1 keeps
// the old page shown), the old one is hidden and the new one shown. Apply (the Apply button,
// PressButton(PSBTN_APPLYNOW), PSM_APPLY): PSN_KILLACTIVE to the active page (TRUE ends the apply), then PSN_APPLY
// to every page that has a window, in page order - pages never made active are not reached; PSNRET_INVALID makes
// that page active and ends the apply, PSNRET_INVALID_NOCHANGEPAGE ends it on the page that was active. OK
// applies (PSN_APPLY's lParam TRUE) and, when that went through, ends the modal sheet with IDOK (a modeless sheet
// is destroyed). Cancel asks the active page (PSN_QUERYCANCEL; TRUE keeps the sheet), then sends PSN_RESET to
// every page with a window, and ends with IDCANCEL. The UI driver knows a modal sheet by its caption
// ("caption:...").
//
// The Apply button starts disabled. A page's PSM_CHANGED (SetModified(TRUE)) enables it; PSM_UNCHANGED takes
// that page off the changed ones and disables Apply when none is left; an apply that went through disables it.
//
// A page whose m_psp.dwFlags has PSP_PREMATURE is made (hidden, without PSN_SETACTIVE) together with the sheet's
// window, or at once when it is added to a running sheet.
//
// Not done here: wizards (PSH_WIZARD, the Back / Next / Finish buttons), the Help button, page captions set in
// PROPSHEETPAGE, the PROPSHEETHEADER member (m_psh), multiple rows of tabs.
#pragma once

#include <vector>

#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/string.h"
#include "mfc/tab_ctrl.h"
#include "mfc/wnd.h"
#include "win/types.h"

// The sheet's controls.
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
constexpr int ID_APPLY_NOW = 0x3021;

// PressButton / PSM_PRESSBUTTON.
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

// Messages the sheet answers.
constexpr UINT PSM_SETCURSEL = WM_USER + 101;          // wParam the page's index; answers whether it is active
constexpr UINT PSM_CHANGED = WM_USER + 104;            // wParam the page's window (see above)
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_APPLY = WM_USER + 110;              // answers whether the apply went through
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;        // wParam PSBTN_*
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;      // answers the tab control
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;  // answers the active page's window

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  // The caption is a string resource of the current resource handle, or a text.
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  // A modeless sheet: a child of pParentWnd when dwStyle has WS_CHILD, else a popup it owns. dwStyle -1 is a
  // popup with a caption, a system menu and a modal frame, visible. FALSE without pages or when a window exists.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
  // The window's own Create too (its six or seven arguments never meet these).
  using CWnd::Create;
  // A modal sheet with OK, Cancel and Apply; answers IDOK or IDCANCEL (-1 when it cannot be made).
  virtual INT_PTR DoModal();
  // Called once the sheet's window, its tabs and its start page exist; the framework's answers TRUE.
  virtual BOOL OnInitDialog();

  // ---- pages ----
  void AddPage(CPropertyPage* pPage);
  // Removes the page (its window goes with it); the active page's removal makes the next one (else the one before)
  // active.
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage);
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);

  // ---- the sheet ----
  // nStyle is kept for the framework's signature (PSH_PROPTITLE adds nothing here).
  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  // The tab control's object (a temporary one unless the program bound its own).
  CTabCtrl* GetTabControl() const;
  BOOL PressButton(int nButton);
  // Ends a modal sheet with the result; destroys a modeless one.
  void EndDialog(int nEndID);
  // The apply described above; TRUE when every page took it.
  BOOL Apply();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUnchanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnApplyMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTabControl(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCurrentPageHwnd(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  friend struct CPropertySheetInternals;

  void Construct(CWnd* pParentWnd, UINT iSelectPage);
  // Tabs for the pages and the start page; run when the sheet's window starts.
  void InitSheet();
  CString CaptionOf(CPropertyPage* page) const;
  BOOL MakePage(CPropertyPage* page);
  // Makes page n the active one; with `leave`, the active page's OnKillActive first.
  BOOL Activate(int nPage, bool leave);
  // `closing`: the OK button asked (PSN_APPLY's lParam).
  BOOL ApplyPages(bool closing);
  BOOL Cancel();
  // Sends a PSN_* notification to a page's window and answers the page's result.
  LRESULT NotifyPage(CPropertyPage* page, UINT code, LPARAM lParam = 0);
  // The active page, when it has a window, agrees to be left (PSN_KILLACTIVE).
  bool ActivePageLets();
  // Enables or disables the Apply button after the changed pages.
  void UpdateApplyButton();

  std::vector<CPropertyPage*> pages_;  // borrowed
  CString caption_;
  CWnd* parentWnd_ = nullptr;  // borrowed
  int startPage_ = 0;
  int active_ = -1;
  bool modal_ = false;
  std::vector<HWND> changed_;  // pages that said they changed (PSM_CHANGED) since the last apply
};
