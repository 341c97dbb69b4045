// The platform's message numbers and styles of the list and combo boxes, which the framework's data exchange and
// initial list entries send. The controls themselves (and their headers) belong to the window layer; these are the
// same fixed numbers.
#pragma once

#include "win/types.h"

namespace qor::mfc::lists {

constexpr UINT kLbAddString = 0x0180;
constexpr UINT kLbSetCurSel = 0x0186;
constexpr UINT kLbGetCurSel = 0x0188;
constexpr UINT kLbGetText = 0x0189;
constexpr UINT kLbGetTextLen = 0x018A;
constexpr UINT kLbSelectString = 0x018C;
constexpr UINT kLbFindStringExact = 0x01A2;
constexpr LRESULT kLbErr = -1;
constexpr LRESULT kLbErrSpace = -2;

constexpr UINT kCbLimitText = 0x0141;
constexpr UINT kCbAddString = 0x0143;
constexpr UINT kCbGetCurSel = 0x0147;
constexpr UINT kCbGetLbText = 0x0148;
constexpr UINT kCbGetLbTextLen = 0x0149;
constexpr UINT kCbSelectString = 0x014D;
constexpr UINT kCbSetCurSel = 0x014E;
constexpr UINT kCbFindStringExact = 0x0158;
constexpr LRESULT kCbErr = -1;
constexpr LRESULT kCbErrSpace = -2;

// The combo box's type (the low two bits of its style).
constexpr DWORD kCbsTypeMask = 0x0003;
constexpr DWORD kCbsDropDownList = 0x0003;

// The 16-bit platform's numbers of LB_ADDSTRING and CB_ADDSTRING, which initial list entries (DLGINIT) carry.
constexpr WORD kLbAddString16 = 0x0401;
constexpr WORD kCbAddString16 = 0x0403;

}  // namespace qor::mfc::lists
