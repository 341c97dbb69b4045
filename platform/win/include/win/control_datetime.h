// The date and time picker (class "SysDateTimePick32"), as a date field: a day, a month and a year.
//
// The control holds a date (created with the current local date) and, with DTS_SHOWNONE, may hold none.
// DTM_SETSYSTEMTIME with GDT_VALID sets the date (FALSE for a date outside 1601..9999 or not in the calendar),
// with GDT_NONE clears it (DTS_SHOWNONE only); DTM_GETSYSTEMTIME answers GDT_VALID with the date (the time of day
// as last set) or GDT_NONE. The text (WM_GETTEXT) is the date as d.M.yyyy (empty for none).
//
// The user: Left and Right choose the field (day, month, year), Up and Down step it by one (days and months wrap
// within their range, a day past the new month's end becomes its last day), digits type into it (a year counts
// once it has four), Home and End go to the field's first and last value. Each change the user makes sends
// DTN_DATETIMECHANGE (NMDATETIMECHANGE: GDT_VALID and the new date) to the parent; DTM_SETSYSTEMTIME does not.
// DTM_SETRANGE bounds DTM_SETSYSTEMTIME and the user's changes. With DTS_SHOWNONE, Space toggles between the date
// and none. Focus changes send NM_SETFOCUS / NM_KILLFOCUS.
//
// Not done: DTS_TIMEFORMAT (the time fields), the drop-down month calendar (DTN_DROPDOWN / DTN_CLOSEUP are not
// sent, DTM_GETMONTHCAL answers null), DTM_SETFORMAT (kept, not used), callback fields, DTS_APPCANPARSE, the check
// box of DTS_SHOWNONE, locale formats.
#pragma once

#include "win/commctrl_common.h"
#include "win/types.h"

// Styles.
constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_SHOWNONE = 0x0002;
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
constexpr DWORD DTS_SHORTDATECENTURYFORMAT = 0x000C;
constexpr DWORD DTS_TIMEFORMAT = 0x0009;
constexpr DWORD DTS_APPCANPARSE = 0x0010;
constexpr DWORD DTS_RIGHTALIGN = 0x0020;

// Messages.
constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
constexpr UINT DTM_SETFORMATA = DTM_FIRST + 5;
constexpr UINT DTM_SETMCCOLOR = DTM_FIRST + 6;
constexpr UINT DTM_GETMCCOLOR = DTM_FIRST + 7;
constexpr UINT DTM_GETMONTHCAL = DTM_FIRST + 8;
constexpr UINT DTM_SETMCFONT = DTM_FIRST + 9;
constexpr UINT DTM_GETMCFONT = DTM_FIRST + 10;
constexpr UINT DTM_SETFORMAT = DTM_SETFORMATA;

// DTM_GETSYSTEMTIME answers, DTM_SETSYSTEMTIME flags.
constexpr LRESULT GDT_ERROR = -1;
constexpr WPARAM GDT_VALID = 0;
constexpr WPARAM GDT_NONE = 1;
// DTM_GETRANGE / DTM_SETRANGE: which of the two SYSTEMTIMEs (minimum, maximum) is set.
constexpr DWORD GDTR_MIN = 0x0001;
constexpr DWORD GDTR_MAX = 0x0002;

// Notifications.
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;
constexpr UINT DTN_USERSTRINGA = DTN_FIRST2 - 5;
constexpr UINT DTN_WMKEYDOWNA = DTN_FIRST2 - 4;
constexpr UINT DTN_FORMATA = DTN_FIRST2 - 3;
constexpr UINT DTN_FORMATQUERYA = DTN_FIRST2 - 2;
constexpr UINT DTN_DROPDOWN = DTN_FIRST2 - 1;
constexpr UINT DTN_CLOSEUP = DTN_FIRST2;
constexpr UINT DTN_USERSTRINGW = DTN_FIRST - 5;
constexpr UINT DTN_WMKEYDOWNW = DTN_FIRST - 4;
constexpr UINT DTN_FORMATW = DTN_FIRST - 3;
constexpr UINT DTN_FORMATQUERYW = DTN_FIRST - 2;

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
