// The tree and list views the item database fills and updates (FillTree, FillList, MoveItem, CopyItem), as the
// operations need them: a small port over the view's messages, so that the record logic does not depend on the
// window layer. window_tree.h and window_list.h are the ports over the real views.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace qor::itemdb {

struct TreeNodeSpec {
  std::string text;  // Windows-1250
  int image = -1;    // also the selected image
  LPARAM data = 0;
  bool children = false;  // the node shows an expand button before it is filled
};

class TreeControl {
 public:
  virtual ~TreeControl() = default;
  virtual LPARAM Data(HTREEITEM node) = 0;
  // Null for a top-level node.
  virtual HTREEITEM Parent(HTREEITEM node) = 0;
  // The children of a node (null: the top level), in order.
  virtual std::vector<HTREEITEM> Children(HTREEITEM node) = 0;
  // Removes a node with its children.
  virtual void Delete(HTREEITEM node) = 0;
  // Inserts a node under `parent` (null: top level) after `after` (null: as the first child).
  virtual HTREEITEM InsertAfter(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& node) = 0;
  virtual HTREEITEM Append(HTREEITEM parent, const TreeNodeSpec& node) = 0;
};

class ListControl {
 public:
  virtual ~ListControl() = default;
  // Removes every row and column.
  virtual void Clear() = 0;
  virtual void AddColumn(const std::string& title, int width) = 0;
  virtual int AddRow(const std::string& text, int image, LPARAM data) = 0;
  virtual void SetCell(int row, int column, const std::string& text) = 0;
};

}  // namespace qor::itemdb
