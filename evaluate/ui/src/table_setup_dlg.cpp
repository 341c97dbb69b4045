/*
 * Lets the user set up a table: its columns and their order, sorting, filters, options and
 * template. The controls change table_ directly, so OnInitDialog first saves a copy in backup_,
 * which OnCancel puts back. Changes to the setup go through MarkModified, which adds an entry
 * marked with '*' to the template box; loading or saving a template removes such entries. The
 * template box and the grid hold raw pointers as item data, into entryTexts_ and the table's
 * columns, and must be kept in step with them. OnOK rebuilds the recent templates and saves what
 * the next evaluation starts with.
 */
#include "evaluate/ui/table_setup_dlg.h"

#include <algorithm>
#include <string>

#include "dialog_support.h"
#include "evaluate/ui/column_bar_order.h"
#include "evaluate/library_functions.h"
#include "evaluate/ui/table_sort_dlg.h"
#include "grid_texts.h"
#include "mfc/data_exchange.h"
#include "mfc/file_dialog.h"
#include "page_controls.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/control_listview.h"
#include "win/message_box.h"

namespace qor::evaluate::ui {

namespace {

// Tells in a warning box over the dialog that `what` could not be written to `path`.
void WarnNotWritten(CWnd& dialog, const CQvDatItemsEvaluate* evaluate, const char* what, const std::string& path) {
  const std::string text = std::string(what) + " could not be written to\n" + path;
  dialog.MessageBox(text.c_str(), evaluate != nullptr ? evaluate->m_messageTitle.c_str() : nullptr,
                    MB_OK | MB_ICONWARNING);
}

constexpr int kGrid = 14021;
constexpr int kBar = 14007;
constexpr int kTemplateBox = 14072;
constexpr int kKindBox = 14063;
constexpr int kLabel = 14073;
constexpr int kSortText = 14106;
constexpr int kFilterBox = 14085;
constexpr int kSaveTemplate = 14017;
constexpr int kAddUserColumn = 14100;
constexpr int kSort = 14102;
constexpr int kOptionFlag = 14068;
constexpr int kFilterMode = 14065;
constexpr int kCommaSeparator = 14109;
constexpr int kJoinBySpace = 14112;
constexpr int kEnableByContent = 14110;
constexpr int kHideEmptyColumns = 14069;
constexpr int kFilterBlockAttrib = 14067;
constexpr int kCoordinateMultiply = 14070;
// The range for OnCheck also spans ids of other controls. The buttons kAddUserColumn and kSort
// have their own entries earlier in the message map, which win, and OnCheck ignores unknown ids.
constexpr int kFirstCheck = 14065;
constexpr int kLastCheck = 14112;

// Resource strings.
constexpr UINT kStringBrowse = 25;
constexpr UINT kStringModified = 26;
// The position in the box is also the index into kLintelKeys, so both arrays need the same order
// and length.
constexpr UINT kStringLintelKinds[] = {40, 28, 29, 30};
constexpr UINT kStringKind = 48;
constexpr UINT kStringDeleteUserColumn = 49;
constexpr UINT kStringCeilingKind = 66;
struct CeilingKind {
  UINT text;
  int kind;
};
// The kind is stored as item data and looked up by value, so the order here sets only what the
// user sees.
constexpr CeilingKind kCeilingKinds[] = {{69, 100}, {67, 101}, {68, 102}};
constexpr UINT kStringAllFilters = 79;

constexpr const char* kLintelKeys[] = {"QV_LINTEL_STEEL_C", "QV_LINTEL_STEEL", "QV_LINTEL_PREFA", "QV_LINTEL_STRU"};
constexpr const char* kLintelAll = "QV_LINTEL_ALL";

constexpr const char* kExtension = "ttab";
// Entry data in the template box is a path, except for this marker of the browse entry and a
// leading '*' for a modified setup.
constexpr const char* kBrowseData = "...";
constexpr const char* kComma = ", ";

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Index 0 is both the first key and the fallback, so kLintelAll or an unknown key selects the
// first entry.
int LintelIndex(const std::string& key) {
  for (int i = 1; i < 4; ++i) {
    if (key == kLintelKeys[i]) return i;
  }
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTableSetupDlg, CDialog)
  ON_COMMAND(kHelpCommand, &CTableSetupDlg::OnHelpButton)
  ON_WM_HELPINFO()
  ON_BN_CLICKED(kSaveTemplate, &CTableSetupDlg::OnSaveTemplate)
  ON_BN_CLICKED(kAddUserColumn, &CTableSetupDlg::OnAddUserColumn)
  ON_BN_CLICKED(kSort, &CTableSetupDlg::OnSort)
  ON_CBN_SELCHANGE(kTemplateBox, &CTableSetupDlg::OnTemplateChosen)
  ON_CBN_SELCHANGE(kKindBox, &CTableSetupDlg::OnKindChosen)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstCheck, kLastCheck, &CTableSetupDlg::OnCheck)
  ON_MESSAGE(kButtonPressed, &CTableSetupDlg::OnButtonPressed)
  ON_MESSAGE(kOrderChanged, &CTableSetupDlg::OnOrderChanged)
  ON_MESSAGE(kGridChanged, &CTableSetupDlg::OnCellChanged)
  ON_MESSAGE(kGridDeleteKey, &CTableSetupDlg::OnDeleteKey)
  ON_MESSAGE(kFilterChosen, &CTableSetupDlg::OnFilterChosen)
END_MESSAGE_MAP()

CTableSetupDlg::CTableSetupDlg(CQvDatItemsEvaluate* evaluate, CQvDatTable* table, CWnd* parent)
    : CDialog(IDD, parent),
      m_templateBox("Template", nullptr, 0),
      m_filterBox("Filter", nullptr, kFilterChosen),
      evaluate_(evaluate),
      table_(table),
      backup_(std::make_unique<CQvDatTable>()) {
  // A dialog with a custom control normally fails to open unless the control's window class is
  // registered beforehand.
  CColumnOrderBar::RegisterWindowClass();
  m_templateBox.m_owner = this;
  m_templateBox.m_locked = true;
  m_filterBox.m_owner = this;
}

CTableSetupDlg::~CTableSetupDlg() = default;

void CTableSetupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kGrid, m_grid);
  DDX_Control(pDX, kBar, m_bar);
  DDX_Control(pDX, kTemplateBox, m_templateBox);
  DDX_Control(pDX, kKindBox, m_kindBox);
  DDX_Control(pDX, kFilterBox, m_filterBox);
  DDX_Text(pDX, kLabel, m_label);
  DDX_Text(pDX, kSortText, m_sortText);
  DDX_Check(pDX, kOptionFlag, m_optionFlag);
  DDX_Check(pDX, kFilterMode, m_filterMode);
  DDX_Check(pDX, kCommaSeparator, m_commaSeparator);
  DDX_Check(pDX, kJoinBySpace, m_joinBySpace);
  DDX_Check(pDX, kEnableByContent, m_enableByContent);
  DDX_Check(pDX, kHideEmptyColumns, m_hideEmptyColumns);
  DDX_Check(pDX, kFilterBlockAttrib, m_filterBlockAttrib);
  DDX_Check(pDX, kCoordinateMultiply, m_coordinateMultiply);
}

