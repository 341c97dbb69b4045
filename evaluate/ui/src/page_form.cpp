/*
 * Runs the page on which the user picks a table, orders its columns and sets header, footer,
 * additional length and options for an evaluation. OnInitDialog loads histories and tables, then
 * LoadFromEvaluation copies the evaluation into the page's members and UpdateData moves those to
 * the controls; OnOK takes the way back. Changes to column order reach the chosen table at once,
 * while texts and check boxes wait in the members until OnOK. The owner hears of changes through
 * posted messages. Two functions here also serve the room page.
 */
#include "evaluate/ui/page_form.h"

#include "dialog_support.h"
#include "evaluate/number_text.h"
#include "evaluate/ui/column_bar_order.h"
#include "evaluate/ui/page_messages.h"
#include "evaluate/ui/project_data_dlg.h"
#include "evaluate/ui/table_setup_dlg.h"
#include "history_save.h"
#include "mfc/data_exchange.h"
#include "number_box.h"
#include "page_controls.h"
#include "settings/reg_key_helper.h"
#include "win/control_button.h"
#include "win/control_combobox.h"

namespace qor::evaluate::ui {

namespace {

constexpr int kTableBox = 14013;
constexpr int kBar = 14007;
constexpr int kTableDefinition = 14008;
constexpr int kProjectData = 14012;
constexpr int kHeaderBox = 14010;
constexpr int kFooterBox = 14011;
constexpr int kLengthBox = 14014;
constexpr int kUsePageHeader = 14006;
constexpr int kUsePageFooter = 14009;
constexpr int kUseFloorName = 14044;
constexpr int kMergeDirectItems = 14067;
constexpr int kLengthLabel = 14111;
constexpr int kKindInput = 2;  // digits, a point, a comma taken as a point

constexpr const char* kSection = "CEvaluateMainDlg";

}  // namespace

// Spreadsheet kinds disable both groups, text kinds only the header and footer controls, and other
// kinds enable everything. The room page calls this too, so its control identifiers must stay
// equal to the ones used here.
void EnableTableListPage(CWnd& page, QvDatTableType::QvTabExport kind) {
  const bool spreadsheet = kind == QvDatTableType::exportExcel || kind == QvDatTableType::exportOpenOffice;
  const bool text = kind == QvDatTableType::exportText || kind == QvDatTableType::exportTextMode1;
  EnableControls(page, {kHeaderBox, kFooterBox, kUsePageHeader, kUsePageFooter}, !spreadsheet && !text);
  EnableControls(page, {kProjectData, kUseFloorName}, !spreadsheet);
}

void RunProjectDataDialog(CWnd& page, CQvDatItemsEvaluate* evaluate, CWnd* owner) {
  if (evaluate == nullptr) return;
  CCprojectDataDlg dialog(&page);
  dialog.m_evaluate = evaluate;
  // A cancelled dialog posts nothing.
  if (dialog.DoModal() == IDOK) PostToOwner(owner, WM_EVAL_CHANGED);
}

IMPLEMENT_DYNCREATE(CPageForm, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageForm, CPropertyPage)
  ON_CBN_SELCHANGE(kTableBox, &CPageForm::OnTableChosen)
  ON_MESSAGE(kOrderChanged, &CPageForm::OnOrderChanged)
  ON_BN_CLICKED(kUsePageHeader, &CPageForm::OnCheck)
  ON_BN_CLICKED(kUsePageFooter, &CPageForm::OnCheck)
  ON_BN_CLICKED(kUseFloorName, &CPageForm::OnCheck)
  ON_BN_CLICKED(kMergeDirectItems, &CPageForm::OnCheck)
  ON_BN_CLICKED(kTableDefinition, &CPageForm::OnTableDefinition)
  ON_BN_CLICKED(kProjectData, &CPageForm::OnProjectData)
END_MESSAGE_MAP()

CPageForm::CPageForm()
    : CPropertyPage(IDD),
      m_tableBox(0, 0, nullptr, WM_EVAL_PREVIEW_REFRESH),
      m_headerBox(0, 0, nullptr, WM_EVAL_CHANGED),
      m_footerBox(0, 0, nullptr, WM_EVAL_CHANGED),
      m_lengthBox(0, kKindInput, nullptr, WM_EVAL_CHANGED) {
  // The window class of the bar has to be registered before the page's window is created, because
  // the bar is a control of the page that DDX_Control attaches to.
  CColumnOrderBar::RegisterWindowClass();
}

CPageForm::~CPageForm() = default;

void CPageForm::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The controls are attached before the texts are exchanged, since the history exchange works
  // through the box objects.
  DDX_Control(pDX, kTableBox, m_tableBox);
  DDX_Control(pDX, kBar, m_bar);
  DDX_Control(pDX, kHeaderBox, m_headerBox);
  DDX_Control(pDX, kFooterBox, m_footerBox);
  DDX_Control(pDX, kLengthBox, m_lengthBox);
  // Shown exactly as stored: a prefix match would show, and store, a longer history entry.
  DDX_HistoryText(pDX, kHeaderBox, m_headerBox, m_header);
  DDX_HistoryText(pDX, kFooterBox, m_footerBox, m_footer);
  // The length is exchanged as plain text. Its number is checked only in OnOK, so a click on a
  // check box, which also exchanges the data, brings up no warning about a half-typed length.
  DDX_HistoryText(pDX, kLengthBox, m_lengthBox, m_length);
  DDX_Check(pDX, kUsePageHeader, m_usePageHeader);
  DDX_Check(pDX, kUsePageFooter, m_usePageFooter);
  DDX_Check(pDX, kUseFloorName, m_useFloorName);
  DDX_Check(pDX, kMergeDirectItems, m_mergeDirectItems);
}

