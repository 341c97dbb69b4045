// A drawing file as the reader parsed it, before its mends (dxf_mends.h) and before the drawing takes it: its
// entities and blocks as compact chains with their lines, the block records and layouts the file names, the
// handles its records use, and what the drawing keeps of the file. Shared by the parse (dxf_reader.cpp) and the
// mends of a damaged file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/compact_chain.h"
#include "host/drawing.h"
#include "host/dxf.h"

namespace qor::host::dxf {

// A file the reader refuses: the line and why.
struct ParseFailure {
  int line;
  std::string message;
};

std::string_view Trim(std::string_view text);
// Quoted for a message, which is a text of the host (Windows-1250, with the escapes "\U+XXXX"):
// - a value as the file holds it, in whatever encoding: at most 40 bytes, each of 0x80 and above as "\xNN";
std::string Quote(std::string_view value);
// - a text of the host (a value as read): at most 40 letters (an escape is one);
std::string QuoteText(std::string_view text);
// - a name of the host (a block's, a layer's): whole.
std::string QuoteName(std::string_view name);

// The next record of a chain: the node after `record` with group code 0; null (or size()) at the end.
resbuf_16* NextRecord(const resbuf_16* record);
std::size_t NextRecord(const CompactChain& chain, std::size_t record);
// The text of the first node with `code` in the record that starts at `record` ("" when absent).
std::string_view TextInRecord(const CompactChain& chain, std::size_t record, int code);
// The owner a record names (its first group 330), where it names one.
std::optional<Handle> OwnerOf(const CompactChain& chain);

// The handles of the file's records, each with the line of the record that uses it: sorted lists, which take a
// fraction of the memory of a hash table on drawings of many entities.
class HandleLines {
 public:
  // The handle of a record of the file's structure (a table, a table entry, an object, a layout block's BLOCK or
  // ENDBLK) whose group 0 stands at `line`: it comes before every use Add notes, whenever it is noted.
  void AddStructure(Handle handle, int line) { structure_.push_back({handle, line, 0}); }
  // A handle of an entity-like record (an entity's, a block's).
  void Add(Handle handle, int line) { uses_.push_back({handle, line, static_cast<std::uint32_t>(uses_.size())}); }

  // A later use by an entity-like record of a handle used before: the order of its Add, the handle, its line and
  // the line of the first use. (Records of the structure that share a handle stay as they are: the file's pointers
  // cannot tell them apart.)
  struct Repeat {
    std::uint32_t order;
    Handle handle;
    int line;
    int firstLine;
  };

  // After the last Add: the uses of handles used before, in the order of the adds.
  std::vector<Repeat> Check() {
    // Files mostly give their records rising handles: those are in order already.
    auto before = [](const Use& a, const Use& b) {
      return a.handle != b.handle ? a.handle < b.handle : a.order < b.order;
    };
    if (!std::is_sorted(structure_.begin(), structure_.end(), before))
      std::sort(structure_.begin(), structure_.end(), before);
    if (!std::is_sorted(uses_.begin(), uses_.end(), before)) std::sort(uses_.begin(), uses_.end(), before);
    std::vector<Repeat> repeats;
    auto structure = structure_.begin();  // the first of the structure's uses not below the run's handle
    for (std::size_t first = 0, end = 0; first < uses_.size(); first = end) {
      const Handle handle = uses_[first].handle;
      for (end = first + 1; end < uses_.size() && uses_[end].handle == handle;) ++end;
      // The first use of the run is the first of all unless a record of the structure has the handle.
      while (structure != structure_.end() && structure->handle < handle) ++structure;
      const bool shared = structure != structure_.end() && structure->handle == handle;
      const Use& earliest = shared ? *structure : uses_[first];
      for (std::size_t i = shared ? first : first + 1; i < end; ++i) {
        repeats.push_back({uses_[i].order, uses_[i].handle, uses_[i].line, earliest.line});
      }
    }
    std::sort(repeats.begin(), repeats.end(), [](const Repeat& a, const Repeat& b) { return a.order < b.order; });
    return repeats;
  }

  // After Check.
  bool Contains(Handle handle) const {
    return FindStructure(handle) != nullptr ||
           std::binary_search(uses_.begin(), uses_.end(), Use{handle, 0, 0}, HandleBefore);
  }
  // The handles of the structure's records.
  std::vector<Handle> StructureHandles() const {
    std::vector<Handle> handles;
    handles.reserve(structure_.size());
    for (const Use& use : structure_) handles.push_back(use.handle);
    return handles;
  }
  Handle Highest() const {
    return std::max(uses_.empty() ? 0 : uses_.back().handle, structure_.empty() ? 0 : structure_.back().handle);
  }

