// Keyboard navigation in dialogs: the tab order, groups and IsDialogMessageA.
#include <algorithm>

#include "dialog_internal.h"
#include "win/control_button.h"
#include "win/dialog.h"
#include "win/input.h"

namespace qor::win::user {
namespace {

// The dialog's controls in tab order: its children in z-order, with the children of WS_EX_CONTROLPARENT
// windows in place of those windows.
void CollectControls(HWND parent, std::vector<HWND>* out) {
  for (HWND child : ChildrenOf(parent)) {
    WindowPtr c = Find(child);
    if (!c) continue;
    // A control parent gives way to its children only while it is visible, enabled and has some.
    // Otherwise it is listed itself, so the children of a hidden or disabled one are never reached
    // by the keyboard.
    if ((c->exStyle & WS_EX_CONTROLPARENT) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
        !c->children.empty()) {
      CollectControls(child, out);
    } else {
      out->push_back(child);
    }
  }
}

// A control's own style decides (a control of a dialog not yet shown still counts).
bool Usable(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  // Masking both bits and comparing with WS_VISIBLE tests in one step that the window is visible
  // and not disabled.
  return w && (w->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool IsTabStop(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && (w->style & WS_TABSTOP) && Usable(hwnd);
}

bool StartsGroup(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && (w->style & WS_GROUP);
}

}  // namespace
}  // namespace qor::win::user

using namespace qor::win::user;

// Steps round the flattened control list from the given control and returns the first visible,
// enabled tab stop. Null comes back when there is no control to start from and no tab stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!Require(dialog)) return nullptr;
  std::vector<HWND> controls;
  CollectControls(dialog, &controls);
  if (controls.empty()) return nullptr;
  auto n = static_cast<std::ptrdiff_t>(controls.size());
  // With no starting control, the first step must land on an end of the list: -1 + 1 is the first
  // entry, n - 1 the last.
  std::ptrdiff_t start = previous ? n : -1;
  if (control && control != dialog) {
    // A window inside a control (the edit of a combo box) stands for that control.
    auto it = std::find(controls.begin(), controls.end(), control);
    for (HWND up = GetParent(control); it == controls.end() && up && up != dialog; up = GetParent(up)) {
      it = std::find(controls.begin(), controls.end(), up);
    }
    if (it != controls.end()) {
      start = it - controls.begin();
      // From here on the list entry stands for the window asked about, because the loop's stop
      // test and the final return both compare or give back `control`.
      control = *it;
    }
  }
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    std::ptrdiff_t i = previous ? start - step : start + step;
    // The remainder of a negative number is negative in C++, hence the added n. With n = 4, going
    // back from 0 gives -1, then 3, the last control.
    i = ((i % n) + n) % n;
    if (controls[static_cast<size_t>(i)] == control) break;
    if (IsTabStop(controls[static_cast<size_t>(i)])) return controls[static_cast<size_t>(i)];
  }
  // With no other tab stop the starting control itself is the answer.
  return control && control != dialog ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!Require(dialog)) return nullptr;
  // Without a starting control there is no group to walk, so the first usable control of the whole
  // dialog is taken.
  if (!control || control == dialog) {
    std::vector<HWND> controls;
    CollectControls(dialog, &controls);
    for (HWND c : controls) {
      if (Usable(c)) return c;
    }
    return nullptr;
  }
  WindowPtr w = Find(control);
  if (!w || !w->IsChild()) return nullptr;
  // Groups are made of siblings under the control's own parent, not of the flattened list that tab
  // order uses.
  std::vector<HWND> siblings = ChildrenOf(w->parent);
  auto it = std::find(siblings.begin(), siblings.end(), control);
  if (it == siblings.end()) return nullptr;
  size_t index = static_cast<size_t>(it - siblings.begin());
  // The group runs from the nearest sibling at or before the control with WS_GROUP, or the first
  // sibling, up to just before the next one with WS_GROUP.
  size_t first = index;
  while (first > 0 && !StartsGroup(siblings[first])) --first;
  size_t end = index + 1;
  while (end < siblings.size() && !StartsGroup(siblings[end])) ++end;
  size_t count = end - first;
  for (size_t step = 1; step < count; ++step) {
    // Offsets are relative to the group and wrap inside it. With first 2, count 3 and index 2, one
    // step back gives (0 + 3 - 1) % 3 = 2, which is sibling 4. Adding count keeps the unsigned
    // value from going below zero.
    size_t offset = previous ? (index - first + count - step) % count : (index - first + step) % count;
    HWND candidate = siblings[first + offset];
    if (Usable(candidate)) return candidate;
  }
  return control;
}

// TRUE means the message is used up, whether as a navigation key or by the dispatch at the end, so
// the caller must not dispatch it again.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !Find(dialog)) return FALSE;
  HWND target = msg->hwnd;
  if (!target || (target != dialog && !IsChild(dialog, target))) return FALSE;

  if (msg->message == WM_KEYDOWN) {
    // The control with the key is asked first which keys it wants for itself. DLGC_WANTMESSAGE
    // skips the whole switch, and the key is then dispatched like an ordinary message.
    LRESULT code = SendMessageA(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (!(code & DLGC_WANTMESSAGE)) {
      switch (msg->wParam) {
        case VK_TAB:
          if (!(code & DLGC_WANTTAB)) {
            // With lParam 0, wParam is a direction: 1 goes to the previous tab stop, 0 to the
            // next. A negative key state means Shift is down.
            SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return TRUE;
          }
          break;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP:
          if (!(code & DLGC_WANTARROWS)) {
            BOOL back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, target, back);
            if (next && next != target) {
              LRESULT nextCode = SendMessageA(next, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
              if (nextCode == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
                SetFocus(next);
                // Only automatic radio buttons are clicked on arrival, and only when not yet
                // checked, so moving onto a checked one sends no second click.
                if ((GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                    SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
                  SendMessageA(next, BM_CLICK, 1, 0);
              } else {
                // A nonzero lParam tells the dialog that wParam is the window to focus, not a
                // direction.
                SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
              }
            }
            // The arrow key is used up even when the group has no other usable item.
            return TRUE;
          }
          break;
        case VK_ESCAPE:
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
        case VK_RETURN: {
          // A focused default push button answers Enter itself. Otherwise the dialog's default id
          // decides, and IDOK stands in when it has none.
          if (GetFocus() == target && (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(target)), BN_CLICKED),
                         reinterpret_cast<LPARAM>(target));
          } else {
            LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) {
              HWND button = GetDlgItem(dialog, LOWORD(def));
              // An id without a control still sends its command, with a null window. A disabled
              // button sends none, yet Enter is still used up.
              if (!button || IsWindowEnabled(button))
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(def), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
            } else {
              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            }
          }
          return TRUE;
        }
        default: break;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
