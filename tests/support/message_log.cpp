/*
 * Keeps the messages that reach watched windows as entries in the order they arrive, and walks
 * those entries against a table of expected rows. A log is the observer from its construction to
 * its destruction, but it stores nothing until a window has been given to Watch. OnMessage filters
 * and stores, MatchesSequence pairs rows with entries through RowMatches, and the Describe
 * overloads, Dump and MessageName turn both sides into text for the failure report.
 */
#include "support/message_log.h"

#include <cstdio>
#include <map>

#include "win/messages.h"
#include "win/window.h"

namespace qor::test {
namespace {

std::string Hex(unsigned long long v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX", v);
  return text;
}

// The message and the role are compared for every row, the rest only where the row's flag asks for
// it. A row without kParent therefore matches only an entry of a window watched as a control, and
// a row with both kSent and kPosted matches nothing.
bool RowMatches(const MessageRow& row, const MessageLog::Entry& e) {
  if (row.message != e.message) return false;
  if (((row.flags & kParent) != 0) != e.parent) return false;
  if ((row.flags & kSent) && e.delivery != win::Delivery::kSent) return false;
  if ((row.flags & kPosted) && e.delivery != win::Delivery::kPosted) return false;
  if ((row.flags & kWParam) && row.wParam != e.wParam) return false;
  if ((row.flags & kLParam) && row.lParam != e.lParam) return false;
  if ((row.flags & kCode) && row.code != e.code) return false;
  return true;
}

}  // namespace

// The observer in place before is kept and put back by the destructor, so nested logs must be
// destroyed in the reverse order of their making. OnMessage does not pass messages on to it.
MessageLog::MessageLog() : previous_(win::SetMessageObserver(this)) {}
MessageLog::~MessageLog() { win::SetMessageObserver(previous_); }

void MessageLog::Watch(HWND hwnd, Role role) { watched_.emplace_back(hwnd, role); }

void MessageLog::Ignore(std::initializer_list<UINT> messages) { ignored_.insert(messages); }

void MessageLog::IgnoreHousekeeping() {
  Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_GETDLGCODE, WM_GETTEXT, WM_GETTEXTLENGTH, WM_GETFONT,
          WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_CTLCOLORBTN, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORDLG,
          WM_CTLCOLORLISTBOX, WM_CTLCOLORSCROLLBAR, WM_CTLCOLORMSGBOX, WM_ENTERIDLE, WM_MOUSEMOVE, WM_NCMOUSEMOVE,
          WM_NULL});
}

std::vector<MessageLog::Entry> MessageLog::Only(UINT message) const {
  std::vector<Entry> out;
  for (const Entry& e : entries_) {
    if (e.message == message) out.push_back(e);
  }
  return out;
}

void MessageLog::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, win::Delivery delivery) {
  // Checked before the windows, so an ignored message is dropped for controls and parents alike;
  // entries already stored stay.
  if (ignored_.count(message)) return;
  for (const auto& [watched, role] : watched_) {
    // The first registration of a window decides its role: watching it again with another role
    // changes nothing, and one message gives at most one entry.
    if (watched != hwnd) continue;
    UINT code = 0;
    // The high word of wParam: 0x03000005 gives code 0x300, with 5 left as the control's ID.
    if (message == WM_COMMAND) code = HIWORD(wParam);
    // The code is copied out now because lParam points at the sender's structure, which may be
    // gone when the log is compared. A null lParam leaves the code 0.
    if (message == WM_NOTIFY && lParam) code = reinterpret_cast<const NMHDR*>(lParam)->code;
    entries_.push_back({hwnd, message, wParam, lParam, delivery, role == Role::kParent, code});
    return;
  }
}

std::string MessageLog::Dump() const {
  std::string out;
  for (const Entry& e : entries_) out += "  " + Describe(e) + "\n";
  return out;
}

