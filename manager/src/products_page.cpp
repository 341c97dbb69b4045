/*
 * Lists product codes and the product records of the focused code, and runs the commands that add,
 * edit and delete either. Load fills the code list and picks a row through SelectRow; the focus
 * change reaches OnCodeChanged, and FillRecords then reads that code's records. Each row carries
 * its database id as item data, which the edit and delete handlers pass on to the dialogs and the
 * database. After a successful change the lists are read again from the database, not patched in
 * place. The edit and delete handlers hold a PageBusy while they run, dialogs included.
 */
#include "products_page.h"

#include <cstdio>
#include <string>

#include "bstr_text.h"
#include "manager_app.h"
#include "menu_prompt.h"
#include "page_views.h"
#include "product_code_dlg.h"
#include "product_dlg.h"
#include "refusal_words.h"
#include "waiting_database.h"
#include "win/collation.h"
#include "win/ole.h"

namespace {

// The first two ids must stay in this order: CheckMenuRadioItem takes them as the first and last
// id of the radio group.
constexpr UINT ID_SHOW_ALL_PRODUCTS = 32788;
constexpr UINT ID_SHOW_ITEM_PRODUCTS = 32789;
constexpr UINT ID_NEW_PRODUCT_CODE = 32790;
constexpr UINT ID_EDIT_PRODUCT_CODE = 32791;
constexpr UINT ID_NEW_PRODUCT_RECORD = 32792;
constexpr UINT ID_EDIT_PRODUCT_RECORD = 32793;
constexpr UINT ID_DELETE_PRODUCT_RECORD = 32794;
constexpr UINT ID_DELETE_PRODUCT_CODE = 32795;

constexpr UINT IDS_DATE = 61232;
constexpr UINT IDS_AMOUNT = 61233;
constexpr UINT IDS_UNIT = 61234;
constexpr UINT IDS_NEGATIVE_CODE = 61231;
constexpr UINT IDS_NOT_STORED = 61235;
constexpr UINT IDS_DELETE_CODE = 61236;
constexpr UINT IDS_DELETE_CAPTION = 61262;
constexpr UINT IDS_MANAGER_CAPTION = 61263;

constexpr UINT kContextMenu = 132;
constexpr int kCodeMenu = 1;
constexpr int kRecordMenu = 2;
// From the keyboard the record menu opens this far from the record list's left edge.
constexpr int kRecordMenuLeft = 10;

// FillRecords takes this result as the normal end of the records and does not report it.
constexpr int kNoMoreProducts = 3;
constexpr int kProductTable = 32;

// A failing call of the database, told with its reason unless the user stopped waiting for a file another program
// holds.
void ReportFailure(int result) {
  if (!qor::manager::StoppedWaiting(result)) {
    qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_NOT_STORED, result, MB_ICONHAND);
  }
}

// The date part of a product date, or "Invalid DateTime" for one the conversion refuses.
std::string DateText(const ItemProductDate& date) {
  BSTR text = nullptr;
  // A nonzero status is caught before the conversion, so its date value is never used.
  if (date.status != 0 || ::VarBstrFromDate(date.date, LOCALE_USER_DEFAULT, 0, &text) != S_OK) {
    return "Invalid DateTime";
  }
  std::string narrow;
  for (UINT i = 0; i < ::SysStringLen(text); ++i) narrow += static_cast<char>(text[i]);
  ::SysFreeString(text);
  return narrow;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPPProds, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPProds, CPropertyPage)
  ON_COMMAND(ID_SHOW_ALL_PRODUCTS, &CPPProds::OnShowAllProducts)
  ON_COMMAND(ID_SHOW_ITEM_PRODUCTS, &CPPProds::OnShowItemProducts)
  ON_COMMAND(ID_NEW_PRODUCT_CODE, &CPPProds::OnNewProductCode)
  ON_COMMAND(ID_EDIT_PRODUCT_CODE, &CPPProds::OnEditProductCode)
  ON_COMMAND(ID_DELETE_PRODUCT_CODE, &CPPProds::OnDeleteProductCode)
  ON_COMMAND(ID_NEW_PRODUCT_RECORD, &CPPProds::OnNewProductRecord)
  ON_COMMAND(ID_EDIT_PRODUCT_RECORD, &CPPProds::OnEditProductRecord)
  ON_COMMAND(ID_DELETE_PRODUCT_RECORD, &CPPProds::OnDeleteProductRecord)
  ON_NOTIFY(LVN_ITEMCHANGED, CPPProds::kCodes, &CPPProds::OnCodeChanged)
  ON_NOTIFY(NM_DBLCLK, CPPProds::kCodes, &CPPProds::OnCodeDblClk)
  ON_NOTIFY(NM_DBLCLK, CPPProds::kRecords, &CPPProds::OnRecordClick)
  ON_NOTIFY(NM_CLICK, CPPProds::kRecords, &CPPProds::OnRecordClick)
  ON_WM_CONTEXTMENU()
  ON_WM_MENUSELECT()
  ON_UPDATE_COMMAND_UI(ID_NEW_PRODUCT_CODE, &CPPProds::OnUpdateWritable)
  ON_UPDATE_COMMAND_UI(ID_NEW_PRODUCT_RECORD, &CPPProds::OnUpdateWritable)
  ON_UPDATE_COMMAND_UI(ID_DELETE_PRODUCT_RECORD, &CPPProds::OnUpdateWritable)
  ON_UPDATE_COMMAND_UI(ID_DELETE_PRODUCT_CODE, &CPPProds::OnUpdateWritable)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPProds::CPPProds() : CPropertyPage(IDD) {}

