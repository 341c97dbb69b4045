/*
 * Shows and edits the parameter rows of an item's four definitions, and adds, removes, copies and
 * pastes the definitions themselves. Edits to the rows gather in m_tables and reach the database
 * only when the sheet stores, while a definition checked, unchecked or pasted is written at once
 * in a transaction of its own. The grid shows one table at a time, named by m_shownTable:
 * GridToTable must save it before m_shownTable changes, and TableToGrid fills the grid afterwards.
 * m_loadedText is what edits are measured against, and it is replaced by a load or after a commit.
 */
#include "items_page.h"

#include <optional>
#include <vector>

#include "db_list_view.h"
#include "db_tree_view.h"
#include "definition_choice.h"
#include "host_api/resbuf.h"
#include "manager_app.h"
#include "page_views.h"
#include "refusal_words.h"
#include "server_broadcast.h"
#include "waiting_database.h"
#include "win/codepage.h"
#include "win/icon.h"
#include "win/ole.h"

namespace {

using qor::manager::kDefinitionA;
using qor::manager::kDefinitionB;
using qor::manager::kDefinitionC;
using qor::manager::kDefinitionD;
using qor::manager::PageBusy;
using qor::manager::ParameterRow;

constexpr UINT IDS_REMOVE_DEFINITION = 61204;
constexpr UINT IDS_NAME = 61207;
constexpr UINT IDS_NUMBER = 61208;
constexpr UINT IDS_KIND = 61209;
constexpr UINT IDS_TEXT = 61210;
constexpr UINT IDS_NUMBER_1 = 61211;
constexpr UINT IDS_KIND_1 = 61214;
constexpr UINT IDS_DXF_FILTER = 61218;
constexpr UINT IDS_STORE_FAILED = 61235;
constexpr UINT IDS_NO_DEFINITION_FILE = 61237;
constexpr UINT IDS_REPLACE_DEFINITION = 61256;
constexpr UINT IDS_DELETE_CAPTION = 61262;
constexpr UINT IDS_MANAGER_CAPTION = 61263;
constexpr UINT IDS_CHECK_CAPTION = 61265;
constexpr UINT IDS_NO_PART_LINES = 61277;
constexpr UINT IDS_IDLE_PROMPT = 57345;

constexpr UINT ID_COPY_DEFINITION = 32826;
constexpr UINT ID_PASTE_DEFINITION = 32827;
constexpr UINT IDR_CONTEXT_MENUS = 132;
constexpr int kDefinitionSubMenu = 6;
constexpr UINT kFirstKindIcon = 172;
constexpr int kKindIconWidth = 64;
constexpr int kKindIconHeight = 12;

constexpr int kColumnName = 0;
constexpr int kColumnNumber = 1;
constexpr int kColumnKind = 2;
constexpr int kColumnText = 3;

// The definitions in table order.
constexpr int kDefinitionIds[4] = {kDefinitionA, kDefinitionB, kDefinitionC, kDefinitionD};
constexpr const char* kEntryTexts[4] = {"DxfA", "DxfB", "DxfC", "DxfD"};

// The table (and definition slot) of a definition command: 0 A .. 3 D; any other id is D.
int TableOf(int definition) {
  for (int i = 0; i < 3; ++i) {
    if (kDefinitionIds[i] == definition) return i;
  }
  return 3;
}

// TableOf turns an unknown id into slot 3, so ids that may be something else are tested here
// first.
bool IsDefinition(int definition) { return qor::manager::DefinitionFlag(definition) != 0; }

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The parts of a definition: its LINE entities on layer DEFPOINTS (the first layer given) whose colour after the
// layer is absent, 7 or 256.
int CountParts(const resbuf_16* chain) {
  int parts = 0;
  // The loop has no step of its own: the body moves node on, one node at a time, until it meets
  // the next code 0, which begins an entity.
  for (const resbuf_16* node = chain; node != nullptr;) {
    if (node->code != 0) {
      node = node->next;
      continue;
    }
    const bool line = node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, "LINE");
    node = node->next;
    // The search for the layer stops at the next code 0, so an entity without a layer never
    // borrows that of the entity after it.
    const resbuf_16* layer = node;
    while (layer != nullptr && layer->code != 0 && layer->code != 8) layer = layer->next;
    if (!line || layer == nullptr || layer->code != 8 || layer->value.text == nullptr ||
        !qor::win::EqualNoCase(layer->value.text, "DEFPOINTS")) {
      continue;
    }
    const resbuf_16* colour = layer->next;
    while (colour != nullptr && colour->code != 0 && colour->code != 62) colour = colour->next;
    // LINE, 8 DEFPOINTS, 62 = 7 counts, and so does the same line with no 62 at all; with 62 = 1
    // it does not.
    if (colour == nullptr || colour->code == 0 || colour->value.int16 == 7 || colour->value.int16 == 256) ++parts;
  }
  return parts;
}

