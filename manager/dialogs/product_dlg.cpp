/*
 * Shows one product record in a resizable dialog and writes it back on OK. OnInitDialog first
 * fills the lists and builds the table's columns from the code lists, because LoadRecord can then
 * only select entries and fill cells that exist. List lines carry the id of their code entry as
 * item data, and these ids, not the line positions, go to and from the database. The size fields
 * recorded at the end of OnInitDialog switch on the layout work in OnSize and the lower limit in
 * OnGetMinMaxInfo. OnContextMenu leaves the place of the click in members, from which OnInsertRow
 * finds its row.
 */
#include "product_dlg.h"

#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "db_doc.h"
#include "dialog_icon.h"
#include "manager_app.h"
#include "mfc/data_exchange.h"
#include "mfc/menu.h"
#include "manager_key.h"
#include "product_rules.h"
#include "refusal_words.h"
#include "settings_not_written.h"
#include "waiting_database.h"
#include "win/ole.h"
#include "win/registry.h"
#include "window_settings.h"

namespace {

constexpr UINT kTemplate = 146;
constexpr int kMqueList = 1073;
constexpr int kTable = 1074;
constexpr int kAmount = 1064;
constexpr int kUnits = 1061;
constexpr int kDate = 1059;
constexpr int kAmountLabel = 1077;
constexpr int kUnitLabel = 1078;
constexpr int kHelpButton = 9;
// The price editor is no part of the template but created in OnInitDialog, so it gets its id here.
constexpr UINT kTablePriceId = 1000;
constexpr UINT kInsertRow = 32820;
constexpr UINT kDeleteRow = 1071;
constexpr UINT kTableMenu = 132;
constexpr int kTableSubMenu = 4;

constexpr UINT kNoneEntry = 61247;
constexpr UINT kNewRowText = 61248;
constexpr UINT kMissingText = 61255;
constexpr UINT kStoreCaption = 61263;
constexpr UINT kCheckCaption = 61265;
constexpr UINT kTooLongText = 61274;
constexpr UINT kDateTakenText = 61278;
constexpr UINT kStoreFailedText = 61235;
constexpr UINT kManagerKey = 61259;
constexpr const char* kPlacementValue = "ProductDlgPos";

// Context of AddUnitEntry: the list to fill and the group an entry must belong to.
struct UnitFill {
  CComboBox* combo;
  int group;
};

// Context of AddSqueColumn; index is the position of the next column and moves on with each one
// inserted.
struct ColumnFill {
  GridListCtrl* table;
  int index;
};

// Appends the value low byte first: 44 becomes 2C 00 00 00. The cast to unsigned lets negative
// coordinates through bit by bit, so -1 becomes four bytes FF.
void PutLe32(std::vector<BYTE>& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

std::string ManagerKeyPath() {
  CString path;
  path.LoadString(kManagerKey);
  return static_cast<LPCTSTR>(path);
}

}  // namespace

IMPLEMENT_DYNAMIC(ProductDlg, CDialog)

BEGIN_MESSAGE_MAP(ProductDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(kInsertRow, &ProductDlg::OnInsertRow)
  ON_COMMAND(kDeleteRow, &ProductDlg::OnDeleteRow)
  ON_BN_CLICKED(kHelpButton, &ProductDlg::OnHelpButton)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ProductDlg::ProductDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {
  m_amount.m_options = qor::manager::kNumericPrice;
  m_tablePrice.m_options = qor::manager::kNumericPrice;
}

void ProductDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMqueList, m_mque);
  DDX_Control(pDX, kTable, m_table);
  DDX_Control(pDX, kAmount, m_amount);
  DDX_Control(pDX, kUnits, m_units);
  DDX_Control(pDX, kDate, m_date);
}

int ProductDlg::AddUnitEntry(const ItemCodeEntry* entry, void* context) {
  auto* fill = static_cast<UnitFill*>(context);
  // An entry of another group is skipped with 1, so the enumeration goes on; 0 is kept for a
  // failed insertion.
  if (!qor::manager::InUnitGroup(entry->number, fill->group)) return 1;
  const int at = fill->combo->AddString(entry->code != nullptr ? entry->code : "");
  if (at < 0) return 0;
  // OnOK stores this id and SelectByData searches for it.
  fill->combo->SetItemData(at, static_cast<DWORD_PTR>(entry->id));
  return 1;
}

