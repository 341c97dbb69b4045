// Device contexts: creation, the saved states, attributes, origins and clipping.
#include "gdi_dc.h"

#include "gdi_object_types.h"
#include "gdi_record.h"
#include "wgl_context.h"
#include "win/gdi.h"

namespace qor::win::gdi {

// Keeps device contexts and their drawing state: lookup, creation and removal, the stack of saved
// states, attributes, origins and clipping. A context owns a current DcState and a list of saved
// ones, and each of these holds its own references to the selected objects, so RetainState and
// ReleaseState must stay paired whenever a state is copied or dropped. The public calls take the
// lock and find the context by handle; the helpers inside the namespace expect it held. Pixels
// first lets a surface make its deferred frame and then checks the surface again, while
// PixelsAsTheyStand does not trigger one.
PixelBuffer* Dc::Pixels() {
  if (surface) {
    std::shared_ptr<wgl::Surface> held = surface;  // the frame made may not let go of it
    held->MakeDeferredFrame();
    return surface ? &surface->pixels : nullptr;
  }
  return PixelsAsTheyStand();
}

// A surface comes before the selected bitmap. The result is null for a context with neither, so
// callers have to check it.
PixelBuffer* Dc::PixelsAsTheyStand() {
  if (surface) return &surface->pixels;
  if (dcKind == DcKind::Memory) {
    if (Bitmap* bitmap = Find<Bitmap>(state.bitmap)) return &bitmap->pixels;
  }
  return nullptr;
}

RECT Dc::Bounds() {
  // Goes through PixelsAsTheyStand so that merely asking for the size does not set off a deferred
  // frame. Without pixels the context's own width and height count.
  if (PixelBuffer* px = PixelsAsTheyStand()) return px->Bounds();
  return RECT{0, 0, width, height};
}

// The clip is kept in device coordinates and may reach past the pixels, so it is cut to the bounds
// here on each call.
RECT Dc::DrawableArea() {
  RECT bounds = Bounds();
  return state.clip ? Intersect(bounds, *state.clip) : bounds;
}

Dc* FindDc(HDC handle) {
  Dc* dc = Find<Dc>(handle);
  if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Must cover the same objects as ReleaseState, or the counts drift apart.
void RetainState(const DcState& s) {
  Retain(s.pen);
  Retain(s.brush);
  Retain(s.font);
  Retain(s.bitmap);
  Retain(s.palette);
}

void ReleaseState(const DcState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
  Release(s.palette);
  // The bitmap's count is lowered by hand so that its link to the context is cleared once the last
  // state using it is gone. While a saved state still holds the bitmap, the link stays.
  if (Bitmap* bitmap = Find<Bitmap>(s.bitmap)) {
    if (--bitmap->uses == 0) bitmap->selectedInto = nullptr;
  }
}

// Takes ownership of the context and gives it the stock objects. Only memory contexts receive a
// bitmap here. The references are taken after the fields are filled and before the context moves
// into the object table.
HDC AddDc(std::unique_ptr<Dc> dc) {
  dc->state.pen = static_cast<HPEN>(Stock(BLACK_PEN));
  dc->state.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
  dc->state.font = static_cast<HFONT>(Stock(SYSTEM_FONT));
  dc->state.palette = static_cast<HPALETTE>(Stock(DEFAULT_PALETTE));
  if (dc->dcKind == DcKind::Memory) dc->state.bitmap = DefaultBitmap();
  RetainState(dc->state);
  return static_cast<HDC>(Objects().Add(std::move(dc)));
}

void RemoveDc(HDC handle) {
  Dc* dc = Find<Dc>(handle);
  if (dc == nullptr) return;
  // The surface side is told while the handle can still be found.
  if (dc->surface) wgl::SurfaceGoing(handle);
  // Saved states hold references of their own, so they are released along with the current one
  // before the object goes.
  for (const DcState& s : dc->saved) ReleaseState(s);
  ReleaseState(dc->state);
  Objects().Remove(handle);
}

}  // namespace qor::win::gdi

using namespace qor::win::gdi;

HDC CreateCompatibleDC(HDC dc) {
  Lock lock(Mutex());
  // The given context is only checked, and null is accepted; nothing is copied from it. The new
  // context is always a memory one.
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  return AddDc(std::make_unique<Dc>(DcKind::Memory, 1, 1));
}

BOOL DeleteDC(HDC handle) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // Window and screen contexts are not deleted through this call; it fails for them as for a bad
  // handle.
  if (dc->dcKind == DcKind::Window || dc->dcKind == DcKind::Screen) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RemoveDc(handle);
  return TRUE;
}