using DefinitionGetter = int (ItemRecordset::*)(BSTR*);
// Indexed by the slot that TableOf gives, so the order must stay A, B, C, D.
constexpr DefinitionGetter kGetters[4] = {&ItemRecordset::GetDefinitionA, &ItemRecordset::GetDefinitionB,
                                         &ItemRecordset::GetDefinitionC, &ItemRecordset::GetDefinitionD};

// Stores definition `slot` of the record (null bytes: removes it) with the item's flags, at once and in one
// transaction, waiting while another program holds the file (waiting_database.h); nullopt when the user stopped
// waiting, else 0 or the database's code.
std::optional<int> StoreDefinition(ItemRecordset& database, int record, int slot, SAFEARRAY* bytes, int flags) {
  // The steps may be run again after a wait, so each try starts by going to the record. Bytes and
  // flags go into one transaction, so the record cannot keep a flag without its definition or the
  // reverse.
  return qor::manager::ChangeInOneTransaction(database, [&] {
    int result = database.GoToRecord(record);
    if (result == kItemDbOk) result = database.Edit(kItemTableDefinitions);
    if (result == kItemDbOk) result = database.SetDefinition(slot, bytes);
    if (result == kItemDbOk) result = database.SetFlags(flags);
    if (result == kItemDbOk) result = database.Update(kItemTableDefinitions);
    return result;
  });
}

}  // namespace

IMPLEMENT_DYNAMIC(CPPItems, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPItems, CPropertyPage)
  ON_LBN_SELCHANGE(CPPItems::kDefinitions, &CPPItems::OnDefinitionSelChange)
  ON_NOTIFY(LVN_ITEMCHANGED, CPPItems::kGrid, &CPPItems::OnGridItemChanged)
  ON_CLBN_CHKCHANGE(CPPItems::kDefinitions, &CPPItems::OnCheckChange)
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_COPY_DEFINITION, &CPPItems::OnCopyDefinition)
  ON_COMMAND(ID_PASTE_DEFINITION, &CPPItems::OnPasteDefinition)
  ON_UPDATE_COMMAND_UI(ID_PASTE_DEFINITION, &CPPItems::OnUpdatePaste)
  ON_WM_HELPINFO()
  ON_WM_MENUSELECT()
END_MESSAGE_MAP()

CPPItems::CPPItems() : CPropertyPage(IDD) {}

CPPItems::~CPPItems() = default;

void CPPItems::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kGrid, m_grid);
  DDX_Control(pDX, kDefinitions, m_definitions);
}

BOOL CPPItems::OnInitDialog() {
  PageBusy busy(m_pDocument);
  CPropertyPage::OnInitDialog();
  m_kindImages.Create(kKindIconWidth, kKindIconHeight, ILC_MASK | ILC_COLOR4, 5, 1);
  for (UINT id = kFirstKindIcon; id < kFirstKindIcon + 4; ++id) {
    HICON icon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON,
                                                 kKindIconWidth, kKindIconHeight, 0));
    if (icon == nullptr) continue;
    // The image list keeps its own copy, so the icon can be destroyed right after.
    m_kindImages.Add(icon);
    ::DestroyIcon(icon);
  }
  m_grid.InsertColumn(kColumnName, IDS_NAME, 60, 0xF0000 | kGridCombo);
  m_grid.InsertColumn(kColumnNumber, IDS_NUMBER, 80, 0xF0000 | kGridPick);
  m_grid.InsertColumn(kColumnKind, IDS_KIND, 80, 0xF0000 | kGridImage, &m_kindImages);
  m_grid.InsertColumn(kColumnText, IDS_TEXT, 40, 0xF0000 | kGridEdit);
  for (int number = 1; number <= 3; ++number) {
    // The entry's data is the number itself, 1 to 3, with strings 61211 to 61213; it is the cell
    // value that GridToTable reads back.
    m_grid.AddListEntry(kColumnNumber, MAKEINTRESOURCE(IDS_NUMBER_1 + number - 1), static_cast<DWORD_PTR>(number));
  }
  for (int kind = 0; kind < 4; ++kind) {
    // Kinds are 0 to 3 in the grid, with strings 61214 to 61217, but 1 to 4 in a table row.
    m_grid.AddListEntry(kColumnKind, MAKEINTRESOURCE(IDS_KIND_1 + kind), static_cast<DWORD_PTR>(kind));
  }
  m_grid.SetExtendedStyle(m_grid.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  m_definitions.SetCheckStyle(BS_AUTOCHECKBOX);
  for (int i = 0; i < 4; ++i) {
    const int entry = m_definitions.AddString(kEntryTexts[i]);
    // The item data ties an entry to its definition's command id. The handlers go by this id and
    // not by the entry's place in the list.
    if (entry >= 0) m_definitions.SetItemData(entry, static_cast<DWORD_PTR>(kDefinitionIds[i]));
  }
  return TRUE;
}