int ProductDlg::AddMqueEntry(const ItemCodeEntry* entry, void* combo) {
  auto* list = static_cast<CComboBox*>(combo);
  // A line reads as code and text together, such as "A1 (Steel)"; a null part counts as empty.
  const std::string text = std::string(entry->code != nullptr ? entry->code : "") + " (" +
                           (entry->text != nullptr ? entry->text : "") + ")";
  const int at = list->AddString(text.c_str());
  if (at < 0) return 0;
  list->SetItemData(at, static_cast<DWORD_PTR>(entry->id));
  return 1;
}

int ProductDlg::AddSqueColumn(const ItemCodeEntry* entry, void* context) {
  auto* fill = static_cast<ColumnFill*>(context);
  GridColumnRecord record;
  record.column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  // The third column is the one that gets the price editor, so its figures are aligned to the
  // right.
  record.column.fmt = fill->index == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
  record.column.cx = 80;
  record.column.pszText = const_cast<char*>(entry->code != nullptr ? entry->code : "");
  record.column.iSubItem = fill->index;
  record.type = kGridCombo;
  if (fill->table->InsertColumn(fill->index, record) < 0) return 0;
  ++fill->index;
  return 1;
}

BOOL ProductDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return FALSE;
  ItemRecordset* database = m_pDocument->m_pDatabase;
  if (m_pDocument->m_readOnly) GetDlgItem(IDOK)->EnableWindow(FALSE);
  CString none;
  none.LoadString(kNoneEntry);
  // Item data 0 marks the none entry; OnContextMenu recognises it by this value.
  m_mque.SetItemData(m_mque.AddString(none), 0);

  int type = 0;
  // The item's type decides which units are offered, so it must be read before the unit list is
  // filled.
  if (database->GoToRecord(m_pDocument->m_currentRecord) != 0 || database->GetType(&type) != 0) return FALSE;
  UnitFill units{&m_units, qor::manager::UnitGroup(type)};
  ColumnFill columns{&m_table, 0};
  // The columns have to be in place before LoadTable runs, as it drops cells beyond the column
  // count.
  if (database->EnumerateCodeList("MJ", &AddUnitEntry, &units, 0) != 0 ||
      database->EnumerateCodeList("MQUE", &AddMqueEntry, &m_mque, 1) != 0 ||
      database->EnumerateCodeList("SQUE", &AddSqueColumn, &columns, 1) != 0) {
    return FALSE;
  }
  if (m_tablePrice.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 0, 0), this, kTablePriceId)) {
    m_table.SetColumnEditor(2, &m_tablePrice, FALSE);
  }

  if (m_productRecord == 0) {
    m_amount.SetWindowText("0");
    m_units.SetCurSel(0);
    m_mque.SetCurSel(0);
  } else if (!LoadRecord(database)) {
    return FALSE;
  }

  CRect window;
  GetWindowRect(&window);
  // Measured before RestorePlacement, so the lower limit is the starting size and not the one
  // restored from an earlier session.
  m_minWidth = window.Width();
  m_minHeight = window.Height();
  CRect client;
  GetClientRect(&client);
  // OnSize is told client sizes, so the client area is recorded, not the window. This too must
  // come before RestorePlacement: the resize it causes is laid out as the difference from these
  // values.
  m_lastWidth = client.Width();
  m_lastHeight = client.Height();
  m_widths[0] = WidthOf(kAmount);
  m_widths[1] = WidthOf(kUnits);
  m_widths[2] = WidthOf(kDate);
  RestorePlacement();
  return TRUE;
}

