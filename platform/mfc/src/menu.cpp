// CMenu: ownership of a menu handle, its temporary objects, and the menu functions as members.
#include "mfc/menu.h"

#include <memory>

#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "temp_map.h"
#include "win/resource.h"

// Holds a menu handle and forwards to the platform's menu functions. Attach and the create and
// load members give an object a menu to own, Detach releases it, and DestroyMenu or the destructor
// destroys it. FromHandle and GetSubMenu return wrappers from a per-thread map instead, for menus
// owned elsewhere. The other members act on the handle held at that moment.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Clears the handle only, so the destructor of a temporary wrapper does not destroy a menu it
// never owned.
void ReleaseMenu(CMenu& menu) { menu.m_hMenu = nullptr; }

qor::mfc::TempMap<HMENU, CMenu>& TemporaryMenus() {
  thread_local qor::mfc::TempMap<HMENU, CMenu> map(&ReleaseMenu);
  return map;
}

}  // namespace

// A window destroys the menu assigned to it, so Detach the handle once a window has taken it over.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr) return nullptr;
  return TemporaryMenus().Get(hMenu, [hMenu] {
    auto menu = std::make_unique<CMenu>();
    menu->m_hMenu = hMenu;
    return menu;
  });
}

void CMenu::DeleteTempMap() { TemporaryMenus().Clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (m_hMenu != nullptr || hMenu == nullptr) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  // Checked before loading, so that no menu is loaded which Attach would then refuse, leaving it
  // without an owner.
  if (m_hMenu != nullptr) return FALSE;
  return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

// The ID is carried in the low 16 bits of the name pointer, so it must fit in a WORD.
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(static_cast<WORD>(nIDResource))); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // The member is null before the menu goes, which makes a repeated call harmless. Submenus are
  // destroyed with it.
  return ::DestroyMenu(Detach());
}

// The submenu still belongs to this menu. An item that opens none gives null.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
// An item that opens a submenu answers (UINT)-1 rather than an ID.
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // With a null buffer the function only reports the text's length, without the null.
  int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (length <= 0) {
    rString.Empty();
    return 0;
  }
  // The count passed includes the null: "Open" has length 4, so 5 is passed and 4 comes back.
  int copied = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(length), length + 1, nFlags);
  rString.ReleaseBuffer(copied < 0 ? 0 : copied);
  return copied;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  // With MF_POPUP, nIDNewItem is a submenu's handle, which this menu then destroys with itself; a
  // CMenu still holding it should Detach.
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
// Unlike DeleteMenu, this leaves an attached submenu alive, so someone still has to destroy it.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  // Returns the item's previous state, or (UINT)-1 if there is no such item.
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // x and y are screen coordinates. With TPM_RETURNCMD the result is the chosen command's ID, and
  // 0 means nothing was chosen.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}
