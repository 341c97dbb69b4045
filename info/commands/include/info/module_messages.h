// The info module's message boxes. Their texts are string resources of the module's resource library (the current
// resource handle while a command runs).
#pragma once

#include <string>
#include <variant>

#include "win/types.h"

// An OK box: a null caption is string 1, a null text string 47; kind 1 exclamation, 2 error, else information.
int ShowMessage(HWND owner, const char* text, const char* caption, int kind);

// The argument of one format of ErrorBox, passed as what it is: a text for "%s", a letter for "%c" or "%C", a
// number for "%d" or "%f".
using MessageArg = std::variant<std::monostate, const char*, char, int, double>;

// Loads the caption (at most 63 characters) and the text (at most 127), formats each with its argument when one is
// given (cut to the same lengths) and shows an error box owned by the running command's owner window. Returns 0.
int ErrorBox(UINT captionId, UINT textId, MessageArg textArg, MessageArg captionArg);
// The same under caption string 1.
int ErrorBox(UINT textId, MessageArg textArg, MessageArg captionArg);

// printf-style formatting of one typed argument into at most `limit` characters. A format whose first conversion
// does not take the argument's type, or that has more than one conversion, is returned unformatted.
std::string FormatMessageArg(const std::string& format, const MessageArg& arg, std::size_t limit);
