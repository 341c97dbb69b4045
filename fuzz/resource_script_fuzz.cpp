// The resource-library parser: a script either parses or fails with a script error naming a line. The input is the
// script, then optionally the byte 0x1A (the old end-of-text mark, which no script of ours holds) and the bytes of
// the files it names: every file the script names (an included header, an icon, a cursor, a bitmap, a resource's
// data) has those bytes; without the mark no file is there.
// reads: platform/resources/src/script_dialog.cpp
// reads: platform/resources/src/script_dialog.h
// reads: platform/resources/src/script_expression.cpp
// reads: platform/resources/src/script_expression.h
// reads: platform/resources/src/script_names.cpp
// reads: platform/resources/src/script_names.h
// reads: platform/resources/src/script_parser.cpp
// reads: platform/resources/src/script_preprocessor.cpp
// reads: platform/resources/src/script_preprocessor.h
// reads: platform/resources/src/script_reader.cpp
// reads: platform/resources/src/script_reader.h
// reads: platform/resources/src/script_token.cpp
// reads: platform/resources/src/script_token.h
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resources/resource_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\x1A');
  const std::string_view text = input.substr(0, split);
  std::optional<std::string> file;
  if (split != std::string_view::npos) file = std::string(input.substr(split + 1));
  try {
    qor::res::ParseResourceScript(text, "fuzz.rc", [&file](const std::string&) { return file; });
  } catch (const qor::res::ScriptError&) {
  }
  return 0;
}
