#include "controls/popup_list.h"

#include <utility>

#include "controls/edit_list_messages.h"
#include "win/input.h"
#include "win/time.h"

IMPLEMENT_DYNAMIC(CPopupList, CWnd)

BEGIN_MESSAGE_MAP(CPopupList, CWnd)
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

BOOL CPopupList::Create(CWnd* pOwnerList, BOOL bAllowDelete, LPVOID lpParam) {
  if (pOwnerList == nullptr || pOwnerList->m_hWnd == nullptr || m_hWnd != nullptr) return FALSE;
  owner_ = pOwnerList;
  allowDelete_ = bAllowDelete != FALSE;
  LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS);
  return CreateEx(0, windowClass, "", kStyle, CRect(0, 0, 0, 0), pOwnerList, 0, lpParam);
}

void CPopupList::Show(CListBox* pList) {
  if (m_hWnd == nullptr || pList == nullptr || pList->m_hWnd == nullptr) return;
  list_ = pList;
  CRect place;
  pList->GetWindowRect(&place);
  // The pop-up is a top-level window (WS_POPUP wins over WS_CHILD): its place is in screen coordinates.
  MoveWindow(&place, FALSE);
  pList->SetParent(this);
  listRect_ = CRect(0, 0, place.Width(), place.Height());
  pList->MoveWindow(&listRect_, FALSE);
}

void CPopupList::Hide() {
  // What the destruction causes (the list box's focus loss, the pop-up's deactivation) is this same hiding.
  if (hiding_) return;
  hiding_ = true;
  CListBox* list = std::exchange(list_, nullptr);
  if (list != nullptr && list->m_hWnd != nullptr) list->DestroyWindow();
  if (m_hWnd != nullptr) DestroyWindow();
  hiding_ = false;
  if (owner_ != nullptr && owner_->m_hWnd != nullptr) owner_->Invalidate();
}

int CPopupList::EntryAt(POINT point) const {
  if (list_ == nullptr || list_->m_hWnd == nullptr) return -1;
  BOOL outside = FALSE;
  UINT index = list_->ItemFromPoint(CPoint(point), outside);
  if (outside || static_cast<int>(index) >= list_->GetCount()) return -1;
  return static_cast<int>(index);
}

BOOL CPopupList::PreTranslateMessage(MSG* pMsg) {
  bool atList = list_ != nullptr && pMsg->hwnd == list_->m_hWnd;
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) {
        Hide();
        return TRUE;
      }
      if (pMsg->wParam == VK_DELETE && allowDelete_ && list_ != nullptr && list_->GetCount() > 0) {
        POINT cursor{};
        GetCursorPos(&cursor);
        list_->ScreenToClient(&cursor);
        int index = EntryAt(cursor);
        if (index < 0) return TRUE;
        CString text;
        list_->GetText(index, text);
        MSG offer = PrivateMessage(list_->m_hWnd, kDeleteRequest, reinterpret_cast<WPARAM>(text.GetString()), index,
                                   GetTickCount());
        if (owner_ != nullptr && owner_->PreTranslateMessage(&offer) && list_ != nullptr && list_->m_hWnd != nullptr) {
          list_->DeleteString(static_cast<UINT>(index));
          int count = list_->GetCount();
          if (count > 0) list_->SetCurSel(index < count ? index : count - 1);
        }
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (atList) {
        int index = EntryAt(POINT{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)});
        if (index >= 0 && list_->GetCurSel() != index) list_->SetCurSel(index);
      }
      break;
    case WM_LBUTTONDOWN:
      if (atList) {
        int index = EntryAt(POINT{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)});
        if (index >= 0 && owner_ != nullptr) {
          MSG chosen = PrivateMessage(m_hWnd, kPopupEntryChosen, 0, index, GetTickCount());
          chosen.pt = pMsg->pt;
          owner_->PreTranslateMessage(&chosen);
        }
        Hide();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPopupList::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The focus left the list box: the user clicked elsewhere or the focus was moved away. The pop-up's own window
  // takes it only while being activated, which gives it back to the list box.
  if (HIWORD(wParam) == LBN_KILLFOCUS && list_ != nullptr && reinterpret_cast<HWND>(lParam) == list_->m_hWnd) {
    if (::GetFocus() != m_hWnd) Hide();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPopupList::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) {
    Hide();
  } else if (list_ != nullptr && list_->m_hWnd != nullptr && ::GetFocus() != list_->m_hWnd) {
    list_->SetFocus();  // activation put the focus on the pop-up: the list box is where the keys go
  }
}