BOOL CPageForm::OnInitDialog() {
  // The base class runs the first data exchange, which attaches the boxes and the bar; nothing
  // below could fill them earlier.
  CPropertyPage::OnInitDialog();
  if (m_evaluate == nullptr) return FALSE;
  // The constructor gave the boxes no owner because it is not known until the page has been set
  // up.
  for (RegHistoryComboEx* box : {&m_tableBox, &m_headerBox, &m_footerBox, &m_lengthBox}) box->m_owner = m_owner;
  RegKeyHelper keys(m_evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(kSection)) {
    m_headerBox.LoadHistory(keys, "ComboPageHeader");
    m_footerBox.LoadHistory(keys, "ComboPageFooter");
    m_lengthBox.LoadHistory(keys, "ComboLenAdditional");
  }
  keys.Close();
  const bool separate = m_evaluate->m_type == QvDatTableType::evalBuildingServicesSeparate;
  for (int i = 0; i < m_evaluate->GetTableCount(); ++i) {
    CQvDatTable* table = m_evaluate->GetTable(i);
    const int at = m_tableBox.AddString(table->m_name.c_str());
    // Both codes are negative and no valid index, so a table that could not be added gets no item
    // data.
    if (at == CB_ERR || at == CB_ERRSPACE) continue;
    // The entry carries the table's address, which ChosenTable casts back. The tables must
    // therefore stay where they are while the page is open.
    m_tableBox.SetItemData(at, reinterpret_cast<DWORD_PTR>(table));
    // The first table is the default. In a separate evaluation a later table of kind 0 replaces
    // it: with kinds 1, 0, 2 the second one ends up selected.
    if (i == 0 || (separate && table->m_tableKind == 0)) m_tableBox.SetCurSel(at);
  }
  if (separate) EnableControls(*this, {kMergeDirectItems, kLengthBox, kLengthLabel}, false);
  // SetCurSel sends no CBN_SELCHANGE, so the bar has to be filled by a direct call.
  OnTableChosen();
  LoadFromEvaluation();
  if (m_evaluate->m_type == QvDatTableType::evalBuildingServices && m_evaluate->m_professionCode == "Z") {
    // This must follow LoadFromEvaluation, which would set the member from the evaluation again.
    // The UpdateData below then carries the cleared value to the check box.
    m_mergeDirectItems = 0;
    EnableControls(*this, {kMergeDirectItems}, false);
  }
  UpdateData(FALSE);
  return TRUE;
}

CQvDatTable* CPageForm::ChosenTable() const {
  const int chosen = m_tableBox.GetCurSel();
  // GetCurSel gives -1 without a selection; callers have to expect null.
  if (chosen < 0) return nullptr;
  return reinterpret_cast<CQvDatTable*>(m_tableBox.GetItemData(chosen));
}