BOOL CTableSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLibraryIcon(*this);
  m_grid.m_registryPath = m_registryPath;
  m_label = Loaded(kStringKind);
  if (evaluate_ == nullptr || table_ == nullptr || backup_ == nullptr) return FALSE;
  *backup_ = *table_;
  // backup_ was filled just above, before any control could alter the table, so Cancel returns to
  // the state at opening.
  m_grid.m_table = table_;
  m_grid.m_evaluate = evaluate_;
  m_grid.InitColumns();
  m_optionFlag = table_->m_optionFlag ? 1 : 0;
  m_filterMode = table_->m_filterMode;
  FillGrid();
  m_templateName = FileNameWithoutExt(table_->m_templatePath.c_str(), kExtension).c_str();
  FillTemplateList();
  FillKindList();
  const bool filtered = IsType({QvDatTableType::evalBubbles, QvDatTableType::evalBlocks});
  ShowControls(*this, {kFilterBox, kFilterMode}, filtered);
  EnableControls(*this, {kEnableByContent}, filtered);
  if (filtered) FillFilterList();
  int joinedBySpace = 0;
  for (const auto& column : table_->m_columns) joinedBySpace += column->m_columnType == QvDatTableType::colJoinedBySpace;
  // Joining by space needs at least two such columns, so one alone leaves the box disabled.
  EnableControls(*this, {kJoinBySpace}, IsType({QvDatTableType::evalRooms}) && joinedBySpace > 1);
  EnableControls(*this, {kFilterBlockAttrib}, IsType({QvDatTableType::evalBlocks}));
  ShowControls(*this, {kCoordinateMultiply}, IsType({QvDatTableType::evalMarkerPoints}));
  ShowControls(*this, {kLabel},
               IsType({QvDatTableType::evalBubbles, QvDatTableType::evalLintels, QvDatTableType::evalCeiling9,
                       QvDatTableType::evalBlocks}));
  // Comes after FillTemplateList, which may call MarkModified, whose UpdateData(TRUE) reads these
  // members from boxes not yet filled.
  ChecksFromTable();
  m_templateChanged = false;
  UpdateSortText();
  UpdateSeparatorEnable();
  UpdateData(FALSE);
  return TRUE;
}

