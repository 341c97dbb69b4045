/*
 * Turns the list port's calls into list view messages, sent synchronously, and keeps no state but
 * the window handle. The numbers of rows and columns are asked of the view each time, so additions
 * land at the end whatever it holds. FillListInto clears the view, adds the columns, then fills
 * cells by the row index that AddRow returned.
 */
#include "window_list.h"

#include "win/user.h"
#include "win/window.h"
#include "window_class.h"

namespace qor::itemdb {
namespace {

LRESULT Send(HWND view, UINT message, WPARAM wParam, const void* record) {
  return SendMessageA(view, message, wParam, reinterpret_cast<LPARAM>(record));
}

}  // namespace

bool WindowList::IsListView(HWND window) { return IsWindowOfClass(window, WC_LISTVIEWA); }

void WindowList::Clear() {
  Send(view_, LVM_DELETEALLITEMS, 0, nullptr);
  // The view refuses to delete a column once there is none left.
  for (int left = ColumnCount(); left > 0; --left) {
    if (Send(view_, LVM_DELETECOLUMN, 0, nullptr) == FALSE) break;
  }
}

// Asks for index 0, 1, 2 and so on until the view refuses one: with four columns the request for
// index 4 fails and 4 is returned.
int WindowList::ColumnCount() {
  int count = 0;
  for (;;) {
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    if (Send(view_, LVM_GETCOLUMNA, static_cast<WPARAM>(count), &column) == FALSE) return count;
    ++count;
  }
}

void WindowList::AddColumn(const std::string& title, int width) {
  std::string text = title;
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  column.pszText = text.data();
  int at = ColumnCount();
  column.iSubItem = at;
  Send(view_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), &column);
}

int WindowList::AddRow(const std::string& text, int image, LPARAM data) {
  // pszText is not const, so the view gets a writable copy that lives until the send returns.
  std::string label = text;
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = static_cast<int>(Send(view_, LVM_GETITEMCOUNT, 0, nullptr));
  item.pszText = label.data();
  item.iImage = image < 0 ? I_IMAGENONE : image;
  item.lParam = data;
  return static_cast<int>(Send(view_, LVM_INSERTITEMA, 0, &item));
}

void WindowList::SetCell(int row, int column, const std::string& text) {
  if (row < 0) return;  // the row could not be added
  std::string cell = text;
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = cell.data();
  Send(view_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), &item);
}

}  // namespace qor::itemdb
