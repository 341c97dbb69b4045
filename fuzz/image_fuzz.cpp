// The bitmap, icon and cursor decoder: the first byte picks the kind, the rest is the file. A file that loads has
// every frame inside its bytes; the graphics layer's decoder then reads each frame's pixels (a bitmap file whole, an
// icon or cursor frame by frame, as the icon loader does) and picks frames by size within the directory.
// reads: platform/resources/src/image_files.cpp
// reads: platform/resources/src/image_files.h
// reads: platform/win/src/bitmap_decode.cpp
// reads: platform/win/src/bitmap_decode.h
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "bitmap_decode.h"
#include "fuzz_check.h"
#include "image_files.h"

namespace {

void DecodePixels(const qor::res::ImageResource& image) {
  using namespace qor::win::gdi;
  for (const qor::res::ImageFrame& frame : image.frames) {
    FUZZ_CHECK(frame.offset <= image.bytes.size() && frame.size <= image.bytes.size() - frame.offset);
  }
  if (image.kind == qor::res::ImageKind::Bitmap) {
    PixelBuffer color;
    DecodeBitmapImage(image, color);
    return;
  }
  for (std::size_t i = 0; i < image.frames.size() && i < 8; ++i) {
    const qor::res::ImageFrame& frame = image.frames[i];
    PixelBuffer color, mask;
    DecodeDib(image.bytes.data() + frame.offset, frame.size, 0, true, color, &mask);
  }
  for (const LONG side : {0, 16, 48}) {
    const int chosen = ChooseIconFrame(image, side, side);
    FUZZ_CHECK(chosen >= -1 && chosen < static_cast<int>(image.frames.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<qor::res::ImageKind>(data[0] % 3);
  try {
    DecodePixels(qor::res::DecodeImageFile(kind, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
