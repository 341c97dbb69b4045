/*
 * Edits a database table as rows of a grid and writes them back in one pass. The derived class
 * supplies the columns, the loading and the field access; the code here drives them in a fixed
 * order when the dialog opens and again for each row stored. A row's item data ties it to its
 * record, and 0 there marks a row the database does not know yet, which decides between editing
 * and adding, and whether a deletion touches the database at all. OK first commits the open cell,
 * then checks the number cells, and only then opens the transaction.
 */
#include "list_editor_dlg.h"

#include "db_doc.h"
#include "dialog_icon.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "mfc/data_exchange.h"
#include "refusal_words.h"
#include "typed_number.h"
#include "waiting_database.h"
#include "win/control_edit.h"
#include "win/message_box.h"

namespace {

constexpr int kGridId = 1069;
constexpr int kNewButton = 1070;
constexpr int kDeleteButton = 1071;
constexpr UINT kNumberBoxId = 1000;
constexpr UINT kCommentBoxId = 1001;
constexpr UINT kCheckCaption = 61265;
// What a new row shows in its number columns (as a stored range limit is shown).
constexpr const char* kNewWhole = "0";
constexpr const char* kNewDecimal = "0.0000";

}  // namespace

IMPLEMENT_DYNAMIC(ListEditorDlg, CDialog)

BEGIN_MESSAGE_MAP(ListEditorDlg, CDialog)
  ON_BN_CLICKED(kNewButton, &ListEditorDlg::OnNewEntry)
  ON_BN_CLICKED(kDeleteButton, &ListEditorDlg::OnDeleteEntry)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ListEditorDlg::ListEditorDlg(UINT nIDTemplate, CWnd* pParentWnd, int tableCode)
    : CDialog(MAKEINTRESOURCEA(nIDTemplate), pParentWnd), m_tableCode(tableCode) {}

ItemRecordset* ListEditorDlg::Database() const {
  return m_pDocument != nullptr ? m_pDocument->m_pDatabase : nullptr;
}

void ListEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kGridId, m_grid);
}

BOOL ListEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  // Both boxes start hidden and without a size. They must exist before InsertColumns, which may
  // hand them to the grid as column editors.
  m_numberBox.Create(WS_CHILD | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kNumberBoxId);
  m_commentBox.Create(WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this,
                      kCommentBoxId);
  InsertColumns();
  // Called even without a database, so an override must cope with Database() being null; only
  // LoadRows is skipped then.
  PrepareRows();
  if (Database() != nullptr) LoadRows();
  return TRUE;
}

void ListEditorDlg::AddColumn(int index, const char* caption, int width, unsigned type, CWnd* editor) {
  GridColumnRecord record;
  record.column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  record.column.fmt = LVCFMT_LEFT;
  record.column.cx = width;
  record.column.pszText = const_cast<char*>(caption);
  record.column.iSubItem = index;
  record.type = type;
  record.control = editor;
  m_grid.InsertColumn(index, record);
}

int ListEditorDlg::AddRow(const char* text, int recordId) {
  const int row = m_grid.InsertItem(0, text);
  if (row >= 0) m_grid.SetItemData(row, static_cast<DWORD_PTR>(recordId));
  return row;
}

int ListEditorDlg::StoreRows() {
  ItemRecordset* database = Database();
  // AddRow puts each entry on top, so walking upwards restores the order of loading: records
  // loaded as 1, 2, 3 stand as 3, 2, 1 and are stored as 1, 2, 3. New rows are appended at the
  // bottom and so go first, the latest before the others.
  for (int row = m_grid.GetItemCount() - 1; row >= 0; --row) {
    const int recordId = static_cast<int>(m_grid.GetItemData(row));
    // AddNewRecord opens the new record itself, so Edit is called for stored rows only. The new
    // row's item data stays 0 after Update; a pass repeated after a rollback therefore adds the
    // record again instead of looking for one that is gone.
    int result = recordId != 0 ? GoToRecord(recordId) : AddNewRecord();
    if (result == 0 && recordId != 0) result = database->Edit(m_tableCode);
    if (result == 0) result = SetFields(row);
    if (result == 0) result = database->Update(m_tableCode);
    if (result != 0) return result;
  }
  return kItemDbOk;
}

