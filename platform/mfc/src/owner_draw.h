// The owner-draw messages a list or combo box's parent reflects to the control's object, handed to the object's
// DrawItem, MeasureItem, CompareItem and DeleteItem.
#pragma once

#include "win/messages.h"
#include "win/types.h"

namespace qor::mfc {

// Answers TRUE when message was one of the four (and the control's member has handled it).
template <typename Control>
BOOL OfferOwnerDraw(Control& control, UINT message, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = TRUE;
  switch (message) {
    case WM_DRAWITEM:
      control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_COMPAREITEM:
      result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      break;
    default:
      return FALSE;
  }
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

}  // namespace qor::mfc
