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
#include <unordered_map>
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
  // The highest handle a pointer group read so far names (groups 320 to 369, 390 to 399 and 1005; 0 for none).
  // Handles of kHighestPointer and above are not counted: no handle could follow them.
  Handle highestPointer() const { return highestPointer_; }
  static constexpr Handle kHighestPointer = Handle{1} << 62;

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
    if (IsPointer(*code)) NotePointer(value);
    group_ = Group{*code, value, codeLineNumber};
    peeked_ = true;
    if (mapped_ && pos_ >= released_ + 2 * kReleaseStep) Release();
    return true;
  }

  static bool IsPointer(int code) {
    return static_cast<unsigned>(code - 320) < 50u || static_cast<unsigned>(code - 390) < 10u || code == 1005;
  }
  void NotePointer(std::string_view value) {
    if (std::optional<Handle> handle = ParseHandle(Trim(value)); handle && *handle > highestPointer_) {
      if (*handle < kHighestPointer) highestPointer_ = *handle;
    }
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
  Handle highestPointer_ = 0;
};

double ParseReal(const Group& group, std::string_view value) {
  double number = 0.0;
  // The usual form, without blanks or a plus sign, first.
  if (dxf::ReadPlainReal(value, number) || dxf::ReadReal(value, number)) return number;
  throw ParseFailure{group.line + 1, Quote(value) + " is not a number (group " + std::to_string(group.code) + ")"};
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

// The angle groups of the entity being read: how many so far, and the texts of those the writer would not give
// back from their radians (AngleTexts), each with its place among them. Kept for the parser's entities in one list.
class AngleNotes {
 public:
  struct Note {
    std::uint32_t place;
    std::uint32_t at;  // in texts()
    std::uint32_t length;
  };

  // An angle group of the entity, `text` as the file gave it; `written`: the writer gives it back so.
  void Read(std::string_view text, bool written) {
    if (!written) {
      notes_.push_back({place_, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())});
      texts_ += text;
    }
    ++place_;
  }
  // The next entity begins: the notes taken so far stay. The number of notes, for the range of the entity's.
  std::size_t NextEntity() {
    place_ = 0;
    return notes_.size();
  }
  const std::vector<Note>& notes() const { return notes_; }
  std::string_view Text(const Note& note) const { return std::string_view(texts_).substr(note.at, note.length); }

 private:
  std::vector<Note> notes_;
  std::string texts_;
  std::uint32_t place_ = 0;
};

// An angle's degrees as radians; its text goes to `notes` where given (the angles of an entity).
double ReadAngle(const Group& group, AngleNotes* notes) {
  double degrees = 0.0;
  const bool plain = dxf::ReadPlainReal(group.value, degrees);
  if (!plain) degrees = ParseReal(group, group.value);
  if (notes != nullptr) notes->Read(group.value, plain && dxf::IsWrittenDegrees(group.value, degrees));
  return dxf::RadiansFromDegrees(degrees);
}

// Converts one group (and, for a point, the groups of its other coordinates) into a node; `angles` as ReadAngle's.
void AppendGroup(PackedChainBuilder& out, const Group& group, GroupReader& in, TextReader& text,
                 const GroupTypes& types, AngleNotes* angles) {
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
          (type & kResbufAngleFlag) != 0 ? ReadAngle(group, angles) : ParseReal(group, group.value);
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
  int line = 0;             // line of its first record
  std::uint32_t notes = 0;  // 1 + the place of its EntityNotes in the parser's list; 0 for none
};
// A drawing's entities as read: growing the list moves none of them.
using ParsedEntities = std::deque<ParsedEntity>;

// What the reader keeps of an entity beside its records until its handle is known: its embedded groups, and the
// range of its angles' notes (AngleNotes).
struct EntityNotes {
  std::optional<EmbeddedGroups> embedded;
  std::size_t firstAngle = 0;
  std::size_t endAngle = 0;
};

// An entry of the block record table.
struct BlockRecord {
  Handle handle = 0;
  std::string name;
  int line = 0;
  Handle layout = 0;   // the layout it names (group 340), 0 for none
  bool taken = false;  // a block (or a layout block) has it
};

// A LAYOUT object and its pointer to the block record of its block.
struct LayoutPointer {
  std::string name;
  Handle handle = 0;  // the layout's own
  int tabOrder = 0;
  Handle record = 0;
  int line = 0;             // of the pointer's value
  std::size_t offset = 0;   // of the pointer in the kept objects
};