bool ProductDlg::LoadRecord(ItemRecordset* database) {
  int mque = 0;
  int unit = 0;
  double amount = 0;
  BSTR table = nullptr;
  ItemProductDate date{};
  const bool read = database->GoToProduct(m_productRecord) == 0 && database->GetProductMque(&mque) == 0 &&
                    database->GetProductTable(&table) == 0 && database->GetProductDate(&date) == 0 &&
                    database->GetProductAmount(&amount) == 0 && database->GetProductUnit(&unit) == 0;
  // Taken before the result is tested, so a text already fetched is dealt with when a later call
  // failed.
  const std::string text = qor::manager::TakeBstr(table);
  if (!read) return false;
  char shown[64];
  // Two decimals are always shown, so 12.5 appears as "12.50"; snprintf cuts a text too long for
  // the buffer instead of writing past it.
  std::snprintf(shown, sizeof shown, "%.2f", amount);
  m_amount.SetWindowText(shown);
  SelectByData(m_units, unit);
  SelectByData(m_mque, mque);
  LoadTable(text);
  SYSTEMTIME time{};
  // A record without a usable date leaves the date control as it was created.
  if (date.status == 0 && VariantTimeToSystemTime(date.date, &time)) m_date.SetTime(&time);
  return true;
}

void ProductDlg::SelectByData(CComboBox& combo, int data) {
  for (int i = 0; i < combo.GetCount(); ++i) {
    if (static_cast<int>(combo.GetItemData(i)) == data) {
      combo.SetCurSel(i);
      return;
    }
  }
  // An id no longer in the list falls back to the first line, which for m_mque was added as the
  // none entry.
  combo.SetCurSel(0);
}

void ProductDlg::LoadTable(const std::string& text) {
  const int columns = m_table.GetColumnCount();
  for (const auto& cells : qor::manager::ReadProductTable(text)) {
    // The first cell is the row's own text and the others are its sub-items, which is why the loop
    // below starts at 1. A row without cells still takes its place in the table.
    const int row = m_table.InsertItem(m_table.GetItemCount(), cells.empty() ? "" : cells[0].c_str());
    if (row < 0) continue;
    for (size_t c = 1; c < cells.size() && static_cast<int>(c) < columns; ++c) {
      m_table.SetItemText(row, static_cast<int>(c), cells[c].c_str());
    }
  }
}

// Screen coordinates serve here, since only the width is used; a control that does not exist
// counts as 0.
int ProductDlg::WidthOf(int id) const {
  CWnd* control = GetDlgItem(id);
  if (control == nullptr) return 0;
  CRect rect;
  control->GetWindowRect(&rect);
  return rect.Width();
}

void ProductDlg::RestorePlacement() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ManagerKeyPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  // A placement another program or a damaged registry file left that the dialog cannot take reads as none.
  const std::optional<WINDOWPLACEMENT> placement = qor::manager::ReadProductDlgPos(key);
  RegCloseKey(key);
  if (placement) ::SetWindowPlacement(m_hWnd, &*placement);
}

// Writes the fields of WINDOWPLACEMENT in their order in the structure, each as four bytes:
// length, flags, show command, two points and a rectangle make 11 values, or 44 bytes. The order
// must stay as it is for stored placements to remain readable.
void ProductDlg::StorePlacement() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(m_hWnd, &placement)) return;
  if (IsZoomed()) placement.showCmd = SW_SHOWMAXIMIZED;
  std::vector<BYTE> bytes;
  PutLe32(bytes, static_cast<std::int32_t>(qor::manager::kProductDlgPosSize));
  PutLe32(bytes, static_cast<std::int32_t>(placement.flags));
  PutLe32(bytes, static_cast<std::int32_t>(placement.showCmd));
  PutLe32(bytes, placement.ptMinPosition.x);
  PutLe32(bytes, placement.ptMinPosition.y);
  PutLe32(bytes, placement.ptMaxPosition.x);
  PutLe32(bytes, placement.ptMaxPosition.y);
  PutLe32(bytes, placement.rcNormalPosition.left);
  PutLe32(bytes, placement.rcNormalPosition.top);
  PutLe32(bytes, placement.rcNormalPosition.right);
  PutLe32(bytes, placement.rcNormalPosition.bottom);
  if (!qor::manager::WriteManagerValue(kPlacementValue, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()))) {
    qor::manager::SettingNotWritten(*this);
  }
}

