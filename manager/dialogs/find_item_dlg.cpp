// The find window (see find_item_dlg.h).
#include "find_item_dlg.h"

#include "db_doc.h"
#include "db_tree_view.h"
#include "enter_id_dlg.h"
#include "main_frame.h"
#include "manager_app.h"

IMPLEMENT_DYNAMIC(FindItemDlg, CDialog)

namespace {

constexpr int kKindCombo = 1089;
constexpr int kTextEdit = 1004;
constexpr int kValueCombo = 1093;
constexpr int kFindNext = 1092;
constexpr int kFindPrevious = 1094;

}  // namespace

BEGIN_MESSAGE_MAP(FindItemDlg, CDialog)
  ON_CBN_SELCHANGE(kKindCombo, &FindItemDlg::OnKindChanged)
  ON_BN_CLICKED(kFindNext, &FindItemDlg::OnFindNext)
  ON_BN_CLICKED(kFindPrevious, &FindItemDlg::OnFindPrevious)
  ON_WM_CLOSE()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

FindItemDlg::FindItemDlg(CFrameWnd* mainFrame) : m_pMainFrame(mainFrame) {}

// The constructor takes no template, so the window exists only after this call; the main frame
// must already have its own window to serve as owner.
BOOL FindItemDlg::Create() { return CDialog::Create(MAKEINTRESOURCEA(IDD), m_pMainFrame); }

BOOL FindItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_kind.SubclassDlgItem(kKindCombo, this);
  m_values.SubclassDlgItem(kValueCombo, this);
  Reset();
  return TRUE;
}

void FindItemDlg::Reset() {
  m_kind.SetCurSel(0);
  m_values.ResetContent();
  m_values.EnableWindow(FALSE);
}

// Asked anew on each use, since this window can outlive a document. The cast relies on the frame's
// documents being DbDoc objects.
DbDoc* FindItemDlg::Document() const { return static_cast<DbDoc*>(m_pMainFrame->GetActiveDocument()); }

void FindItemDlg::OnKindChanged() {
  // Emptied before the kind is looked at, so values of the previous kind do not remain for a kind
  // that uses none.
  m_values.ResetContent();
  int kind = m_kind.GetCurSel();
  if (kind == CB_ERR) return;
  if (kind < 3) {
    m_values.EnableWindow(FALSE);
    return;
  }
  m_values.EnableWindow(TRUE);
  DbDoc* doc = Document();
  if (doc != nullptr && doc->m_pDatabase != nullptr)
    doc->m_pDatabase->EnumerateCodeList(kind == 3 ? "PROP" : "SQUE", &AddEntryToCombo, &m_values, 1);
  // On an empty list this selects nothing, and Find then returns without searching.
  m_values.SetCurSel(0);
}

// The variable record goes in as the current record and comes out as the one found. The search
// runs from the database's position, which is why GoToRecord comes first; record 0 leaves the
// position as it is.
void FindItemDlg::Find(int direction) {
  DbDoc* doc = Document();
  if (doc == nullptr || doc->m_pDatabase == nullptr) return;
  ItemRecordset* db = doc->m_pDatabase;
  CString text;
  GetDlgItemText(kTextEdit, text);
  int record = doc->m_currentRecord;
  if (record != 0) db->GoToRecord(record);
  int result = -1;
  switch (m_kind.GetCurSel()) {
    case 0: result = db->SearchKind0(&record, text, direction); break;
    case 1: result = db->SearchKind1(&record, text, direction); break;
    case 2: result = db->SearchKind2(&record, text, direction); break;
    case 3:
    case 4: {
      // The position, not the text, names the entry to the search, so the list must keep the order
      // in which the codes were enumerated.
      int position = m_values.GetCurSel();
      if (position == CB_ERR) return;  // no value chosen: nothing happens
      result = m_kind.GetCurSel() == 3 ? db->SearchByProperty(&record, text, position, direction)
                                       : db->SearchBySque(&record, text, position, direction);
      break;
    }
    default: return;
  }
  if (result != 0) return;  // nothing found: nothing shown
  auto* mainFrame = dynamic_cast<CMainFrame*>(m_pMainFrame);
  // If the frame is not a CMainFrame, its active view serves, provided that it is a tree view.
  DbTreeView* tree = mainFrame != nullptr ? mainFrame->GetTreeView()
                                          : dynamic_cast<DbTreeView*>(m_pMainFrame->GetActiveView());
  if (tree != nullptr) tree->SelectItemById(record);
}

// CDialog::OnCancel would call EndDialog, which is meant for modal dialogs. Hiding keeps the
// window with its text and kind for the next search.
void FindItemDlg::OnCancel() { ShowWindow(SW_HIDE); }

void FindItemDlg::OnClose() { ShowWindow(SW_HIDE); }

BOOL FindItemDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