void CPPItems::OnDestroy() {
  m_kindImages.DeleteImageList();
  CPropertyPage::OnDestroy();
}

BOOL CPPItems::OnHelpInfo(HELPINFO* info) {
  PageBusy busy(m_pDocument);
  return HelpOnWindow(info);
}

ItemRecordset* CPPItems::Database() const {
  return m_pDocument != nullptr ? m_pDocument->m_pDatabase : nullptr;
}

// May still be null when there is neither a tree view with a frame nor a main window; callers test
// for it.
CWnd* CPPItems::MainFrame() const {
  if (DbTreeView* tree = qor::manager::TreeViewOf(m_pDocument)) {
    if (CFrameWnd* frame = tree->GetParentFrame()) return frame;
  }
  return AfxGetMainWnd();
}

// Gives -1 when the item lacks the definition, which leaves the grid empty. With only the flags of
// A and C set, A gives 0, C gives 2, and B and D give -1.
int CPPItems::TableShownFor(int definition) const {
  if (m_pDocument == nullptr || !IsDefinition(definition)) return -1;
  return (m_pDocument->m_currentFlags & qor::manager::DefinitionFlag(definition)) != 0 ? TableOf(definition) : -1;
}

// The -1 for an id not found can go straight to SetCurSel, where it clears the selection.
int CPPItems::EntryOf(int definition) const {
  for (int entry = m_definitions.GetCount() - 1; entry >= 0; --entry) {
    if (static_cast<int>(m_definitions.GetItemData(entry)) == definition) return entry;
  }
  return -1;
}

void CPPItems::GridToTable() {
  PageBusy busy(m_pDocument);
  // With no table shown the grid holds nothing to save, and the tables must stay as they are.
  if (m_shownTable < 0) return;
  // An open cell edit is ended before the rows are read, since the texts below come from the
  // grid's items.
  m_grid.EndEdit(TRUE);
  std::vector<ParameterRow> rows(static_cast<std::size_t>(m_grid.GetItemCount()));
  for (int r = 0; r < m_grid.GetItemCount(); ++r) {
    ParameterRow& row = rows[static_cast<std::size_t>(r)];
    row.name = static_cast<LPCTSTR>(m_grid.GetItemText(r, kColumnName));
    // The number a row gets when GetCellValue puts nothing into the variable.
    int value = 1;
    m_grid.GetCellValue(kColumnNumber, r, &value);
    row.number = static_cast<unsigned>(value);
    // A table row stores the kind one higher than the grid, with 0 for no kind: -1 becomes 0, and
    // grid kind 2 becomes 3. TableToGrid takes the 1 off again, so both places must change
    // together.
    value = -1;
    m_grid.GetCellValue(kColumnKind, r, &value);
    row.kind = static_cast<unsigned>(value + 1);
    row.text = static_cast<LPCTSTR>(m_grid.GetItemText(r, kColumnText));
  }
  // The whole table is written anew from the rows. IsModified compares text, so what counts as a
  // change is what Write yields here, not which cells were touched.
  m_tables[static_cast<std::size_t>(m_shownTable)] = ParameterTable::Write(rows);
}

