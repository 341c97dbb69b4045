// The date and time picker, as a date field of day, month and year.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control_common.h"
#include "user_controls.h"
#include "win/control_datetime.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/rect.h"
#include "win/time.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// The values follow the order in which Text writes the fields. The arrow keys, the separators and
// TypeDigit step through them by adding or subtracting 1, so they must stay consecutive from 0 to
// 2.
enum Field { kDay = 0, kMonth = 1, kYear = 2 };
// IsValidDate accepts years in these bounds and StepField stops at them.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

struct DateState : WindowExtension {
  SYSTEMTIME date{};
  // While this is set, `date` keeps its last value, so the space key can bring the same date back.
  bool none = false;
  Field field = kDay;
  std::string typed;  // digits typed into the field so far
  // Index 0 is the earliest date, index 1 the latest. An entry of `range` counts only while its
  // flag here is set.
  bool hasRange[2] = {false, false};
  SYSTEMTIME range[2]{};
  std::string format;
  HFONT font = nullptr;
};

DateState* StateOf(const WindowPtr& w) {
  // The state is made when the first message arrives. The cast holds because nothing but a
  // DateState is put into `control` for this window class.
  if (!w->control) w->control = std::make_unique<DateState>();
  return static_cast<DateState*>(w->control.get());
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // UserSets asks for the day count before it validates, so a month outside the table must not
  // index it.
  if (month < 1 || month > 12) return 31;
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const SYSTEMTIME& t) {
  // The month is checked before DaysIn uses it. The weekday and the milliseconds are not checked,
  // so callers may pass any value there.
  return t.wYear >= kFirstYear && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysIn(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

// Builds a number that sorts like the date: 5 March 2024 becomes 20240305. It serves comparison
// only, since the difference of two such numbers is not a count of days. The time of day is left
// out.
long DayNumber(const SYSTEMTIME& t) { return t.wYear * 10000L + t.wMonth * 100L + t.wDay; }

// Sunday 0.
WORD WeekDay(int year, int month, int day) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day comes at the end of the
  // counted year. For 1 January 2024 the sum is 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 =
  // 1, a Monday. The month must be 1 to 12.
  if (month < 3) year -= 1;
  return static_cast<WORD>((year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7);
}

SYSTEMTIME Clamped(const DateState& s, SYSTEMTIME t) {
  // A date outside the range becomes the whole limit, its time of day included. The upper limit is
  // tested last, so it wins if the two limits are reversed.
  if (s.hasRange[0] && DayNumber(t) < DayNumber(s.range[0])) t = s.range[0];
  if (s.hasRange[1] && DayNumber(t) > DayNumber(s.range[1])) t = s.range[1];
  // The weekday is worked out anew because the caller may have changed the day, month or year
  // without it.
  t.wDayOfWeek = WeekDay(t.wYear, t.wMonth, t.wDay);
  return t;
}

std::string Text(const DateState& s) {
  // An empty control has empty text, so WM_GETTEXT and WM_GETTEXTLENGTH report nothing and Paint
  // draws only the background.
  if (s.none) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u", static_cast<unsigned>(s.date.wDay),
                static_cast<unsigned>(s.date.wMonth), static_cast<unsigned>(s.date.wYear));
  return buffer;
}

void NotifyChange(HWND hwnd, const DateState& s) {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = s.none ? GDT_NONE : GDT_VALID;
  // The date stays all zero when the control is empty; the flag tells the parent not to read it.
  if (!s.none) nm.st = s.date;
  SendNotify(hwnd, DTN_DATETIMECHANGE, &nm.nmhdr);
}

// A change the user made: kept within the range, told to the parent.
void UserSets(HWND hwnd, DateState& s, SYSTEMTIME t) {
  // Going from 31 January 2023 to February would give day 31, which is cut to 28 here. The old day
  // is not remembered, so going back to January gives the 28th.
  t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DaysIn(t.wYear, t.wMonth)));
  t = Clamped(s, t);
  if (!IsValidDate(t)) return;
  // Only the date is compared. A new time of day alone is stored but not reported, while leaving
  // the empty state counts as a change.
  bool changed = s.none || DayNumber(t) != DayNumber(s.date);
  s.date = t;
  s.none = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  // The parent is told last, so a handler that asks for the date already gets the new one.
  if (changed) NotifyChange(hwnd, s);
}

