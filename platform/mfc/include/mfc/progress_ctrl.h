// CProgressCtrl: the framework's object for a progress bar (win/control_progress.h); each member sends the
// control's message.
#pragma once

#include "mfc/wnd.h"
#include "win/control_progress.h"
#include "win/types.h"

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  CProgressCtrl() = default;

  // A child progress bar ("msctls_progress32") with the PBS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const;
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();
};
