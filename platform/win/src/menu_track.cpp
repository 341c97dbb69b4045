// Pop-up menus tracked through the UI driver, and the "menu" script step that answers them.
#include <cstdlib>
#include <string>
#include <vector>

#include "menu_internal.h"
#include "user_internal.h"
#include "win/codepage.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// "menu <item>" or "menu <pop-up> ... <item>": the item by identifier or text; "menu cancel" dismisses.
[[maybe_unused]] const bool kStepRegistered = [] {
  RegisterUiStepKind("menu", {1, -1, nullptr});
  return true;
}();

// How many TrackPopupMenuEx calls are in progress on this thread. The owner's handlers run inside
// a call and may start another, which is refused unless it passes TPM_RECURSE.
thread_local int trackingDepth = 0;

// What Resolve found. The index is a position in a snapshot, so TrackPopupMenuEx looks it up again
// after the owner's handlers have run. The pop-ups in opened run outermost first and stay filled
// in when a later value fails.
struct Chosen {
  bool found = false;
  HMENU holder = nullptr;
  size_t index = 0;
  std::vector<std::pair<HMENU, size_t>> opened;  // pop-ups opened on the way: the pop-up, its position
  std::string why;                               // when not found
};

// Snapshots under the table's lock, so that no message is sent while it is held.
struct ItemView {
  std::string text;
  UINT id = 0;
  UINT type = 0;
  UINT state = 0;
  HMENU submenu = nullptr;
};

// A handle that is no longer a live menu gives an empty list, so callers treat a destroyed menu as
// one without items.
std::vector<ItemView> ItemsOf(HMENU menu) {
  MenuTable& table = MenuTable::Instance();
  std::lock_guard lock(table.Mutex());
  std::vector<ItemView> items;
  if (MenuObject* object = table.Get(menu)) {
    for (const MenuEntry& e : object->items) items.push_back({e.text, e.id, e.type, e.state, e.submenu});
  }
  return items;
}

// Indents two spaces a level: at depth 1, a greyed item 40 with the text "&Open" becomes "  40
// Open (disabled)".
void Describe(HMENU menu, int depth, std::vector<std::string>* lines) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const ItemView& item : ItemsOf(menu)) {
    std::string marks;
    if (item.state & (MF_GRAYED | MF_DISABLED)) marks += " (disabled)";
    if (item.state & MF_CHECKED) marks += " (checked)";
    if (item.type & MF_SEPARATOR) {
      lines->push_back(indent + "-");
    } else if (item.submenu) {
      lines->push_back(indent + "> " + PlainMenuText(item.text) + marks);
      Describe(item.submenu, depth + 1, lines);
    } else {
      lines->push_back(indent + std::to_string(item.id) + " " + PlainMenuText(item.text) + marks);
    }
  }
}

// Base 0 takes C notation: "0x10" is 16 and "010" is 8. The whole text must parse, so "12a" is no
// number and is left to the text comparison.
bool IsNumber(const std::string& text, UINT* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, 0);
  if (!end || *end) return false;
  *value = static_cast<UINT>(v);
  return true;
}

// A number that is not the item's identifier is still compared as text, so an item labelled "10"
// can be reached by its label. Pop-ups match by text alone.
bool Matches(const ItemView& item, const std::string& wanted, bool allowId) {
  if (item.type & MF_SEPARATOR) return false;
  UINT id = 0;
  if (allowId && !item.submenu && IsNumber(wanted, &id) && item.id == id) return true;
  return EqualNoCase(PlainMenuText(item.text), PlainMenuText(wanted));
}

// Depth first below `menu` for an item matching `wanted`; fills the pop-ups opened on the way.
bool Search(HMENU menu, const std::string& wanted, Chosen* chosen) {
  std::vector<ItemView> items = ItemsOf(menu);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].submenu && Matches(items[i], wanted, true)) {
      chosen->holder = menu;
      chosen->index = i;
      return true;
    }
  }
  // Pop-ups are entered after this level's own items have failed, so a direct "Open" wins over one
  // inside an earlier pop-up.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].submenu) continue;
    chosen->opened.emplace_back(items[i].submenu, i);
    if (Search(items[i].submenu, wanted, chosen)) return true;
    // Backtracks, so that opened keeps just the path to the match.
    chosen->opened.pop_back();
  }
  return false;
}

