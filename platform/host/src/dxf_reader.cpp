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

#include "dxf_mends.h"
#include "dxf_numbers.h"
#include "dxf_parsed.h"
#include "dxf_text.h"
#include "host/dxf.h"
#include "host/compact_chain.h"
#include "host/packed_chain.h"
#include "host/point_forms.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::host {

std::string DxfError::ToString() const { return line > 0 ? "line " + std::to_string(line) + ": " + message : message; }

namespace {

using dxf::ParseFailure;
using dxf::Trim;
using dxf::Quote;
using dxf::TextInRecord;
using dxf::OwnerOf;
using dxf::HandleLines;
using dxf::ParsedEntity;
using dxf::ParsedEntities;
using dxf::ParsedBlock;
using dxf::ParsedDrawing;
using dxf::LayoutBlock;
using dxf::LayoutPointer;
using dxf::BlockRecord;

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
  // `warnings` (where given) take the mends of values read (WithoutZeros).
  GroupReader(std::string_view text, bool mapped, std::vector<DxfError>* warnings = nullptr)
      : text_(text), mapped_(mapped), warnings_(warnings) {}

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
  // Every handle a pointer group read so far names (a run of one handle once), in the order read.
  std::vector<Handle> TakePointers() { return std::move(pointers_); }
  static constexpr Handle kHighestPointer = Handle{1} << 62;

  // From here on the values are texts in the encoding `decoder` reads: a value holding what the encoding gives no
  // character is read mended (TextDecoder::Repair), and a warning with its line joins `warnings`: `what` says what
  // is wrong with the text and that it is read with kReplacementChar, which the warning names next.
  void CheckTexts(const dxf::TextDecoder& decoder, std::string what, std::vector<DxfError>& warnings) {
    decoder_ = &decoder;
    what_ = std::move(what);
    warnings_ = &warnings;
  }
  // A value as it reads: `value` itself when the encoding reads it whole, else the mended text (kept as long as the
  // reader), with a warning for its line that quotes it as read.
  std::string_view ValidText(std::string_view value, int line) {
    std::string repaired;
    if (decoder_ == nullptr || !decoder_->Repair(value, repaired)) return value;
    std::string scratch;
    warnings_->push_back({line, what_ + " \"" + std::string(1, dxf::kReplacementChar) + "\" (" +
                                    dxf::QuoteText(decoder_->Decode(repaired, scratch)) + ")"});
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
    bool zeros = false;
    if (!ReadLine(value, &highBytes, &zeros)) {
      throw ParseFailure{codeLineNumber,
                         "the file ends after group code " + std::to_string(*code) + " without its value"};
    }
    if (zeros && value.find('\0') != std::string_view::npos) value = WithoutZeros(value, codeLineNumber + 1);
    if (highBytes && decoder_ != nullptr) value = ValidText(value, codeLineNumber + 1);
    if (IsPointer(*code)) NotePointer(value);
    group_ = Group{*code, value, codeLineNumber};
    peeked_ = true;
    if (mapped_ && pos_ >= released_ + 2 * kReleaseStep) Release();
    return true;
  }

  // A value holding a zero byte, which no text of a drawing can hold (it would end it there): each is read as
  // kReplacementChar, and a warning for its line quotes the value so read. Kept as long as the reader.
  std::string_view WithoutZeros(std::string_view value, int line) {
    std::string mended(value);
    std::replace(mended.begin(), mended.end(), '\0', dxf::kReplacementChar);
    if (warnings_ != nullptr) {
      // Quoted in its letters once the encoding is known (a header's values are read before).
      std::string scratch;
      const std::string_view read = decoder_ != nullptr ? decoder_->Decode(mended, scratch) : mended;
      warnings_->push_back({line, "the value holds a NUL byte, which no text of a drawing can hold: it is read as \"" +
                                      std::string(1, dxf::kReplacementChar) + "\" (" + dxf::QuoteText(read) + ")"});
    }
    return repaired_.emplace_back(std::move(mended));
  }

