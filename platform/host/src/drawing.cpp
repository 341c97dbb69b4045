/*
 * Holds a drawing's entities, blocks, name tables and handles as lists of DXF groups, and can take
 * changes back to a mark. An entity keeps its groups in compact form and builds a linked resbuf
 * chain when a caller asks for one. Adding checks the handles first, then enters them in the
 * handle table, then creates the layers and applications the groups name. Removing leaves an empty
 * slot, closed when the list is next read or rolled back. places_ runs parallel to entities_ with
 * ascending numbers, by which RollBack tells what was added since the mark and where a removed
 * entity belongs.
 */
#include "host/drawing.h"

#include <algorithm>
#include <cstring>

#include "dxf_numbers.h"
#include "host_api/text_letters.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;  // BuildResbufs lists that end at -9

// An entry whose name is known is overwritten in its slot, so the positions held in the index stay
// right.
void PutEntry(std::vector<TableEntry>& table, NameIndex& index, TableEntry entry) {
  if (auto found = index.find(std::string_view(entry.name)); found != index.end()) {
    table[found->second] = std::move(entry);
    return;
  }
  // The index comes first: table.size() is then the position the entry is about to get, and its
  // name has not been moved away yet.
  index.emplace(entry.name, table.size());
  table.push_back(std::move(entry));
}

// The pointer leads into the vector, so a later PutEntry that grows the table can leave it
// dangling.
const TableEntry* FindEntry(const std::vector<TableEntry>& table, const NameIndex& index, std::string_view name) {
  auto found = index.find(name);
  return found == index.end() ? nullptr : &table[found->second];
}

void Index(const std::vector<TableEntry>& table, NameIndex& index) {
  index.clear();
  for (std::size_t i = 0; i < table.size(); ++i) index.emplace(table[i].name, i);
}

// Calls `visit` with the handle of each record of the chain (group 5 of each group-0 node), in order; 0 for a
// record without a valid one.
template <typename Visit>
void ForEachRecordHandle(const resbuf_16* chain, Visit visit) {
  const resbuf_16* node = chain;
  while (node != nullptr && node->code != 0) node = node->next;
  // The node stands on a group 0 here; the inner loop stops at the next one or at the end, so one
  // pass covers the whole chain.
  while (node != nullptr) {
    const resbuf_16* handle = nullptr;
    for (node = node->next; node != nullptr && node->code != 0; node = node->next) {
      if (handle == nullptr && node->code == 5) handle = node;
    }
    visit(handle != nullptr ? ParseHandle(TextOf(handle)).value_or(0) : Handle{0});
  }
}

template <typename Visit>
void ForEachRecordHandle(const CompactChain& records, Visit visit) {
  const std::size_t count = records.size();
  std::size_t node = 0;
  while (node < count && records.code(node) != 0) ++node;
  while (node < count) {
    // The value count means that no handle was found, as null does for the linked chain; the first
    // group 5 of a record wins.
    std::size_t handle = count;
    for (++node; node < count && records.code(node) != 0; ++node) {
      if (handle == count && records.code(node) == 5) handle = node;
    }
    visit(handle != count ? ParseHandle(records.text(handle)).value_or(0) : Handle{0});
  }
}

// Calls `visit` with the handle of each record of the entity, as the function above does for its records. An
// entity of one record has its handle read already: it is not read again.
template <typename Visit>
void ForEachRecordHandle(const Entity& entity, Visit visit) {
  const CompactChain& records = entity.records();
  const std::size_t count = records.size();
  bool oneRecord = count > 0 && records.code(0) == 0;
  // One record means that group 0 stands at the front and nowhere else; a second one, such as a
  // vertex after its polyline, sends the entity to the full walk.
  for (std::size_t node = 1; oneRecord && node < count; ++node) oneRecord = records.code(node) != 0;
  if (oneRecord)
    visit(entity.handle());
  else
    ForEachRecordHandle(records, visit);
}

}  // namespace

// --- Entity ---