void CPPItems::TableToGrid() {
  PageBusy busy(m_pDocument);
  // The rows are about to be replaced, so an open edit is ended before the items it belongs to are
  // deleted.
  m_grid.EndEdit(FALSE);
  m_grid.DeleteAllItems();
  if (m_shownTable < 0 || m_pDocument == nullptr) return;
  // A negative state has to become 0 before the cast: -1 as a size_t would ask for an enormous
  // number of parts.
  const std::size_t parts = static_cast<std::size_t>(std::max(m_pDocument->m_previewState, 0));
  const std::vector<ParameterRow> rows = ParameterTable::Read(m_tables[static_cast<std::size_t>(m_shownTable)], parts);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ParameterRow& row = rows[r];
    const int at = m_grid.InsertItem(static_cast<int>(r), row.name.c_str());
    m_grid.SetCellValue(kColumnNumber, at, static_cast<int>(row.number));
    m_grid.SetCellValue(kColumnKind, at, static_cast<int>(row.kind) - 1);
    if (!row.text.empty()) m_grid.SetItemText(at, kColumnText, row.text.c_str());
  }
}

// The record keeps the four tables as one text, in the order A, B, C, D by which Load extracts
// them again.
std::string CPPItems::JoinedTables() const { return m_tables[0] + m_tables[1] + m_tables[2] + m_tables[3]; }

// Called by the sheet with the database already on the record. A null document counts as success
// with nothing done, a document without a database as a failure.
BOOL CPPItems::Load(DbDoc* document, int load, int /*force*/) {
  PageBusy busy(document);
  m_pDocument = document;
  if (document == nullptr) return TRUE;
  ItemRecordset* database = document->m_pDatabase;
  if (database == nullptr) return FALSE;
  if (load == 0) {
    // The cells last shown may be newer than their table, so they are saved before the four are
    // joined.
    GridToTable();
    const std::string text = JoinedTables();
    m_storedFields.Begin();
    // Hands over the loaded text, the new text and ways to read and write the field. A refusal
    // returns FALSE, which makes the sheet's store fail and roll back.
    if (!m_storedFields.Store(m_loadedText, text, qor::manager::ReadText(*database, &ItemRecordset::GetParameterTable),
                              qor::manager::WriteText(*database, &ItemRecordset::SetParameterTable))) {
      return FALSE;
    }
    // Kept aside and not yet taken as loaded, because a later page or the commit may still fail.
    // If it does, m_loadedText is unchanged and the edits still count as modified.
    m_writtenText = text;
    return TRUE;
  }
  BSTR text = nullptr;
  const int failed = database->GetParameterTable(&text);
  // The BSTR carries bytes, not wide characters, so the length is taken in bytes. A null one is
  // read as an empty text.
  std::string loaded = text != nullptr ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text))
                                       : std::string();
  ::SysFreeString(text);
  // Nothing has been replaced yet, so a failed read leaves the former text and tables in place.
  if (failed != 0) return FALSE;
  m_loadedText = std::move(loaded);
  for (int i = 0; i < 4; ++i) m_tables[static_cast<std::size_t>(i)] = ParameterTable::Extract(m_loadedText, i);
  // The grid is not saved first, unlike in ShowDefinition: a load replaces the tables, and what
  // was typed before is meant to go.
  m_shownTable = TableShownFor(document->m_currentDefinition);
  TableToGrid();
  for (int entry = m_definitions.GetCount() - 1; entry >= 0; --entry) {
    const int definition = static_cast<int>(m_definitions.GetItemData(entry));
    m_definitions.SetCheck(entry, (document->m_currentFlags & qor::manager::DefinitionFlag(definition)) != 0 ? 1 : 0);
  }
  m_definitions.SetCurSel(EntryOf(document->m_currentDefinition));
  return TRUE;
}

// Has an effect besides the answer: the grid is copied into its table, so a cell still being
// edited is counted too.
BOOL CPPItems::IsModified() {
  PageBusy busy(m_pDocument);
  GridToTable();
  return JoinedTables() != m_loadedText;
}

// Called once the sheet's transaction is committed. It takes the text that was written and not the
// present tables, so an edit made since the write still shows as modified.
void CPPItems::Stored() { m_loadedText = m_writtenText; }

