// A private-profile (INI) file held as its lines, read and edited so that every line an edit does not touch keeps
// its bytes: comments, blank lines, odd lines, duplicate sections and keys and the file's own line ends stay as
// they were.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::win::profile {

// Blanks as the profile functions trim them around names and values.
bool IsBlank(char c);
std::string_view Trim(std::string_view text);
std::string_view TrimEnd(std::string_view text);
// One pair of equal quotes (single or double) around the text is removed; anything else is kept.
std::string_view StripQuotes(std::string_view text);

class Document {
 public:
  // Lines end at CR LF, at LF alone or at CR alone, mixed as they come. A last line without a line end is kept so.
  // A UTF-8 byte-order mark that an editor put before the first line is no part of it: the lines are read without
  // it, and the bytes written keep it.
  explicit Document(std::string_view bytes);

  std::string Bytes() const;

  // Names are matched without regard to case (Windows-1250 rules) after trimming blanks; the first section of a
  // name and the first key of a name in it are the ones that count, as lookups see them.
  bool HasSection(std::string_view section) const;
  // The value of a key, trimmed of blanks but with its quotes; nothing when the section or the key is missing.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // The same straight from a file's bytes, without holding its lines: what one value read of a file needs.
  static std::optional<std::string_view> FindValue(std::string_view bytes, std::string_view section,
                                                   std::string_view key);
  // Every name as it stands in the file, in file order, duplicates included; keys of the first section of the name
  // only. Empty names are left out (they would end the null-separated list).
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;
  // The section's lines as "key=value" (both trimmed) or as the trimmed line when it has no '='; comments and
  // blank lines are left out.
  std::vector<std::string> SectionEntries(std::string_view section) const;

  // Each edit answers whether it changed the file's bytes.
  // A new key goes after the last non-blank line of its section; a new section goes at the end of the file. A
  // replaced line keeps the stored case of its key and its line end (a last line without one gets one). New lines
  // end as the file's first line does (CR LF when the file has no line end yet).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line up to the next section.
  bool DeleteSection(std::string_view section);
  // The section's lines up to its trailing blank lines become the given ones.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  enum class Kind { Blank, Comment, Section, Entry, Other };
  // What a line is and where its parts lie in its text (without its line end).
  struct Shape {
    Kind kind = Kind::Blank;
    size_t nameAt = 0, nameSize = 0;    // the section name or the key name, trimmed
    size_t valueAt = 0, valueSize = 0;  // the value, trimmed (entries only)
  };
  struct Line : Shape {
    std::string body;  // without the line end
    std::string end;   // "\r\n", "\n" or "" (only the last line)

    std::string_view name() const { return std::string_view(body).substr(nameAt, nameSize); }
    std::string_view value() const { return std::string_view(body).substr(valueAt, valueSize); }
  };

  static Shape ShapeOf(std::string_view text);
  static Line Parse(std::string body, std::string end);
  std::optional<size_t> FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at `header`.
  size_t SectionEnd(size_t header) const;
  std::optional<size_t> FindKey(size_t header, std::string_view key) const;
  void Insert(size_t at, std::string body);

  std::string mark_;  // the byte-order mark the file starts with, or none
  std::vector<Line> lines_;
  std::string lineEnd_;
};

}  // namespace qor::win::profile
