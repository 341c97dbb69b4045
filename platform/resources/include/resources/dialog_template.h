// A dialog template as a resource library holds it: the dialog's frame and its controls in tab order.
// Coordinates are dialog units, as in a resource script; the window layer converts them to pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::res {

struct DialogControl {
  int id = -1;                 // control identifier (-1 for IDC_STATIC)
  std::string className;       // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", or a registered class
  std::string text;            // caption; for a static icon, the icon's resource name ("#12" for a number)
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;     // full window style, WS_CHILD | WS_VISIBLE included as the control statement implies
  std::uint32_t exStyle = 0;
};

struct DialogTemplate {
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::string caption;
  std::string fontFace;        // empty: the system font
  int fontPointSize = 8;
  std::string menu;            // menu resource name, empty when none
  std::string windowClass;     // empty: the standard dialog class
  std::vector<DialogControl> controls;  // in tab order
};

}  // namespace qor::res
