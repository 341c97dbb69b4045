// Block transfers between device contexts and single pixels.
#include <cmath>
#include <cstdlib>

#include "gdi_object_types.h"
#include "gdi_paint.h"
#include "gdi_record.h"
#include "win/gdi.h"

using namespace qor::win::gdi;

namespace {

// Moves and combines pixels between device contexts and reads or writes single ones. PatBlt,
// BitBlt and StretchBlt take the lock, build a text record of the call and hand over to Transfer,
// which resolves both contexts, maps each destination pixel to a source pixel and combines
// pattern, source and destination through the raster operation. SetPixel and SetPixelV share
// PutPixel in the same way. The helpers take no lock themselves, so they must be called with it
// held.
std::string SourceText(Dc& source) {
  switch (source.dcKind) {
    case DcKind::Memory:
      return DescribeObject(source.state.bitmap);
    case DcKind::Window:
      return "window";
    case DcKind::Surface:
      return "surface";
    case DcKind::Screen:
      return "screen";
    default:
      return "recording";
  }
}

// Transfers the source rectangle (sx, sy, sw, sh) onto the destination rectangle (x, y, w, h), both logical in
// their device contexts; negative sizes mirror. The nearest source pixel is taken for each destination pixel.
BOOL Transfer(HDC destination, int x, int y, int w, int h, HDC sourceHandle, int sx, int sy, int sw, int sh,
              DWORD rop, const std::string& record) {
  Dc* dst = FindDc(destination);
  if (dst == nullptr) return FALSE;
  // The source handle is looked up only when the operation reads a source, so it may be null for
  // pattern-only operations.
  bool useSource = RopUsesSource(rop);
  Dc* src = nullptr;
  if (useSource) {
    src = FindDc(sourceHandle);
    if (src == nullptr) return FALSE;
  }
  // Recorded before the canvas is asked for, so a context that yields no canvas still logs the
  // call and reports success.
  dst->Record(record);
  std::optional<Canvas> canvas = CanvasOf(*dst, false);
  if (!canvas) return TRUE;
  PixelBuffer* srcPixels = src != nullptr ? src->Pixels() : nullptr;
  if (useSource && srcPixels == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (w == 0 || h == 0 || (useSource && (sw == 0 || sh == 0))) return TRUE;

  // A copy of the source when it is the destination itself, so that overlapping areas read the old pixels.
  PixelBuffer copy;
  // Pixel buffers are compared, not handles, so two contexts that share one buffer are caught as
  // well.
  if (useSource && srcPixels == canvas->pixels) {
    copy = PixelBuffer(srcPixels->width(), srcPixels->height(), srcPixels->bitsPerPixel(), false, 4);
    for (LONG yy = 0; yy < srcPixels->height(); ++yy) {
      for (LONG xx = 0; xx < srcPixels->width(); ++xx) copy.Set(xx, yy, srcPixels->Get(xx, yy));
    }
    srcPixels = &copy;
  }

  // Only the positions are converted; the sizes are used as they are, since MM_TEXT is the one
  // mapping mode SetMapMode accepts.
  POINT d0 = dst->ToDevice(x, y);
  POINT s0 = src != nullptr ? src->ToDevice(sx, sy) : POINT{0, 0};
  LONG dw = std::labs(w);
  LONG dh = std::labs(h);
  // A negative size extends back from the given point: x = 10 with w = -4 covers pixels 6 to 9.
  LONG left = w < 0 ? d0.x + w : d0.x;
  LONG top = h < 0 ? d0.y + h : d0.y;
  // Mirroring: the destination runs the other way from the source when exactly one of the two sizes is negative.
  bool flipX = (w < 0) != (sw < 0);
  bool flipY = (h < 0) != (sh < 0);
  LONG srcLeft = sw < 0 ? s0.x + sw : s0.x;
  LONG srcTop = sh < 0 ? s0.y + sh : s0.y;
  LONG srcW = std::labs(sw);
  LONG srcH = std::labs(sh);

  BrushPaint pattern = BrushOf(*dst, dst->state.brush);
  bool monoSource = srcPixels != nullptr && srcPixels->bitsPerPixel() == 1;
  bool monoDest = canvas->pixels->bitsPerPixel() == 1;
  for (LONG j = 0; j < dh; ++j) {
    LONG dy = top + j;
    // The clip's right and bottom edges are exclusive.
    if (dy < canvas->clip.top || dy >= canvas->clip.bottom) continue;
    for (LONG i = 0; i < dw; ++i) {
      LONG dx = left + i;
      if (dx < canvas->clip.left || dx >= canvas->clip.right) continue;
      COLORREF s = 0;
      if (useSource) {
        // Samples at the middle of each destination pixel. Shrinking 4 pixels to 2 reads 1 * 4 / 4
        // = 1 and 3 * 4 / 4 = 3; equal sizes give si = i. The products are 64-bit so that large
        // sizes do not overflow.
        LONG si = static_cast<LONG>((static_cast<long long>(i) * 2 + 1) * srcW / (static_cast<long long>(dw) * 2));
        LONG sj = static_cast<LONG>((static_cast<long long>(j) * 2 + 1) * srcH / (static_cast<long long>(dh) * 2));
        // Mirroring counts from the far end: with srcW 4, index 0 reads pixel 3.
        LONG px = srcLeft + (flipX ? srcW - 1 - si : si);
        LONG py = srcTop + (flipY ? srcH - 1 - sj : sj);
        // Where the rectangle reaches beyond the source, the destination pixel stays as it was.
        if (!srcPixels->Contains(px, py)) continue;
        s = srcPixels->Get(px, py);
        if (monoSource && !monoDest) {
          // From one bit to colour, black takes the destination's text colour and the other value
          // its background colour.
          s = s == RGB(0, 0, 0) ? dst->state.textColor : dst->state.bkColor;
        } else if (!monoSource && monoDest) {
          // From colour to one bit, pixels that match the source context's background colour turn
          // white and the rest black.
          s = s == src->state.bkColor ? RGB(255, 255, 255) : RGB(0, 0, 0);
        }
      }
      COLORREF p = 0;
      // Where the brush gives no colour for a pixel, the background colour stands in as the
      // pattern.
      if (!pattern.At(dx, dy, p)) p = dst->state.bkColor;
      // The old pixel is read before the write because the raster operation may depend on it.
      COLORREF d = canvas->pixels->Get(dx, dy);
      canvas->pixels->Set(dx, dy, Rop3(rop, p, s, d));
    }
  }
  return TRUE;
}

}  // namespace

// Operations that need a source are refused before anything is recorded. The source arguments
// passed on are placeholders that Transfer does not read for such an operation.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  Lock lock(Mutex());
  if (RopUsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Transfer(dc, x, y, width, height, nullptr, 0, 0, width, height, rop,
                  "PatBlt " + RectText(RECT{x, y, width, height}) + " " + RopText(rop));
}

// The source is looked up here to describe it in the record, so a bad source handle fails before
// anything is logged. The same width and height go in for both sides, so there is neither scaling
// nor mirroring.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  Lock lock(Mutex());
  std::string record = "BitBlt " + RectText(RECT{x, y, width, height});
  if (RopUsesSource(rop)) {
    Dc* src = FindDc(source);
    if (src == nullptr) return FALSE;
    record += " " + SourceText(*src) + " " + PointText(sourceX, sourceY);
  }
  record += " " + RopText(rop);
  return Transfer(dc, x, y, width, height, source, sourceX, sourceY, width, height, rop, record);
}

