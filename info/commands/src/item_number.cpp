/*
 * Turns the texts stored in item data into numbers, keeping a missing value apart from one that is
 * present but no number, and words the messages about the latter. ItemDataReal fetches a text from
 * a chain and passes it to ReadItemReal, on which ReadItemWhole builds.
 */
#include "info/item_number.h"

#include <climits>
#include <cmath>

#include "host_api/decimal_text.h"
#include "info/item_data.h"
#include "info/module_messages.h"
#include "info/texts.h"

namespace {

// How much of a stored text a message quotes.
constexpr std::size_t kQuotedLength = 40;
constexpr UINT kUnusableValues = 113;

}  // namespace

ItemNumber ReadItemReal(bool found, const std::string& text) {
  ItemNumber number;
  if (!found) return number;
  // The text is kept even when it is no number, so that a message can quote it; the value is then
  // 0.0.
  number.text = text;
  const std::optional<double> value = ReadTypedNumber(text);
  number.state = value ? ItemNumber::kNumber : ItemNumber::kUnusable;
  number.value = value.value_or(0.0);
  return number;
}

ItemNumber ReadItemWhole(bool found, const std::string& text) {
  ItemNumber number = ReadItemReal(found, text);
  // "3.5" is refused, as is a number outside the range of int, so a usable value can be converted
  // to int without overflow.
  if (number.usable() && (number.value != std::trunc(number.value) || number.value < INT_MIN ||
                          number.value > INT_MAX)) {
    number.state = ItemNumber::kUnusable;
    number.value = 0.0;
  }
  return number;
}


std::string UnusableValue(const std::string& key, const std::string& text) {
  // A text of 41 characters is quoted as its first 40 followed by "...".
  const std::string quoted = text.size() > kQuotedLength ? text.substr(0, kQuotedLength) + "..." : text;
  return key + " \"" + quoted + "\"";
}

ItemNumber ItemDataReal(const resbuf_16* chain, const char* key) {
  std::string text;
  const bool found = ItemDataGetValue(chain, key, text) == 1;
  return ReadItemReal(found, text);
}

std::string UnusableItemValue(const resbuf_16* chain, const std::string& key, const std::string& text) {
  const std::string id = ItemDataFirstString(chain);
  // Gives, for example, Z1 _TYPE "abc", or just _TYPE "abc" when the chain has no ID.
  return (id.empty() ? "" : id + " ") + UnusableValue(key, text);
}

void TellUnusableValues(HWND owner, const std::string& values) {
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kUnusableValues)), values.c_str(), 1023);
  ShowMessage(owner, text.c_str(), nullptr, 1);
}
