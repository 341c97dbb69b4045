// CWnd: the framework's window object, bound to a window of the window layer (win/window.h).
//
// Binding. The process keeps one map from window handles to the window objects bound to them ("permanent"
// objects): Create/CreateEx, Attach, SubclassWindow and SubclassDlgItem bind, Detach and UnsubclassWindow unbind,
// and a window that is destroyed is unbound when it gets WM_NCDESTROY, after which PostNcDestroy is called (a
// class whose objects live on the heap deletes itself there). A handle is bound to at most one object. The
// object remembers the module state that was current when it was bound, and every message to the window is
// handled with that state current (so a module's windows find their module's resources and application).
//
// FromHandle answers the permanent object of a window, else a temporary CWnd of the calling thread (the same one
// for the same handle until the thread's temporary objects are freed: AfxDeleteTempMaps, which the executable's
// idle processing calls, or the thread's end; a module running in a host's loop may call it when a command ends).
// Temporary objects belong to the framework: never delete them, never keep them past the message being handled.
//
// Messages. Creating and subclassing put the framework's window procedure in front of the window's own (which is
// kept and called by DefWindowProc for everything the object does not handle). Each message goes through
// WindowProc -> OnWndMsg, which handles WM_COMMAND (OnCommand), WM_NOTIFY (OnNotify) and every message with an
// entry in the object's message map (mfc/message_map.h); anything else goes to DefWindowProc. A handler that
// wants the default processing as well calls the base class's handler, which calls Default().
//
// Reflection. A control's notification to its parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM, WM_DELETEITEM, WM_HSCROLL, WM_VSCROLL, WM_PARENTNOTIFY, WM_CTLCOLOR*) is first offered to the
// control's own object (OnChildNotify), whose map has the reflected entries (ON_CONTROL_REFLECT,
// ON_NOTIFY_REFLECT, ON_WM_DRAWITEM_REFLECT, ...). A reflected entry takes the notification away from the parent;
// an _EX entry does so only when its handler answers TRUE. While UpdateData runs, the window ignores its
// controls' notifications.
//
// Pre-translation. While a thread has framework windows, every pump of the window layer (modal loops, message
// boxes, the input helpers, CWinApp::Run) gives each message to WalkPreTranslateTree first: PreTranslateMessage of
// the target's object, then of its parents' up to the top-level window (a popup's owner is not walked), until one
// answers TRUE (handled: the message goes no further). A handler may rewrite the message; the walk goes on with the
// rewritten record.
//
// Not done here: scroll-bar members and help (their layers add them), tooltips, drag and drop, OLE
// controls, docking, the WM_VKEYTOITEM / WM_CHARTOITEM handlers and their reflection, and
// GetSafeHwnd on a null pointer (check the pointer).
#pragma once

#include <string>

#include "mfc/cmd_target.h"
#include "mfc/geometry.h"
#include "mfc/string.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/timer.h"
#include "win/types.h"
#include "win/window.h"

class CDC;
class CFont;
class CDataExchange;
class CScrollBar;
class CMenu;
struct CCreateContext;

