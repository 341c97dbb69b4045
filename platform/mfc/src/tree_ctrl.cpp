// CTreeCtrl: the tree view's messages as members.
#include "mfc/tree_ctrl.h"

#include <cstring>
#include <vector>

#include "control_temps.h"
#include "mfc/edit.h"
#include "mfc/image_list.h"

// Wraps the Win32 tree view: members turn their arguments into one TVM_ message and cast the
// answer back, so the items live in the control and nothing is cached here. The field-by-field
// setters funnel into the long SetItem, and the short InsertItem forms into the long one, where
// the mask decides which arguments count. Reading goes through GetItem, walking through
// GetNextItem and selecting through Select.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Item handles travel in the LPARAM of most messages; TVM_GETITEMSTATE is the exception and takes
// its item in the WPARAM.
LPARAM ItemParam(HTREEITEM hItem) { return reinterpret_cast<LPARAM>(hItem); }

}  // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// ---- items ----

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

// The control reads just the fields named in nMask, so the zeros passed by the shorter overloads
// are ignored, not stored. An argument whose bit is missing from nMask is silently dropped.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT in{};
  in.hParent = hParent;
  in.hInsertAfter = hInsertAfter;
  in.item.mask = nMask;
  // The cast only satisfies the structure's type, which also serves for reading; on insertion the
  // control does not write to the text.
  in.item.pszText = const_cast<LPTSTR>(lpszItem);
  in.item.iImage = nImage;
  in.item.iSelectedImage = nSelectedImage;
  in.item.state = nState;
  in.item.stateMask = nStateMask;
  in.item.lParam = lParam;
  return InsertItem(&in);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, ItemParam(hItem)));
}

// Deleting the special TVI_ROOT handle makes the control remove the whole tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
  return static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Changes only what nMask names, which lets SetItemText, SetItemData, SetItemImage and
// SetItemState pass zeros for the rest without wiping the item's other attributes.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEM item{};
  item.mask = nMask;
  item.hItem = hItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

// The message does not report a text's full length, so a buffer that comes back full is taken as
// cut off and the read is repeated with twice the size. A text of 300 characters fills the first
// buffer with 255, which is not below 255; the second holds 512, and 300 is below 511, so it is
// returned. A text of exactly 255 characters also costs a second read.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  for (int size = 256;; size *= 2) {
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    // A failed read looks the same to the caller as an item with an empty text.
    if (!GetItem(&item)) return CString();
    // The upper limit ends the loop: at 1,048,576 bytes the text is returned even if it was cut.
    if (std::strlen(buffer.data()) < static_cast<size_t>(size - 1) || size >= (1 << 20)) return CString(buffer.data());
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM item{};
  item.mask = TVIF_PARAM;
  item.hItem = hItem;
  // Zero means either a failed read or a stored zero; a caller that must tell them apart needs
  // GetItem.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM item{};
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = hItem;
  // On failure both output references keep the values the caller gave them.
  if (!GetItem(&item)) return FALSE;
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
}

// Only the bits set in nStateMask change; bits of nState outside it have no effect.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

// Reads the item's own children flag, which can be set before any child has been inserted, so
// GetChildItem may still return null after a TRUE here.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM item{};
  item.mask = TVIF_CHILDREN;
  item.hItem = hItem;
  return GetItem(&item) && item.cChildren != 0;
}

// The state image index sits in bits 12 to 15 of the state. A checked item has index 2, so 0x2000
// shifted right by 12 gives 2; index 1 is unchecked and 0 means no check box, and both read as
// FALSE.
BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2; }

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  // The macro shifts the index left by 12, so checking writes 0x2000 and unchecking 0x1000, the
  // values GetCheck takes apart.
  return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

// ---- walking ----

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  // Null comes back when there is no item in the asked direction, which is what ends a loop over
  // siblings or parents.
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, ItemParam(hItem)));
}

// The relations that start from the control itself, such as root, first visible, caret and drop
// highlight, need no item and pass null.
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

// ---- expanding and selecting ----

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, ItemParam(hItem)));
}

// The code picks what the item becomes: the selection, the drop highlight or the top visible line.
// A null item with TVGN_CARET or TVGN_DROPHILITE clears that mark.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, ItemParam(hItem)));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, ItemParam(hItem)));
}

// ---- geometry and appearance ----

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  if (lpRect == nullptr) return FALSE;
  // Copying bytes avoids storing a handle through a RECT pointer, whose type and alignment differ.
  // In a 64-bit build the handle covers left and top.
  std::memcpy(lpRect, &hItem, sizeof hItem);  // the item travels in the rectangle
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly),
                                       reinterpret_cast<LPARAM>(lpRect)));
}

// The point is in the tree's client coordinates. The flags are written even when no item is hit,
// since they then tell where the point lies, and pFlags may be null.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO info{};
  info.pt = pt;
  HTREEITEM item = HitTest(&info);
  if (pFlags != nullptr) *pFlags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
  // Going through WORD stops a negative height from being sign-extended into the WPARAM: -1 is
  // sent as 0xFFFF. The answer is the previous height.
  return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<WORD>(cyHeight))));
}

COLORREF CTreeCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, clr)); }
COLORREF CTreeCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR)); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, clr)); }

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

// A null pImageList takes the control's list away. The return value stands for the list that was
// set before, which the control does not destroy.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), reinterpret_cast<LPARAM>(list))));
}

// ---- sorting, editing, dragging ----

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
  return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, ItemParam(hItem)));
}

// The control starts editing only if it has the TVS_EDITLABELS style and the focus.
CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  return qor::mfc::EditFromHandle(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, ItemParam(hItem))));
}

CEdit* CTreeCtrl::GetEditControl() const {
  return qor::mfc::EditFromHandle(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL)));
}

// The control makes a new image list for each call. The returned object is allocated here and
// belongs to the caller, who must delete it.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem) {
  auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, ItemParam(hItem)));
  if (list == nullptr) return nullptr;
  auto* image = new CImageList;
  image->Attach(list);
  return image;
}
