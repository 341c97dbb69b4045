// Context help of the info module's dialogs: a popup for a control that has a context number, in the HTML help file
// ("...CHM", any case) or the older WinHelp file the module context names.
#pragma once

#include <cstddef>
#include <string>

#include "win/messages.h"
#include "win/types.h"

// A control and the context number of its popup.
struct ControlHelpContext {
  int control;
  DWORD context;
};

// Whether the help file is an HTML help file: its name ends in "CHM" (any case).
bool IsHtmlHelpFile(const std::string& helpFile);
// The identifier of the dialog's own control that holds the window (the combo box of an edit field); 0 when the
// window is not inside the dialog.
int DialogControlOf(HWND dialog, HANDLE window);
// The context of the control in the table, 0 when it has none.
DWORD FindHelpContext(const ControlHelpContext* table, std::size_t count, int control);
// The popup of the context: an HTML help text popup at the point (the context as string id, default colours and
// margins, no font), or a WinHelp context popup owned by `control`.
void ShowHelpPopup(const std::string& helpFile, DWORD context, HWND owner, HWND control, POINT at);

// The line dialogs' help: without a help file false (the window's own handling is to run); a control of the table
// gets its popup, any other the help at `otherContext` (HTML help by context number, or WinHelp with no owner).
bool ShowDialogHelp(HWND dialog, const HELPINFO* info, const ControlHelpContext* table, std::size_t count,
                    DWORD otherContext);
