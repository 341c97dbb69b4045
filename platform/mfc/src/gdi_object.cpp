// Drawing objects: ownership of the handles and their temporary objects.
#include "mfc/gdi_object.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "mfc/app.h"
#include "mfc/dc.h"
#include "mfc/exceptions.h"
#include "temp_map.h"
#include "win/resource.h"
#include "win/screen.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Clears the handle of a temporary object, which only borrows it. Without this the destructor
// would delete a drawing object that belongs to someone else.
void ReleaseObject(CGdiObject& object) { object.m_hObject = nullptr; }

// Each thread has its own map, so temporary objects are neither shared between threads nor in need
// of a lock.
qor::mfc::TempMap<HGDIOBJ, CGdiObject>& TemporaryObjects() {
  thread_local qor::mfc::TempMap<HGDIOBJ, CGdiObject> map(&ReleaseObject);
  return map;
}

// A temporary object of the class the handle's kind calls for.
std::unique_ptr<CGdiObject> MakeFor(HGDIOBJ handle) {
  std::unique_ptr<CGdiObject> object;
  switch (GetObjectType(handle)) {
    case OBJ_PEN: object = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: object = std::make_unique<CBrush>(); break;
    case OBJ_FONT: object = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: object = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: object = std::make_unique<CRgn>(); break;
    // Other kinds of handle, and invalid ones, still get a plain object. The FromHandle functions
    // of the derived classes then give null, because their cast fails.
    default: object = std::make_unique<CGdiObject>(); break;
  }
  object->m_hObject = handle;
  return object;
}

// Gives null when the handle is null or of another kind, so passing a brush to CPen::FromHandle
// yields no pen.
template <typename T>
T* TypedFromHandle(HGDIOBJ handle) {
  return dynamic_cast<T*>(CGdiObject::FromHandle(handle));
}

// Takes a new handle into an object that holds none.
BOOL Take(CGdiObject& object, HGDIOBJ handle) {
  if (handle == nullptr) return FALSE;
  // Attach refuses if the object already holds a handle. The new handle would then have no owner,
  // so it is deleted here, and the object keeps its old one.
  if (!object.Attach(handle)) {
    DeleteObject(handle);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// An object deletes whatever handle it still holds; call Detach first if the handle must live on.
CGdiObject::~CGdiObject() { DeleteObject(); }

// The object returned belongs to the calling thread's map. Callers must neither delete it nor keep
// the pointer past DeleteTempMap.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (hObject == nullptr) return nullptr;
  return TemporaryObjects().Get(hObject, [hObject] { return MakeFor(hObject); });
}

void CGdiObject::DeleteTempMap() { TemporaryObjects().Clear(); }

// A held handle is never replaced, since overwriting it would leak it. Detach or DeleteObject has
// to come first.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

// The caller takes over the handle and the duty to delete it.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  BOOL deleted = ::DeleteObject(m_hObject);
  // The handle is dropped even if Windows refused to delete it, so the object can always take a
  // new one, but a failed deletion cannot be tried again through it.
  m_hObject = nullptr;
  return deleted;
}

// Passes on the API's result, which is a count of bytes with 0 for failure; the typed getters such
// as GetLogPen and GetBitmap return the same.
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }

UINT CGdiObject::GetObjectType() const { return m_hObject != nullptr ? ::GetObjectType(m_hObject) : 0; }

// Uses Attach rather than Take because stock objects are shared by the system: one that cannot be
// attached must simply be left alone, not deleted.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

// ---- pens ----

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  // A constructor has no result to return, so failure is thrown; use the default constructor with
  // CreatePen to get a BOOL instead.
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen* CPen::FromHandle(HPEN hPen) { return TypedFromHandle<CPen>(hPen); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Take(*this, ::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) { return Take(*this, ::CreatePenIndirect(lpLogPen)); }

int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

// ---- brushes ----

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) { return TypedFromHandle<CBrush>(hBrush); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Take(*this, ::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
  return Take(*this, ::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Take(*this, ::CreateBrushIndirect(lpLogBrush)); }

// The system owns this brush too, so it is attached without Take's deletion on failure.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

// ---- fonts ----

CFont* CFont::FromHandle(HFONT hFont) { return TypedFromHandle<CFont>(hFont); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Take(*this, ::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  return Take(*this, ::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                   cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                   lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // The height holds tenths of a point only until CreatePointFontIndirect converts it, so 120
  // stands for 12 points.
  font.lfHeight = nPointSize;
  if (lpszFaceName != nullptr) {
    std::string_view face(lpszFaceName);
    // One place is left over so that a long name is cut and still ends in a null, which the zeroed
    // structure supplies.
    face.copy(font.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
  }
  return CreatePointFontIndirect(&font, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  LOGFONT font = *lpLogFont;
  // Without a device context the font is sized for the screen.
  int dotsPerInch = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : qor::win::GetScreenSettings().dotsPerInch;
  // Tenths of a point to a character height in pixels (negative: the em, not the cell).
  long tenths = std::labs(static_cast<long>(font.lfHeight));
  // 720 is 72 points per inch times ten, and adding 360 rounds to the nearest pixel. For 11 points
  // at 96 dots per inch, 110 * 96 + 360 = 10920, which divided by 720 gives 15, stored as -15. The
  // caller's sign does not matter, since the absolute value is used.
  font.lfHeight = -static_cast<LONG>((tenths * dotsPerInch + 360) / 720);
  return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

// ---- bitmaps ----

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return TypedFromHandle<CBitmap>(hBitmap); }

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  return Take(*this, LoadImageA(AfxGetResourceHandle(), lpszResourceName, IMAGE_BITMAP, 0, 0, 0));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  // The program's resources are tried first, so a bitmap stored there under the same number takes
  // the place of the framework's.
  if (LoadBitmap(MAKEINTRESOURCE(static_cast<WORD>(nIDResource)))) return TRUE;
  // The framework's own bitmaps, which the program's resources do not hold, come with the system's.
  if (nIDResource != AFX_IDB_CHECKLISTBOX_95) return FALSE;
  return Take(*this, LoadImageA(nullptr, MAKEINTRESOURCE(static_cast<WORD>(nIDResource)), IMAGE_BITMAP, 0, 0, 0));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Take(*this, ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Take(*this, ::CreateCompatibleBitmap(pDC != nullptr ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

// ---- regions ----

CRgn* CRgn::FromHandle(HRGN hRgn) { return TypedFromHandle<CRgn>(hRgn); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Take(*this, ::CreateRectRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Take(*this, ::CreateRectRgnIndirect(lpRect)); }

// The result is the kind of region, not a yes or no: 0 means failure, while an empty region gives
// NULLREGION, which is not 0.
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