bool CTableSetupDlg::IsType(std::initializer_list<int> types) const {
  return evaluate_ != nullptr && std::find(types.begin(), types.end(), evaluate_->m_type) != types.end();
}

void CTableSetupDlg::FillGrid() {
  // Emptied first, as rows may point to a column that has since been deleted.
  m_grid.DeleteAllItems();
  for (const auto& column : table_->m_columns) {
    if (!column->m_listed || IsMergeFollower(*table_, *column)) continue;
    const int row = m_grid.InsertItem(m_grid.GetItemCount(), Escaped(column->m_title));
    if (row < 0) continue;
    m_grid.SetItemData(row, reinterpret_cast<DWORD_PTR>(column.get()));
    m_grid.SetItemText(row, 1, Escaped(column->m_caption));
  }
  FillOrderBar();
}

void CTableSetupDlg::FillOrderBar() { FillColumnBar(m_bar, *table_, true); }

int CTableSetupDlg::InsertEntry(int index, const CString& text, const std::string& data) {
  const int at = m_templateBox.InsertString(index, text);
  if (at < 0) return at;
  // Each string has its own allocation, so the address kept as item data stays valid when
  // entryTexts_ grows.
  entryTexts_.push_back(std::make_unique<std::string>(data));
  m_templateBox.SetItemData(at, reinterpret_cast<DWORD_PTR>(entryTexts_.back().get()));
  return at;
}

void CTableSetupDlg::DeleteEntry(int index) {
  // Fetched before the deletion, after which the index would mean the next entry. The string is
  // freed last, when no entry points to it any more.
  const std::string* data = EntryData(index);
  m_templateBox.DeleteString(static_cast<UINT>(index));
  std::erase_if(entryTexts_, [data](const std::unique_ptr<std::string>& text) { return text.get() == data; });
}

// templateSelection_ is what OnTemplateChosen returns to when a choice is cancelled or fails, so
// selections made by code go through here.
void CTableSetupDlg::SelectTemplate(int index) {
  m_templateBox.SetCurSel(index);
  templateSelection_ = m_templateBox.GetCurSel();
}

