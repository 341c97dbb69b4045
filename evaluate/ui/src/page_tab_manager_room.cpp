/*
 * Runs a property page that lists an evaluation together with the further evaluations its tab
 * manager holds, and lets the user tick, order, add, remove and reload them. Each row carries a
 * pointer to its evaluation as item data, and StoreRowStates turns the rows' ticks and order into
 * members of those evaluations. OnInitDialog fills the page with ready_ false, so that
 * notifications raised by the filling are ignored. Later handlers change the list or the
 * evaluation first and then post a message to the owner window.
 */
#include "evaluate/ui/page_tab_manager_room.h"

#include <string>
#include <vector>

#include "evaluate/table.h"
#include "evaluate/ui/page_messages.h"
#include "history_save.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "page_controls.h"
#include "settings/reg_key_helper.h"
#include "win/control_button.h"
#include "win/control_listview.h"
#include "win/resource.h"

namespace qor::evaluate::ui {

namespace {

constexpr int kList = 14047;
constexpr int kKeepApart = 14049;
constexpr int kJoin = 14050;
constexpr int kSortSwitch = 14084;
constexpr int kNameBox = 14058;
constexpr int kMoveUp = 14055;
constexpr int kMoveDown = 14056;
constexpr int kAdd = 14015;
constexpr int kRemove = 14016;
constexpr int kReload = 14017;

constexpr UINT kMoveUpIcon = 14013;
constexpr UINT kMoveDownIcon = 14014;
constexpr UINT kStringJoin = 76;
constexpr UINT kStringReloadQuestion = 89;
constexpr UINT kFirstHeading = 120;
// Column 0 holds the tick box and no text; AddEvaluationRow fills 1 to 6. The headings are
// consecutive string resources from kFirstHeading, here 120 to 126, so a new column needs its
// string at the next number.
constexpr int kColumnCount = 7;
constexpr int kTitleColumn = 1;

constexpr const char* kSection = "CPageTabManagerRoom";
constexpr const char* kNameHistory = "ComboTableName";
constexpr const char* kReloadTitle = "VELMOR 2D";

CString ResourceString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Building-services evaluations list every table; the others show their first table and their total.
bool ListsEveryTable(const CQvDatItemsEvaluate& evaluate) {
  return evaluate.m_type == QvDatTableType::evalBuildingServices ||
         evaluate.m_type == QvDatTableType::evalBuildingServicesSeparate;
}

// The separator goes before each part but the first: A, B and C give "A | B | C", and no parts
// give an empty text. An empty part keeps its place, so titles and counts of the same tables stay
// aligned.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : " | ") + parts[i];
  return text;
}

std::string TitlesText(const CQvDatItemsEvaluate& evaluate) {
  if (!ListsEveryTable(evaluate)) {
    // An evaluation without a first table gives an empty title instead of a null access.
    const CQvDatTable* first = evaluate.GetTable(0);
    return first != nullptr ? first->m_title : std::string();
  }
  std::vector<std::string> titles;
  for (const auto& table : evaluate.m_tables) titles.push_back(table->m_title);
  return Joined(titles);
}

std::string CountsText(const CQvDatItemsEvaluate& evaluate) {
  if (!ListsEveryTable(evaluate)) return std::to_string(evaluate.GetAllItemCount());
  std::vector<std::string> counts;
  // Walks m_tables in the same order as TitlesText, so the nth count belongs to the nth title;
  // tables of 4 and 7 items read "4 | 7".
  for (const auto& table : evaluate.m_tables) counts.push_back(std::to_string(table->GetItemCount()));
  return Joined(counts);
}

}  // namespace

IMPLEMENT_DYNCREATE(CPageTabManagerRoom, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageTabManagerRoom, CPropertyPage)
  ON_BN_CLICKED(kKeepApart, &CPageTabManagerRoom::OnJoin)
  ON_BN_CLICKED(kJoin, &CPageTabManagerRoom::OnJoin)
  ON_BN_CLICKED(kSortSwitch, &CPageTabManagerRoom::OnSortSwitch)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, &CPageTabManagerRoom::OnItemChanged)
  ON_BN_CLICKED(kAdd, &CPageTabManagerRoom::OnAdd)
  ON_BN_CLICKED(kRemove, &CPageTabManagerRoom::OnRemove)
  ON_BN_CLICKED(kReload, &CPageTabManagerRoom::OnReload)
  ON_BN_CLICKED(kMoveUp, &CPageTabManagerRoom::OnMoveUp)
  ON_BN_CLICKED(kMoveDown, &CPageTabManagerRoom::OnMoveDown)
