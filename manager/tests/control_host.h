// A small modeless dialog that hosts the manager's controls in the tests: it records the WM_NOTIFY codes that reach
// it (and answers -999 with `refuse`), and sets up the program object, a scripted driver and a profile folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid_list_ctrl.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/dc_record.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/window.h"

namespace qor::test {

class HostDialog : public CDialog {
 public:
  HostDialog() {
    record_.caption = "Host";
    record_.cx = 400;
    record_.cy = 200;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
  }
  ~HostDialog() override { DestroyWindow(); }
  BOOL Make() { return CreateIndirect(&record_); }

  std::vector<int> codes;      // WM_NOTIFY codes in the order they came
  std::vector<LPARAM> values;  // with a GridNotify: its value
  bool refuse = false;         // answer -999 with 1
  std::vector<int> popupCodes;  // the codes of a drop-list pop-up's notices

  size_t Count(int code) const { return static_cast<size_t>(std::count(codes.begin(), codes.end(), code)); }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const int code = static_cast<int>(header->code);
    if (header->idFrom == kPopupListId) {
      popupCodes.push_back(code);
      return TRUE;
    }
    if (code >= kGridListFill - 3 && code <= kGridListFill) {
      codes.push_back(code);
      values.push_back(reinterpret_cast<GridNotify*>(lParam)->value);
      *pResult = code == kGridChanging && refuse ? 1 : 0;
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
  void OnOK() override {}
  void OnCancel() override {}

 private:
  qor::res::DialogTemplate record_;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.Make()); }
  void TearDown() override {
    host_.DestroyWindow();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }

  ScopedProfileFolder profile_;
  CWinApp app_{"qorMGR"};
  win::ScriptedDriver driver_;
  win::ScopedUiDriver scoped_{driver_};
  HostDialog host_;
};

// The lines a device context recorded while `draw` ran on it.
template <typename Draw>
std::vector<std::string> Recorded(Draw draw) {
  HDC dc = win::CreateRecordingDC(400, 100);
  draw(dc);
  std::vector<std::string> lines = win::Transcript(dc);
  ::DeleteDC(dc);
  return lines;
}

inline std::vector<std::string> Starting(const std::vector<std::string>& lines, const char* call) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(call, 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace qor::test
