// A drawing file's text read group by group as it stands, without the host's reader: what the host's tests check a
// saved drawing with, beside ezdxf.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

// A handle as a drawing file writes it: hexadecimal digits; none for another text.
std::optional<std::uint64_t> RawHandle(std::string_view text);

struct FileGroup {
  int code;
  std::string value;
  int line;  // of the value
};

// The groups of a drawing's text (LF or CR LF line ends).
std::vector<FileGroup> GroupsOf(const std::string& text);

// A record of the tables, blocks, entities or objects of a drawing.
struct FileRecord {
  std::string type;
  std::string section;
  int line = 0;  // of its group 0's code
  std::optional<std::uint64_t> handle;
  const FileGroup* owner = nullptr;   // the first group 330 outside a 102 group
  const FileGroup* layout = nullptr;  // a block record's 340
  const FileGroup* record = nullptr;  // a layout's block record: its group 330 after AcDbLayout
  std::vector<const FileGroup*> pointers;
};

// The records of the groups (which they point into).
std::vector<FileRecord> RecordsOf(const std::vector<FileGroup>& groups);

// What is wrong with the handles of a saved drawing (of release 13 or later), one line each: a record of the
// tables, blocks, entities or objects without a handle (group 105 of a dimension style, else 5), a handle used
// twice, a pointer (groups 320 to 369, 390 to 399, 480 and 481, and 1005 in extended data; "0" names none) to a
// handle no record has, and a pointer to a record of the wrong kind: an entity's or a block's owner that is no
// block record (a VERTEX, ATTRIB or SEQEND may name its parent), a table entry's that is no table, a layout's block
// record that is none, a block record's layout that is no LAYOUT.
std::vector<std::string> HandleProblems(const std::string& text);

// The types of the entities of a drawing's blocks and entities (BLOCK and ENDBLK left out), sorted.
std::vector<std::string> EntityTypes(const std::string& text);

}  // namespace qor::test
