// A menu as a resource library holds it: the bar's items, each a command or a popup with items of its own.
// The window layer builds its menus from this record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::res {

// Item flags; the numbers are those of the menu functions' MF_ flags.
enum MenuItemFlag : std::uint32_t {
  kMenuGrayed = 0x0001,        // GRAYED
  kMenuInactive = 0x0002,      // INACTIVE (disabled, not greyed)
  kMenuChecked = 0x0008,       // CHECKED
  kMenuPopup = 0x0010,         // a POPUP: `items` holds its entries
  kMenuBarBreak = 0x0020,      // MENUBARBREAK
  kMenuBreak = 0x0040,         // MENUBREAK
  kMenuSeparator = 0x0800,     // MENUITEM SEPARATOR
  kMenuHelp = 0x4000,          // HELP (right-justified on the bar)
};

struct MenuItem {
  std::string text;            // Windows-1250 bytes; '&' marks the mnemonic, "\t" separates the shortcut text
  int id = 0;                  // command identifier; 0 for popups and separators
  std::uint32_t flags = 0;     // MenuItemFlag bits
  std::vector<MenuItem> items; // a popup's entries, in order
};

struct MenuTemplate {
  std::vector<MenuItem> items;  // the bar (or, for a context menu, its popups), in order
};

}  // namespace qor::res
