// The dialog manager's default procedure and its default push button.
#include "control_colors.h"
#include "dialog_internal.h"
#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/metrics.h"

namespace qor::win::user {
namespace {

// Gives dialogs their default behaviour. DefDlgProcA offers a message to the dialog procedure
// first and falls back to DialogDefault when that returns zero; a handled message answers with
// DWLP_MSGRESULT, except for the kinds singled out here, whose answer is the procedure's own
// return value. The DialogState attached to the window carries the saved focus, the default button
// and the font between messages. FocusMoved makes the default look follow the focus among push
// buttons and returns it to the dialog's default button afterwards.
bool SetsMessageResultOnly(UINT message) {
  switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return false;
    default: return !IsCtlColorMessage(message);
  }
}

bool HasDialogBytes(const Window& w) {
  return w.extra.size() >= static_cast<size_t>(DWLP_USER) + sizeof(LONG_PTR);
}

// A focus outside the dialog leaves the earlier saved control in place, so saving twice does not
// lose it.
void SaveFocus(HWND dialog, DialogState& state) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus)) state.savedFocus = focus;
}

void RestoreFocus(HWND dialog, DialogState& state) {
  if (state.ended || IsIconic(dialog)) return;  // no control gets the focus back after EndDialog
  HWND target = state.savedFocus;
  // The saved control may have been destroyed, moved elsewhere or disabled since; the first tab
  // stop then replaces it and is remembered.
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    state.savedFocus = target;
  }
  if (target && GetFocus() != target) SetFocus(target);
}

// Every push button below the dialog (the first level and WS_EX_CONTROLPARENT children).
void ForEachControl(HWND parent, const auto& visit) {
  for (HWND child : ChildrenOf(parent)) {
    WindowPtr c = Find(child);
    // Visitors send messages, whose handlers may destroy controls further on in the list.
    if (!c) continue;
    visit(child);
    // A nested dialog is visited itself but not entered, as it looks after its own default button.
    if ((c->exStyle & WS_EX_CONTROLPARENT) && !IsDialogWindow(child)) ForEachControl(child, visit);
  }
}

