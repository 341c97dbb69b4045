// The resource-library parser: a script either parses or fails with a script error naming a line; files it names
// are not there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "resources/resource_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    qor::res::ParseResourceScript(text, "fuzz.rc", [](const std::string&) { return std::optional<std::string>(); });
  } catch (const qor::res::ScriptError&) {
  }
  return 0;
}
