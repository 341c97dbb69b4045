// Resources of a loaded resource library (a module that LoadLibraryA loaded from a script in our resource format,
// see platform/resources/README.md): find, load and lock, strings, icons, cursors, images, menus, and the records
// the window layer builds dialogs and menus from. Every pointer and handle handed out here belongs to the library
// and lives until it is freed; none is to be freed by the caller.
//
// What a locked resource holds is listed at qor::res::Resource (resources/resource_library.h): notably an RT_DIALOG
// resource locks to the qor::res::DialogTemplate record and an RT_MENU resource to the qor::res::MenuTemplate
// record, not to the platform's binary layouts; an RT_ICON/RT_GROUP_ICON resource is the whole ".ico" file and an
// RT_CURSOR/RT_GROUP_CURSOR resource the whole ".cur" file (one resource each).
//
// Module handles: null means the executable, which has no resources (ERROR_RESOURCE_DATA_NOT_FOUND), as has a
// shared object. Errors: ERROR_INVALID_HANDLE (no such module), ERROR_RESOURCE_DATA_NOT_FOUND (a module without
// resources), ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND.
//
// Not done: languages (LANGUAGE statements are read and ignored; FindResourceExA is absent); LR_LOADFROMFILE; the
// system's bitmaps other than OBM_COMBO (LoadImageA with no module gives the stock icons and cursors, that bitmap
// and the framework's check-list images, AFX_IDB_CHECKLISTBOX_95); sizing of images (the caller picks a frame of the file); the platform's binary dialog and menu
// templates.
#pragma once

#include "resources/dialog_template.h"
#include "resources/image_resource.h"
#include "resources/menu_template.h"
#include "win/types.h"

// Resource types.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_DLGINIT MAKEINTRESOURCEA(240)
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

// The system's stock icons and cursors (LoadIconA / LoadCursorA / LoadImageA with a null module).
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

// The system's bitmaps (LoadImageA with a null module and IMAGE_BITMAP): the combo box's drop-down arrow, 16 by 16.
constexpr UINT OBM_COMBO = 32738;
// The class framework's own bitmap of check-list images, here among the system's: three 11 by 11 images (empty, ticked,
// greyed) on white.
constexpr UINT AFX_IDB_CHECKLISTBOX_95 = 30996;

// LoadImageA.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_VGACOLOR = 0x0080;
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

// `name` and `type`: MAKEINTRESOURCE numbers, "#12" texts, or names (compared without regard to case).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Hands `proc` the name of every resource of the module of exactly that type (RT_ICON does not list the icons
// RT_GROUP_ICON does): names first, then numbers (MAKEINTRESOURCE values) from the lowest; a name is valid during
// its call. Stops at the first FALSE `proc` returns (FALSE with ERROR_RESOURCE_ENUM_USER_STOP). FALSE with
// ERROR_RESOURCE_TYPE_NOT_FOUND when the module has none of the type, ERROR_INVALID_PARAMETER without a type or a
// `proc`, and the errors above for the module.
using ENUMRESNAMEPROCA = BOOL (*)(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA proc, LONG_PTR param);
// The resource's data handle (the address LockResource returns). A null module looks in every loaded library.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// 0 with ERROR_RESOURCE_DATA_NOT_FOUND when `resource` is not one of the module's.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing: returns FALSE and does nothing.
BOOL FreeResource(HGLOBAL data);

// Copies string `id` (Windows-1250 bytes) into `buffer` and returns the number of characters copied, without the
// terminating null. A string longer than bufferMax - 1 is cut there and terminated. Returns 0 when the string does
// not exist (with the error set; the buffer then holds an empty string) or is empty. A bufferMax of 0 (or less)
// touches nothing and returns 0 with ERROR_INVALID_PARAMETER (the wide function's read-only pointer form does not
// exist for single-byte strings).
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// Handles to the library's image records (qor::res::ImageResource, see ImageOfHandle); a null module gives the
// system's stock icons (IDI_) and cursors (IDC_). They are shared: not to be destroyed.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// type IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR; cx, cy and the flags other than LR_LOADFROMFILE are ignored
// (LR_LOADFROMFILE fails with ERROR_NOT_SUPPORTED). For IMAGE_BITMAP the handle is a new bitmap the caller deletes,
// made by the bitmap maker (qor::win::BitmapFromImage of win/gdi_resources.h unless another was installed, see
// SetResourceHandleMakers); for icons and cursors it is the image record's handle.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// The menu the installed menu maker builds from the template (see SetResourceHandleMakers), else the template's
// own handle (see MenuTemplateOfHandle).
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);

namespace qor::win {

// The records the window layer creates dialogs and menus from; null (with the error set) when absent.
const qor::res::DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);
const qor::res::MenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name);
// The image record behind a handle from LoadIconA, LoadCursorA or LoadImageA (its bytes are the file's), or null
// when the handle is not one of them (an icon the graphics layer made itself, say).
const qor::res::ImageResource* ImageOfHandle(const void* handle);
// The template behind a handle LoadMenuA returned when no menu maker was installed, or null.
const qor::res::MenuTemplate* MenuTemplateOfHandle(HMENU menu);

// The makers of live handles: LoadMenuA returns the menu the menu maker builds and LoadImageA(IMAGE_BITMAP) the
// bitmap the bitmap maker makes; the caller owns what they return. The bitmap maker is the graphics layer's
// (qor::win::BitmapFromImage) from the start; the window layer's menus install the menu maker. A null member leaves
// the maker in place (none: LoadMenuA hands out the template's handle).
struct ResourceHandleMakers {
  HMENU (*menu)(const qor::res::MenuTemplate&) = nullptr;
  HBITMAP (*bitmap)(const qor::res::ImageResource&) = nullptr;
};
void SetResourceHandleMakers(const ResourceHandleMakers& makers);

}  // namespace qor::win
