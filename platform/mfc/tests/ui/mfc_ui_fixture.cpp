/*
 * Supplies the fixture that points resource lookup at the test dialogs' module for each test and
 * restores it afterwards, and two window classes that imitate a combo box and a list box. The
 * combo's procedure keeps its state in a map keyed by window handle; the list's translates its
 * requests into the combo's numbers and calls the same procedure. That state appears with the
 * first message that needs it and goes at WM_NCDESTROY. SetUp has to run before a test creates
 * windows from the resources or these classes.
 */
#include "mfc_ui_fixture.h"

#include <algorithm>
#include <map>

#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/codepage.h"
#include "win/module.h"

namespace qor::test {
namespace {

struct FakeCombo {
  std::vector<std::string> entries;
  int selection = -1;
  UINT limit = 0;
};

// Per window; the fake lives on the test thread only.
std::map<HWND, FakeCombo>& Fakes() {
  static std::map<HWND, FakeCombo> fakes;
  return fakes;
}

constexpr UINT kCbLimitText = 0x0141;
constexpr UINT kCbAddString = 0x0143;
constexpr UINT kCbGetCount = 0x0146;
constexpr UINT kCbGetCurSel = 0x0147;
constexpr UINT kCbGetLbText = 0x0148;
constexpr UINT kCbGetLbTextLen = 0x0149;
constexpr UINT kCbSelectString = 0x014D;
constexpr UINT kCbSetCurSel = 0x014E;
constexpr UINT kCbFindStringExact = 0x0158;

// The list box's numbers of the same requests.
UINT AsComboMessage(UINT message) {
  // 0 means no translation; FakeListProc then passes the message to the default processing.
  switch (message) {
    case 0x0180: return kCbAddString;        // LB_ADDSTRING
    case 0x018B: return kCbGetCount;         // LB_GETCOUNT
    case 0x0188: return kCbGetCurSel;        // LB_GETCURSEL
    case 0x0186: return kCbSetCurSel;        // LB_SETCURSEL
    case 0x0189: return kCbGetLbText;        // LB_GETTEXT
    case 0x018A: return kCbGetLbTextLen;     // LB_GETTEXTLEN
    case 0x018C: return kCbSelectString;     // LB_SELECTSTRING
    case 0x01A2: return kCbFindStringExact;  // LB_FINDSTRINGEXACT
    default: return 0;
  }
}

LRESULT FakeComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Creates the state on first use. The reference stays good through the nested call below, since
  // map entries do not move.
  FakeCombo& combo = Fakes()[hwnd];
  auto text = [&] { return std::string(reinterpret_cast<LPCSTR>(lParam)); };
  // An index of -1 becomes a huge unsigned value and fails this test, so setting it clears the
  // selection.
  auto valid = [&](WPARAM index) { return static_cast<size_t>(index) < combo.entries.size(); };
  bool dropList = (GetWindowLongA(hwnd, GWL_STYLE) & 0x3) == 0x3;
  switch (message) {
    case kCbAddString:
      combo.entries.push_back(text());
      return static_cast<LRESULT>(combo.entries.size() - 1);
    case kCbGetCount: return static_cast<LRESULT>(combo.entries.size());
    case kCbGetCurSel: return combo.selection;
    case kCbSetCurSel:
      combo.selection = valid(wParam) ? static_cast<int>(wParam) : -1;
      // Goes straight to DefWindowProcA, because this procedure refuses WM_SETTEXT for a drop-down
      // list.
      if (combo.selection >= 0) DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(combo.entries[wParam].c_str()));
      return valid(wParam) ? combo.selection : -1;
    case kCbGetLbTextLen: return valid(wParam) ? static_cast<LRESULT>(combo.entries[wParam].size()) : -1;
    case kCbGetLbText:
      if (!valid(wParam)) return -1;
      // The caller's buffer must have room for the text and its terminator; the length returned
      // leaves the terminator out.
      std::copy(combo.entries[wParam].begin(), combo.entries[wParam].end(), reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[combo.entries[wParam].size()] = '\0';
      return static_cast<LRESULT>(combo.entries[wParam].size());
    case kCbSelectString:
    case kCbFindStringExact: {
      std::string wanted = text();
      for (size_t i = 0; i < combo.entries.size(); ++i) {
        const std::string& entry = combo.entries[i];
        bool match = message == kCbFindStringExact
                         ? win::EqualNoCase(entry, wanted)
                         : entry.size() >= wanted.size() && win::EqualNoCase(entry.substr(0, wanted.size()), wanted);
        if (!match) continue;
        // Selecting goes through the set-selection case, so the window text follows.
        if (message == kCbSelectString) FakeComboProc(hwnd, kCbSetCurSel, i, 0);
        return static_cast<LRESULT>(i);
      }
      return -1;
    }
    case kCbLimitText: combo.limit = static_cast<UINT>(wParam); return TRUE;
    case WM_SETTEXT:
      if (dropList) return FALSE;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    // The lookup at the top may have just created an entry, so erasing must come after it; combo
    // is not used again.
    case WM_NCDESTROY: Fakes().erase(hwnd); return DefWindowProcA(hwnd, message, wParam, lParam);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT FakeListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (UINT asCombo = AsComboMessage(message)) return FakeComboProc(hwnd, asCombo, wParam, lParam);
  if (message == WM_NCDESTROY) Fakes().erase(hwnd);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void MfcUiTest::SetUp() {
  std::string path = SourceDir() + "/platform/mfc/tests/ui/data/mfc_dialogs.vmr";
  resources_ = LoadLibraryA(path.c_str());
  ASSERT_NE(resources_, nullptr) << win::LastLoadError();
  previousResources_ = AfxGetResourceHandle();
  AfxSetResourceHandle(resources_);
  RegisterFakeCombo();
}

void MfcUiTest::TearDown() {
  win::SetUiDriver(nullptr);
  DestroyAllWindows();
  // Windows go first, while the resource module is still loaded, then the temporary objects that
  // wrapped them.
  AfxDeleteTempMaps();
  AfxSetResourceHandle(previousResources_);
  if (resources_ != nullptr) {
    EXPECT_TRUE(FreeLibrary(resources_));
  }
}

void MfcUiTest::MakeFrame(CWnd& wnd, const char* caption) {
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                           nullptr));
}

void MfcUiTest::DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The queue is emptied without dispatching, and a WM_PAINT returns for as long as the window
    // has an invalid area; without this the loop would not end.
    if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
  }
}

void RegisterFakeCombo() {
  WNDCLASSA wc{};
  // The classes outlive a single test, and finding the first means both were registered.
  if (GetClassInfoA(nullptr, "QorFakeCombo", &wc)) return;
  wc.lpfnWndProc = FakeComboProc;
  wc.lpszClassName = "QorFakeCombo";
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.lpfnWndProc = FakeListProc;
  wc.lpszClassName = "QorFakeList";
  ASSERT_NE(RegisterClassA(&wc), 0);
}

std::vector<std::string> FakeComboEntries(HWND combo) { return Fakes()[combo].entries; }

UINT FakeComboLimit(HWND combo) { return Fakes()[combo].limit; }

}  // namespace qor::test