void CPageForm::LoadFromEvaluation() {
  // UpdateData needs the page's window, and a property page has none until it is first shown.
  if (m_evaluate == nullptr || m_hWnd == nullptr) return;
  m_header = m_evaluate->m_pageHeader.c_str();
  m_footer = m_evaluate->m_pageFooter.c_str();
  m_length = DoubleToText(m_evaluate->m_lenAdditionalPercent);
  m_usePageHeader = m_evaluate->m_usePageHeader ? 1 : 0;
  m_usePageFooter = m_evaluate->m_usePageFooter ? 1 : 0;
  m_useFloorName = m_evaluate->m_useFloorName ? 1 : 0;
  m_mergeDirectItems = m_evaluate->m_mergeDirectItems ? 1 : 0;
  UpdateData(FALSE);
}

void CPageForm::OnOK() {
  // Cleared first, so that the flag speaks of this run alone.
  m_numberRefused = false;
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  const NumberBox lengthBox{kLengthBox, FieldName(*this, kLengthLabel),
                            DoubleToText(m_evaluate->m_lenAdditionalPercent), NumberRange::kPercentAdded};
  // A refusal stops only the percentage. With 5 stored and "abc" typed, m_length becomes the text
  // of 5 again, the evaluation keeps 5, and the other settings are still stored below.
  if (const auto percent = ReadNumberBox(*this, m_evaluate->m_messageTitle.c_str(), lengthBox, m_length)) {
    m_evaluate->m_lenAdditionalPercent = *percent;
  } else {
    m_numberRefused = true;
  }
  m_headerBox.AddText(m_header);
  m_footerBox.AddText(m_footer);
  // Added after the check, when m_length holds either an accepted text or the kept one, so a
  // refused text does not enter the history.
  m_lengthBox.AddText(m_length);
  // Histories not kept are told; the page's result stands.
  SaveHistories(*this, m_evaluate->m_messageTitle.c_str(), m_evaluate->m_registryPath, kSection,
                {{&m_headerBox, "ComboPageHeader"}, {&m_footerBox, "ComboPageFooter"},
                 {&m_lengthBox, "ComboLenAdditional"}},
                {}, &historiesTold_);
  m_evaluate->m_pageHeader = m_header.GetString();
  m_evaluate->m_pageFooter = m_footer.GetString();
  m_evaluate->m_usePageHeader = m_usePageHeader == 1;
  m_evaluate->m_usePageFooter = m_usePageFooter == 1;
  m_evaluate->m_useFloorName = m_useFloorName == 1;
  m_evaluate->m_mergeDirectItems = m_mergeDirectItems == 1;
}

void CPageForm::SetExportKind(QvDatTableType::QvTabExport kind) { EnableTableListPage(*this, kind); }

void CPageForm::OnTableChosen() {
  CQvDatTable* table = ChosenTable();
  if (table != nullptr) FillColumnBar(m_bar, *table, false);
}

LRESULT CPageForm::OnOrderChanged(WPARAM, LPARAM) {
  CQvDatTable* table = ChosenTable();
  // With fewer than two enabled columns there is no order to change.
  if (table == nullptr || table->GetEnabledColumnCount() <= 1) return 1;
  // The order goes into the table before the owner is told, so the owner finds the new order when
  // it handles the message.
  ApplyColumnBarOrder(m_bar, *table, false);
  PostColumnsChanged(m_owner);
  table->m_templateModified = true;
  return 1;
}

void CPageForm::OnCheck() {
  // This brings the clicked state into the members only; the evaluation receives it in OnOK.
  UpdateData(TRUE);
  PostToOwner(m_owner, WM_EVAL_CHANGED);
}

void CPageForm::OnTableDefinition() {
  CQvDatTable* table = ChosenTable();
  if (m_evaluate == nullptr || table == nullptr) return;
  CTableSetupDlg dialog(m_evaluate, table, this);
  dialog.m_registryPath = m_evaluate->m_registryPath.c_str();
  dialog.m_filePath = m_evaluate->m_filePath.c_str();
  if (dialog.DoModal() == IDOK) FillColumnBar(m_bar, *table, false);
  // Posted after a cancel as well, whereas the bar is refilled only after OK.
  PostColumnsChanged(m_owner);
}

void CPageForm::OnProjectData() { RunProjectDataDialog(*this, m_evaluate, m_owner); }

}  // namespace qor::evaluate::ui