struct ParsedBlock {
  CompactChain begin;
  CompactChain end;
  int line = 0;
  ParsedEntities entities;
  Handle record = 0;  // its block record, once Finish has found or made it (0: a new one)
};

// The BLOCK record of *Model_Space or *Paper_Space, whose entities join the drawing's.
struct LayoutBlock {
  std::string upper;  // its name in upper case
  std::optional<Handle> owner;
  int line = 0;
};

// The owner a record names (its first group 330), where it names one.
std::optional<Handle> OwnerOf(const CompactChain& chain) {
  const std::size_t node = chain.FindInRecord(0, 330);
  if (node == chain.size()) return std::nullopt;
  std::optional<Handle> owner = ParseHandle(Trim(chain.text(node)));
  return owner && *owner != 0 ? owner : std::nullopt;
}

// Records that name a block by group 2.
bool NamesBlock(std::string_view type) {
  static constexpr std::string_view kTypes[] = {"INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION",
                                                "ACAD_TABLE"};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// `groups` with the values of the groups at the given offsets (FileGroups::Iterator::offset) replaced.
FileGroups WithValues(const FileGroups& groups, const std::map<std::size_t, std::string>& values) {
  FileGroups out;
  for (FileGroups::Iterator at = groups.begin(); at != groups.end(); ++at) {
    auto replaced = values.find(at.offset());
    out.Append((*at).code, replaced == values.end() ? (*at).value : std::string_view(replaced->second));
  }
  return out;
}

// Replaces the texts of nodes of a chain: `change` is called once with each text node (its code, the type of its
// record, its text) and gives the new text, or none to leave it. The number of texts changed.
template <typename Change>
std::size_t ChangeTexts(CompactChain& chain, Change change) {
  std::vector<std::pair<std::size_t, std::string>> changes;  // by node
  std::string_view type;
  for (std::size_t node = 0; node < chain.size(); ++node) {
    if (chain.code(node) == 0) type = chain.text(node);
    if (ResbufKindOf(DxfValueType(chain.code(node))) != kResbufText) continue;
    if (std::optional<std::string> text = change(chain.code(node), type, chain.text(node))) {
      changes.emplace_back(node, std::move(*text));
    }
  }
  if (changes.empty()) return 0;
  Chain copy = CopyChain(chain.Unpack().get());
  auto next = changes.begin();
  std::size_t index = 0;
  for (resbuf_16* node = copy.get(); node != nullptr && next != changes.end(); node = node->next, ++index) {
    if (index != next->first) continue;
    std::free(node->value.text);
    node->value.text = DupString(next->second.c_str());
    ++next;
  }
  chain = CompactChain(copy.get());
  return changes.size();
}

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
      AppendGroup(records_, group, in_, text_, types_, &angles_);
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
        AppendGroup(out, group, in, text_, types_, nullptr);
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
    int codePageLine = 0;
    for (const Group& group : groups) {
      if (group.code == 9) variable = Upper(group.value);
      if (variable == "$ACADVER" && group.code == 1) keptParts_.release = Trim(group.value);
      if (variable == "$DWGCODEPAGE" && group.code == 3) {
        keptParts_.codePage = Trim(group.value);
        codePageLine = group.line;
      }
    }
    text_.SetEncoding(dxf::TextDecoder(keptParts_.release, keptParts_.codePage));
    if (codePageLine != 0 && !dxf::IsUtf8File(keptParts_.release, keptParts_.codePage) &&
        !dxf::KnowsCodePage(keptParts_.codePage)) {
      warnings_.push_back({codePageLine, "the code page " + Quote(keptParts_.codePage) +
                                             " is not one the reader knows: the drawing's texts are read as "
                                             "Windows-1250, and written back so"});
    }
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
      const std::size_t offset = keptParts_.objects.end().offset();
      keptParts_.objects.Append(group.code, RawValue(group.value));
      if (group.code == 5 && recordStart) {
        NoteStructure(group.value, recordLine);
        if (layout != kNoLayout) pointer.handle = ParseHandle(Trim(group.value)).value_or(0);
        recordStart = false;
      } else if (layout == kPlotSettings && group.code == 100 && Is(group.value, "AcDbLayout")) {
        layout = kLayoutClass;
      } else if (layout == kLayoutClass && group.code == 1) {
        pointer.name = DecodedText(RawValue(group.value));
      } else if (layout == kLayoutClass && group.code == 71) {
        // Objects are kept as they stand: a tab order that is no number is the last.
        const std::string_view order = Trim(group.value);
        if (std::from_chars(order.data(), order.data() + order.size(), pointer.tabOrder).ec != std::errc()) {
          pointer.tabOrder = std::numeric_limits<int>::max();
        }
      } else if (layout == kLayoutClass && group.code == 330) {
        if (auto record = ParseHandle(Trim(group.value)); record && *record != 0) {
          pointer.record = *record;
          pointer.line = group.line + 1;
          pointer.offset = offset;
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

  // The records as read of a layer, linetype or text style entry `name` whose record `raw` stands at `line`: where an
  // entry of the name (in any case) was read before, the drawing takes the later, and keeps the earlier records
  // before it, so that all are written as they stood, in their order (a reader that takes the last of a name takes
  // the drawing's).
  FileGroups WithEarlierEntries(const FileTable& table, const std::string& name, FileGroups raw, int line) {
    const bool layer = table.name == "LAYER", linetype = table.name == "LTYPE";
    const std::vector<TableEntry>& entries =
        layer ? drawing_.layers() : linetype ? drawing_.linetypes() : drawing_.textStyles();
    const std::string key = table.name + ":" + win::ToUpper(name);
    auto earlier = std::find_if(entries.begin(), entries.end(), [&](const TableEntry& entry) {
      return !entry.source.empty() && win::EqualNoCase(entry.name, name);
    });
    if (earlier != entries.end()) {
      const std::string kind = layer ? "layer" : linetype ? "linetype" : "text style";
      auto handleOf = [](const FileGroups& groups, const FileGroups::Iterator& record) {
        std::optional<Handle> handle = ParseHandle(Trim(groups.FindInRecord(record, 5).value_or("")));
        return handle ? "handle " + FormatHandle(*handle) : std::string();
      };
      FileGroups::Iterator last = earlier->source.begin();  // the earlier entry's own record: the last kept with it
      earlier->source.ForEachRecord([&](FileGroups::Iterator record, const FileGroups::Iterator&) { last = record; });
      const std::string handle = handleOf(raw, raw.begin()), earlierHandle = handleOf(earlier->source, last);
      warnings_.push_back({line, "the " + kind + " " + Quote(name) + (handle.empty() ? "" : " (" + handle + ")") +
                                     " repeats the name of the " + kind + " " + Quote(earlier->name) + " (" +
                                     (earlierHandle.empty() ? "" : earlierHandle + ", ") + "line " +
                                     std::to_string(entryLines_[key]) +
                                     "): the drawing takes this one, and both are kept"});
      FileGroups records = earlier->source;
      records.Append(raw);
      raw = std::move(records);
    }
    entryLines_[key] = line;
    return raw;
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
          hasBlockRecords_ = true;
          auto handle = ParseHandle(Trim(raw.FindInRecord(raw.begin(), 5).value_or("")));
          if (handle && !name.empty()) {
            auto layout = ParseHandle(Trim(raw.FindInRecord(raw.begin(), 340).value_or("")));
            blockRecords_.push_back({*handle, name, first.line, layout.value_or(0)});
          }
        } else if (table.name == "APPID") {
          drawing_.RegisterApp(name);
        } else if ((table.name == "LAYER" || table.name == "LTYPE" || table.name == "STYLE") && !name.empty()) {
          // An entry without a name (the shape file a complex linetype uses) is no text style: kept as it stands.
          PackedChain entry = TypedRecord(raw, first.line);
          TableEntry kept(name, KeptGroups(entry.get()));
          kept.source = WithEarlierEntries(table, name, std::move(raw), first.line);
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
      const std::size_t firstAngle = angles_.NextEntity();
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
      if (pendingEmbedded_ || angles_.notes().size() > firstAngle) {
        entityNotes_.push_back({std::move(pendingEmbedded_), firstAngle, angles_.notes().size()});
        pendingEmbedded_.reset();
        entities.back().notes = static_cast<std::uint32_t>(entityNotes_.size());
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
        layoutBlocks_.push_back({upper, OwnerOf(block.begin), first.line});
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

  // Calls `visit` with each entity of the file (those of blocks too), in the file's order.
  template <typename Visit>
  void ForEachEntity(Visit visit) {
    for (ParsedBlock& block : blocks_) {
      for (ParsedEntity& entity : block.entities) visit(entity);
    }
    for (ParsedEntities* list : {&layoutEntities_, &entities_}) {
      for (ParsedEntity& entity : *list) visit(entity);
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

  // What the reader noted of each entity goes with the handle the entity now has: its embedded groups and the texts
  // of its angles.
  void KeepEntityNotes() {
    const std::vector<AngleNotes::Note>& angles = angles_.notes();
    ForEachEntity([&](ParsedEntity& entity) {
      if (entity.notes == 0) return;
      EntityNotes& notes = entityNotes_[entity.notes - 1];
      std::optional<Handle> handle = ParseHandle(Trim(TextInRecord(entity.chain, 0, 5)));
      if (!handle) return;
      if (notes.embedded) keptParts_.embedded.emplace(*handle, std::move(*notes.embedded));
      for (std::size_t i = notes.firstAngle; i < notes.endAngle; ++i) {
        keptParts_.angleTexts.Add(*handle, angles[i].place, angles_.Text(angles[i]));
      }
    });
    entityNotes_.clear();
    keptParts_.angleTexts.Sort();
  }

  // The block record a block of the file has: the one its BLOCK names as its owner where that has the block's name
  // (in any case), else the last of the block's name as written, else the last of it in any case. Null for none.
  BlockRecord* RecordOf(std::string_view name, std::optional<Handle> owner) {
    if (owner) {
      if (auto named = recordsByHandle_.find(*owner); named != recordsByHandle_.end()) {
        BlockRecord& record = blockRecords_[named->second];
        if (!record.taken && win::EqualNoCase(record.name, name)) return &record;
      }
    }
    auto last = [&](const std::vector<std::size_t>* records, bool exact) -> BlockRecord* {
      if (records == nullptr) return nullptr;
      for (auto index = records->rbegin(); index != records->rend(); ++index) {
        BlockRecord& record = blockRecords_[*index];
        if (!record.taken && (!exact || record.name == name)) return &record;
      }
      return nullptr;
    };
    auto named = recordsByName_.find(win::ToUpper(name));
    const std::vector<std::size_t>* records = named == recordsByName_.end() ? nullptr : &named->second;
    if (BlockRecord* record = last(records, true)) return record;
    return last(records, false);
  }

  // The handle of the block record a block (its BLOCK at `line`) has: its own, found and taken, else one made anew.
  // That takes the handle the BLOCK names as its owner where no record of the file has it (its entities and its
  // layout name it too: all of them keep their record), else it is 0 (the drawing gives the block a new one). A file
  // with a block record table is told so.
  Handle TakeRecord(std::string_view name, std::optional<Handle> owner, int line, const HandleLines& seen) {
    if (BlockRecord* record = RecordOf(name, owner)) {
      record->taken = true;
      return record->handle;
    }
    const bool ownerFree = owner && !seen.Contains(*owner) && remade_.insert(*owner).second;
    if (hasBlockRecords_) {
      warnings_.push_back(
          {line, "the block " + Quote(name) + " has no block record: " +
                     (ownerFree ? "it is made anew with the handle its BLOCK names, " + FormatHandle(*owner)
                                : std::string("one is made anew for it"))});
    }
    return ownerFree ? *owner : 0;
  }

  // The block records of the model and paper space and of each block.
  void TakeBlockRecords(const HandleLines& seen) {
    for (std::size_t i = 0; i < blockRecords_.size(); ++i) {
      recordsByHandle_.emplace(blockRecords_[i].handle, i);
      recordsByName_[win::ToUpper(blockRecords_[i].name)].push_back(i);
    }
    auto layoutRecord = [&](std::string_view name) -> Handle {
      const std::string upper = win::ToUpper(name);
      auto block = std::find_if(layoutBlocks_.begin(), layoutBlocks_.end(),
                                [&](const LayoutBlock& kept) { return kept.upper == upper; });
      if (block == layoutBlocks_.end()) {
        BlockRecord* record = RecordOf(name, std::nullopt);
        if (record == nullptr) return 0;
        record->taken = true;
        return record->handle;
      }
      return TakeRecord(name, block->owner, block->line, seen);
    };
    // A layout record the file lacks (or gives the other's handle) is made anew; the other stays the file's.
    Handle modelSpace = layoutRecord("*Model_Space");
    Handle paperSpace = layoutRecord("*Paper_Space");
    if (modelSpace == 0 || modelSpace == paperSpace) modelSpace = drawing_.NewHandle();
    if (paperSpace == 0) paperSpace = drawing_.NewHandle();
    drawing_.SetLayoutRecords(modelSpace, paperSpace);
    for (ParsedBlock& block : blocks_) {
      block.record = TakeRecord(TextInRecord(block.begin, 0, 2), OwnerOf(block.begin), block.line, seen);
    }
  }

  // Blocks of one name, or of names that differ only in case, which the drawing's block names do not tell apart:
  // each later one keeps its entities under a name of its own (the name followed by "_1", "_2", ...), with its
  // block record, and the INSERTs and DIMENSIONs that name it as written follow it where that tells it from the
  // blocks before it.
  void RenameBlocksOfOneName() {
    std::unordered_set<std::string> names;  // of every block and block record of the file, in lower case
    for (const ParsedBlock& block : blocks_) names.insert(win::ToLower(TextInRecord(block.begin, 0, 2)));
    for (const BlockRecord& record : blockRecords_) names.insert(win::ToLower(record.name));
    struct Renamed {
      std::size_t block;
      std::string from, to;
      int firstLine;
      std::string firstName;
      bool followed;  // its references follow it
      std::size_t references = 0;
    };
    std::vector<Renamed> renamed;
    std::unordered_map<std::string, std::size_t> first;  // the first block of each name in lower case
    std::unordered_set<std::string> written;              // the names of the blocks so far as written
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const std::string name(TextInRecord(blocks_[i].begin, 0, 2));
      auto [earlier, added] = first.emplace(win::ToLower(name), i);
      const bool followed = written.insert(name).second;
      if (added) continue;
      std::string to;
      for (int n = 1; !names.insert(win::ToLower(to = name + "_" + std::to_string(n))).second; ++n) {
      }
      const ParsedBlock& firstBlock = blocks_[earlier->second];
      renamed.push_back({i, name, to, firstBlock.line, std::string(TextInRecord(firstBlock.begin, 0, 2)), followed});
    }
    if (renamed.empty()) return;

    std::unordered_map<Handle, std::string> recordSuffixes;  // of the file's block records renamed with their blocks
    std::unordered_map<std::string, Renamed*> followed;        // by the name as written
    for (Renamed& rename : renamed) {
      ParsedBlock& block = blocks_[rename.block];
      ChangeTexts(block.begin, [&](int code, std::string_view, std::string_view text) -> std::optional<std::string> {
        if ((code == 2 || code == 3) && text == rename.from) return rename.to;
        return std::nullopt;
      });
      if (auto record = recordsByHandle_.find(block.record); block.record != 0 && record != recordsByHandle_.end()) {
        blockRecords_[record->second].name = rename.to;
        recordSuffixes.emplace(block.record, rename.to.substr(rename.from.size()));
      }
      if (rename.followed) followed.emplace(rename.from, &rename);
    }
    if (!followed.empty()) {
      ForEachEntity([&](ParsedEntity& entity) {
        ChangeTexts(entity.chain,
                    [&](int code, std::string_view type, std::string_view text) -> std::optional<std::string> {
                      if (code != 2 || !NamesBlock(type)) return std::nullopt;
                      auto rename = followed.find(std::string(text));
                      if (rename == followed.end()) return std::nullopt;
                      ++rename->second->references;
                      return rename->second->to;
                    });
      });
    }
    RenameKeptRecords(recordSuffixes);
    for (const Renamed& rename : renamed) {
      const std::string head = "the block " + Quote(rename.from);
      const std::string done = ": it is renamed " + Quote(rename.to);
      if (rename.followed) {
        warnings_.push_back({blocks_[rename.block].line,
                             head + " has the name of the block " + Quote(rename.firstName) + " (line " +
                                 std::to_string(rename.firstLine) + ") in another case" + done +
                                 ", and so is the name in each reference to it (" +
                                 std::to_string(rename.references) + ")"});
      } else {
        warnings_.push_back({blocks_[rename.block].line, head + " repeats the name of the block at line " +
                                                             std::to_string(rename.firstLine) + done +
                                                             ", and the references to its name stay with the first"});
      }
    }
  }

  // Renames the kept block records of these handles: each name as read followed by its suffix.
  void RenameKeptRecords(const std::unordered_map<Handle, std::string>& suffixes) {
    if (suffixes.empty()) return;
    for (FileTable& table : keptParts_.tables) {
      if (table.name != "BLOCK_RECORD") continue;
      std::map<std::size_t, std::string> names;  // by the offset of the group 2
      table.entries.ForEachRecord([&](FileGroups::Iterator record, const FileGroups::Iterator& end) {
        std::optional<Handle> handle = ParseHandle(Trim(table.entries.FindInRecord(record, 5).value_or("")));
        auto suffix = handle ? suffixes.find(*handle) : suffixes.end();
        if (suffix == suffixes.end()) return;
        for (FileGroups::Iterator at = record; at != end; ++at) {
          if ((*at).code != 2) continue;
          names[at.offset()] = std::string((*at).value) + suffix->second;
          return;
        }
      });
      table.entries = WithValues(table.entries, names);
    }
  }

  // A block with nothing in it, for the block record `record` (0: a new one).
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

  // A block record without its block gets an empty one, as other readers make it; of records of one name (in any
  // case) the block takes one, and a warning names the others.
  void MendRecordsWithoutBlocks() {
    for (BlockRecord& record : blockRecords_) {
      const std::string upper = win::ToUpper(record.name);
      if (record.taken || upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE" ||
          drawing_.FindBlock(record.name) != nullptr) {
        continue;
      }
      AddEmptyBlock(record.name, record.handle);
      record.taken = true;
      warnings_.push_back({record.line, "the block record " + Quote(record.name) + " (handle " +
                                            FormatHandle(record.handle) +
                                            ") has no block definition: an empty block is made for it"});
    }
    std::unordered_map<std::string, const BlockRecord*> first;  // of each name in upper case
    for (const BlockRecord& record : blockRecords_) {
      const std::string upper = win::ToUpper(record.name);
      auto [earlier, added] = first.emplace(upper, &record);
      if (added || earlier->second->handle == record.handle) continue;
      const Block* block = drawing_.FindBlock(record.name);
      const Handle holder = upper == "*MODEL_SPACE"   ? drawing_.modelSpaceRecord()
                            : upper == "*PAPER_SPACE" ? drawing_.paperSpaceRecord()
                            : block != nullptr        ? block->record
                                                      : 0;
      const std::string taken = holder == record.handle             ? "this one"
                                : holder == earlier->second->handle ? "that one"
                                                                    : "the block record " + FormatHandle(holder);
      warnings_.push_back({record.line, "the block record " + Quote(record.name) + " (handle " +
                                            FormatHandle(record.handle) + ") repeats the name of the block record " +
                                            FormatHandle(earlier->second->handle) + " (line " +
                                            std::to_string(earlier->second->line) + "): the block takes " + taken +
                                            ", and both are kept"});
    }
  }

  // The blocks the file's INSERTs name, each with the INSERT's line, in the file's order. An INSERT that names no
  // block is refused.
  std::vector<std::pair<std::string, int>> InsertedBlocks() {
    std::vector<std::pair<std::string, int>> inserted;
    ForEachEntity([&](const ParsedEntity& entity) {
      const CompactChain& chain = entity.chain;
      for (std::size_t record = 0; record < chain.size(); record = NextRecord(chain, record)) {
        if (chain.code(record) != 0 || !win::EqualNoCase(chain.text(record), "INSERT")) continue;
        std::string name(TextInRecord(chain, record, 2));
        if (name.empty()) throw ParseFailure{entity.line, "the INSERT names no block (group 2)"};
        inserted.emplace_back(std::move(name), entity.line);
      }
    });
    return inserted;
  }

  // An INSERT of a block the file lacks is kept, and an empty block of that name is made for it, so that the drawing
  // stays whole; a warning names the INSERT's line.
  void MendUndefinedInserts(const std::vector<std::pair<std::string, int>>& inserted) {
    std::unordered_map<std::string, int> made;  // the line of the INSERT each block was made for, by its name in
                                                // lower case
    for (const auto& [name, line] : inserted) {
      const std::string upper = win::ToUpper(name);
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE") continue;
      const std::string head = "INSERT refers to the undefined block " + Quote(name);
      if (drawing_.FindBlock(name) == nullptr) {
        AddEmptyBlock(name, 0);
        made.emplace(win::ToLower(name), line);
        warnings_.push_back({line, head + ": an empty block of that name is made for it"});
      } else if (auto first = made.find(win::ToLower(name)); first != made.end()) {
        warnings_.push_back({line, head + ": it takes the empty block made for line " + std::to_string(first->second)});
      }
    }
  }

  // A layout (a LAYOUT object) draws the block of the block record it names: "Model" the model space's, any other
  // a block record of the file's but that one. A layout that names another handle (a record the file lacks, a record
  // of another kind) is linked to the block record that names it back (group 340), "Model" to the model space's
  // record; then the paper space records no layout names are given to those left, in their tab order; the rest get
  // a record made anew (a paper space of its own, "*Paper_SpaceN") with an empty block. The link is set in the kept
  // objects, with a warning.
  void LinkLayouts(const HandleLines& seen) {
    const Handle modelSpace = drawing_.modelSpaceRecord();
    std::unordered_set<Handle> records = {modelSpace, drawing_.paperSpaceRecord()};
    for (const BlockRecord& record : blockRecords_) records.insert(record.handle);
    for (const Block& block : drawing_.blocks()) records.insert(block.record);
    auto isModel = [](const LayoutPointer& layout) { return win::EqualNoCase(layout.name, "Model"); };
    std::unordered_set<Handle> linked;
    std::vector<LayoutPointer*> broken;
    for (LayoutPointer& layout : layouts_) {
      const bool sound = isModel(layout) ? layout.record == modelSpace
                                         : layout.record != modelSpace && records.count(layout.record) != 0;
      if (sound)
        linked.insert(layout.record);
      else
        broken.push_back(&layout);
    }
    if (broken.empty()) return;
    std::map<const LayoutPointer*, std::pair<Handle, std::string>> links;  // each broken layout's record and why
    for (LayoutPointer* layout : broken) {
      if (isModel(*layout)) {
        links[layout] = {modelSpace, "it is linked to the model space's block record " + FormatHandle(modelSpace)};
        continue;
      }
      auto back = std::find_if(blockRecords_.begin(), blockRecords_.end(), [&](const BlockRecord& record) {
        return record.layout == layout->handle && layout->handle != 0 && record.handle != modelSpace &&
               linked.count(record.handle) == 0;
      });
      if (back == blockRecords_.end()) continue;
      linked.insert(back->handle);
      links[layout] = {back->handle, "it is linked to the block record " + Quote(back->name) + " (handle " +
                                         FormatHandle(back->handle) + "), which names it"};
    }
    // The paper space records left, the drawing's first.
    std::vector<const BlockRecord*> unlinked;
    for (const BlockRecord& record : blockRecords_) {
      if (win::ToUpper(record.name).starts_with("*PAPER_SPACE") && record.handle != modelSpace &&
          linked.count(record.handle) == 0) {
        unlinked.push_back(&record);
      }
    }
    std::stable_partition(unlinked.begin(), unlinked.end(),
                          [&](const BlockRecord* record) { return record->handle == drawing_.paperSpaceRecord(); });
    std::vector<LayoutPointer*> left;
    for (LayoutPointer* layout : broken) {
      if (links.count(layout) == 0) left.push_back(layout);
    }
    std::stable_sort(left.begin(), left.end(),
                     [](const LayoutPointer* a, const LayoutPointer* b) { return a->tabOrder < b->tabOrder; });
    std::size_t next = 0;
    for (LayoutPointer* layout : left) {
      if (next < unlinked.size()) {
        const BlockRecord& record = *unlinked[next++];
        links[layout] = {record.handle, "it is linked to the block record " + Quote(record.name) + " (handle " +
                                            FormatHandle(record.handle) + "), which no layout named"};
        continue;
      }
      const std::string name = drawing_.FreeBlockName("*Paper_Space");
      const Handle record = drawing_.NewHandle();
      AddEmptyBlock(name, record);
      links[layout] = {record, "the block record " + Quote(name) + " (handle " + FormatHandle(record) +
                                   ") is made for it, with an empty block"};
    }
    std::map<std::size_t, std::string> pointers;
    for (LayoutPointer* layout : broken) {
      const auto& [record, done] = links[layout];
      pointers[layout->offset] = FormatHandle(record);
      const std::string named = isModel(*layout) && records.count(layout->record) != 0
                                    ? "the block record " + FormatHandle(layout->record) + ", not the model space's"
                                : records.count(layout->record) != 0
                                    ? "the model space's block record " + FormatHandle(layout->record)
                                : seen.Contains(layout->record)
                                    ? FormatHandle(layout->record) + ", which is no block record"
                                    : "the block record " + FormatHandle(layout->record) + ", which the file lacks";
      warnings_.push_back({layout->line, "the layout " + Quote(layout->name) + " names " + named + ": " + done});
    }
    keptParts_.objects = WithValues(keptParts_.objects, pointers);
  }

  void Finish() {
    // The structure's handles were noted as read: an entity-like record that uses one of them is the later use.
    HandleLines& seen = handles_;
    std::vector<CompactChain*> unnamed;
    ForEachChain([&](CompactChain& chain, int line) { CheckHandles(chain, line, seen, unnamed); });
    const std::vector<HandleLines::Repeat> repeats = seen.Check();

    drawing_.ReserveHandle(seen.Highest());
    if (handseed_ && *handseed_ > 0) drawing_.ReserveHandle(*handseed_ - 1);
    // No handle made anew is one a pointer of the file names (a record it lacks, as a broken layout's).
    drawing_.ReserveHandle(in_.highestPointer());

    // The owners the file gave stay the owners (no entity uses their handles once the repeats are renamed).
    TakeBlockRecords(seen);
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
    KeepEntityNotes();
    RenameBlocksOfOneName();
    const std::vector<std::pair<std::string, int>> inserted = InsertedBlocks();

    for (ParsedBlock& parsed : blocks_) {
      Block block(CopyChain(parsed.begin.Unpack().get()), CopyChain(parsed.end.Unpack().get()));
      block.record = parsed.record;
      for (ParsedEntity& entity : parsed.entities) block.entities.emplace_back(std::move(entity.chain));
      if (!drawing_.AddBlock(std::move(block))) throw ParseFailure{parsed.line, "the block's handles clash"};
    }
    MendRecordsWithoutBlocks();
    MendUndefinedInserts(inserted);
    LinkLayouts(seen);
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
  std::vector<LayoutBlock> layoutBlocks_;
  ParsedEntities layoutEntities_;
  ParsedEntities entities_;
  HandleLines handles_;  // of the file's records: the structure's as read, the entity-like ones' at the end
  std::vector<LayoutPointer> layouts_;
  std::string headerVariable_;  // the last variable of the header read so far
  std::size_t recordsTaken_ = 0;  // records of the entity being read so far
  std::optional<EmbeddedGroups> pendingEmbedded_;  // of the entity being read
  AngleNotes angles_;                              // of the entities read so far
  std::vector<EntityNotes> entityNotes_;           // which ParsedEntity::notes point into
  std::vector<DxfError>& warnings_;
  bool hasBlockRecords_ = false;           // the file has a block record table
  std::vector<BlockRecord> blockRecords_;  // in the file's order
  std::unordered_map<Handle, std::size_t> recordsByHandle_;                // the first of each handle
  std::unordered_map<std::string, std::vector<std::size_t>> recordsByName_;  // by the name in upper case
  std::unordered_set<Handle> remade_;      // the handles of the block records made anew with a BLOCK's owner
  std::map<std::string, int> entryLines_;  // of the layer, linetype and text style entries read ("LAYER:NAME")
  std::optional<Handle> handseed_;
  std::string currentLayer_;
  std::string textStyle_;
  int unitsPerMetre_ = 1000;
  double drawingScale_ = 1.0;
};

}  // namespace

namespace {

// Whether the text's first line ends in a CR alone, as files of old Macintosh programs do.
bool EndsLinesInCr(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return end != std::string_view::npos && text[end] == '\r' && (end + 1 == text.size() || text[end + 1] != '\n');
}

// The text with each line end (CR LF, CR or LF) an LF.
std::string WithLfLineEnds(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r') {
      lines += text[at];
    } else if (at + 1 == text.size() || text[at + 1] != '\n') {
      lines += '\n';
    }
  }
  return lines;
}

DxfReadResult Parse(std::string_view text, bool mapped) {
  DxfReadResult result;
  // Lines may end in CR LF or LF, as the reader takes them, or in CR alone: such a text is read with LF line ends
  // (the file's lines stay its lines).
  std::string lines;
  if (EndsLinesInCr(WithoutByteOrderMark(text))) {
    lines = WithLfLineEnds(text);
    text = lines;
    mapped = false;
  }
  try {
    result.drawing = DxfParser(text, mapped, result.warnings).Parse();
  } catch (const ParseFailure& failure) {
    result.error = {failure.line, failure.message};
  } catch (const std::bad_alloc&) {
    result.error = {0, "out of memory while reading the drawing"};
  }
  // The mends in the order of the lines they name.
  std::stable_sort(result.warnings.begin(), result.warnings.end(),
                   [](const DxfError& a, const DxfError& b) { return a.line < b.line; });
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
