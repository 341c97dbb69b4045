// The four definitions of an item: handing them out as chain blocks and bytes, storing them, reading them from DXF
// files, and rewriting them (repair, compression, colour change).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "host/dxf.h"
#include "item_database.h"
#include "like_pattern.h"
#include "texts.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::itemdb {
namespace {

// Definitions are named 0..3; the slot numbers of their getters (53, 56, 59, 62) and byte getters (54, 57, 60,
// 63) are accepted too. -1 for anything else.
int DefinitionIndex(int definition) {
  if (definition >= 0 && definition <= 3) return definition;
  if (definition >= 53 && definition <= 63) {
    // The slots come in steps of three: 57 has offset 4 and gives definition 1, while 55 has
    // offset 2, remainder 2, and is refused.
    int offset = definition - 53;
    if (offset % 3 == 0 || offset % 3 == 1) return offset / 3;
  }
  return -1;
}

// The caller owns the array. Empty bytes give an array without elements; null means that it could
// not be made.
SAFEARRAY* ByteArray(const Bytes& bytes) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (array == nullptr) return nullptr;
  void* data = nullptr;
  if (SafeArrayAccessData(array, &data) != S_OK) {
    SafeArrayDestroy(array);
    return nullptr;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(array);
  return array;
}

// The bytes of a one-dimensional byte array; null for another kind of array.
std::optional<Bytes> BytesOf(SAFEARRAY* array) {
  // The check is on the element size, not the element type, so another one-byte type passes too.
  if (array == nullptr || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 1) return std::nullopt;
  LONG low = 0;
  LONG high = -1;
  if (SafeArrayGetLBound(array, 1, &low) != S_OK || SafeArrayGetUBound(array, 1, &high) != S_OK) return std::nullopt;
  // An empty array has its upper bound one below the lower and counts as 0. The difference is
  // taken in 64 bits because the bounds may lie far apart: 0 to 9 gives 10.
  std::size_t count = high >= low ? static_cast<std::size_t>(static_cast<long long>(high) - low + 1) : 0;
  void* data = nullptr;
  if (SafeArrayAccessData(array, &data) != S_OK) return std::nullopt;
  Bytes bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + count);
  SafeArrayUnaccessData(array);
  return bytes;
}

// The end of the entity part of a record (before its extended data).
std::size_t EntityEnd(const Groups& groups, const Record& record) {
  for (std::size_t i = record.begin; i < record.end; ++i) {
    if (groups[i].code == 1001) return i;
  }
  return record.end;
}

// The search starts after the code 0 group and stops before the extended data, whose groups do not
// describe the entity itself. Gives npos when the code is absent.
std::size_t FindInEntity(const Groups& groups, const Record& record, int code) {
  std::size_t end = EntityEnd(groups, record);
  for (std::size_t i = record.begin + 1; i < end; ++i) {
    if (groups[i].code == code) return i;
  }
  return std::string::npos;
}

// Needs the layer group to be present; an entity without one does not count as being on that
// layer.
bool IsDefpoints(const Groups& groups, const Record& record) {
  std::size_t layer = FindInEntity(groups, record, 8);
  return layer != std::string::npos && win::EqualNoCase(groups[layer].text, "DEFPOINTS");
}

// Groups of a DXF file's entity that do not belong in a definition: handles, owner and other pointers, subclass
// markers, the application groups around them and the paper-space flag.
bool IsFileStructure(int code) {
  return code == 5 || code == 67 || code == 100 || code == 102 || (code >= 330 && code <= 369);
}

