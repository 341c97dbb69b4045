// Icons and cursors: made from a colour bitmap and an AND mask, drawn with DrawIconEx.
#include "bitmap_decode.h"
#include "gdi_masked.h"
#include "gdi_object_types.h"
#include "gdi_paint.h"
#include "gdi_record.h"
#include "win/icon.h"
#include "win/resource.h"

namespace qor::win::gdi {

// Makes icons and cursors from bitmaps, takes them apart again and draws them. An Icon is a colour
// picture with a mask in which any colour but black marks background. ResolveIcon serves the
// reading calls: it answers an icon of the object table, or decodes a resource image into a holder
// owned by the caller, which must outlive the returned pointer. DrawIconEx settles size and mode,
// then DrawMasked, which image lists use too, scales the picture and sets pixels directly, without
// the canvas's raster operation.
void DrawMasked(const Canvas& canvas, const MaskedImage& image, const RECT& device, MaskedMode mode,
                COLORREF background, int blendPercent, COLORREF blendColor) {
  LONG w = device.right - device.left;
  LONG h = device.bottom - device.top;
  LONG sw = image.color->width();
  LONG sh = image.color->height();
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  for (LONG j = 0; j < h; ++j) {
    for (LONG i = 0; i < w; ++i) {
      LONG x = device.left + i;
      LONG y = device.top + j;
      // Clipping skips target pixels but leaves the scale alone, so a narrower clip shows a part
      // of the picture, not a smaller one.
      if (!canvas.Inside(x, y)) continue;
      // Picks one source pixel, rounding down: with 32 pixels drawn 16 wide, column 5 reads column
      // 10. Since i is below w, the result stays below sw; the wider type keeps the product from
      // overflowing.
      LONG sx = static_cast<LONG>(static_cast<long long>(i) * sw / w);
      LONG sy = static_cast<LONG>(static_cast<long long>(j) * sh / h);
      // Without a mask the whole picture is opaque.
      bool transparent = image.mask != nullptr && image.mask->Get(sx, sy) != RGB(0, 0, 0);
      switch (mode) {
        case MaskedMode::MaskOnly:
          canvas.pixels->Set(x, y, transparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
          break;
        case MaskedMode::ImageOnly:
          canvas.pixels->Set(x, y, image.color->Get(sx, sy));
          break;
        case MaskedMode::Normal:
          if (transparent) {
            // 0xFFFFFFFF is CLR_NONE: background pixels then leave the target as it was.
            if (background != 0xFFFFFFFF) canvas.pixels->Set(x, y, background);
          } else {
            COLORREF c = image.color->Get(sx, sy);
            if (blendPercent > 0) {
              auto mix = [blendPercent](int a, int b) {
                // A weighted mean for each channel: 200 mixed with 100 at 50 percent gives (10000
                // + 5000) / 100 = 150.
                return static_cast<BYTE>((a * (100 - blendPercent) + b * blendPercent) / 100);
              };
              c = RGB(mix(GetRValue(c), GetRValue(blendColor)), mix(GetGValue(c), GetGValue(blendColor)),
                      mix(GetBValue(c), GetBValue(blendColor)));
            }
            canvas.pixels->Set(x, y, c);
          }
          break;
      }
    }
  }
}

// The width and height only help to choose a frame; the icon returned may have another size, and
// callers scale it themselves.
const Icon* ResolveIcon(HICON handle, LONG width, LONG height, std::unique_ptr<Icon>& decoded) {
  if (const Icon* icon = Find<Icon>(handle)) return icon;
  const qor::res::ImageResource* image = qor::win::ImageOfHandle(handle);
  if (image == nullptr || image->kind == qor::res::ImageKind::Bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  decoded = std::make_unique<Icon>();
  decoded->isIcon = image->kind == qor::res::ImageKind::Icon;
  int frame = ChooseIconFrame(*image, width, height);
  if (frame >= 0) {
    const qor::res::ImageFrame& f = image->frames[static_cast<size_t>(frame)];
    // A frame that fails to decode falls through to the placeholder below, so a known icon or
    // cursor handle still gives an icon.
    if (DecodeDib(image->bytes.data() + f.offset, f.size, 0, true, decoded->color, &decoded->mask)) {
      decoded->hotspotX = static_cast<DWORD>(f.hotspotX);
      decoded->hotspotY = static_cast<DWORD>(f.hotspotY);
      return decoded.get();
    }
  }
  // A stock image, or one with no frame that can be read: the standard size, all background.
  decoded->color = PixelBuffer(32, 32, 32, false, 4);
  decoded->mask = PixelBuffer(32, 32, 1, false, 2);
  // A white mask is background throughout, so drawing the placeholder in normal mode shows nothing
  // of it.
  decoded->mask.Fill(RGB(255, 255, 255));
  return decoded.get();
}

}  // namespace qor::win::gdi

using namespace qor::win::gdi;

HICON CreateIconIndirect(PICONINFO info) {
  Lock lock(Mutex());
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bitmap* mask = Find<Bitmap>(info->hbmMask);
  Bitmap* color = info->hbmColor != nullptr ? Find<Bitmap>(info->hbmColor) : nullptr;
  if (mask == nullptr || (info->hbmColor != nullptr && color == nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  LONG width = color != nullptr ? color->pixels.width() : mask->pixels.width();
  // Without a colour bitmap, the mask bitmap holds two pictures, one above the other: 32 x 64
  // makes a 32 x 32 icon, with the mask in rows 0 to 31 and the picture in rows 32 to 63.
  LONG height = color != nullptr ? color->pixels.height() : mask->pixels.height() / 2;
  // A mask larger than the colour bitmap is accepted and only its top left part is used; a smaller
  // one is refused.
  if (width <= 0 || height <= 0 || mask->pixels.width() < width || mask->pixels.height() < height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto icon = std::make_unique<Icon>();
  icon->isIcon = info->fIcon != FALSE;
  icon->hotspotX = info->xHotspot;
  icon->hotspotY = info->yHotspot;
  // The pixels are copied, so the icon doesn't depend on the caller's bitmaps afterwards.
  icon->color = PixelBuffer(width, height, 32, false, 4);
  icon->mask = PixelBuffer(width, height, 1, false, 2);
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) {
      icon->mask.Set(x, y, mask->pixels.Get(x, y));
      icon->color.Set(x, y, color != nullptr ? color->pixels.Get(x, y) : mask->pixels.Get(x, y + height));
    }
  }
  return static_cast<HICON>(Objects().Add(std::move(icon)));
}

BOOL DestroyIcon(HICON handle) {
  Lock lock(Mutex());
  if (Find<Icon>(handle) == nullptr) {
    if (qor::win::ImageOfHandle(handle) != nullptr) return TRUE;  // a resource library's: shared, left alone
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Objects().Remove(handle);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL GetIconInfo(HICON handle, PICONINFO info) {
  Lock lock(Mutex());
  std::unique_ptr<Icon> decoded;
  // Sizes of 0 ask for no particular frame size.
  const Icon* icon = ResolveIcon(handle, 0, 0, decoded);
  if (icon == nullptr) return FALSE;
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONG w = icon->color.width();
  LONG h = icon->color.height();
  // Both bitmaps go to the caller, who must delete them. The colour bitmap is made even for an
  // icon built from a mask alone.
  HBITMAP color = CreateBitmap(w, h, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  Bitmap* c = Find<Bitmap>(color);
  Bitmap* m = Find<Bitmap>(mask);
  if (c == nullptr || m == nullptr) {
    // If only one of the two could be made, it must not stay behind in the object table.
    DeleteObject(color);
    DeleteObject(mask);
    return FALSE;
  }
  for (LONG y = 0; y < h; ++y) {
    for (LONG x = 0; x < w; ++x) {
      c->pixels.Set(x, y, icon->color.Get(x, y));
      m->pixels.Set(x, y, icon->mask.Get(x, y));
    }
  }
  *info = ICONINFO{icon->isIcon ? TRUE : FALSE, icon->hotspotX, icon->hotspotY, mask, color};
  return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT step, HBRUSH flickerBrush,
                UINT flags) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  std::unique_ptr<Icon> decoded;
  bool defaultSize = (flags & DI_DEFAULTSIZE) != 0;
  const Icon* icon = ResolveIcon(iconHandle, defaultSize ? 0 : width, defaultSize ? 0 : height, decoded);
  if (icon == nullptr) return FALSE;
  // A width or height of 0 takes that measure from the icon found, each on its own. This precedes
  // the record, which therefore shows the size really drawn.
  if (defaultSize || width == 0) width = icon->color.width();
  if (defaultSize || height == 0) height = icon->color.height();
  dc->Record("DrawIconEx " + PointText(x, y) + " icon " + std::to_string(icon->color.width()) + "x" +
             std::to_string(icon->color.height()) + " " + PointText(width, height) + " " + IconFlagsText(flags));
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  if (!canvas) return TRUE;
  RECT device = Normalised(dc->ToDevice(RECT{x, y, x + width, y + height}));
  // Painted before the icon, so the brush shows through wherever the mask says background.
  if (flickerBrush != nullptr) FillRectangle(*canvas, device, BrushOf(*dc, flickerBrush));
  MaskedImage image{&icon->color, &icon->mask};
  UINT parts = flags & DI_NORMAL;
  // DI_NORMAL is DI_MASK and DI_IMAGE together; flags with neither of them also draw normally.
  MaskedMode mode = parts == DI_MASK ? MaskedMode::MaskOnly : parts == DI_IMAGE ? MaskedMode::ImageOnly
                                                                                 : MaskedMode::Normal;
  DrawMasked(*canvas, image, device, mode);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

namespace qor::win {

bool IconSize(HICON handle, int& width, int& height) {
  Lock lock(Mutex());
  std::unique_ptr<Icon> decoded;
  // On failure the caller's width and height stay untouched.
  const Icon* icon = ResolveIcon(handle, 0, 0, decoded);
  if (icon == nullptr) return false;
  width = icon->color.width();
  height = icon->color.height();
  return true;
}

}  // namespace qor::win