void CPPProds::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kCodes, m_codes);
  DDX_Control(pDX, kRecords, m_records);
}

BOOL CPPProds::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const struct {
    UINT title;
    int width;
  } columns[] = {{IDS_DATE, 75}, {IDS_AMOUNT, 75}, {IDS_UNIT, 90}};
  for (int i = 0; i < 3; ++i) {
    CString title;
    title.LoadString(columns[i].title);
    // The column order is the one FillRecords writes: the date as the item's text, the amount as
    // subitem 1, the unit as subitem 2.
    m_records.InsertColumn(i, title, LVCFMT_LEFT, columns[i].width);
  }
  m_records.SetExtendedStyle(m_records.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

BOOL CPPProds::OnHelpInfo(HELPINFO* info) { return HelpOnWindow(info); }

// Null without a document or without an open database; callers must test it.
ItemRecordset* CPPProds::Database() const {
  return m_pDocument != nullptr ? m_pDocument->m_pDatabase : nullptr;
}

// The callback of both enumerations in Load, which pass the page as `page`. Each entry goes to the
// end of the list, and a null code text is shown as an empty one.
int CPPProds::AddCodeRow(const ItemCodeEntry* entry, void* page) {
  CListCtrl& codes = static_cast<CPPProds*>(page)->m_codes;
  const int row = codes.InsertItem(codes.GetItemCount(), entry->code != nullptr ? entry->code : "");
  // The id kept here is what FillRecords and the code commands later use to find the entry; a
  // failed insert answers -1 and has no row to carry it.
  if (row >= 0) codes.SetItemData(row, static_cast<DWORD_PTR>(entry->id));
  return 1;
}

BOOL CPPProds::Load(DbDoc* document, int load, int force) {
  // Answering before anything else keeps a store request from touching the lists or the remembered
  // document.
  if (load == 0) return TRUE;
  qor::manager::PageBusy busy(document);
  m_pDocument = document;
  // While the page is hidden the lists keep their old rows; m_loaded at 0 is what makes
  // OnSetActive load them later.
  if (!IsWindowVisible() && force == 0) {
    m_loaded = 0;
    return TRUE;
  }
  ItemRecordset* database = Database();
  if (database == nullptr) return FALSE;
  m_loaded = 1;
  const int selected = m_codes.GetNextItem(-1, LVNI_SELECTED);
  // The selected code is remembered by its text, because a refill can move it to another row or
  // drop it. The copy has to be made before the list is emptied.
  const CString noted = selected >= 0 ? m_codes.GetItemText(selected, 0).Left(1023) : CString();
  m_codes.DeleteAllItems();
  if (m_showAll) {
    database->EnumerateCodeList("PROD", &AddCodeRow, this, 0);
  } else {
    database->EnumerateProducts(&AddCodeRow, this, 0);
  }
  LVFINDINFO find{};
  // Without the partial flag the whole text must match; of two codes with the same text the first
  // is found.
  find.flags = LVFI_STRING;
  find.psz = noted;
  const int found = selected >= 0 ? m_codes.FindItem(&find) : -1;
  // An empty code list sets no focus and so sends no change that would refill the records; the old
  // ones are cleared here.
  if (m_codes.GetItemCount() == 0) {
    m_records.DeleteAllItems();
  } else {
    // When the former code is gone, or nothing was selected, the first row is taken.
    SelectRow(found >= 0 ? found : 0);
  }
  return TRUE;
}

BOOL CPPProds::OnSetActive() {
  qor::manager::PageBusy busy(m_pDocument);
  // The load is forced because the window may still be hidden, and Load would otherwise put it off
  // again. A failed load answers FALSE, which refuses the activation.
  if (m_loaded == 0 && m_pDocument != nullptr && !Load(m_pDocument, 1, 1)) return FALSE;
  return CPropertyPage::OnSetActive();
}

void CPPProds::SelectRow(int row) {
  // The focus change fills the record list (OnCodeChanged); a row already focused is filled here.
  const bool wasFocused = m_codes.GetItemState(row, LVIS_FOCUSED) != 0;
  // The list sends its change notification during this call, so the records are filled by the time
  // it returns. The focus had to be read beforehand, since afterwards the row has it either way.
  m_codes.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_codes.EnsureVisible(row, FALSE);
  if (wasFocused) FillRecords();
}

// Commands go by the focused row, not the selected one; -1 when no row has the focus.
int CPPProds::FocusedRow(CListCtrl& list) const { return list.GetNextItem(-1, LVNI_FOCUSED); }

void CPPProds::OnCodeChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  qor::manager::PageBusy busy(m_pDocument);
  auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  // Moving the focus notifies once for the row that loses it and once for the row that gains it;
  // only the gain fills the records.
  if ((change->uNewState & LVIS_FOCUSED) != 0) FillRecords();
  *pResult = 0;
}