 private:
  struct Use {
    Handle handle;
    int line;
    std::uint32_t order;
  };
  static bool HandleBefore(const Use& a, const Use& b) { return a.handle < b.handle; }
  const Use* FindStructure(Handle handle) const {
    auto at = std::lower_bound(structure_.begin(), structure_.end(), Use{handle, 0, 0}, HandleBefore);
    return at != structure_.end() && at->handle == handle ? &*at : nullptr;
  }

  std::deque<Use> structure_;  // in blocks: growing copies nothing and leaves no freed copies behind
  std::vector<Use> uses_;
};

struct ParsedEntity {
  CompactChain chain;
  int line = 0;             // line of its first record
  std::uint32_t notes = 0;  // 1 + the place of the parser's notes on it (its embedded groups, its angles); 0 for none
};
// A drawing's entities as read: growing the list moves none of them.
using ParsedEntities = std::deque<ParsedEntity>;

// An entry of the block record table.
struct BlockRecord {
  Handle handle = 0;
  std::string name;
  int line = 0;
  Handle layout = 0;   // the layout it names (group 340), 0 for none
  bool taken = false;  // a block (or a layout block) has it
};

// A LAYOUT object and its pointer to the block record of its block.
struct LayoutPointer {
  std::string name;
  Handle handle = 0;  // the layout's own
  int tabOrder = 0;
  Handle record = 0;
  int line = 0;            // of the pointer's value
  std::size_t offset = 0;  // of the pointer in the kept objects
};

struct ParsedBlock {
  CompactChain begin;
  CompactChain end;
  int line = 0;  // of its BLOCK; 0 for a block the mends made
  ParsedEntities entities;
  Handle record = 0;  // its block record, once the mends have found or made it
};

// The BLOCK record of *Model_Space or *Paper_Space, whose entities join the drawing's.
struct LayoutBlock {
  std::string upper;  // its name in upper case
  std::optional<Handle> owner;
  int line = 0;
};

// A named entry of a symbol table of the file (but of the viewport and block record tables).
struct NamedEntry {
  std::string table;  // upper case: "LAYER", "DIMSTYLE", ...
  std::string name;   // as the drawing reads it
  std::optional<Handle> handle;
  int line = 0;  // of its group 0
};

struct ParsedDrawing {
  // The drawing so far: the layer, linetype, text style and application tables read.
  Drawing drawing;
  KeptFileParts kept;
  std::vector<ParsedBlock> blocks;             // but the layout blocks
  std::vector<LayoutBlock> layoutBlocks;       // whose entities are `layoutEntities`
  ParsedEntities layoutEntities;
  ParsedEntities entities;
  HandleLines handles;                         // of the file's records: the structure's, as read
  std::vector<LayoutPointer> layouts;          // in the file's order
  std::vector<NamedEntry> tableEntries;        // in the file's order
  bool hasBlockRecords = false;                // the file has a block record table
  std::vector<BlockRecord> blockRecords;       // in the file's order
  std::optional<Handle> handseed;              // $HANDSEED
  Handle highestPointer = 0;                   // the highest handle a pointer of the file names

  // Calls `visit` with each entity-like chain (a block's BLOCK and ENDBLK records, every entity) and the line it
  // starts at, in the file's order of blocks, then layout entities, then entities.
  template <typename Visit>
  void ForEachChain(Visit visit) {
    for (ParsedBlock& block : blocks) {
      visit(block.begin, block.line);
      for (ParsedEntity& entity : block.entities) visit(entity.chain, entity.line);
      visit(block.end, block.line);
    }
    for (ParsedEntities* list : {&layoutEntities, &entities}) {
      for (ParsedEntity& entity : *list) visit(entity.chain, entity.line);
    }
  }

  // Calls `visit` with each entity of the file (those of blocks too), in the same order.
  template <typename Visit>
  void ForEachEntity(Visit visit) {
    for (ParsedBlock& block : blocks) {
      for (ParsedEntity& entity : block.entities) visit(entity);
    }
    for (ParsedEntities* list : {&layoutEntities, &entities}) {
      for (ParsedEntity& entity : *list) visit(entity);
    }
  }
};

}  // namespace qor::host::dxf
