/*
 * Pure calculations on rectangles, texts and row numbers: they read no window and keep no state,
 * so results depend on the arguments alone. DropListRect first settles the height, because whether
 * all entries fit decides if the width needs room for a scroll bar. The stepping and Tab functions
 * answer what comes next and leave acting on it to the caller. The row value functions change the
 * vector passed in and accept rows beyond its end.
 */
#include "grid_rules.h"

#include <algorithm>

#include <cctype>

namespace qor::manager {
namespace {

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// keep bytes above 127 from reaching tolower as negative values, for which it is undefined.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

RECT DropListRect(const DropListInput& in) {
  const RECT& r = in.start;
  RECT rect = r;
  bool below = true;
  if (in.fit == 0) {
    rect.top = r.bottom;
    rect.bottom = rect.top + kDropListHeight;
  } else {
    const int usableTop = in.client.top + in.headerHeight;
    const int freeBelow = in.client.bottom - r.bottom;
    const int freeAbove = r.top - usableTop;
    // With a client area from 0 to 300, a header of 20 and a start from 250 to 268, 32 pixels are
    // free below and 230 above, so the list spans 22 to 250.
    below = freeBelow > 120 || freeBelow > freeAbove;
    if (below) {
      rect.top = r.bottom;
      rect.bottom = in.client.bottom - 2;
    } else {
      rect.bottom = r.top;
      rect.top = rect.bottom - std::max(0, static_cast<int>(r.top) - usableTop - 2);
    }
  }
  bool scrolls = true;
  if (in.listBox && in.entryHeight >= 0 && in.count >= 0) {
    const int count = std::max(in.count, 1);
    const long needed = static_cast<long>(count) * in.entryHeight;
    // The 2 extra pixels are not part of the test: entries needing exactly 100 of 100 pixels give
    // a height of 102. With the fit setting they use up the 2 pixels kept free at the edge.
    if (needed <= rect.bottom - rect.top) {
      scrolls = false;
      if (below) {
        rect.bottom = rect.top + static_cast<int>(needed) + 2;
      } else {
        rect.top = rect.bottom - static_cast<int>(needed) - 2;
      }
    }
  }
  int wanted = in.textWidth + in.imageWidth + (scrolls ? in.scrollWidth : 0);
  wanted = std::min(wanted, kDropListMaxWidth);
  if (wanted > r.right - r.left) {
    if (in.fit == 0) {
      rect.left = r.right - wanted - 1;
      rect.right = r.right;
    } else {
      // Toward the side with more room, kept inside the client area.
      if (in.client.right - r.left >= r.right - in.client.left) {
        rect.left = r.left;
        rect.right = std::min(static_cast<int>(r.left) + wanted, static_cast<int>(in.client.right));
      } else {
        rect.right = r.right;
        rect.left = std::max(static_cast<int>(r.right) - wanted, static_cast<int>(in.client.left));
      }
    }
  }
  return rect;
}

std::string StepListText(const std::vector<std::string>& entries, const std::string& text, bool down) {
  if (entries.empty()) return text;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The first match counts, so with duplicate entries a step starts from the first copy.
    if (!SameText(entries[i], text)) continue;
    if (down) return i + 1 < entries.size() ? entries[i + 1] : text;
    return i > 0 ? entries[i - 1] : text;
  }
  return entries.front();
}

int StepRowValue(int value, int count, bool down) {
  // A missing value counts as 0 before the step, so Down from -1 with three entries gives 1, not
  // 0.
  const int stepped = std::max(value, 0) + (down ? 1 : -1);
  return stepped < count ? stepped : value;
}

// For four columns and edit column 1, forward gives 2, 3, 0, 1 and backward gives 0, 3, 2, 1. The
// edit column comes last, so it is reached again only after the others.
std::vector<int> TabCandidates(int columnCount, int editColumn, bool forward) {
  std::vector<int> order;
  if (forward) {
    for (int c = editColumn + 1; c < columnCount; ++c) order.push_back(c);
    for (int c = 0; c <= editColumn && c < columnCount; ++c) order.push_back(c);
  } else {
    for (int c = std::min(editColumn, columnCount) - 1; c >= 0; --c) order.push_back(c);
    for (int c = columnCount - 1; c >= editColumn && c >= 0; --c) order.push_back(c);
  }
  return order;
}

void InsertRowValue(std::vector<int>& values, int row, int value) {
  if (row < 0) return;
  // Inserting past the end of a vector is undefined, so the gap is filled with -1 first: row 5 in
  // a vector of two values pads it to five, then adds the sixth.
  if (static_cast<size_t>(row) > values.size()) values.resize(static_cast<size_t>(row), -1);
  values.insert(values.begin() + row, value);
}

void DeleteRowValue(std::vector<int>& values, int row) {
  if (row >= 0 && static_cast<size_t>(row) < values.size()) values.erase(values.begin() + row);
}

int RowValue(const std::vector<int>& values, int row) {
  return row >= 0 && static_cast<size_t>(row) < values.size() ? values[static_cast<size_t>(row)] : -1;
}

}  // namespace qor::manager
