// ColourChangeDlg: maps the colours found in a definition (the old colours) to new ones, optionally only for one
// entity type (the mask); template 179 with the mask box 1105, the old-colour box 1000 and the new-colour box 1001
// (image combo boxes: each entry a colour's text and square, the colour number as its data). The caller fills the
// map and the mask list before it runs (colour_lists.h); after OK the map and the chosen mask say what to change,
// and ApplyColourMap (colour_change_walk.h) changes it.
//
// Choosing the "other" entry of the new colours asks for any number (COtherColorDlg); cancelled, nothing changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "colour_lists.h"
#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"
#include "mfc/combo_box_ex.h"
#include "mfc/image_list.h"

class ColourChangeDlg : public CDialog {
  DECLARE_DYNAMIC(ColourChangeDlg)

 public:
  explicit ColourChangeDlg(CWnd* pParentWnd = nullptr);

  // The entry of the map for the colour (made with new = old); its index.
  int AddOldColour(int colour) { return qor::manager::AddOldColour(m_colourMap, colour); }
  void AddMask(const char* text) { qor::manager::AddMask(m_maskList, text); }
  int MappedColour(int oldColour) const { return qor::manager::MappedColour(m_colourMap, oldColour); }
  // The text and image of a colour's entry.
  static CString ColourName(int colour, int* image);

  CComboBox m_maskCombo;
  int m_maskIndex = -1;
  CComboBoxEx m_oldColourCombo;
  CComboBoxEx m_newColourCombo;
  CString m_chosenMask = "*";
  std::vector<std::string> m_maskList;
  std::vector<qor::manager::ColourMapEntry> m_colourMap;
  CImageList m_images;
  // What ApplyColourMap (colour_change_walk.h) did: the items treated; when an item's colours could not be
  // changed, the database's code (kItemDbBusy: the user stopped waiting for the file) and the item's text ID
  // (empty when the walk itself failed). It tells m_progress (when set) the items treated after each commit.
  int m_itemsTreated = 0;
  int m_failure = 0;
  std::string m_notChanged;
  std::function<void(int itemsTreated)> m_progress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOldColourChanged();
  afx_msg void OnNewColourChanged();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  void FillOldColours();
  void FillNewColours();
  // The colour of the selected entry of a box; false when none is selected.
  static bool SelectedColour(CComboBoxEx& box, int* colour);
  static void InsertColour(CComboBoxEx& box, int colour);
};