// The repaired form of a definition: groups before the first entity dropped, a layer "0" given to an entity
// without one; with `compress`, colour and linetype BYLAYER left out and exact repeats of simple entities not on
// "DEFPOINTS" dropped (connection lines are counted by position and stay).
Groups Rewritten(const Groups& groups, bool compress) {
  static const char* const kSimple[] = {"LINE", "ARC", "CIRCLE", "POINT", "TEXT", "SOLID", "3DFACE", "ELLIPSE"};
  Groups out;
  std::vector<Groups> kept;
  // Going by records is what drops the leading groups, since they belong to none.
  for (const Record& record : RecordsOf(groups)) {
    Groups entity(groups.begin() + static_cast<std::ptrdiff_t>(record.begin),
                  groups.begin() + static_cast<std::ptrdiff_t>(record.end));
    Record local{0, entity.size()};
    if (FindInEntity(entity, local, 8) == std::string::npos) {
      // Placed straight after the type group, which must stay first. The end is then set again
      // because the entity has grown by one.
      entity.insert(entity.begin() + 1, TextGroup(8, "0"));
      local.end = entity.size();
    }
    if (compress) {
      std::size_t end = EntityEnd(entity, local);
      // Runs backwards so that erasing a group does not shift those still to be looked at, and
      // stops before index 0 to keep the type. Extended data is left alone.
      for (std::size_t i = end; i-- > 1;) {
        const Group& g = entity[i];
        // Colour 256 means BYLAYER, which is also what a missing colour group means, so the entity
        // looks the same without it.
        if ((g.code == 62 && g.integer == 256) || (g.code == 6 && win::EqualNoCase(g.text, "BYLAYER"))) {
          entity.erase(entity.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      local.end = entity.size();
      bool simple = false;
      for (const char* type : kSimple) simple = simple || win::EqualNoCase(entity[0].text, type);
      // Compared after the groups above are gone, so a line with colour 256 written out and the
      // same line without it count as repeats. The order of the groups matters, and the first of
      // the repeats stays.
      if (simple && !IsDefpoints(entity, local)) {
        bool repeated = false;
        for (const Groups& earlier : kept) repeated = repeated || earlier == entity;
        if (repeated) continue;
        kept.push_back(entity);
      }
    }
    out.insert(out.end(), entity.begin(), entity.end());
  }
  return out;
}

// Colour numbers run from 0 to 256, both ends included.
bool IsColour(int colour) { return colour >= 0 && colour <= 256; }

// The map applied to the entities of one definition whose type matches the mask, in one pass (see
// ItemRecordset::ChangeColours); true when an entity's colour changed.
bool Recoloured(Groups& groups, std::span<const ItemColourPair> map, const char* mask) {
  constexpr int kByLayer = 256;
  bool changed = false;
  const std::vector<Record> records = RecordsOf(groups);
  // From the last record to the first, so that an inserted group does not move the records still to do.
  for (std::size_t r = records.size(); r-- > 0;) {
    const Record& record = records[r];
    if (!LikeMatch(groups[record.begin].text, mask)) continue;
    const std::size_t colour = FindInEntity(groups, record, 62);
    // An entity without a colour group is treated as 256, so a pair with old colour 256 reaches it
    // as well.
    const int before = colour != std::string::npos ? static_cast<int>(groups[colour].integer) : kByLayer;
    // The first pair that fits wins, and the entity is looked up once by the colour it had before.
    // The pairs 1 to 2 and 2 to 1 therefore swap the two colours instead of merging them.
    const auto pair =
        std::find_if(map.begin(), map.end(), [&](const ItemColourPair& p) { return p.oldColour == before; });
    if (pair == map.end() || pair->newColour == before) continue;
    if (colour != std::string::npos) {
      groups[colour].integer = pair->newColour;
    } else {
      const std::size_t layer = FindInEntity(groups, record, 8);
      // The new group goes right after the layer, or after the type when there is no layer, which
      // keeps it ahead of any extended data.
      const std::size_t at = (layer != std::string::npos ? layer : record.begin) + 1;
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), IntGroup(62, pair->newColour));
    }
    changed = true;
  }
  return changed;
}

}  // namespace

// Reads the database and ignores an open edit; nullopt means that the slot has no row.
std::optional<Bytes> ItemDatabase::StoredDefinition(int recordId, int slot) {
  auto s = db_->Prepare("SELECT groups FROM definitions WHERE record_id = ?1 AND slot = ?2");
  s.Bind(1, recordId).Bind(2, slot);
  if (!s.Step()) return std::nullopt;
  return s.Blob(0);
}

// Finds the bytes as the caller should see them, with an open edit of the current record going
// before the database. Success with `bytes` left empty means that there is no such definition,
// which is not an error.
int ItemDatabase::CurrentDefinition(int definition, std::optional<Bytes>& bytes) {
  bytes.reset();
  int slot = DefinitionIndex(definition);
  if (slot < 0) return kItemDbInvalidArgument;
  const RecordRow* row = CurrentRow();
  if (row == nullptr) return kItemDbNoCurrent;
  if (row->group()) return kItemDbOk;  // a group has no definitions
  if (edit_ && edit_->id == current_) {
    // The outer optional tells whether the edit has touched the slot, the inner one whether a
    // definition is left. A definition removed in the edit thus reads as absent although its row
    // is still stored.
    if (edit_->definitions[slot]) {
      bytes = *edit_->definitions[slot];
      return kItemDbOk;
    }
    // A new record has no rows yet, so there is nothing to look up.
    if (edit_->isNew) return kItemDbOk;
  }
  bytes = StoredDefinition(current_, slot);
  return kItemDbOk;
}

