/*
 * Edits the sum row settings of one column, working on a copy. OnInitDialog copies m_column into
 * copy_ and points the list at the copy, so clicks in the list change only copy_. OnOK adds the
 * label and writes the copy back to m_column, whereas closing without OK leaves the column as it
 * was. The caller must set m_table and m_column before the dialog opens.
 */
#include "evaluate/ui/sum_row_dlg.h"

#include "dialog_support.h"
#include "grid_texts.h"
#include "history_save.h"
#include "mfc/data_exchange.h"
#include "settings/reg_key_helper.h"

namespace qor::evaluate::ui {

namespace {
constexpr int kList = 14025;
constexpr int kLabelBox = 14004;
constexpr const char* kSection = "CSumRowDlg";
constexpr const char* kHistory = "ComboSumRow";
}  // namespace

BEGIN_MESSAGE_MAP(CSumRowDlg, CDialog)
  ON_COMMAND(kHelpCommand, &CSumRowDlg::OnHelpButton)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CSumRowDlg::CSumRowDlg(CWnd* parent)
    : CDialog(IDD, parent), m_labelBox(0, 0, nullptr, 0), copy_(std::make_unique<CQvDatTableColumn>(0, 0)) {}

CSumRowDlg::~CSumRowDlg() = default;

void CSumRowDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  DDX_Control(pDX, kLabelBox, m_labelBox);
  DDX_HistoryText(pDX, kLabelBox, m_labelBox, m_label);
}

BOOL CSumRowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_table == nullptr || m_column == nullptr || copy_ == nullptr) return FALSE;
  SetLibraryIcon(*this);
  RegKeyHelper keys(m_registryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open(kSection)) m_labelBox.LoadHistory(keys, kHistory);
  keys.Close();
  *copy_ = *m_column;
  m_label = copy_->m_sumRowLabel.c_str();
  m_list.m_table = m_table;
  m_list.m_column = copy_.get();
  // FillRows does nothing while the list's table or column is null, so both are set first.
  m_list.FillRows();
  CString caption;
  GetWindowText(caption);
  SetWindowText(caption + " - " + Escaped(m_column->m_caption));
  // Comes after LoadHistory, so the label can be matched with a listed entry.
  UpdateData(FALSE);
  return TRUE;
}

void CSumRowDlg::OnOK() {
  if (m_column == nullptr || copy_ == nullptr) return;
  UpdateData(TRUE);
  m_labelBox.AddText(m_label);
  // A history not kept is told; the dialog's result stands.
  CString caption;
  GetWindowText(caption);
  SaveHistories(*this, caption, m_registryPath.GetString(), kSection, {{&m_labelBox, kHistory}});
  // The label goes into the copy before the copy replaces the column; otherwise it would be lost.
  copy_->m_sumRowLabel = m_label.GetString();
  *m_column = *copy_;
  EndDialog(IDOK);
}

void CSumRowDlg::OnHelpButton() { AskForHelp(*this, QvDatTableType::helpSumRow, QvDatTableType::evalBuildingServices); }

BOOL CSumRowDlg::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

}  // namespace qor::evaluate::ui
