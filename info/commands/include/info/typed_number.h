// Numbers the user types into the info module's dialogs, checked before they go into item data: a text that is no
// number, and a number that cannot be written as the number it is (not finite, or longer than an item-data value
// holds), are refused with a message that names the text; the dialog stays open with the focus on the field.
// Values the user did not touch are not read through here: the dialogs write them back as they were read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host_api/decimal_text.h"  // ReadTypedNumber
#include "win/types.h"

// An item-data value holds at most this many characters (a DXF string of extended data).
constexpr std::size_t kItemValueLength = 255;

// The value in fixed notation with that many decimals, as item data keeps it; none when the text would not be the
// number it is within an item-data value (not finite, or longer than kItemValueLength).
std::optional<std::string> ItemDataNumber(double value, int decimals);

// True for a text of blanks only: an emptied field, which each dialog's own rule fills (often with 0).
bool IsBlankNumber(std::string_view typed);

// Refuses the text typed into the field `field` of the dialog: a message owned by the dialog (string 109 for a text
// that is no number, 110 for a number too large to be written), then the focus back on the field.
void RefuseTypedNumber(HWND dialog, HWND field, const std::string& text, bool isNumber);
