// The filter texts of FindFirst / FindNext, turned into an SQL condition over the records table whose values are
// all bound parameters: no text of the caller ever becomes part of the SQL.
//
// Grammar (keywords, field names and operators in any letter case; blanks, tabs and line ends between tokens):
//   filter     := or
//   or         := and { OR and }
//   and        := not { AND not }
//   not        := NOT not | '(' or ')' | comparison
//   comparison := textField ( LIKE | '=' | '<>' ) text | numberField ( '=' | '<>' | '<' | '>' | '<=' | '>=' ) number
//   textField  := ID | Name | Comment
//   numberField:= Type | Kind | Flags | Icon | Parent
//   text       := '"' { any character but '"' | '""' } '"'  |  "'" { any character but "'" | "''" } "'"
//   number     := [ '-' ] digits          (within 64-bit integers)
// Texts compare without regard to case; LIKE takes the patterns of like_pattern.h. Brackets nest at most 32 deep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qor::itemdb {

struct FilterQuery {
  // The condition, with its parameters written as ?NNN counted from `firstParameter`.
  std::string condition;
  // The values in parameter order: numbers, or texts in Windows-1250.
  std::vector<std::variant<std::int64_t, std::string>> values;
};

// Null for a text of any other form.
std::optional<FilterQuery> ParseFilter(std::string_view filter, int firstParameter);

}  // namespace qor::itemdb
