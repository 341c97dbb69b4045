// CControlBar: the base of the bars a frame lays out along its edges (toolbar, status bar, rebar, dialog bar), and
// the frame's layout of them.
//
// A bar's style (m_dwStyle) holds the CBRS_ bits, which are kept apart from its window style: CBRS_ALIGN_TOP bars
// lie along the frame's top, CBRS_ALIGN_BOTTOM bars along its bottom. The frame lays out its child bars in their
// z-order (the first made is outermost), each as wide as the client area and as high as CalcFixedLayout says; a
// hidden bar takes no room; the pane AFX_IDW_PANE_FIRST (the view or a splitter) fills what is left
// (RepositionBars). Bars inside a rebar are laid out by the rebar.
//
// At idle time (WM_IDLEUPDATECMDUI) a visible bar brings its items up to date through CCmdUI, routed to its frame
// (OnUpdateCmdUI). Commands from a bar's controls go to its parent, through a rebar to the frame.
//
// Not done: docking, floating, dragging bars, vertical bars, the bar's borders and drawing.
#pragma once

#include "mfc/framework_ids.h"
#include "mfc/geometry.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"

class CFrameWnd;

constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar() = default;
  ~CControlBar() override;

  // The size the bar wants: as wide as the frame (bStretch) and as high as its contents.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // Brings the bar's items up to date, routed to `pTarget`.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle & CBRS_ALL; }
  BOOL IsVisible() const;
  // The frame the bar belongs to: its first frame ancestor.
  CFrameWnd* GetParentFrame() const;

  DWORD m_dwStyle = 0;  // the CBRS_ bits

 protected:
  // Commands and notifications the bar's own handlers leave go on to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The window style of a bar's window from a style that mixes window and CBRS_ bits; keeps the CBRS_ bits.
  DWORD SplitStyle(DWORD dwStyle);

  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
