// The UI script parser: a script that parses prints each step in a form that parses back to the same step.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "win/ui_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const qor::win::UiScript script =
      qor::win::ParseUiScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.ok()) return 0;
  for (const qor::win::ScriptStep& step : script.steps) {
    const qor::win::UiScript again = qor::win::ParseUiScript(step.ToString());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.steps.size() == 1);
    FUZZ_CHECK(again.steps[0].args == step.args);
  }
  return 0;
}
