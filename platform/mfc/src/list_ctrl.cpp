// CListCtrl: the list view's messages as members.
#include "mfc/list_ctrl.h"

#include <vector>

#include "control_temps.h"
#include "mfc/edit.h"
#include "mfc/header_ctrl.h"
#include "mfc/image_list.h"

// Presents a list view's LVM_ messages as members; items, columns and selection stay in the
// control. The convenience overloads fill a zeroed LVCOLUMN, LVITEM or LVHITTESTINFO and pass it
// to the overload that sends the message. Selected items are walked with a POSITION that encodes
// an item index. Header, edit and image list handles returned by the control are wrapped on the
// way out, and CreateDragImage alone hands the caller a new object to own.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// A selected item's position: its index + 1, so that no position is null.
POSITION PositionOf(int index) {
  // Index 0 becomes 1 and index 4 becomes 5, while the -1 that GetNextItem gives at the end
  // becomes null and so stops the caller's loop.
  return index < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(index) + 1);
}
int IndexOf(POSITION pos) { return static_cast<int>(reinterpret_cast<INT_PTR>(pos) - 1); }

}  // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- columns ----

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  // LVCOLUMN uses one non-const pointer for both reading and writing text. Inserting only reads
  // it, so the cast does not expose the caller's string to change.
  column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  // -1 means no width was given: without LVCF_WIDTH the control ignores cx, whereas a 0 sent with
  // the flag would make a column of no width.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  // The same convention applies here, so subitem 0 can still be asked for explicitly.
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // The width travels in 16 bits. LVSCW_AUTOSIZE (-1) goes as 0xFFFF and LVSCW_AUTOSIZE_USEHEADER
  // (-2) as 0xFFFE, which the control reads as signed again.
  return static_cast<BOOL>(
      SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}

BOOL CListCtrl::GetColumnOrderArray(int* piArray, int iCount) {
  // The list view has no message that counts columns, so a negative iCount is replaced by the
  // header's item count, or by 0 without a header. piArray needs room for that many ints.
  if (iCount < 0) {
    CHeaderCtrl* header = GetHeaderCtrl();
    iCount = header != nullptr ? header->GetItemCount() : 0;
  }
  return static_cast<BOOL>(
      SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

BOOL CListCtrl::SetColumnOrderArray(int iCount, int* piArray) {
  return static_cast<BOOL>(
      SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  // The header is asked for on each call and not cached.
  return qor::mfc::HeaderFromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)));
}

// ---- items ----

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

// With LVS_OWNERDATA this sets how many virtual items the list shows; otherwise it only reserves
// memory, and GetItemCount does not change.
void CListCtrl::SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)); }

int CListCtrl::InsertItem(const LVITEM* pItem) {
  return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Only LVIF_TEXT is set, so the control ignores the zeros passed for state, image and lParam.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEM item{};
  // The mask decides which members the control reads; a value passed without its LVIF_ flag has no
  // effect.
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  // Use the returned index rather than nItem afterwards: a sorted list may place the item
  // elsewhere, and -1 reports failure.
  return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  // The caller sets mask, iItem and iSubItem first, and for text also pszText and cchTextMax.
  return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  LVITEM item{};
  item.mask = nMask;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The buffer grows until the text fits.
  for (int size = 256;; size *= 2) {
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    int copied = GetItemText(nItem, nSubItem, buffer.data(), size);
    // A copy that fills the buffer may have been cut, so it is repeated at twice the size: 300
    // characters give 255 at size 256, then 300 at size 512, which is below 511 and accepted. The
    // limit of 1 << 20 ends the loop for very long texts, which are returned as far as they were
    // copied.
    if (copied < size - 1 || size >= (1 << 20)) return CString(buffer.data());
  }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  // The item index goes in wParam, so iItem and mask can stay 0. The answer is the number of
  // characters copied, without the null.
  return static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  return static_cast<BOOL>(
      SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  // 0 stands both for a failed lookup and for an item whose stored value is 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // The value belongs to the whole item, hence subitem 0; with only LVIF_PARAM set, the null text
  // and the zeros change nothing.
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetCallbackMask() const { return static_cast<UINT>(SendMessage(LVM_GETCALLBACKMASK)); }

BOOL CListCtrl::SetCallbackMask(UINT nMask) { return static_cast<BOOL>(SendMessage(LVM_SETCALLBACKMASK, nMask)); }

// ---- states and selection ----

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  item.state = nState;
  // Only the bits in nMask change. LVIS_SELECTED in both arguments selects the item; nState 0 with
  // the same mask deselects it. An nItem of -1 applies the change to all items.
  item.stateMask = nMask;
  return SetItemState(nItem, &item);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  // The search starts after nItem and leaves it out, so -1 begins with the first item. The answer
  // is -1 when nothing matches.
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const { return PositionOf(GetNextItem(-1, LVNI_SELECTED)); }

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  // The current index must be taken before pos moves on. With items 2 and 5 selected, pos starts
  // as 3; the first call returns 2 and sets pos to 6, the second returns 5 and sets pos to null.
  // pos must not be null on entry.
  int index = IndexOf(pos);
  // The next item is fixed before the caller handles this one. Deleting item 2 inside the loop
  // would move item 5 to 4 while pos still means 5, so collect the indices first and delete from
  // the highest down.
  pos = PositionOf(GetNextItem(index, LVNI_SELECTED));
  return index;
}

int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }

