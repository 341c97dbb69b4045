// The records an editable list view (CEditListCtrl) reads its cells from.
//
// Every row's item data is a row object: an EditListCell (usually of a class the dialog derives, holding what the
// row stands for) whose children are the cell records of the row's other columns. The row object describes column
// 0 itself unless the list looks up column 0 among the children too (CEditListCtrl::subEntriesForAllColumns).
//
// Ownership: the list owns the row objects it is given with SetItemData and deletes each one, through its virtual
// destructor, when its row is deleted (LVN_DELETEITEM); a row object owns its children (NodeList).
#pragma once

#include <cstdint>

#include "host_api/node_list.h"
#include "mfc/list_box.h"

// Flag values of EditListCell::flags.
constexpr std::uint32_t kCellTyped = 1;     // the cell can be edited by typing
constexpr std::uint32_t kCellDropList = 2;  // the cell offers a list of values behind a drop-down button

// Fills the pop-up's list box with a cell's values; `context` is the cell's fill context.
using CellFillProc = void (*)(CListBox* list, std::uint32_t context);

class EditListCell : public NodeList {
 public:
  EditListCell() = default;
  EditListCell(std::uint32_t flags, std::int32_t column, std::int32_t filterMode,
               CellFillProc fill = nullptr, std::uint32_t fillContext = 0)
      : flags(flags), column(column), filterMode(filterMode), fillContext(fillContext), fill(fill) {}

  std::uint32_t flags = 0;
  std::int32_t column = 0;
  std::int32_t filterMode = 0;  // CInPlaceEdit's filter mode for the cell
  std::uint32_t fillContext = 0;
  CellFillProc fill = nullptr;
};