// The control's own dialog code decides: only a push button with the opposite look is restyled, so
// other controls and buttons already right are not redrawn.
void MakeDefault(HWND button, bool isDefault) {
  LRESULT code = SendMessageA(button, WM_GETDLGCODE, 0, 0);
  if (isDefault && (code & DLGC_UNDEFPUSHBUTTON)) SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  if (!isDefault && (code & DLGC_DEFPUSHBUTTON)) SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// Gives `button` (null: none) the default look and takes it from every other push button.
void SetDefaultButton(HWND dialog, HWND button) {
  // The old look is taken away first, so that two buttons do not appear as default at the same
  // time.
  ForEachControl(dialog, [&](HWND child) {
    if (child != button) MakeDefault(child, false);
  });
  if (button) MakeDefault(button, true);
}

// DM_SETDEFID wins over the template's button, and a scan of the live controls comes last. The
// identifier is in the low word and DC_HASDEFID in the high word; 0 means no default button, as
// for a dialog that has ended.
LRESULT DefIdOf(HWND dialog, DialogState& state) {
  if (state.ended) return 0;
  int id = state.defId ? state.defId : state.templateDefId;
  if (!id) {
    ForEachControl(dialog, [&](HWND child) {
      if (!id && (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) id = GetDlgCtrlID(child);
    });
  }
  return id ? MAKELONG(static_cast<WORD>(id), DC_HASDEFID) : 0;
}

LRESULT DialogDefault(const WindowPtr& w, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = w->handle;
  switch (message) {
    case WM_ERASEBKGND: {
      // The dialog asks itself for its colours (WM_CTLCOLORDLG) and fills what may be drawn with the brush.
      auto dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      // The colour request runs the dialog procedure, which may have destroyed the window.
      if (!Find(hwnd)) return 1;
      if (!brush) brush = DefaultControlColors(WM_CTLCOLORDLG, dc);
      RECT area{};
      if (dc && brush && GetClipBox(dc, &area) != ERROR) FillRect(dc, &area, brush);
      return 1;
    }
    case WM_SHOWWINDOW:
      // wParam is zero when the window is being hidden; the focus is noted while a control still
      // has it.
      if (!wParam) SaveFocus(hwnd, state);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(hwnd, state);
      } else {
        RestoreFocus(hwnd, state);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(hwnd, state); return 0;
    case WM_CLOSE:
      // Closing acts like pressing Cancel: nothing is destroyed here, and the dialog procedure
      // decides when the command arrives. lParam is null if there is no IDCANCEL control.
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // With lParam set, wParam is the control itself; otherwise it is a direction, nonzero for
      // the previous tab stop. A focus outside the dialog starts the search afresh.
      if (lParam) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND focus = GetFocus();
        if (focus && !IsChild(hwnd, focus)) focus = nullptr;
        target = GetNextDlgTabItem(hwnd, focus, wParam ? TRUE : FALSE);
      }
      if (target) DialogSetFocus(target);
      return 0;
    }
    case DM_GETDEFID: return DefIdOf(hwnd, state);
    case DM_SETDEFID:
      state.defId = static_cast<int>(wParam);
      SetDefaultButton(hwnd, wParam ? GetDlgItem(hwnd, static_cast<int>(wParam)) : nullptr);
      return TRUE;
    case DM_REPOSITION: return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFONT:
      // An owned font is deleted when another replaces it, and ownership ends there;
      // CreateDialogWindow claims it again for a font it made. Sending the same font again changes
      // nothing.
      if (state.ownsFont && state.font != reinterpret_cast<HFONT>(wParam)) DeleteObject(state.font);
      if (state.font != reinterpret_cast<HFONT>(wParam)) state.ownsFont = false;
      state.font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_NCDESTROY:
      // WM_NCDESTROY comes after the child windows are destroyed, so no control still draws with
      // the font.
      if (state.ownsFont && state.font) DeleteObject(state.font);
      state.font = nullptr;
      state.ownsFont = false;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Attaching the state is also what marks a window of another class as a dialog for IsDialogWindow
// and DialogOfControl.
DialogState* EnsureDialogState(const WindowPtr& w) {
  if (!w) return nullptr;
  if (!w->dialog) w->dialog = std::make_unique<DialogState>();
  return static_cast<DialogState*>(w->dialog.get());
}

DialogState* DialogStateOf(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  // Windows of the dialog class get their state on demand; for others the result stays null until
  // something calls EnsureDialogState.
  if (!w->dialog && w->cls->atom == 0x8002) return EnsureDialogState(w);
  return static_cast<DialogState*>(w->dialog.get());
}

// Climbs only while the window is a child, so the search does not pass from a top-level window to
// its owner.
HWND DialogOfControl(HWND control) {
  WindowPtr w = Find(control);
  while (w && w->IsChild()) {
    w = Find(w->parent);
    if (w && w->dialog) return w->handle;
  }
  return nullptr;
}

void DialogSetFocus(HWND control) {
  // Only controls that report DLGC_HASSETSEL get EM_SETSEL, since the same message number could
  // mean something else to another class.
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
}

SIZE SystemBaseUnits() { return {ScaleForScreen(8), ScaleForScreen(16)}; }

void FocusMoved(HWND oldFocus, HWND newFocus) {
  HWND dialog = DialogOfControl(newFocus);
  if (!dialog) return;
  DialogState* state = DialogStateOf(dialog);
  if (!state) return;
  LRESULT code = SendMessageA(newFocus, WM_GETDLGCODE, 0, 0);
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    // A focused push button takes the default look, but the identifier in the state stays, so
    // DM_GETDEFID still names the dialog's own button.
    SetDefaultButton(dialog, newFocus);
    return;
  }
  // Leaving the push buttons: the dialog's default button has the default look again.
  LRESULT def = DefIdOf(dialog, *state);
  HWND defButton = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(def)) : nullptr;
  // Only the button just left can hold a borrowed default look, so the other controls need no
  // visit. One in another dialog is not touched.
  if (oldFocus && oldFocus != defButton && IsWindow(oldFocus) && DialogOfControl(oldFocus) == dialog) {
    MakeDefault(oldFocus, false);
  }
  if (defButton) MakeDefault(defButton, true);
}

}  // namespace qor::win::user

using namespace qor::win::user;

LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  DialogState* state = EnsureDialogState(w);
  if (HasDialogBytes(*w)) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    if (proc) {
      // Cleared first, so a procedure that handles the message without setting a result answers 0
      // and not an earlier message's value.
      SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
      INT_PTR handled = proc(hwnd, message, wParam, lParam);
      if (handled) {
        if (!SetsMessageResultOnly(message)) return handled;
        // The procedure may have destroyed the dialog, and then there is no slot left to read.
        return Find(hwnd) ? GetWindowLongPtrA(hwnd, DWLP_MSGRESULT) : 0;
      }
      if (!Find(hwnd)) return 0;
    }
  }
  return DialogDefault(w, *state, message, wParam, lParam);
}

// Unlike DialogStateOf, this test creates no state, so asking about a window does not change it.
bool qor::win::IsDialogWindow(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && (w->dialog || w->cls->atom == 0x8002);
}