void CPPItems::ShowDefinition(int definition) {
  if (!IsDefinition(definition)) return;
  PageBusy busy(m_pDocument);
  // Must come before m_shownTable changes, or the rows would land in the wrong table. Going from A
  // to C, the grid is saved to m_tables[0] and then filled from m_tables[2].
  GridToTable();
  if (DbListView* list = qor::manager::ListViewOf(m_pDocument)) {
    switch (definition) {
      case kDefinitionA: list->ShowDefinitionA(); break;
      case kDefinitionB: list->ShowDefinitionB(); break;
      case kDefinitionC: list->ShowDefinitionC(); break;
      default: list->ShowDefinitionD(); break;
    }
  } else if (m_pDocument != nullptr) {
    // Without a list view to switch, the document's current definition is set here.
    m_pDocument->m_currentDefinition = definition;
  }
  m_definitions.SetCurSel(EntryOf(definition));
  m_shownTable = TableShownFor(definition);
  TableToGrid();
}

void CPPItems::SelectParameterRow(int part) {
  PageBusy busy(m_pDocument);
  // Parts count from 1 and rows from 0, so part 1 is row 0, and part 0 gives -1 and is ignored.
  const int row = part - 1;
  if (row < 0 || row >= m_grid.GetItemCount()) return;
  // When this changes the row's state the grid sends LVN_ITEMCHANGED, so OnGridItemChanged runs
  // and marks the same part in the preview.
  m_grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_grid.EnsureVisible(row, FALSE);
}

void CPPItems::OnDefinitionSelChange() {
  PageBusy busy(m_pDocument);
  const int entry = m_definitions.GetCurSel();
  if (entry < 0) return;
  // The item data is the command id, so choosing an entry acts as that definition's command. The
  // grid is not switched here.
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_COMMAND, m_definitions.GetItemData(entry));
}

void CPPItems::OnCheckChange() {
  PageBusy busy(m_pDocument);
  // The notification does not say which entry it is for, so the entry with the caret is taken.
  const int entry = static_cast<int>(m_definitions.SendMessage(LB_GETCARETINDEX));
  if (entry < 0) return;
  const int definition = static_cast<int>(m_definitions.GetItemData(entry));
  OnDefinitionCheck(entry, definition);
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(definition));
}

// The box has already changed when this runs, so each path that stores nothing must set it back.
// The new state is compared with the item's flag; where they agree, nothing is stored and the
// definition is only shown.
void CPPItems::OnDefinitionCheck(int entry, int definition) {
  PageBusy busy(m_pDocument);
  ItemRecordset* database = Database();
  if (database == nullptr || !IsDefinition(definition)) return;
  const std::uint32_t flag = qor::manager::DefinitionFlag(definition);
  const int slot = TableOf(definition);
  const bool checked = m_definitions.GetCheck(entry) == 1;
  const bool has = (m_pDocument->m_currentFlags & flag) != 0;
  const int record = m_pDocument->m_currentRecord;
  if (checked && !has) {
    if (m_pDocument->m_readOnly) {
      m_definitions.SetCheck(entry, 0);
      return;
    }
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, LoadText(IDS_DXF_FILTER),
                        MainFrame());
    if (chooser.DoModal() != IDOK) {
      m_definitions.SetCheck(entry, 0);
    } else {
      const CString path = chooser.GetPathName();
      // Worked out for the store only: m_currentFlags follows after the commit, so a failed store
      // leaves the document as the record is.
      const int flags = static_cast<int>(m_pDocument->m_currentFlags | flag);
      SAFEARRAY* bytes = nullptr;
      // The file is read before the transaction starts, so a store that waits and runs again uses
      // the same bytes.
      std::optional<int> added = database->ReadDxfFile(path, &bytes);
      // A read that succeeds without bytes must not go on, because StoreDefinition takes null
      // bytes as an order to remove the definition.
      if (*added == kItemDbOk && bytes == nullptr) added = kItemDbBadData;
      if (*added == kItemDbOk) added = StoreDefinition(*database, record, slot, bytes, flags);
      // An empty optional equals no code, so a user who stopped waiting also lands in the else
      // branch; the box is reset there, but no message is shown.
      if (added == kItemDbOk) {
        m_pDocument->m_currentFlags |= flag;
      } else {
        m_definitions.SetCheck(entry, 0);
        if (added && !qor::manager::StoppedWaiting(*added)) {
          ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NO_DEFINITION_FILE, MB_ICONHAND);
        }
      }
      // The array belongs to this method and is freed whether or not the store worked.
      if (bytes != nullptr) ::SafeArrayDestroy(bytes);
    }
  } else if (!checked && has) {
    if (m_pDocument->m_readOnly) {
      m_definitions.SetCheck(entry, 1);
      return;
    }
    if (ShowManagerMessage(IDS_DELETE_CAPTION, IDS_REMOVE_DEFINITION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      m_definitions.SetCheck(entry, 1);
    } else {
      const int flags = static_cast<int>(m_pDocument->m_currentFlags & ~flag);
      // Null bytes remove the definition, and its flag is cleared in the same transaction.
      const std::optional<int> removed = StoreDefinition(*database, record, slot, nullptr, flags);
      if (removed == kItemDbOk) {
        m_pDocument->m_currentFlags &= ~flag;
      } else {
        m_definitions.SetCheck(entry, 1);
        if (removed) qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, *removed, MB_ICONHAND);
      }
    }
  }
  // Also reached after a cancel or a refusal, so the grid matches the entry again. After a removal
  // no table is shown, while rows the definition had stay in m_tables and thus in the parameter
  // text.
  ShowDefinition(definition);
}

