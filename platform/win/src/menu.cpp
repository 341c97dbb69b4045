// Menus as live objects: the table, creation and destruction, items and their states.
#include <algorithm>
#include <cstring>

#include "menu_internal.h"
#include "user_child_style.h"
#include "user_controls.h"
#include "user_internal.h"

namespace qor::win::user {
namespace {

// Handles of live menus: a fixed tag in the upper bits keeps them apart from other small values.
constexpr std::uintptr_t kMenuTag = 0x4D450000;

// The flags kept in an entry's state. They share no bit with kTypeBits, so StateFlags can merge
// both sets into one value without losing either.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MFT_RADIOCHECK | MF_MENUBARBREAK |
                           MF_MENUBREAK | MF_RIGHTJUSTIFY;

// An item made from the MF_ flags of AppendMenuA / InsertMenuA / ModifyMenuA.
bool MakeEntry(MenuTable& table, UINT flags, UINT_PTR idNewItem, LPCSTR newItem, MenuEntry* entry) {
  entry->state = flags & kStateBits;
  entry->type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  // With MF_POPUP idNewItem is a submenu handle instead of an id. It must name a live menu, or the
  // call fails with the error set by Get.
  if (flags & MF_POPUP) {
    auto submenu = reinterpret_cast<HMENU>(idNewItem);
    if (!table.Get(submenu)) return false;
    entry->submenu = submenu;
    entry->id = 0;
  } else {
    entry->id = static_cast<UINT>(idNewItem);
  }
  // A separator takes precedence over a bitmap, and a bitmap over owner drawing, when several
  // flags are given.
  if (flags & MF_SEPARATOR) {
    entry->type |= MF_SEPARATOR;
    entry->id = 0;
  } else if (flags & MF_BITMAP) {
    entry->type |= MF_BITMAP;
    // For bitmaps newItem carries a bitmap handle and for owner-drawn items the program's own
    // value, so neither may be read as text.
    entry->bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    entry->type |= MF_OWNERDRAW;
    entry->data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (newItem && !IS_INTRESOURCE(newItem)) {
    entry->text = newItem;
  }
  return true;
}

// Rebuilds the MF_ flags of an entry. A checked item (0x8) with a submenu (MF_POPUP, 0x10) gives
// 0x18.
UINT StateFlags(const MenuEntry& e) {
  UINT flags = e.state | (e.type & kTypeBits);
  if (e.submenu) flags |= MF_POPUP;
  return flags;
}

}  // namespace

MenuTable& MenuTable::Instance() {
  static MenuTable table;
  return table;
}

// Handles rise in steps of four: with next_ at 3 the result is 0x4D45000C. The counter moves on at
// each call, so a destroyed menu's handle is not given to the next menu.
HMENU MenuTable::Create(bool popup) {
  std::lock_guard lock(mutex_);
  auto handle = reinterpret_cast<HMENU>(kMenuTag + 4 * next_++);
  auto menu = std::make_unique<MenuObject>();
  menu->popup = popup;
  menus_[handle] = std::move(menu);
  return handle;
}

// Takes no lock itself: the caller must hold the mutex for as long as it uses the pointer. A miss
// sets the last error, so callers that merely probe save and restore it.
MenuObject* MenuTable::Get(HMENU menu) {
  auto it = menus_.find(menu);
  if (it == menus_.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

bool MenuTable::Destroy(HMENU menu) {
  std::lock_guard lock(mutex_);
  auto it = menus_.find(menu);
  if (it == menus_.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  // The menu leaves the table before its submenus are visited, so a menu that is reachable from
  // itself is not found a second time and the recursion ends. The nested calls lock the mutex
  // again, which therefore has to be recursive.
  std::unique_ptr<MenuObject> object = std::move(it->second);
  menus_.erase(it);
  for (const MenuEntry& e : object->items) {
    if (e.submenu) Destroy(e.submenu);
  }
  return true;
}

// Finds an entry by position in this menu alone, or by id through its submenus as well, depth
// first in item order. holder and index report where the entry really sits, which by id may be a
// nested menu. The pointer goes into the items vector, so it is good only until that vector
// changes, and the caller must hold the mutex.
MenuEntry* MenuTable::Item(HMENU menu, UINT item, bool byPosition, HMENU* holder, size_t* index) {
  MenuObject* object = Get(menu);
  if (!object) return nullptr;
  if (byPosition) {
    if (item >= object->items.size()) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return nullptr;
    }
    if (holder) *holder = menu;
    if (index) *index = item;
    return &object->items[item];
  }
  for (size_t i = 0; i < object->items.size(); ++i) {
    MenuEntry& e = object->items[i];
    // An entry with a submenu is searched through but does not match by its own id.
    if (e.submenu) {
      if (MenuObject* sub = Get(e.submenu); sub && !sub->items.empty()) {
        if (MenuEntry* found = Item(e.submenu, item, false, holder, index)) return found;
      }
      continue;
    }
    if (!e.IsSeparator() && e.id == item) {
      if (holder) *holder = menu;
      if (index) *index = i;
      return &e;
    }
  }
  SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return nullptr;
}

// Gives the label as shown, without the shortcut after a tab, mnemonic marks or trailing spaces.
// "&Close", a tab and "Alt+F4" become "Close", and "Save && E&xit" becomes "Save & Exit".
std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void DestroyMenuOfWindow(const Window& window) {
  MenuTable& table = MenuTable::Instance();
  DWORD error = GetLastError();  // a window without a live menu leaves no error behind
  std::lock_guard lock(table.Mutex());
  // The program may have destroyed the menu already, so the handle is looked up first.
  if (window.systemMenu && table.Get(window.systemMenu)) table.Destroy(window.systemMenu);
  // A child's id is its control number; for other windows the same field holds the menu handle, so
  // just those are treated as having a menu.
  if (!IsChildStyle(window.style) && window.id != 0) {
    auto menu = reinterpret_cast<HMENU>(window.id);
    if (table.Get(menu)) table.Destroy(menu);
  }
  SetLastError(error);
}

bool CloseBoxDisabled(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  // Without a system menu, nothing can have greyed the close entry, so the box counts as enabled.
  // The same holds when the entry is not in the menu.
  if (!w || !w->systemMenu) return false;
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  // Item sets an error when SC_CLOSE is absent; this query keeps the caller's error code as it
  // was.
  DWORD error = GetLastError();
  MenuEntry* close = table.Item(w->systemMenu, static_cast<UINT>(SC_CLOSE), false);
  SetLastError(error);
  return close && (close->state & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace qor::win::user

using namespace qor::win::user;

HMENU CreateMenu() { return MenuTable::Instance().Create(false); }

HMENU CreatePopupMenu() { return MenuTable::Instance().Create(true); }

BOOL DestroyMenu(HMENU menu) { return MenuTable::Instance().Destroy(menu) ? TRUE : FALSE; }

// Asking about a dead handle is a normal use, so the error that Get sets is undone.
BOOL IsMenu(HMENU menu) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  DWORD error = GetLastError();
  bool live = table.Get(menu) != nullptr;
  SetLastError(error);
  return live ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  // As an unsigned position -1 is the largest value, which InsertMenuA cuts down to the item
  // count. MF_BYPOSITION is needed, or it would be searched for as an id.
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idNewItem, newItem);
}

// Puts the new item in front of the one named by position or id. The entry is built first, so a
// bad submenu handle leaves the menu unchanged.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuObject* object = table.Get(menu);
  if (!object) return FALSE;
  MenuEntry entry;
  if (!MakeEntry(table, flags, idNewItem, newItem, &entry)) return FALSE;
  if (flags & MF_BYPOSITION) {
    // Position 9 in a menu of three items becomes 3, the end.
    size_t at = std::min<size_t>(position, object->items.size());
    object->items.insert(object->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    return TRUE;
  }
  HMENU holder = nullptr;
  size_t index = 0;
  if (!table.Item(menu, position, false, &holder, &index)) return FALSE;
  // An id may have been found in a nested menu, and the new item belongs there, not in the menu
  // passed in.
  MenuObject* target = table.Get(holder);
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return TRUE;
}

// Replaces the whole entry, so state and text that the new flags do not give are lost.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* item = table.Item(menu, position, (flags & MF_BYPOSITION) != 0);
  if (!item) return FALSE;
  MenuEntry entry;
  if (!MakeEntry(table, flags, idNewItem, newItem, &entry)) return FALSE;
  // Read before the overwrite, since the old submenu is destroyed afterwards unless the new entry
  // uses the same one.
  HMENU old = item->submenu;
  *item = std::move(entry);
  if (old && old != item->submenu) table.Destroy(old);
  return TRUE;
}

namespace {

// Takes an item out for DeleteMenu and RemoveMenu. The first destroys the item's submenu too; the
// second leaves it live, so the program can attach it elsewhere or must destroy it itself.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroy) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  HMENU holder = nullptr;
  size_t index = 0;
  if (!table.Item(menu, position, (flags & MF_BYPOSITION) != 0, &holder, &index)) return FALSE;
  MenuObject* object = table.Get(holder);
  // The handle has to be copied before the erase, which destroys the entry.
  HMENU submenu = object->items[index].submenu;
  object->items.erase(object->items.begin() + static_cast<std::ptrdiff_t>(index));
  if (destroy && submenu) table.Destroy(submenu);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

// An unknown menu gives -1, which tells it apart from an empty one with 0.
int GetMenuItemCount(HMENU menu) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuObject* object = table.Get(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  if (position < 0) return static_cast<UINT>(-1);
  MenuEntry* item = table.Item(menu, static_cast<UINT>(position), true);
  // An item with a submenu has no id to report and gives the same -1 as a missing item.
  if (!item || item->submenu) return static_cast<UINT>(-1);
  return item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  if (position < 0) return nullptr;
  MenuEntry* item = table.Item(menu, static_cast<UINT>(position), true);
  // Null can also mean a plain item without a submenu; in that case no error is set.
  return item ? item->submenu : nullptr;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* entry = table.Item(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!entry) return 0;
  // Without a buffer the result is the text's length, not counting a terminating null.
  if (!text) return static_cast<int>(entry->text.size());
  return CopyOut(entry->text, text, maxCount);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* entry = table.Item(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!entry) return static_cast<UINT>(-1);
  UINT state = StateFlags(*entry);
  if (entry->submenu) {
    MenuObject* sub = table.Get(entry->submenu);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // For a submenu the item count sits above the low byte: three items and MF_POPUP (0x10) give
    // 0x310. The mask keeps higher flags from mixing with the count.
    return (count << 8) | (state & 0xFF);
  }
  return state;
}

// The enable argument carries both the way to look the item up and its new state. With neither
// MF_GRAYED nor MF_DISABLED the item becomes enabled. The result is the earlier pair of bits, or
// -1 if the item is not found.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* entry = table.Item(menu, item, (enable & MF_BYPOSITION) != 0);
  if (!entry) return -1;
  UINT previous = entry->state & (MF_GRAYED | MF_DISABLED);
  entry->state = (entry->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

// Changes the check mark alone and returns the earlier one, MF_CHECKED or 0; a missing item gives
// -1. A radio style set earlier stays in the type.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* entry = table.Item(menu, item, (check & MF_BYPOSITION) != 0);
  if (!entry) return static_cast<DWORD>(-1);
  DWORD previous = entry->state & MF_CHECKED;
  entry->state = (entry->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

// Checks one item of a group and clears the rest. All three items must be found in the same menu
// before anything changes; by id, the first item decides which menu that is.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  bool byPosition = (flags & MF_BYPOSITION) != 0;
  HMENU holder = nullptr;
  size_t from = 0, to = 0, chosen = 0;
  if (!table.Item(menu, first, byPosition, &holder, &from)) return FALSE;
  HMENU lastHolder = nullptr, checkHolder = nullptr;
  if (!table.Item(byPosition ? menu : holder, last, byPosition, &lastHolder, &to) || lastHolder != holder)
    return FALSE;
  if (!table.Item(byPosition ? menu : holder, check, byPosition, &checkHolder, &chosen) || checkHolder != holder)
    return FALSE;
  // The ends may come in reverse order, and the loop below needs the lower one first.
  if (from > to) std::swap(from, to);
  MenuObject* object = table.Get(holder);
  for (size_t i = from; i <= to; ++i) {
    MenuEntry& e = object->items[i];
    // Separators and submenus inside the range keep their state and do not take part in the group.
    if (e.submenu || e.IsSeparator()) continue;
    if (i == chosen) {
      e.state |= MF_CHECKED;
      e.type |= MFT_RADIOCHECK;
    } else {
      e.state &= ~MF_CHECKED;
      e.type &= ~MFT_RADIOCHECK;
    }
  }
  return TRUE;
}

// Looks at the menu's own items, not into submenus, and ignores the last argument. Without a
// default item the result is -1, and no error is set for that.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuObject* object = table.Get(menu);
  if (!object) return static_cast<UINT>(-1);
  for (size_t i = 0; i < object->items.size(); ++i) {
    if (object->items[i].state & MF_DEFAULT) return byPosition ? static_cast<UINT>(i) : object->items[i].id;
  }
  return static_cast<UINT>(-1);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuObject* object = table.Get(menu);
  if (!object) return FALSE;
  // An item of -1 means no default: found starts out true, so nothing can match and the loop
  // clears the mark everywhere.
  bool found = item == static_cast<UINT>(-1);
  for (size_t i = 0; i < object->items.size(); ++i) {
    MenuEntry& e = object->items[i];
    bool match = byPosition ? i == item : (!e.submenu && !e.IsSeparator() && e.id == item);
    // The first match alone gets the mark, and other items lose theirs, so the menu ends up with
    // at most one default.
    if (match && !found) {
      e.state |= MF_DEFAULT;
      found = true;
    } else {
      e.state &= ~MF_DEFAULT;
    }
  }
  if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found ? TRUE : FALSE;
}

namespace {

// Copies just the fields that fMask selects. The submenu is checked before anything is written, so
// a failure leaves the entry as it was.
bool ApplyItemInfo(MenuTable& table, MenuEntry& e, const MENUITEMINFOA& info) {
  if (info.fMask & MIIM_SUBMENU) {
    if (info.hSubMenu && !table.Get(info.hSubMenu)) return false;
    e.submenu = info.hSubMenu;
  }
  if (info.fMask & MIIM_ID) e.id = info.wID;
  if (info.fMask & MIIM_STATE) e.state = info.fState & kStateBits;
  if (info.fMask & (MIIM_FTYPE | MIIM_TYPE)) {
    e.type = info.fType & kTypeBits;
    // MIIM_TYPE sets type and content together, and dwTypeData is then a string or a bitmap handle
    // depending on the type. MIIM_FTYPE changes the type bits alone.
    if ((info.fMask & MIIM_TYPE) && !(info.fType & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)))
      e.text = info.dwTypeData ? info.dwTypeData : "";
    if ((info.fMask & MIIM_TYPE) && (info.fType & MF_BITMAP))
      e.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
  }
  if (info.fMask & MIIM_STRING) e.text = info.dwTypeData ? info.dwTypeData : "";
  if (info.fMask & MIIM_DATA) e.data = info.dwItemData;
  if (info.fMask & MIIM_BITMAP) e.bitmap = info.hbmpItem;
  return true;
}

}  // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* e = table.Item(menu, item, byPosition != FALSE);
  if (!e) return FALSE;
  if (info->fMask & MIIM_ID) info->wID = e->id;
  if (info->fMask & MIIM_STATE) info->fState = e->state;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = e->submenu;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = e->type & kTypeBits;
  if (info->fMask & MIIM_DATA) info->dwItemData = e->data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = e->bitmap;
  // MIIM_STRING asks for the text whatever the item's type, while MIIM_TYPE does so just for items
  // that are neither separator, bitmap nor owner-drawn.
  bool wantsText = (info->fMask & MIIM_STRING) ||
                   ((info->fMask & MIIM_TYPE) && !(e->type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)));
  if (wantsText) {
    // cch is the buffer size on entry and a text length on return. Without a buffer, "Open" gives
    // 4, so the caller needs room for 5 characters with the terminator.
    if (info->dwTypeData && info->cch > 0) {
      info->cch = static_cast<UINT>(CopyOut(e->text, info->dwTypeData, static_cast<int>(info->cch)));
    } else {
      info->cch = static_cast<UINT>(e->text.size());
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuEntry* e = table.Item(menu, item, byPosition != FALSE);
  if (!e) return FALSE;
  // Remembered so that a submenu that is replaced or set to null can be destroyed. If MIIM_SUBMENU
  // is not in the mask, the handle stays equal and nothing is destroyed.
  HMENU old = e->submenu;
  if (!ApplyItemInfo(table, *e, *info)) return FALSE;
  if (old && old != e->submenu) table.Destroy(old);
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  MenuObject* object = table.Get(menu);
  if (!object) return FALSE;
  MenuEntry entry;
  if (!ApplyItemInfo(table, entry, *info)) return FALSE;
  HMENU holder = menu;
  // By position this is the final place, with too large a value meaning the end. By id, Item
  // overwrites both holder and index.
  size_t index = std::min<size_t>(item, object->items.size());
  if (!byPosition && !table.Item(menu, item, false, &holder, &index)) return FALSE;
  MenuObject* target = table.Get(holder);
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return TRUE;
}

// Stores the menu in the window's id field, which is why child windows, whose id is a control
// number, are refused. The previous menu is not destroyed and stays the program's to free; null
// takes the menu away.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowPtr w = Require(hwnd);
  if (!w) return FALSE;
  if (IsChildStyle(w->style)) {
    SetLastError(ERROR_CHILD_WINDOW_MENU);
    return FALSE;
  }
  if (menu && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  w->id = reinterpret_cast<LONG_PTR>(menu);
  // Moves and resizes nothing; SWP_FRAMECHANGED has the frame worked out again, since a menu bar
  // alters the client area.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  WindowPtr w = Require(hwnd);
  if (!w || IsChildStyle(w->style)) return nullptr;
  return reinterpret_cast<HMENU>(w->id);
}

BOOL DrawMenuBar(HWND hwnd) { return Require(hwnd) ? TRUE : FALSE; }

// Builds the window's system menu on the first request and returns the same one afterwards, so a
// program's changes to it last. With revert it is destroyed and null returned, and the next
// request builds a new one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  WindowPtr w = Require(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return nullptr;
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  if (revert) {
    if (w->systemMenu && table.Get(w->systemMenu)) table.Destroy(w->systemMenu);
    w->systemMenu = nullptr;
    return nullptr;
  }
  // A menu that the program has destroyed is no longer in the table, so a new one is built in its
  // place.
  if (w->systemMenu && table.Get(w->systemMenu)) return w->systemMenu;
  // The standard entries; what the window's style lacks is greyed, as the system shows them.
  struct Standard {
    WPARAM command;
    const char* text;
    DWORD needs;  // a style bit the entry needs (0: none)
  };
  static const Standard kEntries[] = {
      {SC_RESTORE, "&Restore", 0},        {SC_MOVE, "&Move", 0},
      {SC_SIZE, "&Size", WS_THICKFRAME},  {SC_MINIMIZE, "Mi&nimize", WS_MINIMIZEBOX},
      {SC_MAXIMIZE, "Ma&ximize", WS_MAXIMIZEBOX},
  };
  // Create locks the mutex again while this function holds it, which needs the recursive lock too.
  HMENU menu = table.Create(true);
  MenuObject* object = table.Get(menu);
  for (const Standard& e : kEntries) {
    MenuEntry entry;
    entry.id = static_cast<UINT>(e.command);
    entry.text = e.text;
    const bool restorable = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    // Restore is usable only on a minimized or maximized window. Move needs no style bit and is
    // not greyed, while Minimize is greyed without WS_MINIMIZEBOX. This is decided once, from the
    // style at the time the menu is built.
    const bool lacking = e.command == SC_RESTORE ? !restorable : (e.needs != 0 && !(w->style & e.needs));
    if (lacking) entry.state = MF_GRAYED;
    object->items.push_back(std::move(entry));
  }
  MenuEntry separator;
  separator.type = MF_SEPARATOR;
  object->items.push_back(separator);
  MenuEntry close;
  // CloseBoxDisabled looks for this id to tell whether the close box works.
  close.id = static_cast<UINT>(SC_CLOSE);
  close.text = "&Close\tAlt+F4";
  object->items.push_back(std::move(close));
  w->systemMenu = menu;
  return menu;
}
