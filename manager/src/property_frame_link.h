// What the group and item tree needs of the item property frame, the floating window that shows and edits the
// current record: the tree creates it on first use (through a maker the program installs) and talks to it only
// through this interface.
#pragma once

#include "mfc/afxwin.h"

class DbDoc;

class PropertyFrameLink {
 public:
  virtual ~PropertyFrameLink() = default;

  // load 0: store or discard the edits of the record shown (the user may be asked); -1 when the user cancelled.
  // load 1: show the document's current record (nothing when the frame is hidden).
  virtual int SyncItem(DbDoc* doc, int load) = 0;
  // Refill the frame's lists at its next load.
  virtual void RequestListRefill() = 0;
  // The frame's window (a child of the tree view): shown, hidden, destroyed with the view.
  virtual CWnd* Window() = 0;
  // Show a definition (its command id) on the definitions page; select row n-1 of its parameter grid.
  virtual void ShowDefinition(int definition) = 0;
  virtual void SelectParameterRow(int part) = 0;
  // Whether it shows a group or an item; the name and the icon number it holds.
  virtual bool ShowsRecord() = 0;
  virtual CString Name() = 0;
  virtual int Icon() = 0;
};

// Makes the frame for a tree view (its window created as the view's child, caption string 61224, WS_POPUP |
// WS_CAPTION | WS_SYSMENU); null when it cannot be made. The program installs the maker of its frame; without one
// the tree has no property frame.
using PropertyFrameMaker = PropertyFrameLink* (*)(CWnd* treeView);
