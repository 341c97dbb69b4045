// The info module's settings window (template 2000): a tab control whose tabs show the settings pages, each made
// from its own template as a child of the window when it opens. Nothing is written while the window is open: OK
// makes every page save (in tab order, visited or not), Cancel writes nothing. OK saves nothing while a number box
// holds a text no command could use: the box's page is shown and the text refused (cut/settings_numbers.h).
#pragma once

#include <memory>

#include "cut/page_descriptions.h"
#include "cut/page_lines.h"
#include "cut/page_quantities.h"
#include "cut/page_view.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/tab_ctrl.h"

class CQorSetDlg : public CDialog {
 public:
  explicit CQorSetDlg(CWnd* parent = nullptr) : CDialog(2000, parent) {}
  ~CQorSetDlg() override;

  static constexpr int kPageCount = 4;

  // Hides every page, then shows the page of the index (none for an index outside the pages).
  void ShowPage(int index);
  // Every page saves, in tab order; false when a write failed.
  bool SavePages();
  // Whether OK saved every page's settings (the batch the window runs in may still fail to write them).
  bool Saved() const { return saved_; }

  CPage01* descriptions() const { return descriptions_.get(); }
  CPage02* quantities() const { return quantities_.get(); }
  CPage3Set* lines() const { return lines_.get(); }
  CPage4Set* view() const { return view_.get(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnHelpButton();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  CPropertyPage* Page(int index) const;
  void AddPage(int index, CPropertyPage& page);
  void FreeMaskData();
  // OK is refused while a page's number box holds what cannot be written: that page is shown and the box refused
  // (cut/settings_numbers.h).
  bool TakeNumbers();

  CButton ok_;
  CTabCtrl tabs_;
  bool saved_ = false;
  std::unique_ptr<CPage01> descriptions_;
  std::unique_ptr<CPage02> quantities_;
  std::unique_ptr<CPage3Set> lines_;
  std::unique_ptr<CPage4Set> view_;
};

// The body of the host's command QOR_SET (exported by the module in the module's framework state): keeps the owner
// window in the module context and runs the settings window over it. 1 OK, 2 Cancel, -1 when it could not open
// or its settings could not be written (the user is told).
int RunSettingsWindow(HWND owner);
// Tells the user that the module's settings could not be written in the profile's settings folder (string 116).
void TellSettingsNotWritten(HWND owner);
