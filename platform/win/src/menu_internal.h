// The menu table shared by the menu functions, the menu maker and popup tracking.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/menu.h"

namespace qor::win::user {

struct MenuEntry {
  UINT type = MFT_STRING;  // MFT_ bits: separator, bitmap, owner-drawn, radio check, breaks, right-justified
  UINT state = 0;          // MFS_ bits: greyed, disabled, checked, highlighted, default
  UINT id = 0;
  HMENU submenu = nullptr;  // a pop-up's menu, owned by the item
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bitmap = nullptr;

  bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
};

struct MenuObject {
  bool popup = false;
  std::vector<MenuEntry> items;
};

// Every live menu of the process, by handle. Handles are never reused, so a stale handle is simply not a menu.
class MenuTable {
 public:
  static MenuTable& Instance();

  std::recursive_mutex& Mutex() { return mutex_; }
  HMENU Create(bool popup);
  // Null (ERROR_INVALID_MENU_HANDLE) when the handle is not a live menu. Call under Mutex().
  MenuObject* Get(HMENU menu);
  // Removes the menu and, depth first, the pop-ups its items own.
  bool Destroy(HMENU menu);

  // An item by position, or by command searching the pop-ups depth first. Sets *holder to the menu that holds
  // it. Null (ERROR_MENU_ITEM_NOT_FOUND) when missing. Call under Mutex().
  MenuEntry* Item(HMENU menu, UINT item, bool byPosition, HMENU* holder = nullptr, size_t* index = nullptr);

 private:
  std::recursive_mutex mutex_;
  std::map<HMENU, std::unique_ptr<MenuObject>> menus_;
  std::uintptr_t next_ = 1;
};

// The text as a person reads it: '&' marks removed ("&&" stays one '&'), the shortcut after a tab left out.
std::string PlainMenuText(const std::string& text);

}  // namespace qor::win::user
