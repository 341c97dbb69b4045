/*
 * Runs the page for a room evaluation, which works on exactly one table and adds a table name and
 * a floor text to header, footer and options. OnInitDialog finds the table and loads the
 * histories, LoadFromEvaluation fills the members and controls, and OnOK stores them and writes
 * the floor text into the table's items. Column order and the floor column's switch change the
 * table at once. When the items carry different floor texts, the page shows a placeholder that
 * OnOK must not store as a floor name.
 */
#include "evaluate/ui/page_form_room.h"

#include <string>

#include "evaluate/cell.h"
#include "evaluate/item.h"
#include "evaluate/ui/column_bar_order.h"
#include "evaluate/ui/page_form.h"
#include "evaluate/ui/page_messages.h"
#include "evaluate/ui/table_setup_dlg.h"
#include "history_save.h"
#include "mfc/data_exchange.h"
#include "page_controls.h"
#include "settings/reg_key_helper.h"
#include "win/control_button.h"

namespace qor::evaluate::ui {

namespace {

constexpr int kBar = 14007;
constexpr int kTableDefinition = 14008;
constexpr int kProjectData = 14012;
constexpr int kHeaderBox = 14010;
constexpr int kFooterBox = 14011;
constexpr int kNameBox = 14013;
constexpr int kFloorBox = 14046;
constexpr int kUsePageHeader = 14006;
constexpr int kUsePageFooter = 14009;
constexpr int kUseFloorName = 14044;
constexpr int kFloorColumn = 14045;

constexpr const char* kSection = "CEvaluateRoomMainDlg";
constexpr UINT kStringVaries = 80;
// An internal marker returned by SharedFloorText; the user sees the resource text of VariesText
// instead.
constexpr const char* kVaries = "VARIES";

CString VariesText() {
  CString text;
  text.LoadString(kStringVaries);
  return text;
}

// The item's own cell of the column, else the first found among its sub-items, depth first; null when none.
CQvDatTableCell* FindCellInItem(const CQvDatTableItem& item, unsigned int columnID) {
  // The item's own cell wins, so sub-items are searched only when it has none.
  if (CQvDatTableCell* cell = item.GetCellFromID(columnID); cell != nullptr) return cell;
  for (int i = 0; i < item.GetSubItemCount(); ++i) {
    const CQvDatTableItem* sub = item.GetSubItem(i);
    if (sub == nullptr) continue;
    if (CQvDatTableCell* cell = FindCellInItem(*sub, columnID); cell != nullptr) return cell;
  }
  return nullptr;
}

// The floor text the items share: the first item's, "VARIES" when a later item's text differs.
std::string SharedFloorText(const CQvDatTable& table, unsigned int columnID) {
  std::string reference;
  for (int i = 0; i < table.GetItemCount(); ++i) {
    const CQvDatTableItem* item = table.GetItem(i);
    const CQvDatTableCell* cell = item != nullptr ? item->GetCellFromID(columnID) : nullptr;
    if (cell == nullptr || !cell->CellIsStrVal()) continue;
    if (i == 0) {
      reference = cell->GetCellStr();
    } else if (cell->GetCellStr() != reference) {
      // One differing text settles it and the remaining items are not read: "EG", "EG" gives "EG",
      // but "EG", "OG" gives the marker.
      return kVaries;
    }
  }
  return reference;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPageFormRoom, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageFormRoom, CPropertyPage)
  ON_MESSAGE(kOrderChanged, &CPageFormRoom::OnOrderChanged)
  ON_BN_CLICKED(kUsePageHeader, &CPageFormRoom::OnCheck)
  ON_BN_CLICKED(kUsePageFooter, &CPageFormRoom::OnCheck)
  ON_BN_CLICKED(kUseFloorName, &CPageFormRoom::OnCheck)
  ON_BN_CLICKED(kFloorColumn, &CPageFormRoom::OnFloorColumn)
  ON_BN_CLICKED(kTableDefinition, &CPageFormRoom::OnTableDefinition)
  ON_BN_CLICKED(kProjectData, &CPageFormRoom::OnProjectData)
END_MESSAGE_MAP()

CPageFormRoom::CPageFormRoom()
    : CPropertyPage(IDD),
      m_headerBox(0, 0, nullptr, WM_EVAL_CHANGED),
      m_footerBox(0, 0, nullptr, WM_EVAL_CHANGED),
      m_nameBox(RegHistoryComboEx::kReportDelete, 0, nullptr, WM_EVAL_CHANGED),
      m_floorBox(0, 0, nullptr, WM_EVAL_CHANGED) {
  // Registered here so that the class exists before the page's window and its bar are created.
  CColumnOrderBar::RegisterWindowClass();
}

CPageFormRoom::~CPageFormRoom() = default;

void CPageFormRoom::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kBar, m_bar);
  DDX_Control(pDX, kHeaderBox, m_headerBox);
  DDX_Control(pDX, kFooterBox, m_footerBox);
  DDX_Control(pDX, kNameBox, m_nameBox);
  DDX_Control(pDX, kFloorBox, m_floorBox);
  // Shown exactly as stored: a prefix match would show, and store, a longer history entry.
  DDX_HistoryText(pDX, kHeaderBox, m_headerBox, m_header);
  DDX_HistoryText(pDX, kFooterBox, m_footerBox, m_footer);
  DDX_HistoryText(pDX, kNameBox, m_nameBox, m_name);
  DDX_HistoryText(pDX, kFloorBox, m_floorBox, m_floor);
  DDX_Check(pDX, kUsePageHeader, m_usePageHeader);
  DDX_Check(pDX, kUsePageFooter, m_usePageFooter);
  DDX_Check(pDX, kUseFloorName, m_useFloorName);
  DDX_Check(pDX, kFloorColumn, m_floorColumn);
}