// The copy takes a second set of references. The return value is the new depth, so the first save
// gives 1 and 0 is left to mean failure.
int SaveDC(HDC handle) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->state);
  RetainState(dc->state);
  dc->Record("SaveDC");
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int which) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Positive numbers name a level from the bottom, negative ones count back from the top. With
  // three saved states, 1 gives index 0 and -1 gives index 2.
  int index = which < 0 ? count + which : which - 1;
  if (which == 0 || index < 0 || index >= count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record("RestoreDC " + std::to_string(which));
  // The saved state has its own references, so objects used by both survive this release.
  ReleaseState(dc->state);
  dc->state = dc->saved[static_cast<size_t>(index)];  // its references pass to the current state
  // States saved after the restored one are discarded with it, and their references have to be
  // given back.
  for (int i = index + 1; i < count; ++i) ReleaseState(dc->saved[static_cast<size_t>(i)]);
  // Also removes the restored entry, without a release, because its references now belong to the
  // current state.
  dc->saved.resize(static_cast<size_t>(index));
  if (Bitmap* bitmap = Find<Bitmap>(dc->state.bitmap)) bitmap->selectedInto = handle;
  return TRUE;
}

namespace {

// Common body of the attribute setters: swaps one DcState field, records the new value and returns
// the old one. Range checks are left to the callers. `text` turns the value into its form for the
// record.
template <class T, class Text>
T SetAttribute(HDC handle, T DcState::*field, T value, const char* name, Text text, T failure) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return failure;
  T previous = dc->state.*field;
  dc->state.*field = value;
  dc->Record(std::string(name) + " " + text(value));
  return previous;
}

template <class T>
T GetAttribute(HDC handle, T DcState::*field, T failure) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  return dc == nullptr ? failure : dc->state.*field;
}