std::optional<int> ListEditorDlg::WholeIn(int row, int column) {
  return qor::manager::WholeNumberOf(static_cast<LPCTSTR>(m_grid.GetItemText(row, column)));
}

std::optional<double> ListEditorDlg::DecimalIn(int row, int column) {
  return qor::manager::DecimalNumberOf(static_cast<LPCTSTR>(m_grid.GetItemText(row, column)));
}

bool ListEditorDlg::CellsAreNumbers() {
  for (int row = m_grid.GetItemCount() - 1; row >= 0; --row) {
    for (const NumberColumn& number : NumberColumns()) {
      const bool read = number.decimal ? DecimalIn(row, number.column).has_value()
                                       : WholeIn(row, number.column).has_value();
      if (read) continue;
      // Rows are checked from the bottom up, so with several bad cells the user is led to the
      // lowest row first, and there to the first bad column in the order of NumberColumns.
      m_grid.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
      m_grid.EnsureVisible(row, FALSE);
      CString format;
      format.LoadString(number.decimal ? IDS_CELL_NOT_A_DECIMAL : IDS_CELL_NOT_A_WHOLE_NUMBER);
      CString caption;
      caption.LoadString(kCheckCaption);
      CString text;
      // The strings GetItemText returns live until the end of this statement, which keeps their
      // pointers valid while Format reads them.
      text.Format(format, m_grid.GetItemText(row, 0).GetString(), m_grid.GetItemText(row, number.column).GetString(),
                  number.caption);
      ::MessageBoxA(GetSafeHwnd(), text, caption, MB_ICONEXCLAMATION);
      return false;
    }
  }
  return true;
}

std::optional<int> ListEditorDlg::StoreInTransaction() {
  ItemRecordset* database = Database();
  if (database == nullptr) return kItemDbInvalidArgument;
  // Checked before the transaction opens, so that a bad cell stops the store before any record is
  // touched.
  if (!CellsAreNumbers()) return std::nullopt;
  const std::optional<int> stored = qor::manager::ChangeInOneTransaction(*database, [this] { return StoreRows(); });
  if (stored && *stored != kItemDbOk) AfxMessageBox(qor::manager::WithReason("Can`t store data", *stored), MB_ICONHAND);
  return stored;
}

void ListEditorDlg::OnOK() {
  // A cell being edited is stored with what was typed into it.
  m_grid.EndEdit(TRUE);
  // A cell that holds no number, or a user who stopped waiting for the file, keeps the dialog with the edits.
  if (!StoreInTransaction()) return;
  EndDialog(IDOK);
}

void ListEditorDlg::OnNewEntry() {
  m_grid.EndEdit(TRUE);
  const int row = m_grid.InsertItem(m_grid.GetItemCount(), kNewEntry);
  if (row < 0) return;
  // Marks the row as not stored: StoreRows will add it, and deleting it before that only removes
  // it from the grid.
  m_grid.SetItemData(row, 0);
  for (const NumberColumn& number : NumberColumns()) {
    m_grid.SetItemText(row, number.column, number.decimal ? kNewDecimal : kNewWhole);
  }
}

void ListEditorDlg::OnDeleteEntry() {
  m_grid.EndEdit(TRUE);
  // The search from -1 covers the whole grid and gives a negative row when none has the focus.
  const int row = m_grid.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0) return;
  const int recordId = static_cast<int>(m_grid.GetItemData(row));
  if (recordId != 0) {
    ItemRecordset* database = Database();
    // Delete works on the current record, so the row's record is made current first; a failure
    // there skips the deletion and is reported in the same way.
    int deleted = database != nullptr ? GoToRecord(recordId) : kItemDbInvalidArgument;
    if (deleted == kItemDbOk) deleted = database->Delete(m_tableCode);
    if (deleted != kItemDbOk) {
      // The user who stopped waiting for the file keeps the row, and knows why.
      if (!qor::manager::StoppedWaiting(deleted)) {
        AfxMessageBox(qor::manager::WithReason("Can`t delete that item", deleted), MB_ICONHAND);
      }
      return;
    }
  }
  m_grid.DeleteItem(row);
}

BOOL ListEditorDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
