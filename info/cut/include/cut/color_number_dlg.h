// The small dialog that asks for an AutoCAD colour number (template 2011): one digits-only edit. Enter selects the
// typed text instead of closing the dialog; OK accepts 1 to 255 only.
#pragma once

#include "controls/in_place_edit.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

class CColorNumberDlg : public CDialog {
 public:
  explicit CColorNumberDlg(CWnd* parent = nullptr) : CDialog(2011, parent) {}

  // The typed text; after OK a number from 1 to 255.
  CString m_text;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  DECLARE_MESSAGE_MAP()

 private:
  CInPlaceEdit edit_{1};
};

// Puts the module's icon on the window as its big and small icon.
void SetModuleIcon(CWnd& window);