// A result of kItemDbOk with a null block means that the definition is absent or has no groups;
// bytes that cannot be decoded give kItemDbBadData.
int ItemDatabase::GetDefinitionBlock(int definition, BSTR* block) {
  if (!ClearOut(block)) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<Bytes> bytes;
    int result = CurrentDefinition(definition, bytes);
    if (result != kItemDbOk || !bytes) return result;
    std::optional<Groups> groups = DecodeGroups(*bytes);
    if (!groups) return kItemDbBadData;
    // BlockOfGroups returns null for an empty list too, which would be reported as a failure
    // below.
    if (groups->empty()) return kItemDbOk;
    *block = BlockOfGroups(*groups);
    return *block != nullptr ? kItemDbOk : kItemDbFailed;
  });
}

int ItemDatabase::GetDefinitionA(BSTR* block) { return GetDefinitionBlock(0, block); }
int ItemDatabase::GetDefinitionB(BSTR* block) { return GetDefinitionBlock(1, block); }
int ItemDatabase::GetDefinitionC(BSTR* block) { return GetDefinitionBlock(2, block); }
int ItemDatabase::GetDefinitionD(BSTR* block) { return GetDefinitionBlock(3, block); }

// Hands the bytes out without decoding them, so a definition that GetDefinitionBlock refuses can
// still be fetched here.
int ItemDatabase::GetDefinitionBytes(int definition, SAFEARRAY** bytes) {
  if (bytes == nullptr) return kItemDbInvalidArgument;
  *bytes = nullptr;
  return Guard([&]() -> int {
    std::optional<Bytes> stored;
    int result = CurrentDefinition(definition, stored);
    if (result != kItemDbOk || !stored) return result;
    *bytes = ByteArray(*stored);
    return *bytes != nullptr ? kItemDbOk : kItemDbFailed;
  });
}

// Puts the definition into the open edit, and the database changes when that edit is stored. A
// null array removes the definition. The bytes must decode in full before they are accepted.
int ItemDatabase::SetDefinition(int definition, SAFEARRAY* bytes) {
  int slot = DefinitionIndex(definition);
  if (slot < 0) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    std::optional<Bytes> value;
    if (bytes != nullptr) {
      value = BytesOf(bytes);
      if (!value) return kItemDbInvalidArgument;
      std::optional<Groups> groups = DecodeGroups(*value);
      if (!groups) return kItemDbBadData;
      if (groups->empty()) value.reset();  // an empty definition is no definition
    }
    if (readOnly_) return kItemDbReadOnly;
    RecordEdit* edit = EditOf(kPartDefinitions);
    if (edit == nullptr) return kItemDbNotEditing;
    // Assigning the inner optional marks the slot as touched even when it holds nothing, and
    // storing then deletes the row. Assigning std::nullopt directly would clear the outer one and
    // leave the stored row as it was.
    edit->definitions[slot] = value;
    return kItemDbOk;
  });
}

// Turns a drawing file into definition bytes without touching the database or the current record;
// the result has the form that SetDefinition takes.
int ItemDatabase::ReadDxfFile(const char* path, SAFEARRAY** bytes) {
  if (bytes == nullptr || path == nullptr) return kItemDbInvalidArgument;
  *bytes = nullptr;
  return Guard([&]() -> int {
    struct stat info {};
    // Tested on its own so that a missing file gives a different result from one that cannot be
    // read as DXF.
    if (::stat(win::HostPath(path).c_str(), &info) != 0) return kItemDbNotFound;
    host::DxfReadResult read = host::ReadDxf(path);
    if (!read) return kItemDbBadData;
    Groups groups;
    for (const host::Entity& entity : read.drawing->entities()) {
      std::optional<Groups> entityGroups = GroupsOfChain(entity.chain());
      if (!entityGroups) return kItemDbBadData;
      bool paperSpace = false;
      // The flag can stand anywhere in the entity, so its groups are gone through once before any
      // of them is moved out.
      for (const Group& g : *entityGroups) paperSpace = paperSpace || (g.code == 67 && g.integer == 1);
      if (paperSpace) continue;
      for (Group& g : *entityGroups) {
        if (!IsFileStructure(g.code)) groups.push_back(std::move(g));
      }
    }
    // A file with nothing but paper-space entities ends here as well.
    if (groups.empty()) return kItemDbBadData;
    *bytes = ByteArray(EncodeGroups(groups));
    return *bytes != nullptr ? kItemDbOk : kItemDbFailed;
  });
}

