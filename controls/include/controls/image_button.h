// CImageButton: an owner-drawn push button that shows a bitmap centred on it (the editable list view's drop-down
// button shows the system's combo-box arrow, OBM_COMBO).
//
// Ownership: the button owns its bitmap and deletes it when it goes (or when its window cannot be made).
// A click posts WM_COMMAND with the button's identifier to the parent, carrying the parent's own window handle
// (not the button's), so the parent's command routing does not offer the command back to the button.
#pragma once

#include "mfc/button.h"
#include "mfc/gdi_object.h"
#include "mfc/message_map.h"

class CImageButton : public CButton {
  DECLARE_DYNAMIC(CImageButton)

 public:
  CImageButton() = default;

  // Loads the bitmap as a system bitmap, else from the current module's resources under the same identifier, and
  // makes a visible owner-drawn child button over `rect`. FALSE when the bitmap or the window cannot be had.
  BOOL Create(UINT nBitmapID, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CButton::Create;

  int BitmapWidth() const { return bitmapWidth_; }
  int BitmapHeight() const { return bitmapHeight_; }

  // The bitmap centred (one pixel right and down while pressed) and a three-dimensional frame: highlight at the
  // top left and dark shadow at the bottom right, swapped while pressed.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg void OnClicked();

  DECLARE_MESSAGE_MAP()

 private:
  CBitmap bitmap_;
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
};
