// Reading ASCII drawing files into a Drawing.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <unordered_set>

#include "dxf_numbers.h"
#include "dxf_text.h"
#include "host/dxf.h"
#include "host/compact_chain.h"
#include "host/packed_chain.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::host {

std::string DxfError::ToString() const { return line > 0 ? "line " + std::to_string(line) + ": " + message : message; }

namespace {

struct ParseFailure {
  int line;
  std::string message;
};

const std::int32_t kListMode = 0;  // BuildResbufs: the list ends at -9

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A value quoted for a message: at most 40 characters.
std::string Quote(std::string_view text) {
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

// Whether the trimmed value is the keyword, in any case. Most values differ in length: those are told at once.
bool IsTrimmed(std::string_view trimmed, std::string_view keyword) {
  return trimmed.size() == keyword.size() && win::EqualNoCase(trimmed, keyword);
}
bool Is(std::string_view value, std::string_view keyword) { return IsTrimmed(Trim(value), keyword); }

struct Group {
  int code = 0;
  std::string_view value;
  int line = 0;  // line of the group code
};

// Splits the text into groups: a group-code line and a value line each.
class GroupReader {
 public:
  // `mapped`: the text is a file mapped into memory, whose pages behind the reader are given back as it goes
  // (they read again from the file if touched), so that the file does not stay in memory beside the drawing.
  GroupReader(std::string_view text, bool mapped) : text_(text), mapped_(mapped) {}

  const Group* Peek() {
    if (!peeked_ && !Read()) return nullptr;
    return &group_;
  }

  Group Take(std::string_view where) {
    if (!peeked_ && !Read()) throw ParseFailure{line_, "the file ends inside " + std::string(where)};
    peeked_ = false;
    return group_;
  }

  int line() const { return line_; }

  // From here on the values are texts of a UTF-8 file: one that is not valid UTF-8 is read repaired (RepairUtf8),
  // and a warning with its line joins `warnings`.
  void CheckUtf8(std::vector<DxfError>& warnings) { utf8Warnings_ = &warnings; }
  // A value of a UTF-8 file as it reads: `value` itself when it is valid, else the repaired text (kept as long as the
  // reader), with a warning for its line.
  std::string_view ValidUtf8(std::string_view value, int line, std::vector<DxfError>& warnings) {
    std::string repaired;
    if (!dxf::RepairUtf8(value, repaired)) return value;
    warnings.push_back({line, "the text is not valid UTF-8: its invalid bytes are read as \"" +
                                  std::string(1, dxf::kReplacementChar) + "\" (" + Quote(repaired) + ")"});
    return repaired_.emplace_back(std::move(repaired));
  }

 private:
  // Reads the next group into `group_`; false at the end of the text.
  bool Read() {
    std::optional<int> code = ReadCodeLine();
    if (!code) {
      std::string_view codeLine;
      if (!ReadLine(codeLine)) return false;
      code = GroupCode(codeLine);
      if (!code) throw ParseFailure{line_, "group code expected, found " + Quote(codeLine)};
    }
    const int codeLineNumber = line_;
    std::string_view value;
    bool highBytes = false;
    if (!ReadLine(value, &highBytes)) {
      throw ParseFailure{codeLineNumber,
                         "the file ends after group code " + std::to_string(*code) + " without its value"};
    }
    if (highBytes && utf8Warnings_ != nullptr) value = ValidUtf8(value, codeLineNumber + 1, *utf8Warnings_);
    group_ = Group{*code, value, codeLineNumber};
    peeked_ = true;
    if (mapped_ && pos_ >= released_ + 2 * kReleaseStep) Release();
    return true;
  }

  // A group code: an integer with blanks around it allowed.
  static std::optional<int> GroupCode(std::string_view line) {
    // The usual form first: blanks, then up to four digits.
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at < line.size() && line.size() - at <= 4) {
      int code = 0;
      for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) code = code * 10 + (line[at] - '0');
      if (at == line.size()) return code;
    }
    std::string_view digits = Trim(line);
    int code = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return code;
  }

  // The usual group-code line read in one pass: blanks, up to four digits and the line's end ("\n" or "\r\n").
  // None, and nothing read, for any other line (ReadLine and GroupCode then read it).
  std::optional<int> ReadCodeLine() {
    if (pos_ >= text_.size()) return std::nullopt;
    const char* const start = text_.data() + pos_;
    const char* const stop = text_.data() + text_.size();
    if (stop - start >= 16) {
      // Far from the end, the line's few bytes are read without looking for it. Most writers pad codes to three
      // characters ("  0", " 10", "330"): those are told at once; else up to four blanks and four digits are
      // read, and any other line as below.
      const unsigned first = static_cast<unsigned char>(start[0]) - unsigned{'0'};
      const unsigned second = static_cast<unsigned char>(start[1]) - unsigned{'0'};
      const unsigned third = static_cast<unsigned char>(start[2]) - unsigned{'0'};
      const int length = start[3] == '\n' ? 4 : start[3] == '\r' && start[4] == '\n' ? 5 : 0;
      if (length != 0 && third <= 9) {
        int code = -1;
        if (second <= 9)
          code = first <= 9 ? static_cast<int>(first * 100 + second * 10 + third)
                            : start[0] == ' ' ? static_cast<int>(second * 10 + third) : -1;
        else if (start[1] == ' ' && start[0] == ' ')
          code = static_cast<int>(third);
        if (code >= 0) {
          pos_ += static_cast<std::size_t>(length);
          ++line_;
          return code;
        }
      }
      const char* at = start;
      while (at - start < 4 && *at == ' ') ++at;
      const char* const digits = at;
      int code = 0;
      while (at - digits < 4 && static_cast<unsigned>(*at - '0') <= 9) code = code * 10 + (*at++ - '0');
      const char* const end = *at == '\r' ? at + 1 : at;
      if (at != digits && *end == '\n') {
        pos_ += static_cast<std::size_t>(end - start) + 1;
        ++line_;
        return code;
      }
    }
    const char* at = start;
    while (at != stop && *at == ' ') ++at;
    const char* const digits = at;
    int code = 0;
    while (at != stop && at - digits < 5 && static_cast<unsigned>(*at - '0') <= 9) code = code * 10 + (*at++ - '0');
    if (at == digits || at - digits > 4) return std::nullopt;
    if (at != stop && *at == '\r') ++at;
    if (at == stop || *at != '\n') return std::nullopt;
    pos_ += static_cast<std::size_t>(at - start) + 1;
    ++line_;
    return code;
  }

