// CCheckListBox: an owner-drawn list box with a check box in each entry.
#include "mfc/check_list_box.h"

#include <algorithm>
#include <string>

#include "win/control_button.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/rect.h"

// Gives each list entry a check state, an enabled flag and a data word of the program's own. The
// list box stores one word per entry, so that word points to a record owned by records_, and
// GetItemData and SetItemData hide this from the program. Records are made on the first change,
// and an entry without one reads as unchecked and enabled. Mouse clicks and Space meet in
// UserToggle, which stores the new state through SetCheck and then tells the parent; DrawItem
// paints from the same records.
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr int kDefaultHeight = 13;

}  // namespace

CCheckListBox::CCheckListBox() : style_(BS_AUTOCHECKBOX) {}

CCheckListBox::~CCheckListBox() = default;

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The fixed and variable owner-draw styles exclude each other, so one is cleared as the other is
  // set. The list must keep the strings because DrawItem reads them back with GetText.
  dwStyle = (dwStyle & ~LBS_OWNERDRAWVARIABLE) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CCheckListBox::SetCheckStyle(UINT nStyle) {
  // Other button styles are ignored and the current one stays.
  if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_3STATE || nStyle == BS_AUTO3STATE) {
    style_ = nStyle;
  }
}

UINT CCheckListBox::GetCheckStyle() const { return style_; }

CCheckListBox::CheckData* CCheckListBox::DataOf(int nIndex, bool make) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  auto word = CListBox::GetItemData(nIndex);
  // The word is only compared with known record addresses and not dereferenced, since it may be a
  // plain number set by the program.
  auto at = records_.find(reinterpret_cast<const CheckData*>(word));
  if (at != records_.end()) return at->second.get();
  if (!make) return nullptr;
  auto record = std::make_unique<CheckData>();
  record->data = word;  // a data word the entry had before (set through CListBox) stays the program's
  CheckData* raw = record.get();
  records_.emplace(raw, std::move(record));
  // The base class is named because this class's own SetItemData would come back into DataOf. The
  // record is already in the map here, so a lookup of the new word finds it.
  const_cast<CCheckListBox*>(this)->CListBox::SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(raw));
  return raw;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
  CheckData* data = DataOf(nIndex, true);
  if (data == nullptr) return;
  bool threeState = style_ == BS_3STATE || style_ == BS_AUTO3STATE;
  // A check of 2 stays 2 in the three-state styles and becomes 1 in the others; any other nonzero
  // number becomes 1.
  data->check = nCheck == 2 && threeState ? 2 : (nCheck != 0 ? 1 : 0);
  CRect rect;
  if (GetItemRect(nIndex, &rect) != LB_ERR) InvalidateRect(&rect);
}

int CCheckListBox::GetCheck(int nIndex) const {
  const CheckData* data = DataOf(nIndex, false);
  return data != nullptr ? data->check : 0;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
  // A disabled entry refuses the user's toggles, but SetCheck can still change it.
  if (CheckData* data = DataOf(nIndex, true)) data->enabled = bEnabled;
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
  const CheckData* data = DataOf(nIndex, false);
  // An entry without a record counts as enabled, an index outside the list does not.
  return data != nullptr ? data->enabled : (nIndex >= 0 && nIndex < GetCount());
}

DWORD_PTR CCheckListBox::GetItemData(int nIndex) const {
  const CheckData* data = DataOf(nIndex, false);
  if (data != nullptr) return data->data;
  return nIndex >= 0 && nIndex < GetCount() ? CListBox::GetItemData(nIndex) : static_cast<DWORD_PTR>(LB_ERR);
}

int CCheckListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  CheckData* data = DataOf(nIndex, true);
  if (data == nullptr) return LB_ERR;
  data->data = dwItemData;
  return 0;
}

void* CCheckListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }

