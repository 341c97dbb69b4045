#include "dxf_mends.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host_api/text_letters.h"
#include "win/codepage.h"

namespace qor::host::dxf {
namespace {

const std::int32_t kListMode = 0;  // BuildResbufs: the list ends at -9

// Records that name a block by group 2.
bool NamesBlock(std::string_view type) {
  static constexpr std::string_view kTypes[] = {"INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
                                                "ACAD_TABLE"};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// `groups` with the values of the groups at the given offsets (FileGroups::Iterator::offset) replaced.
FileGroups WithValues(const FileGroups& groups, const std::map<std::size_t, std::string>& values) {
  FileGroups out;
  for (FileGroups::Iterator at = groups.begin(); at != groups.end(); ++at) {
    auto replaced = values.find(at.offset());
    out.Append((*at).code, replaced == values.end() ? (*at).value : std::string_view(replaced->second));
  }
  return out;
}

// Replaces the texts of nodes of a chain: `change` is called once with each text node (its code, the type of its
// record, its text) and gives the new text, or none to leave it. The number of texts changed.
template <typename Change>
std::size_t ChangeTexts(CompactChain& chain, Change change) {
  std::vector<std::pair<std::size_t, std::string>> changes;  // by node
  std::string_view type;
  for (std::size_t node = 0; node < chain.size(); ++node) {
    if (chain.code(node) == 0) type = chain.text(node);
    if (ResbufKindOf(DxfValueType(chain.code(node))) != kResbufText) continue;
    if (std::optional<std::string> text = change(chain.code(node), type, chain.text(node))) {
      changes.emplace_back(node, std::move(*text));
    }
  }
  if (changes.empty()) return 0;
  Chain copy = CopyChain(chain.Unpack().get());
  auto next = changes.begin();
  std::size_t index = 0;
  for (resbuf_16* node = copy.get(); node != nullptr && next != changes.end(); node = node->next, ++index) {
    if (index != next->first) continue;
    std::free(node->value.text);
    node->value.text = DupString(next->second.c_str());
    ++next;
  }
  chain = CompactChain(copy.get());
  return changes.size();
}

class DrawingMends {
 public:
  DrawingMends(ParsedDrawing& parsed, std::vector<DxfError>& warnings) : parsed_(parsed), warnings_(warnings) {}

  void Run() {
    // Handles. The structure's handles were noted as read: an entity-like record that uses one of them is the later
    // use.
    HandleLines& seen = parsed_.handles;
    std::vector<CompactChain*> unnamed;
    parsed_.ForEachChain([&](CompactChain& chain, int line) { CheckHandles(chain, line, seen, unnamed); });
    const std::vector<HandleLines::Repeat> repeats = seen.Check();
    Drawing& drawing = parsed_.drawing;
    drawing.ReserveHandle(seen.Highest());
    if (parsed_.handseed && *parsed_.handseed > 0) drawing.ReserveHandle(*parsed_.handseed - 1);
    // No handle made anew is one a pointer of the file names (a record it lacks, as a broken layout's).
    drawing.ReserveHandle(parsed_.highestPointer);

    // Block records. The owners the file gave stay the owners (no entity uses their handles once the repeats are
    // renamed).
    TakeBlockRecords(seen);
    NameUnnamedRecords(unnamed);
    RenameRepeats(repeats);
    RenameBlocksOfOneName();
    // A block left without a record (none of the file's is its) gets a new one.
    for (std::size_t i = 0; i < parsed_.blocks.size(); ++i) {
      ParsedBlock& block = parsed_.blocks[i];
      if (block.record == 0) block.record = NewHandle();
      blockIndex_.emplace(host_api::FoldedName(TextInRecord(block.begin, 0, 2)), i);
    }
    const std::vector<std::pair<std::string, int>> inserted = InsertedBlocks();
    MendRecordsWithoutBlocks();
    MendUndefinedInserts(inserted);
    LinkLayouts(seen);
    TellNamesReadTwice();
    // The structure stays the file's text: no handle made later may take one of its handles.
    parsed_.drawing.HoldHandles(seen.StructureHandles());
    seen = HandleLines();  // given back before the drawing takes its entities, when memory is at its peak
  }

 private:
  // A handle made anew: none the file's records use (the drawing holds none of them yet) or its pointers name.
  Handle NewHandle() {
    return parsed_.drawing.NewHandle([this](Handle handle) { return parsed_.handles.Contains(handle); });
  }

  // Records written without handles (files of older releases, which are sound) get fresh ones after the 0 group.
  void NameUnnamedRecords(const std::vector<CompactChain*>& unnamed) {
    for (CompactChain* chain : unnamed) {
      Chain named = CopyChain(chain->Unpack().get());
      for (resbuf_16* record = named.get(); record != nullptr; record = NextRecord(record)) {
        if (FindInRecord(record, 5) != nullptr) continue;
        if (!NewResbuf(record, 5, FormatHandle(NewHandle()).c_str())) throw std::bad_alloc();
      }
      *chain = CompactChain(named.get());
    }
  }

  // Checks the handles of the entity-like records; a chain with records that lack one joins `unnamed`.
  void CheckHandles(CompactChain& chain, int line, HandleLines& seen, std::vector<CompactChain*>& unnamed) {
    for (std::size_t record = 0; record < chain.size(); record = NextRecord(chain, record)) {
      const std::size_t node = chain.FindInRecord(record, 5);
      if (node == chain.size()) {
        if (unnamed.empty() || unnamed.back() != &chain) unnamed.push_back(&chain);
        continue;
      }
      auto handle = ParseHandle(Trim(chain.text(node)));
      if (!handle || *handle == 0) throw ParseFailure{line, Quote(chain.text(node)) + " is not a handle"};
      seen.Add(*handle, line);
    }
  }

  // A damaged file uses a handle twice: each later use by an entity-like record is given a fresh handle, and a
  // warning says so.
  void RenameRepeats(const std::vector<HandleLines::Repeat>& repeats) {
    std::uint32_t order = 0;
    std::size_t next = 0;
    parsed_.ForEachChain([&](CompactChain& chain, int) {
      std::vector<std::size_t> renamed;  // records of this chain
      for (std::size_t record = 0; record < chain.size(); record = NextRecord(chain, record)) {
        if (chain.FindInRecord(record, 5) == chain.size()) continue;
        if (next < repeats.size() && repeats[next].order == order) {
          renamed.push_back(record);
          ++next;
        }
        ++order;
      }
      if (renamed.empty()) return;
      Chain named = CopyChain(chain.Unpack().get());
      std::size_t index = 0;
      std::size_t done = 0;
      for (resbuf_16* node = named.get(); node != nullptr && done < renamed.size(); node = node->next, ++index) {
        if (node->code != 0 || index != renamed[done]) continue;
        resbuf_16* handle = const_cast<resbuf_16*>(FindInRecord(node, 5));
        const HandleLines::Repeat& repeat = repeats[next - renamed.size() + done];
        const Handle fresh = NewHandle();
        std::free(handle->value.text);
        handle->value.text = DupString(FormatHandle(fresh).c_str());
        warnings_.push_back({repeat.line, "handle " + FormatHandle(repeat.handle) + " is used twice (first at line " +
                                              std::to_string(repeat.firstLine) + "): this use is given the handle " +
                                              FormatHandle(fresh)});
        ++done;
      }
      chain = CompactChain(named.get());
    });
  }

  // The block record a block of the file has: the one its BLOCK names as its owner where that has the block's name
  // (in any case), else the last of the block's name as written, else the last of it in any case. Null for none.
  BlockRecord* RecordOf(std::string_view name, std::optional<Handle> owner) {
    if (owner) {
      if (auto named = recordsByHandle_.find(*owner); named != recordsByHandle_.end()) {
        BlockRecord& record = parsed_.blockRecords[named->second];
        if (!record.taken && host_api::SameNameInAnyCase(record.name, name)) return &record;
      }
    }
    auto last = [&](const std::vector<std::size_t>* records, bool exact) -> BlockRecord* {
      if (records == nullptr) return nullptr;
      for (auto index = records->rbegin(); index != records->rend(); ++index) {
        BlockRecord& record = parsed_.blockRecords[*index];
        if (!record.taken && (!exact || record.name == name)) return &record;
      }
      return nullptr;
    };
    auto named = recordsByName_.find(host_api::FoldedName(name));
    const std::vector<std::size_t>* records = named == recordsByName_.end() ? nullptr : &named->second;
    if (BlockRecord* record = last(records, true)) return record;
    return last(records, false);
  }

  // The handle of the block record a block (its BLOCK at `line`) has: its own, found and taken, else one made anew.
  // That takes the handle the BLOCK names as its owner where no record of the file has it (its entities and its
  // layout name it too: all of them keep their record), else it is 0 (the drawing gives the block a new one). A file
  // with a block record table is told so.
  Handle TakeRecord(std::string_view name, std::optional<Handle> owner, int line, const HandleLines& seen) {
    if (BlockRecord* record = RecordOf(name, owner)) {
      record->taken = true;
      return record->handle;
    }
    const bool ownerFree = owner && !seen.Contains(*owner) && remade_.insert(*owner).second;
    if (parsed_.hasBlockRecords) {
      warnings_.push_back(
          {line, "the block " + QuoteName(name) + " has no block record: " +
                     (ownerFree ? "it is made anew with the handle its BLOCK names, " + FormatHandle(*owner)
                                : std::string("one is made anew for it"))});
    }
    return ownerFree ? *owner : 0;
  }

  // The block records of the model and paper space and of each block.
  void TakeBlockRecords(const HandleLines& seen) {
    for (std::size_t i = 0; i < parsed_.blockRecords.size(); ++i) {
      recordsByHandle_.emplace(parsed_.blockRecords[i].handle, i);
      recordsByName_[host_api::FoldedName(parsed_.blockRecords[i].name)].push_back(i);
    }
    auto layoutRecord = [&](std::string_view name) -> Handle {
      const std::string upper = win::ToUpper(name);
      auto block = std::find_if(parsed_.layoutBlocks.begin(), parsed_.layoutBlocks.end(),
                                [&](const LayoutBlock& kept) { return kept.upper == upper; });
      if (block == parsed_.layoutBlocks.end()) {
        BlockRecord* record = RecordOf(name, std::nullopt);
        if (record == nullptr) return 0;
        record->taken = true;
        return record->handle;
      }
      return TakeRecord(name, block->owner, block->line, seen);
    };
    // A layout record the file lacks (or gives the other's handle) is made anew; the other stays the file's.
    Handle modelSpace = layoutRecord("*Model_Space");
    Handle paperSpace = layoutRecord("*Paper_Space");
    if (modelSpace == 0 || modelSpace == paperSpace) modelSpace = NewHandle();
    if (paperSpace == 0) paperSpace = NewHandle();
    parsed_.drawing.SetLayoutRecords(modelSpace, paperSpace);
    for (ParsedBlock& block : parsed_.blocks) {
      block.record = TakeRecord(TextInRecord(block.begin, 0, 2), OwnerOf(block.begin), block.line, seen);
    }
  }

  // Blocks of one name, or of names that differ only in case, which the drawing's block names do not tell apart:
  // each later one keeps its entities under a name of its own (the name followed by "_1", "_2", ...), with its
  // block record, and the INSERTs and DIMENSIONs that name it as written follow it where that tells it from the
  // blocks before it.
  void RenameBlocksOfOneName() {
    // Of every block and block record of the file, by their folded names (host_api::FoldedName).
    std::unordered_set<std::string> names;
    for (const ParsedBlock& block : parsed_.blocks) names.insert(host_api::FoldedName(TextInRecord(block.begin, 0, 2)));
    for (const BlockRecord& record : parsed_.blockRecords) names.insert(host_api::FoldedName(record.name));
    struct Renamed {
      std::size_t block;
      std::string from, to;
      int firstLine;
      std::string firstName;
      bool followed;  // its references follow it
      std::size_t references = 0;
    };
    std::vector<Renamed> renamed;
    std::unordered_map<std::string, std::size_t> first;  // the first block of each name, by its folded name
    std::unordered_set<std::string> written;              // the names of the blocks so far as written
    for (std::size_t i = 0; i < parsed_.blocks.size(); ++i) {
      const std::string name(TextInRecord(parsed_.blocks[i].begin, 0, 2));
      auto [earlier, added] = first.emplace(host_api::FoldedName(name), i);
      const bool followed = written.insert(name).second;
      if (added) continue;
      std::string to;
      for (int n = 1; !names.insert(host_api::FoldedName(to = name + "_" + std::to_string(n))).second; ++n) {
      }
      const ParsedBlock& firstBlock = parsed_.blocks[earlier->second];
      renamed.push_back({i, name, to, firstBlock.line, std::string(TextInRecord(firstBlock.begin, 0, 2)), followed});
    }
    if (renamed.empty()) return;

    std::unordered_map<Handle, std::string> recordSuffixes;  // of the file's block records renamed with their blocks
    std::unordered_map<std::string, Renamed*> followed;        // by the name as written
    for (Renamed& rename : renamed) {
      ParsedBlock& block = parsed_.blocks[rename.block];
      ChangeTexts(block.begin, [&](int code, std::string_view, std::string_view text) -> std::optional<std::string> {
        if ((code == 2 || code == 3) && text == rename.from) return rename.to;
        return std::nullopt;
      });
      if (auto record = recordsByHandle_.find(block.record); block.record != 0 && record != recordsByHandle_.end()) {
        parsed_.blockRecords[record->second].name = rename.to;
        recordSuffixes.emplace(block.record, rename.to.substr(rename.from.size()));
      }
      if (rename.followed) followed.emplace(rename.from, &rename);
    }
    if (!followed.empty()) {
      parsed_.ForEachEntity([&](ParsedEntity& entity) {
        ChangeTexts(entity.chain,
                    [&](int code, std::string_view type, std::string_view text) -> std::optional<std::string> {
                      if (code != 2 || !NamesBlock(type)) return std::nullopt;
                      auto rename = followed.find(std::string(text));
                      if (rename == followed.end()) return std::nullopt;
                      ++rename->second->references;
                      return rename->second->to;
                    });
      });
    }
    RenameKeptRecords(recordSuffixes);
    for (const Renamed& rename : renamed) {
      const std::string head = "the block " + QuoteName(rename.from);
      const std::string done = ": it is renamed " + QuoteName(rename.to);
      if (rename.followed) {
        warnings_.push_back({parsed_.blocks[rename.block].line,
                             head + " has the name of the block " + QuoteName(rename.firstName) + " (line " +
                                 std::to_string(rename.firstLine) + ") in another case" + done +
                                 ", and so is the name in each reference to it (" +
                                 std::to_string(rename.references) + ")"});
      } else {
        warnings_.push_back({parsed_.blocks[rename.block].line, head + " repeats the name of the block at line " +
                                                             std::to_string(rename.firstLine) + done +
                                                             ", and the references to its name stay with the first"});
      }
    }
  }

  // Renames the kept block records of these handles: each name as read followed by its suffix.
  void RenameKeptRecords(const std::unordered_map<Handle, std::string>& suffixes) {
    if (suffixes.empty()) return;
    for (FileTable& table : parsed_.kept.tables) {
      if (table.name != "BLOCK_RECORD") continue;
      std::map<std::size_t, std::string> names;  // by the offset of the group 2
      table.entries.ForEachRecord([&](FileGroups::Iterator record, const FileGroups::Iterator& end) {
        std::optional<Handle> handle = ParseHandle(Trim(table.entries.FindInRecord(record, 5).value_or("")));
        auto suffix = handle ? suffixes.find(*handle) : suffixes.end();
        if (suffix == suffixes.end()) return;
        for (FileGroups::Iterator at = record; at != end; ++at) {
          if ((*at).code != 2) continue;
          names[at.offset()] = std::string((*at).value) + suffix->second;
          return;
        }
      });
      table.entries = WithValues(table.entries, names);
    }
  }

  // A block with nothing in it, for the block record `record` (0: a new one, made after the block's own handles).
  void AddEmptyBlock(const std::string& name, Handle record) {
    const double origin[3] = {0, 0, 0};
    Chain begin(BuildResbufs(&kListMode, 0, "BLOCK", 5, FormatHandle(NewHandle()).c_str(), 100,
                             "AcDbEntity", 8, "0", 100, "AcDbBlockBegin", 2, name.c_str(), 70, 0, 10, origin, 3,
                             name.c_str(), 1, "", -9));
    Chain end(BuildResbufs(&kListMode, 0, "ENDBLK", 5, FormatHandle(NewHandle()).c_str(), 100,
                           "AcDbEntity", 8, "0", 100, "AcDbBlockEnd", -9));
    if (!begin || !end) throw std::bad_alloc();
    ParsedBlock block;
    block.begin = CompactChain(begin.get());
    block.end = CompactChain(end.get());
    block.record = record != 0 ? record : NewHandle();
    blockIndex_.emplace(host_api::FoldedName(name), parsed_.blocks.size());
    parsed_.blocks.push_back(std::move(block));
  }

  // The block of this name (in any case), null for none.
  const ParsedBlock* FindBlock(std::string_view name) const {
    auto found = blockIndex_.find(host_api::FoldedName(name));
    return found == blockIndex_.end() ? nullptr : &parsed_.blocks[found->second];
  }

  // The first name of `prefix` followed by 1, 2, 3, ... that no block has.
  std::string FreeBlockName(std::string_view prefix) const {
    for (int n = 1;; ++n) {
      std::string name = std::string(prefix) + std::to_string(n);
      if (FindBlock(name) == nullptr) return name;
    }
  }

  // A block record without its block gets an empty one, as other readers make it; of records of one name (in any
  // case) the block takes one, and a warning names the others.
  void MendRecordsWithoutBlocks() {
    for (BlockRecord& record : parsed_.blockRecords) {
      const std::string upper = win::ToUpper(record.name);
      if (record.taken || upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE" ||
          FindBlock(record.name) != nullptr) {
        continue;
      }
      AddEmptyBlock(record.name, record.handle);
      record.taken = true;
      warnings_.push_back({record.line, "the block record " + QuoteName(record.name) + " (handle " +
                                            FormatHandle(record.handle) +
                                            ") has no block definition: an empty block is made for it"});
    }
    std::unordered_map<std::string, const BlockRecord*> first;  // of each name, by its folded name
    for (const BlockRecord& record : parsed_.blockRecords) {
      const std::string upper = win::ToUpper(record.name);
      auto [earlier, added] = first.emplace(host_api::FoldedName(record.name), &record);
      if (added || earlier->second->handle == record.handle) continue;
      const ParsedBlock* block = FindBlock(record.name);
      const Handle holder = upper == "*MODEL_SPACE"   ? parsed_.drawing.modelSpaceRecord()
                            : upper == "*PAPER_SPACE" ? parsed_.drawing.paperSpaceRecord()
                            : block != nullptr        ? block->record
                                                      : 0;
      const std::string taken = holder == record.handle             ? "this one"
                                : holder == earlier->second->handle ? "that one"
                                                                    : "the block record " + FormatHandle(holder);
      warnings_.push_back({record.line, "the block record " + QuoteName(record.name) + " (handle " +
                                            FormatHandle(record.handle) + ") repeats the name of the block record " +
                                            FormatHandle(earlier->second->handle) + " (line " +
                                            std::to_string(earlier->second->line) + "): the block takes " + taken +
                                            ", and both are kept"});
    }
  }

  // The blocks the file's INSERTs name, each with the INSERT's line, in the file's order. An INSERT that names no
  // block is refused.
  std::vector<std::pair<std::string, int>> InsertedBlocks() {
    std::vector<std::pair<std::string, int>> inserted;
    parsed_.ForEachEntity([&](const ParsedEntity& entity) {
      const CompactChain& chain = entity.chain;
      for (std::size_t record = 0; record < chain.size(); record = NextRecord(chain, record)) {
        if (chain.code(record) != 0 || !win::EqualNoCase(chain.text(record), "INSERT")) continue;
        std::string name(TextInRecord(chain, record, 2));
        if (name.empty()) throw ParseFailure{entity.line, "the INSERT names no block (group 2)"};
        inserted.emplace_back(std::move(name), entity.line);
      }
    });
    return inserted;
  }

  // An INSERT of a block the file lacks is kept, and an empty block of that name is made for it, so that the drawing
  // stays whole; a warning names the INSERT's line.
  void MendUndefinedInserts(const std::vector<std::pair<std::string, int>>& inserted) {
    std::unordered_map<std::string, int> made;  // the line of the INSERT each block was made for, by its folded
                                                // name
    for (const auto& [name, line] : inserted) {
      const std::string upper = win::ToUpper(name);
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE") continue;
      const std::string head = "INSERT refers to the undefined block " + QuoteName(name);
      if (FindBlock(name) == nullptr) {
        AddEmptyBlock(name, 0);
        made.emplace(host_api::FoldedName(name), line);
        warnings_.push_back({line, head + ": an empty block of that name is made for it"});
      } else if (auto first = made.find(host_api::FoldedName(name)); first != made.end()) {
        warnings_.push_back({line, head + ": it takes the empty block made for line " + std::to_string(first->second)});
      }
    }
  }

  // A layout (a LAYOUT object) draws the block of the block record it names, and the record names it back (group
  // 340): "Model" the model space's, any other a block record of the file's but that one. A layout that names another
  // handle (a record the file lacks, a record of another kind), or a record that names another layout of the file
  // (or no layout, when a layout before it names the record), is linked to the block record that names it back,
  // "Model" to the model space's record; then the paper space records no layout names are given to those left, in
  // their tab order; the rest get a record made anew (a paper space of its own, "*Paper_SpaceN") with an empty
  // block. The link is set in the kept objects, with a warning.
  void LinkLayouts(const HandleLines& seen) {
    const Handle modelSpace = parsed_.drawing.modelSpaceRecord();
    std::unordered_set<Handle> records = {modelSpace, parsed_.drawing.paperSpaceRecord()};
    for (const BlockRecord& record : parsed_.blockRecords) records.insert(record.handle);
    for (const ParsedBlock& block : parsed_.blocks) records.insert(block.record);
    std::unordered_map<Handle, const LayoutPointer*> layouts;  // the file's layouts by their handles
    for (const LayoutPointer& layout : parsed_.layouts) {
      if (layout.handle != 0) layouts.emplace(layout.handle, &layout);
    }
    // The layout of the file a block record names back; null for none.
    auto namedBack = [&](Handle record) -> const LayoutPointer* {
      auto found = recordsByHandle_.find(record);
      if (found == recordsByHandle_.end()) return nullptr;
      auto layout = layouts.find(parsed_.blockRecords[found->second].layout);
      return layout == layouts.end() ? nullptr : layout->second;
    };
    auto isModel = [](const LayoutPointer& layout) { return win::EqualNoCase(layout.name, "Model"); };
    std::unordered_map<Handle, const LayoutPointer*> linked;  // the records linked so far, each with its layout
    std::vector<LayoutPointer*> broken;
    std::map<const LayoutPointer*, std::string> shared;  // a broken layout whose record is another's: why
    for (LayoutPointer& layout : parsed_.layouts) {
      bool sound = isModel(layout) ? layout.record == modelSpace
                                   : layout.record != modelSpace && records.count(layout.record) != 0;
      if (sound && !isModel(layout)) {
        const LayoutPointer* back = namedBack(layout.record);
        auto taken = linked.find(layout.record);
        const std::string record = "the block record " + FormatHandle(layout.record);
        if (back != nullptr && back != &layout) {
          sound = false;
          shared[&layout] = record + ", which names the layout " + QuoteName(back->name);
        } else if (taken != linked.end()) {
          sound = false;
          shared[&layout] = record + ", which the layout " + QuoteName(taken->second->name) + " names before it";
        }
      }
      if (sound)
        linked.emplace(layout.record, &layout);
      else
        broken.push_back(&layout);
    }
    if (broken.empty()) return;
    std::map<const LayoutPointer*, std::pair<Handle, std::string>> links;  // each broken layout's record and why
    for (LayoutPointer* layout : broken) {
      if (isModel(*layout)) {
        links[layout] = {modelSpace, "it is linked to the model space's block record " + FormatHandle(modelSpace)};
        continue;
      }
      const std::vector<BlockRecord>& records = parsed_.blockRecords;
      auto back = std::find_if(records.begin(), records.end(), [&](const BlockRecord& record) {
        return record.layout == layout->handle && layout->handle != 0 && record.handle != modelSpace &&
               linked.count(record.handle) == 0;
      });
      if (back == parsed_.blockRecords.end()) continue;
      linked.emplace(back->handle, layout);
      links[layout] = {back->handle, "it is linked to the block record " + QuoteName(back->name) + " (handle " +
                                         FormatHandle(back->handle) + "), which names it"};
    }
    // The paper space records left, the drawing's first; a record the file holds twice (its handle repeated) is one
    // record, given to one layout.
    std::vector<const BlockRecord*> unlinked;
    std::unordered_set<Handle> listed;
    for (const BlockRecord& record : parsed_.blockRecords) {
      if (win::ToUpper(record.name).starts_with("*PAPER_SPACE") && record.handle != modelSpace &&
          linked.count(record.handle) == 0 && listed.insert(record.handle).second) {
        unlinked.push_back(&record);
      }
    }
    std::stable_partition(unlinked.begin(), unlinked.end(),
                          [&](const BlockRecord* record) {
                            return record->handle == parsed_.drawing.paperSpaceRecord();
                          });
    std::vector<LayoutPointer*> left;
    for (LayoutPointer* layout : broken) {
      if (links.count(layout) == 0) left.push_back(layout);
    }
    std::stable_sort(left.begin(), left.end(),
                     [](const LayoutPointer* a, const LayoutPointer* b) { return a->tabOrder < b->tabOrder; });
    std::size_t next = 0;
    for (LayoutPointer* layout : left) {
      if (next < unlinked.size()) {
        const BlockRecord& record = *unlinked[next++];
        links[layout] = {record.handle, "it is linked to the block record " + QuoteName(record.name) + " (handle " +
                                            FormatHandle(record.handle) + "), which no layout named"};
        continue;
      }
      const std::string name = FreeBlockName("*Paper_Space");
      const Handle record = NewHandle();
      AddEmptyBlock(name, record);
      links[layout] = {record, "the block record " + QuoteName(name) + " (handle " + FormatHandle(record) +
                                   ") is made for it, with an empty block"};
    }
    std::map<std::size_t, std::string> pointers;
    for (LayoutPointer* layout : broken) {
      const auto& [record, done] = links[layout];
      pointers[layout->offset] = FormatHandle(record);
      auto why = shared.find(layout);
      const std::string named = why != shared.end() ? why->second
                                : isModel(*layout) && records.count(layout->record) != 0
                                    ? "the block record " + FormatHandle(layout->record) + ", not the model space's"
                                : records.count(layout->record) != 0
                                    ? "the model space's block record " + FormatHandle(layout->record)
                                : seen.Contains(layout->record)
                                    ? FormatHandle(layout->record) + ", which is no block record"
                                    : "the block record " + FormatHandle(layout->record) + ", which the file lacks";
      warnings_.push_back({layout->line, "the layout " + QuoteName(layout->name) + " names " + named + ": " + done});
    }
    parsed_.kept.objects = WithValues(parsed_.kept.objects, pointers);
  }

  // Table entries of one name (in any case) are each kept as they stood; a reader takes the later. A warning names
  // both, for the layers, linetypes and text styles (the drawing's) as for the others.
  void TellNamesReadTwice() {
    static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
        {"LAYER", "layer"}, {"LTYPE", "linetype"},   {"STYLE", "text style"}, {"DIMSTYLE", "dimension style"},
        {"APPID", "application"}, {"UCS", "coordinate system"}, {"VIEW", "view"}};
    std::unordered_map<std::string, const NamedEntry*> earlier;  // the last entry of each table and name
    for (const NamedEntry& entry : parsed_.tableEntries) {
      auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                               [&](const auto& known) { return known.first == entry.table; });
      if (kind == std::end(kKinds)) continue;
      auto [last, added] = earlier.emplace(entry.table + ":" + host_api::FoldedName(entry.name), &entry);
      if (added) continue;
      const NamedEntry& before = *last->second;
      last->second = &entry;
      const std::string what(kind->second);
      auto handle = [](const NamedEntry& named) {
        return named.handle ? "handle " + FormatHandle(*named.handle) : std::string();
      };
      const bool drawings = entry.table == "LAYER" || entry.table == "LTYPE" || entry.table == "STYLE";
      const std::string named = "the " + what + " " + QuoteName(entry.name) +
                                (entry.handle ? " (" + handle(entry) + ")" : "");
      const std::string earlier = "the " + what + " " + QuoteName(before.name) + " (" +
                                  (before.handle ? handle(before) + ", " : "") + "line " + std::to_string(before.line) +
                                  ")";
      warnings_.push_back({entry.line, named + " repeats the name of " + earlier + ": " +
                                           (drawings ? "the drawing takes this one, and both are kept"
                                                     : "both are kept as they stood")});
    }
  }

  ParsedDrawing& parsed_;
  std::vector<DxfError>& warnings_;
  std::unordered_map<Handle, std::size_t> recordsByHandle_;                // the first of each handle
  std::unordered_map<std::string, std::vector<std::size_t>> recordsByName_;  // by the folded name
  std::unordered_set<Handle> remade_;  // the handles of the block records made anew with a BLOCK's owner
  std::unordered_map<std::string, std::size_t> blockIndex_;  // the blocks by their folded names
};

}  // namespace

void MendDrawing(ParsedDrawing& parsed, std::vector<DxfError>& warnings) { DrawingMends(parsed, warnings).Run(); }

}  // namespace qor::host::dxf
