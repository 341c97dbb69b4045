/*
 * Builds an error message from a code, up to three texts and a number. The constructor looks up
 * the caption, layout and message by code; GetText fills the layout, and Show puts the result in a
 * message box.
 */
#include "scene/gl_exception.h"

#include "message_layout.h"
#include "orbit_texts.h"
#include "win/message_box.h"

namespace {

// Constructing a std::string from a null pointer is undefined, so null becomes an empty text.
std::string Copy(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

GLException::GLException(std::int32_t code, const char* firstText, const char* secondText, const char* thirdText,
                         std::int32_t value)
    : secondText_(Copy(secondText)),
      firstText_(Copy(firstText)),
      thirdText_(Copy(thirdText)),
      value_(value),
      code_(code) {
  if (code == kNotSpecified) {
    message_ = "Error is not specified.";
    return;
  }
  if (std::optional<OrbitTexts> texts = LoadOrbitTexts(code)) {
    caption_ = std::move(texts->caption);
    format_ = std::move(texts->format);
    message_ = std::move(texts->message);
  } else {
    message_ = std::string("*** I cannot find resource file \"") + kOrbitResourceFile + "\". ***";
  }
}

std::string GLException::GetText() const {
  if (format_) {
    return FillMessageLayout(*format_, {{&message_, 0}, {&firstText_, 0}, {&secondText_, 0}, {&thirdText_, 0},
                                        {nullptr, value_}});
  }
  // Without a loaded layout the fallback prints the message, the third text and the number; the
  // first two texts are left out.
  return FillMessageLayout("%s\n%s\n%d", {{&message_, 0}, {&thirdText_, 0}, {nullptr, value_}});
}

int GLException::Show(HWND owner, UINT type) const {
  return MessageBoxA(owner, GetText().c_str(), GetCaption(), type);
}
