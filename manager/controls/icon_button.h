// IconButton: an owner-drawn push button showing its icon (set by its owner with BM_SETIMAGE, IMAGE_ICON) on the
// button face, one pixel further right and down while pressed, with a focus rectangle while pressed or focused.
#pragma once

#include "mfc/button.h"

class IconButton : public CButton {
  DECLARE_DYNAMIC(IconButton)

 public:
  IconButton() = default;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};
