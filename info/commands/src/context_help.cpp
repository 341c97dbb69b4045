/*
 * Answers a dialog's help request from the module's help file. ShowDialogHelp finds the control
 * the request came from, looks up its context in the dialog's table and shows a popup, or opens a
 * general topic when there is none. The file name's ending decides between HTML Help and WinHelp.
 */
#include "info/context_help.h"

#include "info/module_context.h"
#include "win/codepage.h"
#include "win/help.h"
#include "win/window.h"

bool IsHtmlHelpFile(const std::string& helpFile) {
  // The length test comes first because size() - 3 would wrap around for a shorter name.
  return helpFile.size() >= 3 && qor::win::EqualNoCase(std::string_view(helpFile).substr(helpFile.size() - 3), "CHM");
}

// Climbs to the dialog's direct child, so the edit inside a combo box yields the combo's ID. A
// window not below the dialog runs out of parents and gives 0.
int DialogControlOf(HWND dialog, HANDLE window) {
  auto control = static_cast<HWND>(window);
  while (control != nullptr && GetParent(control) != dialog) control = GetParent(control);
  return control != nullptr ? GetDlgCtrlID(control) : 0;
}

// The first match wins; 0 means no topic, so an entry with context 0 acts like a missing one.
DWORD FindHelpContext(const ControlHelpContext* table, std::size_t count, int control) {
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].control == control) return table[i].context;
  }
  return 0;
}

void ShowHelpPopup(const std::string& helpFile, DWORD context, HWND owner, HWND control, POINT at) {
  if (!IsHtmlHelpFile(helpFile)) {
    WinHelpA(control, helpFile.c_str(), HELP_CONTEXTPOPUP, context);
    return;
  }
  HH_POPUP popup{};
  popup.cbStruct = 52;
  popup.idString = context;
  popup.pt = at;
  // In the popup structure, -1 asks for the default colours and margins.
  popup.clrForeground = static_cast<COLORREF>(-1);
  popup.clrBackground = static_cast<COLORREF>(-1);
  popup.rcMargins = {-1, -1, -1, -1};
  HtmlHelpA(owner, helpFile.c_str(), HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
}

bool ShowDialogHelp(HWND dialog, const HELPINFO* info, const ControlHelpContext* table, std::size_t count,
                    DWORD otherContext) {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty() || info == nullptr) return false;
  const DWORD context = info->iContextType == HELPINFO_WINDOW
                            ? FindHelpContext(table, count, DialogControlOf(dialog, info->hItemHandle))
                            : 0;
  if (context != 0) {
    ShowHelpPopup(file, context, dialog, static_cast<HWND>(info->hItemHandle), info->MousePos);
  } else if (IsHtmlHelpFile(file)) {
    HtmlHelpA(dialog, file.c_str(), HH_HELP_CONTEXT, otherContext);
  } else {
    WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, otherContext);
  }
  return true;
}
