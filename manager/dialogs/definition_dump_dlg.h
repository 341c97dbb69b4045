// DefinitionDumpDlg: a drawing definition shown as a tree of its lines (definition_dump.h), template 185 with the
// tree 1103, which grows and shrinks with the dialog. The chains shown stay the caller's.
#pragma once

#include <vector>

#include "host_api/resbuf.h"
#include "mfc/afxwin.h"

class DefinitionDumpDlg : public CDialog {
  DECLARE_DYNAMIC(DefinitionDumpDlg)

 public:
  explicit DefinitionDumpDlg(CWnd* pParentWnd = nullptr);

  // Shown in order; a null chain is skipped.
  void AddChain(const resbuf_16* chain) { m_chains.push_back(chain); }

  int m_lastWidth = 0;
  int m_lastHeight = 0;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<const resbuf_16*> m_chains;  // borrowed
  CTreeCtrl m_tree;
};