// A single plain function to pass as `text`; std::to_string is overloaded, so the template could
// not deduce which one is meant.
std::string Number(int v) { return std::to_string(v); }

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return SetAttribute(dc, &DcState::textColor, color, "SetTextColor", ColorText, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return GetAttribute(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return SetAttribute(dc, &DcState::bkColor, color, "SetBkColor", ColorText, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return GetAttribute(dc, &DcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  // Checked before the context is looked up, so a bad mode is neither stored nor recorded, and the
  // text function below only has two cases to tell apart.
  if (mode != OPAQUE && mode != TRANSPARENT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SetAttribute(dc, &DcState::bkMode, mode, "SetBkMode",
                      [](int m) { return std::string(m == OPAQUE ? "OPAQUE" : "TRANSPARENT"); }, 0);
}
int GetBkMode(HDC dc) { return GetAttribute(dc, &DcState::bkMode, 0); }

UINT SetTextAlign(HDC dc, UINT align) {
  return SetAttribute(dc, &DcState::textAlign, align, "SetTextAlign", TextAlignText, GDI_ERROR);
}
UINT GetTextAlign(HDC dc) { return GetAttribute(dc, &DcState::textAlign, GDI_ERROR); }

int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SetAttribute(dc, &DcState::rop2, mode, "SetROP2", Number, 0);
}
int GetROP2(HDC dc) { return GetAttribute(dc, &DcState::rop2, 0); }

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SetAttribute(dc, &DcState::polyFillMode, mode, "SetPolyFillMode",
                      [](int m) { return std::string(m == ALTERNATE ? "ALTERNATE" : "WINDING"); }, 0);
}
int GetPolyFillMode(HDC dc) { return GetAttribute(dc, &DcState::polyFillMode, 0); }

int SetStretchBltMode(HDC dc, int mode) {
  // Accepted modes start at 1, so a return of 0 can only mean failure.
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SetAttribute(dc, &DcState::stretchMode, mode, "SetStretchBltMode", Number, 0);
}
int GetStretchBltMode(HDC dc) { return GetAttribute(dc, &DcState::stretchMode, 0); }

// Only MM_TEXT is supported, so the previous mode returned is MM_TEXT as well. The request is
// recorded even when it is refused.
int SetMapMode(HDC handle, int mode) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  dc->Record("SetMapMode " + std::to_string(mode));
  if (mode != MM_TEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  return MM_TEXT;
}

int GetMapMode(HDC handle) {
  Lock lock(Mutex());
  return FindDc(handle) != nullptr ? MM_TEXT : 0;
}

namespace {

// Sets or shifts an origin. The old value is handed out before the change, and the record holds
// the resulting position: offsetting (5, 5) by (3, -2) logs 8, 3.
BOOL SetOrigin(HDC handle, POINT DcState::*field, int x, int y, bool offset, LPPOINT previous, const char* name) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  POINT& origin = dc->state.*field;
  if (previous != nullptr) *previous = origin;
  origin = offset ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
  dc->Record(std::string(name) + " " + PointText(origin.x, origin.y));
  return TRUE;
}

BOOL GetOrigin(HDC handle, POINT DcState::*field, LPPOINT origin) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr || origin == nullptr) return FALSE;
  *origin = dc->state.*field;
  return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DcState::viewportOrg, x, y, false, previous, "SetViewportOrgEx");
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DcState::windowOrg, x, y, false, previous, "SetWindowOrgEx");
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  // Recorded under the name of the setter, since the logged point is the absolute origin and not
  // the offset.
  return SetOrigin(dc, &DcState::viewportOrg, dx, dy, true, previous, "SetViewportOrgEx");
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return SetOrigin(dc, &DcState::windowOrg, dx, dy, true, previous, "SetWindowOrgEx");
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return GetOrigin(dc, &DcState::viewportOrg, origin); }
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return GetOrigin(dc, &DcState::windowOrg, origin); }

BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  // Null points are accepted when there is nothing to convert.
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i].x, points[i].y);
  return TRUE;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  RECT logical{left, top, right, bottom};
  dc->Record("IntersectClipRect " + RectText(logical));
  // Converted on entry, so moving an origin later does not move the clip. Normalising puts swapped
  // edges in order.
  RECT r = Normalised(dc->ToDevice(logical));
  // With no clip yet, the rectangle becomes the clip, and an empty one is stored as all zeros. An
  // empty clip is not the same as none: it lets nothing through.
  dc->state.clip = dc->state.clip ? Intersect(*dc->state.clip, r) : (IsEmpty(r) ? RECT{0, 0, 0, 0} : r);
  return IsEmpty(*dc->state.clip) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC handle, HRGN region) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return ERROR;
  if (region == nullptr) {
    dc->Record("SelectClipRgn null");
    // A null region removes the clip, so the whole context can be drawn on again.
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  Region* r = Find<Region>(region);
  if (r == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  dc->Record("SelectClipRgn " + DescribeObject(region));
  // The rectangle is copied and taken as device coordinates, so later changes to the region do not
  // affect the clip.
  dc->state.clip = r->rect;
  return IsEmpty(r->rect) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC handle, LPRECT rect) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return ERROR;
  // The clip cut to the context's bounds, then turned back into logical coordinates: with the
  // viewport origin at x = 10, a device span of 10 to 50 is returned as 0 to 40.
  RECT area = dc->DrawableArea();
  POINT a = dc->ToLogical(area.left, area.top);
  POINT b = dc->ToLogical(area.right, area.bottom);
  *rect = RECT{a.x, a.y, b.x, b.y};
  return IsEmpty(area) ? NULLREGION : SIMPLEREGION;
}