  // `highBytes` (where asked for) is false when the line has no byte of 0x80 or above; true may be said of one that
  // has none.
  bool ReadLine(std::string_view& line, bool* highBytes = nullptr) {
    if (pos_ >= text_.size()) return false;
    // Lines are short: a plain scan finds their ends faster than a library search set up for each.
    const char* const start = text_.data() + pos_;
    const char* const stop = text_.data() + text_.size();
    std::uint64_t seen = 0;
    const char* end = LineEnd(start, stop, seen);
    if (highBytes != nullptr) *highBytes = (seen & 0x8080808080808080u) != 0;
    line = std::string_view(start, static_cast<std::size_t>(end - start));
    pos_ += line.size() + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_;
    return true;
  }

  // Where the line that starts at `start` ends: its '\n', or `stop`. Eight bytes are looked at at once. The bytes
  // looked at (the line's, and a few after it) are or-ed into `seen`.
  static const char* LineEnd(const char* start, const char* const stop, std::uint64_t& seen) {
    const char* end = start;
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kOnes = 0x0101010101010101u;
      constexpr std::uint64_t kHighBits = 0x8080808080808080u;
      constexpr std::uint64_t kNewlines = kOnes * '\n';
      for (; stop - end >= 8; end += 8) {
        std::uint64_t word;
        std::memcpy(&word, end, sizeof word);
        seen |= word;
        word ^= kNewlines;  // a '\n' byte is now zero
        // The lowest high bit set marks the first zero byte (bits above it may be set falsely; they are not read).
        const std::uint64_t zeros = (word - kOnes) & ~word & kHighBits;
        if (zeros != 0) return end + std::countr_zero(zeros) / 8;
      }
    }
    for (; end != stop && *end != '\n'; ++end) seen |= static_cast<unsigned char>(*end);
    return end;
  }

  // Gives back the whole pages more than one step behind the reader.
  void Release() {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto start = reinterpret_cast<std::uintptr_t>(text_.data()) + released_;
    std::uintptr_t alignedStart = (start + page - 1) / page * page;
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(text_.data()) + pos_ - kReleaseStep) / page * page;
    if (end > alignedStart) ::madvise(reinterpret_cast<void*>(alignedStart), end - alignedStart, MADV_DONTNEED);
    released_ = pos_ - kReleaseStep;
  }

  static constexpr std::size_t kReleaseStep = 1 << 20;

  std::string_view text_;
  bool mapped_ = false;
  std::size_t released_ = 0;  // bytes of the text before this offset may have been given back
  std::size_t pos_ = 0;
  int line_ = 0;
  Group group_;  // the group Peek read, while `peeked_`
  bool peeked_ = false;
  std::vector<DxfError>* utf8Warnings_ = nullptr;  // set while the values are checked as UTF-8
  std::deque<std::string> repaired_;               // the repaired values read so far (which groups point into)
};

double ParseReal(const Group& group, std::string_view value) {
  double number = 0.0;
  // The usual form, without blanks or a plus sign, first.
  if (dxf::ReadPlainReal(value, number)) return number;
  std::string_view digits = Trim(value);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (dxf::ReadPlainReal(digits, number)) return number;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
      !std::isfinite(number)) {
    throw ParseFailure{group.line + 1, Quote(value) + " is not a number (group " + std::to_string(group.code) + ")"};
  }
  return number;
}

long long ParseInteger(const Group& group, long long low, long long high) {
  std::string_view digits = Trim(group.value);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long number = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    throw ParseFailure{group.line + 1,
                       Quote(group.value) + " is not an integer (group " + std::to_string(group.code) + ")"};
  }
  if (number < low || number > high) {
    throw ParseFailure{group.line + 1, Quote(group.value) + " is out of range for group " + std::to_string(group.code)};
  }
  return number;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends chains at the end of a chain it owns.
class ChainBuilder {
 public:
  void Link(resbuf_16* chain) {
    if (chain == nullptr) return;
    if (tail_ == nullptr)
      head_.reset(chain);
    else
      tail_->next = chain;
    tail_ = chain;
    while (tail_->next != nullptr) tail_ = tail_->next;
  }
  void Link(Chain chain) { Link(chain.release()); }
  Chain Take() {
    tail_ = nullptr;
    return std::move(head_);
  }

 private:
  Chain head_;
  resbuf_16* tail_ = nullptr;
};

// Texts of the file in the host's code page.
class TextReader {
 public:
  void SetEncoding(dxf::TextDecoder decoder) { decoder_ = std::move(decoder); }
  std::string_view operator()(std::string_view text) { return decoder_.Decode(text, scratch_); }

 private:
  dxf::TextDecoder decoder_;
  std::string scratch_;
};

// The value types (DxfValueType) of the group codes a drawing file may hold, 0 to 1071, looked up once per file.
class GroupTypes {
 public:
  static constexpr int kLastCode = 1071;
  GroupTypes() {
    for (int code = 0; code <= kLastCode; ++code) types_[static_cast<std::size_t>(code)] = DxfValueType(code);
  }
  // For a code from 0 to kLastCode.
  std::uint32_t operator[](int code) const { return types_[static_cast<std::size_t>(code)]; }

 private:
  std::array<std::uint32_t, kLastCode + 1> types_;
};

// An angle's degrees as radians. Degrees of more digits that a neighbouring value shares the radians with are noted
// in `degrees` (KeptFileParts::angleDegrees); up to 15 digits are what the writer gives back anyway.
double ReadAngle(const Group& group, std::vector<std::pair<std::uint64_t, double>>& degrees) {
  double value = 0.0;
  if (dxf::ReadPlainReal(group.value, value)) return dxf::RadiansFromDegrees(value);
  value = ParseReal(group, group.value);
  const double radians = dxf::RadiansFromDegrees(value);
  if (dxf::SharesRadians(value)) degrees.emplace_back(std::bit_cast<std::uint64_t>(radians), value);
  return radians;
}

