// CImgListBox: an owner-drawn list box whose entries show an image of an image list, then (with LBS_HASSTRINGS)
// their text. An entry's item data is the number of its image. It is the drop list of the grid's image and check
// columns (grid_list_ctrl.h).
//
// Drawing an entry: the background (window, highlight when selected, inactive border when the entry or the box is
// disabled), a focus rectangle for the focused entry; the image at left + 3, centred vertically when lower than the
// entry less 2 pixels, else from top + 1 at that height; the text from left + image width + 6, or from left + 3
// without an image list, single line, vertically centred, without prefixes. Texts longer than 1023 characters are
// drawn cut.
//
// Ownership: the image list is borrowed; whoever sets it keeps it alive while the box draws.
#pragma once

#include "mfc/image_list.h"
#include "mfc/list_box.h"

class CImgListBox : public CListBox {
  DECLARE_DYNCREATE(CImgListBox)

 public:
  CImgListBox() = default;

  // Sets the list (or none) and answers the previous one; measures its image 0 (none: both sizes 0).
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const { return m_pImageList; }
  int ImageWidth() const { return m_imageWidth; }
  int ImageHeight() const { return m_imageHeight; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  void MeasureImages();

  CImageList* m_pImageList = nullptr;  // borrowed
  int m_imageWidth = 0;
  int m_imageHeight = 0;
};
