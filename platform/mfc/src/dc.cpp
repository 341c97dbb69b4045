// Device contexts: CDC's members over the graphics layer, and the window device contexts.
#include "mfc/dc.h"

#include "mfc/exceptions.h"
#include "mfc/wnd.h"
#include "temp_map.h"
#include "win/gdi_window.h"
#include "win/icon.h"

// Wraps a device context handle in an object whose members forward to the matching GDI calls,
// turning the raw handles that come back into framework objects. An object gets its handle in one
// of three ways: Attach and CreateCompatibleDC make it the owner, FromHandle gives it a temporary
// wrapper's view of a handle, and the window contexts at the end acquire one in their constructor
// and give it back in their destructor. ownsDC_ tells these cases apart, because the base
// destructor deletes only an owned handle. Drawing goes through m_hDC, and m_hAttribDC is set and
// cleared together with it.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

// Blanks both handles and deletes nothing, since a wrapper made by FromHandle does not own its
// context.
void ForgetDC(CDC& dc) {
  dc.m_hDC = nullptr;
  dc.m_hAttribDC = nullptr;
}

// One map per thread, built on first use there, so wrappers are not shared between threads and
// lookups need no lock.
qor::mfc::TempMap<HDC, CDC>& TemporaryDCs() {
  thread_local qor::mfc::TempMap<HDC, CDC> map(&ForgetDC);
  return map;
}

// Lets callers pass an optional object straight on: a null pointer becomes a null handle instead
// of being dereferenced.
HGDIOBJ HandleOf(const CGdiObject* object) { return object != nullptr ? object->m_hObject : nullptr; }

HWND HandleOf(const CWnd* wnd) { return wnd != nullptr ? wnd->m_hWnd : nullptr; }

}  // namespace

// The window contexts have already called Detach when this runs, so a handle from BeginPaint,
// GetDC or GetWindowDC does not reach DeleteDC here.
CDC::~CDC() {
  if (ownsDC_ && m_hDC != nullptr) ::DeleteDC(m_hDC);
}

// The wrapper gets the handle but not ownsDC_. Use the result at once rather than storing it,
// because DeleteTempMap clears the map that holds it.
CDC* CDC::FromHandle(HDC hDC) {
  if (hDC == nullptr) return nullptr;
  return TemporaryDCs().Get(hDC, [hDC] {
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = hDC;
    dc->m_hAttribDC = hDC;
    return dc;
  });
}

void CDC::DeleteTempMap() { TemporaryDCs().Clear(); }

// Takes ownership on success. A second handle is refused, because overwriting an owned one would
// leave nobody to delete it.
BOOL CDC::Attach(HDC hDC) {
  if (hDC == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = hDC;
  m_hAttribDC = hDC;
  ownsDC_ = true;
  return TRUE;
}

// Passes the duty to free the handle to the caller; the destructor then finds nothing to delete.
HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  ownsDC_ = false;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC != nullptr) return FALSE;
  // With no source, GDI makes a memory context that matches the screen.
  HDC hdc = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
  // Attach cannot refuse here: the object was checked to be empty and the handle is not null, so
  // the new context is not lost.
  return hdc != nullptr && Attach(hdc);
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detach runs before the deletion, so the object is empty even when the deletion fails.
  return ::DeleteDC(Detach());
}

// A memory context belongs to no window, so WindowFromDC answers null for it.
CWnd* CDC::GetWindow() const { return CWnd::FromHandle(WindowFromDC(m_hDC)); }

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// A positive number is one that SaveDC returned; a negative one counts back from the present
// state, so -1 undoes the latest save.
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

// ---- selection ----

CPen* CDC::SelectObject(CPen* pPen) {
  if (pPen == nullptr) return nullptr;
  // The answer is the pen that was selected before. Keep it and select it back before deleting the
  // new pen, since GDI objects should not be deleted while a context still uses them.
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  if (pBrush == nullptr) return nullptr;
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* pFont) {
  if (pFont == nullptr) return nullptr;
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  if (pBitmap == nullptr) return nullptr;
  // GDI takes a bitmap only into a memory context, and into just one context at a time.
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}

