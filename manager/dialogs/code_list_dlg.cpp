/*
 * Edits one named code list at a time on top of the generic list editor. m_listName ties the steps
 * together: PrepareRows reads it from the combo box, LoadRows enumerates the entries under it, and
 * AddNewRecord files new records under it. It must therefore keep naming the old list until that
 * list's rows are stored, which is why OnListChanged reads the new choice last.
 */
#include "code_list_dlg.h"

#include <string>

#include "db_doc.h"
#include "mfc/data_exchange.h"

namespace {

constexpr UINT kTemplate = 147;
constexpr int kListNames = 1067;
constexpr size_t kListNameLimit = 63;
constexpr const char* kStatusCaption = "Status";

}  // namespace

IMPLEMENT_DYNAMIC(CodeListDlg, ListEditorDlg)

BEGIN_MESSAGE_MAP(CodeListDlg, ListEditorDlg)
  ON_CBN_SELCHANGE(kListNames, &CodeListDlg::OnListChanged)
END_MESSAGE_MAP()

CodeListDlg::CodeListDlg(CWnd* pParentWnd) : ListEditorDlg(kTemplate, pParentWnd, kItemTableCodeLists) {}

void CodeListDlg::DoDataExchange(CDataExchange* pDX) {
  ListEditorDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kListNames, m_lists);
}

void CodeListDlg::PrepareRows() {
  m_lists.SetCurSel(0);
  ReadListName();
}

void CodeListDlg::ReadListName() {
  CString name;
  // During CBN_SELCHANGE the box's own text can still be the previous one, so the chosen entry is
  // read by index; the window text serves only when nothing is selected.
  const int chosen = m_lists.GetCurSel();
  if (chosen >= 0) {
    m_lists.GetLBText(chosen, name);
  } else {
    m_lists.GetWindowText(name);
  }
  m_listName = static_cast<LPCTSTR>(name);
  if (m_listName.size() > kListNameLimit) m_listName.resize(kListNameLimit);
}

void CodeListDlg::InsertColumns() {
  AddColumn(0, "Name", 80, 0xF0003, nullptr);
  AddColumn(1, kStatusCaption, 80, kGridEdit, &m_numberBox);
  AddColumn(2, "Comment", 200, kGridEdit, &m_commentBox);
}

// Each entry goes in at row 0, above the one before it. A failed insertion also answers 1, so one
// lost row does not end the enumeration.
int CodeListDlg::FillCodeListRow(const ItemCodeEntry* entry, void* grid) {
  auto* list = static_cast<GridListCtrl*>(grid);
  const int row = list->InsertItem(0, entry->code != nullptr ? entry->code : "");
  if (row < 0) return 1;
  // The record's id travels with the row, apart from the visible cells.
  list->SetItemData(row, static_cast<DWORD_PTR>(entry->id));
  list->SetItemText(row, 1, std::to_string(entry->number).c_str());
  list->SetItemText(row, 2, entry->text != nullptr ? entry->text : "");
  return 1;
}

void CodeListDlg::LoadRows() {
  Database()->EnumerateCodeList(m_listName.c_str(), &FillCodeListRow, &m_grid, 1);
}

int CodeListDlg::AddNewRecord() {
  const int result = Database()->AddNew(m_tableCode);
  // The list name is set only on a record that AddNew has made; otherwise its error is returned as
  // it is.
  return result != 0 ? result : Database()->SetCodeList(m_listName.c_str());
}

int CodeListDlg::GoToRecord(int recordId) { return Database()->GoToCodeRecord(recordId); }

std::vector<ListEditorDlg::NumberColumn> CodeListDlg::NumberColumns() const { return {{1, false, kStatusCaption}}; }

int CodeListDlg::SetFields(int row) {
  ItemRecordset* database = Database();
  // The cell was read as a number before the store began.
  const std::optional<int> number = WholeIn(row, 1);
  if (!number) return kItemDbInvalidArgument;
  // Each setter runs only while the result is still 0, so the first error is the one returned.
  int result = database->SetCodeText(m_grid.GetItemText(row, 0));
  if (result == 0) result = database->SetCodeNumber(*number);
  if (result == 0) result = database->SetCodeName(m_grid.GetItemText(row, 2));
  return result;
}

void CodeListDlg::OnListChanged() {
  // An open cell edit is ended first, because the store reads the cells from the grid.
  m_grid.EndEdit(TRUE);
  if (Database() != nullptr && !StoreInTransaction()) {
    // A cell held no number (told), or the user stopped waiting for the file: the list shown stays, with its rows
    // as they are.
    const int shown = m_lists.FindStringExact(-1, m_listName.c_str());
    // The combo box already shows the new choice while m_listName still holds the old one, so the
    // old one is selected again. SetCurSel sends no CBN_SELCHANGE, so this handler is not entered
    // a second time.
    if (shown >= 0) {
      m_lists.SetCurSel(shown);
    } else {
      m_lists.SetWindowText(m_listName.c_str());
    }
    return;
  }
  m_grid.DeleteAllItems();
  ReadListName();
  if (Database() != nullptr) LoadRows();
}
