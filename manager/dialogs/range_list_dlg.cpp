/*
 * Shows the database's ranges as grid rows and writes edited rows back. EnumerateRanges calls
 * FillRangeRow for an entry, which turns its values into cell text; SetFields later parses those
 * cells again and hands them to the database field by field. The column numbers tie InsertColumns,
 * FillRangeRow, NumberColumns and SetFields together, so moving a column means changing all four.
 */
#include "range_list_dlg.h"

#include <cstdio>
#include <string>

#include "db_doc.h"

namespace {

constexpr UINT kTemplate = 150;
constexpr const char* kLowCaption = "Lo";
constexpr const char* kHighCaption = "Hi";
constexpr const char* kStatusCaption = "Status";

std::string Limit(double value) {
  // SetFields parses this text again, so the cell has to stay a plain decimal: 2.5 becomes
  // "2.5000".
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(RangeListDlg, ListEditorDlg)

BEGIN_MESSAGE_MAP(RangeListDlg, ListEditorDlg)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

RangeListDlg::RangeListDlg(CWnd* pParentWnd) : ListEditorDlg(kTemplate, pParentWnd, kItemTableRanges) {}

void RangeListDlg::OnClose() {}

void RangeListDlg::InsertColumns() {
  AddColumn(0, "Title", 80, 0xF0003, nullptr);
  AddColumn(1, kLowCaption, 50, 0xF0003, nullptr);
  AddColumn(2, kHighCaption, 50, 0xF0003, nullptr);
  AddColumn(3, kStatusCaption, 70, kGridEdit, &m_numberBox);
  AddColumn(4, "Comment", 100, kGridEdit, &m_commentBox);
}

int RangeListDlg::FillRangeRow(const ItemRangeEntry* entry, void* grid) {
  auto* list = static_cast<GridListCtrl*>(grid);
  const int row = list->InsertItem(0, entry->title != nullptr ? entry->title : "");
  if (row < 0) return 1;
  // No cell shows the entry's id, so it travels with the row as item data.
  list->SetItemData(row, static_cast<DWORD_PTR>(entry->id));
  list->SetItemText(row, 1, Limit(entry->low).c_str());
  list->SetItemText(row, 2, Limit(entry->high).c_str());
  list->SetItemText(row, 3, std::to_string(entry->status).c_str());
  list->SetItemText(row, 4, entry->comment != nullptr ? entry->comment : "");
  return 1;
}

void RangeListDlg::LoadRows() { Database()->EnumerateRanges(&FillRangeRow, &m_grid); }

int RangeListDlg::AddNewRecord() { return Database()->AddNew(m_tableCode); }

int RangeListDlg::GoToRecord(int recordId) { return Database()->GoToRangeRecord(recordId); }

std::vector<ListEditorDlg::NumberColumn> RangeListDlg::NumberColumns() const {
  // The flag is true for the columns SetFields reads with DecimalIn and false for the one it reads
  // with WholeIn; the two must agree.
  return {{1, true, kLowCaption}, {2, true, kHighCaption}, {3, false, kStatusCaption}};
}

int RangeListDlg::SetFields(int row) {
  ItemRecordset* database = Database();
  // The cells were read as numbers before the store began.
  const std::optional<double> low = DecimalIn(row, 1);
  const std::optional<double> high = DecimalIn(row, 2);
  const std::optional<int> status = WholeIn(row, 3);
  // Checked before the first setter, so an unreadable cell leaves the record's fields untouched.
  if (!low || !high || !status) return kItemDbInvalidArgument;
  int result = database->SetRangeTitle(m_grid.GetItemText(row, 0));
  // Each setter runs only while the result is 0: the first failure is returned, and the fields set
  // before it are not undone here.
  if (result == 0) result = database->SetRangeLow(&*low);
  if (result == 0) result = database->SetRangeHigh(&*high);
  if (result == 0) result = database->SetRangeStatus(*status);
  if (result == 0) result = database->SetRangeComment(m_grid.GetItemText(row, 4));
  return result;
}
