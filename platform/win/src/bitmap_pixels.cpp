/*
 * Stores pixels of 1, 24 or 32 bits in one zeroed block and converts them to and from COLORREF.
 * The constructor fixes the row length, and the accessors then find a row through Row, so callers
 * count from the top whatever the storage order. Fill works through SetSpan, which writes colour
 * bytes directly but leaves single bits to Set. Coordinates are not checked here, so callers must
 * stay inside the buffer.
 */
#include "bitmap_pixels.h"

#include <new>

namespace qor::win::gdi {

bool IsLight(COLORREF color) {
  // The weights add up to 100, hence the limit of 128 * 100. Pure green gives 255 * 59 = 15045 and
  // is light; pure red gives 7650 and is dark.
  int brightness = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
  return brightness >= 128 * 100;
}

PixelBuffer::PixelBuffer(LONG width, LONG height, int bitsPerPixel, bool bottomUp, int rowAlign)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel), bottomUp_(bottomUp) {
  std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  std::size_t alignBits = static_cast<std::size_t>(rowAlign) * 8;
  // Rounds up to whole alignment units: 17 monochrome pixels with 2-byte rows give (17 + 15) / 16
  // * 2 = 4 bytes.
  stride_ = (bits + alignBits - 1) / alignBits * rowAlign;
  std::size_t total = size();
  // An empty buffer still asks for one byte, because calloc may return null for zero bytes and
  // that would look like a failed allocation.
  bytes_.reset(static_cast<BYTE*>(std::calloc(total == 0 ? 1 : total, 1)));
  if (bytes_ == nullptr) throw std::bad_alloc();
}

COLORREF PixelBuffer::Get(LONG x, LONG y) const {
  const BYTE* row = Row(y);
  switch (bitsPerPixel_) {
    case 1:
      // The highest bit is the leftmost pixel: x = 10 tests 0x20 in byte 1.
      return (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case 24: {
      const BYTE* p = row + static_cast<std::size_t>(x) * 3;
      return RGB(p[2], p[1], p[0]);
    }
    default: {
      const BYTE* p = row + static_cast<std::size_t>(x) * 4;
      return RGB(p[2], p[1], p[0]);
    }
  }
}

void PixelBuffer::Set(LONG x, LONG y, COLORREF color) {
  BYTE* row = Row(y);
  switch (bitsPerPixel_) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      if (IsLight(color)) {
        row[x >> 3] |= bit;
      } else {
        row[x >> 3] &= static_cast<BYTE>(~bit);
      }
      break;
    }
    case 24: {
      BYTE* p = row + static_cast<std::size_t>(x) * 3;
      p[0] = GetBValue(color);
      p[1] = GetGValue(color);
      p[2] = GetRValue(color);
      break;
    }
    // The fourth byte of a 32-bit pixel is left alone, so whatever a caller stored there survives
    // drawing.
    default: {
      BYTE* p = row + static_cast<std::size_t>(x) * 4;
      p[0] = GetBValue(color);
      p[1] = GetGValue(color);
      p[2] = GetRValue(color);
      break;
    }
  }
}

void PixelBuffer::SetSpan(LONG y, LONG left, LONG right, COLORREF color) {
  // An empty or reversed span ends here, before a row address is formed.
  if (left >= right) return;
  if (bitsPerPixel_ == 1) {
    for (LONG x = left; x < right; ++x) Set(x, y, color);
    return;
  }
  // As Set: blue, green and red; a fourth byte stays as it is.
  const std::size_t step = bitsPerPixel_ == 24 ? 3 : 4;
  const BYTE blue = GetBValue(color);
  const BYTE green = GetGValue(color);
  const BYTE red = GetRValue(color);
  BYTE* p = Row(y) + static_cast<std::size_t>(left) * step;
  for (LONG x = left; x < right; ++x, p += step) {
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  }
}

void PixelBuffer::Fill(COLORREF color) {
  // Covers the pixels only; padding at the end of the rows keeps its content.
  for (LONG y = 0; y < height_; ++y) SetSpan(y, 0, width_, color);
}

}  // namespace qor::win::gdi
