// The tree port over a tree view window ("SysTreeView32"), through its messages (Windows-1250 texts).
//
// A node inserted without an image (image -1: the module lacks the icon) gets I_IMAGENONE, so that the view draws
// none instead of asking its parent for one (-1 is I_IMAGECALLBACK to the view). The image is also the selected
// image; the children flag gives the node its expand button before it has children.
#pragma once

#include <vector>

#include "views.h"

namespace qor::itemdb {

class WindowTree : public TreeControl {
 public:
  // The caller checks the handle first (IsTreeView).
  explicit WindowTree(HWND view) : view_(view) {}

  static bool IsTreeView(HWND window);
  // Whether `node` is an item of this view now.
  bool Holds(HTREEITEM node);

  LPARAM Data(HTREEITEM node) override;
  HTREEITEM Parent(HTREEITEM node) override;
  std::vector<HTREEITEM> Children(HTREEITEM node) override;
  void Delete(HTREEITEM node) override;
  HTREEITEM InsertAfter(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& node) override;
  HTREEITEM Append(HTREEITEM parent, const TreeNodeSpec& node) override;

 private:
  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& node);

  HWND view_;
};

}  // namespace qor::itemdb
