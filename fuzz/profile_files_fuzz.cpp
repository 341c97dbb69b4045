// The INI file reader (the profile functions' document, which reads "VARIABLE.DAT", "templateInital.ini" and
// "lastSeting.ini" too) and the registry stand-in's file reader. The first byte picks the reader.
// - INI: the document writes back the bytes it read; a value set reads back as set (texts without line ends).
// - registry: a tree that parses formats to a text that parses to the same text again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "profile_document.h"
#include "registry_tree.h"

namespace {

void Ini(std::string_view bytes) {
  using qor::win::profile::Document;
  Document document(bytes);
  FUZZ_CHECK(document.Bytes() == bytes);
  for (std::string_view section : document.SectionNames()) {
    for (std::string_view key : document.KeyNames(section)) document.Value(section, key);
    document.SectionEntries(section);
  }
  const std::string section = document.SectionNames().empty() ? "VARIABLES" : std::string(document.SectionNames()[0]);
  document.Set(section, "FuzzKey", "value 1");
  const Document again(document.Bytes());
  const std::optional<std::string_view> value = again.Value(section, "FuzzKey");
  FUZZ_CHECK(value && *value == "value 1");
}

void Registry(std::string_view text) {
  namespace registry = qor::win::registry;
  const std::optional<registry::Key> tree = registry::Parse(text);
  if (!tree) return;
  const std::string formatted = registry::Format(*tree, "fuzz");
  const std::optional<registry::Key> back = registry::Parse(formatted);
  FUZZ_CHECK(back);
  FUZZ_CHECK(registry::Format(*back, "fuzz") == formatted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    Ini(rest);
  } else {
    Registry(rest);
  }
  return 0;
}
