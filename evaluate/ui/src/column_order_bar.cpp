/*
 * Shows a row of square buttons that the user drags into a new order, with a scroll bar below
 * them. The sequence of buttons_ is the order; Layout derives the window positions from it and
 * GetOrder reads it back. A dragged button moves its own window and posts its press and release to
 * the bar, which passes the press on to its parent and on release lets Drop find the new place
 * from the window's position. SetCaptions must come before the button windows are created, since
 * captions are looked up at that moment. Those windows are created by Fill, or by
 * PreSubclassWindow when the bar had no window yet.
 */
#include "evaluate/ui/column_order_bar.h"

#include <algorithm>

#include "mfc/dc.h"
#include "win/control_button.h"
#include "win/control_scrollbar.h"
#include "win/gdi.h"
#include "win/messages.h"
#include "win/window.h"

namespace qor::evaluate::ui {

namespace {

// The scroll bar's height below buttons as high as the client area allows.
constexpr int kBelowButtons = 13;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE;

}  // namespace

// ---- CColumnOrderButton ----

BEGIN_MESSAGE_MAP(CColumnOrderButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(BM_SETSTYLE, &CColumnOrderButton::OnSetStyle)
END_MESSAGE_MAP()

void CColumnOrderButton::PostToBar(UINT mouseMessage) {
  CWnd* bar = GetParent();
  // Posted, so that the button finishes its own mouse handling before the bar reorders anything.
  // The button may be gone by then, which is why OnButtonMouse looks the pointer up first.
  if (bar != nullptr) bar->PostMessage(kButtonMouse, mouseMessage, reinterpret_cast<LPARAM>(this));
}

// Gives up a drag. The bar's order does not change while a button is being dragged, so restoring
// the window's place is enough.
void CColumnOrderButton::PutBack() {
  ::SetWindowPlacement(m_hWnd, &saved_);
  dragging_ = false;
}

void CColumnOrderButton::OnLButtonDown(UINT nFlags, CPoint point) {
  // GetWindowPlacement needs the length filled in. If the placement cannot be saved no drag
  // starts, as there would be nothing to return to.
  saved_.length = sizeof saved_;
  dragging_ = ::GetWindowPlacement(m_hWnd, &saved_) != FALSE;
  PostToBar(WM_LBUTTONDOWN);
  // The button's default handling captures the mouse, so moves and the release still arrive when
  // the pointer is outside it.
  CButton::OnLButtonDown(nFlags, point);
}

void CColumnOrderButton::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd* bar = GetParent();
  if (dragging_ && bar != nullptr) {
    ClientToScreen(&point);
    bar->ScreenToClient(&point);
    CRect rect;
    GetWindowRect(&rect);
    bar->ScreenToClient(&rect);
    const int width = rect.Width();
    // Centres the button under the pointer and keeps its height in the bar: with width 40 and the
    // pointer at 100 it runs from 80 to 120.
    MoveWindow(point.x - width + width / 2, rect.top, width, rect.Height(), TRUE);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CColumnOrderButton::OnLButtonUp(UINT nFlags, CPoint point) {
  // The window stays where it was let go; Drop reads that position when the posted message
  // arrives.
  dragging_ = false;
  PostToBar(WM_LBUTTONUP);
  CButton::OnLButtonUp(nFlags, point);
}

void CColumnOrderButton::OnRButtonDown(UINT nFlags, CPoint point) {
  if (dragging_) PutBack();
  CButton::OnRButtonDown(nFlags, point);
}

void CColumnOrderButton::OnKillFocus(CWnd* pNewWnd) {
  if (dragging_) PutBack();
  CButton::OnKillFocus(pNewWnd);
}

BOOL CColumnOrderButton::PreTranslateMessage(MSG* pMsg) {
  // Escape is taken here before the dialog can treat it as Cancel. SetState then releases the
  // pressed look, since the mouse button is still down.
  if (dragging_ && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && pMsg->hwnd == m_hWnd) {
    PutBack();
    SetState(FALSE);
    return TRUE;
  }
  return CButton::PreTranslateMessage(pMsg);
}

LRESULT CColumnOrderButton::OnSetStyle(WPARAM wParam, LPARAM) {
  // Dialogs send this style to the button with the focus to mark it as the default; ignoring it
  // keeps the buttons looking alike.
  if ((wParam & BS_DEFPUSHBUTTON) != 0) return 0;
  return Default();
}

// ---- CColumnOrderBar ----

BEGIN_MESSAGE_MAP(CColumnOrderBar, CWnd)
  ON_WM_HSCROLL()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(kButtonMouse, &CColumnOrderBar::OnButtonMouse)
END_MESSAGE_MAP()

CColumnOrderBar::CColumnOrderBar() : scrollBar_(std::make_unique<CScrollBar>()) {}

CColumnOrderBar::~CColumnOrderBar() = default;

bool CColumnOrderBar::RegisterWindowClass() {
  // The static runs the registration once, as registering the same class name again would fail.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
  }();
  return registered;
}

void CColumnOrderBar::CreateButtonWindow(CColumnOrderButton& button, int controlId, const RECT& rect) {
  const CString caption =
      button.m_id >= 0 && button.m_id < captions_.GetSize() ? captions_[button.m_id] : CString();
  button.Create(caption, kButtonStyle, rect, this, static_cast<UINT>(controlId));
  CWnd* parent = GetParent();
  if (parent != nullptr) button.SetFont(parent->GetFont(), FALSE);
}

void CColumnOrderBar::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  CRect client;
  GetClientRect(&client);
  // A client height of 53 gives buttons of 40 by 40 and a scroll bar from 41 to 53.
  buttonSize_ = client.Height() - kBelowButtons;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->GetSafeHwnd() == nullptr) CreateButtonWindow(*buttons_[i], static_cast<int>(i), CRect(0, 0, 10, 10));
  }
  const CRect scrollRect(0, buttonSize_ + 1, client.Width(), client.bottom);
  scrollBar_->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, scrollRect, this, static_cast<UINT>(buttons_.size()));
  UpdateScrollRange();
  Layout();
}

