// CPPModul: the item property sheet's module page (template 142), in every page set: the counters of the current
// group, or of the whole database while an item or nothing is current, and the database's caption. Read-only: it is
// never modified and stores nothing.
//
// Load(document, 1, force) reads the counters a, b, c (GetModuleCounts of a current group, else GetDatabaseCounts)
// and shows a - b, b and c with their labels (strings 61238, 61239, 61240) and the root caption; while the page is
// hidden and not forced it only remembers the document and marks itself not loaded, and OnSetActive loads it (a
// failed load keeps the sheet on the page it was on).
#pragma once

#include "db_doc.h"
#include "mfc/edit.h"
#include "mfc/property_page.h"

class CPPModul : public CPropertyPage {
  DECLARE_DYNAMIC(CPPModul)

 public:
  static constexpr UINT IDD = 142;
  static constexpr int kCaption = 1044;
  static constexpr int kFirst = 1065;   // a - b
  static constexpr int kSecond = 1066;  // b
  static constexpr int kThird = 1067;   // c

  CPPModul();

  BOOL Load(DbDoc* document, int load, int force = 0);
  BOOL OnSetActive() override;

  CString Text(int id) const;
  int m_loaded = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  DbDoc* m_pDocument = nullptr;  // borrowed
  CEdit m_third;
  CEdit m_caption;
  CEdit m_second;
  CEdit m_first;
};
