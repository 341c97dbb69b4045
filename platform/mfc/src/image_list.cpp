// CImageList: the image list's functions as members.
#include "mfc/image_list.h"

#include "mfc/app.h"
#include "mfc/dc.h"
#include "mfc/gdi_object.h"
#include "temp_map.h"
#include "mfc/wnd.h"
#include "win/imagelist_drag.h"
#include "win/resource.h"

// Wraps an HIMAGELIST and forwards to the ImageList_ functions. An object takes ownership of a
// list through Create or Attach, gives it up through Detach, and otherwise destroys it in
// DeleteImageList, which the destructor also calls. FromHandle serves handles that belong to
// others: its wrappers come from a map kept per thread. Of the drag functions only BeginDrag uses
// the object's list; the others act on the drag already in progress.
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// Drops the handle without destroying the list, so that the wrapper's destructor finds nothing to
// delete and the real owner keeps its list.
void ForgetList(CImageList& list) { list.m_hImageList = nullptr; }

qor::mfc::TempMap<HIMAGELIST, CImageList>& TemporaryLists() {
  // Each thread builds its own map on first use, so wrappers are not shared between threads and
  // need no lock here.
  thread_local qor::mfc::TempMap<HIMAGELIST, CImageList> map(&ForgetList);
  return map;
}

HBITMAP BitmapOf(const CBitmap* bitmap) {
  return bitmap != nullptr ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  if (hImageList == nullptr) return nullptr;
  // The lambda stores the handle directly in a new wrapper; it supplies the object for a handle
  // that needs one.
  return TemporaryLists().Get(hImageList, [hImageList] {
    auto list = std::make_unique<CImageList>();
    list->m_hImageList = hImageList;
    return list;
  });
}

// Affects the calling thread's map only. Don't keep pointers from FromHandle beyond this call.
void CImageList::DeleteTempMap() { TemporaryLists().Clear(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // Refusing a second handle keeps the list already held from being lost without a destroy.
  if (hImageList == nullptr || m_hImageList != nullptr) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  // Detach empties the member before the list is destroyed, so a second call, or the destructor
  // later, returns FALSE instead of destroying it twice.
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  if (m_hImageList != nullptr) return FALSE;
  // A failed ImageList_Create gives null, which Attach turns into FALSE.
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  if (m_hImageList != nullptr) return FALSE;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmapID)) return FALSE;
  BITMAP info{};
  // Testing cx here also protects the division by cx below.
  if (!bitmap.GetBitmap(&info) || cx <= 0) return FALSE;
  UINT flags = ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0);
  // The bitmap is a strip of images cx wide: 64 pixels with cx 16 gives an initial size of 4, each
  // as high as the bitmap.
  if (!Create(cx, info.bmHeight, flags, info.bmWidth / cx, nGrow)) return FALSE;
  int first = crMask != CLR_NONE ? Add(&bitmap, crMask) : Add(&bitmap, static_cast<CBitmap*>(nullptr));
  // Add reports failure as -1. Deleting the new list leaves the object empty, so Create can be
  // tried again.
  if (first < 0) {
    DeleteImageList();
    return FALSE;
  }
  return TRUE;
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

BOOL CImageList::GetImageSize(CSize* pSize) const {
  int width = 0;
  int height = 0;
  // On failure *pSize keeps its old value.
  if (!ImageList_GetIconSize(m_hImageList, &width, &height)) return FALSE;
  *pSize = CSize(width, height);
  return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }

// An nImage of -1 appends the icon instead of replacing an image.
int CImageList::Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }

COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }

COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
  return ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot) {
  return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
  // The point is relative to the window's upper-left corner, not its client area; a null window
  // means the desktop.
  return ImageList_DragEnter(pWndLock != nullptr ? pWndLock->GetSafeHwnd() : nullptr, point.x, point.y);
}

BOOL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }

BOOL CImageList::DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }

BOOL CImageList::DragLeave(CWnd* pWndLock) {
  return ImageList_DragLeave(pWndLock != nullptr ? pWndLock->GetSafeHwnd() : nullptr);
}

void CImageList::EndDrag() { ImageList_EndDrag(); }