  static bool IsPointer(int code) {
    return static_cast<unsigned>(code - 320) < 50u || static_cast<unsigned>(code - 390) < 10u || code == 1005;
  }
  void NotePointer(std::string_view value) {
    std::optional<Handle> handle = ParseHandle(Trim(value));
    if (!handle || *handle == 0) return;
    if (pointers_.empty() || pointers_.back() != *handle) pointers_.push_back(*handle);
    if (*handle > highestPointer_ && *handle < kHighestPointer) highestPointer_ = *handle;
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

  // `highBytes` (where asked for) is false when the line has no byte of 0x80 or above, `zeros` when it has no zero
  // byte; true may be said of one that has none.
  bool ReadLine(std::string_view& line, bool* highBytes = nullptr, bool* zeros = nullptr) {
    if (pos_ >= text_.size()) return false;
    // Lines are short: a plain scan finds their ends faster than a library search set up for each.
    const char* const start = text_.data() + pos_;
    const char* const stop = text_.data() + text_.size();
    std::uint64_t seen = 0;
    std::uint64_t zeroBytes = 0;
    const char* end = LineEnd(start, stop, seen, zeroBytes);
    if (highBytes != nullptr) *highBytes = (seen & 0x8080808080808080u) != 0;
    if (zeros != nullptr) *zeros = zeroBytes != 0;
    line = std::string_view(start, static_cast<std::size_t>(end - start));
    pos_ += line.size() + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_;
    return true;
  }

  // Where the line that starts at `start` ends: its '\n', or `stop`. Eight bytes are looked at at once. The bytes
  // looked at (the line's, and a few after it) are or-ed into `seen`; `zeroBytes` is not 0 where one of them is a
  // zero byte.
  static const char* LineEnd(const char* start, const char* const stop, std::uint64_t& seen, std::uint64_t& zeroBytes) {
    const char* end = start;
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kOnes = 0x0101010101010101u;
      constexpr std::uint64_t kHighBits = 0x8080808080808080u;
      constexpr std::uint64_t kNewlines = kOnes * '\n';
      for (; stop - end >= 8; end += 8) {
        std::uint64_t word;
        std::memcpy(&word, end, sizeof word);
        seen |= word;
        zeroBytes |= (word - kOnes) & ~word & kHighBits;
        word ^= kNewlines;  // a '\n' byte is now zero
        // The lowest high bit set marks the first zero byte (bits above it may be set falsely; they are not read).
        const std::uint64_t zeros = (word - kOnes) & ~word & kHighBits;
        if (zeros != 0) return end + std::countr_zero(zeros) / 8;
      }
    }
    for (; end != stop && *end != '\n'; ++end) {
      seen |= static_cast<unsigned char>(*end);
      zeroBytes |= *end == '\0';
    }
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
  const dxf::TextDecoder* decoder_ = nullptr;  // set while the values are checked (CheckTexts)
  std::string what_;
  std::vector<DxfError>* warnings_ = nullptr;
  std::deque<std::string> repaired_;  // the repaired values read so far (which groups point into)
  Handle highestPointer_ = 0;
  std::vector<Handle> pointers_;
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
  const dxf::TextDecoder& decoder() const { return decoder_; }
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

// The point groups of the entity being read: how many so far, and those the file gives with other groups than the
// writer gives a point of their kind (PointForms), each with its place among them. Kept for the parser's entities in
// one list.
class PointNotes {
 public:
  struct Note {
    std::uint32_t place;
    bool withZ;
  };

  // A record of the entity begins.
  void Record(std::string_view type) {
    type_ = type;
    firstTen_ = true;
  }
  // A point group of the record, read with its z or without.
  void Read(int code, bool withZ) {
    if (withZ != WrittenWithZ(type_, code, firstTen_)) notes_.push_back({place_, withZ});
    if (code == 10) firstTen_ = false;
    ++place_;
  }
  // The next entity begins: the notes taken so far stay. The number of notes, for the range of the entity's.
  std::size_t NextEntity() {
    place_ = 0;
    return notes_.size();
  }
  const std::vector<Note>& notes() const { return notes_; }

 private:
  std::vector<Note> notes_;
  std::string type_;
  bool firstTen_ = true;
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

// Converts one group (and, for a point, the groups of its other coordinates) into a node; `angles` as ReadAngle's,
// `points` (where given) told of each point.
void AppendGroup(PackedChainBuilder& out, const Group& group, GroupReader& in, TextReader& text,
                 const GroupTypes& types, AngleNotes* angles, PointNotes* points) {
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
      const bool withZ = next != nullptr && next->code == group.code + 20;
      if (withZ) {
        Group z = in.Take("a point");
        node->value.point[2] = ParseReal(z, z.value);
      }
      if (points != nullptr) points->Read(group.code, withZ);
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

// What the reader keeps of an entity beside its records until its handle is known: its embedded groups, and the
// ranges of its angles' notes (AngleNotes) and its points' (PointNotes).
struct EntityNotes {
  std::optional<EmbeddedGroups> embedded;
  std::size_t firstAngle = 0;
  std::size_t endAngle = 0;
  std::size_t firstPoint = 0;
  std::size_t endPoint = 0;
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
      : in_(WithoutByteOrderMark(text), mapped, &warnings), warnings_(warnings) {}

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
    return std::move(parsed_.drawing);
  }

 private:
  // Appends the record whose group 0 is `first` to the records being built: its groups up to the next group 0.
  void AppendRecord(const Group& first) {
    records_.Append(0, kResbufText);
    records_.SetText(Trim(first.value));
    points_.Record(Trim(first.value));
    ++recordsTaken_;
    while (const Group* next = in_.Peek()) {
      if (next->code == 0) break;
      Group group = in_.Take("a record");
      if (group.code == 101) {
        ReadEmbedded(group);
        continue;
      }
      AppendGroup(records_, group, in_, text_, types_, &angles_, &points_);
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
        AppendGroup(out, group, in, text_, types_, nullptr, nullptr);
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
    if (auto handle = ParseHandle(Trim(*value))) parsed_.handles.AddStructure(*handle, line);
  }

  std::string DecodedText(std::string_view raw) { return std::string(text_(raw)); }
  // A record kept as it stands in a section: the file's structure begins none (a SECTION or EOF there is a section
  // that ends without ENDSEC).
  static void ExpectInsideSection(const Group& record, std::string_view section) {
    if (Is(record.value, "SECTION") || Is(record.value, "EOF")) {
      throw ParseFailure{record.line, "the section " + std::string(section) + " ends without ENDSEC"};
    }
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
      if (group.code == 999 || (group.code != 9 && parsed_.kept.header.empty() && groups.empty())) continue;
      groups.push_back({group.code, RawValue(group.value), group.line + 1});
    }
    // Each group under the variable before it (which may be the previous section's last).
    std::string variable = headerVariable_;
    int codePageLine = 0;
    for (const Group& group : groups) {
      if (group.code == 9) variable = Upper(group.value);
      if (variable == "$ACADVER" && group.code == 1) parsed_.kept.release = Trim(group.value);
      if (variable == "$DWGCODEPAGE" && group.code == 3) {
        parsed_.kept.codePage = Trim(group.value);
        codePageLine = group.line;
      }
    }
    text_.SetEncoding(dxf::TextDecoder(parsed_.kept.release, parsed_.kept.codePage));
    if (codePageLine != 0 && !dxf::IsUtf8File(parsed_.kept.release, parsed_.kept.codePage) &&
        !dxf::KnowsCodePage(parsed_.kept.codePage)) {
      warnings_.push_back({codePageLine, "the code page " + Quote(parsed_.kept.codePage) +
                                             " is not one the reader knows: the drawing's texts are read as "
                                             "Windows-1250, and written back so"});
    }
    // The texts are checked from the header on: a byte the encoding gives no letter is told, and read as one.
    in_.CheckTexts(text_.decoder(),
                   dxf::IsUtf8File(parsed_.kept.release, parsed_.kept.codePage)
                       ? std::string("the text is not valid UTF-8: its invalid bytes are read as")
                       : "the text holds bytes the code page " + std::string(parsed_.kept.codePage) +
                             " has no letter for: they are read as",
                   warnings_);
    for (Group& group : groups) group.value = in_.ValidText(group.value, group.line);
    for (const Group& group : groups) parsed_.kept.header.Append(group.code, group.value);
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
        parsed_.handseed = *handle;
      } else if (name == "$CLAYER" && group.code == 8) {
        currentLayer_ = DecodedText(group.value);
      } else if (name == "$TEXTSTYLE" && group.code == 7) {
        textStyle_ = DecodedText(group.value);
      } else if (name == "$INSUNITS" && group.code == 70) {
        // No unit (0) leaves the drawing in millimetres, as a drawing that names none is.
        const int insUnits = static_cast<int>(ParseInteger(read, -32768, 32767));
        if (const double units = dxf::UnitsPerMetre(insUnits); units != 0.0) {
          unitsPerMetre_ = units;
        } else if (insUnits != 0) {
          warnings_.push_back({line, "$INSUNITS " + std::to_string(insUnits) +
                                         " names no length unit: the drawing is measured in millimetres"});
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
      if (group.code == 0) ExpectInsideSection(group, section);
      kept.groups.Append(group.code, RawValue(group.value));
    }
    parsed_.kept.sections.push_back(std::move(kept));
  }

  // The objects, kept as they stand; their handles are noted, and the block record each layout names.
  void Objects() {
    parsed_.kept.hasObjects = true;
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
        ExpectInsideSection(group, "OBJECTS");
        recordStart = true;
        recordLine = group.line;
        layout = Is(group.value, "LAYOUT") ? kPlotSettings : kNoLayout;
        pointer = LayoutPointer();
        parsed_.kept.objects.Append(0, Trim(group.value));
        continue;
      }
      const std::size_t offset = parsed_.kept.objects.end().offset();
      parsed_.kept.objects.Append(group.code, RawValue(group.value));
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
          parsed_.layouts.push_back(std::move(pointer));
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
      if (code == 1001) parsed_.drawing.RegisterApp(TextOf(node));
      Chain copy(CopyResbufChain(node, false, true, false));
      if (!copy) throw std::bad_alloc();
      out.Link(std::move(copy));
    }
    return out.Take();
  }

  // The records as read of a layer, linetype or text style entry `name` whose record is `raw`: where an entry of the
  // name (in any case) was read before, the drawing takes the later, and keeps the earlier records before it, so that
  // all are written as they stood, in their order (a reader that takes the last of a name takes the drawing's). The
  // mends tell of the name read twice.
  FileGroups WithEarlierEntries(const FileTable& table, const std::string& name, FileGroups raw) {
    const Drawing& drawing = parsed_.drawing;
    const TableEntry* earlier = table.name == "LAYER"   ? drawing.FindLayer(name)
                                : table.name == "LTYPE" ? drawing.FindLinetype(name)
                                                        : drawing.FindTextStyle(name);
    if (earlier == nullptr || earlier->source.empty()) return raw;
    FileGroups records = earlier->source;
    records.Append(raw);
    return records;
  }

  // Whether the record that begins with `start` (a group 0) inside the table `table` is one of its entries (or its
  // ENDTAB). A record is an entry of a table only when it is of the table's kind: a TABLE or ENDSEC ends a table
  // that lacks its ENDTAB (false, with a warning naming the line, as other readers read such files); a record of any
  // other kind refuses the file.
  bool EntryOfTable(const Group& start, const std::string& table) {
    const std::string_view type = Trim(start.value);
    if (IsTrimmed(type, "ENDTAB") || table.empty() || IsTrimmed(type, table)) return true;
    if (IsTrimmed(type, "TABLE") || IsTrimmed(type, "ENDSEC")) {
      warnings_.push_back({start.line, "the table " + table + " ends without ENDTAB: it ends before the " +
                                           Upper(type) + " of this line"});
      return false;
    }
    throw ParseFailure{start.line, Quote(type) + " is no entry of the table " + table +
                                       ", which holds only entries of its kind (" + table + ")"};
  }

  void Tables() {
    parsed_.kept.hasTables = true;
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
        if (entryStart->code == 0 && !EntryOfTable(*entryStart, table.name)) break;
        Group first = in_.Take("a table");
        if (first.code == 999) continue;
        if (Is(first.value, "ENDTAB")) break;
        FileGroups raw = ReadRawRecord(first);
        NoteStructure(raw.FindInRecord(raw.begin(), handleCode), first.line);
        const std::string name = DecodedText(raw.FindInRecord(raw.begin(), 2).value_or(""));
        if (!name.empty() && table.name != "BLOCK_RECORD" && table.name != "VPORT") {
          const std::string_view handle = Trim(raw.FindInRecord(raw.begin(), handleCode).value_or(""));
          parsed_.tableEntries.push_back({table.name, name, ParseHandle(handle), first.line});
        }
        if (table.name == "BLOCK_RECORD") {
          parsed_.hasBlockRecords = true;
          auto handle = ParseHandle(Trim(raw.FindInRecord(raw.begin(), 5).value_or("")));
          if (handle && !name.empty()) {
            auto layout = ParseHandle(Trim(raw.FindInRecord(raw.begin(), 340).value_or("")));
            parsed_.blockRecords.push_back({*handle, name, first.line, layout.value_or(0)});
          }
        } else if (table.name == "APPID") {
          parsed_.drawing.RegisterApp(name);
        } else if ((table.name == "LAYER" || table.name == "LTYPE" || table.name == "STYLE") && !name.empty()) {
          // An entry without a name (the shape file a complex linetype uses) is no text style: kept as it stands.
          PackedChain entry = TypedRecord(raw, first.line);
          TableEntry kept(name, KeptGroups(entry.get()));
          kept.source = WithEarlierEntries(table, name, std::move(raw));
          if (table.name == "LAYER")
            parsed_.drawing.PutLayer(std::move(kept));
          else if (table.name == "LTYPE")
            parsed_.drawing.PutLinetype(std::move(kept));
          else
            parsed_.drawing.PutTextStyle(std::move(kept));
          continue;
        }
        table.entries.Append(raw);
      }
      // A table the file holds twice is one table: the later entries join the first.
      auto same = std::find_if(parsed_.kept.tables.begin(), parsed_.kept.tables.end(),
                               [&](const FileTable& kept) { return kept.name == table.name; });
      if (same != parsed_.kept.tables.end())
        same->entries.Append(table.entries);
      else
        parsed_.kept.tables.push_back(std::move(table));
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
      const std::size_t firstPoint = points_.NextEntity();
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
      if (pendingEmbedded_ || angles_.notes().size() > firstAngle || points_.notes().size() > firstPoint) {
        entityNotes_.push_back({std::move(pendingEmbedded_), firstAngle, angles_.notes().size(), firstPoint,
                                points_.notes().size()});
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
        parsed_.layoutBlocks.push_back({upper, OwnerOf(block.begin), first.line});
        for (ParsedEntity& entity : block.entities) parsed_.layoutEntities.push_back(std::move(entity));
        NoteStructure(block.begin, first.line);
        NoteStructure(block.end, last.line);
        parsed_.kept.layoutBlocks.Append(begin);
        parsed_.kept.layoutBlocks.Append(end);
        continue;
      }
      parsed_.blocks.push_back(std::move(block));
    }
  }

  void Entities() {
    ReadEntities(parsed_.entities, "ENDSEC", "the section ENTITIES");
    in_.Take("ENTITIES");
  }

  // What the reader noted of each entity goes with the handle the entity now has: its embedded groups, the texts of
  // its angles and the forms of its points.
  void KeepEntityNotes() {
    const std::vector<AngleNotes::Note>& angles = angles_.notes();
    parsed_.ForEachEntity([&](ParsedEntity& entity) {
      if (entity.notes == 0) return;
      EntityNotes& notes = entityNotes_[entity.notes - 1];
      std::optional<Handle> handle = ParseHandle(Trim(TextInRecord(entity.chain, 0, 5)));
      if (!handle) return;
      if (notes.embedded) parsed_.kept.embedded.emplace(*handle, std::move(*notes.embedded));
      for (std::size_t i = notes.firstAngle; i < notes.endAngle; ++i) {
        parsed_.kept.angleTexts.Add(*handle, angles[i].place, angles_.Text(angles[i]));
      }
      for (std::size_t i = notes.firstPoint; i < notes.endPoint; ++i) {
        parsed_.kept.pointForms.Add(*handle, points_.notes()[i].place, points_.notes()[i].withZ);
      }
    });
    entityNotes_.clear();
    parsed_.kept.angleTexts.Sort();
    parsed_.kept.pointForms.Sort();
  }

  // The mends of a damaged file, then the drawing takes the blocks and entities and what the reader noted of them.
  void Finish() {
    parsed_.highestPointer = in_.highestPointer();
    // No handle made anew is one a pointer names, also once the handles above are all taken.
    parsed_.drawing.HoldHandles(in_.TakePointers());
    MendDrawing(parsed_, warnings_);
    KeepEntityNotes();
    Drawing& drawing = parsed_.drawing;
    for (ParsedBlock& parsed : parsed_.blocks) {
      Block block(CopyChain(parsed.begin.Unpack().get()), CopyChain(parsed.end.Unpack().get()));
      block.record = parsed.record;
      for (ParsedEntity& entity : parsed.entities) block.entities.emplace_back(std::move(entity.chain));
      if (!drawing.AddBlock(std::move(block))) throw ParseFailure{parsed.line, "the block's handles clash"};
    }
    // What the mends needed of the file's handles goes before the drawing's tables grow.
    parsed_.handles = dxf::HandleLines();
    drawing.ReserveEntities(parsed_.layoutEntities.size() + parsed_.entities.size());
    // Each entity leaves the parsed list as the drawing takes it, so that the list's memory goes as the drawing's
    // grows.
    for (ParsedEntities* list : {&parsed_.layoutEntities, &parsed_.entities}) {
      for (; !list->empty(); list->pop_front()) {
        ParsedEntity& entity = list->front();
        if (!drawing.AddEntity(Entity(std::move(entity.chain)))) {
          throw ParseFailure{entity.line, "the entity's handle clashes with the file's structure"};
        }
      }
    }
    if (!currentLayer_.empty()) drawing.SetCurrentLayer(currentLayer_);
    if (!textStyle_.empty()) drawing.SetTextStyle(textStyle_);
    drawing.SetUnitsPerMetre(unitsPerMetre_);
    drawing.SetDrawingScale(drawingScale_);
    parsed_.kept.fromFile = true;
    drawing.SetKeptFileParts(std::move(parsed_.kept));
  }

  GroupReader in_;
  TextReader text_;
  GroupTypes types_;
  PackedChainBuilder records_;  // the records of the entity or entry being read
  CompactChainArena arena_;     // the memory of the entities' records
  ParsedDrawing parsed_;
  std::string headerVariable_;  // the last variable of the header read so far
  std::size_t recordsTaken_ = 0;  // records of the entity being read so far
  std::optional<EmbeddedGroups> pendingEmbedded_;  // of the entity being read
  AngleNotes angles_;                              // of the entities read so far
  PointNotes points_;                              // of the entities read so far
  std::vector<EntityNotes> entityNotes_;           // which ParsedEntity::notes point into
  std::vector<DxfError>& warnings_;
  std::string currentLayer_;
  std::string textStyle_;
  double unitsPerMetre_ = 1000.0;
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
