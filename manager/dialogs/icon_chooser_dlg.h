// IconChooserDlg: picks the icon of an item or group among the icon resources of the database's resource module
// (template 144). The discipline list (1056) chooses the ids listed: Z 5000-5999, T 6000-6999, V 7000-7999,
// E 8000-9999, any other 0-499, 5000-9999 and 32500-32767; it starts at the discipline of the database's letter.
// The icons stand in a multi-column list (1054); the entry with the caret shows its caption (1004: the module's
// string of the icon's id, else of id / 1000 x 1000, else nothing) and id (1072). A double click on an entry, or OK,
// takes the entry with the caret as m_icon.
//
// Ownership: the document is borrowed (set by the caller).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "icon_picker_list.h"
#include "mfc/afxwin.h"

class DbDoc;

class IconChooserDlg : public CDialog {
  DECLARE_DYNAMIC(IconChooserDlg)

 public:
  explicit IconChooserDlg(CWnd* pParentWnd = nullptr);

  int m_icon = 0;                // in: the current icon; out: the one chosen
  DbDoc* m_pDocument = nullptr;  // borrowed

  // The discipline position of a database letter, and the id ranges (first, last) it lists.
  static int DisciplineOf(char letter);
  static std::vector<std::pair<int, int>> IdRanges(int discipline);
  // The caption of an icon in that module.
  static std::string IconCaption(HMODULE module, int iconId);

  IconPickerList& Icons() { return m_icons; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnDisciplineChanged();
  afx_msg void OnIconChanged();
  afx_msg void OnIconDoubleClick();
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  HMODULE IconModule() const;
  void Fill(int discipline);

  CComboBox m_disciplines;
  IconPickerList m_icons;
};
