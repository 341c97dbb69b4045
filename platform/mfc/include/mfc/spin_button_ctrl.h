// CSpinButtonCtrl: the framework's object for an up-down control (win/control_spin.h); each member sends the
// control's message.
#pragma once

#include "mfc/wnd.h"
#include "win/control_spin.h"
#include "win/types.h"

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  CSpinButtonCtrl() = default;

  // A child up-down control ("msctls_updown32") with the UDS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  // Minimum in the high word, maximum in the low word.
  DWORD GetRange() const;
  void GetRange(int& nLower, int& nUpper) const;
  void GetRange32(int& nLower, int& nUpper) const;
  // The previous position.
  int SetPos(int nPos);
  // The position in the low word; nonzero in the high word when the buddy's text is no position.
  int GetPos() const;
  int SetPos32(int nPos);
  int GetPos32(LPBOOL lpbError = nullptr) const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  BOOL SetAccel(int nAccel, UDACCEL* pAccel);
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
  int SetBase(int nBase);
  UINT GetBase() const;
};
