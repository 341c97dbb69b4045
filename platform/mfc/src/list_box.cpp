// CListBox: the list box's messages as members, and owner drawing.
#include "mfc/list_box.h"

#include "owner_draw.h"

// Sends the LB_ message for each list box operation and casts the result, keeping no copy of the
// items. Failures mostly come back as the control's own negative codes, LB_ERR (-1) and
// LB_ERRSPACE (-2), which callers must test for. The CString form of GetText builds on GetTextLen
// and the buffer form. Owner-draw messages come in through OnChildNotify and are offered to the
// four handlers near the end, whose default bodies do nothing or answer 0.
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

LPARAM Text(LPCTSTR text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Returns the new item's index. In a box with LBS_SORT that is the sorted place, not necessarily
// the end.
int CListBox::AddString(LPCTSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(lpszItem))); }
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
  // Index -1 appends, and unlike LB_ADDSTRING this message does not sort, even with LBS_SORT.
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(lpszItem)));
}
// The answer is the number of items left, not the deleted index.
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
  // The caller's buffer must hold GetTextLen characters plus the terminating null; the message
  // carries no size to limit the copy.
  return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int length = GetTextLen(nIndex);
  // A bad index makes the length LB_ERR, so the string is emptied before a negative size can reach
  // GetBuffer.
  if (length < 0) {
    rString.Empty();
    return;
  }
  int copied = GetText(nIndex, rString.GetBuffer(length));
  // A failed read counts as 0 characters, which leaves an empty string instead of passing a
  // negative length to ReleaseBuffer.
  rString.ReleaseBuffer(copied < 0 ? 0 : copied);
}

int CListBox::GetTextLen(int nIndex) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
// Passing -1 clears the selection, and the control then answers LB_ERR although nothing went
// wrong.
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
int CListBox::GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
int CListBox::SetSel(int nIndex, BOOL bSelect) {
  // This message takes the flag in wParam and the index in lParam, the reverse of its neighbours.
  // It is for multiple-selection boxes, where index -1 means all items.
  return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
  // Matches by prefix, starting after nStartAfter and wrapping round to the top; -1 searches from
  // the first item. FindStringExact needs the whole text to match, and SelectString also selects
  // what it finds.
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(lpszItem)));
}
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  // LB_ERR becomes a DWORD_PTR with all bits set, so it looks the same as an item storing that
  // value.
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  auto answer = static_cast<DWORD>(
      SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
  // The high word tells whether the point lies outside the client area and the low word holds the
  // nearest item: 0x00010003 gives bOutside TRUE and index 3.
  bOutside = HIWORD(answer) != 0 ? TRUE : FALSE;
  return LOWORD(answer);
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  // The height travels in the low word. nIndex counts only with LBS_OWNERDRAWVARIABLE; otherwise
  // it must be 0 and the height applies to all items.
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0)));
}
int CListBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

void CListBox::SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(cxWidth), 0); }

int CListBox::InitStorage(int nItems, UINT nBytes) {
  // Only reserves memory ahead of a large fill; nBytes is the total for the strings of all nItems,
  // and no item is added.
  return static_cast<int>(SendMessage(LB_INITSTORAGE, static_cast<WPARAM>(nItems), static_cast<LPARAM>(nBytes)));
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means equal, so an owner-drawn sorted box without strings gets no meaningful order until this
// is replaced.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Messages that OfferOwnerDraw does not take go on to CWnd.
  if (qor::mfc::OfferOwnerDraw(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
