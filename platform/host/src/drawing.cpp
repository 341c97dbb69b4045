#include "host/drawing.h"

#include <algorithm>

#include "win/codepage.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;  // BuildResbufs lists that end at -9

template <typename Entries>
auto FindNamed(Entries& entries, std::string_view name) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const auto& entry) { return win::EqualNoCase(entry.name, name); });
}

void PutEntry(std::vector<TableEntry>& table, TableEntry entry) {
  auto it = FindNamed(table, entry.name);
  if (it != table.end())
    *it = std::move(entry);
  else
    table.push_back(std::move(entry));
}

}  // namespace

// --- Entity ---

Entity::Entity(Chain records) : chain_(std::move(records)) {}
Entity::Entity(const Entity& other) : chain_(CopyChain(other.chain_.get())) {}
Entity& Entity::operator=(const Entity& other) {
  if (this != &other) chain_ = CopyChain(other.chain_.get());
  return *this;
}

Handle Entity::handle() const { return ParseHandle(TextOf(FindInRecord(chain_.get(), 5))).value_or(0); }

std::string_view Entity::type() const { return RecordType(chain_.get()); }

std::string_view Entity::layer() const {
  const resbuf_16* node = FindInRecord(chain_.get(), 8);
  return node != nullptr ? TextOf(node) : std::string_view("0");
}

std::vector<Handle> Entity::RecordHandles() const {
  std::vector<Handle> handles = RecordHandlesOf(chain_.get());
  handles.erase(std::remove(handles.begin(), handles.end(), Handle{0}), handles.end());
  return handles;
}

std::vector<Handle> RecordHandlesOf(const resbuf_16* chain) {
  std::vector<Handle> handles;
  for (const resbuf_16* record : Records(chain)) {
    handles.push_back(ParseHandle(TextOf(FindInRecord(record, 5))).value_or(0));
  }
  return handles;
}

// --- TableEntry and Block ---

TableEntry::TableEntry(std::string name, Chain groups) : name(std::move(name)), groups(std::move(groups)) {}
TableEntry::TableEntry(const TableEntry& other) : name(other.name), groups(CopyChain(other.groups.get())) {}
TableEntry& TableEntry::operator=(const TableEntry& other) {
  if (this != &other) {
    name = other.name;
    groups = CopyChain(other.groups.get());
  }
  return *this;
}

TableEntry MakeLayerEntry(std::string_view name) {
  std::string text(name);
  Chain groups(BuildResbufs(&kListMode, 2, text.c_str(), 70, 0, 62, 7, 6, "Continuous", -9));
  return TableEntry(std::move(text), std::move(groups));
}

Block::Block(Chain begin, Chain end) : begin(std::move(begin)), end(std::move(end)) {}
Block::Block(const Block& other)
    : begin(CopyChain(other.begin.get())),
      end(CopyChain(other.end.get())),
      entities(other.entities),
      record(other.record) {}
Block& Block::operator=(const Block& other) {
  if (this != &other) {
    begin = CopyChain(other.begin.get());
    end = CopyChain(other.end.get());
    entities = other.entities;
    record = other.record;
  }
  return *this;
}

std::string_view Block::name() const { return TextOf(FindInRecord(begin.get(), 2)); }

Point3 Block::base() const {
  const resbuf_16* node = FindInRecord(begin.get(), 10);
  if (node == nullptr) return {};
  return {node->value.point[0], node->value.point[1], node->value.point[2]};
}

Handle Block::handle() const { return ParseHandle(TextOf(FindInRecord(begin.get(), 5))).value_or(0); }

// --- Drawing ---

Drawing::Drawing() {
  layers_.push_back(MakeLayerEntry("0"));
  appIds_ = {"ACAD", "QOR_DATA", "QOR_INSPT"};
  modelSpaceRecord_ = NewHandle();
  paperSpaceRecord_ = NewHandle();
  handles_.insert(modelSpaceRecord_);
  handles_.insert(paperSpaceRecord_);
}

bool Drawing::SetLayoutRecords(Handle modelSpace, Handle paperSpace) {
  auto usable = [&](Handle h) {
    return h != 0 && (h == modelSpaceRecord_ || h == paperSpaceRecord_ || !HandleInUse(h));
  };
  if (modelSpace == paperSpace || !usable(modelSpace) || !usable(paperSpace)) return false;
  handles_.erase(modelSpaceRecord_);
  handles_.erase(paperSpaceRecord_);
  modelSpaceRecord_ = modelSpace;
  paperSpaceRecord_ = paperSpace;
  handles_.insert(modelSpace);
  handles_.insert(paperSpace);
  ReserveHandle(modelSpace);
  ReserveHandle(paperSpace);
  return true;
}

const Entity* Drawing::FindEntity(Handle handle) const {
  for (const Entity& entity : entities_) {
    if (entity.handle() == handle) return &entity;
  }
  return nullptr;
}