// Converts one group (and, for a point, the groups of its other coordinates) into a node; `degrees` as ReadAngle's.
void AppendGroup(PackedChainBuilder& out, const Group& group, GroupReader& in, TextReader& text,
                 const GroupTypes& types, std::vector<std::pair<std::uint64_t, double>>& degrees) {
  if (group.code < 0 || group.code > GroupTypes::kLastCode) {
    throw ParseFailure{group.line, "group code " + std::to_string(group.code) + " does not belong in a drawing file"};
  }
  const std::uint32_t type = types[group.code];
  const unsigned kind = ResbufKindOf(type);
  if (kind == kResbufUnknown || kind == kResbufEntityName) {
    throw ParseFailure{group.line, "group code " + std::to_string(group.code) + " does not belong in a drawing file"};
  }
  resbuf_16* node = &out.Append(group.code, kind);
  switch (kind) {
    case kResbufText:
      out.SetText(text(group.value));
      break;
    case kResbufPoint: {
      node->value.point[0] = ParseReal(group, group.value);
      const Group* next = in.Peek();
      if (next == nullptr || next->code != group.code + 10) {
        throw ParseFailure{group.line, "group " + std::to_string(group.code) +
                                           " (a point's x) is not followed by its y (group " +
                                           std::to_string(group.code + 10) + ")"};
      }
      Group y = in.Take("a point");
      node->value.point[1] = ParseReal(y, y.value);
      next = in.Peek();
      if (next != nullptr && next->code == group.code + 20) {
        Group z = in.Take("a point");
        node->value.point[2] = ParseReal(z, z.value);
      }
      break;
    }
    case kResbufReal:
      node->value.real =
          (type & kResbufAngleFlag) != 0 ? ReadAngle(group, degrees) : ParseReal(group, group.value);
      break;
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16:
      node->value.int32 = static_cast<std::int16_t>(ParseInteger(group, -32768, 65535));
      break;
    case kResbufInt32:
      node->value.int32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(
          ParseInteger(group, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max())));
      break;
    case kResbufInt64:
      node->value.int64 =
          ParseInteger(group, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
      break;
    case kResbufBinary: {
      std::string_view hex = Trim(group.value);
      if (hex.size() % 2 != 0 || hex.size() / 2 > 32767) {
        throw ParseFailure{group.line + 1,
                           "binary data of group " + std::to_string(group.code) + " is not whole bytes"};
      }
      std::basic_string<unsigned char> bytes(hex.size() / 2, 0);
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = HexDigit(hex[2 * i]);
        int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
          throw ParseFailure{group.line + 1, Quote(group.value) + " is not hexadecimal data (group " +
                                                 std::to_string(group.code) + ")"};
        }
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
      }
      out.SetBytes(bytes.data(), static_cast<std::int16_t>(bytes.size()));
      break;
    }
    default:
      break;
  }
}

// The next record of a chain: the node after `record` with group code 0; null (or size()) at the end.
resbuf_16* NextRecord(const resbuf_16* record) {
  resbuf_16* node = record->next;
  while (node != nullptr && node->code != 0) node = node->next;
  return node;
}

std::size_t NextRecord(const CompactChain& chain, std::size_t record) {
  std::size_t node = record + 1;
  while (node < chain.size() && chain.code(node) != 0) ++node;
  return node;
}

// The text of the first node with `code` in the record that starts at `record` ("" when absent).
std::string_view TextInRecord(const CompactChain& chain, std::size_t record, int code) {
  return chain.text(chain.FindInRecord(record, code));
}

// The handles of the file's records, each with the line of the record that uses it: sorted lists, which take a
// fraction of the memory of a hash table on drawings of many entities.
class HandleLines {
 public:
  // The handle of a record of the file's structure (a table, a table entry, an object, a layout block's BLOCK or
  // ENDBLK) whose group 0 stands at `line`: it comes before every use Add notes, whenever it is noted.
  void AddStructure(Handle handle, int line) { structure_.push_back({handle, line, 0}); }
  // A handle of an entity-like record (an entity's, a block's).
  void Add(Handle handle, int line) { uses_.push_back({handle, line, static_cast<std::uint32_t>(uses_.size())}); }

  // A later use by an entity-like record of a handle used before: the order of its Add, the handle, its line and
  // the line of the first use. (Records of the structure that share a handle stay as they are: the file's pointers
  // cannot tell them apart.)
  struct Repeat {
    std::uint32_t order;
    Handle handle;
    int line;
    int firstLine;
  };

  // After the last Add: the uses of handles used before, in the order of the adds.
  std::vector<Repeat> Check() {
    // Files mostly give their records rising handles: those are in order already.
    auto before = [](const Use& a, const Use& b) {
      return a.handle != b.handle ? a.handle < b.handle : a.order < b.order;
    };
    if (!std::is_sorted(structure_.begin(), structure_.end(), before))
      std::sort(structure_.begin(), structure_.end(), before);
    if (!std::is_sorted(uses_.begin(), uses_.end(), before)) std::sort(uses_.begin(), uses_.end(), before);
    std::vector<Repeat> repeats;
    auto structure = structure_.begin();  // the first of the structure's uses not below the run's handle
    for (std::size_t first = 0, end = 0; first < uses_.size(); first = end) {
      const Handle handle = uses_[first].handle;
      for (end = first + 1; end < uses_.size() && uses_[end].handle == handle;) ++end;
      // The first use of the run is the first of all unless a record of the structure has the handle.
      while (structure != structure_.end() && structure->handle < handle) ++structure;
      const bool shared = structure != structure_.end() && structure->handle == handle;
      const Use& earliest = shared ? *structure : uses_[first];
      for (std::size_t i = shared ? first : first + 1; i < end; ++i) {
        repeats.push_back({uses_[i].order, uses_[i].handle, uses_[i].line, earliest.line});
      }
    }
    std::sort(repeats.begin(), repeats.end(), [](const Repeat& a, const Repeat& b) { return a.order < b.order; });
    return repeats;
  }

  // After Check.
  bool Contains(Handle handle) const {
    return FindStructure(handle) != nullptr ||
           std::binary_search(uses_.begin(), uses_.end(), Use{handle, 0, 0}, HandleBefore);
  }
  Handle Highest() const {
    return std::max(uses_.empty() ? 0 : uses_.back().handle, structure_.empty() ? 0 : structure_.back().handle);
  }