// Handler declarations are marked afx_msg, as in the framework; it means nothing.
#define afx_msg

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd();
  // Destroys a window still bound to the object.
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: the framework's implicit conversion

  // Insert-after values of SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // ---- binding ----
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Frees the calling thread's temporary window objects.
  static void DeleteTempMap();
  // FALSE for a null handle, one already bound, or an object already bound.
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Binds and puts the framework's window procedure in front of the window's (PreSubclassWindow first).
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Gives the window its own procedure back and unbinds; answers the handle.
  HWND UnsubclassWindow();
  // Called once the object is bound to its window, by Create and by SubclassWindow, before the window procedure
  // is replaced.
  virtual void PreSubclassWindow();

  // ---- creation and destruction ----
  // A null class is the framework's default window class ("AfxWnd": CS_DBLCLKS, arrow cursor, no background).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // Lets a class change the creation record before the window is made.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual BOOL DestroyWindow();
  // Called after the window is gone and the object unbound; the framework's own does nothing.
  virtual void PostNcDestroy();

  // ---- messages ----
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // PreTranslateMessage from pMsg->hwnd's object up through its parents, stopping after hWndStop; TRUE when one
  // handled the message.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's own procedure (the one the framework's was put in front of), else DefWindowProcA.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A menu command, accelerator or control notification: reflected to the control first, then routed through
  // OnCmdMsg. TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A notification this control sent its parent, offered back to it; TRUE takes it from the parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Offers the message being handled to the bound object of hWndChild (OnChildNotify).
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  // The default processing of the message being handled.
  LRESULT Default();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // To every child (bDeep: every descendant); bOnlyPerm: only to windows bound to an object, by a direct call.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE) const;
  BOOL IsDialogMessage(LPMSG lpMsg);

  // ---- data exchange (mfc/data_exchange.h) ----
  // Runs DoDataExchange: bSaveAndValidate TRUE reads the controls into the members (and validates), FALSE shows
  // the members in the controls. FALSE when the exchange failed (the user has been told).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  // Adds the initial list entries (the DLGINIT resource of that name, from the current resource handle) to the
  // window's list and combo boxes; TRUE when there is none or all went in.
  BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
  // Brings each control's command state up to date through `pTarget`'s ON_UPDATE_COMMAND_UI entries; push
  // buttons without a command handler are disabled when bDisableIfNoHndler.
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // ---- the tree ----
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  // The framework's owner of the window: the one SetOwner gave, else the window's owner, else its parent.
  CWnd* GetOwner() const;
  // Names the owner GetOwner answers (null: back to the window's own); the window itself is not changed.
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return GetWindow(nFlag); }
  CWnd* GetTopWindow() const;
  BOOL IsChild(const CWnd* pWnd) const;

  // ---- the menu bar ----
  // A temporary object of the window's menu (mfc/menu.h), or null.
  CMenu* GetMenu() const;
  // The window owns the menu from now on (detach it from its CMenu); the previous menu is not destroyed.
  BOOL SetMenu(CMenu* pMenu);
  // A temporary object of the window's system menu (GetSystemMenu: its own copy with bRevert FALSE, which the
  // caller may change), or null (no WS_SYSMENU, or bRevert TRUE).
  CMenu* GetSystemMenu(BOOL bRevert) const;
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  // The descendant with that identifier, breadth first, except that a child with the identifier of its matching parent
  // comes before the parent (a splitter's first pane before the splitter); bOnlyPerm: only one bound to an object.
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  // Lays the child control bars with identifiers nIDFirst..nIDLast out along the client area's top and bottom
  // (mfc/control_bar.h); the child nIDLeftOver fills the rest.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver);
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);

  // ---- text ----
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  // The identifier of the first checked radio button in the range; 0 when none.
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;

  // ---- state, style ----
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes and adds styles (GWL_STYLE / GWL_EXSTYLE); with nFlags, SetWindowPos is called with them (plus
  // SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE). FALSE when nothing changed.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  // A temporary object for the window's font; null when it uses the system font.
  CFont* GetFont() const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;
  void SetRedraw(BOOL bRedraw = TRUE);
  // Sets or clears WS_EX_ACCEPTFILES.
  void DragAcceptFiles(BOOL bAccept = TRUE);
  BOOL SetWindowContextHelpId(DWORD dwContextHelpId);
  DWORD GetWindowContextHelpId() const;

  // ---- position and size ----
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  // Enlarges a client rectangle to the window rectangle the window's styles give it (no menu); adjustBorder leaves
  // the client edge (WS_EX_CLIENTEDGE) out, as for a window whose client area is filled by a child.
  enum AdjustType { adjustBorder = 0, adjustOutside = 1 };
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  // Centres the window over its owner (a child: over its parent; a window without either: over the work area),
  // kept within the work area.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void BringWindowToTop();

  // ---- painting ----
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // Temporary device-context objects for the window's own device context (give them back with ReleaseDC).
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  void EndPaint(LPPAINTSTRUCT lpPaint);

  // ---- focus, activation, capture ----
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // ---- timers, message boxes ----
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);
  // A message box owned by the window; a null caption is the application's name.
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  // ---- the framework's handlers: each does the default processing (Default()); those of the notifications
  // listed at the top first offer them to the control (reflection). ----
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  // Clears the application's main window when it is this one (and, for the executable's application, ends the
  // thread's loop with WM_QUIT), does the default processing, unbinds the object and calls PostNcDestroy.
  afx_msg void OnNcDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  // pt is in screen coordinates.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnCancelMode();
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnSysColorChange();
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnChildActivate();
  afx_msg void OnNcPaint();

 private:
  friend struct CWndInternals;

  // The insert-after values above.
  explicit CWnd(HWND insertAfter);

  // The message-map entry of a window message (FindMessageEntry), remembered per message: a list control filled
  // row by row gets a few messages many times. A window's messages come on its own thread. The map asked is part
  // of the key, as a message that comes while the object is made or destroyed asks the map of the class then being
  // made or destroyed.
  const AFX_MSGMAP_ENTRY* FindWindowMessageEntry(UINT message);
  // The same for a command or notification reflected to the control that sent it (FindCommandEntry), by its
  // notification code: a list control sends one for each row inserted or changed.
  const AFX_MSGMAP_ENTRY* FindReflectedEntry(UINT message, UINT code);
  struct FoundEntry {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    UINT code = 0;  // a reflected notification's
    const AFX_MSGMAP_ENTRY* entry = nullptr;
  };
  static constexpr UINT kFoundEntries = 4;

  AFX_MODULE_STATE* moduleState_ = nullptr;  // borrowed: the state current when the object was bound
  HWND owner_ = nullptr;                      // SetOwner's window, not owned
  FoundEntry foundEntries_[kFoundEntries];    // by the message's number modulo their count
  FoundEntry foundReflected_[kFoundEntries];  // by the notification code modulo their count
};

// The framework's window procedure, put in front of the procedure of every window bound to an object.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers (once) a window class with these settings and a procedure of DefWindowProcA, and answers its name
// ("Afx:..."), which stays valid for the process's life.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// Makes the next window this thread creates the given object's (used by Create and by the dialog classes): it is
// bound and subclassed the moment it exists, before it gets any message. AfxUnhookWindowCreate answers whether the
// window was made.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
// Frees the calling thread's temporary window, device-context and drawing objects.
void AfxDeleteTempMaps();
