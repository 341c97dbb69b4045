// The drawing the host stand-in holds in memory: an ordered list of entities, each a result-buffer chain, the
// block table, the symbol tables the drawing keeps (layers, linetypes, text styles, registered applications) and
// the few drawing variables the system asks for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/angle_texts.h"
#include "host/chain.h"
#include "host/compact_chain.h"
#include "host/handle_table.h"
#include "host/packed_chain.h"
#include "host/point_forms.h"

namespace qor::host {

// One entity: a record, or the records of a complex entity (POLYLINE with its VERTEX records and SEQEND, INSERT
// with its ATTRIB records and SEQEND) as one chain. Every record carries its handle (group 5); the first record's
// handle names the entity. The records are held compactly and never change; the chain callers read is built from
// them when first asked for and kept with the entity.
class Entity {
 public:
  // Keeps the records (a copy; the chain is freed).
  explicit Entity(Chain records);
  explicit Entity(PackedChain records);
  explicit Entity(CompactChain records);
  // The same for records whose first record's handle the caller has read (it is not read again).
  Entity(CompactChain records, Handle handle) : records_(std::move(records)), handle_(handle) {}
  Entity(const Entity& other);
  Entity& operator=(const Entity& other);
  Entity(Entity&& other) noexcept;
  Entity& operator=(Entity&& other) noexcept;
  ~Entity();

  // The records as a chain, valid as long as the entity; null for an entity without records. Safe to call from
  // several threads at once.
  const resbuf_16* chain() const;
  // The records as a chain for one reading, without keeping it with the entity: the chain kept when one was built,
  // else one laid out in `scratch` (CompactChain::UnpackInto: valid as long as the entity and `scratch` do not
  // change). For a pass over every entity of a drawing that should leave no chain with each one.
  const resbuf_16* chainFor(std::vector<resbuf_16>& scratch) const;
  // The records as they are kept.
  const CompactChain& records() const { return records_; }
  // The handle of the first record, 0 when it has none.
  Handle handle() const { return handle_; }
  // The type of the first record ("LINE", "POLYLINE", ...).
  std::string_view type() const;
  // Group 8 of the first record, "0" when absent.
  std::string_view layer() const;
  // The handles of all records, in order (records without one are left out).
  std::vector<Handle> RecordHandles() const;

 private:
  // The chain built so far (null if none), given up; DropChain frees it.
  resbuf_16* TakeChain();
  void DropChain();

  CompactChain records_;
  Handle handle_;                                  // read once: the records do not change
  mutable std::atomic<resbuf_16*> chain_{nullptr};  // built from the records on the first call of chain()
};

// Groups of a drawing file as they stood there, held in one block: per group its code and its value's bytes as
// read (in the file's own encoding), so that what the host keeps without interpreting costs little more memory
// than its lines did. Read in order; never changed but by appending.
class FileGroups {
 public:
  struct Group {
    int code = 0;
    std::string_view value;
  };
  class Iterator {
   public:
    Iterator(const std::string* bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    Group operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return at_ == other.at_; }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }
    std::size_t offset() const { return at_; }

   private:
    const std::string* bytes_;
    std::size_t at_;
  };

  void Append(int code, std::string_view value);
  void Append(const FileGroups& other) { bytes_ += other.bytes_; }
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  Iterator begin() const { return Iterator(&bytes_, 0); }
  Iterator end() const { return Iterator(&bytes_, bytes_.size()); }
  // The groups from `from` up to (not including) `to`, as a list of their own.
  FileGroups Slice(const Iterator& from, const Iterator& to) const;
  // Calls `visit` with the start and the end of each record (from its group 0 up to the next), in order.
  template <typename Visit>
  void ForEachRecord(Visit visit) const {
    for (Iterator at = begin(); at != end();) {
      Iterator next = at;
      for (++next; next != end() && (*next).code != 0; ++next) {
      }
      visit(at, next);
      at = next;
    }
  }
  // The value of the first group with `code` in the record that starts at `record` (its group 0), before the next
  // group 0; none when there is none.
  std::optional<std::string_view> FindInRecord(const Iterator& record, int code) const;

 private:
  std::string bytes_;  // per group: its code (2 bytes), its value's length (4 bytes), its value
};

// An entry of a symbol table the drawing keeps: its name and its groups (2 the name, 70 the flags, ...), without
// the structural groups (type, handle, owner, subclass markers, pointers to other objects). An entry read from a
// file keeps its record as it stood there (`source`), which a save writes back as it is: the host changes no entry
// it read, it only adds entries.
struct TableEntry {
  TableEntry(std::string name, Chain groups);
  TableEntry(const TableEntry& other);
  TableEntry& operator=(const TableEntry& other);
  TableEntry(TableEntry&&) noexcept = default;
  TableEntry& operator=(TableEntry&&) noexcept = default;

