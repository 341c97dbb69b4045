// CDialog: a dialog box made from a dialog template of the module's resource library (by identifier or name,
// looked up in the current resource handle, AfxGetResourceHandle) or from a template record.
//
//   CRouteDlg dlg(pParent);              // CRouteDlg(CWnd* p) : CDialog(IDD_ROUTE, p) {}
//   if (dlg.DoModal() == IDOK) ...       // modal: runs the window layer's modal loop (and so the UI driver)
//
//   m_pSettings = new CSettingsDlg;      // modeless: Create, then the window lives until DestroyWindow
//   m_pSettings->Create(IDD_SETTINGS, this);
//
// The dialog window is bound to the object from the moment it exists, so the object's message map sees every
// message of it, WM_INITDIALOG included: OnInitDialog runs then. The framework's OnInitDialog adds the
// template's initial list entries (DLGINIT) and shows the members (UpdateData(FALSE)); TRUE lets the dialog
// manager give the first tab stop the focus.
//
// Keys are those of Windows dialogs: Enter sends the default button's command (IDOK when there is none), Escape
// and the close box send IDCANCEL. IDOK calls OnOK, which reads the members back (UpdateData(TRUE)) and ends the
// dialog with IDOK only when that succeeded; IDCANCEL calls OnCancel, which ends it with IDCANCEL. A modeless
// dialog's OnOK / OnCancel should be overridden to destroy the window (EndDialog only hides it).
//
// DoModal answers the result given to EndDialog; -1 when the template is missing or the dialog cannot be made.
// Its owner is the parent given (its top-level window), else the application's main window, else the active
// window. The UI driver knows the dialog by its template's name ("101" for template 101).
//
// Not done here: dialogs from in-memory DLGTEMPLATE blocks, OLE controls in dialogs, the help button (IDHELP ->
// OnHelp), Shift+F1 help mode.
#pragma once

#include "mfc/message_map.h"
#include "mfc/string.h"
#include "mfc/wnd.h"
#include "resources/dialog_template.h"
#include "win/dialog.h"
#include "win/types.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // ---- modeless ----
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // The window's own Create too (its six or seven arguments never meet these).
  using CWnd::Create;
  // From a template record (borrowed for the call).
  virtual BOOL CreateIndirect(const qor::res::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);

  // ---- modal ----
  // A dialog constructed without a template runs from this record (borrowed: it must live until DoModal ends).
  BOOL InitModalIndirect(const qor::res::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
  virtual INT_PTR DoModal();

  virtual BOOL OnInitDialog();
  // The font the dialog manager sets (WM_SETFONT while the dialog is made); a temporary object.
  virtual void OnSetFont(CFont* pFont);
  // Ends a modal dialog with the result (hides a modeless one).
  void EndDialog(int nResult);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  // MAKELONG(id, DC_HASDEFID), or 0 when there is no default button.
  DWORD GetDefID() const;
  void SetDefID(UINT nID);
  void MapDialogRect(LPRECT lpRect) const;

  // The dialog's keyboard handling (IsDialogMessage) for keys aimed at it or its controls; a dialog that is a
  // child window leaves it to the window it sits in.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual void OnOK();
  virtual void OnCancel();

  // The template: a name (m_strTemplateName) or an identifier, or a record.
  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  const qor::res::DialogTemplate* m_lpDialogTemplate = nullptr;  // borrowed
  CWnd* m_pParentWnd = nullptr;                                  // borrowed

 protected:
  // The owner a modal dialog gets (see above).
  HWND ParentForModal() const;
  // Binds the next dialog window to this object and makes it.
  HWND CreateDialogWindow(const qor::res::DialogTemplate* tmpl, LPCTSTR name, HWND parent);

  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

  CString m_strTemplateName;

  DECLARE_MESSAGE_MAP()
};

// The dialog procedure of the framework's dialogs: WM_INITDIALOG calls the bound CDialog's OnInitDialog.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
