// A click goes to the window under the pointer, and a drop-down combo box of either kind (the combo box, the image
// combo) is no higher than its field: the height it was given below that belongs to its list while the list is
// dropped, never to its window. So a control laid out below a combo's field takes the clicks on it: shown on a
// combo of each kind and style above a check box, then on every control of every dialog of the system's resource
// libraries.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "support/temp_dir.h"
#include "win/codepage.h"
#include "win/control_button.h"
#include "win/control_comboex.h"
#include "win/gdi_objects.h"
#include "win/input.h"
#include "win/module.h"
#include "win/resource.h"

// A namespace of its own: the file is compiled in one batch with the other controls' tests.
namespace qor::test::combo_hit {

constexpr int kComboId = 1000;
constexpr int kBelowId = 1001;

class ComboHitTest : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    OnParentMessage([this](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_COMMAND && LOWORD(wParam) == kComboId) {
        commands_.push_back(HIWORD(wParam));
        if (HIWORD(wParam) == CBN_SELENDOK || HIWORD(wParam) == CBN_SELCHANGE) captureAtChoice_ = GetCapture();
      }
      return std::nullopt;
    });
  }
  // A combo given 150 pixels of height at (10, 10), five entries, and a check box laid out below its field.
  void Make(const char* className, DWORD style) {
    combo_ = MakeControl(className, kComboId, style | WS_VSCROLL | WS_TABSTOP | WS_BORDER, {10, 10, 210, 160});
    ASSERT_NE(combo_, nullptr);
    for (const char* text : {"Red", "Yellow", "Green", "Cyan", "Blue"}) {
      if (std::string(className) == WC_COMBOBOXEXA) {
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT;
        item.iItem = -1;
        item.pszText = const_cast<char*>(text);
        SendMessageA(combo_, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      } else {
        SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
    }
    below_ = MakeControl("BUTTON", kBelowId, BS_AUTOCHECKBOX, {10, 50, 200, 70}, "Below");
    // Beside the list, outside the height the combo was given.
    beside_ = MakeControl("BUTTON", 1002, BS_AUTOCHECKBOX, {220, 40, 300, 60}, "Beside");
    commands_.clear();
  }
  bool Checked(HWND box) const { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool Dropped() const { return SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

  HWND combo_ = nullptr;
  HWND below_ = nullptr;
  HWND beside_ = nullptr;
  HWND captureAtChoice_ = nullptr;
  std::vector<WORD> commands_;
};

struct Kind {
  const char* name;
  const char* className;
  DWORD style;
};
const Kind kKinds[] = {
    {"combo box, drop-down", "COMBOBOX", CBS_DROPDOWN},
    {"combo box, drop-down list", "COMBOBOX", CBS_DROPDOWNLIST},
    {"image combo, drop-down", WC_COMBOBOXEXA, CBS_DROPDOWN},
    {"image combo, drop-down list", WC_COMBOBOXEXA, CBS_DROPDOWNLIST},
};

TEST_F(ComboHitTest, AClickBelowTheFieldReachesTheControlThere) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Make(kind.className, kind.style);
    RECT window{};
    GetWindowRect(combo_, &window);
    EXPECT_LT(window.bottom - window.top, 40) << "the window is the field, not the 150 pixels given";
    // Moved and sized again, or given a font, it stays as high as its field and as wide as it is.
    MoveWindow(combo_, 10, 10, 200, 150, TRUE);
    SendMessageA(combo_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    RECT moved{};
    GetWindowRect(combo_, &moved);
    EXPECT_EQ(moved.bottom - moved.top, window.bottom - window.top);
    EXPECT_EQ(moved.right - moved.left, 200);
    ASSERT_TRUE(win::input::Click(below_, win::input::CenterOf(below_)));
    EXPECT_TRUE(Checked(below_));
    EXPECT_FALSE(Dropped());
    EXPECT_TRUE(commands_.empty()) << "the combo heard nothing of it";
    DestroyWindow(combo_);
    DestroyWindow(below_);
    DestroyWindow(beside_);
  }
}

// The dropped list lies over what is below the field: a click on it chooses its entry, and a press outside the
// combo and its list closes the list without a choice and goes no further, as the list holds the mouse; the mouse
// is let go when the list closes (an image combo's before the parent hears of a choice, which may open a dialog
// that the next clicks are for).
TEST_F(ComboHitTest, TheDroppedListTakesTheClicksOverTheControlsBelow) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Make(kind.className, kind.style);
    // Open the list by its button at the right edge of the window (a drop-down's edit takes the rest): the combo's
    // scroll-bar style is its list's, so no scroll bar of its own lies there.
    RECT window{};
    GetWindowRect(combo_, &window);
    POINT button{window.right - 5, (window.top + window.bottom) / 2};
    ScreenToClient(combo_, &button);
    EXPECT_EQ(WindowFromPoint({window.right - 5, (window.top + window.bottom) / 2}), combo_);
    ASSERT_TRUE(win::input::Click(combo_, button));
    ASSERT_TRUE(Dropped());
    ASSERT_TRUE(win::input::Click(beside_, win::input::CenterOf(beside_)));
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(Checked(beside_)) << "the press that closes the list goes no further";
    EXPECT_EQ(commands_[commands_.size() - 2], CBN_SELENDCANCEL);
    EXPECT_EQ(commands_.back(), CBN_CLOSEUP);

    ASSERT_TRUE(win::input::Click(combo_, button));
    ASSERT_TRUE(Dropped());
    commands_.clear();
    // The check box's centre (y 60) lies over the list's rows: the row there is chosen, the box stays as it was.
    ASSERT_TRUE(win::input::Click(below_, win::input::CenterOf(below_)));
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(Checked(below_));
    EXPECT_GE(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(commands_.back(), CBN_CLOSEUP);
    if (std::string(kind.className) == WC_COMBOBOXEXA) {
      EXPECT_NE(captureAtChoice_, combo_);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(combo_);
    DestroyWindow(below_);
    DestroyWindow(beside_);
  }
}

// ---- Every dialog of the system ---------------------------------------------------------------------------------

// Classes of the resource libraries that the modules register themselves: a plain window stands for each here.
constexpr const char* kModuleClasses[] = {"ColumnOrderBar"};

std::string NameOf(LPCSTR name) {
  return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

BOOL AddName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  reinterpret_cast<std::vector<std::string>*>(param)->push_back(NameOf(name));
  return TRUE;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool IsCombo(HWND window) {
  const std::string name = ClassOf(window);
  return win::EqualNoCase(name, "COMBOBOX") || win::EqualNoCase(name, WC_COMBOBOXEXA);
}

// Where a control above covers what lies under it: its window, but for a combo box only its field (the field's
// height as the combo box tells it; a combo box's own field has a border of 3 pixels above and below its item).
RECT CoveredBy(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  if (IsCombo(control)) {
    LRESULT field = SendMessageA(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (win::EqualNoCase(ClassOf(control), "COMBOBOX")) field += 6;
    rect.bottom = std::min<LONG>(rect.bottom, rect.top + static_cast<LONG>(field));
  }
  return rect;
}

bool IsSameOrInside(HWND window, HWND found) { return found == window || IsChild(window, found); }

bool LetsTheMouseThrough(HWND window, POINT screen) {
  return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) ==
         HTTRANSPARENT;
}

// Each shown, enabled control of the dialog that takes the mouse at its centre gets the window found there, unless
// a control above it (before it in the z-order) lies there too (controls the program shows in turn share a place);
// a combo box covers only its field, since nothing it was given below that is its window's. The problems, one line
// each.
std::vector<std::string> ControlsMissingTheirClicks(HWND dialog) {
  std::vector<std::string> problems;
  RECT client{};
  GetClientRect(dialog, &client);
  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<HWND> above;
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    const bool shown = IsWindowVisible(control) && IsWindowEnabled(control);
    RECT rect{};
    GetWindowRect(control, &rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    bool covered = false;
    for (HWND other : above) {
      const RECT otherRect = CoveredBy(other);
      if (PtInRect(&otherRect, centre) && !LetsTheMouseThrough(other, centre)) covered = true;
    }
    if (shown) above.push_back(control);
    if (!shown || covered || !PtInRect(&client, centre) || LetsTheMouseThrough(control, centre)) continue;
    const HWND found = WindowFromPoint(centre);
    if (IsSameOrInside(control, found)) continue;
    problems.push_back("control " + std::to_string(GetDlgCtrlID(control)) + " (" + ClassOf(control) +
                       ") at its centre: the click reaches " +
                       (found != nullptr ? std::to_string(GetDlgCtrlID(found)) + " (" + ClassOf(found) + ")"
                                         : std::string("nothing")));
  }
  return problems;
}

TEST_F(ComboHitTest, EveryControlOfEveryDialogTakesAClickAtItsCentre) {
  for (const char* name : kModuleClasses) {
    WNDCLASSA stand{};
    stand.lpfnWndProc = DefWindowProcA;
    stand.lpszClassName = name;
    RegisterClassA(&stand);
  }
  SetDialogHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    return std::nullopt;
  });
  const HWND host = MakeTop("Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  MoveWindow(host, 0, 0, 1200, 900, TRUE);
  int dialogs = 0;
  int combosAboveOthers = 0;
  std::set<std::string> libraries;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/deliverable_resources")) {
    const std::string path = entry.path().string();
    if (entry.path().extension() != ".vmr") continue;
    libraries.insert(entry.path().filename().string());
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << path << ": " << win::LastLoadError();
    std::vector<std::string> names;
    EnumResourceNamesA(module, RT_DIALOG, AddName, reinterpret_cast<LONG_PTR>(&names));
    for (const std::string& name : names) {
      SCOPED_TRACE(entry.path().filename().string() + " dialog " + name);
      const bool number = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
      LPCSTR id = number ? MAKEINTRESOURCEA(std::stoi(name)) : name.c_str();
      // A page (a child dialog) lies on the host window; any other dialog is a window of its own above it.
      HWND dialog = CreateDialogParamA(module, id, host, TestDialogProc, 0);
      ASSERT_NE(dialog, nullptr) << "a class of the template is missing: add it to kModuleClasses";
      ShowWindow(dialog, SW_SHOW);
      SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ++dialogs;
      for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
           control = GetWindow(control, GW_HWNDNEXT)) {
        if (IsCombo(control) && GetWindow(control, GW_HWNDNEXT) != nullptr) ++combosAboveOthers;
      }
      const std::vector<std::string> problems = ControlsMissingTheirClicks(dialog);
      for (const std::string& problem : problems) ADD_FAILURE() << problem;
      DestroyWindow(dialog);
    }
    FreeLibrary(module);
  }
  EXPECT_EQ(libraries, (std::set<std::string>{"QOR_INFO.vmr", "QOR_ROUTEV.vmr", "QvItemsEvaluate.vmr", "qormgr.vmr"}));
  EXPECT_GT(dialogs, 60);
  EXPECT_GT(combosAboveOthers, 30);
  for (const char* name : kModuleClasses) UnregisterClassA(name, nullptr);
}

}  // namespace qor::test::combo_hit