  std::string name;
  Chain groups;
  // Empty for an entry the drawing made. Where the file held entries of the name before this one (a damaged file),
  // their records come first.
  FileGroups source;
};

// A block definition: the BLOCK record (group 2 the name, 10 the base point), its entities and the ENDBLK record.
// The two records are held packed, each in one block of memory (a drawing may have thousands of blocks).
struct Block {
  // Keeps the records (packed copies; the chains are freed).
  Block(Chain begin, Chain end);
  Block(PackedChain begin, PackedChain end);
  Block(const Block& other);
  Block& operator=(const Block& other);
  Block(Block&&) noexcept = default;
  Block& operator=(Block&&) noexcept = default;

  std::string_view name() const;
  Point3 base() const;
  Handle handle() const;

  PackedChain begin;
  PackedChain end;
  std::vector<Entity> entities;
  // The handle of the block's entry in the block record table, which its records name as their owner; 0 until
  // the drawing gives it one.
  Handle record = 0;
};

// A section of a drawing file kept whole: its name ("CLASSES", "THUMBNAILIMAGE", ...) and its groups.
struct FileSection {
  std::string name;
  FileGroups groups;
};

// A table of a drawing file: its TABLE record as read and the entries the drawing does not hold as its own (every
// entry of the viewport, view, coordinate-system and dimension-style tables and of tables the host does not know,
// the application and block record entries, a text style without a name), each record from its group 0.
struct FileTable {
  std::string name;  // upper case: "VPORT", "LAYER", ...
  FileGroups head;
  FileGroups entries;
};

// Groups a file held inside an entity that the value types of chains cannot carry: an embedded object (group 101
// "Embedded Object" and the groups after it, as the column data of a multiline text), written back at the end of
// the record's own groups, before its extended data.
struct EmbeddedGroups {
  std::size_t record = 0;  // which record of the entity (0 the first)
  FileGroups groups;
};

// What a drawing file held that the host keeps without interpreting, to write it back as it stood: the release
// and code page it was written in, the header variables (each a group 9 with the variable's name, then its value
// groups), the tables with the entries above, the records of the model and paper space blocks, the objects, the
// embedded groups of entities (by the entity's handle), the texts of their angles, the forms of their points and the
// sections the writer does not make.
struct KeptFileParts {
  bool fromFile = false;  // the parts of a file the drawing was read from; false for a new drawing
  std::string release;   // $ACADVER as read, "" when the file named none
  std::string codePage;  // $DWGCODEPAGE as read, "" when the file named none
  FileGroups header;
  bool hasTables = false;
  std::vector<FileTable> tables;  // in the file's order
  FileGroups layoutBlocks;        // BLOCK and ENDBLK records of *Model_Space and *Paper_Space
  bool hasObjects = false;
  FileGroups objects;
  std::map<Handle, EmbeddedGroups> embedded;
  std::vector<FileSection> sections;
  // The texts the file gave the entities' angles in where the writer would not give them back from their radians.
  AngleTexts angleTexts;
  // The points the file gave with other groups than the writer gives points of their kind.
  PointForms pointForms;
};

// Names compared without regard to case in every alphabet (host_api::SameNameInAnyCase), for indexes looked up by
// any text of the name.
struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
// The place of each entry of a table by its name.
using NameIndex = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;

class Drawing {
 public:
  // An empty drawing: layer "0", linetype and style tables with their standard entries only implied, the
  // applications "ACAD", "QOR_DATA" and "QOR_INSPT" registered, current layer "0", text style "STANDARD",
  // 1000 units per metre (a millimetre drawing) and drawing scale 1.
  Drawing();

  // Entities of model and paper space in drawing order (paper-space ones carry group 67 = 1). The list is valid
  // until the next change of the drawing.
  const std::vector<Entity>& entities() const;
  // By the handle of the entity's first record, through an index.
  const Entity* FindEntity(Handle handle) const;
  // Appends the entity. Refused (false, nothing changes) when a record lacks a handle or uses one already in use.
  // The entity's layers join the layer table and its extended-data applications the application table.
  bool AddEntity(Entity entity);
  // Makes room for `count` more entities, so that adding them grows no table on the way.
  void ReserveEntities(std::size_t count);
  // False when no entity has the handle. Taking out entity after entity costs each one step: the list closes its
  // gaps when it is next read.
  bool RemoveEntity(Handle handle);
  // The handles of the records of the entities the drawing gave up since it was made or read (taken out, or in a
  // block defined again), in that order; an entity given back (a change taken back, an entity written again under
  // its handle) stays among them, with its handle in use again.
  const std::vector<Handle>& givenUp() const { return givenUp_; }

