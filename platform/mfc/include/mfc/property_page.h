// CPropertyPage: a page of settings made from a dialog template as a child window of another window (a dialog, a
// tab's parent, later a property sheet).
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
// The activation calls follow the framework's: OnSetActive shows the members again (UpdateData(FALSE)) except the
// first time, when OnInitDialog already did; OnKillActive reads them back (UpdateData(TRUE)) and answers FALSE
// when that failed; OnApply calls OnOK and answers TRUE; OnReset calls OnCancel; OnQueryCancel answers TRUE.
// SetModified keeps the page's modified flag (IsModified); the sheet that will read it comes later.
//
// Not done here: the sheet (CPropertySheet), wizard buttons (OnWizardNext ...), PSM_CHANGED to a sheet,
// QuerySiblings, CancelToClose, the page's caption from its template for a tab.
#pragma once

#include "mfc/dialog.h"
#include "win/types.h"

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

 protected:
  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bModified = FALSE;
};
