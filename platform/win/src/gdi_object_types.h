// The drawing objects behind graphics handles.
#pragma once

#include <memory>
#include <vector>

#include "bitmap_pixels.h"
#include "font_engine.h"
#include "gdi_table.h"
#include "win/font.h"
#include "win/gdi_objects.h"

namespace qor::win::gdi {

struct Pen : Object {
  static constexpr Kind kKind = Kind::Pen;
  explicit Pen(const LOGPEN& l) : Object(kKind), log(l) {}
  LOGPEN log;
};

struct Brush : Object {
  static constexpr Kind kKind = Kind::Brush;
  explicit Brush(const LOGBRUSH& l) : Object(kKind), log(l) {}
  LOGBRUSH log;
};

struct Region : Object {
  static constexpr Kind kKind = Kind::Region;
  explicit Region(const RECT& r) : Object(kKind), rect(r) {}
  RECT rect;  // normalised; empty when right <= left or bottom <= top
};

struct Palette : Object {
  static constexpr Kind kKind = Kind::Palette;
  explicit Palette(std::vector<PALETTEENTRY> e) : Object(kKind), entries(std::move(e)) {}
  std::vector<PALETTEENTRY> entries;
};

struct Bitmap : Object {
  static constexpr Kind kKind = Kind::Bitmap;
  explicit Bitmap(PixelBuffer p) : Object(kKind), pixels(std::move(p)) {}
  PixelBuffer pixels;
  bool dibSection = false;
  BITMAPINFOHEADER header{};  // of a DIB section
  void* selectedInto = nullptr;  // the memory device context holding it, if any
};

struct Font : Object {
  static constexpr Kind kKind = Kind::Font;
  explicit Font(const LOGFONTA& l) : Object(kKind), log(l) {}
  LOGFONTA log;
  // The font at its size, made on first use; null (with the last error set) when its face cannot be opened.
  font::RealFont* Real();

 private:
  std::unique_ptr<font::RealFont> real_;
};

struct Icon : Object {
  static constexpr Kind kKind = Kind::Icon;
  Icon() : Object(kKind) {}
  PixelBuffer color;  // 32 bits per pixel, top row first
  PixelBuffer mask;   // 1 bit per pixel, top row first: 1 lets the background through
  bool isIcon = true;
  DWORD hotspotX = 0;
  DWORD hotspotY = 0;
};

// A system colour (0..30) by index; false for others.
bool SysColor(int index, COLORREF& color);

}  // namespace qor::win::gdi

namespace qor::win::gdi {

// A brush handle as FillRect and FrameRect take it: a system colour index + 1 stands for that colour's brush.
HBRUSH ResolveBrush(HBRUSH brush);

// The icon behind a handle: one of ours, or an icon or cursor record of a resource library decoded at the frame
// that best fits the size (0: the standard size) into `decoded`. Null, with ERROR_INVALID_HANDLE, for others.
const Icon* ResolveIcon(HICON handle, LONG width, LONG height, std::unique_ptr<Icon>& decoded);

}  // namespace qor::win::gdi
