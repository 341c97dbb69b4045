// Live menus from a resource library's menu templates: the window layer's menu maker for LoadMenuA.
#include "menu_internal.h"
#include "resources/menu_template.h"
#include "win/resource.h"

namespace qor::win::user {
namespace {

UINT FlagsOf(const res::MenuItem& item) {
  UINT flags = 0;
  if (item.flags & res::kMenuGrayed) flags |= MF_GRAYED;
  if (item.flags & res::kMenuInactive) flags |= MF_DISABLED;
  if (item.flags & res::kMenuChecked) flags |= MF_CHECKED;
  if (item.flags & res::kMenuBarBreak) flags |= MF_MENUBARBREAK;
  if (item.flags & res::kMenuBreak) flags |= MF_MENUBREAK;
  if (item.flags & res::kMenuHelp) flags |= MF_HELP;
  return flags;
}

void AddItems(HMENU menu, const std::vector<res::MenuItem>& items) {
  for (const res::MenuItem& item : items) {
    if (item.flags & res::kMenuSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if ((item.flags & res::kMenuPopup) || !item.items.empty()) {
      HMENU popup = CreatePopupMenu();
      AddItems(popup, item.items);
      AppendMenuA(menu, MF_POPUP | MF_STRING | FlagsOf(item), reinterpret_cast<UINT_PTR>(popup), item.text.c_str());
    } else {
      AppendMenuA(menu, MF_STRING | FlagsOf(item), static_cast<UINT_PTR>(item.id), item.text.c_str());
    }
  }
}

HMENU MenuFromTemplate(const res::MenuTemplate& menuTemplate) {
  HMENU menu = CreateMenu();
  AddItems(menu, menuTemplate.items);
  return menu;
}

// LoadMenuA builds live menus from the start: the maker is installed when the library is loaded.
[[maybe_unused]] const bool kMakerInstalled = [] {
  ResourceHandleMakers makers;
  makers.menu = &MenuFromTemplate;
  SetResourceHandleMakers(makers);
  return true;
}();

}  // namespace
}  // namespace qor::win::user
