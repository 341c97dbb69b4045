/*
 * Edits the sort levels of one table, one dialog row per level, each pairing a column with a
 * direction. OnInitDialog fills the rows from the table's m_sort, and OnOK rebuilds m_sort from
 * them. The rows travel by column ID, so the position of an entry in its box carries no meaning.
 */
#include "evaluate/ui/table_sort_dlg.h"

#include <memory>

#include "combo_entries.h"
#include "dialog_support.h"
#include "evaluate/sort.h"
#include "mfc/data_exchange.h"

namespace qor::evaluate::ui {

namespace {
constexpr int kColumnBoxes[CTableSortDlg::kRows] = {14105, 14106, 14109, 14112, 14115};
constexpr int kFirstRadios[CTableSortDlg::kRows] = {14103, 14107, 14110, 14113, 14116};
}  // namespace

CTableSortDlg::CTableSortDlg(CQvDatItemsEvaluate* evaluate, CQvDatTable* table, CWnd* parent)
    : CDialog(IDD, parent), evaluate_(evaluate), table_(table) {}

void CTableSortDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int row = 0; row < kRows; ++row) {
    DDX_Control(pDX, kColumnBoxes[row], m_columnBoxes[row]);
    // DDX_Radio stores the zero-based position within the group: 0 is ascending, 1 descending.
    DDX_Radio(pDX, kFirstRadios[row], m_descending[row]);
  }
}

BOOL CTableSortDlg::OnInitDialog() {
  // Must come first: its data exchange attaches m_columnBoxes to the controls filled below.
  CDialog::OnInitDialog();
  SetLibraryIcon(*this);
  if (evaluate_ == nullptr || table_ == nullptr) return FALSE;
  for (int row = 0; row < kRows; ++row) {
    CComboBox& box = m_columnBoxes[row];
    // The blank entry lets a row be left unused; OnOK skips its kNoLevel.
    AddEntryWithData(box, "", kNoLevel);
    for (int i = 0; i < table_->GetColumnCount(); ++i) {
      const CQvDatTableColumn* column = table_->GetColumn(i);
      if (column != nullptr && !column->m_title.empty()) {
        AddEntryWithData(box, column->m_title.c_str(), column->m_columnID);
      }
    }
    m_descending[row] = 0;
  }
  for (int level = 0; level < table_->m_sort.GetSortCount() && level < kRows; ++level) {
    const CQvDatSortItem* item = table_->m_sort.GetSort(level);
    if (item == nullptr) continue;
    SelectEntryWithData(m_columnBoxes[level], item->m_columnID);
    if (item->m_sortType != 0) m_descending[level] = 1;
  }
  // The boxes were set directly, but the directions reach the radio buttons only here.
  UpdateData(FALSE);
  return TRUE;
}

void CTableSortDlg::OnOK() {
  UpdateData(TRUE);
  if (evaluate_ == nullptr || table_ == nullptr) return;
  // Levels are appended in row order, so gaps close: with row 0 blank, row 1's column becomes the
  // first level.
  table_->m_sort.RemoveAll();
  for (int row = 0; row < kRows; ++row) {
    const int selected = m_columnBoxes[row].GetCurSel();
    if (selected < 0) continue;
    const DWORD_PTR id = m_columnBoxes[row].GetItemData(selected);
    if (id == kNoLevel) continue;
    const auto type = m_descending[row] != 0 ? CQvDatSortItem::sortDescending : CQvDatSortItem::sortAscending;
    table_->m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(static_cast<unsigned int>(id), type));
  }
  EndDialog(IDOK);
}

}  // namespace qor::evaluate::ui
