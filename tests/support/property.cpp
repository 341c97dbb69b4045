#include "support/property.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "support/temp_dir.h"

namespace qor::test {
namespace {

// The environment variable's whole number, or `fallback` where it is not set; a text that is not a whole number in
// [1, high] fails the test that reads it, naming the variable, rather than quietly running another number of cases.
std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback, std::uint64_t high) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || *text == '-' || value < 1 || value > high) {
    ADD_FAILURE() << name << " is \"" << text << "\": a whole number from 1 to " << high << " is needed; "
                  << fallback << " is used";
    return fallback;
  }
  return value;
}

}  // namespace

rc::detail::TestParams PropertyParams(int cases) {
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  params.seed = EnvironmentNumber("QOR_PROPERTY_SEED", 1, std::numeric_limits<std::uint64_t>::max());
  const std::uint64_t factor = EnvironmentNumber("QOR_PROPERTY_CASES_FACTOR", 1, 100000);
  params.maxSuccess = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(cases) * factor,
                                                               std::numeric_limits<int>::max()));
  return params;
}

std::vector<std::string> KeptCases(const std::string& folder) {
  std::vector<std::string> files;
  const std::filesystem::path root = std::filesystem::path(SourceDir()) / folder;
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace qor::test
