// Numbers kept in the module's settings files ("QOR.INI", "QOR_SET.DAT"), read as the commands and the settings
// window read them, so that a setting always acts with a number a drawing can hold. A stored text is taken when it
// is a number by the rule of typed numbers (StoredNumberText, host_api/decimal_text.h: the whole text, a decimal
// comma allowed); a text that is no number ("abc", "nan", "inf", an empty value) or a number beyond a double
// ("1e400", left by an older settings window), or one longer than the reader takes, is refused and the reader's
// default stands in for it.
#pragma once

#include <cstddef>
#include <string>

#include "host_api/outside_value.h"

// How a reader turns a stored text into its number.
enum class SettingDecimals {
  kCommaOrPoint,  // ParseNumber (info/item_data.h): a decimal comma is read as the point
  kPointOnly,     // as C's atof: a comma ends the number
};

// The stored text of the key when it is a number a setting may hold, else `fallback`. A reader with a buffer of
// `size` bytes takes at most size - 1 characters: a longer text, which it would read cut, is refused too.
std::string SettingNumberText(const char* section, const char* key, const char* fallback, const std::string& file,
                              std::size_t size = 256);

// SettingNumberText read as a number the reader's way; finite whatever the file holds.
double SettingNumber(const char* section, const char* key, const char* fallback, const std::string& file,
                     SettingDecimals decimals = SettingDecimals::kCommaOrPoint, std::size_t size = 256);

// A number of a setting that a command draws with, read through its declaration (info/drawn_settings.h) and
// checked as drawn: `metresPerUnit` is what one unit of it spans in metres of the world (the drawing's scale x 0.001
// for millimetres on the sheet, a text's height in metres for a width factor). A value outside its domain is told,
// naming the setting, the file and the value (owned by the running command's window: string 127 for a text that is
// no number, 128 for one longer than the reader takes, 114 for one that draws beyond any sheet, 281 for one outside
// its bounds, a height of 0 or below), and the declaration's default is taken; an empty one is the default without a
// word.
double DrawnSetting(const qor::OutsideValue& value, const std::string& file, double metresPerUnit);
// A setting read through its declaration that nothing is drawn with (a count, a choice, a precision): as
// DrawnSetting, its domain's bounds alone checked.
inline double DeclaredSetting(const qor::OutsideValue& value, const std::string& file) {
  return DrawnSetting(value, file, 0.0);
}
// A text of a setting read through its declaration (a layer's name): taken whole, never cut. One longer than the
// declaration takes is told (string 128), one holding a character the declaration forbids as outside its domain
// (string 281), and the declaration's default is taken; an empty one is the default without a word.
std::string TextSetting(const qor::OutsideValue& value, const std::string& file);
// A whole number of a setting (a switch, a mode, a colour number): the stored text, blanks around it aside, when it
// is an optional sign and decimal digits within an int's range. A text that is anything else ("abc", "2.5", "1e3",
// "0x10", "99999999999") is told, naming the setting, the file and the value (string 131, owned by the running
// command's window), and `fallback` is taken instead; a missing or empty value is the fallback without a word.
int WholeSetting(const char* section, const char* key, int fallback, const std::string& file);
// What one millimetre on the sheet spans in metres of the world at the running command's scale.
double SheetMillimetreMetres();
