// Making dialogs from template records, dialog boxes and EndDialog.
#include <string>

#include "dialog_internal.h"
#include "win/codepage.h"
#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/font.h"
#include "win/metrics.h"
#include "win/resource.h"

namespace qor::win::user {
namespace {

// Turns a dialog template into a window filled with controls. The entry points at the end find or
// check a template and lead into CreateDialogWindow, which makes the frame hidden, records its
// DialogState, sends the font, makes the controls, sends WM_INITDIALOG and shows the window last.
// For a modal box it also disables the owner, which stays noted in the state until RestoreOwner
// enables it again. Handlers run by these steps may destroy the dialog, so the handle is tested
// again between them.
struct Placement {
  int x, y, cx, cy;
};

// Template units are quarters of the base width and eighths of the base height: with base 8x16, a
// 100x50 template gives a 200x100 client area, which AdjustWindowRectEx then grows by the frame. A
// child keeps its position relative to the parent.
Placement PlaceDialog(const res::DialogTemplate& t, DWORD style, DWORD exStyle, HWND parent, SIZE base) {
  RECT frame{0, 0, MulDiv(t.cx, base.cx, 4), MulDiv(t.cy, base.cy, 8)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  Placement p{MulDiv(t.x, base.cx, 4), MulDiv(t.y, base.cy, 8), frame.right - frame.left, frame.bottom - frame.top};
  if (style & WS_CHILD) return p;
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  if (style & (DS_CENTER | DS_CENTERMOUSE)) {
    RECT area = WorkArea();
    if (style & DS_CENTERMOUSE) {
      POINT c = CursorPos();
      // An empty rectangle at the cursor lets the formula below centre on that point: cursor x 500
      // and width 200 give 500 + (0 - 200) / 2 = 400.
      area = {c.x, c.y, c.x, c.y};
    }
    p.x = area.left + (area.right - area.left - p.cx) / 2;
    p.y = area.top + (area.bottom - area.top - p.cy) / 2;
    return p;
  }
  // Without DS_ABSALIGN the template position counts from the owner's client corner, otherwise
  // from the screen's.
  if (owner && !(style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    p.x += origin.x;
    p.y += origin.y;
  }
  return p;
}

// The name the UI driver knows a dialog by: "101" for MAKEINTRESOURCE(101) and for "#101", else the name as given.
std::string NameOfTemplate(LPCSTR name) {
  // An integer name holds a number in place of an address, so this test must come before the
  // pointer is read as text.
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<ULONG_PTR>(name));
  std::string_view text(name);
  if (text.size() > 1 && text[0] == '#' &&
      text.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    return std::string(text.substr(1));
  }
  return std::string(text);
}

// The button type is a value in the low style bits, not a flag, hence the mask and the comparison.
// On 0, DefIdOf searches the live controls instead.
int TemplateDefaultId(const res::DialogTemplate& t) {
  for (const res::DialogControl& c : t.controls) {
    if (EqualNoCase(c.className, "BUTTON") && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return c.id;
  }
  return 0;
}

// The field is cleared before EnableWindow runs any handler, so a nested or second call does
// nothing.
void RestoreOwner(DialogState* state) {
  if (state && state->disabledOwner) {
    HWND owner = state->disabledOwner;
    state->disabledOwner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
  }
}

}  // namespace

HWND CreateDialogWindow(HINSTANCE instance, const res::DialogTemplate& t, std::string_view templateName,
                        HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // These bits must change before PlaceDialog, so that the computed size fits the frame really
  // created.
  if (style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  SIZE base = DialogBaseUnitsOf(t);
  Placement p = PlaceDialog(t, style, exStyle, parent, base);
  LPCSTR className = t.windowClass.empty() ? WC_DIALOG : t.windowClass.c_str();

  // WS_VISIBLE is held back so that the dialog appears only after its controls exist and
  // WM_INITDIALOG has been handled.
  HWND hwnd = CreateWindowExA(exStyle, className, t.caption.c_str(), style & ~WS_VISIBLE, p.x, p.y, p.cx, p.cy,
                              parent, nullptr, instance, nullptr);
  if (!hwnd) return nullptr;
  DialogState* state = EnsureDialogState(Find(hwnd));
  state->templateName = std::string(templateName);
  state->baseUnits = base;
  state->templateDefId = TemplateDefaultId(t);
  if (modal && !(style & WS_CHILD)) {
    HWND owner = GetWindow(hwnd, GW_OWNER);
    // Only an owner that was enabled is noted; one disabled earlier by other code stays disabled
    // when this box ends.
    if (owner && IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      state->disabledOwner = owner;
    }
  }
  // The procedure is stored after creation, so it does not see the messages sent inside
  // CreateWindowExA. A window class without room for the dialog slots gets no procedure.
  if (Find(hwnd) && Find(hwnd)->extra.size() >= static_cast<size_t>(DWLP_USER) + sizeof(LONG_PTR))
    SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

  HFONT font = nullptr;
  if (!t.fontFace.empty()) {
    // A negative height asks for the character height without internal leading: 8 points at 96
    // dots per inch give -11.
    font = CreateFontA(-MulDiv(t.fontPointSize, GetScreenSettings().dotsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE,
                       FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, t.fontFace.c_str());
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // The dialog owns the font only if WM_SETFONT reached the default handling, which stores it;
    // WM_NCDESTROY then deletes it. The state is fetched again because the handler may have
    // destroyed the window.
    if (DialogState* s = DialogStateOf(hwnd); s && s->font == font) {
      s->ownsFont = true;
    } else {
      DeleteObject(font);  // the dialog procedure kept a font of its own
      font = nullptr;
    }
  }

  for (const res::DialogControl& c : t.controls) {
    if (!IsWindow(hwnd)) return nullptr;
    HWND control = CreateWindowExA(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className.c_str(), c.text.c_str(),
                                   c.style | WS_CHILD, MulDiv(c.x, base.cx, 4), MulDiv(c.y, base.cy, 8),
                                   MulDiv(c.cx, base.cx, 4), MulDiv(c.cy, base.cy, 8), hwnd,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)), instance, nullptr);
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      // The owner is enabled before the dialog goes, since a disabled window cannot take the
      // activation back.
      RestoreOwner(DialogStateOf(hwnd));
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
      // Set after DestroyWindow, whose handlers could otherwise overwrite the error.
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (!IsWindow(hwnd)) return nullptr;

  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  // A nonzero answer asks for the default focus; zero means the procedure has dealt with the focus
  // itself.
  LRESULT init = SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd)) return nullptr;
  if (init && (!(t.style & DS_CONTROL) || (t.style & WS_VISIBLE))) {
    // Looked up again, because WM_INITDIALOG may have disabled or hidden the control found before.
    HWND focus = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (!focus) focus = GetNextDlgGroupItem(hwnd, nullptr, FALSE);
    if (focus) {
      DialogSetFocus(focus);
    } else if (!(style & WS_CHILD)) {
      SetFocus(hwnd);
    }
  }
  if (!IsWindow(hwnd)) return nullptr;
  if ((t.style & WS_VISIBLE) && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace qor::win::user

using namespace qor::win::user;

namespace qor::win {

// The units are estimated from the point size alone: 8 points at 96 dots per inch give an em of 11
// and so base units of 6x13.
SIZE DialogBaseUnitsOf(const res::DialogTemplate& t) {
  if (t.fontFace.empty()) return SystemBaseUnits();
  int em = MulDiv(t.fontPointSize, GetScreenSettings().dotsPerInch, 72);
  return {MulDiv(em, 6, 11), MulDiv(em, 13, 11)};
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const res::DialogTemplate& t, std::string_view templateName,
                              HWND parent, DLGPROC proc, LPARAM param) {
  return CreateDialogWindow(instance, t, templateName, parent, proc, param, false);
}

INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const res::DialogTemplate& t, std::string_view templateName,
                              HWND parent, DLGPROC proc, LPARAM param) {
  HWND hwnd = CreateDialogWindow(instance, t, templateName, parent, proc, param, true);
  if (!hwnd) return -1;
  INT_PTR result = RunModalLoop(hwnd);
  // The window may already be gone when the loop returns. If it is not, the owner must be enabled
  // before the destruction; after EndDialog that call finds nothing left to do.
  if (IsWindow(hwnd)) {
    RestoreOwner(DialogStateOf(hwnd));
    DestroyWindow(hwnd);
  }
  return result;
}

std::string DialogTemplateName(HWND dialog) {
  DialogState* state = DialogStateOf(dialog);
  return state ? state->templateName : std::string();
}

}  // namespace qor::win

HWND CreateDialogIndirectParamA(HINSTANCE instance, const qor::res::DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A template passed directly has no name, so DialogTemplateName answers an empty string for this
  // dialog.
  return qor::win::CreateDialogFromTemplate(instance, *dialogTemplate, {}, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const qor::res::DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return qor::win::DialogBoxFromTemplate(instance, *dialogTemplate, {}, parent, proc, param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const qor::res::DialogTemplate* found = qor::win::FindDialogTemplate(instance, templateName);
  if (!found) return nullptr;
  return qor::win::CreateDialogFromTemplate(instance, *found, NameOfTemplate(templateName), parent, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  const qor::res::DialogTemplate* found = qor::win::FindDialogTemplate(instance, templateName);
  if (!found) return -1;
  return qor::win::DialogBoxFromTemplate(instance, *found, NameOfTemplate(templateName), parent, proc, param);
}

// Ends the dialog without destroying it: the result and the flag are stored, the owner is enabled
// and the window is hidden. DialogBoxFromTemplate destroys a modal box afterwards; a modeless one
// stays, hidden.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  WindowPtr w = Require(dialog);
  if (!w) return FALSE;
  DialogState* state = EnsureDialogState(w);
  state->result = result;
  state->ended = true;
  RestoreOwner(state);
  // The ended flag is already set here, so RestoreFocus does not hand the focus back to a control
  // when the dialog receives WM_SETFOCUS.
  if (HWND focus = GetFocus(); focus && IsChild(dialog, focus)) SetFocus(dialog);
  if (IsWindow(dialog)) {
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  // A posted message wakes a thread that is waiting for messages, even when nothing else arrives.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}
