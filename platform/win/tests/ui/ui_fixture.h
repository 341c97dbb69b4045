// Shared pieces of the user-interface tests: a fixture that leaves no window behind, a test window class whose
// behaviour a test can replace, a builder of dialog template records, and a table check of list type-ahead.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "resources/dialog_template.h"
#include "win/user.h"

namespace qor::test {

constexpr const char* kTestClass = "QorTestWindow";

// The test window class's procedure asks this handler first (per thread); nullopt passes to DefWindowProcA.
using TestHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void SetTestHandler(TestHandler handler);

// The test dialog procedure asks this handler (per thread); nullopt answers FALSE (not handled).
using DialogHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;
void SetDialogHandler(DialogHandler handler);
INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Destroys every window left, empties the queue, releases keys, restores the default driver and screen.
  void TearDown() override;

  static HWND MakeTop(const char* caption = "Top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      HWND owner = nullptr);
  static HWND MakeChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE, const char* className = kTestClass,
                        const char* text = "", RECT rect = {0, 0, 50, 20});
  // Empties the queue without dispatching.
  static void DrainQueue();
};

// Builds dialog template records in dialog units; a control's RECT holds x, y, width and height.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(std::string caption, int cx = 200, int cy = 120,
                           DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  TemplateBuilder& Font(std::string face, int points);
  TemplateBuilder& NoFont();
  TemplateBuilder& At(int x, int y);
  TemplateBuilder& Style(DWORD style);
  TemplateBuilder& Control(std::string className, std::string text, int id, RECT rect, DWORD style,
                           DWORD exStyle = 0);
  TemplateBuilder& Edit(int id, RECT rect, DWORD style = 0x0080 /* ES_AUTOHSCROLL */);
  TemplateBuilder& PushButton(int id, std::string text, RECT rect, bool isDefault = false);
  TemplateBuilder& CheckBox(int id, std::string text, RECT rect, DWORD type = 3 /* BS_AUTOCHECKBOX */);
  TemplateBuilder& Radio(int id, std::string text, RECT rect, bool startsGroup);
  TemplateBuilder& Label(int id, std::string text, RECT rect, DWORD style = 0);
  TemplateBuilder& GroupBox(int id, std::string text, RECT rect);
  const res::DialogTemplate& Get() const { return t_; }
  operator const res::DialogTemplate&() const { return t_; }

 private:
  res::DialogTemplate t_;
};

// A row of a type-ahead table: keys typed as one burst after a pause (virtual milliseconds), and the item then
// selected in a sorted and in an unsorted list.
struct TypeAheadRow {
  const char* keys;
  DWORD pauseBefore;
  LRESULT sortedSelection;
  LRESULT unsortedSelection;
};
// Gives each list the focus and types the rows into it in turn, checking after each row the selection that
// `getCurSel` (LB_GETCURSEL or CB_GETCURSEL) answers.
void ExpectTypeAhead(HWND sorted, HWND unsorted, UINT getCurSel, std::span<const TypeAheadRow> rows);

}  // namespace qor::test