 private:
  struct Use {
    Handle handle;
    int line;
    std::uint32_t order;
  };
  static bool HandleBefore(const Use& a, const Use& b) { return a.handle < b.handle; }
  const Use* FindStructure(Handle handle) const {
    auto at = std::lower_bound(structure_.begin(), structure_.end(), Use{handle, 0, 0}, HandleBefore);
    return at != structure_.end() && at->handle == handle ? &*at : nullptr;
  }

  std::deque<Use> structure_;  // in blocks: growing copies nothing and leaves no freed copies behind
  std::vector<Use> uses_;
};

struct ParsedEntity {
  CompactChain chain;
  int line = 0;  // line of its first record
};
// A drawing's entities as read: growing the list moves none of them.
using ParsedEntities = std::deque<ParsedEntity>;

// An entry of the block record table.
struct BlockRecord {
  Handle handle = 0;
  std::string name;
  int line = 0;
};

// The pointer of a LAYOUT object to the block record of its block.
struct LayoutPointer {
  std::string name;
  Handle record = 0;
  int line = 0;  // of the pointer's value
};

struct ParsedBlock {
  CompactChain begin;
  CompactChain end;
  int line = 0;
  ParsedEntities entities;
};

std::string Upper(std::string_view text) { return win::ToUpper(Trim(text)); }

// Group-0 values that mark the file's structure and never name an entity.
bool IsStructureTrimmed(std::string_view trimmed) {
  static constexpr std::string_view kKeywords[] = {"SECTION", "ENDSEC", "EOF", "BLOCK", "ENDBLK", "TABLE", "ENDTAB"};
  for (std::string_view keyword : kKeywords) {
    if (IsTrimmed(trimmed, keyword)) return true;
  }
  return false;
}
bool IsStructure(std::string_view value) { return IsStructureTrimmed(Trim(value)); }

// A value as a file holds it: a text ends at a zero byte (kept whole, it would be written back whole).
std::string_view RawValue(std::string_view value) { return value.substr(0, value.find('\0')); }

// The byte-order mark some writers put before a UTF-8 text.
std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

class DxfParser {
 public:
  DxfParser(std::string_view text, bool mapped, std::vector<DxfError>& warnings)
      : in_(WithoutByteOrderMark(text), mapped), warnings_(warnings) {}

  Drawing Parse() {
    for (;;) {
      const Group* next = in_.Peek();
      if (next == nullptr) throw ParseFailure{in_.line(), "the file ends without EOF"};
      Group head = in_.Take("the file");
      if (head.code == 999) continue;
      if (head.code == 0 && Is(head.value, "EOF")) break;
      if (head.code != 0 || !Is(head.value, "SECTION")) {
        throw ParseFailure{head.line,
                           "SECTION expected, found group " + std::to_string(head.code) + " " + Quote(head.value)};
      }
      Group name = in_.Take("a section");
      if (name.code != 2) throw ParseFailure{name.line, "the section's name (group 2) expected"};
      std::string section = Upper(name.value);
      if (section == "HEADER")
        Header();
      else if (section == "TABLES")
        Tables();
      else if (section == "BLOCKS")
        Blocks();
      else if (section == "ENTITIES")
        Entities();
      else if (section == "OBJECTS")
        Objects();
      else
        KeepSection(section);
    }
    Finish();
    return std::move(drawing_);
  }

 private:
  // Appends the record whose group 0 is `first` to the records being built: its groups up to the next group 0.
  void AppendRecord(const Group& first) {
    records_.Append(0, kResbufText);
    records_.SetText(Trim(first.value));
    ++recordsTaken_;
    while (const Group* next = in_.Peek()) {
      if (next->code == 0) break;
      Group group = in_.Take("a record");
      if (group.code == 101) {
        ReadEmbedded(group);
        continue;
      }
      AppendGroup(records_, group, in_, text_, types_, keptParts_.angleDegrees);
    }
  }

  // An embedded object (group 101, "Embedded Object"): its groups up to the record's end or its extended data,
  // kept as they stand for the entity being read.
  void ReadEmbedded(const Group& marker) {
    EmbeddedGroups embedded{recordsTaken_ - 1, {}};
    embedded.groups.Append(101, RawValue(marker.value));
    while (const Group* next = in_.Peek()) {
      if (next->code == 0 || next->code >= 1000) break;
      Group group = in_.Take("an embedded object");
      if (group.code != 999) embedded.groups.Append(group.code, RawValue(group.value));
    }
    if (!pendingEmbedded_)
      pendingEmbedded_ = std::move(embedded);
    else if (pendingEmbedded_->record == embedded.record)
      pendingEmbedded_->groups.Append(embedded.groups);
  }

  // The record whose group 0 is `first` as it stands in the file: its groups up to the next group 0, comments left
  // out.
  FileGroups ReadRawRecord(const Group& first) {
    FileGroups raw;
    raw.Append(0, Trim(first.value));
    while (const Group* next = in_.Peek()) {
      if (next->code == 0) break;
      Group group = in_.Take("a record");
      if (group.code != 999) raw.Append(group.code, RawValue(group.value));
    }
    return raw;
  }

  // A record kept as it stands, as a chain: its values read as any record's are. `line` is the line of its group 0.
  PackedChain TypedRecord(const FileGroups& raw, int line) {
    std::string text;
    for (FileGroups::Group group : raw) {
      text += std::to_string(group.code);
      text += '\n';
      text += group.value;
      text += '\n';
    }
    GroupReader in(text, false);
    PackedChainBuilder out;
    try {
      Group first = in.Take("a record");
      out.Append(0, kResbufText);
      out.SetText(Trim(first.value));
      while (in.Peek() != nullptr) {
        Group group = in.Take("a record");
        AppendGroup(out, group, in, text_, types_, keptParts_.angleDegrees);
      }
    } catch (const ParseFailure& failure) {
      throw ParseFailure{line + failure.line - 1, failure.message};
    }
    return out.Take();
  }

  // The handle of a record of the file's structure whose group 0 stands at `line`: no entity may use it, and new
  // handles lie above it.
  void NoteStructure(std::optional<std::string_view> value, int line) {
    if (!value) return;
    if (auto handle = ParseHandle(Trim(*value))) handles_.AddStructure(*handle, line);
  }

  std::string DecodedText(std::string_view raw) { return std::string(text_(raw)); }
  // The record whose group 0 is `first`, alone.
  PackedChain ReadRecord(const Group& first) {
    AppendRecord(first);
    return records_.Take();
  }