Entity::Entity(Chain records) : Entity(CompactChain(records.get())) {}
Entity::Entity(PackedChain records) : Entity(CompactChain(records.get())) {}
// The handle is parsed once, from the first record. Text that is no valid handle gives 0, and
// HandlesFree later refuses such an entity.
Entity::Entity(CompactChain records) : records_(std::move(records)), handle_(0) {
  if (!records_.empty()) handle_ = ParseHandle(records_.text(records_.FindInRecord(0, 5))).value_or(0);
}
// The built chain is not copied: it has one owner that frees it, and the copy builds its own when
// asked.
Entity::Entity(const Entity& other) : records_(other.records_), handle_(other.handle_) {}
Entity& Entity::operator=(const Entity& other) {
  if (this != &other) {
    records_ = other.records_;
    handle_ = other.handle_;
    // The chain was built from the old records; kept, it would go on being returned by chain() for
    // the new ones.
    DropChain();
  }
  return *this;
}
// Moving and destroying an entity are never concurrent with other calls on it: plain loads and stores do.
Entity::Entity(Entity&& other) noexcept
    : records_(std::move(other.records_)), handle_(other.handle_), chain_(other.TakeChain()) {}
Entity& Entity::operator=(Entity&& other) noexcept {
  if (this != &other) {
    records_ = std::move(other.records_);
    handle_ = other.handle_;
    DropChain();
    // The chain already built is handed over, and TakeChain clears the other entity's pointer so
    // that one destructor frees it.
    chain_.store(other.TakeChain(), std::memory_order_relaxed);
  }
  return *this;
}
Entity::~Entity() { DropChain(); }

// Passes ownership to the caller, who must store the pointer or free it.
resbuf_16* Entity::TakeChain() {
  resbuf_16* chain = chain_.load(std::memory_order_relaxed);
  chain_.store(nullptr, std::memory_order_relaxed);
  return chain;
}

// A single free of the head node releases the chain, and free accepts null when none was built.
void Entity::DropChain() { std::free(TakeChain()); }

// Builds the chain on the first call and keeps it for later ones, also when several threads ask at
// once. The entity owns the result: assigning to the entity or destroying it ends the pointer's
// life.
const resbuf_16* Entity::chain() const {
  // The acquire pairs with the release in the exchange below, so a thread that sees the pointer
  // also sees the nodes filled in.
  resbuf_16* chain = chain_.load(std::memory_order_acquire);
  if (chain != nullptr || records_.empty()) return chain;
  PackedChain built = records_.Unpack();
  // Another thread may have built it meanwhile: the first one kept stays.
  if (chain_.compare_exchange_strong(chain, const_cast<resbuf_16*>(built.get()), std::memory_order_acq_rel)) {
    return built.release();
  }
  // The failed exchange has loaded the winner's pointer into chain, and built frees this thread's
  // own copy on return.
  return chain;
}

// Uses the chain if one is built, else unpacks into the caller's vector without keeping anything
// in the entity. The result may therefore point into scratch and lasts only while that is left
// unchanged.
const resbuf_16* Entity::chainFor(std::vector<resbuf_16>& scratch) const {
  if (const resbuf_16* chain = chain_.load(std::memory_order_acquire)) return chain;
  records_.UnpackInto(scratch);
  return scratch.empty() ? nullptr : scratch.data();
}

std::string_view Entity::type() const {
  return !records_.empty() && records_.code(0) == 0 ? records_.text(0) : std::string_view();
}

// FindInRecord answers size() when the group is missing; an entity without group 8 lies on layer
// "0".
std::string_view Entity::layer() const {
  if (records_.empty()) return "0";
  const std::size_t node = records_.FindInRecord(0, 8);
  return node != records_.size() ? records_.text(node) : std::string_view("0");
}

// Drops the zeros that RecordHandlesOf keeps, so the result can be shorter than the number of
// records.
std::vector<Handle> Entity::RecordHandles() const {
  std::vector<Handle> handles = RecordHandlesOf(records_);
  handles.erase(std::remove(handles.begin(), handles.end(), Handle{0}), handles.end());
  return handles;
}

