// Shared pieces of the framework's window tests: a fixture with the test resource library as the resource handle
// and an application object, which leaves no window behind; the identifiers of the resource library; a fake combo
// box that answers the CB_ messages the data exchange sends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/afxwin.h"

namespace qor::test {

// The resource library's identifiers (data/mfc_dialogs.vmr).
constexpr UINT IDD_PIPE = 200;
constexpr UINT IDD_HOST = 201;
constexpr UINT IDD_PAGE = 202;
constexpr UINT IDD_LISTS = 203;
constexpr UINT IDD_BUTTONS = 204;
constexpr UINT IDD_CHOICES = 205;
constexpr int IDC_NAME = 1001;
constexpr int IDC_COUNT = 1002;
constexpr int IDC_REMEMBER = 1003;
constexpr int IDC_DIAMETER = 1004;
constexpr int IDC_KIND_STEEL = 1010;
constexpr int IDC_KIND_COPPER = 1011;
constexpr int IDC_KIND_PVC = 1012;
constexpr int IDC_NOTE = 1020;
constexpr int IDC_APPLY = 1030;
constexpr int IDC_LAYER = 1050;
constexpr int IDC_MATERIALS = 1051;
constexpr int IDC_FIRST = 1060;
constexpr int IDC_SECOND = 1061;
constexpr int IDC_THIRD = 1062;
constexpr int IDC_GRADE = 1070;
constexpr int IDC_SIZES = 1071;

class MfcUiTest : public ::testing::Test {
 protected:
  // Loads the resource library and makes it the application state's resource handle.
  void SetUp() override;
  // Destroys every window left, empties the queue, frees the temporary objects, restores the driver, the resource
  // handle and the library.
  void TearDown() override;

  // A visible top-level window of the framework's default class, bound to `wnd`.
  static void MakeFrame(CWnd& wnd, const char* caption = "Frame");
  // Empties the queue without dispatching.
  static void DrainQueue();

  CWinApp app_{"Pipe Designer"};
  HMODULE resources_ = nullptr;

 private:
  HINSTANCE previousResources_ = nullptr;
};

// The class "QorFakeCombo": a combo box reduced to its list, its selection and its text, answering CB_ADDSTRING,
// CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_SELECTSTRING (prefix, case
// ignored), CB_FINDSTRINGEXACT (case ignored) and CB_LIMITTEXT; WM_SETTEXT of a drop-down list is refused. The
// class "QorFakeList" answers the list box's messages of the same requests (LB_ADDSTRING ...).
void RegisterFakeCombo();
// The entries of a fake combo box.
std::vector<std::string> FakeComboEntries(HWND combo);
UINT FakeComboLimit(HWND combo);

}  // namespace qor::test
