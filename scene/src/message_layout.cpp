/*
 * Copies the layout in one left-to-right scan, moving through the arguments only when a directive
 * matches. A lone % at the end is copied as text.
 */
#include "message_layout.h"

std::string FillMessageLayout(std::string_view layout, std::initializer_list<MessageArgument> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    if (c != '%' || i + 1 == layout.size()) {
      out += c;
      continue;
    }
    const char kind = layout[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
      continue;
    }
    const bool haveArgument = next != arguments.end();
    if (haveArgument && kind == 's' && next->text != nullptr) {
      out += *next->text;
    } else if (haveArgument && (kind == 'd' || kind == 'i') && next->text == nullptr) {
      out += std::to_string(next->number);
    } else if (haveArgument && kind == 'u' && next->text == nullptr) {
      // Shows the same 32 bits unsigned: -1 becomes 4294967295.
      out += std::to_string(static_cast<std::uint32_t>(next->number));
    } else {
      // Only the % is copied here; the next turn copies the letter after it.
      out += c;
      continue;
    }
    ++next;
    ++i;
  }
  return out;
}