// Gives one element per record, in order, with 0 for a record that has no valid handle.
std::vector<Handle> RecordHandlesOf(const CompactChain& records) {
  std::vector<Handle> handles;
  ForEachRecordHandle(records, [&](Handle handle) { handles.push_back(handle); });
  return handles;
}

std::vector<Handle> RecordHandlesOf(const resbuf_16* chain) {
  std::vector<Handle> handles;
  ForEachRecordHandle(chain, [&](Handle handle) { handles.push_back(handle); });
  return handles;
}

// --- FileGroups ---

namespace {
// The head is 2 + 4 = 6 bytes, summed by hand because a struct of the two fields would usually be
// padded to 8.
constexpr std::size_t kGroupHead = sizeof(std::int16_t) + sizeof(std::uint32_t);
}

// Packs a group as code, length and text with nothing between: code 8 with "WALL" takes 6 + 4 = 10
// bytes. The code must fit in 16 bits and the length in 32.
void FileGroups::Append(int code, std::string_view value) {
  const auto small = static_cast<std::int16_t>(code);
  const auto length = static_cast<std::uint32_t>(value.size());
  char head[kGroupHead];
  std::memcpy(head, &small, sizeof small);
  std::memcpy(head + sizeof small, &length, sizeof length);
  bytes_.append(head, kGroupHead);
  bytes_.append(value);
}

// Heads can start at odd offsets, so the fields are read with memcpy. The value is a view into the
// buffer, and a later Append may move it.
FileGroups::Group FileGroups::Iterator::operator*() const {
  std::int16_t code = 0;
  std::uint32_t length = 0;
  std::memcpy(&code, bytes_->data() + at_, sizeof code);
  std::memcpy(&length, bytes_->data() + at_ + sizeof code, sizeof length);
  return {code, std::string_view(bytes_->data() + at_ + kGroupHead, length)};
}

// Steps over head and text: from offset 0, a group holding "WALL" leads to offset 10. It must not
// be called at the end, where there is no length to read.
FileGroups::Iterator& FileGroups::Iterator::operator++() {
  std::uint32_t length = 0;
  std::memcpy(&length, bytes_->data() + at_ + sizeof(std::int16_t), sizeof length);
  at_ += kGroupHead + length;
  return *this;
}

// Copies the bytes from one group start up to another. Both iterators must belong to this object,
// with from not after to, since the difference is unsigned.
FileGroups FileGroups::Slice(const Iterator& from, const Iterator& to) const {
  FileGroups slice;
  slice.bytes_.assign(bytes_, from.offset(), to.offset() - from.offset());
  return slice;
}

// Starts behind the group that record stands on and stops at the next group 0, so the search stays
// in one record. The iterator must not be end(), as it is advanced before the first test.
std::optional<std::string_view> FileGroups::FindInRecord(const Iterator& record, int code) const {
  Iterator at = record;
  for (++at; at != end(); ++at) {
    Group group = *at;
    if (group.code == 0) break;
    if (group.code == code) return group.value;
  }
  return std::nullopt;
}

// --- TableEntry and Block ---

TableEntry::TableEntry(std::string name, Chain groups) : name(std::move(name)), groups(std::move(groups)) {}
// An entry owns its chain, so a copy gets a chain of its own.
TableEntry::TableEntry(const TableEntry& other)
    : name(other.name), groups(CopyChain(other.groups.get())), source(other.source) {}
TableEntry& TableEntry::operator=(const TableEntry& other) {
  if (this != &other) {
    name = other.name;
    groups = CopyChain(other.groups.get());
    source = other.source;
  }
  return *this;
}

TableEntry MakeLayerEntry(std::string_view name) {
  std::string text(name);
  // A layer with flags 0, colour 7 and linetype Continuous. The name is read through text.c_str()
  // here, so text may be moved only on the next line.
  Chain groups(BuildResbufs(&kListMode, 2, text.c_str(), 70, 0, 62, 7, 6, "Continuous", -9));
  return TableEntry(std::move(text), std::move(groups));
}

Block::Block(Chain begin, Chain end) : begin(begin.get()), end(end.get()) {}
Block::Block(PackedChain begin, PackedChain end) : begin(std::move(begin)), end(std::move(end)) {}
Block::Block(const Block& other)
    : begin(other.begin.get()), end(other.end.get()), entities(other.entities), record(other.record) {}
