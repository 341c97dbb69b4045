// CPropertyPage: a page of settings made from a dialog template as a child window of another window (a property
// sheet, a dialog, a tab's parent).
//
//   CDrawingPage page;                       // CDrawingPage() : CPropertyPage(IDD_DRAWING) {}
//   page.Create(this);                       // in the parent's OnInitDialog; the page is shown at (0, 0)
//   page.OnSetActive();  ... page.OnKillActive();  page.OnApply();
//
// Create makes the page from its template with the style a page has inside a sheet: a visible child control
// parent (WS_CHILD | WS_VISIBLE | DS_CONTROL, no caption, frame or WS_POPUP), so the parent's Tab order runs
// through the page's controls and its Enter and Escape go to the parent dialog. The page's own OnOK and OnCancel
// do nothing (Enter aimed at a page whose parent is no dialog ends nothing).
//
// A sheet talks to its pages with WM_NOTIFY (a PSHNOTIFY from the sheet's window), which the page turns into its
// virtual calls and answers as the sheet expects:
//   PSN_SETACTIVE    OnSetActive          0, or -1 when it refused
//   PSN_KILLACTIVE   OnKillActive         FALSE lets the sheet leave the page, TRUE keeps it there
//   PSN_APPLY        OnApply              PSNRET_NOERROR, or PSNRET_INVALID_NOCHANGEPAGE when it refused
//   PSN_RESET        OnReset
//   PSN_QUERYCANCEL  OnQueryCancel        FALSE lets the sheet close, TRUE keeps it open
// The calls follow the framework's: OnSetActive shows the members again (UpdateData(FALSE)) except the first
// time, when OnInitDialog already did; OnKillActive reads them back (UpdateData(TRUE)) and answers FALSE when
// that failed; OnApply calls OnOK and answers TRUE; OnReset calls OnCancel; OnQueryCancel answers TRUE.
// SetModified keeps the page's modified flag (IsModified) and, for a page inside a property sheet, tells the
// sheet (PSM_CHANGED or PSM_UNCHANGED, wParam the page's window), which enables or disables its Apply button.
//
// m_psp holds the page's flags; of them only PSP_PREMATURE means anything here: such a page gets its window when
// its sheet's window is made, or at once when it is added to a running sheet, not when it is first made active,
// so its controls can be read before it was ever shown.
//
// Not done here: wizard buttons (OnWizardNext ...), QuerySiblings, CancelToClose, the page's caption from its
// template for a tab.
#pragma once

#include "mfc/dialog.h"
#include "win/messages.h"
#include "win/types.h"

// Notifications of a property sheet to its pages.
constexpr UINT PSN_FIRST = 0u - 200u;
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr UINT PSN_APPLY = PSN_FIRST - 2;
constexpr UINT PSN_RESET = PSN_FIRST - 3;
constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;
// Answers to PSN_APPLY.
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

// The page's description as a sheet reads it (only the size and the flags are kept here).
constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_PREMATURE = 0x0400;
struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
};
using PROPSHEETPAGE = PROPSHEETPAGEA;

// lParam: for PSN_APPLY TRUE when the OK button asked for it; for PSN_RESET TRUE when the sheet's close box did.
struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

  // Makes the page as a child of pParentWnd (see above); FALSE when the template is missing or the page cannot be
  // made.
  BOOL Create(CWnd* pParentWnd);
  using CDialog::Create;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void OnOK() override;
  void OnCancel() override;

  void SetModified(BOOL bChanged = TRUE);
  BOOL IsModified() const { return m_bModified; }

  UINT m_nIDCaption = 0;
  PROPSHEETPAGE m_psp{sizeof(PROPSHEETPAGE), PSP_DEFAULT};

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bModified = FALSE;
};