const std::string* CTableSetupDlg::EntryData(int index) const {
  // Covers the -1 that GetCurSel gives without a selection.
  if (index < 0 || index >= m_templateBox.GetCount()) return nullptr;
  return reinterpret_cast<const std::string*>(m_templateBox.GetItemData(index));
}

// Paths are compared without regard to case, as is usual for Windows file names. A current
// template missing from the recent ones gets its own entry, and the browse entry is added last.
void CTableSetupDlg::FillTemplateList() {
  int selected = -1;
  for (int i = 0; i < table_->m_lastTemp.GetPathCount(); ++i) {
    const std::string path = table_->m_lastTemp.GetPath(i);
    // Index -1 appends, whereas InsertEntry with 0 puts an entry on top.
    const int at = InsertEntry(-1, FileNameWithoutExt(path.c_str(), kExtension).c_str(), path);
    if (CString(path.c_str()).CompareNoCase(table_->m_templatePath.c_str()) == 0) selected = at;
  }
  if (selected < 0) {
    const std::string& path = table_->m_templatePath;
    selected = InsertEntry(-1, FileNameWithoutExt(path.c_str(), kExtension).c_str(), path);
  }
  InsertEntry(-1, Loaded(kStringBrowse), kBrowseData);
  SelectTemplate(selected);
  if (table_->m_templateModified) MarkModified();
}

void CTableSetupDlg::FillKindList() {
  m_kindBox.ResetContent();
  if (IsType({QvDatTableType::evalLintels})) {
    for (UINT text : kStringLintelKinds) m_kindBox.AddString(Loaded(text));
  } else if (IsType({QvDatTableType::evalCeiling9})) {
    m_label = Loaded(kStringCeilingKind);
    for (const CeilingKind& kind : kCeilingKinds) {
      const int at = m_kindBox.AddString(Loaded(kind.text));
      if (at >= 0) m_kindBox.SetItemData(at, static_cast<DWORD_PTR>(kind.kind));
    }
  }
  ShowControls(*this, {kKindBox}, IsType({QvDatTableType::evalLintels, QvDatTableType::evalCeiling9}));
  SelectKind();
}

void CTableSetupDlg::SelectKind() {
  if (IsType({QvDatTableType::evalLintels})) m_kindBox.SetCurSel(LintelIndex(table_->m_lintelFilter));
  if (IsType({QvDatTableType::evalCeiling9})) {
    // A kind not in the list falls back to the first entry.
    int index = 0;
    for (int i = 0; i < m_kindBox.GetCount(); ++i) {
      if (static_cast<int>(m_kindBox.GetItemData(i)) == table_->m_kindFilter) {
        index = i;
        break;
      }
    }
    m_kindBox.SetCurSel(index);
  }
}

void CTableSetupDlg::FillFilterList() {
  m_filterBox.ResetContent();
  m_filterBox.FillFromTable(table_, table_->m_filterMask.c_str(), evaluate_->m_filePath.c_str());
}

void CTableSetupDlg::ChecksFromTable() {
  m_optionFlag = table_->m_optionFlag ? 1 : 0;
  m_commaSeparator = table_->m_separator == kComma ? 1 : 0;
  m_joinBySpace = table_->m_joinBySpace ? 1 : 0;
  m_enableByContent = table_->m_enableByContent ? 1 : 0;
  m_hideEmptyColumns = table_->m_hideEmptyColumns ? 1 : 0;
  m_filterBlockAttrib = table_->m_filterBlockAttrib ? 1 : 0;
  m_coordinateMultiply = table_->m_coordinateMultiply ? 1 : 0;
}

