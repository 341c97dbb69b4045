// The resource functions of win/resource.h over the resource libraries of the module table.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "module_table.h"
#include "resource_stock.h"
#include "win/gdi_resources.h"
#include "win/resource.h"

namespace {

using qor::res::ImageKind;
using qor::res::ImageResource;
using qor::res::MenuTemplate;
using qor::res::Resource;
using qor::res::ResourceId;
using qor::res::ResourceLibrary;
using qor::win::detail::ForEachLibrary;
using qor::win::detail::WithLibrary;

// The handle makers of win/resource.h. The graphics layer's bitmap maker lives in this library, so it is in place
// from the start; the menu maker is installed by the window layer's menus.
std::atomic<HMENU (*)(const MenuTemplate&)> menuMaker{nullptr};
std::atomic<HBITMAP (*)(const ImageResource&)> bitmapMaker{&qor::win::BitmapFromImage};

// A pointer whose value fits in 16 bits is a number, not an address: 101 gives Number(101). Null
// would become number 0, so callers reject it first.
ResourceId IdOf(LPCSTR p) {
  return IS_INTRESOURCE(p) ? ResourceId::Number(LOWORD(reinterpret_cast<ULONG_PTR>(p))) : ResourceId::FromText(p);
}

// Looks a record up in the module's library; sets the error and returns null when it is not there.
template <typename T>
const T* Lookup(HMODULE module, const std::function<const T*(const ResourceLibrary&)>& find) {
  // The pointer is returned after the callback has ended, so find must yield a record that the
  // library owns, not a temporary. An error from WithLibrary takes precedence over the name error.
  const T* found = nullptr;
  DWORD error = WithLibrary(module, [&](const ResourceLibrary& library) { found = find(library); });
  if (error == 0 && found == nullptr) error = ERROR_RESOURCE_NAME_NOT_FOUND;
  if (error != 0) SetLastError(error);
  return found;
}

// A null instance selects the stock images, which are found by number only; a text name fails
// there. The result is the record itself, not a copy, and its address serves as the handle for
// icons and cursors.
const ImageResource* LoadImageRecord(HINSTANCE instance, LPCSTR name, ImageKind kind) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (instance == nullptr) {
    const ImageResource* stock = nullptr;
    if (IS_INTRESOURCE(name)) stock = qor::win::detail::StockImage(kind, LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    if (stock == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return stock;
  }
  ResourceId id = IdOf(name);
  return Lookup<ImageResource>(instance, [&](const ResourceLibrary& l) { return l.Image(kind, id); });
}

// The library holding `resource`: the given module's, or with a null module any loaded one.
const Resource* CheckedResource(HMODULE module, HRSRC resource) {
  const Resource* found = nullptr;
  if (module == nullptr) {
    // The callback overwrites found on every call, so the result depends on the walk ending at the
    // first true answer.
    ForEachLibrary([&](const ResourceLibrary& library) { return (found = library.ResourceAt(resource)) != nullptr; });
  } else {
    // The returned error is not used: a module that cannot be reached leaves found null and is
    // reported as missing resource data.
    WithLibrary(module, [&](const ResourceLibrary& library) { found = library.ResourceAt(resource); });
  }
  if (found == nullptr) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return found;
}

}  // namespace

// The handle returned is the address of the library's record, which CheckedResource later looks up
// again through ResourceAt.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (name == nullptr || type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ResourceId typeId = IdOf(type);
  ResourceId nameId = IdOf(name);
  const Resource* found = nullptr;
  DWORD missing = 0;
  DWORD error = WithLibrary(module, [&](const ResourceLibrary& library) {
    found = library.Find(typeId, nameId);
    if (found == nullptr) {
      // Distinguishes a missing type from a missing name within a known type, so that callers get
      // the matching error code.
      missing = library.HasType(typeId) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    }
  });
  if (error == 0) error = missing;
  if (error != 0) {
    SetLastError(error);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(const_cast<Resource*>(found));
}

BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA proc, LONG_PTR param) {
  if (type == nullptr || proc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The names are taken under the library lock and handed out after it, so that `proc` may use the library.
  std::vector<ResourceId> names;
  DWORD error = WithLibrary(module, [&](const ResourceLibrary& library) { names = library.NamesOf(IdOf(type)); });
  // A type without names counts as a missing type.
  if (error == 0 && names.empty()) error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  if (error != 0) {
    SetLastError(error);
    return FALSE;
  }
  for (const ResourceId& name : names) {
    // The copy gives the callback a writable string that lasts only for that call. A numbered name
    // is passed as a number in the pointer instead.
    std::string text = name.isNumber() ? std::string() : name.name();
    LPSTR given = name.isNumber() ? MAKEINTRESOURCEA(name.number()) : text.data();
    if (!proc(module, type, given, param)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

// Returns a pointer straight to the record's bytes without allocating. That is why LockResource
// can hand its argument back and FreeResource has nothing to release; its FALSE means success.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const Resource* r = CheckedResource(module, resource);
  return r ? const_cast<void*>(r->data()) : nullptr;
}

LPVOID LockResource(HGLOBAL data) { return data; }

// Zero is also the size of an empty resource; only a failed lookup sets the last error.
DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const Resource* r = CheckedResource(module, resource);
  return r ? static_cast<DWORD>(r->size()) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

// Text that does not fit is cut, and the result counts the characters without the terminator:
// "Preview" with a bufferMax of 5 gives "Prev" and returns 4.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Terminated up front, so the later failures leave an empty string in the buffer.
  buffer[0] = '\0';
  // Checked before the cast to 16 bits below, which would otherwise turn 0x10001 into string 1.
  if (id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Minus one marks a string that was not found. An existing empty string sets this to 0 and is
  // returned without an error.
  int copied = -1;
  DWORD error = WithLibrary(instance, [&](const ResourceLibrary& library) {
    const std::string* text = library.String(static_cast<std::uint16_t>(id));
    if (text == nullptr) return;
    std::size_t n = std::min(text->size(), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    copied = static_cast<int>(n);
  });
  if (error == 0 && copied < 0) error = ERROR_RESOURCE_NAME_NOT_FOUND;
  if (error != 0) {
    SetLastError(error);
    return 0;
  }
  return copied;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HICON>(const_cast<ImageResource*>(LoadImageRecord(instance, name, ImageKind::Icon)));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HCURSOR>(const_cast<ImageResource*>(LoadImageRecord(instance, name, ImageKind::Cursor)));
}

// The two size arguments are ignored, so the image keeps its stored size.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags) {
  if (flags & LR_LOADFROMFILE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The cast relies on ImageKind having the same values as the three IMAGE_ constants accepted
  // above.
  const ImageResource* image = LoadImageRecord(instance, name, static_cast<ImageKind>(type));
  if (image == nullptr) return nullptr;
  // A bitmap goes through the installed maker, while icons and cursors use the record's address as
  // their handle.
  if (type == IMAGE_BITMAP) {
    if (auto make = bitmapMaker.load()) return make(*image);
  }
  return const_cast<ImageResource*>(image);
}

// Until a menu maker is installed, the handle is the template's own address, the form that
// MenuTemplateOfHandle looks up. Afterwards it is whatever the maker returns.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  const MenuTemplate* menu = qor::win::FindMenuTemplate(instance, name);
  if (menu == nullptr) return nullptr;
  if (auto make = menuMaker.load()) return make(*menu);
  return reinterpret_cast<HMENU>(const_cast<MenuTemplate*>(menu));
}

namespace qor::win {

const qor::res::DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ResourceId id = IdOf(name);
  return Lookup<qor::res::DialogTemplate>(instance, [&](const ResourceLibrary& l) { return l.Dialog(id); });
}

const qor::res::MenuTemplate* FindMenuTemplate(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ResourceId id = IdOf(name);
  return Lookup<MenuTemplate>(instance, [&](const ResourceLibrary& l) { return l.Menu(id); });
}

// Stock images belong to no library and are checked first. An unknown handle gives null, and no
// error is set here.
const qor::res::ImageResource* ImageOfHandle(const void* handle) {
  if (handle == nullptr) return nullptr;
  if (const ImageResource* stock = detail::StockImageAt(handle)) return stock;
  const ImageResource* found = nullptr;
  ForEachLibrary([&](const ResourceLibrary& library) { return (found = library.ImageAt(handle)) != nullptr; });
  return found;
}

const qor::res::MenuTemplate* MenuTemplateOfHandle(HMENU menu) {
  const MenuTemplate* found = nullptr;
  if (menu == nullptr) return nullptr;
  ForEachLibrary([&](const ResourceLibrary& library) { return (found = library.MenuAt(menu)) != nullptr; });
  return found;
}

// A null member leaves the current maker in place, so one maker can be installed without
// disturbing the other.
void SetResourceHandleMakers(const ResourceHandleMakers& makers) {
  if (makers.menu != nullptr) menuMaker.store(makers.menu);
  if (makers.bitmap != nullptr) bitmapMaker.store(makers.bitmap);
}

}  // namespace qor::win