Block& Block::operator=(const Block& other) {
  if (this != &other) {
    begin = PackedChain(other.begin.get());
    end = PackedChain(other.end.get());
    entities = other.entities;
    record = other.record;
  }
  return *this;
}

// A view into the begin record, good as long as that chain is.
std::string_view Block::name() const { return TextOf(FindInRecord(begin.get(), 2)); }

Point3 Block::base() const {
  const resbuf_16* node = FindInRecord(begin.get(), 10);
  if (node == nullptr) return {};
  return {node->value.point[0], node->value.point[1], node->value.point[2]};
}

Handle Block::handle() const { return ParseHandle(TextOf(FindInRecord(begin.get(), 5))).value_or(0); }

// --- Name indexes ---

std::size_t NoCaseHash::operator()(std::string_view name) const { return host_api::HashNameInAnyCase(name); }

// Must agree with NoCaseHash: two names equal here need the same hash, or lookups miss.
bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return host_api::SameNameInAnyCase(a, b);
}

// --- Drawing ---

Drawing::Drawing() {
  EnsureLayer("0");
  for (const char* app : {"ACAD", "QOR_DATA", "QOR_INSPT"}) RegisterApp(app);
  modelSpaceRecord_ = NewHandle();
  paperSpaceRecord_ = NewHandle();
  // The layout records hold their handles as kNotAnEntity, so FindEntity returns null for them.
  handles_.Insert(modelSpaceRecord_, kNotAnEntity);
  handles_.Insert(paperSpaceRecord_, kNotAnEntity);
}

// Accepts two different nonzero handles that are free or already belong to the layout records, so
// passing the present pair again, or swapped, works. A refusal changes nothing.
bool Drawing::SetLayoutRecords(Handle modelSpace, Handle paperSpace) {
  auto usable = [&](Handle h) {
    return h != 0 && (h == modelSpaceRecord_ || h == paperSpaceRecord_ || !HandleInUse(h));
  };
  if (modelSpace == paperSpace || !usable(modelSpace) || !usable(paperSpace)) return false;
  // Both old handles go before the new ones come in; the other way round, a swap would erase what
  // it had just inserted.
  handles_.Erase(modelSpaceRecord_);
  handles_.Erase(paperSpaceRecord_);
  modelSpaceRecord_ = modelSpace;
  paperSpaceRecord_ = paperSpace;
  handles_.Insert(modelSpace, kNotAnEntity);
  handles_.Insert(paperSpace, kNotAnEntity);
  ReserveHandle(modelSpace);
  ReserveHandle(paperSpace);
  return true;
}

// Although const, this moves entities when there are gaps, so a pointer taken earlier from
// FindEntity may then show another entity.
const std::vector<Entity>& Drawing::entities() const {
  CloseGaps();
  return entities_;
}

// Finds an entity by the handle of its first record; the handle of a later record, such as a
// vertex, is stored as kNotAnEntity and gives null. Gaps need no closing here, since removal
// shifts no positions.
const Entity* Drawing::FindEntity(Handle handle) const {
  const std::size_t* position = handles_.Find(handle);
  return position != nullptr && *position != kNotAnEntity ? &entities_[*position] : nullptr;
}

// Slides the remaining entities forward in order, with their places: of A, gap, B, C, B goes to 1
// and C to 2, and the size becomes 3. The positions in the handle table are renewed at the end.
void Drawing::CloseGaps() const {
  if (gaps_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entities_.size(); ++i) {
    if (entities_[i].records().empty()) continue;
    // Before the first gap both positions are equal, and an entity must not be moved onto itself.
    if (kept != i) {
      entities_[kept] = std::move(entities_[i]);
      places_[kept] = places_[i];
    }
    ++kept;
  }
  entities_.resize(kept, Entity(Chain()));
  places_.resize(kept);
  gaps_ = 0;
  Reindex();
}