void CPPItems::OnCopyDefinition() { CopyDefinition(); }

// Returns what the broadcast reports, or 0 when there was nothing to send.
int CPPItems::CopyDefinition() {
  SAFEARRAY* bytes = nullptr;
  {
    // The inner block ends the busy state once the bytes are fetched, ahead of the broadcast.
    PageBusy busy(m_pDocument);
    ItemRecordset* database = Database();
    const int entry = m_definitions.GetCurSel();
    if (database == nullptr || entry < 0 || database->GoToRecord(m_pDocument->m_currentRecord) != 0) return 0;
    const int slot = TableOf(static_cast<int>(m_definitions.GetItemData(entry)));
    if (database->GetDefinitionBytes(slot, &bytes) != 0 || bytes == nullptr) {
      // The array may have been made although the call failed, so it is freed here as well.
      if (bytes != nullptr) ::SafeArrayDestroy(bytes);
      return 0;
    }
  }
  // Sent with the tree not busy: its own manager's clipboard takes the copy too.
  void* data = nullptr;
  int taken = 0;
  if (SUCCEEDED(::SafeArrayAccessData(bytes, &data))) {
    CopyDataNode node;
    node.data.dwData = qor::manager::kRequestDefinitionCopy;
    // The array is one-dimensional and holds bytes, so its element count is the size to send.
    node.data.cbData = static_cast<DWORD>(bytes->rgsabound[0].cElements);
    node.data.lpData = data;
    BroadcastRequest request;
    request.first = &node;
    request.sender = GetSafeHwnd();
    request.queryWParam = qor::manager::kServerQuery;
    request.queryLParam = 1;
    // The request points at the node on the stack and at the locked array, so both must last until
    // this call returns; only then is the array unlocked and freed.
    taken = ServerBroadcast(&request);
    ::SafeArrayUnaccessData(bytes);
  }
  ::SafeArrayDestroy(bytes);
  return taken;
}

void CPPItems::OnPasteDefinition() {
  PageBusy busy(m_pDocument);
  ItemRecordset* database = Database();
  const int entry = m_definitions.GetCurSel();
  DbTreeView* tree = qor::manager::TreeViewOf(m_pDocument);
  // Borrowed from the tree, so it is not destroyed here, and the same copy can be pasted again.
  SAFEARRAY* clipboard = tree != nullptr ? tree->m_definitionClipboard : nullptr;
  if (database == nullptr || entry < 0 || clipboard == nullptr) return;
  const int definition = static_cast<int>(m_definitions.GetItemData(entry));
  if (!IsDefinition(definition)) return;
  const std::uint32_t flag = qor::manager::DefinitionFlag(definition);
  const int slot = TableOf(definition);
  const int record = m_pDocument->m_currentRecord;
  int flags = 0;
  // The flags are read from the record and not taken from the document, so bits stored there since
  // the load are kept when the paste writes them back.
  if (database->GoToRecord(record) != 0 || database->GetFlags(&flags) != 0) return;
  // Asked before the transaction starts, so the database is not held while the message is open.
  if ((static_cast<std::uint32_t>(flags) & flag) != 0 &&
      ShowManagerMessage(IDS_CHECK_CAPTION, IDS_REPLACE_DEFINITION, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // One transaction: a paste that fails leaves the record as it was.
  const std::optional<int> pasted =
      StoreDefinition(*database, record, slot, clipboard, static_cast<int>(static_cast<std::uint32_t>(flags) | flag));
  if (pasted != kItemDbOk) {
    // Nothing is said when the user stopped waiting; only a refusal by the database is reported.
    if (pasted) qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, *pasted, MB_ICONHAND);
    return;
  }
  BSTR chain = nullptr;
  (database->*kGetters[slot])(&chain);
  // The nodes lie in the BSTR's own memory, so it is freed only at the end. An empty one is
  // treated as no chain, which has no parts.
  const resbuf_16* nodes = chain != nullptr && SysStringByteLen(chain) != 0 ? reinterpret_cast<const resbuf_16*>(chain)
                                                                            : nullptr;
  // Only a warning: the definition is already stored and stays so.
  if (CountParts(nodes) == 0) ShowManagerMessage(IDS_CHECK_CAPTION, IDS_NO_PART_LINES, MB_ICONEXCLAMATION);
  // The flag must be set before ShowDefinition, which asks it through TableShownFor whether there
  // is a table to show.
  m_pDocument->m_currentFlags |= flag;
  m_definitions.SetCheck(entry, 1);
  ShowDefinition(definition);
  ::SysFreeString(chain);
}

void CPPItems::OnUpdatePaste(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pDocument != nullptr && !m_pDocument->m_readOnly); }

