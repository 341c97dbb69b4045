// CMiniFrameWnd: a small floating frame (a tool window with a caption, owned by another window), such as a
// palette or a property window beside a program's main frame.
//
//   CPFrame* frame = new CPFrame;   // a CMiniFrameWnd with a view or sheet of its own made in OnCreate
//   frame->Create(nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, CFrameWnd::rectDefault, treeView);
//
// The window gets WS_EX_TOOLWINDOW, no menu and no accelerators; its parent (owner) is the window given, left to
// the window layer. Everything else is the frame's (mfc/frame_wnd.h).
//
// Not done here: the MFS_* styles (the frame's caption is the window layer's, thick frames are WS_THICKFRAME).
#pragma once

#include "mfc/frame_wnd.h"

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)

 public:
  CMiniFrameWnd() = default;

  // FALSE when the window could not be made.
  virtual BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd = nullptr, UINT nID = 0);
  // The frame's Create and the window's CreateEx are hidden: a mini frame is made by this one only.
};
