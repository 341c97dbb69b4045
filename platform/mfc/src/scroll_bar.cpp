// CScrollBar: the scroll bar control's functions as members.
#include "mfc/scroll_bar.h"

#include <memory>

#include "temp_map.h"

// Wraps the Win32 scroll bar control by passing calls on to the API with SB_CTL, which addresses
// the control itself and not the bars in a window's frame. FromHandle answers the object bound to
// a handle or else a wrapper from a per-thread map, which DeleteTempMap empties. The bound object
// may be a plain CWnd cast to this class, so a data member added here would be read beyond that
// object's end; the assertion stops the build instead.
static_assert(sizeof(CScrollBar) == sizeof(CWnd), "CScrollBar must add no data: handlers get a CWnd as one");

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

void ReleaseBar(CScrollBar& bar) { bar.m_hWnd = nullptr; }

// Each thread has its own map, so no lock is needed and a wrapper belongs to the thread that asked
// for it.
qor::mfc::TempMap<HWND, CScrollBar>& TemporaryBars() {
  thread_local qor::mfc::TempMap<HWND, CScrollBar> map(&ReleaseBar);
  return map;
}

}  // namespace

// A pointer from the temporary map is borrowed: it dangles once DeleteTempMap runs on this thread,
// so callers must not store it.
CScrollBar* CScrollBar::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  // A bound object is handed on as it is, so that handlers may compare it with their controls.
  if (CWnd* permanent = FromHandlePermanent(hWnd)) return reinterpret_cast<CScrollBar*>(permanent);
  return TemporaryBars().Get(hWnd, [hWnd] {
    auto bar = std::make_unique<CScrollBar>();
    bar->m_hWnd = hWnd;
    return bar;
  });
}

void CScrollBar::DeleteTempMap() { TemporaryBars().Clear(); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Fills in cbSize in the caller's structure, but fMask stays the caller's job. The API answers the
// scroll position, where 0 is ordinary, so that result is not used as a success flag.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return TRUE;
}

// Overwrites cbSize and fMask in the caller's structure; nMask alone decides which fields are
// filled.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
  ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