// For a region GDI returns a complexity code instead of the previous object, so the answer is a
// number: a plain rectangle gives SIMPLEREGION, which is 2. HGDI_ERROR is turned into ERROR, so
// callers test for one failure value.
int CDC::SelectObject(CRgn* pRgn) {
  HGDIOBJ answer = ::SelectObject(m_hDC, HandleOf(pRgn));
  return answer == HGDI_ERROR ? ERROR : static_cast<int>(reinterpret_cast<INT_PTR>(answer));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (pObject == nullptr) return nullptr;
  return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }

CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  // The result is the object that was replaced, not the stock object. An index without a stock
  // object leaves the selection alone.
  return stock != nullptr ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

// Reads the selection without changing it, unlike the SelectObject members, which also report a
// pen but replace it.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }

CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- attributes ----

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

// The Ex call writes the old origin through its last argument. It is returned so that the caller
// can put it back later; the other origin members and MoveTo follow the same pattern.
CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint previous;
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

// Moves relative to the present origin: from (10, 20), an offset of (5, -5) gives (15, 15) and
// returns (10, 20).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  CPoint previous;
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
  return previous;
}

CPoint CDC::GetViewportOrg() const {
  CPoint origin;
  ::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  CPoint previous;
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  CPoint previous;
  ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &previous);
  return previous;
}

CPoint CDC::GetWindowOrg() const {
  CPoint origin;
  ::GetWindowOrgEx(m_hDC, &origin);
  return origin;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
// A RECT is four consecutive LONGs, so it can be converted as two points, left-top and
// right-bottom. In a mapping mode whose y axis points up, top and bottom may come out in reversed
// order.
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// ---- clipping ----

int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }
// Can only shrink the clipping region; SelectClipRgn with a null region removes the clipping
// again.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT lpRect) {
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

// ---- lines and shapes ----

CPoint CDC::MoveTo(int x, int y) {
  CPoint previous;
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

CPoint CDC::GetCurrentPosition() const {
  CPoint position;
  ::GetCurrentPositionEx(m_hDC, &position);
  return position;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(HandleOf(pBrush)));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(HandleOf(pBrush)));
}

// Sends no characters at all, so ETO_OPAQUE only fills the rectangle with the background colour
// and no brush has to be made. The context keeps clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, "", 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // The right and bottom edges are exclusive: x = 10 and cx = 5 give right = 15 and fill columns
  // 10 to 14.
  RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // Four strips one unit thick. For a 10 by 5 box at (0, 0), the top covers columns 0 to 8 and the
  // left side rows 0 to 3, while the right side takes all of column 9 and the bottom all of row 4.
  // The top-right and bottom-left corners therefore get clrBottomRight, which also stays behind as
  // the background colour.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

// The rectangle is not const because BF_ADJUST makes the call shrink it to the area inside the
// edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
// Drawn by XOR, so a second call with the same rectangle removes it.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
// Gives CLR_INVALID for a point outside the clipping region.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

// ---- bitmaps ----

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  // A null source is meant for raster operations that read no source, such as BLACKNESS.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                      nSrcWidth, nSrcHeight, dwRop);
}

// ---- text ----

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }

BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     INT* lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, INT* lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  // A count of -1 means that the text ends at its zero. With DT_CALCRECT nothing is drawn and
  // lpRect is resized to fit the text.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

// Measures with the font selected at the time, as a single line, so select the font before asking.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  CSize size;
  ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }

// ---- the window device contexts ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(HandleOf(pWnd)) {
  // m_ps is kept as a member because EndPaint needs the same record that BeginPaint filled in.
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
  // A throw from here skips ~CPaintDC, so EndPaint is not called for a paint that never began; the
  // base destructor finds a null handle.
  if (m_hDC == nullptr) AfxThrowResourceException();
  m_hAttribDC = m_hDC;
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already released the context, so the handle is only forgotten here.
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(HandleOf(pWnd)) {
  // A null window asks for the context of the whole screen.
  m_hDC = ::GetDC(m_hWnd);
  if (m_hDC == nullptr) AfxThrowResourceException();
  m_hAttribDC = m_hDC;
}

// Detach supplies the handle and empties the object in one step, before the base destructor looks
// at it.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(HandleOf(pWnd)) {
  // Covers the whole window, title bar and borders included, with its origin at the window's
  // top-left corner instead of the client area's.
  m_hDC = ::GetWindowDC(m_hWnd);
  if (m_hDC == nullptr) AfxThrowResourceException();
  m_hAttribDC = m_hDC;
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
