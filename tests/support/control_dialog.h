// A fixture for the window tests of the dialog controls and of the route module's controls: dialogs made from
// records, keys typed by the input helpers, beeps and message boxes taken by a scripted UI driver, and every window
// gone at the end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mfc/afxwin.h"
#include "resources/dialog_template.h"
#include "support/temp_dir.h"
#include "win/ui_script.h"

namespace qor::test {

// A control of a record, in dialog units; WS_CHILD | WS_VISIBLE | WS_TABSTOP are added.
res::DialogControl RecordControl(int id, const char* className, DWORD style, int x, int y, int cx, int cy);
// A dialog record of these controls, in tab order.
res::DialogTemplate DialogRecord(std::vector<res::DialogControl> controls, DWORD extraStyle = 0);

// The list texts of a combo box, in order.
std::vector<std::string> Entries(const CComboBox& combo);
// A window's text.
std::string WindowText(HWND hwnd);
// Gives the combo box the focus and types over its text.
void TypeInto(CComboBox& box, const char* text);

// A dialog whose controls the test binds in `onInit`, made modeless (Make) or run modal (RunModal).
class TestDialog : public CDialog {
 public:
  explicit TestDialog(res::DialogTemplate record) : record_(std::move(record)) {}

  std::function<void(TestDialog&)> onInit;
  // Called before a modal dialog ends, by the button that ends it (IDOK or IDCANCEL).
  std::function<void(TestDialog&, int)> onEnd;

  // The control notifications that reached the dialog (not taken by the control's own object), as
  // (identifier, code).
  std::vector<std::pair<int, int>> heard;

  BOOL Make() { return CreateIndirect(&record_); }
  INT_PTR RunModal() {
    InitModalIndirect(&record_);
    return DoModal();
  }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  res::DialogTemplate record_;
};

class ControlDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Destroys every window left, empties the queue, releases the keys, restores the driver.
  void TearDown() override;

  // Dispatches what is queued, through the pre-translation and the dialog navigation.
  static void Pump();
  // The beeps the driver heard.
  int Beeps() const;
  // An INI file path in the test's folder.
  std::string IniPath() const { return folder_.path() + "/TEST.INI"; }

  CWinApp app_{"Controls"};
  win::ScriptedDriver driver_;
  TempDir folder_;

 private:
  win::UiDriver* previous_ = nullptr;
};

}  // namespace qor::test
