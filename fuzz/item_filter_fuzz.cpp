// The item database's filter parser: a filter either is refused or gives a condition whose parameters are exactly
// its values, numbered from the first one asked for.
// reads: platform/itemdb/src/item_filter.cpp
// reads: platform/itemdb/src/item_filter.h
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "item_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<qor::itemdb::FilterQuery> query =
      qor::itemdb::ParseFilter(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  if (!query) return 0;
  std::size_t parameters = 0;
  for (char c : query->condition) parameters += c == '?' ? 1 : 0;
  FUZZ_CHECK(parameters == query->values.size());
  return 0;
}