void CPPProds::FillRecords() {
  // Clearing first means that a missing database or focus leaves an empty list, not the records of
  // another code.
  m_records.DeleteAllItems();
  ItemRecordset* database = Database();
  const int codeRow = FocusedRow(m_codes);
  if (database == nullptr || codeRow < 0 || m_pDocument == nullptr) return;
  const int code = static_cast<int>(m_codes.GetItemData(codeRow));
  const int item = m_pDocument->m_currentRecord;
  // The first argument is 0 to begin and 1 to go on after each row; the code and the item stay the
  // same throughout.
  int result = database->NextProduct(0, code, item);
  while (result == 0) {
    int id = 0;
    ItemProductDate date{};
    double amount = 0;
    int unit = 0;
    BSTR unitText = nullptr;
    // The first failing call ends the chain and its result ends the loop. The unit is stored as
    // the id of a code record, so the database must be moved to that record before its text can be
    // read. The text is freed here because this way out never reaches TakeBstr; freeing null does
    // nothing.
    if ((result = database->GetProductId(&id)) != 0 || (result = database->GetProductDate(&date)) != 0 ||
        (result = database->GetProductAmount(&amount)) != 0 || (result = database->GetProductUnit(&unit)) != 0 ||
        (result = database->GoToCodeRecord(unit)) != 0 || (result = database->GetCodeText(&unitText)) != 0) {
      ::SysFreeString(unitText);
      break;
    }
    char amountText[64];
    // An amount of 12.5 shows as two decimals, 12.50; a text over 63 characters is cut to fit the
    // buffer.
    std::snprintf(amountText, sizeof amountText, "%.2f", amount);
    const int row = m_records.InsertItem(m_records.GetItemCount(), DateText(date).c_str());
    m_records.SetItemText(row, 1, amountText);
    m_records.SetItemText(row, 2, qor::manager::TakeBstr(unitText).c_str());
    m_records.SetItemData(row, static_cast<DWORD_PTR>(id));
    result = database->NextProduct(1, code, item);
  }
  // After a real failure the rows read so far stay in the list and the reason is shown.
  if (result != kNoMoreProducts) ReportFailure(result);
}

void CPPProds::OnUpdateWritable(CCmdUI* pCmdUI) {
  // Without a document the commands stay enabled. The edit commands have no such handler in the
  // message map, so a read-only document still lets their dialogs open.
  pCmdUI->Enable(m_pDocument == nullptr || m_pDocument->m_readOnly == 0);
}

void CPPProds::OnShowAllProducts() {
  qor::manager::PageBusy busy(m_pDocument);
  if (m_showAll) return;
  // The mode must change before Load, which picks its enumeration by it.
  m_showAll = 1;
  Load(m_pDocument, 1, 1);
}

void CPPProds::OnShowItemProducts() {
  qor::manager::PageBusy busy(m_pDocument);
  if (!m_showAll) return;
  m_showAll = 0;
  Load(m_pDocument, 1, 1);
}

void CPPProds::ReloadAt(int row) {
  Load(m_pDocument, 1, 1);
  // Load has already reselected by text; this moves the selection back to the old position.
  // Deleting row 2 of 5 selects the code that followed it. Deleting row 4 leaves rows 0 to 3, so 4
  // is out of range and Load's own choice stands.
  if (row >= 0 && row < m_codes.GetItemCount()) {
    SelectRow(row);
    m_codes.SetFocus();
  }
}

