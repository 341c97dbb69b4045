// CMenu: the framework's object for a menu (win/menu.h).
//
// Ownership: an object owns the menu it made (CreateMenu, CreatePopupMenu, LoadMenu) or was given with Attach, and
// destroys it when destroyed or when DestroyMenu is called; Detach gives the handle back to the caller (as for a
// menu handed to a window with CWnd::SetMenu, which the window then owns).
//
// FromHandle answers a temporary object of the calling thread for a menu handle (the same one for the same handle
// until AfxDeleteTempMaps), which owns nothing: never delete it, never keep it past the message being handled.
// GetSubMenu and CWnd::GetMenu answer such temporary objects.
//
// Not done here: a map of permanent menu objects (FromHandle answers a temporary object even for a menu that an
// object owns), owner-drawn items (DrawItem / MeasureItem), bitmap items, menu item information structures.
#pragma once

#include "mfc/object.h"
#include "mfc/string.h"
#include "win/menu.h"
#include "win/types.h"

class CWnd;

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)

 public:
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;

  static CMenu* FromHandle(HMENU hMenu);
  static void DeleteTempMap();
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  // Attach fails (FALSE) when the object holds a menu already or hMenu is null.
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // The menu template of the current resource library.
  BOOL LoadMenu(LPCTSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource);
  BOOL DestroyMenu();

  CMenu* GetSubMenu(int nPos) const;
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  // The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  // The previous state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);

  // As the window layer's TrackPopupMenu (the UI driver answers a "menu" prompt).
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};
