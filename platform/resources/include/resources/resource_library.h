// A parsed resource library: every resource by type and name, the string table, and the typed records (dialog
// templates, menus, images) the window and graphics layers build on. Immutable once parsed; the module table owns
// one per loaded library, and every pointer it hands out lives as long as the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "resources/dialog_template.h"
#include "resources/image_resource.h"
#include "resources/menu_template.h"
#include "resources/resource_id.h"

namespace qor::res {

// One resource. `data()`/`size()` are what LockResource and SizeofResource hand out:
// - RT_DIALOG: the DialogTemplate record itself (not the binary layout of the platform), size sizeof(DialogTemplate);
// - RT_MENU: the MenuTemplate record, size sizeof(MenuTemplate);
// - RT_GROUP_ICON / RT_GROUP_CURSOR: the whole ".ico" / ".cur" file;
// - RT_BITMAP: the packed bitmap (the ".bmp" file without its 14-byte file header), as the platform keeps it;
// - RT_STRING: a block of 16 strings, each a 16-bit length followed by that many UTF-16 units (little-endian);
// - RT_RCDATA, RT_DLGINIT, RT_TOOLBAR, RT_ACCELERATOR and custom types: the bytes the script defines.
struct Resource {
  ResourceId type;
  ResourceId name;
  std::vector<std::uint8_t> bytes;
  std::variant<std::monostate, DialogTemplate, MenuTemplate, ImageResource> object;

  const void* data() const;
  std::size_t size() const;
};

class ResourceLibrary {
 public:
  ResourceLibrary() = default;
  ResourceLibrary(ResourceLibrary&&) = default;
  ResourceLibrary& operator=(ResourceLibrary&&) = default;
  ResourceLibrary(const ResourceLibrary&) = delete;
  ResourceLibrary& operator=(const ResourceLibrary&) = delete;

  // Looks a resource up. RT_ICON finds what RT_GROUP_ICON finds and RT_CURSOR what RT_GROUP_CURSOR finds (an
  // icon or cursor is one resource here, its file). Null when absent.
  const Resource* Find(const ResourceId& type, const ResourceId& name) const;
  // The text of string `id` (Windows-1250 bytes), or null when the table has no such string.
  const std::string* String(std::uint16_t id) const;
  const DialogTemplate* Dialog(const ResourceId& name) const;
  const MenuTemplate* Menu(const ResourceId& name) const;
  const ImageResource* Image(ImageKind kind, const ResourceId& name) const;

  // Whether the library has any resource of the type (with the same aliases as Find).
  bool HasType(const ResourceId& type) const;
  // The names of the resources of exactly that type (no aliases): names first, in their order, then numbers from
  // the lowest.
  std::vector<ResourceId> NamesOf(const ResourceId& type) const;

  // Checked conversions of pointers this library handed out: the record `p` points at when it is one of this
  // library's (a Resource, an ImageResource, a MenuTemplate), else null. They never dereference a foreign `p`.
  const Resource* ResourceAt(const void* p) const;
  const ImageResource* ImageAt(const void* p) const;
  const MenuTemplate* MenuAt(const void* p) const;

  std::size_t resourceCount() const { return resources_.size(); }
  std::size_t stringCount() const { return strings_.size(); }

  // Building (the script parser). Add fails (returns false) when the type and name are taken; AddString when
  // the id is taken. Finish builds the string blocks and the pointer index; call it once, last.
  bool Add(Resource resource);
  bool AddString(std::uint16_t id, std::string text);
  void Finish();

 private:
  std::map<std::pair<ResourceId, ResourceId>, Resource> resources_;
  std::map<std::uint16_t, std::string> strings_;
  enum class Record : std::uint8_t { Resource, Dialog, Menu, Image };
  const void* At(const void* p, Record kind) const;

  std::unordered_map<const void*, Record> handedOut_;
};

}  // namespace qor::res