  void ExpectEndOfSection(const Group* next, std::string_view section) {
    if (next == nullptr) throw ParseFailure{in_.line(), "the section " + std::string(section) + " ends without ENDSEC"};
  }

  // Keeps every header variable as it stands and takes the ones the drawing holds; the code page and release
  // decide how the file's texts read.
  void Header() {
    std::vector<Group> groups;  // this section's, each with the line of its value
    for (;;) {
      const Group* next = in_.Peek();
      ExpectEndOfSection(next, "HEADER");
      Group group = in_.Take("HEADER");
      if (group.code == 0) {
        if (Is(group.value, "ENDSEC")) break;
        throw ParseFailure{group.line, "ENDSEC expected in the HEADER section, found " + Quote(group.value)};
      }
      // Comments, and values of no variable, are left out.
      if (group.code == 999 || (group.code != 9 && keptParts_.header.empty() && groups.empty())) continue;
      groups.push_back({group.code, RawValue(group.value), group.line + 1});
    }
    // Each group under the variable before it (which may be the previous section's last).
    std::string variable = headerVariable_;
    for (const Group& group : groups) {
      if (group.code == 9) variable = Upper(group.value);
      if (variable == "$ACADVER" && group.code == 1) keptParts_.release = Trim(group.value);
      if (variable == "$DWGCODEPAGE" && group.code == 3) keptParts_.codePage = Trim(group.value);
    }
    text_.SetEncoding(dxf::TextDecoder(keptParts_.release, keptParts_.codePage));
    // The texts of a UTF-8 file are checked from its header on.
    if (dxf::IsUtf8File(keptParts_.release, keptParts_.codePage)) {
      for (Group& group : groups) group.value = in_.ValidUtf8(group.value, group.line, warnings_);
      in_.CheckUtf8(warnings_);
    }
    for (const Group& group : groups) keptParts_.header.Append(group.code, group.value);
    for (const Group& group : groups) {
      if (group.code == 9) {
        headerVariable_ = Upper(group.value);
        continue;
      }
      const int line = group.line;
      Group read{group.code, group.value, line - 1};
      const std::string& name = headerVariable_;
      if (name == "$HANDSEED" && group.code == 5) {
        auto handle = ParseHandle(Trim(group.value));
        if (!handle) throw ParseFailure{line, Quote(group.value) + " is not a handle"};
        handseed_ = *handle;
      } else if (name == "$CLAYER" && group.code == 8) {
        currentLayer_ = DecodedText(group.value);
      } else if (name == "$TEXTSTYLE" && group.code == 7) {
        textStyle_ = DecodedText(group.value);
      } else if (name == "$INSUNITS" && group.code == 70) {
        if (int units = dxf::UnitsPerMetre(static_cast<int>(ParseInteger(read, -32768, 32767))); units != 0) {
          unitsPerMetre_ = units;
        }
      } else if (name == "$DIMSCALE" && group.code == 40) {
        drawingScale_ = ParseReal(read, group.value);
      }
    }
  }

  // A section the reader does not interpret, kept whole to be written back.
  void KeepSection(const std::string& section) {
    FileSection kept{section, {}};
    for (;;) {
      ExpectEndOfSection(in_.Peek(), section);
      Group group = in_.Take(section);
      if (group.code == 0 && Is(group.value, "ENDSEC")) break;
      if (group.code == 999) continue;
      kept.groups.Append(group.code, RawValue(group.value));
    }
    keptParts_.sections.push_back(std::move(kept));
  }

  // The objects, kept as they stand; their handles are noted, and the block record each layout names.
  void Objects() {
    keptParts_.hasObjects = true;
    bool recordStart = false;
    int recordLine = 0;
    // Where a LAYOUT's groups are: before its class AcDbLayout, inside it, after the pointer to its block record.
    enum { kNoLayout, kPlotSettings, kLayoutClass, kLayoutDone } layout = kNoLayout;
    LayoutPointer pointer;
    for (;;) {
      ExpectEndOfSection(in_.Peek(), "OBJECTS");
      Group group = in_.Take("OBJECTS");
      if (group.code == 0 && Is(group.value, "ENDSEC")) break;
      if (group.code == 999) continue;
      if (group.code == 0) {
        recordStart = true;
        recordLine = group.line;
        layout = Is(group.value, "LAYOUT") ? kPlotSettings : kNoLayout;
        pointer = LayoutPointer();
        keptParts_.objects.Append(0, Trim(group.value));
        continue;
      }
      keptParts_.objects.Append(group.code, RawValue(group.value));
      if (group.code == 5 && recordStart) {
        NoteStructure(group.value, recordLine);
        recordStart = false;
      } else if (layout == kPlotSettings && group.code == 100 && Is(group.value, "AcDbLayout")) {
        layout = kLayoutClass;
      } else if (layout == kLayoutClass && group.code == 1) {
        pointer.name = DecodedText(RawValue(group.value));
      } else if (layout == kLayoutClass && group.code == 330) {
        if (auto record = ParseHandle(Trim(group.value)); record && *record != 0) {
          pointer.record = *record;
          pointer.line = group.line + 1;
          layouts_.push_back(std::move(pointer));
        }
        layout = kLayoutDone;
      }
    }
  }

  void NoteStructure(const CompactChain& record, int line) {
    if (record.FindInRecord(0, 5) != record.size()) NoteStructure(TextInRecord(record, 0, 5), line);
  }