void CColumnOrderBar::SetCaptions(const CStringArray& captions) { captions_.Copy(captions); }

void CColumnOrderBar::Clear() {
  buttons_.clear();
  captions_.RemoveAll();
}

void CColumnOrderBar::Fill(const CUIntArray& ids) {
  buttons_.clear();
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    const UINT id = ids[i];
    // IDs at or above the limit get no button, so there can be fewer buttons than IDs; GetOrder
    // applies the same limit.
    if (id >= kIdLimit) continue;
    buttons_.push_back(std::make_unique<CColumnOrderButton>(static_cast<int>(id)));
    if (m_hWnd != nullptr) CreateButtonWindow(*buttons_.back(), static_cast<int>(id), CRect(0, 0, 10, 10));
  }
  if (m_hWnd != nullptr) {
    UpdateScrollRange();
    Layout();
  }
}

void CColumnOrderBar::GetOrder(CUIntArray& ids) const {
  ids.RemoveAll();
  for (const auto& button : buttons_) {
    if (button->m_id >= 0 && static_cast<UINT>(button->m_id) < kIdLimit) ids.Add(static_cast<UINT>(button->m_id));
  }
}

void CColumnOrderBar::UpdateScrollRange() {
  // The size test also protects the division below from zero.
  if (scrollBar_->GetSafeHwnd() == nullptr || buttonSize_ <= 0) return;
  CRect client;
  GetClientRect(&client);
  const int visible = client.Width() / buttonSize_;
  const int count = ButtonCount();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  const bool scrolls = count > visible;
  if (scrolls) {
    // With a width of 200, buttons of 40 and 8 buttons, 5 are visible: the range is 0 to 7 with
    // page 5, so the last position is 3. The old position is cut to that, as Fill may have left
    // fewer buttons.
    info.nMax = count - 1;
    info.nPage = static_cast<UINT>(visible);
    info.nPos = std::min(scrollBar_->GetScrollPos(), count - visible);
  } else {
    // The position stays 0 here, so Layout puts the first button back at the left edge.
    info.nMax = 1;
    info.nPage = 1;
  }
  scrollBar_->SetScrollInfo(&info);
  // A range that fits is not disabled by the bar itself (page 1 of 0..1): the bar is disabled here.
  scrollBar_->EnableWindow(scrolls);
}

