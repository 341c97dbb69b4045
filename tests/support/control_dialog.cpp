/*
 * Builds dialog templates in memory and runs them as dialogs whose hooks let a test act at their
 * start and end. The fixture puts its scripted driver in place before each test, and the helpers
 * pump messages, type keys and read back what the windows and the driver hold.
 */
#include "support/control_dialog.h"

#include "support/window_cleanup.h"
#include "win/input.h"
#include "win/message_queue.h"

namespace qor::test {

res::DialogControl RecordControl(int id, const char* className, DWORD style, int x, int y, int cx, int cy) {
  res::DialogControl control;
  control.id = id;
  control.className = className;
  control.x = x;
  control.y = y;
  control.cx = cx;
  control.cy = cy;
  control.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  return control;
}

res::DialogTemplate DialogRecord(std::vector<res::DialogControl> controls, DWORD extraStyle) {
  res::DialogTemplate record;
  record.cx = 200;
  record.cy = 120;
  record.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | extraStyle;
  record.caption = "Test";
  record.fontFace = "MS Shell Dlg";
  record.controls = std::move(controls);
  return record;
}

BOOL TestDialog::OnInitDialog() {
  // The hook runs before the base class's initialisation, so the controls it binds are already
  // bound there.
  if (onInit) onInit(*this);
  return CDialog::OnInitDialog();
}

BOOL TestDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A non-null pHandlerInfo only asks for a handler, so it is not recorded. The range keeps
  // CBN_SELCHANGE (1) but drops BN_CLICKED (0) and EN_CHANGE (0x300).
  if (pHandlerInfo == nullptr && nCode > 0 && nCode < 0x100 && nID != IDOK && nID != IDCANCEL) {
    heard.emplace_back(static_cast<int>(nID), nCode);
  }
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void TestDialog::OnOK() {
  if (onEnd) onEnd(*this, IDOK);
  CDialog::OnOK();
}

void TestDialog::OnCancel() {
  if (onEnd) onEnd(*this, IDCANCEL);
  CDialog::OnCancel();
}

void ControlDialogTest::SetUp() { previous_ = win::SetUiDriver(&driver_); }

void ControlDialogTest::TearDown() {
  // Windows go first, while the test's driver is still installed to take whatever their
  // destruction causes.
  DestroyAllWindows();
  AfxDeleteTempMaps();
  win::SetUiDriver(previous_);
}

void ControlDialogTest::Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessage does not remove WM_PAINT while the window has an invalid area, so without
    // validating it this loop would never end.
    if (msg.message == WM_PAINT) {
      ValidateRect(msg.hwnd, nullptr);
      continue;
    }
    win::PumpOne(msg);
  }
}

int ControlDialogTest::Beeps() const {
  int beeps = 0;
  for (const std::string& line : driver_.Transcript()) {
    // Matches only at the start of a line.
    if (line.rfind("beep", 0) == 0) ++beeps;
  }
  return beeps;
}

std::vector<std::string> Entries(const CComboBox& combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    entries.emplace_back(text.GetString());
  }
  return entries;
}

std::string WindowText(HWND hwnd) {
  // Longer texts come back cut to 511 characters.
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void TypeInto(CComboBox& box, const char* text) {
  box.SetFocus();
  // Selects the whole text, so the first typed character replaces it.
  box.SetEditSel(0, -1);
  win::input::TypeText(text);
}

}  // namespace qor::test
