// The view settings page (template 101): the line type and colour of hidden lines, the background of the preview
// windows, the outside item catalogue switch, OpenGL hardware acceleration and the dimension dialog switch.
#pragma once

#include <string>

#include "controls/enter_tab_edit.h"
#include "cut/dim_dialog_switch.h"
#include "mfc/combo_box_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"

class CPage4Set : public CPropertyPage {
 public:
  CPage4Set() : CPropertyPage(101) {}

  // Writes the page's settings; false when a write failed.
  bool Save();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnListChanged();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  CComboBoxEx lineType_;
  CComboBoxEx colour_;
  CComboBoxEx background_;
  EnterTabEdit hardwareBox_;
  std::string lineTypeRead_;  // written back when no line type is chosen
  DimDialogSwitch dimDialog_;
};