void CPPItems::OnContextMenu(CWnd* pWnd, CPoint point) {
  PageBusy busy(m_pDocument);
  // Only the definition list has this menu; requests from other windows of the page are dropped.
  if (pWnd == nullptr || pWnd->GetSafeHwnd() != m_definitions.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXT_MENUS)) return;
  CMenu* popup = menu.GetSubMenu(kDefinitionSubMenu);
  if (popup == nullptr) return;
  // Windows sends -1, -1 when the menu is asked for from the keyboard. It then opens at the middle
  // of the selected entry.
  if (point.x == -1 && point.y == -1) {
    CRect entry;
    m_definitions.GetItemRect(m_definitions.GetCurSel(), &entry);
    point = entry.CenterPoint();
    m_definitions.ClientToScreen(&point);
  } else {
    CPoint client = point;
    m_definitions.ScreenToClient(&client);
    BOOL outside = TRUE;
    const UINT entry = m_definitions.ItemFromPoint(client, outside);
    // A right click does not select by itself, so the entry under the pointer is selected first; a
    // click outside the entries keeps the selection.
    if (!outside) m_definitions.SetCurSel(static_cast<int>(entry));
  }
  // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to make the commands act
  // on the entry now selected.
  OnDefinitionSelChange();
  const int selected = m_definitions.GetCurSel();
  DbTreeView* tree = qor::manager::TreeViewOf(m_pDocument);
  const bool clipboard = tree != nullptr && tree->m_definitionClipboard != nullptr;
  const bool readOnly = m_pDocument == nullptr || m_pDocument->m_readOnly;
  // Paste needs both a copied definition and a database that can be written; a missing document
  // counts as read-only.
  popup->EnableMenuItem(ID_PASTE_DEFINITION, MF_BYCOMMAND | (clipboard && !readOnly ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(ID_COPY_DEFINITION,
                        MF_BYCOMMAND | (selected >= 0 && m_definitions.GetCheck(selected) == 1 ? MF_ENABLED : MF_GRAYED));
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CPPItems::OnGridItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  PageBusy busy(m_pDocument);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // Other state changes arrive here too. Only a row gaining the focus moves the preview, to part
  // iItem + 1, so row 0 marks part 1.
  if ((change->uNewState & LVIS_FOCUSED) != 0) {
    if (DbListView* list = qor::manager::ListViewOf(m_pDocument)) list->Preview().SelectPartAndRedraw(change->iItem + 1);
  }
  *pResult = 0;
}

void CPPItems::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  PageBusy busy(m_pDocument);
  CPropertyPage::OnMenuSelect(nItemID, nFlags, hSysMenu);
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr) return;
  // Flags of 0xFFFF with no menu handle mean that the menu has closed, so the idle prompt returns
  // to the status line. Otherwise the command's id also serves as the id of its prompt string.
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    main->SendMessage(WM_SETMESSAGESTRING, IDS_IDLE_PROMPT);
  } else {
    main->SendMessage(WM_SETMESSAGESTRING, nItemID);
  }
}