END_MESSAGE_MAP()

CPageTabManagerRoom::CPageTabManagerRoom() : CPropertyPage(IDD), m_nameBox(0, 0, nullptr, WM_EVAL_CHANGED) {}

CPageTabManagerRoom::~CPageTabManagerRoom() = default;

void CPageTabManagerRoom::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  // The box must be attached before DDX_HistoryText uses the same control in the next step.
  DDX_Control(pDX, kNameBox, m_nameBox);
  DDX_HistoryText(pDX, kNameBox, m_nameBox, m_name);
  // DDX_Radio starts at the first button of the group, so m_join is the index of the chosen
  // button, with 0 for kKeepApart.
  DDX_Radio(pDX, kKeepApart, m_join);
  DDX_Check(pDX, kSortSwitch, m_sortBySequence);
}

BOOL CPageTabManagerRoom::OnInitDialog() {
  // The first UpdateData and the filling of the list run inside this method; OnItemChanged must
  // not store half-filled rows meanwhile.
  ready_ = false;
  CPropertyPage::OnInitDialog();
  // Without an evaluation the page stays empty and ready_ stays false; the handlers check
  // m_evaluate for the same reason.
  if (m_evaluate == nullptr) return FALSE;
  m_nameBox.m_owner = m_owner;
  const HINSTANCE resources = AfxGetResourceHandle();
  for (auto [button, icon] : {std::pair{kMoveUp, kMoveUpIcon}, std::pair{kMoveDown, kMoveDownIcon}}) {
    if (CWnd* control = GetDlgItem(button); control != nullptr) {
      control->SendMessage(BM_SETIMAGE, IMAGE_ICON,
                           reinterpret_cast<LPARAM>(::LoadIconA(resources, MAKEINTRESOURCEA(icon))));
    }
  }
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  for (int column = 0; column < kColumnCount; ++column) {
    const CString heading = ResourceString(kFirstHeading + column);
    // Each column is as wide as its heading plus 15 pixels of room.
    m_list.InsertColumn(column, heading, LVCFMT_LEFT, m_list.GetStringWidth(heading) + 15);
  }
  LoadFromEvaluation();
  UpdateModeControls();
  RegKeyHelper keys(m_evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(kSection)) m_nameBox.LoadHistory(keys, kNameHistory);
  keys.Close();
  UpdateData(FALSE);
  // Set last, when rows, ticks and controls agree with the evaluation.
  ready_ = true;
  return TRUE;
}

// Needs the window, because it fills the list directly. Rows already present are not cleared;
// AddEvaluationRow skips evaluations that are listed.
void CPageTabManagerRoom::LoadFromEvaluation() {
  if (m_evaluate == nullptr || m_hWnd == nullptr) return;
  const CQvDatTabManager& collection = m_evaluate->m_tabManager;
  m_name = collection.m_name.c_str();
  m_sortBySequence = m_evaluate->m_sortBySequence ? 1 : 0;
  m_join = collection.m_mode;
  AddEvaluationRow(m_evaluate, 0);
  // Row 0 is the page's own evaluation, so the others start at 1. If an entry is skipped, a later
  // index can lie past the end, and the list view then appends the row.
  for (int i = 0; i < collection.GetItemsEvaluateCount(); ++i) AddEvaluationRow(collection.GetItemsEvaluate(i), i + 1);
  UpdateData(FALSE);
}

