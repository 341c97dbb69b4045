#include "icons.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "win/imagelist.h"
#include "win/module.h"
#include "win/path.h"
#include "win/resource.h"

// The exported image-list objects (data exports of the library).
extern "C" {
__attribute__((visibility("default"))) ItemImageListObject SmallImageList = {0, nullptr, 16, 0, nullptr};
__attribute__((visibility("default"))) ItemImageListObject LargeImageList = {0, nullptr, 32, 0, nullptr};
}

namespace qor::itemdb {
namespace {

constexpr const char* kResourceFile = "qorDBase.vmr";

struct IconState {
  HMODULE module = nullptr;
  std::vector<int> ids;
  std::vector<ItemIconImage> images;
};

// The resource module beside the library's own file (or the program that holds this code), else by the plain
// name. The library's file is asked of the dynamic linker, so the module table is left as it is.
HMODULE LoadResourceModule() {
  static const int anchor = 0;
  Dl_info info{};
  if (dladdr(&anchor, &info) != 0 && info.dli_fname != nullptr) {
    std::string folder(win::FolderOf(info.dli_fname));
    if (!folder.empty()) {
      if (HMODULE module = LoadLibraryA((folder + "/" + kResourceFile).c_str())) return module;
    }
  }
  return LoadLibraryA(kResourceFile);
}

bool InIconRange(int id) { return id <= 499 || (id >= 5000 && id <= 9999) || (id >= 32500 && id <= 32767); }

BOOL TakeIconId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name)) {
    const int id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    if (InIconRange(id)) reinterpret_cast<std::vector<int>*>(ids)->push_back(id);
  }
  return TRUE;
}

const IconState& State() {
  static const IconState state = [] {
    IconState s;
    s.module = LoadResourceModule();
    if (s.module == nullptr) return s;
    // The icons numbered in the ranges of the disciplines and of the system's own icons, from the lowest (the
    // library lists its icons' numbers in that order, after any named ones).
    EnumResourceNamesA(s.module, RT_GROUP_ICON, &TakeIconId, reinterpret_cast<LONG_PTR>(&s.ids));
    for (int id : s.ids) s.images.push_back({id});
    return s;
  }();
  return state;
}

// An image list of the icons at one size, image i being icon ids[i]; null when an icon cannot be loaded (the
// indices would no longer be the icons' places). The icons are drawn into the list when it is first used: a program
// that opens a database and never shows its tree pays nothing for them.
HIMAGELIST MakeImageList(const IconState& s, int size) {
  std::vector<HICON> icons;
  icons.reserve(s.ids.size());
  for (int id : s.ids) {
    HICON icon = LoadIconA(s.module, MAKEINTRESOURCEA(static_cast<WORD>(id)));
    if (icon == nullptr) return nullptr;
    icons.push_back(icon);
  }
  return win::ImageListOfIconsOnFirstUse(size, size, ILC_COLOR32 | ILC_MASK, std::move(icons));
}

void FillExports() {
  static std::once_flag once;
  std::call_once(once, [] {
    const IconState& s = State();
    for (ItemImageListObject* list : {&SmallImageList, &LargeImageList}) {
      list->count = static_cast<int>(s.images.size());
      list->icons = s.images.data();
      // The lists live as long as the process, as the library's exports do.
      if (s.module != nullptr) list->handle = MakeImageList(s, list->iconSize);
    }
  });
}

}  // namespace

HMODULE ItemResourceModule() { return State().module; }

const std::vector<int>& ItemIconIds() { return State().ids; }

int ItemImageIndex(int icon) {
  const std::vector<int>& ids = State().ids;
  auto it = std::lower_bound(ids.begin(), ids.end(), icon);
  return it != ids.end() && *it == icon ? static_cast<int>(it - ids.begin()) : -1;
}

ItemImageListObject* SmallImages() {
  FillExports();
  return &SmallImageList;
}

ItemImageListObject* LargeImages() {
  FillExports();
  return &LargeImageList;
}

}  // namespace qor::itemdb
