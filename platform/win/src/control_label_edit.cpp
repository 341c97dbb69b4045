// The in-place edit of an item's label.
#include "control_label_edit.h"

#include "user_controls.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/window.h"

namespace qor::win::user {
namespace {

// Lays an edit control over an item's label and gives it a window procedure that turns Enter,
// Escape and loss of focus into one message to the owner. The owner reads the text before
// destroying the edit. Destroying it can take its focus away and send that message again, so the
// owner must expect it while already ending.
constexpr int kEditId = 1;

LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner = GetParent(edit);
  switch (message) {
    // Asks for all keys so that a dialog leaves Enter, Escape and Tab to the edit.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // The owner may destroy the edit while answering, so nothing touches it afterwards.
        SendMessageA(owner, EndLabelEditMessage(), wParam == VK_ESCAPE ? TRUE : FALSE, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters belonging to Enter, Escape and Tab are dropped, so they do not reach the
      // text.
      if (wParam == '\r' || wParam == '\n' || wParam == 0x1B || wParam == '\t') return 0;
      break;
    case WM_KILLFOCUS: {
      // The edit handles the loss first, because the owner's answer may destroy it.
      LRESULT result = EditWndProc(edit, message, wParam, lParam);
      if (owner && IsWindow(owner)) SendMessageA(owner, EndLabelEditMessage(), FALSE, 0);
      return result;
    }
    default: break;
  }
  return EditWndProc(edit, message, wParam, lParam);
}

}  // namespace

UINT EndLabelEditMessage() {
  static const UINT message = RegisterWindowMessageA("QorEndLabelEdit");
  return message;
}

HWND CreateLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font) {
  HWND edit = CreateWindowExA(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
  if (!edit) return nullptr;
  // LabelEditProc passes on to EditWndProc directly, so the replaced procedure is not kept.
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc));
  if (font) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  // The focus change runs other handlers, which may already have ended the edit.
  return IsWindow(edit) ? edit : nullptr;
}

std::string LabelEditText(HWND edit) {
  int length = GetWindowTextLengthA(edit);
  // One more than the length, for the terminating null; the resize below drops it again.
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  int copied = GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void DestroyLabelEdit(HWND owner, HWND edit) {
  if (!IsWindow(edit)) return;
  if (GetFocus() == edit && IsWindow(owner)) SetFocus(owner);
  // Tested again, since moving the focus may have led the owner to destroy the edit.
  if (IsWindow(edit)) DestroyWindow(edit);
}

}  // namespace qor::win::user
