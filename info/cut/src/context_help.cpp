/*
 * Answers a help request by mapping the control's id to a help context and opening the configured
 * help file. The file's extension chooses between HTML Help and WinHelp. A control with a context
 * gets a popup; one without gets the file's default topic or the finder.
 */
#include "cut/context_help.h"

#include <string>

#include "info/module_context.h"
#include "win/codepage.h"
#include "win/help.h"
#include "win/input.h"

// Range ends are inclusive and the first matching range wins, so order matters where ranges
// overlap. 0 means no context.
DWORD HelpContextOf(std::span<const HelpContextRange> table, int controlId) {
  for (const HelpContextRange& range : table) {
    if (controlId >= range.first && controlId <= range.last) return range.context;
  }
  return 0;
}

bool ShowContextHelp(const HELPINFO* info, std::span<const HelpContextRange> table, HelpPoint point,
                     bool finderOwner) {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty() || info == nullptr) return false;
  const DWORD context = HelpContextOf(table, info->iCtrlId);
  HWND control = static_cast<HWND>(info->hItemHandle);
  // The length test comes first because substr would throw on a position that wrapped below zero.
  const bool html = file.size() >= 3 && qor::win::EqualNoCase(std::string_view(file).substr(file.size() - 3), "CHM");
  if (context != 0) {
    if (html) {
      HH_POPUP popup{};
      popup.cbStruct = 52;
      popup.idString = context;
      if (point == HelpPoint::kRequest) {
        popup.pt = info->MousePos;
      } else {
        GetCursorPos(&popup.pt);
      }
      // -1 asks HTML Help for its default colours and, below, its default margins.
      popup.clrForeground = popup.clrBackground = static_cast<COLORREF>(-1);
      popup.rcMargins = {-1, -1, -1, -1};
      HtmlHelpA(control, file.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
    } else {
      WinHelpA(control, file.c_str(), HELP_CONTEXTPOPUP, context);
    }
  } else if (html) {
    HtmlHelpA(control, file.c_str(), HH_DISPLAY_TOPIC, 0);
  } else {
    WinHelpA(finderOwner ? control : nullptr, file.c_str(), HELP_FINDER, 0);
  }
  return true;
}