// Moves the current field by `delta`, or to its first or last value when `toEnd` is set; then only
// the sign of `delta` matters. UserSets makes the result valid.
void StepField(HWND hwnd, DateState& s, int delta, bool toEnd) {
  if (s.none) return;
  SYSTEMTIME t = s.date;
  switch (s.field) {
    case kDay: {
      int days = DaysIn(t.wYear, t.wMonth);
      // Days wrap within the month: in a month of 31 days, 31 plus 1 gives 1, and 1 minus 1 gives
      // 31. The second addition of `days` is needed because the remainder of a negative number is
      // negative in C++.
      int day = toEnd ? (delta < 0 ? 1 : days) : ((t.wDay - 1 + delta) % days + days) % days + 1;
      t.wDay = static_cast<WORD>(day);
      break;
    }
    case kMonth: {
      // Months wrap in the same way and leave the year alone: December plus 1 is January of the
      // same year.
      int month = toEnd ? (delta < 0 ? 1 : 12) : ((t.wMonth - 1 + delta) % 12 + 12) % 12 + 1;
      t.wMonth = static_cast<WORD>(month);
      break;
    }
    case kYear: {
      // Years stop at the bounds and do not wrap.
      int year = toEnd ? (delta < 0 ? kFirstYear : kLastYear) : std::clamp(t.wYear + delta, kFirstYear, kLastYear);
      t.wYear = static_cast<WORD>(year);
      break;
    }
  }
  UserSets(hwnd, s, t);
}

void TypeDigit(HWND hwnd, DateState& s, char digit) {
  if (s.none) return;
  s.typed += digit;
  // The whole field is read again after each digit: 1 then 2 sets the day to 1 and then to 12.
  // With 3 then 5 the day becomes 3, and 35 is refused, which drops the digits and leaves the 3.
  int value = std::atoi(s.typed.c_str());
  SYSTEMTIME t = s.date;
  size_t full = s.field == kYear ? 4 : 2;
  switch (s.field) {
    case kDay:
      if (value < 1 || value > 31) return void(s.typed.clear());
      t.wDay = static_cast<WORD>(value);
      break;
    case kMonth:
      if (value < 1 || value > 12) return void(s.typed.clear());
      t.wMonth = static_cast<WORD>(value);
      break;
    case kYear:
      if (s.typed.size() < full) return;  // a year counts once it has its four digits
      if (value < kFirstYear || value > kLastYear) return void(s.typed.clear());
      t.wYear = static_cast<WORD>(value);
      break;
  }
  UserSets(hwnd, s, t);
  // A full field ends the entry, so the next digit starts a new number. Day and month pass the
  // input on to the next field; the year keeps it.
  if (s.typed.size() >= full) {
    s.typed.clear();
    if (s.field != kYear) s.field = static_cast<Field>(s.field + 1);
  }
}

LRESULT KeyDown(HWND hwnd, DateState& s, WPARAM key, LPARAM lParam) {
  switch (key) {
    // Moving to another field or stepping the value drops the digits typed so far; otherwise the
    // next digit would be added to a number that belongs to the earlier state.
    case VK_LEFT: s.field = static_cast<Field>(std::max(0, s.field - 1)); s.typed.clear(); return 0;
    case VK_RIGHT: s.field = static_cast<Field>(std::min(2, s.field + 1)); s.typed.clear(); return 0;
    case VK_UP: s.typed.clear(); StepField(hwnd, s, 1, false); return 0;
    case VK_DOWN: s.typed.clear(); StepField(hwnd, s, -1, false); return 0;
    case VK_HOME: s.typed.clear(); StepField(hwnd, s, -1, true); return 0;
    case VK_END: s.typed.clear(); StepField(hwnd, s, 1, true); return 0;
    default: return DefWindowProcA(hwnd, WM_KEYDOWN, key, lParam);
  }
}

void Paint(HWND hwnd, DateState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  std::string text = Text(s);
  RECT area = client;
  InflateRect(&area, -2, 0);
  if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

// A date as a script writes it: yyyy-mm-dd or d.m.yyyy.
bool ParseDate(const std::string& text, SYSTEMTIME* out) {
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  char tail = 0;
  SYSTEMTIME t{};
  // The trailing %c catches anything after the third number: "2024-05-06x" converts four items and
  // is refused, while exactly three means that the text ended there.
  if (std::sscanf(text.c_str(), "%u-%u-%u%c", &a, &b, &c, &tail) == 3) {
    t.wYear = static_cast<WORD>(a);
    t.wMonth = static_cast<WORD>(b);
    t.wDay = static_cast<WORD>(c);
  } else if (std::sscanf(text.c_str(), "%u.%u.%u%c", &a, &b, &c, &tail) == 3) {
    t.wDay = static_cast<WORD>(a);
    t.wMonth = static_cast<WORD>(b);
    t.wYear = static_cast<WORD>(c);
  } else {
    return false;
  }
  // The numbers are tested before narrowing to 16 bits can mislead: 67560 would be stored as the
  // year 2024.
  if (a > 0xFFFF || b > 0xFFFF || c > 0xFFFF || !IsValidDate(t)) return false;
  *out = t;
  return true;
}

}  // namespace

