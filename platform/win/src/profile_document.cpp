/*
 * Holds an INI file as a list of lines, each with its text, its line end and the places of its
 * name and value, so that an edit touches single lines and Bytes gives the rest back as read. The
 * constructor splits the bytes and ShapeOf classifies each line; look-ups go from FindSection to
 * FindKey, and edits insert, erase or reparse lines. Edits answer whether they changed anything,
 * which profile.cpp uses to skip needless writes. FindValue does the same look-up on raw bytes
 * without building lines, so its rules must stay in step with Value.
 */
#include "profile_document.h"

#include <algorithm>
#include <cstring>

#include "win/codepage.h"

namespace qor::win::profile {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the argument even when nothing is left of it; ShapeOf relies on that
// to turn views into offsets.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view StripQuotes(std::string_view text) {
  // The size check keeps a lone quote from matching itself. One pair at most is removed, and the
  // document itself keeps the quotes.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

Document::Document(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) {
    // Set aside so that a header on the first line is still seen to start with '['; Bytes puts it
    // back.
    mark_ = kUtf8Mark;
    bytes.remove_prefix(kUtf8Mark.size());
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t bodyEnd = bytes.find_first_of("\r\n", at);
    if (bodyEnd == std::string_view::npos) {
      lines_.push_back(Parse(std::string(bytes.substr(at)), ""));
      break;
    }
    size_t next = bodyEnd + 1;
    // CR LF is one line end, and so is a lone CR or LF. "a\r\nb" gives "a" ending in "\r\n" and
    // "b" with an empty end, which only a last line can have.
    if (bytes[bodyEnd] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    lines_.push_back(
        Parse(std::string(bytes.substr(at, bodyEnd - at)), std::string(bytes.substr(bodyEnd, next - bodyEnd))));
    at = next;
  }
  // Added lines end as the file's first line does, or in CR LF when the file is empty or its only
  // line has no end.
  lineEnd_ = !lines_.empty() && !lines_.front().end.empty() ? lines_.front().end : "\r\n";
}

// The order of the tests decides: "[a=b]" is a section, but "[a=b" has no closing bracket and
// becomes an entry named "[a". Names and values are kept as offsets, not views, because the text
// is moved into its line afterwards.
Document::Shape Document::ShapeOf(std::string_view text) {
  Shape shape;
  auto place = [&](std::string_view part, size_t& at, size_t& size) {
    at = static_cast<size_t>(part.data() - text.data());
    size = part.size();
  };
  std::string_view trimmed = Trim(text);
  if (trimmed.empty()) {
    shape.kind = Kind::Blank;
  } else if (trimmed.front() == ';') {
    shape.kind = Kind::Comment;
  } else if (size_t close = trimmed.find(']'); trimmed.front() == '[' && close != std::string_view::npos) {
    shape.kind = Kind::Section;
    place(Trim(trimmed.substr(1, close - 1)), shape.nameAt, shape.nameSize);
  } else if (size_t equals = text.find('='); equals != std::string_view::npos) {
    shape.kind = Kind::Entry;
    place(Trim(text.substr(0, equals)), shape.nameAt, shape.nameSize);
    // The first '=' splits the line: "a = b = c" has its name at 0 and the value "b = c" at 4, 5
    // characters long.
    place(Trim(text.substr(equals + 1)), shape.valueAt, shape.valueSize);
  } else {
    shape.kind = Kind::Other;
    place(trimmed, shape.nameAt, shape.nameSize);
  }
  return shape;
}

Document::Line Document::Parse(std::string body, std::string end) {
  Line line;
  // Must come before the move below, which empties `body`.
  static_cast<Shape&>(line) = ShapeOf(body);
  line.body = std::move(body);
  line.end = std::move(end);
  return line;
}

std::optional<std::string_view> Document::FindValue(std::string_view bytes, std::string_view section,
                                                    std::string_view key) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  section = Trim(section);
  key = Trim(key);
  // The next CR and LF, each found again only once passed (memchr: the lines are found at the speed of the C
  // library, which matters where a file of many lines is read value by value).
  auto next = [&bytes](char c, size_t from) {
    const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
  };
  size_t cr = next('\r', 0);
  size_t lf = next('\n', 0);
  bool inSection = false;
  for (size_t at = 0; at < bytes.size();) {
    // Each position is searched again only after it was passed. In a file without CR, `cr` stays
    // at bytes.size() and that search runs once.
    if (cr < at) cr = next('\r', at);
    if (lf < at) lf = next('\n', at);
    const size_t bodyEnd = std::min(cr, lf);
    const std::string_view body = bytes.substr(at, bodyEnd - at);
    // For "a\r\nb", cr is 1 and lf is 2, so the next line starts at 3. A last line without an end
    // puts `at` past the size, which ends the loop.
    at = bodyEnd + (bodyEnd == cr && lf == cr + 1 ? 2 : 1);
    size_t first = 0;
    while (first < body.size() && IsBlank(body[first])) ++first;
    // Before the section only its header matters; in it, every line but a blank one or a comment.
    if (first == body.size() || body[first] == ';' || (!inSection && body[first] != '[')) continue;
    const Shape shape = ShapeOf(body);
    const std::string_view name = body.substr(shape.nameAt, shape.nameSize);
    if (shape.kind == Kind::Section) {
      if (inSection) return std::nullopt;  // only the first section of the name counts
      inSection = EqualNoCase(name, section);
    } else if (inSection && shape.kind == Kind::Entry && EqualNoCase(name, key)) {
      return body.substr(shape.valueAt, shape.valueSize);
    }
  }
  return std::nullopt;
}

