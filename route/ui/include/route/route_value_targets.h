// Where the route module's value boxes hand their values when they lose the focus. The dialogs that own such boxes
// implement the interface that fits them; a box finds its receiver among its parent windows by type, so a box
// without one hands nothing on.
#pragma once

// The route dialog: a page value (code = the box's value kind) changed; the text is the box's.
class RouteValueTarget {
 public:
  virtual int OnValueChanged(int code, const char* text) = 0;

 protected:
  ~RouteValueTarget() = default;
};

// The route editor: the size boxes (kinds 0 to 2) mark an edit as pending and apply the text.
class RouteEditTarget {
 public:
  virtual void MarkEditPending() = 0;
  virtual int ApplyEdit(int kind, const char* text) = 0;

 protected:
  ~RouteEditTarget() = default;
};

// The description settings dialog: the label prefix box's text.
class RoutePrefixTarget {
 public:
  virtual void SaveLastPrefix(const char* text) = 0;

 protected:
  ~RoutePrefixTarget() = default;
};
