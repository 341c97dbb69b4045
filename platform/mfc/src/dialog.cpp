// CDialog: modal and modeless dialogs from resource templates and template records.
#include "mfc/dialog.h"

#include "mfc/app.h"
#include "mfc/gdi_object.h"
#include "win/control_edit.h"
#include "win/resource.h"

// Runs dialogs from a named resource or from a template record in memory, either modally through
// DoModal or modelessly through Create and CreateIndirect. Each path hooks window creation first,
// so that the new window is tied to this object by the time AfxDlgProc receives WM_INITDIALOG and
// calls OnInitDialog. That fills the controls, OnOK reads them back, and EndDialog supplies the
// result that DoModal returns.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()

namespace {

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  // An integer resource is a number carried in the pointer and has no text to copy. A real name is
  // copied, so the caller's buffer may go before DoModal uses it.
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
  } else {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
  }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate))),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

// A dialog still open when its object goes is destroyed by CWnd's destructor, with CWnd's handling only.
CDialog::~CDialog() = default;

HWND CDialog::CreateDialogWindow(const qor::res::DialogTemplate* tmpl, LPCTSTR name, HWND parent) {
  if (m_hWnd != nullptr) return nullptr;
  // Must come before the creating call, because WM_INITDIALOG arrives while that call is still
  // running.
  AfxHookWindowCreate(this);
  HWND hwnd = tmpl != nullptr
                  ? qor::win::CreateDialogFromTemplate(AfxGetResourceHandle(), *tmpl, {}, parent, &AfxDlgProc, 0)
                  : ::CreateDialogParamA(AfxGetResourceHandle(), name, parent, &AfxDlgProc, 0);
  // Only the local hwnd is read after this, as an override of PostNcDestroy may delete the object.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hwnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  if (!IS_INTRESOURCE(lpszTemplateName)) {
    m_strTemplateName = lpszTemplateName;
    lpszTemplateName = m_strTemplateName;
  }
  m_lpszTemplateName = lpszTemplateName;
  // A null parent keeps the one given to the constructor.
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return CreateDialogWindow(nullptr, m_lpszTemplateName, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr) != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(const qor::res::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return CreateDialogWindow(lpDialogTemplate, nullptr, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr) != nullptr;
}

BOOL CDialog::InitModalIndirect(const qor::res::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr) return FALSE;
  // Only the pointer is kept, so the record must stay alive until DoModal has returned.
  m_lpDialogTemplate = lpDialogTemplate;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return TRUE;
}

// Tries the given parent, then the application's main window, then the thread's active window,
// passing over those that have no window yet.
HWND CDialog::ParentForModal() const {
  if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) return m_pParentWnd->m_hWnd;
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && ::IsWindow(main->m_hWnd)) return main->m_hWnd;
  return ::GetActiveWindow();
}

INT_PTR CDialog::DoModal() {
  // -1 also stands for a dialog that is already open or has no template, so it must not be used as
  // an ordinary result.
  if (m_hWnd != nullptr || (m_lpDialogTemplate == nullptr && m_lpszTemplateName == nullptr)) return -1;
  HWND parent = ParentForModal();
  AfxHookWindowCreate(this);
  // A record set by InitModalIndirect wins over a template name. The call returns only once the
  // dialog has ended.
  INT_PTR result =
      m_lpDialogTemplate != nullptr
          ? qor::win::DialogBoxFromTemplate(AfxGetResourceHandle(), *m_lpDialogTemplate, {}, parent, &AfxDlgProc, 0)
          : ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, parent, &AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return result;
}

BOOL CDialog::OnInitDialog() {
  // The list entries go in before the data exchange, so that UpdateData can select among them.
  ExecuteDlgInit(m_lpszTemplateName);
  if (!UpdateData(FALSE)) {
    // Makes DoModal return -1 when the controls cannot be filled.
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(wParam != 0 ? CFont::FromHandle(reinterpret_cast<HFONT>(wParam)) : nullptr);
  // The control still has to receive the font, so default handling follows the notification.
  return Default();
}

// Ends a modal loop; a modeless dialog is merely hidden by this and needs DestroyWindow.
void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // TRUE in the last argument marks the first as a window handle; with 0 there, as in the two
  // members above, it is a direction.
  if (pWndCtrl != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // A child dialog leaves its keys to the window that contains it.
  if (!IsKeyMessage(pMsg->message) || (GetStyle() & WS_CHILD)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

void CDialog::OnOK() {
  // Data that fails the exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// FALSE leaves a message to the dialog manager. For WM_INITDIALOG, TRUE lets it set the first
// focus; windows that are not a CDialog, such as dialog bars, get that answer directly.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
  return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
}