int CListCtrl::SetSelectionMark(int iIndex) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
}

// Bits 12 to 15 hold the state image index, where a check box uses 1 for clear and 2 for checked:
// 0x2000 >> 12 is 2. Without check boxes the index is 0 and the answer FALSE.
BOOL CListCtrl::GetCheck(int nItem) const { return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2; }

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  // Index 1 gives 0x1000 and index 2 gives 0x2000. Clearing uses 1, because 0 would remove the box
  // image altogether.
  return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// ---- appearance ----

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  // The 0 in wParam means no mask, so the whole set of extended styles is replaced. To add one
  // style, combine it with GetExtendedStyle first. The previous set is returned.
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // A null pImageList removes the list of that type.
  HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
  // Returns the list used before, if there was one. Without LVS_SHAREIMAGELISTS the control
  // destroys its lists along with itself, so the handle must not also be left for a CImageList to
  // destroy.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(list))));
}

COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(lpsz)));
}

// ---- geometry and scrolling ----

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The rectangle is input as well as output, so null has to be caught before the write below.
  if (lpRect == nullptr) return FALSE;
  // The control reads from left which part is wanted, such as LVIR_BOUNDS or LVIR_LABEL, and then
  // overwrites it with the result.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  // Both fields carry the request: top the one-based subitem and left the area code. The answer
  // replaces them, so set them again before each call.
  ref.top = iSubItem;
  ref.left = nArea;
  return static_cast<BOOL>(
      SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(static_cast<RECT*>(&ref))));
}

BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const {
  return static_cast<BOOL>(
      SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
}

BOOL CListCtrl::GetViewRect(LPRECT lpRect) const {
  return static_cast<BOOL>(SendMessage(LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetOrigin(LPPOINT lpPoint) const {
  return static_cast<BOOL>(SendMessage(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(lpPoint)));
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info{};
  info.pt = pt;
  int index = HitTest(&info);
  // The flags are worth having even when the index is -1, since they tell on which side of the
  // client area a point fell.
  if (pFlags != nullptr) *pFlags = info.flags;
  return index;
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) {
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  // With bPartialOK TRUE, an item that is already partly visible causes no scrolling.
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

BOOL CListCtrl::Scroll(CSize size) {
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
  // Only marks the items as needing a repaint; they are drawn at the next WM_PAINT, or at once
  // after UpdateWindow.
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}

BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem))); }

BOOL CListCtrl::Arrange(UINT nCode) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, nCode)); }

// ---- finding, sorting, editing, dragging ----

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  // Like GetNextItem, the search leaves out nStart itself and takes -1 for the beginning.
  return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  // The callback receives the lParam values of two items, not their indices, followed by dwData.
  // Set each item's data before sorting, or the callback has nothing to compare.
  return static_cast<BOOL>(
      SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

CEdit* CListCtrl::EditLabel(int nItem) {
  // The control must have the focus before this is sent. The edit window is destroyed when editing
  // ends, so don't store the pointer.
  return qor::mfc::EditFromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELA, static_cast<WPARAM>(nItem))));
}

CEdit* CListCtrl::GetEditControl() const {
  return qor::mfc::EditFromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)));
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
  // lpPoint receives the starting position of the drag image's upper-left corner, in view
  // coordinates.
  auto list = reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
  if (list == nullptr) return nullptr;
  // LVM_CREATEDRAGIMAGE makes a list that the application must destroy, so it goes into an owning
  // object rather than through FromHandle. The caller deletes that object after the drag, and its
  // destructor destroys the list.
  auto* image = new CImageList;
  image->Attach(list);
  return image;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Only owner drawing is taken here; other notifications keep CWnd's handling.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