// Every entity's handle is tracked: only the positions change.
void Drawing::Reindex() const {
  for (std::size_t i = 0; i < entities_.size(); ++i) {
    if (entities_[i].records().empty()) continue;
    if (std::size_t* position = handles_.Find(entities_[i].handle())) *position = i;
  }
}

bool Drawing::HandlesFree(const Entity& entity) const {
  bool free = true;
  std::size_t count = 0;
  ForEachRecordHandle(entity, [&](Handle handle) {
    free = free && handle != 0 && !HandleInUse(handle);
    ++count;
  });
  // A single record cannot repeat a handle, so the sorted list is made only for two or more.
  if (!free || count < 2) return free;
  // A complex entity: no two of its records share a handle.
  std::vector<Handle> handles = RecordHandlesOf(entity.records());
  std::sort(handles.begin(), handles.end());
  return std::adjacent_find(handles.begin(), handles.end()) == handles.end();
}

void Drawing::Track(const resbuf_16* chain) {
  ForEachRecordHandle(chain, [&](Handle handle) {
    handles_.Insert(handle, kNotAnEntity);
    ReserveHandle(handle);
  });
}

void Drawing::Track(const Entity& entity, std::size_t position) {
  ForEachRecordHandle(entity, [&](Handle handle) {
    // Only the entity's own handle leads to its position; those of its other records are just
    // marked as taken.
    handles_.Insert(handle, handle == entity.handle() ? position : kNotAnEntity);
    ReserveHandle(handle);
  });
}

void Drawing::Untrack(const resbuf_16* chain) {
  ForEachRecordHandle(chain, [&](Handle handle) { handles_.Erase(handle); });
}

void Drawing::Untrack(const Entity& entity) {
  ForEachRecordHandle(entity, [&](Handle handle) { handles_.Erase(handle); });
}

// Group 8 names a layer and 1001 an application of extended data. The walk covers the later
// records too, whose layers may differ from the first one's.
void Drawing::NoteReferences(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 8) EnsureLayer(TextOf(node));
    if (node->code == 1001) RegisterApp(TextOf(node));
  }
}

void Drawing::NoteReferences(const CompactChain& records) {
  for (std::size_t node = 0; node < records.size(); ++node) {
    if (records.code(node) == 8) EnsureLayer(records.text(node));
    if (records.code(node) == 1001) RegisterApp(records.text(node));
  }
}

void Drawing::ReserveEntities(std::size_t count) {
  entities_.reserve(entities_.size() + count);
  places_.reserve(places_.size() + count);
  // Counts one handle per entity; entities of several records need more, and the table then grows
  // as they come.
  handles_.Reserve(handles_.size() + count);
}

bool Drawing::AddEntity(Entity entity) {
  // An entity without groups is refused because empty records are the sign of a gap. Both tests
  // come before any change, so a refusal leaves the drawing as it was.
  if (entity.records().empty() || !HandlesFree(entity)) return false;
  // Before the push, entities_.size() is the position the entity will get.
  Track(entity, entities_.size());
  NoteReferences(entity.records());
  entities_.push_back(std::move(entity));
  // Place numbers are not reused, even after a rollback, which keeps places_ ascending for the
  // binary search in RollBack.
  places_.push_back(nextPlace_++);
  return true;
}

bool Drawing::RemoveEntity(Handle handle) {
  const std::size_t* found = handles_.Find(handle);
  if (found == nullptr || *found == kNotAnEntity) return false;
  // Copied out because found points into the handle table, from which Untrack is about to erase.
  const std::size_t position = *found;
  Entity& entity = entities_[position];
  ForEachRecordHandle(entity, [&](Handle record) { givenUp_.push_back(record); });
  Untrack(entity);
  // Only an entity older than the mark is kept for RollBack; one added since would be dropped
  // there anyway. It is moved out after Untrack, which still reads its records.
  if (mark_ && places_[position] < mark_->firstAdded) {
    mark_->removed.emplace_back(places_[position], std::move(entity));
  }
  // The empty slot keeps the positions of the entities behind it valid, so many removals cost one
  // pass in CloseGaps.
  entity = Entity(Chain());
  ++gaps_;
  return true;
}

// --- Marks ---

