// CImageList: the framework's object for an image list of the common controls (win/imagelist.h).
//
// Ownership: the object owns the list it made (Create) or was given (Attach) and destroys it when destroyed or by
// DeleteImageList; Detach gives it back. Bitmaps and icons given to Add and Replace are copied and stay the
// caller's. FromHandle answers a temporary object of the calling thread that owns nothing (freed with the
// thread's other temporary objects, AfxDeleteTempMaps).
//
// The drag members are the platform's image-list drag (win/imagelist_drag.h): one drag per process, so all but
// BeginDrag are static; points are relative to the locked window's top-left corner.
//
// Not done here: what the platform's image lists do not do (win/imagelist.h): Remove, overlays, the drag cursor
// image, reading and writing lists to archives.
#pragma once

#include "mfc/geometry.h"
#include "mfc/object.h"
#include "win/imagelist.h"
#include "win/types.h"

class CBitmap;
class CDC;
class CWnd;

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

 public:
  CImageList() = default;
  ~CImageList() override;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: the framework's implicit conversion

  static CImageList* FromHandle(HIMAGELIST hImageList);
  // Frees the calling thread's temporary image-list objects.
  static void DeleteTempMap();
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  // FALSE when the object already holds a list or the list cannot be made.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // From a bitmap resource of the current resource handle, cut into images cx pixels wide; pixels of crMask
  // become transparent (CLR_NONE: no mask).
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

  int GetImageCount() const;
  BOOL GetImageSize(CSize* pSize) const;
  // Answer the index of the first image added, -1 on failure.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  // nImage -1 appends.
  int Replace(int nImage, HICON hIcon);
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);

  // Begins dragging image nImage of this list with its hot spot at ptHotSpot of the image; FALSE while a drag runs.
  BOOL BeginDrag(int nImage, CPoint ptHotSpot);
  // Locks the drag to the window (null: the desktop) and shows the image at the point.
  static BOOL DragEnter(CWnd* pWndLock, CPoint point);
  static BOOL DragMove(CPoint pt);
  static BOOL DragShowNolock(BOOL bShow);
  static BOOL DragLeave(CWnd* pWndLock);
  static void EndDrag();
};
