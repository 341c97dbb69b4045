// Rebars (see mfc/rebar.h).
#include "mfc/rebar.h"

#include <climits>

#include "mfc/frame_wnd.h"
#include "win/commctrl_common.h"

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
  ON_NOTIFY_REFLECT_EX(RBN_HEIGHTCHANGE, &CReBar::OnHeightChange)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The common control must not align or size itself against its parent, since the frame's layout
  // places the bar; the divider line is dropped too.
  const DWORD style = SplitStyle(dwStyle) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  return CWnd::CreateEx(0, REBARCLASSNAMEA, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
  if (m_hWnd == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return FALSE;
  // A bar that is hidden when added gets a hidden band, so no empty strip shows.
  const bool shown = (pBar->GetStyle() & WS_VISIBLE) != 0;
  pBar->SetParent(this);
  CSize size;
  // A control bar reports the size of its horizontal layout; another window keeps its present
  // size, which also becomes the band's minimum.
  if (auto* bar = dynamic_cast<CControlBar*>(pBar)) {
    size = bar->CalcFixedLayout(FALSE, TRUE);
  } else {
    CRect rect;
    pBar->GetWindowRect(&rect);
    size = rect.Size();
  }
  REBARBANDINFOA info{};
  info.cbSize = sizeof info;
  // The rebar reads just the fields named in the mask, so text and bitmap add their flags only
  // when given.
  info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_SIZE;
  info.fStyle = dwStyle | (shown ? 0 : RBBS_HIDDEN);
  info.hwndChild = pBar->GetSafeHwnd();
  info.cxMinChild = static_cast<UINT>(size.cx);
  info.cyMinChild = static_cast<UINT>(size.cy);
  info.cx = static_cast<UINT>(size.cx);
  info.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
  if (pszText != nullptr) {
    info.fMask |= RBBIM_TEXT;
    info.lpText = const_cast<LPSTR>(pszText);
  }
  if (pbmp != nullptr) {
    info.fMask |= RBBIM_BACKGROUND;
    info.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
  }
  // Index -1 appends the band after the last one.
  return static_cast<BOOL>(SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)));
}

// Returns the band's present index, or -1 if no band holds the window. Look it up afresh each
// time, because indexes shift when the user reorders bands.
int CReBar::BandOf(const CWnd* pWnd) const {
  auto* self = const_cast<CReBar*>(this);
  const auto count = static_cast<int>(self->SendMessage(RB_GETBANDCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    REBARBANDINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_CHILD;
    self->SendMessage(RB_GETBANDINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    if (pWnd != nullptr && info.hwndChild == pWnd->GetSafeHwnd()) return i;
  }
  return -1;
}

BOOL CReBar::ShowBand(int nBand, BOOL bShow) {
  return static_cast<BOOL>(SendMessage(RB_SHOWBAND, static_cast<WPARAM>(nBand), bShow ? TRUE : FALSE));
}

// When stretched, the width is 32767, more than a frame offers; the height is the rebar's own
// total over its rows.
CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  CRect rect;
  GetWindowRect(&rect);
  return CSize(bStretch ? SHRT_MAX : rect.Width(), static_cast<int>(SendMessage(RB_GETBARHEIGHT, 0, 0)));
}

void CReBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

BOOL CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CFrameWnd* frame = GetParentFrame();
  // A layout can change the rebar's height and raise this notification again. The flag stops that
  // from starting a nested layout.
  if (frame != nullptr && !m_laying) {
    m_laying = true;
    frame->RecalcLayout();
    m_laying = false;
  }
  return TRUE;
}