Drawing::Settings Drawing::CurrentSettings() const {
  // The values must follow the order in which Settings takes them.
  return Settings{layers_,        linetypes_,   textStyles_, appIds_,         handleSpace_, modelSpaceRecord_,
                  paperSpaceRecord_, currentLayer_, textStyle_,  unitsPerMetre_, drawingScale_};
}

// A second call while a mark stands does nothing. With nextPlace_ at 40, entities with places from
// 40 up count as added since. Blocks are not copied here; AddBlock does that before its first
// change.
void Drawing::Mark() {
  if (mark_) return;
  mark_ = MarkLog{};  // assigned: clang cannot emplace the nested record into the optional the class declares
  mark_->firstAdded = nextPlace_;
  mark_->settings = CurrentSettings();
}

void Drawing::TrackBlocks() {
  for (const Block& block : blocks_) {
    Track(block.begin.get());
    Track(block.end.get());
    for (const Entity& e : block.entities) Track(e);
    if (block.record != 0) handles_.Insert(block.record, kNotAnEntity);
  }
}

// Reads the handles from blocks_ itself, so it must run before the blocks are replaced.
void Drawing::UntrackBlocks() {
  for (const Block& block : blocks_) {
    Untrack(block.begin.get());
    Untrack(block.end.get());
    for (const Entity& e : block.entities) Untrack(e);
    if (block.record != 0) handles_.Erase(block.record);
  }
}

