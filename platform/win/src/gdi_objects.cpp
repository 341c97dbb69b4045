// Pens, brushes, regions, palettes, stock objects, selection and deletion.
#include <algorithm>
#include <array>
#include <cstring>

#include "gdi_dc.h"
#include "gdi_object_types.h"
#include "gdi_record.h"
#include "win/gdi.h"

namespace qor::win::gdi {

namespace {

// Starts from a zeroed LOGFONTA, so a face name cut at LF_FACESIZE - 1 characters still ends in a
// null.
LOGFONTA StockFont(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face) {
  LOGFONTA f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = charSet;
  f.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

// The handles made once for the process, indexed by stock number and by system colour. A stock
// number that MakeStock doesn't fill stays null.
struct StockSet {
  std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> objects{};
  HBITMAP defaultBitmap = nullptr;
  std::array<HBRUSH, COLOR_MENUBAR + 1> sysBrushes{};
};

// Sets the flag that makes DeleteObject leave the object alone. Unlike AddObject it takes no lock
// itself.
HGDIOBJ AddStock(std::unique_ptr<Object> object) {
  object->stock = true;
  return Objects().Add(std::move(object));
}

StockSet MakeStock() {
  StockSet s;
  auto brush = [](UINT style, COLORREF color) { return AddStock(std::make_unique<Brush>(LOGBRUSH{style, color, 0})); };
  auto pen = [](UINT style, COLORREF color) {
    // A null pen gets width 0, the others width 1.
    return AddStock(std::make_unique<Pen>(LOGPEN{style, POINT{style == PS_NULL ? 0 : 1, 0}, color}));
  };
  auto font = [](const LOGFONTA& f) { return AddStock(std::make_unique<Font>(f)); };
  s.objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
  s.objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
  s.objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
  s.objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
  s.objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
  s.objects[NULL_BRUSH] = brush(BS_NULL, 0);
  s.objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
  s.objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
  s.objects[NULL_PEN] = pen(PS_NULL, 0);
  s.objects[OEM_FIXED_FONT] = font(StockFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"));
  s.objects[ANSI_FIXED_FONT] = font(StockFont(13, FW_NORMAL, EASTEUROPE_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"));
  s.objects[ANSI_VAR_FONT] =
      font(StockFont(13, FW_NORMAL, EASTEUROPE_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
  s.objects[SYSTEM_FONT] = font(StockFont(16, FW_BOLD, EASTEUROPE_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
  s.objects[DEVICE_DEFAULT_FONT] =
      font(StockFont(16, FW_BOLD, EASTEUROPE_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"));
  s.objects[SYSTEM_FIXED_FONT] =
      font(StockFont(15, FW_NORMAL, EASTEUROPE_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"));
  // A negative height asks for the character height, a positive one, as in the fonts above, for
  // the cell height.
  s.objects[DEFAULT_GUI_FONT] =
      font(StockFont(-11, FW_NORMAL, EASTEUROPE_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
  static const BYTE kStatic[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  std::vector<PALETTEENTRY> entries;
  // Each colour becomes one entry with no flags, so the default palette has 20 entries.
  for (const auto& c : kStatic) entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  s.objects[DEFAULT_PALETTE] = AddStock(std::make_unique<Palette>(std::move(entries)));
  s.defaultBitmap = static_cast<HBITMAP>(AddStock(std::make_unique<Bitmap>(PixelBuffer(1, 1, 1, false, 2))));
  // Makes one brush for each index from 0 to COLOR_MENUBAR, so ResolveBrush and GetSysColorBrush
  // only have to look one up.
  for (int i = 0; i <= COLOR_MENUBAR; ++i) {
    COLORREF color = 0;
    SysColor(i, color);
    s.sysBrushes[static_cast<size_t>(i)] = static_cast<HBRUSH>(brush(BS_SOLID, color));
  }
  return s;
}

// Builds the set on the first call and keeps it for good, so a stock handle stays the same for the
// life of the process.
StockSet& Stocks() {
  static StockSet stocks = MakeStock();
  return stocks;
}

// Adds an ordinary object under the table's lock. The table takes ownership, and the handle is
// what the caller later gives to DeleteObject.
template <class T>
HGDIOBJ AddObject(std::unique_ptr<T> object) {
  Lock lock(Mutex());
  return Objects().Add(std::move(object));
}

// Puts `next` in the slot of the current state, moving the selection count.
template <class H>
H Exchange(H& slot, H next) {
  H previous = slot;
  // Retains before releasing, so that selecting the object already in the slot doesn't take its
  // count to zero on the way.
  Retain(next);
  Release(previous);
  slot = next;
  return previous;
}

}  // namespace

HGDIOBJ Stock(int which) {
  // An out-of-range number gives null and leaves the last error as it was.
  if (which < 0 || which > DEFAULT_GUI_FONT) return nullptr;
  return Stocks().objects[static_cast<size_t>(which)];
}

HBITMAP DefaultBitmap() { return Stocks().defaultBitmap; }

HBRUSH ResolveBrush(HBRUSH brush) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Values 1 to COLOR_MENUBAR + 1 are too small to be taken as handles here. For example
  // COLOR_WINDOW + 1 is 6 and gives sysBrushes[5]. Anything else, null included, comes back
  // unchanged and unchecked.
  if (value >= 1 && value <= COLOR_MENUBAR + 1) return Stocks().sysBrushes[value - 1];
  return brush;
}

}  // namespace qor::win::gdi

using namespace qor::win::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  // A negative style turns into a large unsigned number, which the range check in
  // CreatePenIndirect rejects.
  LOGPEN pen{static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr || pen->lopnStyle > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGPEN log = *pen;
  // Only x carries a pen's width, so y is cleared, and a negative width becomes 0. GetObjectA
  // later returns these adjusted values, not the ones passed in.
  log.lopnWidth.y = 0;
  if (log.lopnWidth.x < 0) log.lopnWidth.x = 0;
  return static_cast<HPEN>(AddObject(std::make_unique<Pen>(log)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush{BS_SOLID, color, 0};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // A negative hatch becomes a huge unsigned value and fails the HS_DIAGCROSS check in
  // CreateBrushIndirect.
  LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (brush == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGBRUSH log = *brush;
  // Clears the fields that a style doesn't use, so that GetObjectA reports them as 0 whatever the
  // caller left there.
  switch (log.lbStyle) {
    case BS_SOLID:
      log.lbHatch = 0;
      break;
    case BS_NULL:
      log.lbColor = 0;
      log.lbHatch = 0;
      break;
    case BS_HATCHED:
      if (log.lbHatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      break;
    // Only solid, null and hatched brushes can be made; pattern styles end here with
    // ERROR_NOT_SUPPORTED.
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return nullptr;
  }
  return static_cast<HBRUSH>(AddObject(std::make_unique<Brush>(log)));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  RECT r = Normalised(RECT{left, top, right, bottom});
  // Every empty region is stored as the zero rectangle: left 5 and right 5 gives 0, 0, 0, 0, not a
  // thin box at 5.
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return static_cast<HRGN>(AddObject(std::make_unique<Region>(r)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Changes the region behind the same handle, so whoever holds the handle sees the new rectangle.
// Empty ones are stored as zeros, as in CreateRectRgn.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Lock lock(Mutex());
  Region* r = Find<Region>(region);
  if (r == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  r->rect = Normalised(RECT{left, top, right, bottom});
  if (IsEmpty(r->rect)) r->rect = RECT{0, 0, 0, 0};
  return TRUE;
}

int GetRgnBox(HRGN region, LPRECT rect) {
  Lock lock(Mutex());
  Region* r = Find<Region>(region);
  if (r == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  *rect = r->rect;
  // An empty region is a success too: the caller gets the zero rectangle and NULLREGION, while
  // ERROR means a bad handle or a null `rect`.
  return IsEmpty(r->rect) ? NULLREGION : SIMPLEREGION;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // palPalEntry is the start of a longer array, so the caller's block must really hold
  // palNumEntries entries. They are copied, and the block can go afterwards.
  std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(AddObject(std::make_unique<Palette>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  Lock lock(Mutex());
  Palette* p = Find<Palette>(palette);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT size = static_cast<UINT>(p->entries.size());
  // With no buffer the call answers how many entries there are, whatever `start` and `count` say.
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  // Cuts the request to what is left: with 20 entries, start 15 and count 10 copies 5. The check
  // above keeps the subtraction from wrapping round.
  UINT n = std::min(count, size - start);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL forceBackground) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  // Checked before anything is recorded or exchanged, so a bad handle leaves the device context as
  // it was.
  if (Find<Palette>(palette) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // `forceBackground` goes into the record only; it doesn't change which palette is selected.
  dc->Record("SelectPalette " + DescribeObject(palette) + (forceBackground ? " background" : ""));
  return Exchange(dc->state.palette, palette);
}

UINT RealizePalette(HDC handle) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return GDI_ERROR;
  dc->Record("RealizePalette");
  // No entries are remapped here, so the count returned is 0. GDI_ERROR is kept for an unknown
  // device context.
  return 0;
}

HGDIOBJ GetStockObject(int which) {
  Lock lock(Mutex());
  return Stock(which);
}

// Finds the object's kind and replaces the matching slot of the device context's state. The old
// handle is returned so that the caller can select it back, which also frees the new object for
// deletion. A failed call changes no slot.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  Object* o = Objects().Find(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (o->kind()) {
    case Kind::Pen:
      dc->Record("SelectObject " + DescribeObject(object));
      return Exchange(dc->state.pen, static_cast<HPEN>(object));
    case Kind::Brush:
      dc->Record("SelectObject " + DescribeObject(object));
      return Exchange(dc->state.brush, static_cast<HBRUSH>(object));
    case Kind::Font:
      dc->Record("SelectObject " + DescribeObject(object));
      return Exchange(dc->state.font, static_cast<HFONT>(object));
    case Kind::Bitmap: {
      auto* bitmap = static_cast<Bitmap*>(o);
      // A bitmap goes only into a memory device context, and into one at a time. Selecting it
      // again into the one that already holds it is allowed.
      if (dc->dcKind != DcKind::Memory || (bitmap->selectedInto != nullptr && bitmap->selectedInto != handle)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      dc->Record("SelectObject " + DescribeObject(object));
      HBITMAP previous = dc->state.bitmap;
      // Done by hand instead of with Exchange, because `selectedInto` has to follow the count. The
      // new bitmap is retained first: when it is also the old one, its uses go from 1 to 2 and
      // back to 1, and `selectedInto` survives.
      Retain(object);
      bitmap->selectedInto = handle;
      dc->state.bitmap = static_cast<HBITMAP>(object);
      if (Bitmap* old = Find<Bitmap>(previous)) {
        // The last use is gone, so the old bitmap may now be selected into another device context.
        if (--old->uses == 0) old->selectedInto = nullptr;
      }
      return previous;
    }
    case Kind::Region: {
      int result = SelectClipRgn(handle, static_cast<HRGN>(object));
      // For a region the result is a region type such as SIMPLEREGION cast to a handle, not the
      // previous region, so it can't be selected back.
      return result == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
  }
}

// Returns the handle in the slot without touching its count; the device context goes on using it.
HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_FONT:
      return dc->state.font;
    case OBJ_PAL:
      return dc->state.palette;
    case OBJ_BITMAP:
      return dc->state.bitmap;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  Lock lock(Mutex());
  Object* o = Objects().Find(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Only drawing objects may be deleted here. Device contexts live in the same table but are
  // refused.
  switch (o->kind()) {
    case Kind::Pen:
    case Kind::Brush:
    case Kind::Font:
    case Kind::Bitmap:
    case Kind::Region:
    case Kind::Palette:
      break;
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
  }
  // Deleting a stock object reports success and does nothing, so callers needn't know which
  // handles are shared.
  if (o->stock) return TRUE;
  // An object still selected somewhere is kept and the call fails with ERROR_BUSY, so no device
  // context is left with a dead handle.
  if (o->uses > 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  Objects().Remove(object);
  return TRUE;
}

namespace {

// With no buffer, returns the size needed. Otherwise it copies as much as fits: a 16-byte value
// with a size of 8 gives the first 8 bytes and returns 8.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  if (size <= 0) return 0;
  int n = std::min(size, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
  Lock lock(Mutex());
  Object* o = Objects().Find(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->kind()) {
    case Kind::Pen:
      return CopyOut(static_cast<Pen*>(o)->log, size, buffer);
    case Kind::Brush:
      return CopyOut(static_cast<Brush*>(o)->log, size, buffer);
    case Kind::Font:
      return CopyOut(static_cast<Font*>(o)->log, size, buffer);
    case Kind::Palette:
      // A palette gives only its number of entries, as a WORD; the colours come from
      // GetPaletteEntries.
      return CopyOut(static_cast<WORD>(static_cast<Palette*>(o)->entries.size()), size, buffer);
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o);
      // The bits pointer is filled in for a DIB section only. It points at the bitmap's own
      // pixels, so it must not be used after the bitmap is deleted.
      BITMAP bm{0,
                b->pixels.width(),
                b->pixels.height(),
                static_cast<LONG>(b->pixels.stride()),
                1,
                static_cast<WORD>(b->pixels.bitsPerPixel()),
                b->dibSection ? b->pixels.data() : nullptr};
      // The longer structure is given only when the buffer can hold all of it. A smaller buffer,
      // or a null one asking for the size, gets the plain BITMAP answer.
      if (b->dibSection && buffer != nullptr && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b->header;
        return CopyOut(ds, size, buffer);
      }
      return CopyOut(bm, size, buffer);
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  Lock lock(Mutex());
  Object* o = Objects().Find(object);
  if (o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->kind()) {
    case Kind::Pen:
      return OBJ_PEN;
    case Kind::Brush:
      return OBJ_BRUSH;
    case Kind::Font:
      return OBJ_FONT;
    case Kind::Bitmap:
      return OBJ_BITMAP;
    case Kind::Region:
      return OBJ_REGION;
    case Kind::Palette:
      return OBJ_PAL;
    case Kind::Dc:
      // Device contexts share the handle table with the drawing objects, so their kind has to be
      // told apart further.
      return static_cast<Dc*>(o)->dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
      return 0;
  }
}

DWORD GetSysColor(int index) {
  // Starts at 0 so that the result is defined even when SysColor doesn't know the index.
  COLORREF color = 0;
  SysColor(index, color);
  return color;
}

HBRUSH GetSysColorBrush(int index) {
  Lock lock(Mutex());
  if (index < 0 || index > COLOR_MENUBAR) return nullptr;
  // A shared stock brush: passing it to DeleteObject does no harm, since that leaves stock objects
  // in place.
  return Stocks().sysBrushes[static_cast<size_t>(index)];
}
