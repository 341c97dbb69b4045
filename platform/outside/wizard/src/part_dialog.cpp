/*
 * Builds a dialog in memory from the request's values, runs it modally and takes the edits over on
 * OK. PartTemplate lays out one row for each value, and PartDialogProc fills and reads those rows
 * by the same index, so the number and order of values must not change while the dialog is open.
 * DialogState carries the working copy and the mirror flag between caller and procedure.
 */
#include "part_dialog.h"

#include <string>

#include "resources/dialog_template.h"
#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/window.h"
#include "win/window_styles.h"

namespace qor::wizard {
namespace {

constexpr int kRowHeight = 16;

// Both pointers lead to locals of ShowPartDialog, which stay alive until the modal dialog returns.
struct DialogState {
  PartRequest* request;
  bool* mirrored;
};

res::DialogControl Control(int id, const char* className, const std::string& text, int x, int y, int cx,
                           DWORD style) {
  res::DialogControl control;
  control.id = id;
  control.className = className;
  control.text = text;
  control.x = x;
  control.y = y;
  control.cx = cx;
  control.cy = 12;
  control.style = WS_CHILD | WS_VISIBLE | style;
  return control;
}

res::DialogTemplate PartTemplate(const PartRequest& request) {
  res::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.caption = "Part " + request.itemId;
  t.fontFace = "MS Shell Dlg";
  t.cx = 180;
  int y = 8;
  // Two values stand at y 8 and 24, which puts the mirror box at 40, the buttons at 60 and the
  // dialog's height at 80.
  for (std::size_t i = 0; i < request.values.size(); ++i, y += kRowHeight) {
    t.controls.push_back(Control(IDC_STATIC, "STATIC", request.values[i].first, 8, y + 2, 60, 0));
    // Edit identifiers count up towards kMirrorBox, so the index has to stay below 200 to keep
    // them distinct. The text is left empty because WM_INITDIALOG fills it.
    t.controls.push_back(Control(kFirstValueEdit + static_cast<int>(i), "EDIT", "", 72, y, 100,
                                 WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL));
  }
  t.controls.push_back(Control(kMirrorBox, "BUTTON", "Mirror", 8, y, 100, WS_TABSTOP | BS_AUTOCHECKBOX));
  y += kRowHeight + 4;
  t.controls.push_back(Control(IDOK, "BUTTON", "OK", 40, y, 60, WS_TABSTOP | BS_DEFPUSHBUTTON));
  t.controls.push_back(Control(IDCANCEL, "BUTTON", "Cancel", 112, y, 60, WS_TABSTOP));
  t.cy = y + 20;
  return t;
}

INT_PTR PartDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* state = reinterpret_cast<const DialogState*>(lParam);
    for (std::size_t i = 0; i < state->request->values.size(); ++i) {
      SetDlgItemTextA(dialog, kFirstValueEdit + static_cast<int>(i), state->request->values[i].second.c_str());
    }
    CheckDlgButton(dialog, kMirrorBox, *state->mirrored ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    for (std::size_t i = 0; i < state->request->values.size(); ++i) {
      // An edit is read up to 255 characters, and the text is stored as typed, without a check
      // that it is a number.
      char text[256] = {};
      GetDlgItemTextA(dialog, kFirstValueEdit + static_cast<int>(i), text, sizeof text);
      state->request->values[i].second = text;
    }
    *state->mirrored = IsDlgButtonChecked(dialog, kMirrorBox) == BST_CHECKED;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  // Nothing is read back here. Closing the window by its caption arrives as IDCANCEL as well.
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR ShowPartDialog(HWND owner, PartRequest& request, bool& mirrored) {
  // The values change only on OK: the dialog works on a copy.
  PartRequest edited = request;
  bool box = mirrored;
  DialogState state{&edited, &box};
  const INT_PTR result = win::DialogBoxFromTemplate(nullptr, PartTemplate(request), "PPDlg", owner,
                                                    &PartDialogProc, reinterpret_cast<LPARAM>(&state));
  // On Cancel or -1 the copy and the box state are dropped, and the caller's request and flag stay
  // as they were.
  if (result == IDOK) {
    request = std::move(edited);
    mirrored = box;
  }
  return result;
}

}  // namespace qor::wizard
