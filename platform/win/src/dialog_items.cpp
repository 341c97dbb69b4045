// Dialog items by identifier, and dialog units.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_internal.h"
#include "win/control_button.h"
#include "win/dialog.h"

using namespace qor::win::user;

// Reaches a dialog's controls by identifier and converts dialog units to pixels. The item
// functions go through GetDlgItem, which scans the direct children, takes the first match and sets
// ERROR_CONTROL_ID_NOT_FOUND if there is none; they then work on the control through its window
// text or by messages.
HWND GetDlgItem(HWND dialog, int id) {
  if (!Require(dialog)) return nullptr;
  for (HWND child : ChildrenOf(dialog)) {
    WindowPtr c = Find(child);
    if (c && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // Leaves an empty string, so a caller that ignores the count does not read old buffer
    // contents.
    if (text && maxCount > 0) text[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, text, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, text);
}

// Zero is returned both for a failure and for a real 0; only `translated` tells them apart.
// Leading blanks are skipped, but any other character that is not a digit fails the whole text, so
// "12 " gives 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  int length = GetWindowTextLengthA(item);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(item, text.data(), length + 1);
  // Cuts the string at the terminator, since the text fetched may be shorter than the length
  // reported.
  text.resize(std::char_traits<char>::length(text.c_str()));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    // An unsigned read refuses a minus sign but accepts a plus.
    if (text[i] == '-' && !isSigned) return 0;
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps the next multiplication by ten far inside long long, however
    // long the text is.
    if (value > 0xFFFFFFFFLL) return 0;
  }
  if (negative) value = -value;
  // The signed range is narrower than the check above: "-2147483648" passes, "2147483648" fails.
  if (isSigned ? (value < INT_MIN || value > INT_MAX) : (value > UINT_MAX)) return 0;
  if (translated) *translated = TRUE;
  // A negative value comes back as its unsigned bit pattern: "-5" gives 4294967291, which the
  // caller casts to int.
  return static_cast<UINT>(static_cast<long long>(value));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Identifiers without a control are skipped, and a checkId outside the range clears the whole
// group.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!Require(dialog)) return FALSE;
  for (int id = firstId; id <= lastId; ++id) {
    if (HWND item = GetDlgItem(dialog, id))
      SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect || !Require(dialog)) return FALSE;
  DialogState* state = DialogStateOf(dialog);
  // A window without dialog state uses the system units. With base 6x13, left 10 becomes 15 and
  // top 10 becomes 16, as MulDiv rounds to the nearest.
  SIZE base = state ? state->baseUnits : SystemBaseUnits();
  rect->left = MulDiv(rect->left, base.cx, 4);
  rect->right = MulDiv(rect->right, base.cx, 4);
  rect->top = MulDiv(rect->top, base.cy, 8);
  rect->bottom = MulDiv(rect->bottom, base.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE base = SystemBaseUnits();
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}
