// The info commands' reading of the picked entities' item data. The first byte picks the reader, the rest is
// definition bytes whose records (each with the VERTEX and SEQEND records after it) are the entities of the pick,
// read through the module's alt_entnext; whatever a command writes to the drawing is a chain of finite figures and
// texts. Readers (the first byte modulo 6):
// - 0: the item information (the first byte / 8 modulo 6 its mode): the list read holds one end mark per entity
//   read at most, and every item ID in it is the one the read kept;
// - 1: the description on a shelf (without its dialog) and each entity's description record: an ID within its
//   length, a "_PLUVEK" block of twelve strings at least, a description within its limit;
// - 2: the electric line's cable table: every whole row of the table read is counted once in an entry, each count
//   from 1 to the most, each value within its field, and no two neighbouring entries the same row unless the first
//   is full;
// - 3: the height mark and each entity's vertical size and mark text;
// - 4: the flange mark and each connection's label: its size without decimals, its longest line no longer than it;
// - 5: the description masks' codes: "&key" of each key of the entity's item data, alone, with the decimals asked,
//   and between texts (an empty value takes the blank before it and the character after it), and every string of
//   the item data that holds a code as a mask.
// reads: info/commands/src/item_info.cpp
// reads: info/commands/src/shelf_description.cpp
// reads: info/commands/src/desc_record.cpp
// reads: info/commands/src/desc_mask.cpp
// reads: info/commands/src/electric_line_dialog.cpp
// reads: info/commands/src/height_marks.cpp
// reads: info/commands/src/flange_mark.cpp
// not reading: CQorLin2Dlg::|ShowItemInfo|ItemInfoLoop|HandOver|FollowUpCode|InstalledDiscipline|AppendPropertyLines|CollectName|BstrText
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_pick.h"
#include "fuzz_profile.h"
#include "host_api/number_text.h"
#include "info/desc_mask.h"
#include "info/desc_record.h"
#include "info/electric_line_dialog.h"
#include "info/flange_mark.h"
#include "info/height_marks.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_info.h"
#include "info/module_context.h"
#include "info/shelf_description.h"
#include "itemdb/definition_codec.h"
#include "mfc/module_state.h"
#include "win/codepage.h"
#include "win/module.h"