// Restores entities, then blocks, then tables and settings. The mark stays set, so later changes
// can be rolled back as well.
void Drawing::RollBack() {
  if (!mark_) return;
  MarkLog& log = *mark_;
  // Closing the gaps first leaves no place in places_ that is also in the log of removed entities.
  CloseGaps();
  // The entities added since the mark lie at the end, in the order they were added.
  const auto added = std::lower_bound(places_.begin(), places_.end(), log.firstAdded);
  const std::size_t keep = static_cast<std::size_t>(added - places_.begin());
  for (std::size_t i = keep; i < entities_.size(); ++i) Untrack(entities_[i]);
  entities_.resize(keep, Entity(Chain()));
  places_.resize(keep);
  // The entities taken out go back to their places.
  std::sort(log.removed.begin(), log.removed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Merges two lists sorted by place: kept 1, 2, 5 and removed 3, 4 give 1, 2, 3, 4, 5.
  std::vector<Entity> merged;
  std::vector<std::uint64_t> places;
  merged.reserve(entities_.size() + log.removed.size());
  places.reserve(merged.capacity());
  std::size_t kept = 0;
  for (auto& [place, entity] : log.removed) {
    for (; kept < entities_.size() && places_[kept] < place; ++kept) {
      merged.push_back(std::move(entities_[kept]));
      places.push_back(places_[kept]);
    }
    // Puts the handles back in the table; the position comes from Reindex after the merge, which
    // needs them to be there.
    Track(entity);
    merged.push_back(std::move(entity));
    places.push_back(place);
  }
  for (; kept < entities_.size(); ++kept) {
    merged.push_back(std::move(entities_[kept]));
    places.push_back(places_[kept]);
  }
  entities_ = std::move(merged);
  places_ = std::move(places);
  log.removed.clear();
  Reindex();
  if (log.blocks) {
    UntrackBlocks();
    blocks_ = std::move(*log.blocks);
    log.blocks.reset();
    TrackBlocks();
    IndexBlocks();
    // Names passed over since the mark may be free again, so the search starts anew.
    freeNameFrom_ = 1;
  }
  // The settings are copied out and not moved, so that another rollback to the same mark finds
  // them.
  Settings& was = log.settings;
  handles_.Erase(modelSpaceRecord_);
  handles_.Erase(paperSpaceRecord_);
  handles_.Insert(was.modelSpaceRecord, kNotAnEntity);
  handles_.Insert(was.paperSpaceRecord, kNotAnEntity);
  layers_ = was.layers;
  // The remembered layer may be gone from the restored table, and EnsureLayer would then skip
  // creating it.
  lastLayer_.clear();
  linetypes_ = was.linetypes;
  textStyles_ = was.textStyles;
  appIds_ = was.appIds;
  IndexTables();
  // Set after the Track calls above, because these reserve handles in the present handle space.
  handleSpace_ = was.handleSpace;
  modelSpaceRecord_ = was.modelSpaceRecord;
  paperSpaceRecord_ = was.paperSpaceRecord;
  currentLayer_ = was.currentLayer;
  textStyle_ = was.textStyle;
  unitsPerMetre_ = was.unitsPerMetre;
  drawingScale_ = was.drawingScale;
  // nextPlace_ is not turned back, so the border between old and added entities moves up to it.
  log.firstAdded = nextPlace_;
}

const Block* Drawing::FindBlock(std::string_view name) const {
  const auto found = blockIndex_.find(host_api::FoldedName(name));
  return found == blockIndex_.end() ? nullptr : &blocks_[found->second];
}

// Remembers the number reached for the last prefix. With X1 and X2 taken it gives X3, and gives X3
// again until a block of that name is added; the next search then starts at 3, not 1. Another
// prefix starts from 1.
std::string Drawing::FreeBlockName(std::string_view prefix) const {
  if (prefix != freeNamePrefix_) {
    freeNamePrefix_ = prefix;
    freeNameFrom_ = 1;
  }
  std::string name;
  for (;; ++freeNameFrom_) {
    name = freeNamePrefix_ + std::to_string(freeNameFrom_);
    if (FindBlock(name) == nullptr) return name;
  }
}

void Drawing::IndexBlocks() {
  blockIndex_.clear();
  for (std::size_t i = 0; i < blocks_.size(); ++i) blockIndex_.emplace(host_api::FoldedName(blocks_[i].name()), i);
}

// Collects the old block's handles, checks the new ones, and only then changes the drawing, so a
// refusal leaves it untouched. A new definition may reuse handles of the block it replaces.
bool Drawing::AddBlock(Block block) {
  // A block of the same name gives up its handles first: the new definition replaces it.
  const auto indexed = blockIndex_.find(host_api::FoldedName(block.name()));
  auto old = indexed == blockIndex_.end() ? blocks_.end() : blocks_.begin() + static_cast<std::ptrdiff_t>(indexed->second);
  std::unordered_set<Handle> oldHandles;
  if (old != blocks_.end()) {
    auto collect = [&](const auto& records) {
      for (Handle h : RecordHandlesOf(records)) oldHandles.insert(h);
    };
    collect(old->begin.get());
    collect(old->end.get());
    for (const Entity& e : old->entities) collect(e.records());
    if (old->record != 0) oldHandles.insert(old->record);
  }
  if (block.name().empty()) return false;
  // The handles of the new block's records, in one sorted list: none may be 0, used twice or in use outside the
  // block it replaces.
  std::vector<Handle> fresh;
  const auto take = [&fresh](Handle handle) { fresh.push_back(handle); };
  ForEachRecordHandle(block.begin.get(), take);
  ForEachRecordHandle(block.end.get(), take);
  for (const Entity& e : block.entities) ForEachRecordHandle(e, take);
  for (Handle handle : fresh) {
    if (handle == 0 || (HandleInUse(handle) && oldHandles.count(handle) == 0)) return false;
  }
  std::sort(fresh.begin(), fresh.end());
  if (std::adjacent_find(fresh.begin(), fresh.end()) != fresh.end()) return false;
  // An unsuitable block record does not refuse the block: it is replaced below by the old record
  // or a new handle.
  bool recordFree = block.record != 0 && !std::binary_search(fresh.begin(), fresh.end(), block.record) &&
                    (!HandleInUse(block.record) || oldHandles.count(block.record) != 0);
  // The blocks are saved once per mark, just before the first change, so a mark without block
  // changes costs no copy.
  if (mark_ && !mark_->blocks) mark_->blocks = blocks_;
  for (Handle h : oldHandles) handles_.Erase(h);
  if (old != blocks_.end()) {
    for (const Entity& e : old->entities) ForEachRecordHandle(e, [&](Handle record) { givenUp_.push_back(record); });
  }
  // Kept in a variable because the iterator old is no longer valid after the erase.
  const bool replaced = old != blocks_.end();
  // A block defined again keeps its block record (the file's pointers to it stay good), unless it names another.
  const Handle oldRecord = replaced ? old->record : 0;
  if (replaced) blocks_.erase(old);
  if (!recordFree) {
    // The new definition may have used the old record's handle for one of its own records.
    const bool oldFree = oldRecord != 0 && !std::binary_search(fresh.begin(), fresh.end(), oldRecord);
    block.record = oldFree ? oldRecord : NewHandle();
  }
  handles_.Insert(block.record, kNotAnEntity);
  ReserveHandle(block.record);
  Track(block.begin.get());
  Track(block.end.get());
  NoteReferences(block.begin.get());
  for (const Entity& e : block.entities) {
    Track(e);
    NoteReferences(e.records());
  }
  blocks_.push_back(std::move(block));
  // Erasing shifted the blocks behind the old one, so their positions must be indexed again; a
  // plain addition needs one new entry.
  if (replaced) {
    IndexBlocks();
  } else {
    blockIndex_.emplace(host_api::FoldedName(blocks_.back().name()), blocks_.size() - 1);
  }
  return true;
}

void Drawing::IndexTables() {
  Index(layers_, layerIndex_);
  Index(linetypes_, linetypeIndex_);
  Index(textStyles_, textStyleIndex_);
  appIndex_.clear();
  for (std::size_t i = 0; i < appIds_.size(); ++i) appIndex_.emplace(appIds_[i], i);
}

const TableEntry* Drawing::FindLayer(std::string_view name) const { return FindEntry(layers_, layerIndex_, name); }
const TableEntry* Drawing::FindLinetype(std::string_view name) const {
  return FindEntry(linetypes_, linetypeIndex_, name);
}
const TableEntry* Drawing::FindTextStyle(std::string_view name) const {
  return FindEntry(textStyles_, textStyleIndex_, name);
}

// Entities often come in runs on one layer, and comparing with the last name spares a lookup for
// each. RollBack must clear that name when it replaces the table.
void Drawing::EnsureLayer(std::string_view name) {
  if (name.empty() || name == lastLayer_) return;
  if (!HasLayer(name)) PutEntry(layers_, layerIndex_, MakeLayerEntry(name));
  lastLayer_ = name;
}

void Drawing::PutLayer(TableEntry entry) { PutEntry(layers_, layerIndex_, std::move(entry)); }
void Drawing::PutLinetype(TableEntry entry) { PutEntry(linetypes_, linetypeIndex_, std::move(entry)); }
void Drawing::PutTextStyle(TableEntry entry) { PutEntry(textStyles_, textStyleIndex_, std::move(entry)); }

void Drawing::RegisterApp(std::string_view name) {
  if (name.empty() || appIndex_.find(name) != appIndex_.end()) return;
  // Indexed before the name is appended, while appIds_.size() is still its position.
  appIndex_.emplace(name, appIds_.size());
  appIds_.emplace_back(name);
}

Handle Drawing::NewHandle() {
  return handleSpace_.Take([this](Handle handle) { return HandleInUse(handle); });
}

// Lets the caller rule out handles the drawing does not hold yet. The function must not be empty,
// as it is called for handles the drawing finds free.
Handle Drawing::NewHandle(const std::function<bool(Handle)>& alsoInUse) {
  return handleSpace_.Take([&](Handle handle) { return HandleInUse(handle) || alsoInUse(handle); });
}

void Drawing::ReserveHandle(Handle handle) {
  // Once the top is reached, a handle reserved is held unless a record has it (which keeps it taken).
  if (handleSpace_.topReached() && HandleInUse(handle)) return;
  handleSpace_.Reserve(handle);
}

void Drawing::SetCurrentLayer(std::string_view name) {
  currentLayer_ = name;
  EnsureLayer(name);
}

// A value for which InsUnits gives 0 is refused, and the units stay as they were.
bool Drawing::SetUnitsPerMetre(double units) {
  if (dxf::InsUnits(units) == 0) return false;
  unitsPerMetre_ = units;
  return true;
}

}  // namespace qor::host
