/*
 * Keeps the resources by type and name and the strings by number, with pointer lookups that give
 * null when nothing matches. Add and AddString fill the library first; Finish then packs the
 * strings into block resources and records the address of each stored resource and of its dialog,
 * menu or image object. The lookups by address check a bare pointer against those records before
 * casting it, so they depend on Finish having run.
 */
#include "resources/resource_library.h"

#include "resources/code_page.h"

namespace qor::res {

// Only dialogs and menus are handed out as objects. An image falls through to its raw bytes,
// although it has an object too.
const void* Resource::data() const {
  if (const auto* d = std::get_if<DialogTemplate>(&object)) return d;
  if (const auto* m = std::get_if<MenuTemplate>(&object)) return m;
  // An empty resource still locks to a valid (unreadable) address, as a found resource must.
  return bytes.empty() ? static_cast<const void*>(this) : bytes.data();
}

// For a dialog or a menu this is the size of the C++ object that data points to, whatever number
// of controls or items it owns.
std::size_t Resource::size() const {
  if (std::holds_alternative<DialogTemplate>(object)) return sizeof(DialogTemplate);
  if (std::holds_alternative<MenuTemplate>(object)) return sizeof(MenuTemplate);
  return bytes.size();
}

const Resource* ResourceLibrary::Find(const ResourceId& type, const ResourceId& name) const {
  auto it = resources_.find({type, name});
  if (it != resources_.end()) return &it->second;
  // An icon or a cursor is one resource, its file, found under either type.
  if (type == TypeId(ResourceType::Icon)) return Find(TypeId(ResourceType::GroupIcon), name);
  // The retry asks for another type, so a miss under GroupCursor goes no further and reaches the
  // null return.
  if (type == TypeId(ResourceType::Cursor)) return Find(TypeId(ResourceType::GroupCursor), name);
  return nullptr;
}

const std::string* ResourceLibrary::String(std::uint16_t id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

const DialogTemplate* ResourceLibrary::Dialog(const ResourceId& name) const {
  const Resource* r = Find(TypeId(ResourceType::Dialog), name);
  // Null covers both a missing resource and an entry whose object is not a dialog template.
  return r ? std::get_if<DialogTemplate>(&r->object) : nullptr;
}

const MenuTemplate* ResourceLibrary::Menu(const ResourceId& name) const {
  const Resource* r = Find(TypeId(ResourceType::Menu), name);
  return r ? std::get_if<MenuTemplate>(&r->object) : nullptr;
}

const ImageResource* ResourceLibrary::Image(ImageKind kind, const ResourceId& name) const {
  ResourceType type = kind == ImageKind::Icon     ? ResourceType::GroupIcon
                      : kind == ImageKind::Cursor ? ResourceType::GroupCursor
                                                  : ResourceType::Bitmap;
  const Resource* r = Find(TypeId(type), name);
  return r ? std::get_if<ImageResource>(&r->object) : nullptr;
}

bool ResourceLibrary::HasType(const ResourceId& type) const {
  auto it = resources_.lower_bound({type, ResourceId::Number(0)});
  if (it != resources_.end() && it->first.first == type) return true;
  if (type == TypeId(ResourceType::Icon)) return HasType(TypeId(ResourceType::GroupIcon));
  if (type == TypeId(ResourceType::Cursor)) return HasType(TypeId(ResourceType::GroupCursor));
  return false;
}

std::vector<ResourceId> ResourceLibrary::NamesOf(const ResourceId& type) const {
  std::vector<ResourceId> names;
  // Names order before numbers, so the type's resources start at its lowest name.
  for (auto it = resources_.lower_bound({type, ResourceId::Name("")}); it != resources_.end() && it->first.first == type;
       ++it) {
    names.push_back(it->first.second);
  }
  return names;
}

const void* ResourceLibrary::At(const void* p, Record kind) const {
  auto it = handedOut_.find(p);
  // The pointer is only compared and not dereferenced, so an unknown address is harmless to ask
  // about. A known address asked for as another kind also gives null.
  return it != handedOut_.end() && it->second == kind ? p : nullptr;
}

const Resource* ResourceLibrary::ResourceAt(const void* p) const {
  return static_cast<const Resource*>(At(p, Record::Resource));
}

const ImageResource* ResourceLibrary::ImageAt(const void* p) const {
  return static_cast<const ImageResource*>(At(p, Record::Image));
}

const MenuTemplate* ResourceLibrary::MenuAt(const void* p) const {
  return static_cast<const MenuTemplate*>(At(p, Record::Menu));
}

bool ResourceLibrary::Add(Resource resource) {
  // The key is copied before the resource is moved from. When the key is already taken, emplace
  // keeps the first entry and the result is false.
  auto key = std::make_pair(resource.type, resource.name);
  return resources_.emplace(std::move(key), std::move(resource)).second;
}

bool ResourceLibrary::AddString(std::uint16_t id, std::string text) {
  return strings_.emplace(id, std::move(text)).second;
}

void ResourceLibrary::Finish() {
  // String blocks: strings 16(n-1) .. 16n-1 make block n, each a length word and the UTF-16 units.
  std::map<std::uint16_t, std::vector<const std::string*>> blocks;
  for (const auto& [id, text] : strings_) {
    // String 17 goes to block 17 / 16 + 1 = 2, at slot 17 % 16 = 1.
    auto& block = blocks[static_cast<std::uint16_t>(id / 16 + 1)];
    block.resize(16, nullptr);
    block[id % 16] = &text;
  }
  for (const auto& [number, block] : blocks) {
    Resource r;
    r.type = TypeId(ResourceType::String);
    r.name = ResourceId::Number(number);
    for (const std::string* text : block) {
      // An absent string still writes a zero length word, which keeps the later strings at their
      // positions. A block holding just "Hi" as string 17 takes 2 + 6 + 14 * 2 = 36 bytes.
      std::u16string units = text ? qor::res::ToUtf16(*text) : std::u16string();
      r.bytes.push_back(static_cast<std::uint8_t>(units.size() & 0xFF));
      r.bytes.push_back(static_cast<std::uint8_t>(units.size() >> 8));
      for (char16_t u : units) {
        r.bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        r.bytes.push_back(static_cast<std::uint8_t>(u >> 8));
      }
    }
    Add(std::move(r));
  }

  // The addresses are taken after the string blocks went in, so the blocks are covered too. A
  // resource added later stays unknown to At until Finish runs again.
  handedOut_.clear();
  for (const auto& [key, r] : resources_) {
    handedOut_.emplace(&r, Record::Resource);
    if (const auto* d = std::get_if<DialogTemplate>(&r.object)) handedOut_.emplace(d, Record::Dialog);
    if (const auto* m = std::get_if<MenuTemplate>(&r.object)) handedOut_.emplace(m, Record::Menu);
    if (const auto* i = std::get_if<ImageResource>(&r.object)) handedOut_.emplace(i, Record::Image);
  }
}

}  // namespace qor::res