void ProductDlg::OnOK() {
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return;
  ItemRecordset* database = m_pDocument->m_pDatabase;
  // Comes before the checks, so the placement is kept even when the OK is then refused.
  StorePlacement();
  SYSTEMTIME time{};
  const bool dated = m_date.GetTime(&time) == GDT_VALID;
  ItemProductDate date{};
  // The date counts as missing until the conversion below has succeeded.
  date.status = 1;
  if (dated && SystemTimeToVariantTime(&time, &date.date)) date.status = 0;
  // The user who stops waiting for a file another program holds keeps the dialog with the record as edited, and
  // the database as it was.
  const std::optional<bool> taken =
      dated ? qor::manager::DateTaken(database, m_productCode, m_item, m_productRecord, date) : false;
  if (!taken) return;
  // Without a date no search was made and the value is false; the check further down then refuses
  // the missing date.
  if (*taken) {
    ShowManagerMessage(kCheckCaption, kDateTakenText, MB_ICONEXCLAMATION);
    return;
  }
  CString amountText;
  m_amount.GetWindowText(amountText);
  const double amount = qor::manager::NumericTextValue(static_cast<LPCTSTR>(amountText));
  const int unit = m_units.GetCurSel();
  const int mque = m_mque.GetCurSel();
  // GetCurSel gives a negative index when nothing is selected, and that must not reach GetItemData
  // below.
  if (unit < 0 || mque < 0 || !dated) {
    ShowManagerMessage(kCheckCaption, kMissingText, MB_ICONEXCLAMATION);
    return;
  }

  // Must precede the reading of the cells, or text still in the open cell editor would not be
  // stored.
  m_table.EndEdit(TRUE);
  const int columns = m_table.GetColumnCount();
  qor::manager::ProductTable rows;
  for (int row = 0; row < m_table.GetItemCount(); ++row) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int c = 0; c < columns; ++c) cells.emplace_back(static_cast<LPCTSTR>(m_table.GetItemText(row, c)));
  }
  const qor::manager::WrittenTable table = qor::manager::WriteProductTable(rows, columns);
  // Only a notice: the store goes on with the shortened text.
  if (!table.complete) ShowManagerMessage(kStoreCaption, kTooLongText, MB_ICONHAND);

  int result = 0;
  // Item and product code are set only when a record is created; an edited one keeps those it has.
  if (m_productRecord != 0) {
    result = database->GoToProduct(m_productRecord);
    if (result == 0) result = database->Edit(kItemTableProducts);
  } else {
    result = database->AddNew(kItemTableProducts);
    if (result == 0) result = database->SetProductItem(m_item);
    if (result == 0) result = database->SetProductCode(m_productCode);
  }
  if (result == 0) result = database->SetProductTable(table.text.c_str());
  // From here both cases run alike, and the first step that fails skips all the later ones, Update
  // included.
  if (result == 0) result = database->SetProductUnit(static_cast<int>(m_units.GetItemData(unit)));
  if (result == 0) result = database->SetProductAmount(&amount);
  if (result == 0) result = database->SetProductMque(static_cast<int>(m_mque.GetItemData(mque)));
  if (result == 0) result = database->SetProductDate(&date);
  if (result == 0) result = database->Update(kItemTableProducts);
  if (result != 0) {
    // A user who chose to stop waiting knows the reason, so only other failures are told.
    if (!qor::manager::StoppedWaiting(result)) {
      qor::manager::ShowManagerRefusal(kStoreCaption, kStoreFailedText, result, MB_ICONHAND);
    }
    return;
  }
  EndDialog(IDOK);
}

void ProductDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // Until OnInitDialog has recorded a size there is nothing to compare with. A minimized window
  // reports no useful client size, and following it would squash the controls.
  if (m_lastWidth == 0 || nType == SIZE_MINIMIZED) return;
  const int dx = cx - m_lastWidth;
  const int dy = cy - m_lastHeight;
  m_lastWidth = cx;
  m_lastHeight = cy;
  // Moves a control by shift and down and enlarges it by widen and taller, all relative to where
  // it is now; an id without a control is ignored.
  auto place = [&](int id, int shift, int widen, int down, int taller) {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) return;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    control->MoveWindow(rect.left + shift, rect.top + down, rect.Width() + widen, rect.Height() + taller);
  };
  if (dx != 0) {
    // Each of the three fields takes a third of the change; the labels follow the field before them.
    const int ids[3] = {kAmount, kUnits, kDate};
    const int labels[2] = {kAmountLabel, kUnitLabel};
    int shift = 0;
    for (int i = 0; i < 3; ++i) {
      const int before = WidthOf(ids[i]);
      // The width is kept with its fraction so that small steps add up. With a field of 100 and
      // two changes of 2, it goes to 100.67 and 101.33, so the control grows by 0 and then by 1;
      // rounding each step alone would lose that pixel.
      m_widths[i] += dx / 3.0;
      const int grow = static_cast<int>(m_widths[i]) - before;
      place(ids[i], shift, grow, 0, 0);
      // Growth adds up from left to right. For dx 30 and whole widths each field grows by 10, so
      // the second field and first label move by 10, the third field and second label by 20.
      shift += grow;
      if (i < 2) place(labels[i], shift, 0, 0, 0);
    }
    place(kMqueList, 0, dx, 0, 0);
  }
  // The buttons keep their distance from the lower right corner, while the table below takes up
  // the whole change in both directions.
  for (int id : {IDOK, IDCANCEL, kHelpButton}) {
    place(id, dx, 0, dy, 0);
    if (CWnd* button = GetDlgItem(id)) button->Invalidate();
  }
  place(kTable, 0, dx, 0, dy);
}

void ProductDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  // Windows sends this message during creation too, before OnInitDialog has measured the window;
  // the default limit holds until then.
  if (m_minWidth > 0) lpMMI->ptMinTrackSize = {m_minWidth, m_minHeight};
}

void ProductDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
  if (pWnd == nullptr || pWnd->m_hWnd != m_table.m_hWnd) return;
  int row = -1;
  CPoint at(0, 0);
  // Windows passes -1, -1 when the menu was called from the keyboard. The flag is kept for
  // OnInsertRow, which runs after the menu has closed.
  m_menuByKeyboard = point.x == -1 && point.y == -1 ? 1 : 0;
  if (m_menuByKeyboard) {
    row = m_table.GetNextItem(-1, LVNI_FOCUSED);
    CRect label;
    // With no focused row the menu opens at the table's upper left corner.
    if (row >= 0 && m_table.GetItemRect(row, &label, LVIR_LABEL)) at = label.CenterPoint();
  } else {
    at = point;
    m_table.ScreenToClient(&at);
    row = m_table.HitTest(at);
  }
  // Saved in the table's client coordinates, as HitTest in OnInsertRow needs them, before at is
  // turned back into screen coordinates for the menu.
  m_menuX = at.x;
  m_menuY = at.y;
  CMenu menu;
  if (!menu.LoadMenu(kTableMenu)) return;
  CMenu* popup = menu.GetSubMenu(kTableSubMenu);
  if (popup == nullptr) return;
  const int mque = m_mque.GetCurSel();
  // No selection counts like the none entry.
  const bool none = mque < 0 || m_mque.GetItemData(mque) == 0;
  const qor::manager::ProductMenuState state = qor::manager::ProductMenu(row >= 0, none, m_table.GetItemCount());
  popup->EnableMenuItem(kDeleteRow, MF_BYCOMMAND | (state.deleteEnabled ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(kInsertRow, MF_BYCOMMAND | (state.insertEnabled ? MF_ENABLED : MF_GRAYED));
  m_table.ClientToScreen(&at);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
}

void ProductDlg::OnInsertRow() {
  int row = -1;
  if (m_menuByKeyboard) {
    row = m_table.GetNextItem(-1, LVNI_FOCUSED);
  } else {
    row = m_table.HitTest(CPoint(m_menuX, m_menuY));
  }
  // A click below the last row, or no focused row, appends; otherwise the new row goes in front of
  // the one found.
  if (row < 0) row = m_table.GetItemCount();
  CString text;
  text.LoadString(kNewRowText);
  m_table.InsertItem(row, text);
}

void ProductDlg::OnDeleteRow() {
  // The focused row is deleted, however the menu was opened; the saved point plays no part.
  const int row = m_table.GetNextItem(-1, LVNI_FOCUSED);
  if (row >= 0) m_table.DeleteItem(row);
}

void ProductDlg::OnHelpButton() { ManagerApp().ShowHelp(0, 0); }

BOOL ProductDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