bool CPPProds::EditCode(int entry) {
  ProductCodeDlg dialog;
  dialog.m_pDocument = m_pDocument;
  dialog.m_entry = entry;
  return dialog.DoModal() == IDOK;
}

void CPPProds::OnNewProductCode() {
  qor::manager::PageBusy busy(m_pDocument);
  // The selected index is read after the dialog but before ReloadAt empties the list.
  if (EditCode(0)) ReloadAt(m_codes.GetNextItem(-1, LVNI_SELECTED));
}

void CPPProds::OnEditProductCode() {
  qor::manager::PageBusy busy(m_pDocument);
  const int row = FocusedRow(m_codes);
  if (row < 0) return;
  if (EditCode(static_cast<int>(m_codes.GetItemData(row)))) ReloadAt(m_codes.GetNextItem(-1, LVNI_SELECTED));
}

void CPPProds::OnCodeDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  qor::manager::PageBusy busy(m_pDocument);
  *pResult = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
  // A double click beside the rows reports -1.
  if (row < 0 || row >= m_codes.GetItemCount()) return;
  const int entry = static_cast<int>(m_codes.GetItemData(row));
  // An id of 0 would open the dialog for a new code, so it is left out. Unlike the menu command
  // this reloads without an index: a code whose text was changed is no longer found, and the first
  // row gets selected.
  if (entry != 0 && EditCode(entry)) Load(m_pDocument, 1, 1);
}