  // A mark of the drawing as it is now, so that later changes can be taken back. While the drawing is marked it
  // records what each change replaces (the entities taken out, the block table before a block changes, the few
  // tables and variables), not a copy of the drawing. Marking a marked drawing keeps the earlier mark.
  void Mark();
  bool Marked() const { return mark_.has_value(); }
  // The drawing as it was at the mark, entities in their places; the mark stays. Nothing without a mark.
  void RollBack();
  // Keeps every change and drops the mark.
  void DropMark() { mark_.reset(); }

  // The block table, without the model and paper space blocks. Names compare without regard to case.
  const std::vector<Block>& blocks() const { return blocks_; }
  // By name, through an index.
  const Block* FindBlock(std::string_view name) const;
  // Adds a block, replacing a block of the same name. Refused when a handle of the new block is in use elsewhere.
  // A block without a free record handle gets the record handle of the block it replaces, else a new one.
  bool AddBlock(Block block);
  // The first name of `prefix` followed by 1, 2, 3, ... that no block has ("*U" gives the next anonymous block's
  // name). Each call costs the names added since the last one.
  std::string FreeBlockName(std::string_view prefix) const;

  // The block record table entries of model space and paper space, which their entities name as their owner.
  Handle modelSpaceRecord() const { return modelSpaceRecord_; }
  Handle paperSpaceRecord() const { return paperSpaceRecord_; }
  // Takes the record handles a file gave; false (nothing changes) when one is 0, they are equal or one is in use.
  bool SetLayoutRecords(Handle modelSpace, Handle paperSpace);

  // Symbol tables. Names compare without regard to case; an entry is found by its name through an index.
  const std::vector<TableEntry>& layers() const { return layers_; }
  const std::vector<TableEntry>& linetypes() const { return linetypes_; }
  const std::vector<TableEntry>& textStyles() const { return textStyles_; }
  const std::vector<std::string>& appIds() const { return appIds_; }
  // The entry of that name; null for none.
  const TableEntry* FindLayer(std::string_view name) const;
  const TableEntry* FindLinetype(std::string_view name) const;
  const TableEntry* FindTextStyle(std::string_view name) const;
  bool HasLayer(std::string_view name) const { return FindLayer(name) != nullptr; }
  // A new layer gets colour 7 and the linetype "Continuous".
  void EnsureLayer(std::string_view name);
  // Adds or replaces the entry of that name.
  void PutLayer(TableEntry entry);
  void PutLinetype(TableEntry entry);
  void PutTextStyle(TableEntry entry);
  void RegisterApp(std::string_view name);

  // Handles: every record of the drawing has one; structure written to a file takes fresh ones.
  bool HandleInUse(Handle handle) const { return handles_.Contains(handle); }
  // A handle no record uses and no pointer of the file names: above every handle seen so far while there is one,
  // then the lowest free one (HandleSpace). Never 0; never past the top.
  Handle NewHandle();
  // The same where records the drawing does not hold yet use handles too (`alsoInUse`: a file being read).
  Handle NewHandle(const std::function<bool(Handle)>& alsoInUse);
  // Where new handles come from: the writer takes the handles of what it makes from a copy, and writes its seed as
  // $HANDSEED.
  const HandleSpace& handleSpace() const { return handleSpace_; }
  // The next handle NewHandle would give above ($HANDSEED of a written file).
  Handle handleSeed() const { return handleSpace_.seed(); }
  // Makes NewHandle never give `handle` (used for handles of structure read from a file).
  void ReserveHandle(Handle handle);
  // The same for handles a file's records of structure use and its pointers name, which the drawing keeps only as
  // the file's text: no new handle takes one of them, also once the handles above are all taken.
  void HoldHandles(const std::vector<Handle>& handles) {
    for (Handle handle : handles) handleSpace_.Hold(handle);
  }