LRESULT DateTimeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  DateState* s = StateOf(w);
  switch (message) {
    case WM_CREATE: {
      SYSTEMTIME now{};
      GetLocalTime(&now);
      s->date = now;
      // The control starts at today's date with midnight as the time.
      s->date.wHour = s->date.wMinute = s->date.wSecond = s->date.wMilliseconds = 0;
      return 0;
    }
    case DTM_GETSYSTEMTIME: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return GDT_ERROR;
      // When the control is empty, the caller's record is left untouched.
      if (s->none) return static_cast<LRESULT>(GDT_NONE);
      *out = s->date;
      return static_cast<LRESULT>(GDT_VALID);
    }
    case DTM_SETSYSTEMTIME: {
      if (wParam == GDT_NONE) {
        // Only a control with DTS_SHOWNONE may be emptied.
        if (!(w->style & DTS_SHOWNONE)) return FALSE;
        s->none = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (wParam != GDT_VALID || !in || !IsValidDate(*in)) return FALSE;
      // A date set by the program is fitted to the range like one from the user, but the parent is
      // not notified.
      s->date = Clamped(*s, *in);
      s->date.wMilliseconds = 0;
      s->none = false;
      s->typed.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!out) return 0;
      DWORD which = 0;
      // Only the limits that are set are written; the returned bits tell the caller which entries
      // to read.
      for (int i = 0; i < 2; ++i) {
        if (s->hasRange[i]) {
          out[i] = s->range[i];
          which |= i == 0 ? GDTR_MIN : GDTR_MAX;
        }
      }
      return which;
    }
    case DTM_SETRANGE: {
      auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
      for (int i = 0; i < 2; ++i) {
        DWORD flag = i == 0 ? GDTR_MIN : GDTR_MAX;
        // A limit that is not flagged, or whose date is invalid, is removed, so a call without
        // flags clears both.
        s->hasRange[i] = (wParam & flag) && in && IsValidDate(in[i]);
        if (s->hasRange[i]) s->range[i] = in[i];
      }
      if (!s->none) s->date = Clamped(*s, s->date);
      return TRUE;
    }
    case DTM_SETFORMATA:
      s->format = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case DTM_GETMONTHCAL: return 0;
    case DTM_SETMCCOLOR:
    case DTM_GETMCCOLOR: return 0;
    case DTM_SETMCFONT:
    case DTM_GETMCFONT: return 0;
    case WM_GETTEXT: return CopyOut(Text(*s), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Text(*s).size());
    // The text is derived from the date and cannot be set directly.
    case WM_SETTEXT: return FALSE;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS: SendSimpleNotify(hwnd, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // An unfinished number does not survive the loss of focus.
      s->typed.clear();
      SendSimpleNotify(hwnd, NM_KILLFOCUS);
      return 0;
    // In a dialog this keeps the arrow keys and characters for the control, where they would
    // otherwise move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, *s, wParam, lParam);
    case WM_CHAR:
      if (wParam >= '0' && wParam <= '9') TypeDigit(hwnd, *s, static_cast<char>(wParam));
      if (wParam == ' ' && (w->style & DTS_SHOWNONE)) {
        s->none = !s->none;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyChange(hwnd, *s);
      }
      // A separator ends a short number: "5.3." enters day 5 and month 3 and leaves the year
      // current.
      if (wParam == '.' || wParam == '/' || wParam == '-') {
        s->typed.clear();
        s->field = static_cast<Field>(std::min(2, s->field + 1));
      }
      return 0;
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterDateTimeActions() {
  ControlActions actions;
  actions.setText = [](HWND control, const std::string& text, std::string* why) {
    WindowPtr w = Find(control);
    SYSTEMTIME date{};
    if (!w) return false;
    if (!ParseDate(text, &date)) {
      *why = "not a date (yyyy-mm-dd or d.m.yyyy): " + text;
      return false;
    }
    // As a user does it: into the control, the date entered (told to the parent when it changed).
    SetFocus(control);
    // Taking the focus notifies the parent, whose handler may destroy the control, so this is
    // checked before the state is used.
    if (!IsWindow(control)) return false;
    DateState* s = StateOf(w);
    // ParseDate leaves the time at zero; the time the control already holds is carried over.
    date.wHour = s->date.wHour;
    date.wMinute = s->date.wMinute;
    date.wSecond = s->date.wSecond;
    UserSets(control, *s, date);
    return true;
  };
  RegisterControlActions(DATETIMEPICK_CLASSA, std::move(actions));
}

}  // namespace qor::win::user
