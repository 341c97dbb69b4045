// The in-place edit of an item's label, shared by the list view and the tree view: an edit control over the label
// that takes Enter and Escape for itself and tells its owner when the edit should end.
#pragma once

#include <string>

#include "user_internal.h"

namespace qor::win::user {

// Sent by the edit to its owner (the list or tree view) when the edit should end: wParam TRUE cancels it (Escape),
// FALSE keeps the text (Enter, or the edit lost the focus). The owner answers by ending the edit.
UINT EndLabelEditMessage();

// Makes the edit (class "EDIT", identifier 1, WS_BORDER | ES_AUTOHSCROLL) as a child of `owner` over `rect`, with
// the font and the text, all selected, and gives it the focus. Null when it cannot be made.
HWND CreateLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font);

std::string LabelEditText(HWND edit);

// Ends an edit whose notification has been sent: the owner takes the focus back when the edit has it, and the
// edit is destroyed.
void DestroyLabelEdit(HWND owner, HWND edit);

}  // namespace qor::win::user
