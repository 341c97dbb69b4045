// The definition dump (see definition_dump_dlg.h).
#include "definition_dump_dlg.h"

#include "definition_dump.h"
#include "manager_app.h"

IMPLEMENT_DYNAMIC(DefinitionDumpDlg, CDialog)

BEGIN_MESSAGE_MAP(DefinitionDumpDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTemplate = 185;
constexpr int kTree = 1103;

// Adds each line and then its children below the new node, depth first, so the tree keeps the
// order of the dump. A line without children ends the recursion.
void Insert(CTreeCtrl& tree, const std::vector<qor::manager::DumpLine>& lines, HTREEITEM parent) {
  for (const qor::manager::DumpLine& line : lines) {
    HTREEITEM node = tree.InsertItem(line.text.c_str(), parent, TVI_LAST);
    Insert(tree, line.children, node);
  }
}

}  // namespace

DefinitionDumpDlg::DefinitionDumpDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

BOOL DefinitionDumpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The starting client size is the base from which OnSize measures the next change.
  RECT client{};
  GetClientRect(&client);
  m_lastWidth = client.right;
  m_lastHeight = client.bottom;
  m_tree.SubclassDlgItem(kTree, this);
  for (const resbuf_16* chain : m_chains) {
    if (chain != nullptr) Insert(m_tree, qor::manager::DumpChain(chain), TVI_ROOT);
  }
  return TRUE;
}

void DefinitionDumpDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // A size message can come before the tree is bound; then only the new size is remembered.
  if (m_tree.GetSafeHwnd() != nullptr) {
    RECT rect{};
    m_tree.GetWindowRect(&rect);
    // The tree takes over the change in client size: when the dialog goes from 300 to 340 wide, a
    // tree 280 wide becomes 320.
    m_tree.SetWindowPos(nullptr, 0, 0, rect.right - rect.left + cx - m_lastWidth,
                        rect.bottom - rect.top + cy - m_lastHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  m_lastWidth = cx;
  m_lastHeight = cy;
}

BOOL DefinitionDumpDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