// The answer's values as a path from the top menu: each value but the last names a pop-up to open; the last names
// the item (looked for below as well when it is not on its level).
Chosen Resolve(HMENU menu, const std::vector<std::string>& path) {
  Chosen chosen;
  HMENU level = menu;
  for (size_t n = 0; n < path.size(); ++n) {
    bool last = n + 1 == path.size();
    std::vector<ItemView> items = ItemsOf(level);
    bool stepped = false;
    for (size_t i = 0; i < items.size() && !stepped; ++i) {
      if (!Matches(items[i], path[n], last)) continue;
      // A pop-up matched by the last value counts as found here; TrackPopupMenuEx then refuses it.
      if (last) {
        chosen.holder = level;
        chosen.index = i;
        chosen.found = true;
        return chosen;
      }
      // A plain item cannot be stepped into, so the value fails here and the search below is not
      // tried for it.
      if (!items[i].submenu) break;
      chosen.opened.emplace_back(items[i].submenu, i);
      level = items[i].submenu;
      stepped = true;
    }
    if (stepped) continue;
    if (last && Search(level, path[n], &chosen)) {
      chosen.found = true;
      return chosen;
    }
    chosen.why = "no item " + path[n];
    return chosen;
  }
  // Reached with an empty path alone: the last value returns in either case.
  chosen.why = "no item";
  return chosen;
}

std::string TextOf(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w ? w->text : std::string();
}

}  // namespace
}  // namespace qor::win::user

using namespace qor::win::user;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (trackingDepth > 0 && !(flags & TPM_RECURSE)) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  // No return lies between here and the matching decrement; an early one would leave the thread
  // refusing later menus.
  ++trackingDepth;
  bool notify = !(flags & TPM_NONOTIFY);
  if (notify) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  }
  qor::win::PumpMessages();

  qor::win::PromptRequest request;
  request.kind = "menu";
  request.owner = owner;
  request.title = TextOf(owner);
  request.details.push_back("at " + std::to_string(x) + "," + std::to_string(y));
  if (params) {
    const RECT& r = params->rcExclude;
    request.details.push_back("exclude " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                              std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  // Runs after the top menu's WM_INITMENUPOPUP, so the owner's changes to it are listed. Nested
  // pop-ups are listed as they stand before their own message.
  Describe(menu, 0, &request.details);
  qor::win::PromptAnswer answer = qor::win::AskDriver(request);

  UINT command = 0;
  Chosen chosen;
  // The menu is checked again because a handler may have destroyed it since the first check.
  if (answer.accepted && !answer.values.empty() && IsMenu(menu)) {
    chosen = Resolve(menu, answer.values);
    if (notify && IsWindow(owner)) {
      for (const auto& [popup, position] : chosen.opened) {
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                     MAKELPARAM(static_cast<WORD>(position), FALSE));
      }
    }
    if (chosen.found) {
      // The state after the pop-ups were initialised decides.
      std::vector<ItemView> items = ItemsOf(chosen.holder);
      // Handlers may have removed items or destroyed the holder: index 4 with three items left
      // ends here.
      if (chosen.index >= items.size()) {
        chosen.why = "the item went away";
      } else if (items[chosen.index].type & MF_SEPARATOR) {
        chosen.why = "a separator cannot be chosen";
      } else if (items[chosen.index].submenu) {
        chosen.why = "a pop-up cannot be chosen";
      } else if (items[chosen.index].state & (MF_GRAYED | MF_DISABLED)) {
        chosen.why = "the item is disabled";
      } else {
        command = items[chosen.index].id;
        if (notify && IsWindow(owner)) {
          SendMessageA(owner, WM_MENUSELECT,
                       MAKEWPARAM(static_cast<WORD>(command), static_cast<WORD>(items[chosen.index].state)),
                       reinterpret_cast<LPARAM>(chosen.holder));
        }
      }
    }
    if (!chosen.why.empty()) qor::win::RefuseAnswer(request, chosen.why + "; the menu is dismissed");
  }
  // A refused item leaves found true, so the empty reason is needed as well.
  bool picked = chosen.found && chosen.why.empty();

  if (notify && IsWindow(owner)) {
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Closes in reverse order of opening, innermost pop-up first and the top menu last.
    for (auto it = chosen.opened.rbegin(); it != chosen.opened.rend(); ++it)
      SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(it->first), 0);
    SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  }
  --trackingDepth;

  // The identifier is returned in place of WM_COMMAND. An item whose identifier is 0 looks the
  // same as no choice.
  if (flags & TPM_RETURNCMD) return picked ? static_cast<BOOL>(command) : 0;
  if (!picked) return FALSE;
  // Posted, so the command is handled after this call has returned. WM_COMMAND carries the low 16
  // bits: identifier 70000 arrives as 4464, while TPM_RETURNCMD returns it whole.
  if (notify && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  // The rectangle is ignored, and null parameters leave the "exclude" line out of the prompt.
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