  // Drawing variables.
  const std::string& currentLayer() const { return currentLayer_; }
  void SetCurrentLayer(std::string_view name);
  const std::string& textStyle() const { return textStyle_; }
  void SetTextStyle(std::string_view name) { textStyle_ = name; }
  // The drawing's length unit as the number of it in a metre: 1000 in a millimetre drawing, 39.37007874 in an inch
  // drawing (a metre is 1 / 0.0254 inches).
  double unitsPerMetre() const { return unitsPerMetre_; }
  // The number of a length unit $INSUNITS names (inches, feet, millimetres, metres, ...; dxf_numbers.h); false for
  // any other value.
  bool SetUnitsPerMetre(double units);
  double drawingScale() const { return drawingScale_; }
  void SetDrawingScale(double scale) { drawingScale_ = scale; }

  // The parts of the file the drawing was read from that are written back with it (empty for a new drawing).
  const KeptFileParts& keptFileParts() const { return keptFileParts_; }
  void SetKeptFileParts(KeptFileParts parts) { keptFileParts_ = std::move(parts); }

 private:
  static constexpr std::size_t kNotAnEntity = static_cast<std::size_t>(-1);

  bool HandlesFree(const Entity& entity) const;
  void Track(const resbuf_16* chain);
  // The entity's own handle is given `position`; it is the first of its records' handles, which differ.
  void Track(const Entity& entity, std::size_t position = kNotAnEntity);
  void Untrack(const resbuf_16* chain);
  void Untrack(const Entity& entity);
  void NoteReferences(const resbuf_16* chain);
  void NoteReferences(const CompactChain& records);
  void TrackBlocks();
  void UntrackBlocks();
  // The index of the block table by name, filled again after the table changed other than at its end.
  void IndexBlocks();
  // The indexes of the symbol tables, filled again after the tables were restored.
  void IndexTables();
  void CloseGaps() const;
  void Reindex() const;

  // What a mark restores besides the entities and blocks: the small tables and the variables.
  struct Settings {
    std::vector<TableEntry> layers, linetypes, textStyles;
    std::vector<std::string> appIds;
    HandleSpace handleSpace;
    Handle modelSpaceRecord = 0, paperSpaceRecord = 0;
    std::string currentLayer, textStyle;
    double unitsPerMetre = 0.0;
    double drawingScale = 0.0;
  };
  struct MarkLog {
    std::uint64_t firstAdded = 0;                          // entities of this place or later were added since
    std::vector<std::pair<std::uint64_t, Entity>> removed;  // by place
    std::optional<std::vector<Block>> blocks;              // the block table before its first change
    Settings settings;
  };
  Settings CurrentSettings() const;

  // Entities in drawing order with their places (ascending, never reused), entries taken out left as gaps (an
  // entity without records) until the list is read.
  mutable std::vector<Entity> entities_;
  mutable std::vector<std::uint64_t> places_;
  mutable std::size_t gaps_ = 0;
  std::uint64_t nextPlace_ = 0;
  std::optional<MarkLog> mark_;
  std::vector<Block> blocks_;
  std::vector<Handle> givenUp_;
  // The position in `blocks_` of each block, by its folded name (host_api::FoldedName).
  std::unordered_map<std::string, std::size_t> blockIndex_;
  // For FreeBlockName: the prefix last asked for and the number below which every name of it was in use then. Only
  // a table that lost blocks (a roll-back) can free such a name again; that resets it.
  mutable std::string freeNamePrefix_;
  mutable std::uint64_t freeNameFrom_ = 1;
  std::vector<TableEntry> layers_;
  std::string lastLayer_;  // a layer the table holds, as EnsureLayer last met it: runs of one layer skip the search
  std::vector<TableEntry> linetypes_;
  std::vector<TableEntry> textStyles_;
  std::vector<std::string> appIds_;
  NameIndex layerIndex_, linetypeIndex_, textStyleIndex_, appIndex_;
  // Every handle in use, each with the position in `entities_` of the entity it names: one table answers both, with
  // one entry per record. The handles of an entity's later records and of structure have kNotAnEntity.
  mutable HandleTable handles_;
  HandleSpace handleSpace_{0x100};
  Handle modelSpaceRecord_ = 0;
  Handle paperSpaceRecord_ = 0;
  std::string currentLayer_ = "0";
  std::string textStyle_ = "STANDARD";
  double unitsPerMetre_ = 1000.0;
  double drawingScale_ = 1.0;
  KeptFileParts keptFileParts_;
};

// Helpers shared by the reader and the host.
// The handles of the records of a chain (group 5 of each record), in order; a record without a valid one gives 0.
std::vector<Handle> RecordHandlesOf(const resbuf_16* chain);
std::vector<Handle> RecordHandlesOf(const CompactChain& records);
// A fresh table entry for a layer of colour 7 and linetype "Continuous".
TableEntry MakeLayerEntry(std::string_view name);

}  // namespace qor::host
