// CPropertyPage: a dialog template made as a page inside another window.
#include "mfc/property_page.h"

#include "mfc/app.h"
#include "mfc/property_sheet.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_nIDCaption(nIDCaption) {}

// A template given in memory wins over one looked up by name. A page that already has a window is
// refused, so a second Create cannot replace the handle.
BOOL CPropertyPage::Create(CWnd* pParentWnd) {
  if (pParentWnd == nullptr || m_hWnd != nullptr) return FALSE;
  const qor::res::DialogTemplate* found =
      m_lpDialogTemplate != nullptr ? m_lpDialogTemplate
                                    : qor::win::FindDialogTemplate(AfxGetResourceHandle(), m_lpszTemplateName);
  if (found == nullptr) return FALSE;
  // The page's own copy of the template, with a page's style; the dialog layer reads it only while it makes the page.
  qor::res::DialogTemplate page = *found;
  // Popup, caption and frame styles go because the page lives as a child inside its parent.
  // WS_DISABLED must go too, or the page would take no input. DS_CONTROL lets the keyboard move
  // between the page's controls and those of the parent dialog.
  page.style = (page.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED | DS_MODALFRAME |
                               DS_CENTER | DS_CENTERMOUSE)) |
               WS_CHILD | WS_VISIBLE | DS_CONTROL;
  page.exStyle &= ~WS_EX_DLGMODALFRAME;
  page.x = 0;
  page.y = 0;
  m_pParentWnd = pParentWnd;
  m_bFirstSetActive = TRUE;
  return CreateDialogWindow(&page, nullptr, pParentWnd->m_hWnd) != nullptr;
}

// The first activation after Create skips the transfer; later ones load the controls from the
// members again.
BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) {
    m_bFirstSetActive = FALSE;
    return TRUE;
  }
  UpdateData(FALSE);
  return TRUE;
}

// Moves the controls' values into the members. A failed transfer returns FALSE, which keeps the
// sheet on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// No transfer is needed here: the sheet's ApplyPages sends PSN_KILLACTIVE to the active page
// before any PSN_APPLY.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged) {
  m_bModified = bChanged;
  if (m_hWnd == nullptr) return;
  // Only a sheet knows PSM_CHANGED; another parent may use the same number for a message of its own.
  HWND parent = ::GetParent(m_hWnd);
  if (dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(parent)) == nullptr) return;
  ::SendMessageA(parent, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The codes count only when the parent window sent them; the same numbers from a child control
  // go on to CDialog.
  if (header != nullptr && header->hwndFrom != nullptr && header->hwndFrom == ::GetParent(m_hWnd)) {
    switch (header->code) {
      case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
      case PSN_KILLACTIVE: *pResult = OnKillActive() ? FALSE : TRUE; return TRUE;
      // A refusal stops the sheet's apply without changing the page. PSNRET_INVALID would make the
      // sheet switch to this one.
      case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
      case PSN_RESET:
        OnReset();
        *pResult = 0;
        return TRUE;
      case PSN_QUERYCANCEL: *pResult = OnQueryCancel() ? FALSE : TRUE; return TRUE;
      default: break;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}