BOOL CPageFormRoom::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The boxes are attached by the exchange in the base call above, and need the owner for the
  // messages they post.
  for (RegHistoryComboEx* box : {&m_headerBox, &m_footerBox, &m_nameBox, &m_floorBox}) box->m_owner = m_owner;
  if (m_evaluate == nullptr) return FALSE;
  // With no table or several, m_table stays null, and the methods that work on the table return
  // early because of it.
  m_table = m_evaluate->GetTableCount() == 1 ? m_evaluate->GetTable(0) : nullptr;
  if (m_table == nullptr) return FALSE;
  RegKeyHelper keys(m_evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(kSection)) {
    m_headerBox.LoadHistory(keys, "ComboPageHeader");
    m_footerBox.LoadHistory(keys, "ComboPageFooter");
    m_floorBox.LoadHistory(keys, "ComboFloorName");
    m_nameBox.LoadHistory(keys, "ComboTableName");
  }
  keys.Close();
  LoadFromEvaluation();
  UpdateData(FALSE);
  return TRUE;
}

CQvDatTableColumn* CPageFormRoom::FloorColumn() const {
  // Null when there is no table or it has no floor column; callers test for it.
  return m_table != nullptr ? m_table->GetPtrFromColumnType(QvDatTableType::colFloor) : nullptr;
}

void CPageFormRoom::LoadFromEvaluation() {
  // Also called from outside the initialisation order, so it checks for the table and for the
  // window that UpdateData needs.
  if (m_evaluate == nullptr || m_table == nullptr || m_hWnd == nullptr) return;
  m_header = m_evaluate->m_pageHeader.c_str();
  m_footer = m_evaluate->m_pageFooter.c_str();
  // The mode decides which of two names the box edits; OnOK writes back by the same test, so the
  // mode must not change between the two.
  m_name = m_commonNameMode ? m_commonName : m_tableName;
  m_usePageHeader = m_evaluate->m_usePageHeader ? 1 : 0;
  m_usePageFooter = m_evaluate->m_usePageFooter ? 1 : 0;
  m_useFloorName = m_evaluate->m_useFloorName ? 1 : 0;
  const CQvDatTableColumn* floor = FloorColumn();
  m_floorColumn = floor != nullptr && floor->m_enabled ? 1 : 0;
  // Without a floor column the shared text is empty, which leads to the evaluation's own floor
  // name below.
  const std::string shared = floor != nullptr ? SharedFloorText(*m_table, floor->m_columnID) : std::string();
  if (shared == kVaries) {
    m_floor = VariesText();
  } else {
    // Items that agree on "EG" show "EG"; an empty shared text falls back to the floor name stored
    // in the evaluation.
    m_floor = shared.empty() ? m_evaluate->m_floorName.c_str() : shared.c_str();
  }
  FillColumnBar(m_bar, *m_table, true);
  UpdateData(FALSE);
}

