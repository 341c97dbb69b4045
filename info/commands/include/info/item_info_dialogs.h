// The dialogs of the item information: the information dialog (template 1000), which lists the picked item's
// drawing data or its database name and properties, and the item text list (template 1033), from which the user
// chooses the text of route lines without item data.
#pragma once

#include "info/item_info.h"
#include "mfc/dialog.h"
#include "mfc/list_box.h"
#include "mfc/list_ctrl.h"
#include "mfc/string.h"

class ItemInfoDialog : public CDialog {
 public:
  // The list it shows is borrowed: the application object's, which outlives the dialog.
  ItemInfoDialog(const KeyValueList& pairs, CWnd* parent) : CDialog(1000, parent), pairs_(pairs) {}

  // The result of the edit-item button.
  static constexpr int kEditItem = 1400;
  // The result of the next-item button.
  static constexpr int kNextItem = 11;

  CListCtrl m_list;
  // Set before each run: the item is missing from the database, so it cannot be edited.
  bool m_editUnavailable = false;
  // The two views, each its own radio button: 0 chosen, -1 not. They stay between runs.
  int m_drawingView = 0;
  int m_databaseView = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDrawingView();
  afx_msg void OnDatabaseView();
  afx_msg void OnEditItem();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnHelpPage();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg void OnClose1();
  afx_msg void OnNextItem();
  afx_msg void OnItemChanged(NMHDR*, LRESULT* result);

  DECLARE_MESSAGE_MAP()

 private:
  void Fill();
  const KeyValueList& pairs_;
};

class CItemTextListDlg : public CDialog {
 public:
  explicit CItemTextListDlg(CWnd* parent) : CDialog(1033, parent) {}

  CListBox m_list;
  // The entry chosen on OK.
  CString m_text;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};

// The module's help, by the help file's kind (an HTML help file ends in "CHM"): a context popup for a control, a
// topic inside the file, the file itself. Each answers false without a help file.
bool ShowHelpPopup(HWND window, UINT context, POINT at);
bool ShowHelpTopic(HWND window, const char* topic);
bool ShowHelpFile(HWND window, UINT winHelpContext);