// Works on the stored definition and writes it back at once, without needing an open edit.
// Definitions waiting in an open edit are neither read nor changed.
int ItemDatabase::RewriteDefinition(int definition, bool compress) {
  if (readOnly_) return kItemDbReadOnly;
  int slot = DefinitionIndex(definition);
  if (slot < 0) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    const RecordRow* row = CurrentRow();
    if (row == nullptr) return kItemDbNoCurrent;
    if (row->group()) return kItemDbWrongKind;
    int id = current_;
    std::optional<Bytes> stored = StoredDefinition(id, slot);
    Savepoint step(*db_);
    bool present = false;
    if (stored) {
      std::optional<Groups> groups = DecodeGroups(*stored);
      if (!groups) return kItemDbBadData;  // left as it is: nothing of it is lost
      Groups rewritten = Rewritten(*groups, compress);
      // Nothing is left when the stored groups contain no entity; the row is then deleted rather
      // than kept empty.
      present = !rewritten.empty();
      if (present) {
        db_->Prepare("UPDATE definitions SET groups = ?3 WHERE record_id = ?1 AND slot = ?2")
            .Bind(1, id)
            .Bind(2, slot)
            .BindBlob(3, EncodeGroups(rewritten))
            .Run();
      } else {
        db_->Prepare("DELETE FROM definitions WHERE record_id = ?1 AND slot = ?2").Bind(1, id).Bind(2, slot).Run();
      }
    }
    // The flag is set from what was found, even when there was no row, so a flag that did not
    // match the rows is put right here.
    std::uint32_t bit = DefinitionFlag(slot);
    auto flags =
        db_->Prepare("UPDATE records SET flags = CASE WHEN ?2 THEN flags | ?3 ELSE flags & ~?3 END WHERE id = ?1");
    // Going through a signed 32-bit number keeps the result in that range when the top bit is
    // used: 0x80000000 is bound as -2147483648, not as a positive number too large for an int.
    flags.Bind(1, id).Bind(2, present ? 1 : 0).Bind(3, static_cast<std::int64_t>(static_cast<std::int32_t>(bit)));
    flags.Run();
    step.Release();
    // An open edit holds its own copy of the row, and storing it later would put the old flag
    // back.
    if (edit_ && edit_->id == id) {
      edit_->row.flags =
          present ? (edit_->row.flags | static_cast<int>(bit)) : (edit_->row.flags & ~static_cast<int>(bit));
    }
    return kItemDbOk;
  });
}

int ItemDatabase::RepairDefinition(int definition) { return RewriteDefinition(definition, false); }

int ItemDatabase::CompressDefinition(int definition) { return RewriteDefinition(definition, true); }

// Works on the stored definitions of the given record, which need not be the current one. The mask
// is matched against entity types. A null map is accepted with count 0 and changes nothing.
int ItemDatabase::ChangeColours(int recordId, const char* mask, const ItemColourPair* map, int count) {
  if (readOnly_) return kItemDbReadOnly;
  if (mask == nullptr || count < 0 || (count > 0 && map == nullptr)) return kItemDbInvalidArgument;
  const std::span<const ItemColourPair> pairs(map, static_cast<std::size_t>(count));
  // The whole map is checked before anything is loaded, so one bad pair refuses the call without a
  // partial change.
  for (const ItemColourPair& pair : pairs) {
    if (!IsColour(pair.oldColour) || !IsColour(pair.newColour)) return kItemDbInvalidArgument;
  }
  return Guard([&]() -> int {
    std::optional<RecordRow> row = LoadRecord(recordId);
    if (!row) return kItemDbNotFound;
    if (row->group()) return kItemDbWrongKind;
    // Every definition is read first, so that one that cannot be read leaves the others as they are too.
    std::array<std::optional<Groups>, 4> definitions;
    for (int slot = 0; slot < 4; ++slot) {
      std::optional<Bytes> stored = StoredDefinition(recordId, slot);
      if (!stored) continue;
      definitions[slot] = DecodeGroups(*stored);
      if (!definitions[slot]) return kItemDbBadData;
    }
    Savepoint step(*db_);
    for (int slot = 0; slot < 4; ++slot) {
      // Definitions in which no colour changed are not written. The record's flags can stay,
      // because recolouring does not remove a definition.
      if (!definitions[slot] || !Recoloured(*definitions[slot], pairs, mask)) continue;
      db_->Prepare("UPDATE definitions SET groups = ?3 WHERE record_id = ?1 AND slot = ?2")
          .Bind(1, recordId)
          .Bind(2, slot)
          .BindBlob(3, EncodeGroups(*definitions[slot]))
          .Run();
    }
    step.Release();
    return kItemDbOk;
  });
}

}  // namespace qor::itemdb
