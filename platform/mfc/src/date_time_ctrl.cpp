// CDateTimeCtrl: the date picker's messages as members.
#include "mfc/date_time_ctrl.h"

// Wraps the date picker's messages, translating null pointers into the control's flags. Times
// cross as SYSTEMTIME records owned by the caller, and a range as an array of two, minimum first.
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
  // Answers without asking the control, since there is nowhere to put the time.
  if (pTimeDest == nullptr) return static_cast<DWORD>(GDT_ERROR);
  return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
}

// Null sets the control to "no date", which takes a picker with the DTS_SHOWNONE style.
BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew) {
  return static_cast<BOOL>(
      SendMessage(DTM_SETSYSTEMTIME, pTimeNew != nullptr ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew)));
}

// The flags say which ends count: with only pMaxRange given, which is GDTR_MAX and the zeroed
// range[0] is ignored.
BOOL CDateTimeCtrl::SetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) {
  SYSTEMTIME range[2]{};
  DWORD which = 0;
  if (pMinRange != nullptr) {
    range[0] = *pMinRange;
    which |= GDTR_MIN;
  }
  if (pMaxRange != nullptr) {
    range[1] = *pMaxRange;
    which |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(DTM_SETRANGE, which, reinterpret_cast<LPARAM>(range)));
}

DWORD CDateTimeCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME range[2]{};
  auto which = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
  // An end the control does not set is copied as zeros, so callers must test the returned flags
  // before using either date.
  if (pMinRange != nullptr) *pMinRange = range[0];
  if (pMaxRange != nullptr) *pMaxRange = range[1];
  return which;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
  return static_cast<BOOL>(SendMessage(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(pstrFormat)));
}
