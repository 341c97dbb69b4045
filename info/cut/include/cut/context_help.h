// Context help of the settings and cut windows: each window keeps a table of the help contexts of its controls and
// hands WM_HELP to ShowContextHelp.
//
// With an HTML help file (its name ends in "CHM", any case) a context shows a text popup (HH_DISPLAY_TEXT_POPUP)
// and context 0 the file's default topic; with a WinHelp file a context shows a popup (HELP_CONTEXTPOPUP) and
// context 0 the finder (HELP_FINDER). Without a help file the window's default handling runs.
#pragma once

#include <span>

#include "win/messages.h"
#include "win/types.h"

// Controls first to last (inclusive) have the context.
struct HelpContextRange {
  int first;
  int last;
  DWORD context;
};

// Where the popup shows: at the cursor, or at the mouse position the help request carries.
enum class HelpPoint { kCursor, kRequest };

// The context of the control in the table; 0 for none.
DWORD HelpContextOf(std::span<const HelpContextRange> table, int controlId);
// Shows the help of the control that asked (see above) and answers true; false, showing nothing, without a help
// file (the window then runs its default handling). `finderOwner` says whether the finder of a WinHelp file opens
// on the control's window or on none.
//   BOOL CPage::OnHelpInfo(HELPINFO* info) {
//     return ShowContextHelp(info, kHelp, HelpPoint::kCursor, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
//   }
bool ShowContextHelp(const HELPINFO* info, std::span<const HelpContextRange> table, HelpPoint point,
                     bool finderOwner);
