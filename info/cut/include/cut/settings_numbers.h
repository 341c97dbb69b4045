// The number boxes of the settings window's pages: what is typed into one becomes a setting only when every command
// can use it. A text that is no number, or whose number cannot be written as the number it is (beyond a double, or
// a written form longer than the key's readers take), is refused with the message of a refused typed number
// (info/typed_number.h), and the box gets back the text it had when it got the focus: the stored setting stays.
// The pages refuse so when a box is left or Enter is pressed in it, and the window once more when OK is pressed
// (for a text that came into a box without the focus); a setting read back from the file is taken by the rule of
// info/setting_number.h, so a value an older window stored ("inf") shows as the reader's default.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "info/typed_number.h"  // IsBlankNumber
#include "win/types.h"

// How a box's setting is written.
struct NumberForm {
  static constexpr int kWhole = -1;    // "%d" of the number's whole part
  static constexpr int kAsTyped = -2;  // the text as typed

  int decimals;         // "%.<decimals>f", or kWhole, or kAsTyped
  std::size_t longest;  // the longest written text the key's readers take whole
};

// The setting a box writes for the text typed into it; none when the text is refused, and then *tooLarge tells
// whether it was a number too large to be written (else no number at all).
std::optional<std::string> WrittenNumber(std::string_view typed, NumberForm form, bool* tooLarge);

// The written form of a box's text, or the refusal: a message owned by the page that names the text, then, when
// `focus` is set, the keyboard focus on the box. The box itself is left as it is.
std::optional<std::string> TakeNumber(HWND page, HWND box, NumberForm form, bool focus);

// The text read for a box (a key's stored value, the host's environment string) when the box takes it, else
// `fallback`: a value an older window stored ("inf", "1e400") shows as the reader's default.
std::string NumberOrDefault(std::string stored, NumberForm form, const char* fallback);
