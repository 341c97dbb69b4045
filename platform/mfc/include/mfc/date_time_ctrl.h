// CDateTimeCtrl: the framework's object for a date picker (win/control_datetime.h); each member sends the
// control's message.
//
// Not done here: what the control does not do (see win/control_datetime.h); the members taking the framework's
// date classes (COleDateTime, CTime), the month calendar's colours and font.
#pragma once

#include "mfc/wnd.h"
#include "win/control_datetime.h"
#include "win/types.h"

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;

  // A child date picker ("SysDateTimePick32") with the DTS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  // GDT_VALID with the date, or GDT_NONE (DTS_SHOWNONE); GDT_ERROR for a null pointer.
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
  // A null date clears it (DTS_SHOWNONE only).
  BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
  // pMinRange and pMaxRange may be null (no bound on that side).
  BOOL SetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange);
  // GDTR_MIN | GDTR_MAX for the bounds there are; each pointer may be null.
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetFormat(LPCTSTR pstrFormat);
};
