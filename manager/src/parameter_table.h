// The item's parameter text: the parameter tables of its definitions A, B, C and D, one after the other, in one text
// whose lines each end with CR LF. One table:
//
//   n                 the number of entries, unsigned decimal
//   name              then four lines per entry: a name, a number (1..3), a kind (1..4) and a text
//   number
//   kind
//   text
//
// A table without entries is the single line "0". Reading, a line ends at LF with an optional CR before it; a last
// line without LF is taken whole; a line past the end of the text is missing and its field takes its default.
//
// Pure functions on texts; the definitions page puts the rows into its grid and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor::manager {

// One entry of a table as the grid shows it.
struct ParameterRow {
  std::string name;
  unsigned number = 1;  // 1, 2 or 3
  unsigned kind = 4;    // 1..4 when read; written as given
  std::string text;

  bool operator==(const ParameterRow&) const = default;
};

class ParameterTable {
 public:
  // A stored count is believed only up to this many entries: a broken count cannot make a table of millions of
  // empty entries.
  static constexpr std::size_t kMaxEntries = 4096;

  // Table `index` (0 A .. 3 D) of the whole text, in normal form: the count line and its entries, missing or empty
  // numbers written as 1, missing or empty kinds as 4 (other values kept as they are), missing names and texts
  // empty. An empty text, or a table past its end, is the table "0".
  static std::string Extract(std::string_view text, int index);
  // The first `rows` entries of a table, whatever its count says: entries past its end have the defaults; a number
  // other than 1, 2 or 3 reads as 1, a kind of 0 or above 4 (or none) as 4.
  static std::vector<ParameterRow> Read(std::string_view table, std::size_t rows);
  // The table of these rows.
  static std::string Write(const std::vector<ParameterRow>& rows);
};

}  // namespace qor::manager
