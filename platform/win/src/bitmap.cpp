// Bitmaps: device-dependent, compatible and DIB sections.
#include <cstring>

#include "gdi_dc.h"
#include "gdi_object_types.h"
#include "win/gdi.h"

using namespace qor::win::gdi;

namespace {

// Larger bitmaps than this are refused rather than risking an allocation the process cannot make.
constexpr double kMaxBytes = 1024.0 * 1024.0 * 1024.0;

// The product is computed in double, so large sides cannot overflow an integer. 16384 x 16384 at
// 32 bits is exactly 1 GiB and still passes, as only more than the limit is refused.
bool SizeAllowed(LONG width, LONG height, int bitsPerPixel) {
  if (static_cast<double>(width) * height * bitsPerPixel / 8 > kMaxBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap) {
  // CreateCompatibleBitmap and CreateDIBSection get here with this mutex already locked, so it
  // must allow the same thread to lock it again.
  Lock lock(Mutex());
  return static_cast<HBITMAP>(Objects().Add(std::move(bitmap)));
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // A zero side still yields a valid handle, to a monochrome bitmap of one pixel.
  if (width == 0 || height == 0) return AddBitmap(std::make_unique<Bitmap>(PixelBuffer(1, 1, 1, false, 2)));
  if (!SizeAllowed(width, height, static_cast<int>(bitsPerPixel))) return nullptr;
  PixelBuffer pixels(width, height, static_cast<int>(bitsPerPixel), false, 2);
  // Copies whole rows, so the caller's data must be top row first and padded to 2 bytes: a 24-bit
  // row of 3 pixels takes 10 bytes, not 9.
  if (bits != nullptr) std::memcpy(pixels.data(), bits, pixels.size());
  return AddBitmap(std::make_unique<Bitmap>(std::move(pixels)));
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  Lock lock(Mutex());
  int bitsPerPixel = 32;
  if (handle != nullptr) {
    Dc* dc = FindDc(handle);
    if (dc == nullptr) return nullptr;
    if (dc->dcKind == DcKind::Memory) {
      // A memory context passes on the depth of its own pixels, so a monochrome one gives a
      // monochrome bitmap. Other contexts, and a null handle, give 32 bits.
      if (PixelBuffer* px = dc->PixelsAsTheyStand()) bitsPerPixel = px->bitsPerPixel();
    }
  }
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return CreateBitmap(0, 0, 1, 1, nullptr);
  return CreateBitmap(width, height, 1, static_cast<UINT>(bitsPerPixel), nullptr);
}

HBITMAP CreateDIBSection(HDC handle, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  Lock lock(Mutex());
  // Cleared before the checks, so each failure below leaves the caller with null.
  if (bits != nullptr) *bits = nullptr;
  if (handle != nullptr && FindDc(handle) == nullptr) return nullptr;
  if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biWidth <= 0 ||
      info->bmiHeader.biHeight == 0 || info->bmiHeader.biPlanes != 1 || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || section != nullptr || offset != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The sign only tells the row order: a positive height stores the bottom row first, a negative
  // one the top row.
  LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (!SizeAllowed(h.biWidth, height, h.biBitCount)) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(PixelBuffer(h.biWidth, height, h.biBitCount, h.biHeight > 0, 4));
  bitmap->dibSection = true;
  bitmap->header = h;
  // Only the basic header was copied, so a longer size given by the caller would no longer be
  // true.
  bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->header.biSizeImage = static_cast<DWORD>(bitmap->pixels.size());
  // Taken before the move, which hands over the Bitmap without relocating its pixels. The caller
  // draws straight into them, so the pointer is good only while the bitmap exists.
  if (bits != nullptr) *bits = bitmap->pixels.data();
  return AddBitmap(std::move(bitmap));
}