std::string Document::Bytes() const {
  std::string bytes = mark_;
  for (const Line& line : lines_) {
    bytes += line.body;
    bytes += line.end;
  }
  return bytes;
}

// The first section of the name wins. The index holds only until lines are inserted or erased.
std::optional<size_t> Document::FindSection(std::string_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && EqualNoCase(lines_[i].name(), section)) return i;
  }
  return std::nullopt;
}

// One past the section's last line: the next header, or the number of lines. Blank lines and
// comments before that header belong to this section.
size_t Document::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::optional<size_t> Document::FindKey(size_t header, std::string_view key) const {
  key = Trim(key);
  for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
    if (lines_[i].kind == Kind::Entry && EqualNoCase(lines_[i].name(), key)) return i;
  }
  return std::nullopt;
}

bool Document::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

// The view points into the line's text, so callers must copy it before the document is edited.
std::optional<std::string_view> Document::Value(std::string_view section, std::string_view key) const {
  std::optional<size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  std::optional<size_t> line = FindKey(*header, key);
  if (!line) return std::nullopt;
  return lines_[*line].value();
}

std::vector<std::string_view> Document::SectionNames() const {
  std::vector<std::string_view> names;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section && !line.name().empty()) names.push_back(line.name());
  }
  return names;
}

std::vector<std::string_view> Document::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  std::optional<size_t> header = FindSection(section);
  if (!header) return names;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    if (lines_[i].kind == Kind::Entry && !lines_[i].name().empty()) names.push_back(lines_[i].name());
  }
  return names;
}

// Entries are rebuilt without the blanks around '=', so "a = 1" comes out as "a=1". Blank lines
// and comments are left out; lines without '=' are given trimmed.
std::vector<std::string> Document::SectionEntries(std::string_view section) const {
  std::vector<std::string> entries;
  std::optional<size_t> header = FindSection(section);
  if (!header) return entries;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::Entry) {
      entries.push_back(std::string(line.name()) + "=" + std::string(line.value()));
    } else if (line.kind == Kind::Other) {
      entries.emplace_back(line.name());
    }
  }
  return entries;
}

void Document::Insert(size_t at, std::string body) {
  // The line before may be the file's last one, written without a line end.
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = lineEnd_;
  // Parsed like a line that was read, so later look-ups find it. `body` must hold no line break;
  // the callers in profile.cpp check this.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Parse(std::move(body), lineEnd_));
}

bool Document::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<size_t> header = FindSection(section);
  if (!header) {
    Insert(lines_.size(), "[" + std::string(Trim(section)) + "]");
    Insert(lines_.size(), std::string(Trim(key)) + "=" + std::string(value));
    return true;
  }
  if (std::optional<size_t> at = FindKey(*header, key)) {
    Line& line = lines_[*at];
    // A replaced last line gets the line end it lacked, as every line the functions write has one.
    std::string body = std::string(line.name()) + "=" + std::string(value);
    // The whole line is compared, not the value: setting 1 on "a = 1" rewrites it as "a=1" and
    // counts as a change. The key keeps the file's spelling.
    if (body == line.body && !line.end.empty()) return false;
    std::string end = line.end.empty() ? lineEnd_ : std::move(line.end);
    line = Parse(std::move(body), std::move(end));
    return true;
  }
  // A new key goes after the last line that is not blank, keeping the gap before the next header.
  // With "[a]", "x=1", "", "[b]", `last` is 1 and the key is inserted at 2.
  size_t last = *header;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    if (lines_[i].kind != Kind::Blank) last = i;
  }
  Insert(last + 1, std::string(Trim(key)) + "=" + std::string(value));
  return true;
}

// Only the first match goes; a second line with the same key in the section is what reads find
// from then on.
bool Document::DeleteKey(std::string_view section, std::string_view key) {
  std::optional<size_t> header = FindSection(section);
  if (!header) return false;
  std::optional<size_t> at = FindKey(*header, key);
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool Document::DeleteSection(std::string_view section) {
  std::optional<size_t> header = FindSection(section);
  if (!header) return false;
  // Comments and blank lines up to the next header go with the section.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
               lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
  return true;
}

bool Document::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  std::optional<size_t> header = FindSection(section);
  if (!header) {
    Insert(lines_.size(), "[" + std::string(Trim(section)) + "]");
    for (const std::string& line : lines) Insert(lines_.size(), line);
    return true;
  }
  // One past the last line that is not blank. The lines from the header up to here are replaced,
  // comments included, while the blank lines after them stay.
  size_t keepFrom = *header + 1;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    if (lines_[i].kind != Kind::Blank) keepFrom = i + 1;
  }
  // The same lines, each ending as new lines end, after a header with its line end, change nothing.
  bool same = keepFrom - (*header + 1) == lines.size() && (lines.empty() || !lines_[*header].end.empty());
  for (size_t i = 0; same && i < lines.size(); ++i) {
    // In range because `same` starts true only when the old and new line counts are equal.
    const Line& old = lines_[*header + 1 + i];
    same = old.body == lines[i] && old.end == lineEnd_;
  }
  if (same) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(keepFrom));
  size_t at = *header + 1;
  // If the header was the file's last line and had no end, the first Insert gives it one.
  for (const std::string& line : lines) Insert(at++, line);
  return true;
}

}  // namespace qor::win::profile