bool Drawing::HandlesFree(const resbuf_16* chain, std::unordered_set<Handle>& seen) const {
  for (Handle handle : RecordHandlesOf(chain)) {
    if (handle == 0 || HandleInUse(handle) || !seen.insert(handle).second) return false;
  }
  return true;
}

void Drawing::Track(const resbuf_16* chain) {
  for (Handle handle : RecordHandlesOf(chain)) {
    handles_.insert(handle);
    ReserveHandle(handle);
  }
}

void Drawing::Untrack(const resbuf_16* chain) {
  for (Handle handle : RecordHandlesOf(chain)) handles_.erase(handle);
}

void Drawing::NoteReferences(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 8) EnsureLayer(TextOf(node));
    if (node->code == 1001) RegisterApp(TextOf(node));
  }
}

bool Drawing::AddEntity(Entity entity) {
  if (entity.chain() == nullptr) return false;
  std::unordered_set<Handle> seen;
  if (!HandlesFree(entity.chain(), seen)) return false;
  Track(entity.chain());
  NoteReferences(entity.chain());
  entities_.push_back(std::move(entity));
  return true;
}

bool Drawing::RemoveEntity(Handle handle) {
  auto it =
      std::find_if(entities_.begin(), entities_.end(), [&](const Entity& entity) { return entity.handle() == handle; });
  if (it == entities_.end()) return false;
  Untrack(it->chain());
  entities_.erase(it);
  return true;
}

const Block* Drawing::FindBlock(std::string_view name) const {
  for (const Block& block : blocks_) {
    if (win::EqualNoCase(block.name(), name)) return &block;
  }
  return nullptr;
}

bool Drawing::AddBlock(Block block) {
  // A block of the same name gives up its handles first: the new definition replaces it.
  auto old = std::find_if(blocks_.begin(), blocks_.end(),
                          [&](const Block& b) { return win::EqualNoCase(b.name(), block.name()); });
  std::unordered_set<Handle> oldHandles;
  if (old != blocks_.end()) {
    auto collect = [&](const resbuf_16* chain) {
      for (Handle h : RecordHandlesOf(chain)) oldHandles.insert(h);
    };
    collect(old->begin.get());
    collect(old->end.get());
    for (const Entity& e : old->entities) collect(e.chain());
    if (old->record != 0) oldHandles.insert(old->record);
  }
  std::unordered_set<Handle> seen;
  auto free = [&](const resbuf_16* chain) {
    for (Handle handle : RecordHandlesOf(chain)) {
      if (handle == 0 || !seen.insert(handle).second) return false;
      if (HandleInUse(handle) && oldHandles.count(handle) == 0) return false;
    }
    return true;
  };
  if (block.name().empty() || !free(block.begin.get()) || !free(block.end.get())) return false;
  for (const Entity& e : block.entities) {
    if (!free(e.chain())) return false;
  }
  bool recordFree = block.record != 0 && seen.count(block.record) == 0 &&
                    (!HandleInUse(block.record) || oldHandles.count(block.record) != 0);
  for (Handle h : oldHandles) handles_.erase(h);
  if (old != blocks_.end()) blocks_.erase(old);
  if (!recordFree) block.record = NewHandle();
  handles_.insert(block.record);
  ReserveHandle(block.record);
  Track(block.begin.get());
  Track(block.end.get());
  NoteReferences(block.begin.get());
  for (const Entity& e : block.entities) {
    Track(e.chain());
    NoteReferences(e.chain());
  }
  blocks_.push_back(std::move(block));
  return true;
}

bool Drawing::HasLayer(std::string_view name) const { return FindNamed(layers_, name) != layers_.end(); }

void Drawing::EnsureLayer(std::string_view name) {
  if (!name.empty() && !HasLayer(name)) layers_.push_back(MakeLayerEntry(name));
}

void Drawing::PutLayer(TableEntry entry) { PutEntry(layers_, std::move(entry)); }
void Drawing::PutLinetype(TableEntry entry) { PutEntry(linetypes_, std::move(entry)); }
void Drawing::PutTextStyle(TableEntry entry) { PutEntry(textStyles_, std::move(entry)); }

void Drawing::RegisterApp(std::string_view name) {
  if (name.empty()) return;
  for (const std::string& app : appIds_) {
    if (win::EqualNoCase(app, name)) return;
  }
  appIds_.emplace_back(name);
}

Handle Drawing::NewHandle() {
  while (HandleInUse(nextHandle_)) ++nextHandle_;
  return nextHandle_++;
}

void Drawing::ReserveHandle(Handle handle) {
  if (handle >= nextHandle_) nextHandle_ = handle + 1;
}

void Drawing::SetCurrentLayer(std::string_view name) {
  currentLayer_ = name;
  EnsureLayer(name);
}

bool Drawing::SetUnitsPerMetre(int units) {
  if (units != 1 && units != 10 && units != 100 && units != 1000) return false;
  unitsPerMetre_ = units;
  return true;
}

}  // namespace qor::host
