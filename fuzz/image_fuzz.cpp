// The bitmap, icon and cursor decoder: the first byte picks the kind, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "image_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<qor::res::ImageKind>(data[0] % 3);
  try {
    qor::res::DecodeImageFile(kind, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
