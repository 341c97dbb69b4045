// The scene library's exception: an error code whose texts come from the library's resource file "GLORBIT.GLR",
// three free texts and a number, shown in a message box. Thrown by value, caught by reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/types.h"

class GLException {
 public:
  // The codes the library throws. The numbers are fixed: each is also the number of its text in the resource file.
  static constexpr std::int32_t kNotSpecified = 0;
  static constexpr std::int32_t kNoMemory = 1002;         // an object array cannot grow
  static constexpr std::int32_t kIndexOutOfRange = 1003;  // an object array index beyond the count
  static constexpr std::int32_t kBadClass = 1004;         // a class record without a name or a proper root
  static constexpr std::int32_t kNoResourceFile = 1005;   // the resource file is found nowhere

  // Code 0: the message is "Error is not specified." and there is no caption or layout. Any other code: the texts
  // are read from "GLORBIT.GLR" (found by the library search): the caption is strings 1 and 1000 joined by a
  // blank, the layout is string 1001 and the message is the string numbered by the code; when the file cannot be
  // loaded the message says so and there is no caption or layout. Null free texts are kept as "".
  explicit GLException(std::int32_t code, const char* firstText = nullptr, const char* secondText = nullptr,
                       const char* thirdText = nullptr, std::int32_t value = 0);

  // The text of the message box: with a layout, the layout filled with (message, first, second, third text,
  // value); without one, the message, the third text and the value on three lines. The layout comes from a file:
  // it is filled safely, never handed to printf (each %s takes the next text, each %d, %i or %u the number, %% is
  // a percent sign; any other directive, or one that does not match the next argument, is copied as written).
  std::string GetText() const;
  // Shows GetText in a message box with the given owner window, the caption (the system's default when there is
  // none) and the message box type; answers the button chosen.
  int Show(HWND owner, UINT type) const;

  std::int32_t GetCode() const { return code_; }
  std::int32_t GetValue() const { return value_; }
  const std::string& GetMessage() const { return message_; }
  const std::string& GetFirstText() const { return firstText_; }
  const std::string& GetSecondText() const { return secondText_; }
  const std::string& GetThirdText() const { return thirdText_; }
  // Null when there is none.
  const char* GetCaption() const { return caption_ ? caption_->c_str() : nullptr; }
  const char* GetFormat() const { return format_ ? format_->c_str() : nullptr; }

 private:
  std::string secondText_;
  std::string firstText_;
  std::string message_;
  std::optional<std::string> caption_;
  std::string thirdText_;
  std::optional<std::string> format_;
  std::int32_t value_ = 0;
  std::int32_t code_ = 0;
};
