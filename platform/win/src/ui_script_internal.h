// Helpers shared by the script parser and the scripted driver.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/ui_script.h"

namespace qor::win {

// An argument as a script writes it: quoted with escapes when it holds blanks, quotes or control characters.
std::string QuoteArgument(const std::string& arg);
// A message box button by name (OK, CANCEL, YES ..., with or without "ID"; DEFAULT is 0) or number.
bool ButtonIdByName(const std::string& name, long* id);
std::string ButtonName(int id);
// Every descendant of the window, each before its own, in their order (a dialog's tab order): the order in which the
// "controls" step lists them and "ID#N" counts them.
std::vector<HWND> ControlsInListingOrder(HWND window);
bool LookUpStepKind(const std::string& name, UiStepKind* kind);
bool LookUpControlActions(const std::string& className, ControlActions* actions);

// The entry a script's "select" names among a control's `count` entries: with byIndex the entry is a whole number
// (the "#" taken off) below count, else the entry byText finds (-1 for none). -1 when there is no such entry.
int ScriptEntryIndex(const std::string& entry, bool byIndex, int count, const std::function<int()>& byText);

}  // namespace qor::win
