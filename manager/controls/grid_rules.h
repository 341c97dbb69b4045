// The grid list control's rules that need no window: where a drop list opens and how wide it is, how Up and Down
// step a cell through its list, which columns Tab tries, and how row values follow inserted and deleted rows.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace qor::manager {

// What the drop list's rectangle is made from. Rectangles are in the grid's client coordinates.
struct DropListInput {
  RECT start{};         // the cell, or the edit box and drop button of a cell
  int fit = 0;          // the fit-drop-list setting
  RECT client{};        // the grid's client area
  int headerHeight = 0;
  bool listBox = true;  // the list is a list box (its entries can be counted)
  int entryHeight = -1;  // entry 0's height, -1 when it cannot be read
  int count = -1;        // the entries (an empty list counts as 1), -1 when they cannot be counted
  int textWidth = 0;     // the widest of the first 99 texts + 1; 0 when the entries show no text
  int imageWidth = 0;    // an image list box's image width + 6, else 0
  int scrollWidth = 0;   // the system's scroll thumb width
};
// Below the start rectangle, 100 pixels high, shrunk to count x entry height + 2 when all entries fit; as wide as
// the start, or wider for the texts (at most 200 pixels), right-aligned to the start. With the fit setting the list
// opens below (more than 120 pixels free below, or more free below than above) or above the start, down to or up
// from the client area's edge, and stays inside the client area.
RECT DropListRect(const DropListInput& in);
constexpr int kDropListHeight = 100;
constexpr int kDropListMaxWidth = 200;
constexpr int kDropListMeasured = 99;

// The text Up (down false) or Down puts into the edit box of a list cell: the previous or next entry of the one the
// text equals (case ignored), the text itself at either end, the first entry when it equals none.
std::string StepListText(const std::vector<std::string>& entries, const std::string& text, bool down);
// The row value after Up or Down in an image or check cell: one step from the value (from 0 when it has none), kept
// when the new value is below the entry count, so Up from entry 0 leaves the cell without a value (-1).
int StepRowValue(int value, int count, bool down);

// The columns Tab navigation tries after `editColumn`, in order: forward the columns right of it, then from the first
// up to and including it; backward those left of it, then from the last down to and including it.
std::vector<int> TabCandidates(int columnCount, int editColumn, bool forward);

// Row values of an image or check column kept in step with the rows: an inserted row gets `value` (0 in check
// columns, -1 in image columns), a deleted row's value goes; rows beyond the stored values have none (-1).
void InsertRowValue(std::vector<int>& values, int row, int value);
void DeleteRowValue(std::vector<int>& values, int row);
int RowValue(const std::vector<int>& values, int row);

}  // namespace qor::manager