void CPageFormRoom::OnOK() {
  if (m_evaluate == nullptr || m_table == nullptr) return;
  // Everything below stores from the members, so the controls have to be read first.
  UpdateData(TRUE);
  // The name is read once more straight from the box's window text, which replaces what the
  // exchange put into m_name.
  m_nameBox.GetWindowText(m_name);
  m_headerBox.AddText(m_header);
  m_footerBox.AddText(m_footer);
  m_nameBox.AddText(m_name);
  m_floorBox.AddText(m_floor);
  // Histories not kept are told; the page's result stands.
  SaveHistories(*this, m_evaluate->m_messageTitle.c_str(), m_evaluate->m_registryPath, kSection,
                {{&m_headerBox, "ComboPageHeader"},
                 {&m_footerBox, "ComboPageFooter"},
                 {&m_nameBox, "ComboTableName"},
                 {&m_floorBox, "ComboFloorName"}}, {}, &historiesTold_);
  m_evaluate->m_pageHeader = m_header.GetString();
  m_evaluate->m_pageFooter = m_footer.GetString();
  (m_commonNameMode ? m_commonName : m_tableName) = m_name;
  // The placeholder stands for several different texts. Storing it would replace the real floor
  // name with a mere display text.
  if (m_floor != VariesText()) m_evaluate->m_floorName = m_floor.GetString();
  m_evaluate->m_usePageHeader = m_usePageHeader == 1;
  m_evaluate->m_usePageFooter = m_usePageFooter == 1;
  m_evaluate->m_useFloorName = m_useFloorName == 1;
  // Uses the m_floor read above and makes the same test for the placeholder itself, so differing
  // floor texts in the items survive an OK.
  ApplyFloorName();
}

void CPageFormRoom::ApplyFloorName() {
  // The comparison is with the text in the current resources, the same one LoadFromEvaluation put
  // into the box.
  if (m_table == nullptr || m_floor == VariesText()) return;
  const CQvDatTableColumn* floor = FloorColumn();
  if (floor == nullptr) return;
  for (int i = 0; i < m_table->GetItemCount(); ++i) {
    const CQvDatTableItem* item = m_table->GetItem(i);
    // At most one cell is written for each top-level item: its own, or the first one found below
    // it.
    CQvDatTableCell* cell = item != nullptr ? FindCellInItem(*item, floor->m_columnID) : nullptr;
    // An empty m_floor is written too and clears the cell's text.
    if (cell != nullptr) cell->SetCellStr(m_floor);
  }
}

void CPageFormRoom::SetExportKind(QvDatTableType::QvTabExport kind) { EnableTableListPage(*this, kind); }

void CPageFormRoom::RefreshColumnBar() {
  if (m_table != nullptr) FillColumnBar(m_bar, *m_table, true);
}

LRESULT CPageFormRoom::OnOrderChanged(WPARAM, LPARAM) {
  // A single enabled column cannot be reordered, so the table is not marked as modified.
  if (m_table == nullptr || m_table->GetEnabledColumnCount() <= 1) return 1;
  ApplyColumnBarOrder(m_bar, *m_table, true);
  PostColumnsChanged(m_owner);
  m_table->m_templateModified = true;
  return 1;
}

void CPageFormRoom::OnCheck() {
  UpdateData(TRUE);
  PostToOwner(m_owner, WM_EVAL_CHANGED);
}

void CPageFormRoom::OnFloorColumn() {
  if (m_table == nullptr) return;
  // Reads the new state of the check box into m_floorColumn, which the column's switch is set from
  // below.
  UpdateData(TRUE);
  CQvDatTableColumn* floor = FloorColumn();
  if (floor == nullptr) return;
  floor->m_enabled = m_floorColumn == 1;
  // The bar is refilled because the set of enabled columns may just have changed.
  FillColumnBar(m_bar, *m_table, true);
  m_table->m_templateModified = true;
  PostToOwner(m_owner, WM_EVAL_CHANGED);
}

void CPageFormRoom::OnTableDefinition() {
  if (m_evaluate == nullptr || m_table == nullptr) return;
  CTableSetupDlg dialog(m_evaluate, m_table, this);
  dialog.m_registryPath = m_evaluate->m_registryPath.c_str();
  dialog.m_filePath = m_evaluate->m_filePath.c_str();
  const bool ok = dialog.DoModal() == IDOK;
  if (ok) {
    // Texts typed on the page are saved into the members first; otherwise the UpdateData(FALSE)
    // below would overwrite the boxes with older values.
    UpdateData(TRUE);
    FillColumnBar(m_bar, *m_table, true);
    // The table setup may have switched the floor column, so its check box has to follow the
    // column.
    if (const CQvDatTableColumn* floor = FloorColumn(); floor != nullptr) m_floorColumn = floor->m_enabled ? 1 : 0;
    UpdateData(FALSE);
  }
  // A changed template is reported with wParam 0, anything else, a cancel included, as a change of
  // columns with wParam 1.
  if (ok && dialog.m_templateChanged) {
    PostToOwner(m_owner, WM_EVAL_CHANGED);
  } else {
    PostColumnsChanged(m_owner);
  }
}

void CPageFormRoom::OnProjectData() { RunProjectDataDialog(*this, m_evaluate, m_owner); }

}  // namespace qor::evaluate::ui
