// Bitmaps made from resource libraries' bitmap records, for LoadImageA.
#include "bitmap_decode.h"
#include "gdi_object_types.h"
#include "win/gdi_resources.h"

namespace qor::win {

HBITMAP BitmapFromImage(const qor::res::ImageResource& image) {
  gdi::PixelBuffer pixels;
  if (!gdi::DecodeBitmapImage(image, pixels)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  gdi::Lock lock(gdi::Mutex());
  return static_cast<HBITMAP>(gdi::Objects().Add(std::make_unique<gdi::Bitmap>(std::move(pixels))));
}

}  // namespace qor::win
