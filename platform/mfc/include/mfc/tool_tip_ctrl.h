// CToolTipCtrl: the framework's object for a tooltip control (win/control_tooltip.h); each member sends the
// control's message.
#pragma once

#include "mfc/wnd.h"
#include "win/control_tooltip.h"
#include "win/types.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;

  // A tooltip ("tooltips_class32"), a popup owned by pParentWnd with the TTS_ styles given.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  using CWnd::Create;

  // A tool: the window pWnd (TTF_IDISHWND) when nIDTool is 0, else the rectangle lpRectTool of pWnd (the whole
  // client area when null) known as nIDTool; its text is lpszText, or the string resource nIDText.
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void Activate(BOOL bActivate);
  void SetDelayTime(UINT nDelay);
  void SetDelayTime(DWORD dwDuration, int iTime);
  void RelayEvent(LPMSG lpMsg);
  int SetMaxTipWidth(int iWidth);
  void Pop();

 private:
  void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
