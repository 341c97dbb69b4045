// The pixels of a device context read back, and written as a 24-bit BMP file.
#pragma once

#include <string_view>
#include <vector>

#include "win/types.h"

namespace qor::win {

// Pixels as COLORREF values (0x00BBGGRR), top row first.
struct Image {
  LONG width = 0;
  LONG height = 0;
  std::vector<COLORREF> pixels;

  COLORREF At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The pixels a device context draws into: a memory device context's selected bitmap, a window's or an offscreen
// surface's contents (what SwapBuffers last published, and what GDI drew since). False, with ERROR_INVALID_HANDLE,
// for a handle that is no device context and, with ERROR_NOT_SUPPORTED, for one without pixels.
bool CaptureDC(HDC dc, Image& image);

// Writes a 24-bit uncompressed BMP: 14-byte file header "BM", 40-byte information header, 2835 pixels per metre,
// bottom row first, rows padded to 4 bytes. The path is a Windows-style path (win/path.h). The file is written
// beside its final name and renamed into place, so a failed write leaves an existing file as it was. False with
// ERROR_INVALID_PARAMETER for an empty image or one whose pixel count does not match its size, and with the
// failing write's error (ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_WRITE_FAULT) otherwise.
[[nodiscard]] bool SaveBmp(const Image& image, std::string_view windowsPath);
// CaptureDC then SaveBmp.
[[nodiscard]] bool SaveDCBmp(HDC dc, std::string_view windowsPath);

}  // namespace qor::win