// Returns the new row's index, or -1 for a null evaluation or one already listed. Keeping each
// evaluation in one row at most lets the pointer identify the row.
int CPageTabManagerRoom::AddEvaluationRow(CQvDatItemsEvaluate* evaluate, int index) {
  if (evaluate == nullptr) return -1;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (RowEvaluation(row) == evaluate) return -1;
  }
  // The tick comes with the row, so that it is no change of a tick.
  const UINT tick = INDEXTOSTATEIMAGEMASK(evaluate->m_included ? 2 : 1);
  // The row only borrows the evaluation: deleting a row does not delete what its item data points
  // to.
  const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, index, "", tick, LVIS_STATEIMAGEMASK, 0,
                                    reinterpret_cast<LPARAM>(evaluate));
  if (row < 0) return row;
  m_list.SetItemText(row, 1, TitlesText(*evaluate).c_str());
  m_list.SetItemText(row, 2, evaluate->m_fileName.c_str());
  m_list.SetItemText(row, 3, evaluate->GetFileTimeStr().c_str());
  m_list.SetItemText(row, 4, CountsText(*evaluate).c_str());
  m_list.SetItemText(row, 5, evaluate->m_name.c_str());
  m_list.SetItemText(row, 6, evaluate->m_note.c_str());
  return row;
}

// The pointer is good only while the evaluation exists, which is why OnRemove and OnReload delete
// rows before they touch the collection.
CQvDatItemsEvaluate* CPageTabManagerRoom::RowEvaluation(int row) const {
  return reinterpret_cast<CQvDatItemsEvaluate*>(m_list.GetItemData(row));
}

void CPageTabManagerRoom::UpdateModeControls() {
  ShowControls(*this, {kNameBox}, false);
  SetDlgItemText(kJoin, ResourceString(kStringJoin));
  // These controls are only switched off here, never on again, so the type is expected to stay the
  // same while the page is open.
  if (m_evaluate != nullptr && m_evaluate->m_type == QvDatTableType::evalBuildingServicesSeparate)
    EnableControls(*this, {kKeepApart, kJoin, kSortSwitch}, false);
}

// The controls are read first, so that everything stored below comes from current members.
void CPageTabManagerRoom::OnOK() {
  UpdateData(TRUE);
  CPropertyPage::OnOK();
  if (m_evaluate == nullptr) return;
  // The name joins the box's history before SaveHistories writes that history out.
  m_nameBox.AddText(m_name);
  // A history not kept is told; the page's result stands.
  SaveHistories(*this, m_evaluate->m_messageTitle.c_str(), m_evaluate->m_registryPath, kSection,
                {{&m_nameBox, kNameHistory}}, {}, &historiesTold_);
  // The other evaluation types keep the collection name they had.
  if (ListsEveryTable(*m_evaluate)) m_evaluate->m_tabManager.m_name = m_name.GetString();
  m_evaluate->m_sortBySequence = m_sortBySequence != 0;
  m_evaluate->m_tabManager.m_mode = m_join;
  StoreRowStates();
}

// Writes ticks and order from the list into the evaluations. Positions count from 1 and unticked
// rows count too: with the second of three rows unticked, the third still gets 3.
void CPageTabManagerRoom::StoreRowStates() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CQvDatItemsEvaluate* evaluate = RowEvaluation(row);
    if (evaluate == nullptr) continue;
    evaluate->m_included = m_list.GetCheck(row) != FALSE;
    evaluate->m_indexSequenceTab = row + 1;
  }
}

void CPageTabManagerRoom::SetOwnerRowTitle(const char* text) {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    // The own evaluation is searched for by pointer, because moving rows can take it away from row
    // 0.
    if (RowEvaluation(row) == m_evaluate) {
      m_list.SetItemText(row, kTitleColumn, text);
      return;
    }
  }
}

// Posted, not sent, so the calling handler finishes before the owner reacts.
void CPageTabManagerRoom::PostChanged() {
  if (m_owner != nullptr) m_owner->PostMessage(WM_EVAL_CHANGED, 1, 0);
}

// Serves both radio buttons. The mode is stored before the message is posted, so the owner finds
// the new value.
void CPageTabManagerRoom::OnJoin() {
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  m_evaluate->m_tabManager.m_mode = m_join;
  UpdateModeControls();
  PostChanged();
}

void CPageTabManagerRoom::OnSortSwitch() {
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  PostChanged();
}