  // The groups of a table entry that the drawing keeps: everything but type, handles, subclass markers, 102
  // groups and pointers to other objects.
  Chain KeptGroups(const resbuf_16* record) {
    ChainBuilder out;
    int depth = 0;
    for (const resbuf_16* node = record->next; node != nullptr; node = node->next) {
      if (node->code == 102) {
        std::string_view text = TextOf(node);
        if (!text.empty() && text.front() == '{')
          ++depth;
        else if (text == "}" && depth > 0)
          --depth;
        continue;
      }
      if (depth > 0) continue;
      int code = node->code;
      if (code == 5 || code == 105 || code == 100 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399)) {
        continue;
      }
      if (code == 1001) drawing_.RegisterApp(TextOf(node));
      Chain copy(CopyResbufChain(node, false, true, false));
      if (!copy) throw std::bad_alloc();
      out.Link(std::move(copy));
    }
    return out.Take();
  }

  void Tables() {
    keptParts_.hasTables = true;
    for (;;) {
      const Group* next = in_.Peek();
      ExpectEndOfSection(next, "TABLES");
      Group head = in_.Take("TABLES");
      if (head.code == 999) continue;
      if (head.code == 0 && Is(head.value, "ENDSEC")) return;
      if (head.code != 0 || !Is(head.value, "TABLE")) {
        throw ParseFailure{head.line, "TABLE expected in the TABLES section, found " + Quote(head.value)};
      }
      FileTable table;
      table.head = ReadRawRecord(head);
      NoteStructure(table.head.FindInRecord(table.head.begin(), 5), head.line);
      table.name = Upper(table.head.FindInRecord(table.head.begin(), 2).value_or(""));
      // A dimension style's group 5 is the name of its arrow block; its handle is group 105.
      const int handleCode = table.name == "DIMSTYLE" ? 105 : 5;
      for (;;) {
        const Group* entryStart = in_.Peek();
        if (entryStart == nullptr) throw ParseFailure{in_.line(), "the table " + table.name + " ends without ENDTAB"};
        Group first = in_.Take("a table");
        if (first.code == 999) continue;
        if (Is(first.value, "ENDTAB")) break;
        FileGroups raw = ReadRawRecord(first);
        NoteStructure(raw.FindInRecord(raw.begin(), handleCode), first.line);
        const std::string name = DecodedText(raw.FindInRecord(raw.begin(), 2).value_or(""));
        if (table.name == "BLOCK_RECORD") {
          auto handle = ParseHandle(Trim(raw.FindInRecord(raw.begin(), 5).value_or("")));
          if (handle && !name.empty()) {
            BlockRecord record{*handle, name, first.line};
            auto [named, added] = blockRecords_.try_emplace(win::ToUpper(name), record);
            if (!added && named->second.handle != *handle) {
              warnings_.push_back({first.line, "the block record " + Quote(name) + " (handle " +
                                                   FormatHandle(*handle) + ") repeats the name of the block record " +
                                                   FormatHandle(named->second.handle) + " (line " +
                                                   std::to_string(named->second.line) +
                                                   "): the block takes this one, and both are kept"});
            }
            named->second = std::move(record);
          }
        } else if (table.name == "APPID") {
          drawing_.RegisterApp(name);
        } else if ((table.name == "LAYER" || table.name == "LTYPE" || table.name == "STYLE") && !name.empty()) {
          // An entry without a name (the shape file a complex linetype uses) is no text style: kept as it stands.
          PackedChain entry = TypedRecord(raw, first.line);
          TableEntry kept(name, KeptGroups(entry.get()));
          kept.source = std::move(raw);
          if (table.name == "LAYER")
            drawing_.PutLayer(std::move(kept));
          else if (table.name == "LTYPE")
            drawing_.PutLinetype(std::move(kept));
          else
            drawing_.PutTextStyle(std::move(kept));
          continue;
        }
        table.entries.Append(raw);
      }
      // A table the file holds twice is one table: the later entries join the first.
      auto same = std::find_if(keptParts_.tables.begin(), keptParts_.tables.end(),
                               [&](const FileTable& kept) { return kept.name == table.name; });
      if (same != keptParts_.tables.end())
        same->entries.Append(table.entries);
      else
        keptParts_.tables.push_back(std::move(table));
    }
  }

  // Entities up to (not including) the group 0 `endMarker`.
  void ReadEntities(ParsedEntities& entities, std::string_view endMarker, std::string_view where) {
    for (;;) {
      const Group* next = in_.Peek();
      if (next == nullptr) {
        throw ParseFailure{in_.line(), std::string(where) + " ends without " + std::string(endMarker)};
      }
      const std::string_view type = Trim(next->value);
      if (next->code == 0 && IsTrimmed(type, endMarker)) return;
      if (next->code == 0 && IsStructureTrimmed(type)) {
        throw ParseFailure{next->line, std::string(where) + " ends without " + std::string(endMarker)};
      }
      Group first = in_.Take(where);
      if (first.code == 999) continue;
      if (first.code != 0)
        throw ParseFailure{first.line, "an entity (group 0) expected, found group " + std::to_string(first.code)};
      if (IsTrimmed(type, "VERTEX") || IsTrimmed(type, "ATTRIB") || IsTrimmed(type, "SEQEND")) {
        throw ParseFailure{first.line, Upper(first.value) + " without the POLYLINE or INSERT it belongs to"};
      }
      AppendRecord(first);
      const char* child = nullptr;
      if (IsTrimmed(type, "POLYLINE")) {
        child = "VERTEX";
      } else if (IsTrimmed(type, "INSERT")) {
        const resbuf_16* follows = records_.Find(66);
        if (follows != nullptr && follows->value.int16 == 1) child = "ATTRIB";
      }
      if (child != nullptr) ReadSubRecords(Upper(first.value), child, first.line, endMarker);
      entities.push_back({records_.TakeCompact(arena_), first.line});
      recordsTaken_ = 0;
      if (pendingEmbedded_) {
        embedded_.emplace_back(&entities.back(), std::move(*pendingEmbedded_));
        pendingEmbedded_.reset();
      }
    }
  }

  // Appends the records that belong to the entity being built.
  void ReadSubRecords(const std::string& type, const char* child, int startLine, std::string_view endMarker) {
    std::string unfinished = type + " that starts at line " + std::to_string(startLine) + " ends without SEQEND";
    for (;;) {
      const Group* next = in_.Peek();
      if (next == nullptr) throw ParseFailure{in_.line(), unfinished};
      if (next->code == 999) {
        in_.Take("a comment");
        continue;
      }
      if (next->code != 0 || Is(next->value, endMarker) || IsStructure(next->value)) {
        throw ParseFailure{next->line, unfinished};
      }
      Group first = in_.Take(type);
      bool last = Is(first.value, "SEQEND");
      if (!last && !Is(first.value, child)) throw ParseFailure{first.line, unfinished};
      AppendRecord(first);
      if (last) return;
    }
  }

  void Blocks() {
    for (;;) {
      const Group* next = in_.Peek();
      ExpectEndOfSection(next, "BLOCKS");
      Group first = in_.Take("BLOCKS");
      if (first.code == 999) continue;
      if (first.code == 0 && Is(first.value, "ENDSEC")) return;
      if (first.code != 0 || !Is(first.value, "BLOCK")) {
        throw ParseFailure{first.line, "BLOCK expected in the BLOCKS section, found " + Quote(first.value)};
      }
      ParsedBlock block;
      block.line = first.line;
      FileGroups begin = ReadRawRecord(first);
      block.begin = CompactChain(TypedRecord(begin, first.line).get());
      ReadEntities(block.entities, "ENDBLK", "the block that starts at line " + std::to_string(first.line));
      Group last = in_.Take("a block");
      FileGroups end = ReadRawRecord(last);
      block.end = CompactChain(TypedRecord(end, last.line).get());
      std::string name(TextInRecord(block.begin, 0, 2));
      if (name.empty()) throw ParseFailure{first.line, "the block has no name (group 2)"};
      std::string upper = win::ToUpper(name);
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE") {
        for (ParsedEntity& entity : block.entities) layoutEntities_.push_back(std::move(entity));
        NoteStructure(block.begin, first.line);
        NoteStructure(block.end, last.line);
        keptParts_.layoutBlocks.Append(begin);
        keptParts_.layoutBlocks.Append(end);
        continue;
      }
      blocks_.push_back(std::move(block));
    }
  }

  void Entities() {
    ReadEntities(entities_, "ENDSEC", "the section ENTITIES");
    in_.Take("ENTITIES");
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

  void CheckInserts(const ParsedEntity& entity, const std::unordered_set<std::string>& blockNames) {
    const CompactChain& chain = entity.chain;
    for (std::size_t record = 0; record < chain.size(); record = NextRecord(chain, record)) {
      if (chain.code(record) != 0 || !win::EqualNoCase(chain.text(record), "INSERT")) continue;
      std::string_view name = TextInRecord(chain, record, 2);
      if (blockNames.count(win::ToUpper(name)) == 0) {
        throw ParseFailure{entity.line, "INSERT refers to the undefined block " + Quote(name)};
      }
    }
  }

  // Calls `visit` with each entity-like chain and the line it starts at, in the order the handles are checked.
  template <typename Visit>
  void ForEachChain(Visit visit) {
    for (ParsedBlock& block : blocks_) {
      visit(block.begin, block.line);
      for (ParsedEntity& entity : block.entities) visit(entity.chain, entity.line);
      visit(block.end, block.line);
    }
    for (ParsedEntities* list : {&layoutEntities_, &entities_}) {
      for (ParsedEntity& entity : *list) visit(entity.chain, entity.line);
    }
  }

  // A damaged file uses a handle twice: each later use by an entity-like record is given a fresh handle, and a
  // warning says so.
  void RenameRepeats(const std::vector<HandleLines::Repeat>& repeats) {
    std::uint32_t order = 0;
    std::size_t next = 0;
    ForEachChain([&](CompactChain& chain, int) {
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
        const Handle fresh = drawing_.NewHandle();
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

  // A block with nothing in it, for the block record `record`.
  void AddEmptyBlock(const std::string& name, Handle record) {
    const double origin[3] = {0, 0, 0};
    Block block(Chain(BuildResbufs(&kListMode, 0, "BLOCK", 5, FormatHandle(drawing_.NewHandle()).c_str(), 100,
                                   "AcDbEntity", 8, "0", 100, "AcDbBlockBegin", 2, name.c_str(), 70, 0, 10, origin, 3,
                                   name.c_str(), 1, "", -9)),
                Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, FormatHandle(drawing_.NewHandle()).c_str(), 100,
                                   "AcDbEntity", 8, "0", 100, "AcDbBlockEnd", -9)));
    if (!block.begin || !block.end) throw std::bad_alloc();
    block.record = record;
    drawing_.AddBlock(std::move(block));
  }

  // What other readers mend in the block table, for the block records the file's own pointers name: a block record
  // without its block gets an empty one, and a layout that names a block record the file lacks gets the record
  // (a paper space of its own) with an empty block. `seen` holds every handle of the file.
  void MendLayoutBlocks(const HandleLines& seen) {
    for (const auto& [upper, record] : blockRecords_) {
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE" || drawing_.FindBlock(record.name) != nullptr) continue;
      AddEmptyBlock(record.name, record.handle);
      warnings_.push_back({record.line, "the block record " + Quote(record.name) + " (handle " +
                                            FormatHandle(record.handle) +
                                            ") has no block definition: an empty block is made for it"});
    }
    for (const LayoutPointer& layout : layouts_) {
      if (seen.Contains(layout.record) || drawing_.HandleInUse(layout.record)) continue;
      const std::string name = drawing_.FreeBlockName("*Paper_Space");
      AddEmptyBlock(name, layout.record);
      warnings_.push_back({layout.line, "the layout " + Quote(layout.name) + " names the block record " +
                                            FormatHandle(layout.record) + ", which the file lacks: the block record " +
                                            Quote(name) + " is made for it, with an empty block"});
    }
  }

  void Finish() {
    // The structure's handles were noted as read: an entity-like record that uses one of them is the later use.
    HandleLines& seen = handles_;
    std::vector<CompactChain*> unnamed;
    ForEachChain([&](CompactChain& chain, int line) { CheckHandles(chain, line, seen, unnamed); });
    const std::vector<HandleLines::Repeat> repeats = seen.Check();
    std::unordered_set<std::string> blockNames;
    for (const ParsedBlock& block : blocks_) blockNames.insert(win::ToUpper(TextInRecord(block.begin, 0, 2)));
    for (ParsedBlock& block : blocks_) {
      for (const ParsedEntity& entity : block.entities) CheckInserts(entity, blockNames);
    }
    for (const ParsedEntity& entity : layoutEntities_) CheckInserts(entity, blockNames);
    for (const ParsedEntity& entity : entities_) CheckInserts(entity, blockNames);

    drawing_.ReserveHandle(seen.Highest());
    if (handseed_ && *handseed_ > 0) drawing_.ReserveHandle(*handseed_ - 1);

    // The owners the file gave stay the owners (no entity uses their handles once the repeats are renamed).
    auto recordOf = [&](const std::string& name) -> Handle {
      auto it = blockRecords_.find(win::ToUpper(name));
      return it == blockRecords_.end() ? 0 : it->second.handle;
    };
    // A layout record the file lacks (or gives the other's handle) is made anew; the other stays the file's.
    Handle modelSpace = recordOf("*Model_Space");
    Handle paperSpace = recordOf("*Paper_Space");
    if (modelSpace == 0 || modelSpace == paperSpace) modelSpace = drawing_.NewHandle();
    if (paperSpace == 0) paperSpace = drawing_.NewHandle();
    drawing_.SetLayoutRecords(modelSpace, paperSpace);
    // Records written without handles (files of older releases) get fresh ones after the 0 group.
    for (CompactChain* chain : unnamed) {
      Chain named = CopyChain(chain->Unpack().get());
      for (resbuf_16* record = named.get(); record != nullptr; record = NextRecord(record)) {
        if (FindInRecord(record, 5) != nullptr) continue;
        if (!NewResbuf(record, 5, FormatHandle(drawing_.NewHandle()).c_str())) throw std::bad_alloc();
      }
      *chain = CompactChain(named.get());
    }
    RenameRepeats(repeats);
    // Embedded groups go with the handle their entity now has.
    for (auto& [entity, groups] : embedded_) {
      if (auto handle = ParseHandle(Trim(TextInRecord(entity->chain, 0, 5)))) {
        keptParts_.embedded.emplace(*handle, std::move(groups));
      }
    }
    embedded_.clear();

    for (ParsedBlock& parsed : blocks_) {
      Block block(CopyChain(parsed.begin.Unpack().get()), CopyChain(parsed.end.Unpack().get()));
      block.record = recordOf(std::string(block.name()));
      for (ParsedEntity& entity : parsed.entities) block.entities.emplace_back(std::move(entity.chain));
      if (!drawing_.AddBlock(std::move(block))) throw ParseFailure{parsed.line, "the block's handles clash"};
    }
    MendLayoutBlocks(seen);
    seen = HandleLines();  // given back before the drawing takes its entities, when memory is at its peak
    drawing_.ReserveEntities(layoutEntities_.size() + entities_.size());
    for (ParsedEntities* list : {&layoutEntities_, &entities_}) {
      for (ParsedEntity& entity : *list) {
        if (!drawing_.AddEntity(Entity(std::move(entity.chain)))) {
          throw ParseFailure{entity.line, "the entity's handle clashes with the file's structure"};
        }
      }
    }
    if (!currentLayer_.empty()) drawing_.SetCurrentLayer(currentLayer_);
    if (!textStyle_.empty()) drawing_.SetTextStyle(textStyle_);
    drawing_.SetUnitsPerMetre(unitsPerMetre_);
    drawing_.SetDrawingScale(drawingScale_);
    keptParts_.fromFile = true;
    std::vector<std::pair<std::uint64_t, double>>& degrees = keptParts_.angleDegrees;
    std::stable_sort(degrees.begin(), degrees.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    degrees.erase(std::unique(degrees.begin(), degrees.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  degrees.end());
    drawing_.SetKeptFileParts(std::move(keptParts_));
  }

  GroupReader in_;
  TextReader text_;
  GroupTypes types_;
  PackedChainBuilder records_;  // the records of the entity or entry being read
  CompactChainArena arena_;     // the memory of the entities' records
  Drawing drawing_;
  KeptFileParts keptParts_;
  std::vector<ParsedBlock> blocks_;
  ParsedEntities layoutEntities_;
  ParsedEntities entities_;
  HandleLines handles_;  // of the file's records: the structure's as read, the entity-like ones' at the end
  std::vector<LayoutPointer> layouts_;
  std::string headerVariable_;  // the last variable of the header read so far
  std::size_t recordsTaken_ = 0;  // records of the entity being read so far
  std::optional<EmbeddedGroups> pendingEmbedded_;  // of the entity being read
  std::vector<std::pair<ParsedEntity*, EmbeddedGroups>> embedded_;
  std::vector<DxfError>& warnings_;
  std::map<std::string, BlockRecord> blockRecords_;  // by the block's name in upper case
  std::optional<Handle> handseed_;
  std::string currentLayer_;
  std::string textStyle_;
  int unitsPerMetre_ = 1000;
  double drawingScale_ = 1.0;
};

}  // namespace

namespace {

DxfReadResult Parse(std::string_view text, bool mapped) {
  DxfReadResult result;
  try {
    result.drawing = DxfParser(text, mapped, result.warnings).Parse();
  } catch (const ParseFailure& failure) {
    result.error = {failure.line, failure.message};
  } catch (const std::bad_alloc&) {
    result.error = {0, "out of memory while reading the drawing"};
  }
  return result;
}

// The bytes of a file: mapped into memory where the file allows it, else read.
class FileBytes {
 public:
  // The error of a file that cannot be opened or read; none when its bytes are there.
  std::optional<std::string> Open(const std::string& path, std::string_view shown) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open \"" + std::string(shown) + "\": " + std::strerror(errno);
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && S_ISREG(info.st_mode) && info.st_size > 0) {
      void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapped != MAP_FAILED) {
        ::madvise(mapped, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
        mapped_ = std::string_view(static_cast<const char*>(mapped), static_cast<std::size_t>(info.st_size));
        ::close(fd);
        return std::nullopt;
      }
    }
    ok = ok && ReadAll(fd);
    int error = errno;
    ::close(fd);
    if (ok) return std::nullopt;
    return "cannot read \"" + std::string(shown) + "\": " + std::strerror(error);
  }
  ~FileBytes() {
    if (!mapped_.empty()) ::munmap(const_cast<char*>(mapped_.data()), mapped_.size());
  }

  std::string_view bytes() const { return mapped_.empty() ? std::string_view(read_) : mapped_; }
  bool mapped() const { return !mapped_.empty(); }

 private:
  bool ReadAll(int fd) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      read_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  std::string_view mapped_;
  std::string read_;
};

}  // namespace

DxfReadResult ParseDxf(std::string_view text) { return Parse(text, false); }

DxfReadResult ReadDxf(std::string_view path) {
  FileBytes file;
  if (std::optional<std::string> error = file.Open(win::HostPath(path), path)) {
    DxfReadResult result;
    result.error = {0, *error};
    return result;
  }
  return Parse(file.bytes(), file.mapped());
}

}  // namespace qor::host
