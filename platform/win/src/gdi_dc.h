// Device contexts: their kinds, the state SaveDC keeps, and the pixels they draw into.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "gdi_table.h"
#include "wgl_surface.h"
#include "win/gdi.h"

namespace qor::win::gdi {

enum class DcKind {
  Memory,     // draws into its selected bitmap
  Window,     // a window's own: records, and draws into the window's surface
  Surface,    // an offscreen OpenGL surface with no window: records, and draws into the surface
  Screen,     // records, no pixels
  Recording,  // records, no pixels
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory device contexts only
  HPALETTE palette = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  POINT position{0, 0};
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  std::optional<RECT> clip;  // device coordinates
};

class Dc : public Object {
 public:
  static constexpr Kind kKind = Kind::Dc;
  Dc(DcKind kind, LONG width, LONG height) : Object(kKind), dcKind(kind), width(width), height(height) {}

  DcKind dcKind;
  HWND window = nullptr;
  LONG width;   // bounds of a device context without pixels
  LONG height;
  DcState state;
  std::vector<DcState> saved;
  bool recording = false;
  std::vector<std::string> transcript;
  std::shared_ptr<wgl::Surface> surface;  // window and surface device contexts
  int pixelFormat = 0;

  bool HasSurface() const { return surface != nullptr; }
  // The pixels drawn into, or null. A surface's deferred frame is made first (wgl_surface.h), so that what is read
  // is the frame as it stands and what GDI draws lies over it.
  PixelBuffer* Pixels();
  // The pixels as they stand, a deferred frame left unmade: for their size and format only.
  PixelBuffer* PixelsAsTheyStand();
  // The device's own bounds in device coordinates.
  RECT Bounds();
  // What may be drawn: the bounds within the clipping rectangle (device coordinates).
  RECT DrawableArea();
  POINT ToDevice(LONG x, LONG y) const {
    return POINT{x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y};
  }
  POINT ToLogical(LONG x, LONG y) const {
    return POINT{x + state.windowOrg.x - state.viewportOrg.x, y + state.windowOrg.y - state.viewportOrg.y};
  }
  RECT ToDevice(const RECT& r) const {
    POINT a = ToDevice(r.left, r.top);
    POINT b = ToDevice(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
  }
  void Record(const std::string& line) {
    if (recording) transcript.push_back(line);
  }
};

// The device context behind a handle; null with ERROR_INVALID_HANDLE.
Dc* FindDc(HDC dc);
// Gives the device context its default objects (and a memory one its 1 x 1 monochrome bitmap), adds it to the
// table and answers its handle.
HDC AddDc(std::unique_ptr<Dc> dc);
// Removes a device context, giving back every object its states hold; a context current with its surface on this
// thread is made not current first.
void RemoveDc(HDC handle);

void RetainState(const DcState& state);
void ReleaseState(const DcState& state);

// A stock object's handle (gdi_objects.cpp), and the 1 x 1 monochrome bitmap memory device contexts start with.
HGDIOBJ Stock(int which);
HBITMAP DefaultBitmap();

// Rectangle helpers.
inline RECT Normalised(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

}  // namespace qor::win::gdi
