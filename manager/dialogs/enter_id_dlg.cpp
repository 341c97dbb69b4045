// The new item's ID proposal (see enter_id_dlg.h).
#include "enter_id_dlg.h"

#include <algorithm>
#include <cstring>

#include "bstr_text.h"
#include "manager_app.h"
#include "win/ole.h"

IMPLEMENT_DYNAMIC(EnterIDDlg, CDialog)

BEGIN_MESSAGE_MAP(EnterIDDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTemplate = 192;
constexpr int kIdList = 1005;

}  // namespace

EnterIDDlg::EnterIDDlg(ItemRecordset* database, int groupId, int idSeries, CWnd* pParentWnd)
    : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd), m_pDatabase(database), m_groupId(groupId),
      m_idSeries(idSeries) {}

// EnumerateItems gets this from Run with the dialog as context; it reads the ID from the database
// rather than from an argument.
int EnterIDDlg::CollectPrefix(ItemRecordset* database, void* context) {
  auto* self = static_cast<EnterIDDlg*>(context);
  BSTR id = nullptr;
  database->GetItemId(&id);
  std::string text = qor::manager::TakeBstr(id);
  // "ABC-7" has 5 characters and gives "ABC"; "ABC-" has 4 and is passed over.
  if (text.size() > 4) {
    std::string prefix = text.substr(0, 3);
    auto& found = self->m_candidates;
    // A linear search drops duplicates and still keeps the order in which the prefixes were met.
    if (std::find(found.begin(), found.end(), prefix) == found.end()) found.push_back(prefix);
  }
  return 0;
}

// m_candidates changes its meaning halfway: it holds prefixes while the IDs are made, then the
// finished proposals, which OnInitDialog lists.
bool EnterIDDlg::Run() {
  m_candidates.clear();
  m_pDatabase->EnumerateItems(m_groupId, &CollectPrefix, this, 0, 1);
  std::vector<std::string> proposals;
  if (!m_candidates.empty()) {
    for (const std::string& prefix : m_candidates) {
      BSTR id = nullptr;
      int result = m_pDatabase->NewItemId(prefix.c_str(), &id, m_idSeries, '-');
      std::string text = qor::manager::TakeBstr(id);
      if (result == 0) proposals.push_back(text);
    }
  } else {
    char code[5] = {};
    BSTR caption = nullptr;
    int icon = 0;
    int result = m_pDatabase->GetDatabaseDefaults(code, &caption, &icon);
    // Only the code is used. The caption is freed before the result is checked, so a failure does
    // not leak it; SysFreeString accepts null.
    SysFreeString(caption);
    if (result != 0) return false;
    BSTR id = nullptr;
    result = m_pDatabase->NewItemId(code, &id, m_idSeries, '-');
    std::string text = qor::manager::TakeBstr(id);
    if (result != 0) return false;
    proposals.push_back(text);
  }
  m_candidates = proposals;
  // Reached when prefixes were found but the database made no ID for them; the database's own code
  // is not tried then.
  if (m_candidates.empty()) return false;
  if (m_candidates.size() == 1) {
    TakePrefix(m_candidates.front());
    return true;
  }
  return DoModal() == IDOK;
}

// Copies at most 3 characters into the cleared 4-byte buffer, so the prefix stays terminated:
// "ABC-0012" leaves "ABC".
void EnterIDDlg::TakePrefix(const std::string& candidate) {
  std::memset(m_prefix, 0, sizeof m_prefix);
  std::memcpy(m_prefix, candidate.data(), std::min<size_t>(candidate.size(), 3));
}

BOOL EnterIDDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_idList.SubclassDlgItem(kIdList, this);
  for (const std::string& candidate : m_candidates) m_idList.AddString(candidate.c_str());
  m_idList.SetCurSel(0);
  return TRUE;
}

void EnterIDDlg::OnOK() {
  int selected = m_idList.GetCurSel();
  if (selected == CB_ERR) return;  // nothing chosen: the dialog stays
  CString text;
  // The text is read back from the list, so the choice is right even if the list orders its
  // strings differently from m_candidates.
  m_idList.GetLBText(selected, text);
  TakePrefix(static_cast<LPCTSTR>(text));
  EndDialog(IDOK);
}

BOOL EnterIDDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

int AddEntryToCombo(const ItemCodeEntry* entry, void* comboBox) {
  // A null code still adds an empty line, which keeps one line for each entry enumerated.
  static_cast<CComboBox*>(comboBox)->AddString(entry->code != nullptr ? entry->code : "");
  return 1;
}
