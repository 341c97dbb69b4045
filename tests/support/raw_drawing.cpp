/*
 * Turns a drawing's text into groups, the groups into records, and the records into a list of
 * handle problems or of entity types. GroupsOf pairs the lines, RecordsOf starts a record at a
 * group 0 and gathers its handle and pointers, and HandleProblems and EntityTypes run both on the
 * text. Records keep addresses of groups, so the group vector has to outlive them and stay
 * unchanged while those are read.
 */
#include "support/raw_drawing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace qor::test {

// Sixteen digits fill 64 bits exactly, so the length test keeps the sum from overflowing. Both
// letter cases count: "1F" gives 1 * 16 + 15 = 31, and so does "1f".
std::optional<std::uint64_t> RawHandle(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t handle = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    handle = handle * 16 + static_cast<std::uint64_t>(digit);
  }
  return handle;
}

std::vector<FileGroup> GroupsOf(const std::string& text) {
  std::vector<FileGroup> groups;
  std::size_t at = 0;
  // A group takes two lines, so number is the code's line and number + 1 the value's: 3 and 4 for
  // the second group. A pair counts only when its value line ends in a newline.
  for (int number = 1; at < text.size(); number += 2) {
    std::size_t codeEnd = text.find('\n', at);
    std::size_t valueEnd = codeEnd == std::string::npos ? std::string::npos : text.find('\n', codeEnd + 1);
    if (valueEnd == std::string::npos) break;
    std::string value = text.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    // std::stoi skips leading blanks and stops at a trailing CR, so a padded code passes; it
    // throws when the line holds no number.
    groups.push_back({std::stoi(text.substr(at, codeEnd - at)), value, number + 1});
    at = valueEnd + 1;
  }
  return groups;
}

std::vector<FileRecord> RecordsOf(const std::vector<FileGroup>& groups) {
  std::vector<FileRecord> records;
  std::string section;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code != 0) continue;
    const std::string& type = groups[i].value;
    if (type == "SECTION") {
      section = i + 1 < groups.size() ? groups[i + 1].value : "";
      continue;
    }
    if (type == "ENDSEC" || type == "ENDTAB" || type == "EOF" ||
        (section != "TABLES" && section != "BLOCKS" && section != "ENTITIES" && section != "OBJECTS")) {
      continue;
    }
    FileRecord record;
    record.type = type;
    record.section = section;
    record.line = groups[i].line - 1;
    const int handleCode = type == "DIMSTYLE" ? 105 : 5;
    int depth = 0;
    bool layoutClass = false;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j) {
      const FileGroup& group = groups[j];
      // A value starting with "{" opens a 102 group and another value closes it. Given
      // {ACAD_REACTORS, 330 1F, }, 330 2, the owner is 2, while 1F still joins the pointers.
      if (group.code == 102) depth += group.value.starts_with("{") ? 1 : -1;
      if (group.code == handleCode && !record.handle) record.handle = RawHandle(group.value);
      if (group.code == 330 && depth == 0 && record.owner == nullptr) record.owner = &group;
      if (group.code == 340 && type == "BLOCK_RECORD") record.layout = &group;
      // The 330 that names a layout's owner comes before this marker, so only one after it is
      // taken as the block record.
      if (group.code == 100 && group.value == "AcDbLayout") layoutClass = true;
      if (group.code == 330 && layoutClass && record.record == nullptr) record.record = &group;
      const bool pointer = (group.code >= 320 && group.code <= 369) || (group.code >= 390 && group.code <= 399) ||
                           group.code == 480 || group.code == 481 || group.code == 1005;
      if (pointer && group.value != "0") record.pointers.push_back(&group);
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::string> HandleProblems(const std::string& text) {
  const std::vector<FileGroup> groups = GroupsOf(text);
  const std::vector<FileRecord> records = RecordsOf(groups);
  std::vector<std::string> problems;
  std::map<std::uint64_t, const FileRecord*> byHandle;
  auto pointerText = [](std::uint64_t handle) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return std::string(text);
  };
  // The handles are gathered before a pointer is looked up, since it may name a record further
  // down. emplace keeps the first holder of a handle, so later ones are reported against that
  // one's line.
  for (const FileRecord& record : records) {
    if (!record.handle) {
      problems.push_back("line " + std::to_string(record.line) + ": " + record.type + " without a handle");
    } else if (auto [first, added] = byHandle.emplace(*record.handle, &record); !added) {
      problems.push_back("line " + std::to_string(record.line) + ": " + record.type + " uses handle " +
                         pointerText(*record.handle) + " of line " + std::to_string(first->second->line));
    }
  }
  auto kind = [&](const FileGroup* pointer, std::initializer_list<std::string_view> types, const char* what) {
    if (pointer == nullptr || pointer->value == "0") return;
    std::optional<std::uint64_t> handle = RawHandle(pointer->value);
    auto named = handle ? byHandle.find(*handle) : byHandle.end();
    if (named == byHandle.end()) return;  // said below
    if (std::find(types.begin(), types.end(), named->second->type) == types.end()) {
      problems.push_back("line " + std::to_string(pointer->line) + ": " + what + " " + pointer->value + " is a " +
                         named->second->type);
    }
  };
  std::string parent;  // the type of the last entity that is not a VERTEX, ATTRIB or SEQEND
  for (const FileRecord& record : records) {
    const bool child = record.type == "VERTEX" || record.type == "ATTRIB" || record.type == "SEQEND";
    // In POLYLINE, VERTEX, SEQEND the parent stays POLYLINE for the last two, so each may be owned
    // by it or by a block record.
    if (!child) parent = record.type;
    if (record.section == "BLOCKS" || record.section == "ENTITIES") {
      if (child)
        kind(record.owner, {"BLOCK_RECORD", parent}, "the owner");
      else
        kind(record.owner, {"BLOCK_RECORD"}, "the owner");
    } else if (record.section == "TABLES" && record.type != "TABLE") {
      kind(record.owner, {"TABLE"}, "the owner");
    }
    kind(record.layout, {"LAYOUT"}, "the block record's layout");
    kind(record.record, {"BLOCK_RECORD"}, "the layout's block record");
    for (const FileGroup* pointer : record.pointers) {
      std::optional<std::uint64_t> handle = RawHandle(pointer->value);
      if (!handle || byHandle.count(*handle) == 0) {
        problems.push_back("line " + std::to_string(pointer->line) + ": group " + std::to_string(pointer->code) +
                           " points at " + pointer->value + ", which no record has");
      }
    }
  }
  return problems;
}

std::vector<std::string> EntityTypes(const std::string& text) {
  std::vector<std::string> types;
  // The group vector is a temporary that may be gone when the body runs, so only the records' own
  // strings may be read here, not their group pointers.
  for (const FileRecord& record : RecordsOf(GroupsOf(text))) {
    if ((record.section == "BLOCKS" || record.section == "ENTITIES") && record.type != "BLOCK" &&
        record.type != "ENDBLK") {
      types.push_back(record.type);
    }
  }
  std::sort(types.begin(), types.end());
  return types;
}

}  // namespace qor::test
