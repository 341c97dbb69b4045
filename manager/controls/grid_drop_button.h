// GridDropButton: the small owner-drawn push button at the right end of a grid cell being edited, which opens the
// cell's drop list. It shows a bitmap centred (one pixel further right and down while pressed) inside two 3-D
// frames.
//
// Ownership: the button owns its bitmap, deleted when the window is destroyed or at once when Create fails.
#pragma once

#include "mfc/button.h"
#include "mfc/message_map.h"

class GridDropButton : public CButton {
  DECLARE_DYNAMIC(GridDropButton)

 public:
  GridDropButton() = default;
  ~GridDropButton() override;

  // Makes the visible button (child of `grid`, id `nID`) over the right end of `cell`: as wide as the system's
  // scroll thumb but no wider than the cell, as high as the cell. The bitmap comes from the system (no module),
  // else from the application's resources. Answers the width, 0 on failure (nothing left behind).
  int Create(CWnd* grid, UINT nBitmapID, const RECT& cell, UINT nID);
  using CButton::Create;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FreeBitmap();

  HBITMAP m_bitmap = nullptr;  // owned
  int m_bitmapWidth = 0;
  int m_bitmapHeight = 0;
};
