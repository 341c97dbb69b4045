/*
 * Backs user-interface tests with real windows whose messages detour through replaceable
 * functions. A message to a test-class window reaches TestProc, which tries the current thread's
 * handler and falls back to the system default; TestDialogProc does the same for dialogs, falling
 * back to FALSE. UiTest brackets each test: SetUp registers the class and clears both handlers, so
 * a test must install its own afterwards, and TearDown clears them again before destroying
 * windows. TemplateBuilder is separate from that path: its chained calls fill one dialog template
 * record, with the specific control helpers all going through Control.
 */
#include "ui_fixture.h"

#include "support/window_cleanup.h"
#include "win/input.h"
#include "win/timer.h"

namespace qor::test {
namespace {

thread_local TestHandler handler;
thread_local DialogHandler dialogHandler;

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (handler) {
    // Runs a copy because the handler may call SetTestHandler itself, which would otherwise
    // destroy the function while it is executing.
    TestHandler copy = handler;
    if (std::optional<LRESULT> r = copy(hwnd, message, wParam, lParam)) return *r;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void EnsureTestClass() {
  WNDCLASSA wc{};
  // The class outlives a single test, so later SetUp calls find it here; registering the same name
  // again would fail the assertion below.
  if (GetClassInfoA(nullptr, kTestClass, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = kTestClass;
  ASSERT_NE(RegisterClassA(&wc), 0);
}

}  // namespace

void SetTestHandler(TestHandler h) { handler = std::move(h); }
void SetDialogHandler(DialogHandler h) { dialogHandler = std::move(h); }

INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!dialogHandler) return FALSE;
  // As in TestProc, the copy lets a handler replace or clear itself during the call.
  DialogHandler copy = dialogHandler;
  std::optional<INT_PTR> r = copy(dialog, message, wParam, lParam);
  return r ? *r : FALSE;
}

void UiTest::SetUp() {
  EnsureTestClass();
  SetTestHandler(nullptr);
  SetDialogHandler(nullptr);
}

void UiTest::TearDown() {
  // Handlers go first because destroying windows sends them messages, and a handler may hold
  // references to locals of the test body, which has already returned.
  SetTestHandler(nullptr);
  SetDialogHandler(nullptr);
  win::SetUiDriver(nullptr);
  win::SetPreTranslateHook(nullptr);
  // Message-only windows are not among the ordinary top-level windows, so they are searched for
  // under HWND_MESSAGE. Each search starts from the beginning, as the window found last is gone.
  HWND message = nullptr;
  while ((message = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr)) != nullptr) DestroyWindow(message);
  DestroyAllWindows();
  win::SetScreenSettings(win::ScreenSettings{});
}

HWND UiTest::MakeTop(const char* caption, DWORD style, HWND owner) {
  return CreateWindowExA(0, kTestClass, caption, style, 100, 100, 400, 300, owner, nullptr, nullptr, nullptr);
}

HWND UiTest::MakeChild(HWND parent, int id, DWORD style, const char* className, const char* text, RECT rect) {
  // Here the RECT holds edges, unlike in TemplateBuilder: {10, 10, 60, 30} makes a child 50 wide
  // and 20 high. For a child window the menu argument carries the control id.
  return CreateWindowExA(0, className, text, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                         nullptr, nullptr);
}

void UiTest::DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);  // a paint stays until validated
  }
}

TemplateBuilder::TemplateBuilder(std::string caption, int cx, int cy, DWORD style) {
  t_.caption = std::move(caption);
  t_.cx = cx;
  t_.cy = cy;
  t_.style = style;
  t_.fontFace = "MS Shell Dlg";
  t_.fontPointSize = 8;
}

TemplateBuilder& TemplateBuilder::Font(std::string face, int points) {
  t_.fontFace = std::move(face);
  t_.fontPointSize = points;
  return *this;
}

TemplateBuilder& TemplateBuilder::NoFont() {
  t_.fontFace.clear();
  return *this;
}

TemplateBuilder& TemplateBuilder::At(int x, int y) {
  t_.x = x;
  t_.y = y;
  return *this;
}

TemplateBuilder& TemplateBuilder::Style(DWORD style) {
  t_.style = style;
  return *this;
}

TemplateBuilder& TemplateBuilder::Control(std::string className, std::string text, int id, RECT rect, DWORD style,
                                          DWORD exStyle) {
  res::DialogControl c;
  c.className = std::move(className);
  c.text = std::move(text);
  c.id = id;
  c.x = rect.left;
  c.y = rect.top;
  // Right and bottom are taken as sizes without subtraction: {10, 10, 60, 30} gives a control 60
  // wide and 30 high.
  c.cx = rect.right;
  c.cy = rect.bottom;
  c.style = style | WS_CHILD | WS_VISIBLE;
  c.exStyle = exStyle;
  t_.controls.push_back(std::move(c));
  return *this;
}

TemplateBuilder& TemplateBuilder::Edit(int id, RECT rect, DWORD style) {
  return Control("EDIT", "", id, rect, style | WS_BORDER | WS_TABSTOP);
}

TemplateBuilder& TemplateBuilder::PushButton(int id, std::string text, RECT rect, bool isDefault) {
  return Control("BUTTON", std::move(text), id, rect, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP);
}

TemplateBuilder& TemplateBuilder::CheckBox(int id, std::string text, RECT rect, DWORD type) {
  return Control("BUTTON", std::move(text), id, rect, type | WS_TABSTOP);
}

TemplateBuilder& TemplateBuilder::Radio(int id, std::string text, RECT rect, bool startsGroup) {
  // WS_GROUP opens a group that the following radios join by passing false, so checking one clears
  // the others. Three radios passed true, false, false form one group with its tab stop on the
  // first.
  return Control("BUTTON", std::move(text), id, rect,
                 BS_AUTORADIOBUTTON | (startsGroup ? WS_GROUP | WS_TABSTOP : 0u));
}

TemplateBuilder& TemplateBuilder::Label(int id, std::string text, RECT rect, DWORD style) {
  return Control("STATIC", std::move(text), id, rect, style);
}

TemplateBuilder& TemplateBuilder::GroupBox(int id, std::string text, RECT rect) {
  return Control("BUTTON", std::move(text), id, rect, BS_GROUPBOX);
}

void ExpectTypeAhead(HWND sorted, HWND unsorted, UINT getCurSel, std::span<const TypeAheadRow> rows) {
  for (HWND list : {sorted, unsorted}) {
    SetFocus(list);
    for (const TypeAheadRow& row : rows) {
      // A zero pause runs no virtual time, so the row's keys follow directly on those of the row
      // before.
      if (row.pauseBefore) win::RunFor(row.pauseBefore);
      win::input::TypeText(row.keys);
      // A mismatch is recorded without stopping, so later rows still run, starting from whatever
      // selection the list has.
      EXPECT_EQ(SendMessageA(list, getCurSel, 0, 0), list == sorted ? row.sortedSelection : row.unsortedSelection)
          << (list == sorted ? "sorted" : "unsorted") << " after \"" << row.keys << "\"";
    }
  }
}

}  // namespace qor::test
