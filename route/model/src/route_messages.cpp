/*
 * Builds the texts of message boxes from string resources. ShowResMessage and ShowMessageBox both
 * go through ShowText, which loads the text, inserts at most one argument and shows the box; they
 * differ only in where the caption comes from. SectionNumbers turns marks into a readable list of
 * numbers.
 */
#include "route/route_messages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mfc/string.h"
#include "win/message_box.h"

namespace {

// The argument as a "%s" conversion with these flags, width and precision shows it.
std::string PaddedText(const std::string& conversion, const char* argument) {
  // For "-10.3" and "abcdef" the flags end at 1, the width is 10 and the precision 3, which gives
  // "abc" and seven spaces.
  const std::size_t flagsEnd = std::min(conversion.find_first_not_of("-+ #0"), conversion.size());
  const bool leftAligned = conversion.substr(0, flagsEnd).find('-') != std::string::npos;
  const std::size_t width = std::strtoul(conversion.c_str() + flagsEnd, nullptr, 10);
  std::string text = argument;
  if (const std::size_t dot = conversion.find('.'); dot != std::string::npos) {
    // As in printf, a dot without digits means precision 0 and leaves no text.
    text = text.substr(0, std::strtoul(conversion.c_str() + dot + 1, nullptr, 10));
  }
  const std::string pad(text.size() < width ? width - text.size() : 0, ' ');
  return leftAligned ? text + pad : pad + text;
}

}  // namespace

namespace qor::route {

// An identifier that cannot be loaded gives an empty string, not an error.
std::string ResourceText(UINT id) {
  CString text;
  if (!text.LoadString(id)) return {};
  return std::string(static_cast<LPCSTR>(text));
}

// Scans the format itself instead of calling printf, so a conversion with no matching argument is
// copied as text. "50%% of %s" with "duct" gives "50% of duct". With a null argument the format
// comes back unchanged, doubled percent signs included.
std::string FormatResourceText(const std::string& format, const char* argument) {
  if (argument == nullptr) return format;
  std::string out;
  bool used = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // A conversion: flags, width, precision, then its letter.
    std::size_t end = i + 1;
    while (end < format.size() && std::strchr("-+ #0123456789.", format[end]) != nullptr) ++end;
    if (!used && end < format.size() && format[end] == 's') {
      out += PaddedText(format.substr(i + 1, end - i - 1), argument);
      used = true;
      i = end;
      continue;
    }
    // Only the percent sign is copied here; the following turns copy the rest of the conversion.
    out += format[i];
  }
  return out;
}

}  // namespace qor::route

namespace {

int ShowText(HWND owner, UINT id, UINT type, const char* argument, const std::string& caption) {
  const std::string text = qor::route::FormatResourceText(qor::route::ResourceText(id), argument);
  return MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace

int ShowResMessage(HWND owner, UINT id, UINT type, const char* argument) {
  return ShowText(owner, id, type, argument, qor::route::ResourceText(qor::route::kMessageCaptionId));
}

int ShowMessageBox(HWND owner, UINT id, UINT type, const char* argument) {
  return ShowText(owner, id, type, argument, qor::route::kFixedMessageCaption);
}

// Marks {true, false, true} give "1, 3"; no marks give an empty string.
std::string SectionNumbers(const std::vector<bool>& marked) {
  std::string numbers;
  for (std::size_t k = 0; k < marked.size(); ++k) {
    if (!marked[k]) continue;
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(k + 1);
  }
  return numbers;
}
