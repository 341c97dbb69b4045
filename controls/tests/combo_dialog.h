// Test helpers for the history combo boxes: a dialog made from a template record that holds one combo box bound to
// a control object, and a fixture that leaves no window, key or driver behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/combo_history.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "support/control_dialog.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/window.h"

namespace qor::test {

constexpr int IDC_HISTORY = 1001;
constexpr int IDC_APPLY = 1002;
constexpr int IDC_NOTE = 1003;

// "History": the combo box IDC_HISTORY (drop-down with an edit unless told), then in tab order the push button
// IDC_APPLY, the edit IDC_NOTE, OK and Cancel.
inline res::DialogTemplate HistoryTemplate(DWORD comboStyle = CBS_DROPDOWN) {
  res::DialogTemplate record;
  record.caption = "History";
  record.cx = 220;
  record.cy = 120;
  record.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  record.fontFace = "MS Shell Dlg";
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  record.controls = {
      {IDC_HISTORY, "COMBOBOX", "", 7, 7, 150, 80, child | WS_VSCROLL | comboStyle, 0},
      {IDC_APPLY, "BUTTON", "Apply", 163, 7, 50, 14, child | BS_PUSHBUTTON, 0},
      {IDC_NOTE, "EDIT", "", 7, 30, 150, 12, child | WS_BORDER | ES_AUTOHSCROLL, 0},
      {IDOK, "BUTTON", "OK", 107, 99, 50, 14, child | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, "BUTTON", "Cancel", 163, 99, 50, 14, child | BS_PUSHBUTTON, 0},
  };
  return record;
}

// The dialog binds the combo object (borrowed) to IDC_HISTORY when it initialises, then runs `onInit`; `onClose`
// runs when the dialog ends with OK or Cancel, while its windows still exist.
class HistoryDialog : public CDialog {
 public:
  explicit HistoryDialog(comboHistory& combo, DWORD comboStyle = CBS_DROPDOWN)
      : combo_(combo), record_(HistoryTemplate(comboStyle)) {
    InitModalIndirect(&record_);
  }
  BOOL Make() { return CreateIndirect(&record_); }

  std::function<void()> onInit;
  std::function<void()> onClose;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_HISTORY, combo_); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (onInit) onInit();
    return TRUE;
  }
  void OnOK() override {
    if (onClose) onClose();
    CDialog::OnOK();
  }
  void OnCancel() override {
    if (onClose) onClose();
    CDialog::OnCancel();
  }

 private:
  comboHistory& combo_;
  res::DialogTemplate record_;
};

class ComboTest : public ::testing::Test {
 protected:
  void TearDown() override {
    win::SetUiDriver(nullptr);
    DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  ScopedProfileFolder profile_;
  CWinApp app_{"Pipe Designer"};
};

}  // namespace qor::test
