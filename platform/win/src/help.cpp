// Help calls, told to the UI driver in place of a help window.
#include <cstdio>
#include <string>

#include "ui_script_internal.h"
#include "user_internal.h"
#include "win/help.h"
#include "win/ui_driver.h"

namespace qor::win::user {
namespace {

// Stands in for the name of a command the switches do not list, so 16 becomes 0x10. The longest
// result, 0x and eight digits, fits the buffer with its terminator.
std::string Number(UINT command) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", command);
  return text;
}

// Gives the window's class name, or a fixed word for a null or unknown handle. Only a child adds
// its id, as in Button#12, because the id field of other windows holds their menu handle.
std::string WindowOf(HWND hwnd) {
  if (!hwnd) return "none";
  WindowPtr w = Find(hwnd);
  if (!w) return "invalid";
  std::string name = w->cls->name;
  if (w->IsChild()) name += "#" + std::to_string(w->id);
  return name;
}

// Reads an array of id pairs that ends at a zero in first place: 10, 100, 20, 200, 0 becomes
// 10:100 20:200. A null array gives an empty string, and the bound stops the walk after 256 pairs
// if no zero turns up.
std::string Pairs(const DWORD* pairs) {
  std::string out;
  for (int i = 0; pairs && pairs[i] != 0 && i < 512; i += 2) {
    out += (out.empty() ? "" : " ") + std::to_string(pairs[i]) + ":" + std::to_string(pairs[i + 1]);
  }
  return out;
}

// The data must be null or point to a terminated string; null is written as a pair of quotes.
std::string Text(ULONG_PTR data) {
  return data ? QuoteArgument(reinterpret_cast<LPCSTR>(data)) : std::string("\"\"");
}

// Returns the command's name and fills detail where the data is a number, a string or a pair
// array. What data means depends on the command, so it must be cast only inside the matching case.
std::string WinHelpCommand(UINT command, ULONG_PTR data, std::string* detail) {
  switch (command) {
    case HELP_CONTEXT: *detail = std::to_string(data); return "HELP_CONTEXT";
    case HELP_QUIT: return "HELP_QUIT";
    // HELP_INDEX and HELP_CONTENTS are the same value, so one case serves both; HELP_SETINDEX and
    // HELP_SETCONTENTS likewise.
    case HELP_INDEX: return "HELP_CONTENTS";
    case HELP_HELPONHELP: return "HELP_HELPONHELP";
    case HELP_SETINDEX: *detail = std::to_string(data); return "HELP_SETCONTENTS";
    case HELP_CONTEXTPOPUP: *detail = std::to_string(data); return "HELP_CONTEXTPOPUP";
    case HELP_FORCEFILE: return "HELP_FORCEFILE";
    case HELP_CONTEXTMENU: *detail = Pairs(reinterpret_cast<const DWORD*>(data)); return "HELP_CONTEXTMENU";
    case HELP_FINDER: return "HELP_FINDER";
    case HELP_WM_HELP: *detail = Pairs(reinterpret_cast<const DWORD*>(data)); return "HELP_WM_HELP";
    case HELP_SETPOPUP_POS: return "HELP_SETPOPUP_POS";
    case HELP_KEY: *detail = Text(data); return "HELP_KEY";
    case HELP_COMMAND: *detail = Text(data); return "HELP_COMMAND";
    case HELP_PARTIALKEY: *detail = Text(data); return "HELP_PARTIALKEY";
    case HELP_MULTIKEY: return "HELP_MULTIKEY";
    case HELP_SETWINPOS: return "HELP_SETWINPOS";
    default: return Number(command);
  }
}

// The text is left out when it is null or a resource number packed into the pointer, which must
// not be read as a string.
std::string Popup(const HH_POPUP* popup) {
  if (!popup) return "null";
  std::string out = "id=" + std::to_string(popup->idString);
  if (popup->pszText && !IS_INTRESOURCE(popup->pszText)) out += " text=" + QuoteArgument(popup->pszText);
  out += " at " + std::to_string(popup->pt.x) + "," + std::to_string(popup->pt.y);
  return out;
}

std::string HtmlHelpCommand(UINT command, DWORD_PTR data, std::string* detail) {
  switch (command) {
    case HH_DISPLAY_TOPIC:
      // Without a topic the detail stays empty, where Text would have written a pair of quotes.
      if (data) *detail = Text(data);
      return "HH_DISPLAY_TOPIC";
    case HH_DISPLAY_TOC: return "HH_DISPLAY_TOC";
    case HH_DISPLAY_INDEX: return "HH_DISPLAY_INDEX";
    case HH_DISPLAY_SEARCH: return "HH_DISPLAY_SEARCH";
    case HH_KEYWORD_LOOKUP: return "HH_KEYWORD_LOOKUP";
    case HH_DISPLAY_TEXT_POPUP: *detail = Popup(reinterpret_cast<const HH_POPUP*>(data)); return "HH_DISPLAY_TEXT_POPUP";
    case HH_HELP_CONTEXT: *detail = std::to_string(data); return "HH_HELP_CONTEXT";
    case HH_TP_HELP_CONTEXTMENU: *detail = Pairs(reinterpret_cast<const DWORD*>(data)); return "HH_TP_HELP_CONTEXTMENU";
    case HH_TP_HELP_WM_HELP: *detail = Pairs(reinterpret_cast<const DWORD*>(data)); return "HH_TP_HELP_WM_HELP";
    case HH_CLOSE_ALL: return "HH_CLOSE_ALL";
    case HH_INITIALIZE:
      // For this command data points to a DWORD that the call fills in, and it receives 0.
      if (data) *reinterpret_cast<DWORD*>(data) = 0;
      return "HH_INITIALIZE";
    case HH_UNINITIALIZE: return "HH_UNINITIALIZE";
    default: return Number(command);
  }
}

// Builds one line for the driver. A WinHelp call for context 42 without a window ends in
// HELP_CONTEXT 42 window=none; an empty detail is dropped together with its space.
void Tell(const char* function, HWND hwnd, LPCSTR file, const std::string& command, const std::string& detail) {
  std::string line = std::string("help ") + function + " " + QuoteArgument(file ? file : "") + " " + command;
  if (!detail.empty()) line += " " + detail;
  line += " window=" + WindowOf(hwnd);
  CurrentUiDriver().Note(line);
}

}  // namespace
}  // namespace qor::win::user

BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  std::string detail;
  std::string name = qor::win::user::WinHelpCommand(command, data, &detail);
  qor::win::user::Tell("WinHelp", hwnd, helpFile, name, detail);
  return TRUE;
}

// There is no help window to return, so the result is null for every command.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  std::string detail;
  std::string name = qor::win::user::HtmlHelpCommand(command, data, &detail);
  qor::win::user::Tell("HtmlHelp", caller, file, name, detail);
  return nullptr;
}
