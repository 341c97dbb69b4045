// IconPickerList: an owner-drawn, fixed-height, multi-column list box of item icons. An entry's item data is an icon's
// resource id in the database's resource module (ItemRecordset::GetResourceModule); entries are the system's icon
// size, and each is drawn at its top-left corner on the highlight colour when selected or focused, else on the
// window colour.
//
// Ownership: the document is borrowed, set by the dialog that shows the list.
#pragma once

#include "mfc/list_box.h"
#include "mfc/message_map.h"

class DbDoc;

class IconPickerList : public CListBox {
  DECLARE_DYNAMIC(IconPickerList)

 public:
  IconPickerList() = default;

  DbDoc* m_pDocument = nullptr;  // borrowed

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  DECLARE_MESSAGE_MAP()
};