void CPageTabManagerRoom::OnItemChanged(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  if (m_evaluate == nullptr || !ready_) return;
  // The tick is kept in the state image bits. Ticking changes 0x1000 to 0x2000, which differ
  // within the mask; a mere change of selection or focus does not and is ignored.
  if (((change->uOldState ^ change->uNewState) & LVIS_STATEIMAGEMASK) == 0) return;
  StoreRowStates();
  PostChanged();
}

void CPageTabManagerRoom::OnAdd() {
  if (m_evaluate == nullptr) return;
  std::vector<CQvDatItemsEvaluate*> loaded;
  bool columnsAdded = false;
  m_evaluate->m_tabManager.LoadItemsEvaluate(m_hWnd, loaded, columnsAdded);
  // New evaluations go to the end; those already listed are skipped by AddEvaluationRow.
  for (CQvDatItemsEvaluate* evaluate : loaded) AddEvaluationRow(evaluate, m_list.GetItemCount());
  if (loaded.empty()) return;
  PostToOwner(m_owner, WM_EVAL_TABLES_CHANGED);
  PostChanged();
}

void CPageTabManagerRoom::OnRemove() {
  if (m_evaluate == nullptr) return;
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  const int row = m_list.GetNextSelectedItem(pos);
  CQvDatItemsEvaluate* evaluate = RowEvaluation(row);
  // The page's own evaluation cannot be removed; only the first selected row is considered.
  if (evaluate == nullptr || evaluate == m_evaluate) return;
  // The row goes before its evaluation, so that no row is left with a pointer to something
  // removed.
  m_list.DeleteItem(row);
  m_evaluate->m_tabManager.RemoveItemsEvaluate(evaluate);
  PostChanged();
}

void CPageTabManagerRoom::OnReload() {
  if (m_evaluate == nullptr) return;
  const bool removeLoaded =
      MessageBox(ResourceString(kStringReloadQuestion), kReloadTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
  // The rows go first: they point to evaluations the collection may delete.
  m_list.DeleteAllItems();
  CQvDatTabManager& collection = m_evaluate->m_tabManager;
  // After a No the loaded evaluations stay in the collection and the load runs on top of them.
  if (removeLoaded) collection.RemoveAllItemsEvaluate();
  collection.loadItemsEvaluateArray(m_hWnd);
  // The list is empty here, so the collection's owner becomes row 0 again and the others follow in
  // collection order.
  AddEvaluationRow(collection.m_owner, 0);
  for (int i = 0; i < collection.GetItemsEvaluateCount(); ++i)
    AddEvaluationRow(collection.GetItemsEvaluate(i), m_list.GetItemCount());
  PostToOwner(m_owner, WM_EVAL_TABLES_CHANGED);
  PostChanged();
}

void CPageTabManagerRoom::OnMoveUp() { MoveSelected(-1); }

void CPageTabManagerRoom::OnMoveDown() { MoveSelected(1); }

// Moves the selected row by moving its neighbour past it, which leaves the selected row itself in
// place. With row 3 selected and step -1, row 2 is deleted, the selected row slides to 2, and the
// neighbour is inserted at 3. With step 1, row 4 is deleted and inserted at 3, which pushes the
// selected row to 4.
void CPageTabManagerRoom::MoveSelected(int step) {
  if (m_evaluate == nullptr || m_list.GetItemCount() == 0) return;
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (pos == nullptr) return;
  const int selected = m_list.GetNextSelectedItem(pos);
  const int neighbour = selected + step;
  if (neighbour >= 0 && neighbour < m_list.GetItemCount()) {
    // The neighbour's row goes and comes back on the other side of the selected row.
    CQvDatItemsEvaluate* moved = RowEvaluation(neighbour);
    // Deleting must come first, since AddEvaluationRow refuses an evaluation that is still listed.
    // The new row takes its tick from m_included, which OnItemChanged keeps up to date.
    m_list.DeleteItem(neighbour);
    AddEvaluationRow(moved, selected);
    m_list.SetFocus();
    // The selected row now stands at the neighbour's old index; selecting it again lets repeated
    // clicks carry it further.
    m_list.SetItemState(neighbour, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(neighbour, FALSE);
  } else {
    m_list.SetFocus();
  }
  PostChanged();
}

}  // namespace qor::evaluate::ui