// Notes a change of the setup in table_ and in the template box. With walls.ttab selected, a new
// top entry shows "walls" and the modified text, with '*' plus the path as data; if the selected
// entry is marked already, none is added.
void CTableSetupDlg::MarkModified() {
  // Reads the controls first, since the UpdateData(FALSE) at the end would otherwise overwrite
  // input not yet taken.
  UpdateData(TRUE);
  table_->m_templateModified = true;
  const std::string* selected = EntryData(m_templateBox.GetCurSel());
  if (selected == nullptr || selected->empty() || (*selected)[0] != '*') {
    const std::string path = selected != nullptr && *selected != kBrowseData ? *selected : std::string();
    CString text = FileNameWithoutExt(path.c_str(), kExtension).c_str();
    if (!text.IsEmpty()) text += " ";
    text += Loaded(kStringModified);
    SelectTemplate(InsertEntry(0, text, "*" + path));
  }
  UpdateData(FALSE);
}

void CTableSetupDlg::RemoveModifiedMarkers() {
  // Runs backwards, so that a deletion doesn't shift entries still to be checked.
  for (int i = m_templateBox.GetCount() - 1; i >= 0; --i) {
    const std::string* data = EntryData(i);
    if (data != nullptr && !data->empty() && (*data)[0] == '*') DeleteEntry(i);
  }
}

void CTableSetupDlg::UpdateSeparatorEnable() {
  const bool merged = std::any_of(table_->m_columns.begin(), table_->m_columns.end(),
                                  [](const auto& column) { return !column->m_mergeName.empty(); });
  EnableControls(*this, {kCommaSeparator}, merged);
}

// Fills m_sortText only; the caller shows it with UpdateData(FALSE). Levels whose column is not
// found are left out, and two levels give a text like "[Width; Height]".
void CTableSetupDlg::UpdateSortText() {
  std::string titles;
  for (int i = 0; i < table_->m_sort.GetSortCount(); ++i) {
    const CQvDatSortItem* level = table_->m_sort.GetSort(i);
    const CQvDatTableColumn* column = level != nullptr ? table_->GetPtrFromColumnID(level->m_columnID) : nullptr;
    if (column == nullptr) continue;
    if (!titles.empty()) titles += "; ";
    titles += column->m_title;
  }
  m_sortText = titles.empty() ? CString() : CString(("[" + titles + "]").c_str());
}

// Loads the template and brings the bar, checks, kinds and filters in line with it. An empty path
// means no template: nothing is loaded and the setup stays, but the path and the modified mark are
// reset. Selecting the box entry, Reapply and UpdateData(FALSE) are left to the caller.
bool CTableSetupDlg::ApplyTemplate(const std::string& path) {
  // A template that cannot be used is told and not taken: the table keeps its setup, its template and its mark.
  if (!path.empty() && !table_->LoadTemplate(path.c_str())) {
    evaluate_->TellUnusableTemplate(m_hWnd, path);
    return false;
  }
  table_->m_templatePath = path;
  m_templateName = FileNameWithoutExt(path.c_str(), kExtension).c_str();
  table_->m_templateModified = false;
  if (!path.empty()) {
    FillOrderBar();
    m_grid.Invalidate();
    ChecksFromTable();
    SelectKind();
    if (IsType({QvDatTableType::evalBubbles, QvDatTableType::evalBlocks})) {
      FillFilterList();
      m_filterMode = table_->m_filterMode;
    }
  }
  UpdateSortText();
  UpdateSeparatorEnable();
  return true;
}

// After a template or a filter switch: columns without a template follow the table's content.
void CTableSetupDlg::Reapply() {
  // May change which columns are enabled, so the grid and the bar are refreshed after it.
  table_->SetEnableColumnWithoutTemplate(evaluate_);
  m_grid.Invalidate();
  FillOrderBar();
}

std::string CTableSetupDlg::TemplateFolder() const {
  std::string folder = std::string(m_filePath.GetString()) + "Template\\" + table_->m_name + "\\";
  CreateDirectoryPath(folder.c_str());
  return folder;
}