::testing::AssertionResult MatchesSequence(const MessageLog& log, std::span<const MessageRow> expected) {
  const auto& actual = log.entries();
  // The index of the first entry not yet taken by a row; it moves on only when a row matches.
  size_t a = 0;
  std::string problem;
  for (size_t r = 0; r < expected.size(); ++r) {
    // Matching is greedy and never goes back. If an optional row and a required row after it both
    // fit a single entry, the optional one takes it and the required one is reported missing.
    if (a < actual.size() && RowMatches(expected[r], actual[a])) {
      ++a;
      continue;
    }
    // The entry stays where it is, to be tried against the next row.
    if (expected[r].flags & kOptional) continue;
    problem = "row " + std::to_string(r) + " (" + Describe(expected[r]) + ") " +
              (a < actual.size() ? "does not match " + Describe(actual[a]) : "is missing");
    break;
  }
  // Entries left after the last row are a failure too, so an empty table matches only an empty
  // log.
  if (problem.empty() && a < actual.size()) problem = "unexpected " + Describe(actual[a]);
  if (problem.empty()) return ::testing::AssertionSuccess();
  std::string text = problem + "\nexpected:\n";
  for (const MessageRow& row : expected) text += "  " + Describe(row) + "\n";
  text += "recorded:\n" + log.Dump();
  return ::testing::AssertionFailure() << text;
}

// Names only the fields the row checks, so a value set without its flag does not show up in the
// report.
std::string Describe(const MessageRow& row) {
  std::string out = (row.flags & kParent) ? "parent " : "control ";
  out += MessageName(row.message);
  if (row.flags & kSent) out += " sent";
  if (row.flags & kPosted) out += " posted";
  if (row.flags & kWParam) out += " wParam=" + Hex(row.wParam);
  if (row.flags & kLParam) out += " lParam=" + Hex(static_cast<unsigned long long>(row.lParam));
  if (row.flags & kCode) out += " code=" + Hex(row.code);
  if (row.flags & kOptional) out += " (optional)";
  return out;
}

std::string Describe(const MessageLog::Entry& e) {
  std::string out = e.parent ? "parent " : "control ";
  out += MessageName(e.message);
  out += e.delivery == win::Delivery::kSent ? " sent" : " posted";
  out += " wParam=" + Hex(e.wParam) + " lParam=" + Hex(static_cast<unsigned long long>(e.lParam));
  // For other messages the code is just the 0 that OnMessage stored.
  if (e.message == WM_COMMAND || e.message == WM_NOTIFY) out += " code=" + Hex(e.code);
  return out;
}

// The table is searched first, so 0x401 reads as DM_SETDEFID even when a control uses that number
// for a message of its own. Then 0x464 gives "WM_USER+100", 0xC001 "registered 0xC001", and 0x8001
// plain hex.
std::string MessageName(UINT message) {
  static const std::map<UINT, const char*> names = {
      {WM_NULL, "WM_NULL"},
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETREDRAW, "WM_SETREDRAW"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
      {WM_DRAWITEM, "WM_DRAWITEM"},
      {WM_SETFONT, "WM_SETFONT"},
      {WM_GETFONT, "WM_GETFONT"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_COPYDATA, "WM_COPYDATA"},
      {WM_NOTIFY, "WM_NOTIFY"},
      {WM_HELP, "WM_HELP"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_GETICON, "WM_GETICON"},
      {WM_SETICON, "WM_SETICON"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_GETDLGCODE, "WM_GETDLGCODE"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_ENTERIDLE, "WM_ENTERIDLE"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
      {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_CLEAR, "WM_CLEAR"},
      {0x00B0, "EM_GETSEL"},
      {0x00B1, "EM_SETSEL"},
      {0x00C2, "EM_REPLACESEL"},
      {0x00F0, "BM_GETCHECK"},
      {0x00F1, "BM_SETCHECK"},
      {0x00F2, "BM_GETSTATE"},
      {0x00F3, "BM_SETSTATE"},
      {0x00F4, "BM_SETSTYLE"},
      {0x00F5, "BM_CLICK"},
      {WM_USER + 0, "DM_GETDEFID"},
      {WM_USER + 1, "DM_SETDEFID"},
  };
  if (auto it = names.find(message); it != names.end()) return it->second;
  if (message >= 0xC000 && message <= 0xFFFF) return "registered " + Hex(message);
  if (message >= WM_USER && message < WM_APP) return "WM_USER+" + std::to_string(message - WM_USER);
  return Hex(message);
}

}  // namespace qor::test