namespace {

using qor::fuzz::PickCursor;

constexpr std::size_t kMostEntities = 32;
constexpr long kMostCount = 3;  // small, so that full entries are reached

// What a command writes to the drawing: a chain the drawing can hold (texts without a zero byte, finite reals).
int Written(const resbuf_16* chain, int) {
  FUZZ_CHECK(qor::itemdb::GroupsOfChain(chain));
  return 5100;
}

int Sent(const char* text) {
  FUZZ_CHECK(text != nullptr);
  return 1;
}

void ItemInformation(unsigned mode) {
  static CInfoModuleApp app;
  app.m_keyValues.Clear();  // a refused pick leaves the list as it was
  ReadItemInfo(app, nullptr, mode);
  FUZZ_CHECK(std::strlen(app.m_itemId) < sizeof app.m_itemId);
  int ends = 0;
  for (const KeyValue& pair : app.m_keyValues.pairs()) ends += pair.key == "*" ? 1 : 0;
  // The first ID of the list is the one kept (the item data's own keys may be named "ID" too); a rake's read of
  // lines of other systems ends with the stand-in ID instead.
  const KeyValue* id = app.m_keyValues.Find("ID");
  if (id != nullptr && mode != 5) FUZZ_CHECK(id->value == app.m_itemId);
  FUZZ_CHECK(ends <= static_cast<int>(PickCursor::Entities().size()));
}

void Shelf() {
  DescribeOnShelf(nullptr, 1000, 50.0);
  for (const auto& entity : PickCursor::Entities()) {
    DescRecord record;
    const bool data = record.Read(entity.get());
    FUZZ_CHECK(record.ItemId().size() <= DescRecord::kItemIdLength);
    FUZZ_CHECK(data || !record.HasData());
    std::string value;
    if (record.PluvekString(0, value)) {
      FUZZ_CHECK(record.PluvekString(static_cast<int>(DescRecord::kPluvekMinimum) - 1, value));
    }
    FUZZ_CHECK(BuildRecordDescText(record).size() <= kDescTextLimit);
  }
}

// What the cable table of an entity reads as, worked out apart from the reader: the marker's rows where the table is
// read whole, or the fault that keeps it from being read (a marker "E@" without digits, "x", digits of at most nine
// each; more than ten columns; fewer strings than announced up to the next application name; a value longer than
// its field).
struct ExpectedTable {
  CableTableFault fault = CableTableFault::kNone;
  long rows = 0;
};
std::optional<long> Digits(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return {};
  return std::stol(text);
}
ExpectedTable WholeRows(const resbuf_16* entity) {
  const resbuf_16* node = entity;
  while (node != nullptr && !(node->code == 1001 && node->value.text != nullptr &&
                              qor::win::EqualNoCase(node->value.text, "QOR_DATA"))) {
    node = node->next;
  }
  if (node == nullptr) return {};
  node = node->next;
  while (node != nullptr && node->code != 1001 && node->code != 1000) node = node->next;
  if (node == nullptr || node->code != 1000 || node->value.text == nullptr) return {};
  const std::string marker = node->value.text;
  if (marker.size() <= 2 || marker.rfind("E@", 0) != 0) return {};
  const std::size_t x = marker.find('x', 2);
  const std::optional<long> rows = x == std::string::npos ? std::nullopt : Digits(marker.substr(2, x - 2));
  const std::optional<long> columns = rows ? Digits(marker.substr(x + 1)) : std::nullopt;
  if (!columns) return {CableTableFault::kMarker};
  if (*rows * *columns == 0) return {};
  if (*columns > 10) return {CableTableFault::kWide};
  std::vector<std::string> strings;
  for (node = node->next; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 1000) strings.emplace_back(node->value.text != nullptr ? node->value.text : "");
  }
  if (static_cast<long>(strings.size()) < *rows * *columns) return {CableTableFault::kShort};
  for (long i = 0; i < *rows * *columns; ++i) {
    const long column = i % *columns;
    const std::size_t most = column == 9   ? CableTableEntry::kUnderlineLength
                             : column == 8 ? CableTableEntry::kLongValueLength
                                           : CableTableEntry::kValueLength;
    if (column >= 2 && strings[static_cast<std::size_t>(i)].size() > most) return {CableTableFault::kLong};
  }
  return {CableTableFault::kNone, *rows};
}

void CableTable() {
  const auto position = [](const char* text) { return static_cast<int>(std::strlen(text) % 4) - 1; };
  for (const auto& entity : PickCursor::Entities()) {
    const CableTableRead table = ReadCableTable(entity.get(), position, kMostCount);
    const ExpectedTable expected = WholeRows(entity.get());
    FUZZ_CHECK(table.fault == expected.fault);
    FUZZ_CHECK(table.fault == CableTableFault::kNone || table.entries.empty());
    long rows = 0;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const CableTableEntry& entry = *table.entries[i];
      const long count = std::strtol(entry.count.c_str(), nullptr, 10);
      FUZZ_CHECK(count >= 1 && count <= kMostCount);
      rows += count;
      for (std::size_t n = 0; n < entry.values.size(); ++n) {
        FUZZ_CHECK(entry.values[n].size() <=
                   (n == 6 ? CableTableEntry::kLongValueLength : CableTableEntry::kValueLength));
      }
      FUZZ_CHECK(entry.underline.size() <= CableTableEntry::kUnderlineLength);
      FUZZ_CHECK(entry.itemPosition >= -1 && entry.itemPosition <= 2);
      FUZZ_CHECK(entry.KeepsReadItem());
      if (i > 0 && table.entries[i - 1]->SameRowAs(entry)) {
        FUZZ_CHECK(table.entries[i - 1]->count == std::to_string(kMostCount));
      }
    }
    FUZZ_CHECK(rows == expected.rows);
  }
}

void HeightMarks() {
  WriteHeightMark(nullptr, 1000, 50.0);
  for (const auto& entity : PickCursor::Entities()) {
    std::string size;
    const double d = ItemVerticalSize(entity.get(), &size);
    FUZZ_CHECK(std::isfinite(d));
    std::string level;
    const double z = ItemDataGetValue(entity.get(), "_ZLEVEL", level) == 1 ? ParseNumber(level.c_str()) : 0.0;
    HeightMarkText(z, d, 7);
  }
}

