// The pixels of a bitmap: 1, 24 or 32 bits per pixel, rows top or bottom first, read and written as COLORREF.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "win/types.h"

namespace qor::win::gdi {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Rows are padded to `rowAlign` bytes (2 for device-dependent bitmaps, 4 for DIBs). The pixels start zeroed.
  PixelBuffer(LONG width, LONG height, int bitsPerPixel, bool bottomUp, int rowAlign);

  LONG width() const { return width_; }
  LONG height() const { return height_; }
  int bitsPerPixel() const { return bitsPerPixel_; }
  bool bottomUp() const { return bottomUp_; }
  std::size_t stride() const { return stride_; }
  std::size_t size() const { return stride_ * static_cast<std::size_t>(height_); }
  BYTE* data() { return bytes_.get(); }
  const BYTE* data() const { return bytes_.get(); }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RECT Bounds() const { return RECT{0, 0, width_, height_}; }

  // Row y counted from the top, whatever the storage order.
  BYTE* Row(LONG y) { return bytes_.get() + RowOffset(y); }
  const BYTE* Row(LONG y) const { return bytes_.get() + RowOffset(y); }

  // The point must be inside. Monochrome pixels read as black (0) or white (1) and are written white when the
  // colour's brightness is at least half.
  COLORREF Get(LONG x, LONG y) const;
  void Set(LONG x, LONG y, COLORREF color);
  // Set of each pixel [left, right) of row y, which must be inside.
  void SetSpan(LONG y, LONG left, LONG right, COLORREF color);
  void Fill(COLORREF color);

 private:
  std::size_t RowOffset(LONG y) const {
    return stride_ * static_cast<std::size_t>(bottomUp_ ? height_ - 1 - y : y);
  }

  LONG width_ = 0;
  LONG height_ = 0;
  int bitsPerPixel_ = 32;
  bool bottomUp_ = false;
  std::size_t stride_ = 0;
  // From calloc: a large buffer comes as fresh zero pages, which are neither written here nor taken up before
  // something is drawn on them (a window's buffer is made anew at each change of its size).
  struct FreeBytes {
    void operator()(BYTE* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<BYTE[], FreeBytes> bytes_;
};

// A monochrome device maps a colour to white when its brightness is at least half.
bool IsLight(COLORREF color);

}  // namespace qor::win::gdi
