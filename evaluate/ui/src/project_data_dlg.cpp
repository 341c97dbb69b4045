/*
 * Lets the user edit the project data rows of an evaluation in combo boxes whose histories are
 * kept in the registry. One box index ties together the control, its text in m_texts, its history
 * name and the string in the evaluation. OnInitDialog carries the strings from the evaluation to
 * the boxes, and OnOK writes the texts back and saves the histories, so leaving by Cancel changes
 * no row.
 */
#include "evaluate/ui/project_data_dlg.h"

#include <string>

#include "dialog_support.h"
#include "history_save.h"
#include "mfc/data_exchange.h"
#include "settings/reg_key_helper.h"

namespace qor::evaluate::ui {

namespace {

constexpr const char* kSection = "CCprojectDataDlg";

// Box b: row k = b / 4 + 1; b % 4 is left name, left value, right name, right value.
int BoxId(int box) {
  // Box 6, for example, is the name on the right of row 2: 6 / 4 + 1 = 2 and 6 % 4 = 2, so its id
  // is 14032 + 4 = 14036.
  const int row = box / 4 + 1;
  switch (box % 4) {
    case 0:
      return 14022 + 2 * row;
    case 1:
      return 14023 + 2 * row;
    case 2:
      return 14032 + 2 * row;
    default:
      return 14033 + 2 * row;
  }
}

std::string HistoryName(int box) {
  static constexpr const char* kNames[] = {"ComboNameLeft", "ComboValLeft", "ComboNameRight", "ComboValRight"};
  return kNames[box % 4] + std::to_string(box / 4 + 1);
}

// Returns a reference, so OnInitDialog reads and OnOK writes through the same mapping; box 6 gives
// m_name of m_projectDataRight[1].
std::string& RowText(CQvDatItemsEvaluate& evaluate, int box) {
  CQvDatProjectDataRow* rows = box % 4 < 2 ? evaluate.m_projectDataLeft : evaluate.m_projectDataRight;
  CQvDatProjectDataRow& row = rows[box / 4];
  return box % 2 == 0 ? row.m_name : row.m_value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCprojectDataDlg, CDialog)
  ON_COMMAND(kHelpCommand, &CCprojectDataDlg::OnHelpButton)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CCprojectDataDlg::CCprojectDataDlg(CWnd* parent) : CDialog(IDD, parent) {
  for (auto& box : m_boxes) box = std::make_unique<RegHistoryComboEx>(0, 0, nullptr, 0);
}

CCprojectDataDlg::~CCprojectDataDlg() = default;

void CCprojectDataDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int box = 0; box < kBoxes; ++box) {
    DDX_Control(pDX, BoxId(box), *m_boxes[box]);
    DDX_HistoryText(pDX, BoxId(box), *m_boxes[box], m_texts[box]);
  }
}

BOOL CCprojectDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_evaluate == nullptr) return FALSE;
  SetLibraryIcon(*this);
  RegKeyHelper keys(m_evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(kSection)) {
    for (int box = 0; box < kBoxes; ++box) m_boxes[box]->LoadHistory(keys, HistoryName(box).c_str());
  }
  keys.Close();
  for (int box = 0; box < kBoxes; ++box) m_texts[box] = RowText(*m_evaluate, box).c_str();
  // Comes after the histories are loaded, so that ShowText can find and select the matching entry.
  UpdateData(FALSE);
  return TRUE;
}

void CCprojectDataDlg::OnOK() {
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  for (int box = 0; box < kBoxes; ++box) {
    RowText(*m_evaluate, box) = m_texts[box].GetString();
    m_boxes[box]->AddText(m_texts[box]);
  }
  // Histories not kept are told; the dialog's result stands.
  std::vector<std::string> names;
  // All names are stored before the loop below takes their c_str() pointers, since a growing
  // vector may move its strings and leave such pointers dangling.
  for (int box = 0; box < kBoxes; ++box) names.push_back(HistoryName(box));
  std::vector<HistoryToSave> histories;
  for (int box = 0; box < kBoxes; ++box) {
    histories.push_back({m_boxes[box].get(), names[static_cast<size_t>(box)].c_str()});
  }
  SaveHistories(*this, m_evaluate->m_messageTitle.c_str(), m_evaluate->m_registryPath, kSection, histories);
  EndDialog(IDOK);
}

void CCprojectDataDlg::OnHelpButton() {
  if (m_evaluate != nullptr) AskForHelp(*this, QvDatTableType::helpProjectData, m_evaluate->m_type);
}

BOOL CCprojectDataDlg::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

}  // namespace qor::evaluate::ui
