// CMiniFrameWnd: a floating tool frame owned by a top-level window.
#include "mfc/mini_frame_wnd.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT /*nID*/) {
  return CFrameWnd::Create(lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nullptr, WS_EX_TOOLWINDOW);
}
