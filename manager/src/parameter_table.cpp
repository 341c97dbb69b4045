/*
 * Cuts one table out of the item's parameter text and turns tables into rows and back. Extract and
 * Read go forward through a LineReader, which answers nothing past the end, so a short text yields
 * defaults instead of an error. Extract limits the count but keeps odd numbers and kinds; Read
 * forces them into range. Append writes the entry lines for both Extract and Write, so their
 * layouts cannot drift apart.
 */
#include "parameter_table.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace qor::manager {

namespace {

// Reads the text line by line.
class LineReader {
 public:
  // The reader and the lines it hands out only view the caller's text, which must outlive them.
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line without its end; nothing past the end of the text.
  std::optional<std::string_view> Next() {
    // A text ending in LF has no extra empty line: "a" CR LF gives "a", then nothing.
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t end = text_.find('\n', pos_);
    std::string_view line = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The unsigned number a line starts with (0 when it starts with none); nothing for a missing or empty line.
std::optional<unsigned> NumberOf(std::optional<std::string_view> line) {
  if (!line || line->empty()) return std::nullopt;
  unsigned value = 0;
  const char* first = line->data();
  while (first < line->data() + line->size() && (*first == ' ' || *first == '\t')) ++first;
  // Without digits, or with a number too large for unsigned, value stays 0; "12x" reads as 12 and
  // "-1" as 0.
  std::from_chars(first, line->data() + line->size(), value);
  return value;
}

std::string TextOf(std::optional<std::string_view> line) { return line ? std::string(*line) : std::string(); }

void Append(std::string& out, const ParameterRow& row) {
  out += row.name;
  out += "\r\n";
  out += std::to_string(row.number);
  out += "\r\n";
  out += std::to_string(row.kind);
  out += "\r\n";
  out += row.text;
  out += "\r\n";
}

}  // namespace

std::string ParameterTable::Extract(std::string_view text, int index) {
  LineReader lines(text);
  for (int skipped = 0; skipped < index && !lines.AtEnd(); ++skipped) {
    const std::size_t entries = NumberOf(lines.Next()).value_or(0);
    // The count is not limited here, so the tables after a long one are still found; the end of
    // the text stops a broken count.
    for (std::size_t line = 0; line < entries * 4 && !lines.AtEnd(); ++line) lines.Next();
  }
  const std::size_t count = std::min<std::size_t>(NumberOf(lines.Next()).value_or(0), kMaxEntries);
  std::string table = std::to_string(count) + "\r\n";
  // A count of 3 with one entry present still gives three entries, the last two with an empty
  // name, 1, 4 and an empty text.
  for (std::size_t entry = 0; entry < count; ++entry) {
    ParameterRow row;
    row.name = TextOf(lines.Next());
    row.number = NumberOf(lines.Next()).value_or(1);
    row.kind = NumberOf(lines.Next()).value_or(4);
    row.text = TextOf(lines.Next());
    Append(table, row);
  }
  return table;
}

std::vector<ParameterRow> ParameterTable::Read(std::string_view table, std::size_t rows) {
  LineReader lines(table);
  lines.Next();  // the count
  std::vector<ParameterRow> read(rows);
  for (ParameterRow& row : read) {
    row.name = TextOf(lines.Next());
    const unsigned number = NumberOf(lines.Next()).value_or(1);
    row.number = number >= 1 && number <= 3 ? number : 1;
    const unsigned kind = NumberOf(lines.Next()).value_or(4);
    row.kind = kind >= 1 && kind <= 4 ? kind : 4;
    row.text = TextOf(lines.Next());
  }
  return read;
}

std::string ParameterTable::Write(const std::vector<ParameterRow>& rows) {
  std::string table = std::to_string(rows.size()) + "\r\n";
  for (const ParameterRow& row : rows) Append(table, row);
  return table;
}

}  // namespace qor::manager
