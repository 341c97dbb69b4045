// The route module's message boxes: a text from the module's string resources, formatted with at most one
// argument, over an owner window.
//
// The texts come from the framework's current resource source, which is the module's resource library while one of
// its commands runs. A missing string gives an empty text. The argument is put in place of the text's first "%s"
// (flags, width and precision as printf reads them); "%%" is a percent sign, and any other conversion is shown as it
// stands, so a text from the resource library can never make the formatting read what was not passed.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace qor::route {

// The string resource, empty when there is none.
std::string ResourceText(UINT id);
// The text with the argument put in (see above); with a null argument the text as it is.
std::string FormatResourceText(const std::string& format, const char* argument);

// Resource string 37: the caption of the module's own message boxes.
constexpr UINT kMessageCaptionId = 37;
// The caption of the boxes of ShowMessageBox.
inline constexpr char kFixedMessageCaption[] = "VELMOR/QOR 2D";

}  // namespace qor::route

// The numbers (from 1) of the marked sections, joined by ", " ("1, 3"), as the messages name sections; empty when
// none is marked.
std::string SectionNumbers(const std::vector<bool>& marked);

// Shows string resource `id` (formatted with the argument when one is given) in a message box of the type over the
// owner, captioned with string resource 37; returns the button pressed.
int ShowResMessage(HWND owner, UINT id, UINT type, const char* argument = nullptr);
// The same with the fixed caption "VELMOR/QOR 2D".
int ShowMessageBox(HWND owner, UINT id, UINT type, const char* argument = nullptr);