void CPPProds::OnDeleteProductCode() {
  qor::manager::PageBusy busy(m_pDocument);
  ItemRecordset* database = Database();
  const int row = FocusedRow(m_codes);
  if (database == nullptr || row < 0) return;
  if (ShowManagerMessage(IDS_DELETE_CAPTION, IDS_DELETE_CODE, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  const int entry = static_cast<int>(m_codes.GetItemData(row));
  // The index is taken before the delete, as the reload clears the selection.
  const int selected = m_codes.GetNextItem(-1, LVNI_SELECTED);
  int number = 0;
  int result = database->GoToCodeRecord(entry);
  if (result == 0) result = database->GetCodeNumber(&number);
  // Only user number 0 may delete a code with a negative number. If the number could not be read,
  // the result is nonzero and the delete below is skipped as well.
  if (result == 0 && m_pDocument->m_userNumber != 0 && number < 0) {
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NEGATIVE_CODE, MB_ICONINFORMATION);
    return;
  }
  if (result == 0) result = database->DeleteProductCode(entry);
  if (result != 0) {
    ReportFailure(result);
    return;
  }
  ReloadAt(selected);
}

// The caller must have checked the document and codeRow, as both are used here without a test.
bool CPPProds::EditRecord(int record, int codeRow) {
  ProductDlg dialog;
  dialog.m_pDocument = m_pDocument;
  dialog.m_productRecord = record;
  dialog.m_item = m_pDocument->m_currentRecord;
  dialog.m_productCode = static_cast<int>(m_codes.GetItemData(codeRow));
  return dialog.DoModal() == IDOK;
}

void CPPProds::OnNewProductRecord() {
  qor::manager::PageBusy busy(m_pDocument);
  const int codeRow = FocusedRow(m_codes);
  if (codeRow < 0 || m_pDocument == nullptr) return;
  // Load selects the focused code again by its text, which also refills the records.
  if (EditRecord(0, codeRow)) Load(m_pDocument, 1, 1);
}

void CPPProds::OnEditProductRecord() {
  qor::manager::PageBusy busy(m_pDocument);
  const int codeRow = FocusedRow(m_codes);
  const int row = FocusedRow(m_records);
  if (codeRow < 0 || row < 0 || m_pDocument == nullptr) return;
  // An edited record leaves the code list as it is, so only the records are read again.
  if (EditRecord(static_cast<int>(m_records.GetItemData(row)), codeRow)) FillRecords();
}

void CPPProds::OnRecordClick(NMHDR* pNMHDR, LRESULT* pResult) {
  qor::manager::PageBusy busy(m_pDocument);
  *pResult = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
  const int codeRow = FocusedRow(m_codes);
  if (row < 0 || row >= m_records.GetItemCount() || codeRow < 0 || m_pDocument == nullptr) return;
  const int record = static_cast<int>(m_records.GetItemData(row));
  // Record id 0 stands for a new record in EditRecord, so a row without an id opens nothing.
  if (record != 0 && EditRecord(record, codeRow)) FillRecords();
}

void CPPProds::OnDeleteProductRecord() {
  qor::manager::PageBusy busy(m_pDocument);
  ItemRecordset* database = Database();
  const int row = FocusedRow(m_records);
  if (database == nullptr || row < 0) return;
  // Delete is given only a table, so the database must first be moved to the record.
  int result = database->GoToProduct(static_cast<int>(m_records.GetItemData(row)));
  if (result == 0) result = database->Delete(kProductTable);
  if (result != 0) {
    ReportFailure(result);
    return;
  }
  // The last record of a code in the item-only view takes the code off the list.
  if (m_records.GetItemCount() > 1) {
    FillRecords();
  } else {
    Load(m_pDocument, 1, 1);
  }
}

int CPPProds::MenuRow(CListCtrl& list, CPoint& point, int left) const {
  int row = -1;
  // Windows passes -1, -1 when the menu is asked for with the keyboard.
  if (point.x == -1 && point.y == -1) {
    row = FocusedRow(list);
    CPoint at(0, 0);
    CRect label;
    if (row >= 0 && list.GetItemRect(row, &label, LVIR_LABEL)) {
      at = label.CenterPoint();
      if (left >= 0) at.x = left;
    }
    list.ClientToScreen(&at);
    point = at;
  } else {
    // A copy is converted, since the caller still needs the point in screen coordinates to open
    // the menu. Empty space below the rows gives row -1, which greys edit and delete.
    CPoint client = point;
    list.ScreenToClient(&client);
    row = list.HitTest(client);
  }
  return row;
}

void CPPProds::OnContextMenu(CWnd*, CPoint point) {
  qor::manager::PageBusy busy(m_pDocument);
  // The list under the point, or for a keyboard request without one the focused window.
  CWnd* over = nullptr;
  CPoint client = point;
  ScreenToClient(&client);
  // A point on no control gives the page itself and a point outside the page gives null; neither
  // counts as a list. The keyboard's -1, -1 normally falls outside and so goes on to the focus
  // test.
  if (HWND child = ::ChildWindowFromPoint(m_hWnd, client); child != nullptr && child != m_hWnd) {
    over = CWnd::FromHandle(child);
  } else if (point.x == -1 && point.y == -1) {
    over = CWnd::GetFocus();
  }
  const HWND target = over != nullptr ? over->GetSafeHwnd() : nullptr;
  const bool codes = target != nullptr && target == m_codes.GetSafeHwnd();
  const bool records = target != nullptr && target == m_records.GetSafeHwnd();
  if (!codes && !records) return;
  // The menu owns its pop-ups and is destroyed at the end of this method, after TrackPopupMenu has
  // returned.
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(codes ? kCodeMenu : kRecordMenu);
  if (popup == nullptr) return;
  const bool readOnly = m_pDocument != nullptr && m_pDocument->m_readOnly != 0;
  auto grey = [popup](UINT id, bool greyed) { popup->EnableMenuItem(id, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED)); };
  if (codes) {
    // This must come before TrackPopupMenu, as it moves the point for a keyboard request.
    const int row = MenuRow(m_codes, point, -1);
    popup->CheckMenuRadioItem(ID_SHOW_ALL_PRODUCTS, ID_SHOW_ITEM_PRODUCTS,
                              m_showAll ? ID_SHOW_ALL_PRODUCTS : ID_SHOW_ITEM_PRODUCTS, MF_BYCOMMAND);
    grey(ID_NEW_PRODUCT_CODE, readOnly);
    grey(ID_EDIT_PRODUCT_CODE, row < 0);
    grey(ID_DELETE_PRODUCT_CODE, row < 0 || readOnly);
  } else {
    const int row = MenuRow(m_records, point, kRecordMenuLeft);
    // A new record takes its product code from the focused code row, so it depends on that row and
    // not on one in the record list.
    grey(ID_NEW_PRODUCT_RECORD, FocusedRow(m_codes) < 0 || readOnly);
    grey(ID_EDIT_PRODUCT_RECORD, row < 0);
    grey(ID_DELETE_PRODUCT_RECORD, row < 0 || readOnly);
  }
  // The page is the owner window, so the chosen command arrives at its own message map.
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CPPProds::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  qor::manager::PageBusy busy(m_pDocument);
  // The base class handles the message first, then the prompt is shown.
  CPropertyPage::OnMenuSelect(nItemID, nFlags, hSysMenu);
  ShowMenuPrompt(nItemID, nFlags, hSysMenu);
}