// Source and destination sizes are independent, signs included: width 10 with sourceWidth -10
// mirrors left to right. Transfer takes the nearest pixel whatever stretch mode the context holds.
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, DWORD rop) {
  Lock lock(Mutex());
  std::string record = "StretchBlt " + RectText(RECT{x, y, width, height});
  if (RopUsesSource(rop)) {
    Dc* src = FindDc(source);
    if (src == nullptr) return FALSE;
    record += " " + SourceText(*src) + " " + RectText(RECT{sourceX, sourceY, sourceWidth, sourceHeight});
  }
  record += " " + RopText(rop);
  return Transfer(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop, record);
}

namespace {

// Returns the colour read back from the buffer, which is the one really stored and may differ from
// the one asked for. The call is recorded even when the point falls outside the canvas and
// CLR_INVALID is returned.
COLORREF PutPixel(HDC handle, int x, int y, COLORREF color, const char* name) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  dc->Record(std::string(name) + " " + PointText(x, y) + " " + ColorText(color));
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  POINT p = dc->ToDevice(x, y);
  if (!canvas || !canvas->Inside(p.x, p.y)) return CLR_INVALID;
  // The top byte of a COLORREF is not part of the colour and is dropped.
  canvas->pixels->Set(p.x, p.y, color & 0x00FFFFFF);
  return canvas->pixels->Get(p.x, p.y);
}

}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Lock lock(Mutex());
  return PutPixel(dc, x, y, color, "SetPixel");
}

// Succeeds only if a pixel was written, so a point outside the canvas gives FALSE.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  Lock lock(Mutex());
  return PutPixel(dc, x, y, color, "SetPixelV") != CLR_INVALID;
}

// Reads leave no entry in the record, unlike the pixel setters.
COLORREF GetPixel(HDC handle, int x, int y) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  POINT p = dc->ToDevice(x, y);
  if (!canvas || !canvas->Inside(p.x, p.y)) return CLR_INVALID;
  return canvas->pixels->Get(p.x, p.y);
}