void FlangeMarks() {
  WriteFlangeMark(nullptr, 1000, 50.0, "FLANGES");
  for (const auto& entity : PickCursor::Entities()) {
    std::vector<ItemConnector> connectors;
    ReadItemConnectors(entity.get(), connectors, nullptr);
    for (const ItemConnector& connector : connectors) {
      const std::string label = FlangeLabel(connector);
      FUZZ_CHECK(label.find('.') == std::string::npos);
      FUZZ_CHECK(LongestLineLength(label) <= static_cast<int>(label.size()));
    }
  }
}

bool IsKeyName(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string EntityText(const resbuf_16* entity, const std::string& mask) {
  return BuildItemDescText(entity, entity, nullptr, mask.c_str(), 0, nullptr);
}

void MaskCodes() {
  for (const auto& entity : PickCursor::Entities()) {
    DescRecord record;
    if (!record.Read(entity.get())) continue;
    int keys = 0;
    for (const resbuf_16* node = entity.get(); node != nullptr && keys < 8; node = node->next) {
      if (node->code != 1000 || node->value.text == nullptr) continue;
      const std::string text = node->value.text;
      if (text.find_first_of("#&") != std::string::npos) FUZZ_CHECK(EntityText(entity.get(), text).size() <= kDescTextLimit);
      if (!IsKeyName(text) || text.size() > 200) continue;
      ++keys;
      const std::string alone = EntityText(entity.get(), "&" + text);
      if (alone.size() > 1000) continue;  // the text made is cut at its limit
      const std::string between = EntityText(entity.get(), "A &" + text + "!B");
      FUZZ_CHECK(between == (alone.empty() ? "AB" : "A " + alone + "!B"));
      // Asked for decimals, a number is written with them; "OZ" is written as stored.
      const std::string decimals = EntityText(entity.get(), "&" + text + ".2");
      if (!alone.empty() && alone.find_first_not_of("0123456789") == std::string::npos &&
          !qor::win::EqualNoCase(text, "OZ") && alone.size() < 20) {
        FUZZ_CHECK(decimals.size() > 3 && decimals[decimals.size() - 3] == '.');
      }
    }
  }
}

std::string scratch;  // a folder of this run's own, with a closing "/"

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("info");
  if (scratch.empty()) return 0;
  // The description runs without its dialog; the stored masks use every kind of code.
  qor::fuzz::PutFile(scratch + "QOR.INI",
                     "[DESC]\r\nDIALOG=0\r\nMASK_ZDRAVO=&_LABEL-&_NAME #1 #\r\nMASK_VZDUCH=#R1 &_DIM &OZ #L\r\n"
                     "MASK_ELEKTRO=#2 &_MATERIAL!#H #O\r\nMASK_TOP=#_TYPE &_TYPE.3 #E1\r\n");
  qor::fuzz::PutFile(scratch + "QOR_SET.DAT", "[INFO]\r\n_DIM=_DIM\r\n_NAME=_NAZEV\r\n_TYPE=Type\r\n");
  theModuleContext.iniPath = scratch + "QOR.INI";
  theModuleContext.setPath = scratch + "QOR_SET.DAT";
  theModuleContext.linPath = scratch + "QOR_LIN.DAT";
  theModuleContext.hostFolder = scratch;
  theModuleContext.units = 1000;
  theModuleContext.alt_entnext = &PickCursor::Next;
  theModuleContext.alt_entmake_txt = &Written;
  theModuleContext.alt_entmake_bin = &Written;
  theModuleContext.ext_send = &Sent;
  // The module's strings: the catalogue's names, the mark formats, the cable table's keys.
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  if (HINSTANCE resources = LoadLibraryA((binaries / "QOR_INFO.vmr").c_str())) AfxSetResourceHandle(resources);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::optional<qor::itemdb::Groups> groups = qor::itemdb::DecodeGroups(data + 1, size - 1);
  if (!groups) return 0;
  PickCursor::Set(qor::fuzz::PickedEntities(*groups, kMostEntities));
  switch (data[0] % 6) {
    case 0: ItemInformation(data[0] / 8 % 6); break;
    case 1: Shelf(); break;
    case 2: CableTable(); break;
    case 3: HeightMarks(); break;
    case 4: FlangeMarks(); break;
    default: MaskCodes(); break;
  }
  PickCursor::Set({});
  return 0;
}