void CColumnOrderBar::Layout() {
  const int position = scrollBar_->GetSafeHwnd() != nullptr ? scrollBar_->GetScrollPos() : 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->GetSafeHwnd() == nullptr) continue;
    // The scroll position counts buttons, not pixels: at position 2 with size 40, button 0 lies at
    // -80 and button 2 at 0.
    buttons_[i]->MoveWindow(buttonSize_ * (static_cast<int>(i) - position), 0, buttonSize_, buttonSize_, TRUE);
  }
}

void CColumnOrderBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (scrollBar_->GetSafeHwnd() != nullptr) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    scrollBar_->GetScrollInfo(&info);
    // The highest position that still fills the page: range 0 to 7 with page 5 gives 3.
    const int last = info.nMax - static_cast<int>(info.nPage) + 1;
    int position = info.nPos;
    switch (nSBCode) {
      case SB_LINELEFT:
      case SB_PAGELEFT:
        if (position > 0) --position;
        break;
      case SB_LINERIGHT:
      case SB_PAGERIGHT:
        if (position < last) ++position;
        break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
      case SB_LEFT:
        position = 0;
        break;
      case SB_RIGHT:
        position = last;
        break;
      default:
        break;
    }
    // A scroll bar control does not move its thumb by itself, and Layout reads the position from
    // it, so it is set first.
    scrollBar_->SetScrollPos(position);
    Layout();
  }
  CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CColumnOrderBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  return CWnd::OnEraseBkgnd(pDC);
}

// Nothing is drawn here. The area must still be validated, or Windows would keep sending WM_PAINT.
void CColumnOrderBar::OnPaint() { ValidateRect(nullptr); }

void CColumnOrderBar::OnDestroy() {
  CWnd::OnDestroy();
  buttons_.clear();
}

LRESULT CColumnOrderBar::OnButtonMouse(WPARAM wParam, LPARAM lParam) {
  auto* button = reinterpret_cast<CColumnOrderButton*>(lParam);
  if (button == nullptr) return 0;
  const auto found = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == button; });
  if (found == buttons_.end()) return 0;  // deleted since it posted
  CWnd* parent = GetParent();
  if (wParam == WM_LBUTTONDOWN) {
    if (parent != nullptr) parent->PostMessage(kButtonPressed, static_cast<WPARAM>(button->m_id), 0);
  } else if (wParam == WM_LBUTTONUP) {
    Drop(button);
  }
  return 0;
}

// Goes through screen coordinates, so the result is in the bar's client area and the centres of
// different buttons can be compared.
int CColumnOrderBar::CentreOf(const CColumnOrderButton& button) const {
  CRect rect;
  button.GetClientRect(&rect);
  button.ClientToScreen(&rect);
  ScreenToClient(&rect);
  return (rect.left + rect.right) / 2;
}

void CColumnOrderBar::Drop(CColumnOrderButton* dragged) {
  const int centre = CentreOf(*dragged);
  const CColumnOrderButton* target = nullptr;
  // The other buttons still stand in the order of buttons_, so the first centre beyond the dragged
  // one is its right neighbour. With centres 20, 60, 100 and 140 for A, B, C and D, dropping A at
  // 110 finds D and gives B, C, A, D.
  for (const auto& button : buttons_) {
    if (button.get() != dragged && CentreOf(*button) > centre) {
      target = button.get();
      break;
    }
  }
  auto from = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == dragged; });
  std::unique_ptr<CColumnOrderButton> moved = std::move(*from);
  buttons_.erase(from);
  // The target is kept as a pointer because the erase invalidates iterators. The erase must come
  // first: the emptied entry would otherwise match a null target.
  auto to = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == target; });
  buttons_.insert(to, std::move(moved));  // no target: at the end
  // Snaps the dragged button into its slot. The message below follows every release, even one that
  // left the order as it was.
  Layout();
  CWnd* parent = GetParent();
  if (parent != nullptr) parent->PostMessage(kOrderChanged, 0, 0);
}

}  // namespace qor::evaluate::ui