int CCheckListBox::SetItemDataPtr(int nIndex, void* pData) {
  return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CCheckListBox::CheckWidth() const {
  // The box column is as wide as a row is high, which is the area where a click toggles.
  int height = GetItemHeight(0);
  return height > 0 && height != LB_ERR ? height : kDefaultHeight;
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT item) {
  // In an empty list that has the focus the item number is -1, and there is no entry to draw.
  if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
  HDC dc = item->hDC;
  RECT row = item->rcItem;
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int index = static_cast<int>(item->itemID);
  // A row 16 high gives a box of 12 with a margin of 2 on each side; a very low row still gets a
  // box of 4.
  int size = std::max(4, static_cast<int>(row.bottom - row.top) - 4);
  RECT box{row.left + 2, row.top + 2, row.left + 2 + size, row.top + 2 + size};
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int check = GetCheck(index);
  // The third state is a gray square inside the frame, the checked state a tick of two lines.
  if (check == 2) {
    RECT inner = box;
    InflateRect(&inner, -2, -2);
    FillRect(dc, &inner, GetSysColorBrush(COLOR_GRAYTEXT));
  } else if (check == 1) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, box.left + 2, (box.top + box.bottom) / 2, nullptr);
    LineTo(dc, box.left + size / 2, box.bottom - 3);
    LineTo(dc, box.right - 2, box.top + 2);
    // The device context is borrowed, so its former pen goes back.
    SelectObject(dc, pen);
  }
  CString text;
  GetText(index, text);
  RECT label{box.right + 3, row.top, row.right, row.bottom};
  SetBkMode(dc, TRANSPARENT);
  bool enabled = IsEnabled(index) && IsWindowEnabled();
  // Gray for a disabled entry or list takes precedence over the highlight color.
  SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  std::string shown = static_cast<const char*>(text);
  if (!shown.empty()) {
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
  // Raises a small height to 13 and leaves a larger one as it is.
  if (item != nullptr) item->itemHeight = std::max<UINT>(item->itemHeight, kDefaultHeight);
}

void CCheckListBox::DeleteItem(LPDELETEITEMSTRUCT item) {
  if (item == nullptr) return;
  // The word serves only as a key, so an entry that never got a record erases nothing.
  records_.erase(reinterpret_cast<const CheckData*>(item->itemData));
}

void CCheckListBox::ClickCheck(CPoint point) {
  if (point.x < 0 || point.x >= CheckWidth()) return;
  BOOL outside = FALSE;
  int index = static_cast<int>(ItemFromPoint(point, outside));
  if (outside) return;
  UserToggle(index);
}

void CCheckListBox::UserToggle(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount() || !IsEnabled(nIndex)) return;
  int check = GetCheck(nIndex);
  int next = check;
  // Only the automatic styles change by themselves: 0 and 1 alternate, or 0, 1, 2 and 0 follow
  // each other. With the other two styles next stays equal to check, and the parent is not told.
  if (style_ == BS_AUTOCHECKBOX) next = check != 0 ? 0 : 1;
  if (style_ == BS_AUTO3STATE) next = (check + 1) % 3;
  if (next == check) return;
  SetCheck(nIndex, next);
  CWnd* parent = GetParent();
  if (parent != nullptr) {
    // The state is stored before the message goes out, so the parent's handler reads the new value
    // from GetCheck.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CLBN_CHKCHANGE),
                        reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  // Selecting an entry can run the program's handlers, which may destroy the window. The handle is
  // copied beforehand and tested before the click is used.
  HWND self = m_hWnd;
  CListBox::OnLButtonDown(nFlags, point);  // the list box selects the entry first
  if (::IsWindow(self)) ClickCheck(point);
}

void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  HWND self = m_hWnd;
  // The second press of a fast pair arrives as a double click, so it toggles as well; otherwise
  // every other quick click would be lost.
  CListBox::OnLButtonDblClk(nFlags, point);
  if (::IsWindow(self)) ClickCheck(point);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE) {
    // Space acts on the entry with the caret, and the list box does not see the key.
    UserToggle(static_cast<int>(SendMessage(LB_GETCARETINDEX)));
    return;
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCheckListBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == ' ') return;  // Space checks; it selects no entry by its text
  CListBox::OnChar(nChar, nRepCnt, nFlags);
}
