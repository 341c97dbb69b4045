// Dialogs made by template name from a module's resource library: the template found by number, "#number" or
// name, run modally under a script, with the template's font and its icon control made by the graphics layer.
#include <string>

#include "support/temp_dir.h"
#include "ui_fixture.h"
#include "win/font.h"
#include "win/icon.h"
#include "win/module.h"
#include "win/resource.h"

namespace qor::test {
namespace {

// These ids belong to the template in dialogs.vmr, and the script below repeats 1001 as text; a
// change has to be made in each place.
constexpr int kName = 1001;
constexpr int kIcon = 1002;

// Loads the resource library before each test and frees it afterwards. The tests pass module_ to
// the dialog and icon functions, which look up their templates and pictures in it, with
// TestDialogProc forwarding to whatever handler the test has set.
class DialogResourceTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string path = SourceDir() + "/platform/win/tests/ui/data/dialogs.vmr";
    module_ = LoadLibraryA(path.c_str());
    ASSERT_NE(module_, nullptr) << win::LastLoadError();
  }
  void TearDown() override {
    UiTest::TearDown();  // no dialog outlives its template
    // TearDown also runs when SetUp failed to load the library, and then there is nothing to free.
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }
  HMODULE module_ = nullptr;
};

// The name dialog: remembers the edit's text and ends with the command's identifier.
DialogHandler NameHandler(std::string* name) {
  // The handler keeps the pointer, so the string must live as long as the dialog runs.
  return [name](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    // The high word separates clicks from the edit's own notifications, which also come as
    // WM_COMMAND; without the test, a change of the text could end the dialog.
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return std::nullopt;
    char text[64] = {};
    GetDlgItemTextA(dialog, kName, text, sizeof text);
    *name = text;
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  };
}

TEST_F(DialogResourceTest, ADialogBoxByNumberRunsUnderItsScript) {
  std::string name;
  SetDialogHandler(NameHandler(&name));
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog 101\nset 1001 \"Pipe DN 100\"\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  // The call returns when the dialog has ended, so the handler, the script and the driver must be
  // in place before it.
  EXPECT_EQ(DialogBoxParamA(module_, MAKEINTRESOURCE(101), nullptr, TestDialogProc, 0), IDOK);
  EXPECT_EQ(name, "Pipe DN 100");
  EXPECT_TRUE(driver.Errors().empty());
  // The 1 in the last line is IDOK, the result handed to EndDialog.
  EXPECT_EQ(driver.TranscriptText(),
            "dialog 101 Name\n"
            "step set 1001 \"Pipe DN 100\"\n"
            "step click IDOK\n"
            "ended 101 1\n");
}

TEST_F(DialogResourceTest, TemplatesAreFoundByNumberTextAndName) {
  struct Case {
    LPCSTR name;
    // Both number forms give "101", while a name keeps the caller's spelling: "CONFIRM" finds the
    // template confirm but stays in capitals here.
    const char* key;      // the name the UI driver knows the dialog by
    const char* caption;
  } cases[] = {
      {MAKEINTRESOURCE(101), "101", "Name"},
      {"#101", "101", "Name"},
      {"confirm", "confirm", "Confirm"},
      {"CONFIRM", "CONFIRM", "Confirm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    HWND dialog = CreateDialogParamA(module_, c.name, nullptr, TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(win::DialogTemplateName(dialog), c.key);
    char caption[32] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, c.caption);
    DestroyWindow(dialog);
  }
}

TEST_F(DialogResourceTest, MissingTemplatesFailWithTheResourceError) {
  struct Case {
    HMODULE module;
    LPCSTR name;
    DWORD error;
  } cases[] = {
      {module_, MAKEINTRESOURCE(999), ERROR_RESOURCE_NAME_NOT_FOUND},
      {module_, "NOWHERE", ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCE(101), ERROR_RESOURCE_DATA_NOT_FOUND},  // the executable has no resources
      {module_, nullptr, ERROR_INVALID_PARAMETER},
  };
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  for (const Case& c : cases) {
    // Cleared before each call, so that an error left by an earlier one cannot pass for the
    // expected code.
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamA(c.module, c.name, nullptr, TestDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    SetLastError(0);
    // Failure is -1 here, not null as with CreateDialogParamA.
    EXPECT_EQ(DialogBoxParamA(c.module, c.name, nullptr, TestDialogProc, 0), -1);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(driver.Transcript().empty()) << "no dialog ran";
}

TEST_F(DialogResourceTest, TheTemplateFontIsARealFontTheDialogOwns) {
  HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCE(101), nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTA log{};
  // The result is the number of bytes written, so equality means that the whole structure was
  // filled.
  ASSERT_EQ(GetObjectA(font, sizeof log, &log), static_cast<int>(sizeof log));
  EXPECT_STREQ(log.lfFaceName, "MS Sans Serif");
  // 8 * 96 / 72 = 10.67, rounded to 11; the minus sign means the height of the characters without
  // the internal leading.
  EXPECT_EQ(log.lfHeight, -11);  // 8 points at 96 dots per inch
  // The same handle, not an equal font: dialog and controls share one object.
  EXPECT_EQ(SendDlgItemMessageA(dialog, kName, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  // The controls write with it.
  HDC dc = GetDC(GetDlgItem(dialog, kName));
  HGDIOBJ previous = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  EXPECT_GT(GetTextFaceA(dc, sizeof face, face), 0);
  EXPECT_STREQ(face, "MS Sans Serif");
  // The font must be out of the device context before the dialog deletes it, since a selected font
  // should not be deleted.
  SelectObject(dc, previous);
  DestroyWindow(dialog);
  EXPECT_EQ(GetObjectA(font, sizeof log, &log), 0) << "the dialog deleted its font";
}

TEST_F(DialogResourceTest, TheIconControlShowsTheModulesIcon) {
  HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCE(101), nullptr, TestDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  auto icon = reinterpret_cast<HICON>(SendDlgItemMessageA(dialog, kIcon, STM_GETICON, 0, 0));
  ASSERT_NE(icon, nullptr);
  // Loading the same icon again gives the same shared handle, so the handles can be compared
  // directly.
  EXPECT_EQ(icon, LoadIconA(module_, MAKEINTRESOURCE(7)));
  int width = 0;
  int height = 0;
  EXPECT_TRUE(win::IconSize(icon, width, height));
  EXPECT_GT(width, 0);
  // It draws on the control's own device context.
  HDC dc = GetDC(GetDlgItem(dialog, kIcon));
  // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size.
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qor::test