// The same dialog serves for opening and saving; path is set only if the user confirms.
bool CTableSetupDlg::AskTemplateFile(bool open, std::string& path) {
  const std::string pattern = std::string("*.") + kExtension;
  const std::string initial = TemplateFolder() + pattern;
  const std::string filter = "Table templates (" + pattern + ")|" + pattern + "||";
  CFileDialog dialog(open ? TRUE : FALSE, kExtension, initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().GetString();
  return true;
}

// Reuses an entry that differs only in case, so a file doesn't appear twice.
int CTableSetupDlg::SelectOrInsertTemplate(const std::string& path) {
  for (int i = 0; i < m_templateBox.GetCount(); ++i) {
    const std::string* data = EntryData(i);
    if (data != nullptr && CString(data->c_str()).CompareNoCase(path.c_str()) == 0) {
      SelectTemplate(i);
      return i;
    }
  }
  const int at = InsertEntry(0, FileNameWithoutExt(path.c_str(), kExtension).c_str(), path);
  SelectTemplate(at);
  return at;
}

void CTableSetupDlg::OnTemplateChosen() {
  if (evaluate_ == nullptr || table_ == nullptr) return;
  const int chosen = m_templateBox.GetCurSel();
  UpdateData(TRUE);
  const std::string* data = EntryData(chosen);
  // Picking the marked entry keeps the present setup, so nothing is loaded and only the selection
  // is remembered.
  if (data == nullptr || (!data->empty() && (*data)[0] == '*')) {
    templateSelection_ = chosen;
    return;
  }
  std::string path;
  // By now the box already shows the new choice, so a cancelled or failed load has to set the old
  // one back.
  const int previous = templateSelection_;
  if (*data == kBrowseData) {
    if (!AskTemplateFile(true, path)) {
      SelectTemplate(previous);
      return;
    }
  } else {
    path = *data;
  }
  if (!ApplyTemplate(path)) {
    SelectTemplate(previous);
    return;
  }
  if (*data == kBrowseData) {
    RemoveModifiedMarkers();
    SelectOrInsertTemplate(path);
  } else {
    RemoveModifiedMarkers();
    // Searched anew, because removing the marked entries may have shifted the positions and made
    // chosen stale.
    int index = 0;
    for (int i = 0; i < m_templateBox.GetCount(); ++i) {
      if (const std::string* entry = EntryData(i); entry != nullptr && *entry == path) {
        index = i;
        break;
      }
    }
    SelectTemplate(index);
  }
  m_templateChanged = true;
  Reapply();
  UpdateData(FALSE);
}

void CTableSetupDlg::OnSaveTemplate() {
  UpdateData(TRUE);
  if (table_ == nullptr) return;
  std::string path;
  if (AskTemplateFile(false, path) && !path.empty()) {
    const std::string ending = std::string(".") + kExtension;
    // The size test keeps the subtraction from wrapping below zero for short names; "walls"
    // becomes "walls.ttab".
    if (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0) {
      path += ending;
    }
    // A template not written is not taken for the table's: the table stays as modified as it was.
    if (!table_->SaveTemplate(path.c_str())) {
      WarnNotWritten(*this, evaluate_, "The template", path);
      return;
    }
    RemoveModifiedMarkers();
    table_->m_templateModified = false;
    m_templateChanged = true;
    table_->m_templatePath = path;
    m_templateName = FileNameWithoutExt(path.c_str(), kExtension).c_str();
    SelectOrInsertTemplate(path);
  }
  UpdateData(FALSE);
}

void CTableSetupDlg::OnKindChosen() {
  UpdateData(TRUE);
  if (evaluate_ == nullptr || table_ == nullptr) return;
  const int selected = m_kindBox.GetCurSel();
  if (IsType({QvDatTableType::evalLintels})) {
    // No selection, index -1, gives kLintelAll here, while the ceiling branch then keeps its
    // former filter.
    table_->m_lintelFilter = selected >= 0 && selected < 4 ? kLintelKeys[selected] : kLintelAll;
  } else if (IsType({QvDatTableType::evalCeiling9}) && selected >= 0) {
    table_->m_kindFilter = static_cast<int>(m_kindBox.GetItemData(selected));
  }
  MarkModified();
}

LRESULT CTableSetupDlg::OnFilterChosen(WPARAM, LPARAM) {
  if (table_ == nullptr || !IsType({QvDatTableType::evalBubbles, QvDatTableType::evalBlocks})) return 1;
  CString text;
  m_filterBox.GetWindowText(text);
  // The box shows a text from the resources for all filters; the table stores "*" in its place.
  table_->m_filterMask = text == Loaded(kStringAllFilters) ? "*" : text.GetString();
  Reapply();
  MarkModified();
  return 1;
}

// Copies the box that was clicked into table_. The filter mode and the enable-by-content flag can
// also affect which columns are enabled, hence their Reapply.
void CTableSetupDlg::OnCheck(UINT id) {
  if (table_ == nullptr) return;
  UpdateData(TRUE);
  switch (static_cast<int>(id)) {
    case kOptionFlag:
      table_->m_optionFlag = m_optionFlag == 1;
      break;
    case kFilterMode:
      table_->m_filterMode = m_filterMode;
      Reapply();
      break;
    case kCommaSeparator:
      table_->m_separator = m_commaSeparator == 1 ? kComma : "\n";
      break;
    case kJoinBySpace:
      table_->m_joinBySpace = m_joinBySpace == 1;
      break;
    case kHideEmptyColumns:
      table_->m_hideEmptyColumns = m_hideEmptyColumns == 1;
      break;
    case kFilterBlockAttrib:
      table_->m_filterBlockAttrib = m_filterBlockAttrib == 1;
      break;
    case kCoordinateMultiply:
      table_->m_coordinateMultiply = m_coordinateMultiply == 1;
      break;
    case kEnableByContent:
      table_->m_enableByContent = m_enableByContent == 1;
      Reapply();
      break;
    default:
      return;  // not one of the eight boxes
  }
  MarkModified();
}

void CTableSetupDlg::OnAddUserColumn() {
  if (table_ == nullptr) return;
  // A null result means no column was added; the setup then isn't marked as modified.
  if (table_->AddUserColumn(table_->GetNewUserColumnName().c_str()) != nullptr) {
    FillGrid();
    MarkModified();
  }
}

LRESULT CTableSetupDlg::OnDeleteKey(WPARAM, LPARAM) {
  if (evaluate_ == nullptr || table_ == nullptr) return 1;
  const int row = m_grid.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return 1;
  const auto* column = reinterpret_cast<const CQvDatTableColumn*>(m_grid.GetItemData(row));
  // Only columns of type colUser can be deleted; other rows ignore the key.
  if (column == nullptr || column->m_columnType != QvDatTableType::colUser) return 1;
  CString question;
  question.Format(Loaded(kStringDeleteUserColumn), column->m_caption.c_str());
  if (MessageBox(question, evaluate_->m_messageTitle.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
  table_->RemoveUserColumn(column);
  // Must follow the removal directly: the grid row still holds a pointer to the removed column.
  FillGrid();
  MarkModified();
  return 1;
}

void CTableSetupDlg::OnSort() {
  // Takes in pending input, since UpdateData(FALSE) below rewrites the controls.
  UpdateData(TRUE);
  CTableSortDlg dialog(evaluate_, table_, this);
  if (dialog.DoModal() != IDOK) return;
  UpdateSortText();
  UpdateData(FALSE);
  MarkModified();
}

// wParam counts enabled rows only. With rows on, off, on and wanted 1, the first row is number 0,
// the second is passed over and the third is selected.
LRESULT CTableSetupDlg::OnButtonPressed(WPARAM wParam, LPARAM) {
  const int wanted = static_cast<int>(wParam);
  int enabled = 0;
  for (int row = 0; row < m_grid.GetItemCount(); ++row) {
    m_grid.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  for (int row = 0; row < m_grid.GetItemCount(); ++row) {
    const auto* column = reinterpret_cast<const CQvDatTableColumn*>(m_grid.GetItemData(row));
    if (column == nullptr || !column->m_enabled) continue;
    if (enabled++ == wanted) {
      m_grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_grid.EnsureVisible(row, FALSE);
      break;
    }
  }
  return 1;
}

LRESULT CTableSetupDlg::OnOrderChanged(WPARAM, LPARAM) {
  // With one enabled column or none there is no order to change.
  if (table_ == nullptr || table_->GetEnabledColumnCount() <= 1) return 1;
  ApplyColumnBarOrder(m_bar, *table_, true);
  m_grid.SetFocus();
  MarkModified();
  return 1;
}

// An edited cell may have changed which columns are enabled or merged, so the bar and the
// separator box are updated too.
LRESULT CTableSetupDlg::OnCellChanged(WPARAM, LPARAM) {
  if (table_ == nullptr) return 1;
  FillOrderBar();
  MarkModified();
  UpdateSeparatorEnable();
  return 1;
}

void CTableSetupDlg::OnOK() {
  UpdateData(TRUE);
  if (evaluate_ == nullptr || table_ == nullptr) return;
  // Takes a cell edit still open into the table before the table is saved below.
  m_grid.m_editor.EndEdit(true);
  const std::string folderText = evaluate_->GetDirectoryTemplate();
  while (table_->m_lastTemp.GetPathCount() > 0) table_->m_lastTemp.RemovePathAt(0);
  for (int i = 0; i < m_templateBox.GetCount(); ++i) {
    const std::string* data = EntryData(i);
    // Neither the browse entry nor a marked setup is a file to be remembered.
    if (data == nullptr || *data == kBrowseData || (!data->empty() && (*data)[0] == '*')) continue;
    table_->m_lastTemp.AddPath(data->c_str());
  }
  // Set before SaveInitalTemplate is called, so that it works on the final values.
  table_->m_separator = m_commaSeparator == 1 ? kComma : "\n";
  table_->m_joinBySpace = m_joinBySpace == 1;
  table_->m_enableByContent = m_enableByContent == 1;
  table_->m_hideEmptyColumns = m_hideEmptyColumns == 1;
  table_->m_filterBlockAttrib = m_filterBlockAttrib == 1;
  table_->m_coordinateMultiply = m_coordinateMultiply == 1;
  // What the next evaluation starts with: one not written is told, and the table takes its setup all the same.
  if (!table_->SaveInitalTemplate(m_filePath, folderText.c_str())) {
    const std::string ini =
        std::string(m_filePath) + CQvDatLastTemp::m_dir_TemplateInital + CQvDatLastTemp::m_file_TemplateInital;
    WarnNotWritten(*this, evaluate_, "The table's template for the next evaluation", ini);
  }
  // The filter box is filled for these two types only, so only they save it.
  if (IsType({QvDatTableType::evalBubbles, QvDatTableType::evalBlocks}) &&
      !m_filterBox.SaveToIni(evaluate_->m_filePath.c_str())) {
    WarnNotWritten(*this, evaluate_, "The filters for the next evaluation",
                   evaluate_->m_filePath + CFilterCombo::kIniFile);
  }
  EndDialog(IDOK);
}

void CTableSetupDlg::OnCancel() {
  if (table_ != nullptr && backup_ != nullptr) {
    // The open edit is dropped and the grid emptied before the table is restored, because
    // assigning the backup may replace the columns its rows point to. Template files already saved
    // stay on disk.
    m_grid.m_editor.EndEdit(false);
    m_grid.DeleteAllItems();
    m_grid.m_table = nullptr;
    *table_ = *backup_;
  }
  EndDialog(IDCANCEL);
}

void CTableSetupDlg::OnHelpButton() {
  if (evaluate_ != nullptr) AskForHelp(*this, QvDatTableType::helpTableDefinition, evaluate_->m_type);
}

BOOL CTableSetupDlg::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

}  // namespace qor::evaluate::ui
