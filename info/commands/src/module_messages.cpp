/*
 * Loads message strings from the module's resources, fills at most one argument into each and
 * shows them in boxes with only an OK button. ErrorBox runs caption and text through
 * FormatMessageArg and uses theModuleContext.ownerWindow, which must be set beforehand;
 * ShowMessage takes finished text and its owner directly. A format reaches snprintf only if its
 * single conversion suits the argument's type.
 */
#include "info/module_messages.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>

#include "info/module_context.h"
#include "mfc/module_state.h"
#include "win/message_box.h"
#include "win/resource.h"

namespace {

constexpr int kCaptionLimit = 63;
constexpr int kTextLimit = 127;

// The extra byte holds the terminator that LoadStringA counts in its buffer size. A string that
// cannot be loaded comes back empty.
std::string LoadResourceString(UINT id, int limit) {
  std::string text(static_cast<std::size_t>(limit) + 1, '\0');
  const int length = LoadStringA(AfxGetResourceHandle(), id, text.data(), limit + 1);
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text;
}

// The conversion letter of the format's only conversion ("%%" aside); 0 for none, '?' for several.
char OnlyConversion(const std::string& format) {
  char found = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      i = j;
      continue;
    }
    while (j < format.size() && std::strchr("-+ #0123456789.", format[j]) != nullptr) ++j;
    // A format that ends inside a conversion, such as "100%", gives '?', which matches no argument
    // type, so the text stays unformatted.
    if (j >= format.size()) return '?';
    if (found != 0) return '?';
    // Length modifiers are not skipped: "%5.2f" gives 'f', but "%ld" gives 'l' and is therefore
    // shown as it stands.
    found = format[j];
    i = j;
  }
  return found;
}

template <class T>
std::string Format(const std::string& format, T value, std::size_t limit) {
  std::string out(limit + 1, '\0');
  const int written = std::snprintf(out.data(), out.size(), format.c_str(), value);
  // snprintf returns the length the full text would need: with a limit of 63 and a result of 80,
  // the 63 characters written are kept.
  out.resize(written < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(written), limit));
  return out;
}

}  // namespace

std::string FormatMessageArg(const std::string& format, const MessageArg& arg, std::size_t limit) {
  std::string plain = format.substr(0, limit);
  const char conversion = OnlyConversion(format);
  std::string pattern = format;
  if (conversion == 'C') pattern[pattern.find('C', pattern.find('%'))] = 'c';
  if (const auto* text = std::get_if<const char*>(&arg)) {
    return conversion == 's' && *text != nullptr ? Format(pattern, *text, limit) : plain;
  }
  if (const auto* letter = std::get_if<char>(&arg)) {
    return conversion == 'c' || conversion == 'C' ? Format(pattern, static_cast<int>(*letter), limit) : plain;
  }
  if (const auto* number = std::get_if<int>(&arg)) {
    return conversion == 'd' || conversion == 'i' ? Format(pattern, *number, limit) : plain;
  }
  if (const auto* real = std::get_if<double>(&arg)) {
    // strchr also finds the terminating zero, so a format without a conversion must be ruled out
    // first.
    return conversion != 0 && std::strchr("fgeEG", conversion) != nullptr ? Format(pattern, *real, limit) : plain;
  }
  return plain;
}

int ShowMessage(HWND owner, const char* text, const char* caption, int kind) {
  // Only null selects the stock string; an empty caption or text is shown empty.
  const std::string captionText = caption != nullptr ? caption : LoadResourceString(1, 255);
  const std::string messageText = text != nullptr ? text : LoadResourceString(47, 1023);
  const UINT icon = kind == 1 ? MB_ICONEXCLAMATION : kind == 2 ? MB_ICONHAND : MB_ICONINFORMATION;
  return MessageBoxA(owner, messageText.c_str(), captionText.c_str(), MB_OK | icon);
}

int ErrorBox(UINT captionId, UINT textId, MessageArg textArg, MessageArg captionArg) {
  const std::string caption = FormatMessageArg(LoadResourceString(captionId, kCaptionLimit), captionArg, kCaptionLimit);
  const std::string text = FormatMessageArg(LoadResourceString(textId, kTextLimit), textArg, kTextLimit);
  MessageBoxA(theModuleContext.ownerWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONHAND);
  return 0;
}

int ErrorBox(UINT textId, MessageArg textArg, MessageArg captionArg) {
  return ErrorBox(1, textId, std::move(textArg), std::move(captionArg));
}
