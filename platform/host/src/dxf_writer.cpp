// Writing a Drawing as an ASCII drawing file, in the release and encoding it was read in (release 2000 in
// Windows-1250 for a new one).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "dxf_numbers.h"
#include "dxf_text.h"
#include "host/dxf.h"
#include "host_api/text_letters.h"
#include "removed_pointers.h"
#include "value_types.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::host {
namespace {

struct WriteFailure {
  std::string message;
};

const std::int32_t kListMode = 0;

// Whether a value holds a line break, eight bytes at a time: a byte of a word is zero after the word is xored with
// eight copies of '\n' (or '\r') exactly where the text had one, and (x - 0x01..01) & ~x & 0x80..80 is not zero
// exactly when a byte of x is zero.
bool HasLineBreak(std::string_view value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  auto hasZeroByte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  const char* at = value.data();
  std::size_t left = value.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if (hasZeroByte(word ^ (kOnes * '\n')) || hasZeroByte(word ^ (kOnes * '\r'))) return true;
  }
  for (; left > 0; ++at, --left) {
    if (*at == '\r' || *at == '\n') return true;
  }
  return false;
}

// The line of a group code as "%3d" writes it with its line end, for the codes a file uses, made once.
class CodeLines {
 public:
  static constexpr int kFirst = -5, kLast = 1071;
  struct Line {
    char text[8];  // the code right-aligned in three places, then CR LF
    std::uint8_t length;
  };

  static const Line* Find(int code) {
    static const CodeLines lines;
    return code < kFirst || code > kLast ? nullptr : &lines.lines_[static_cast<std::size_t>(code - kFirst)];
  }
  // Writes the line of any code at `out` (room for 16 bytes); returns its length.
  static std::size_t Write(int code, char* out) {
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits);
    const std::size_t pad = length < 3 ? 3 - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, digits, length);
    out[pad + length] = '\r';
    out[pad + length + 1] = '\n';
    return pad + length + 2;
  }

 private:
  CodeLines() {
    for (int code = kFirst; code <= kLast; ++code) {
      Line& line = lines_[static_cast<std::size_t>(code - kFirst)];
      char text[16] = {};
      line.length = static_cast<std::uint8_t>(Write(code, text));
      std::memcpy(line.text, text, sizeof line.text);
    }
  }

  Line lines_[kLast - kFirst + 1];
};

// Where an emitter that writes as it goes hands its text, a full block at a time (a file, a string). Throws
// WriteFailure when the text cannot be taken.
class TextSink {
 public:
  virtual void Take(std::string_view text) = 0;

 protected:
  ~TextSink() = default;
};

// Text an emitter wrote, in blocks one after the other.
struct WrittenText {
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;  // the bytes written
    std::string_view view() const { return {bytes.get(), size}; }
  };
  std::vector<Block> blocks;
  std::size_t size() const {
    std::size_t total = 0;
    for (const Block& block : blocks) total += block.size;
    return total;
  }
};

// Formats groups as a file holds them. An emitter keeps what it wrote (Take), or, given a sink, hands it on a block at
// a time and keeps only that block: a file of any size is written through one buffer.
class Emitter {
 public:
  explicit Emitter(const dxf::TextEncoder& encoder, TextSink* sink = nullptr) : encoder_(encoder), sink_(sink) {}

  // A group as it stands in a file: the code's line, then the value's.
  void Group(int code, std::string_view value) {
    if (HasLineBreak(value)) throw WriteFailure{"the text of group " + std::to_string(code) + " holds a line break"};
    Line(code, value);
  }
  // A text of the drawing, in the file's encoding. A line break in it is written as the escape the reader turns
  // back into it (a DXF value is one line).
  void Text(int code, std::string_view value) {
    value = encoder_.Encode(value, scratch_);
    if (!HasLineBreak(value)) {
      Line(code, value);
      return;
    }
    std::string escaped;
    for (char c : value) {
      if (c == '\n') {
        escaped += "\\U+000A";
      } else if (c == '\r') {
        escaped += "\\U+000D";
      } else {
        escaped += c;
      }
    }
    Line(code, escaped);
  }
  // Groups kept as the file held them, in its encoding already.
  void Kept(const FileGroups& groups) {
    for (FileGroups::Group group : groups) Group(group.code, group.value);
  }
  void Kept(FileGroups::Iterator from, const FileGroups::Iterator& to) {
    for (; from != to; ++from) {
      FileGroups::Group group = *from;
      Group(group.code, group.value);
    }
  }
  void Real(int code, double value) {
    CheckFinite(code, value);
    char buffer[dxf::kNumberSize];
    Line(code, dxf::FormatReal(value, buffer));
  }
  // An angle in degrees: `read`, the text a file gave it (AngleTextCursor::Next), where there is one, else the fewest
  // digits that read back as the radians.
  void Angle(int code, double radians, std::string_view read = {}) {
    CheckFinite(code, radians);
    if (!read.empty()) {
      Line(code, read);
      return;
    }
    // The degrees text takes a search over precisions; a drawing repeats its angles (each item of a line turned
    // alike), so the last one is kept. The same bits, the same text (a zero's sign included).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(radians);
    if (!lastAngle_ || lastAngle_->first != bits) {
      char buffer[dxf::kNumberSize];
      lastAngle_.emplace(bits, std::string(dxf::FormatDegrees(radians, buffer)));
    }
    Line(code, lastAngle_->second);
  }
  void Int(int code, long long value) {
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Line(code, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  }
  void HandleGroup(int code, Handle handle) {
    // Upper-case hexadecimal digits, as FormatHandle writes them.
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, handle, 16).ptr;
    for (char* c = buffer; c != end; ++c) {
      if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
    }
    Line(code, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  }
  void Point(int code, const double* point, bool withZ) {
    Real(code, point[0]);
    Real(code + 10, point[1]);
    if (withZ) Real(code + 20, point[2]);
  }
  void Node(const resbuf_16* node, bool twoD) { Node(node, ValueTypeOf(node->code), twoD); }
  // The same for a caller that has the value type word of the node's code.
  void Node(const resbuf_16* node, std::uint32_t type, bool twoD) {
    const int code = node->code;
    switch (ResbufKindOf(type)) {
      case kResbufText:
        Text(code, node->value.text != nullptr ? std::string_view(node->value.text) : std::string_view());
        break;
      case kResbufPoint:
        Point(code, node->value.point, !twoD);
        break;
      case kResbufReal:
        if ((type & kResbufAngleFlag) != 0)
          Angle(code, node->value.real);
        else
          Real(code, node->value.real);
        break;
      case kResbufInt16:
      case kResbufSmallInt:
      case kResbufFlag16:
        Int(code, node->value.int16);
        break;
      case kResbufInt32:
        Int(code, node->value.int32);
        break;
      case kResbufInt64:
        Int(code, node->value.int64);
        break;
      case kResbufBinary: {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        for (int i = 0; i < node->value.binary.length; ++i) {
          unsigned char b = node->value.binary.bytes[i];
          hex += kDigits[b >> 4];
          hex += kDigits[b & 15];
        }
        Group(code, hex);
        break;
      }
      default:  // entity names and unknown codes have no place in a file
        break;
    }
  }
  // Text already in the file's form (a table's entries written apart), appended as it stands.
  void Append(const WrittenText& text) {
    if (sink_ != nullptr) {
      Flush();
      for (const WrittenText::Block& block : text.blocks) {
        if (block.size != 0) sink_->Take(block.view());
      }
      return;
    }
    for (const WrittenText::Block& block : text.blocks) {
      if (block.size == 0) continue;
      std::memcpy(Room(block.size), block.bytes.get(), block.size);
      Used(block.size);
    }
  }
  // Hands what is left in the buffer to the sink (an emitter with one).
  void Flush() {
    if (sink_ == nullptr || written_.blocks.empty()) return;
    WrittenText::Block& block = written_.blocks.back();
    if (block.size != 0) sink_->Take(block.view());
    block.size = 0;
  }
  // What was written; the emitter is empty again.
  WrittenText Take() {
    WrittenText written{std::move(written_)};
    written_ = {};
    capacity_ = total_ = 0;
    return written;
  }
  const dxf::TextEncoder& encoder() const { return encoder_; }

 private:
  static void CheckFinite(int code, double value) {
    if (!std::isfinite(value))
      throw WriteFailure{"group " + std::to_string(code) + " holds a value that is not a number"};
  }

  // Room for `bytes` more at the end of what was written. When the last block is full another is begun, as large
  // as all written so far up to kBlockSize: a text of many megabytes is never copied as it grows, and its room is
  // not written to before it is used, so that it takes no memory.
  // An emitter with a sink hands the full block on and uses it again.
  char* Room(std::size_t bytes) {
    if (sink_ != nullptr && !written_.blocks.empty() && capacity_ - written_.blocks.back().size < bytes) {
      Flush();
      if (capacity_ >= bytes) return written_.blocks.back().bytes.get();
      written_.blocks.clear();
      total_ = 0;
    }
    if (written_.blocks.empty() || capacity_ - written_.blocks.back().size < bytes) {
      const std::size_t capacity =
          std::max(bytes, sink_ != nullptr ? kBlockSize : std::clamp(total_, std::size_t{4096}, kBlockSize));
      written_.blocks.push_back({std::unique_ptr<char[]>(new char[capacity]), 0});
      capacity_ = capacity;
    }
    WrittenText::Block& last = written_.blocks.back();
    return last.bytes.get() + last.size;
  }
  // The bytes just put in the room.
  void Used(std::size_t bytes) {
    written_.blocks.back().size += bytes;
    total_ += bytes;
  }
  // The group's two lines, the value known to hold no line break.
  void Line(int code, std::string_view value) {
    char* out = Room(16 + value.size() + 2);
    std::size_t length;
    if (const CodeLines::Line* line = CodeLines::Find(code)) {
      std::memcpy(out, line->text, sizeof line->text);
      length = line->length;
    } else {
      length = CodeLines::Write(code, out);
    }
    if (!value.empty()) std::memcpy(out + length, value.data(), value.size());
    length += value.size();
    out[length] = '\r';
    out[length + 1] = '\n';
    Used(length + 2);
  }

  const dxf::TextEncoder& encoder_;
  TextSink* sink_;
  std::string scratch_;
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  WrittenText written_;
  std::size_t capacity_ = 0;  // the last block's
  std::size_t total_ = 0;     // the bytes written in all blocks
  std::optional<std::pair<std::uint64_t, std::string>> lastAngle_;  // the bits of the last angle and its text
};

// The shape of the file written, by its release: release 12 files have no subclass markers, owners, block records,
// classes or objects; layouts and plot styles come with release 2000.
struct FileForm {
  bool r12 = false;
  bool layouts = true;
};

FileForm FormOf(const KeptFileParts& kept) {
  const std::string release = win::ToUpper(kept.release);
  if (release.size() != 6 || !release.starts_with("AC")) return {};
  return {release < "AC1012", release >= "AC1015"};
}

// The entity types a release 12 file knows.
bool IsRelease12Type(std::string_view type) {
  static constexpr std::string_view kTypes[] = {"LINE",   "POINT",  "CIRCLE",   "ARC",    "TRACE",  "SOLID",
                                                "TEXT",   "SHAPE",  "INSERT",   "ATTDEF", "ATTRIB", "POLYLINE",
                                                "VERTEX", "SEQEND", "3DFACE",   "VIEWPORT", "DIMENSION",
                                                "BLOCK",  "ENDBLK"};
  for (std::string_view known : kTypes) {
    if (type == known) return true;
  }
  return false;
}

// Writes one record, its owner handle (the first 330 outside a 102 group) set to `owner`; a record without one
// gets it after its handle. An owner naming `alsoOwner` is kept as it is (files name either the parent entity or
// the parent's own owner as the owner of VERTEX, ATTRIB and SEQEND records). Groups a file kept inside the record
// (`embedded`) come after its own groups, before its extended data; its angles take the texts `angles` gives them, and
// its points the forms `points` gives them (where given: the cursors of the entity the record belongs to). In a
// release 12 file the record has no owner, subclass markers or 102 groups.
void WriteRecord(Emitter& out, const resbuf_16* record, Handle owner, const FileForm& form, Handle alsoOwner = 0,
                 const FileGroups* embedded = nullptr, AngleTextCursor* angles = nullptr,
                 PointFormCursor* points = nullptr) {
  std::string_view type = RecordType(record);
  bool hasOwner = false;
  int depth = 0;
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
    if (node->code == 102)
      depth += TextOf(node).starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
    else if (node->code == 330 && depth == 0)
      hasOwner = true;
  }
  bool ownerDone = form.r12;
  bool firstTen = true;
  depth = 0;
  out.Group(0, type);
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
    if (embedded != nullptr && node->code >= 1000) {
      out.Kept(*embedded);
      embedded = nullptr;
    }
    const std::uint32_t valueType = ValueTypeOf(node->code);
    // Every angle of the record counts for the cursor, also one a release 12 file leaves out.
    std::string_view read;
    if (angles != nullptr && ResbufKindOf(valueType) == kResbufReal && (valueType & kResbufAngleFlag) != 0) {
      read = angles->Next(node->value.real);
    }
    if (node->code == 102) {
      depth += TextOf(node).starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
      if (!form.r12) out.Node(node, false);
      continue;
    }
    if (form.r12 && (depth > 0 || node->code == 100 || node->code == 330)) continue;
    if (node->code == 330 && depth == 0 && !ownerDone) {
      std::optional<Handle> given = ParseHandle(TextOf(node));
      out.HandleGroup(330, alsoOwner != 0 && given == alsoOwner ? alsoOwner : owner);
      ownerDone = true;
      continue;
    }
    if (!read.empty()) {
      out.Angle(node->code, node->value.real, read);
      continue;
    }
    bool twoD = false;
    if (ResbufKindOf(valueType) == kResbufPoint) {
      const bool withZ = WrittenWithZ(type, node->code, firstTen);
      twoD = !(points != nullptr ? points->WithZ(withZ, node->value.point[2]) : withZ);
      if (node->code == 10) firstTen = false;
    }
    out.Node(node, valueType, twoD);
    if (node->code == 5 && !hasOwner && !ownerDone) {
      out.HandleGroup(330, owner);
      ownerDone = true;
    }
  }
  if (embedded != nullptr) out.Kept(*embedded);
}

// Names of the host in any case, in every alphabet.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return host_api::CompareNamesInAnyCase(a, b) < 0;
  }
};

// The subclass marker of a table's entries after "AcDbSymbolTableRecord"; "" for a table the writer does not know.
std::string_view EntrySubclass(std::string_view table) {
  static constexpr std::pair<std::string_view, std::string_view> kSubclasses[] = {
      {"VPORT", "AcDbViewportTableRecord"},  {"LTYPE", "AcDbLinetypeTableRecord"},
      {"LAYER", "AcDbLayerTableRecord"},     {"STYLE", "AcDbTextStyleTableRecord"},
      {"VIEW", "AcDbViewTableRecord"},       {"UCS", "AcDbUCSTableRecord"},
      {"APPID", "AcDbRegAppTableRecord"},    {"DIMSTYLE", "AcDbDimStyleTableRecord"},
      {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
  for (const auto& [name, subclass] : kSubclasses) {
    if (name == table) return subclass;
  }
  return {};
}

std::optional<Handle> KeptHandle(const FileGroups& groups, const FileGroups::Iterator& record, int code = 5) {
  std::optional<std::string_view> value = groups.FindInRecord(record, code);
  if (!value) return std::nullopt;
  std::string_view text = *value;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return ParseHandle(text);
}

std::string_view TrimmedValue(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

class DxfWriter {
 public:
  explicit DxfWriter(const Drawing& drawing)
      : d_(drawing),
        kept_(drawing.keptFileParts()),
        form_(FormOf(kept_)),
        encoder_(kept_.release, kept_.codePage),
        decoder_(kept_.release, kept_.codePage),
        handles_(drawing.handleSpace()),
        removed_(drawing) {
    if (removed_.empty()) return;
    // The records kept as the file gave them, with their pointers to what the drawing gave up mended.
    mendedTables_ = kept_.tables;
    for (FileTable& table : mendedTables_) table.entries = removed_.Mended(table.entries, false);
    tables_ = &mendedTables_;
    mendedLayoutBlocks_ = removed_.Mended(kept_.layoutBlocks, false);
    layoutBlocks_ = &mendedLayoutBlocks_;
    mendedObjects_ = removed_.Mended(kept_.objects, true);
    objects_ = &mendedObjects_;
  }

  // Writes the file into `sink` in one pass through one buffer. The header (with CLASSES) comes first but holds the
  // next free handle, so what makes handles (the tables, the blocks, in a release 12 file the entities) is formatted
  // before it, into memory; the rest, the entities and objects that make up most of a file, goes straight on.
  void Write(TextSink& sink) {
    CollectReferences();
    AssignHandles();
    Emitter early(encoder_);
    Tables(early);
    Blocks(early);
    if (form_.r12) Entities(early);
    const FileSection* classes = nullptr;
    for (const FileSection& section : kept_.sections) {
      if (section.name == "CLASSES") classes = &section;
    }
    Emitter out(encoder_, &sink);
    Header(out);
    if (classes != nullptr)
      KeptSection(out, *classes);
    else if (!form_.r12)
      KeptSection(out, FileSection{"CLASSES", {}});
    out.Append(early.Take());
    if (!form_.r12) Entities(out);
    if (!form_.r12) Objects(out);
    for (const FileSection& section : kept_.sections) {
      if (section.name != "CLASSES") KeptSection(out, section);
    }
    out.Group(0, "EOF");
    out.Flush();
  }

 private:
  Handle NewHandle() {
    return handles_.Take([this](Handle handle) { return d_.HandleInUse(handle); });
  }

  const FileTable* KeptTable(std::string_view name) const {
    for (const FileTable& table : *tables_) {
      if (table.name == name) return &table;
    }
    return nullptr;
  }

  // An application the file's table names; none for an empty name (a table entry needs one, as the drawing's own
  // registration does).
  void NoteApp(std::string_view name) {
    if (!name.empty()) apps_.emplace(name);
  }

  // The linetypes, text styles and applications the entity's records name, read from the records as they are kept.
  void NoteEntity(const Entity& entity) {
    const CompactChain& records = entity.records();
    bool texty = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const int code = records.code(i);
      if (code == 0) {
        const std::string_view type = records.text(i);
        texty = type == "TEXT" || type == "MTEXT" || type == "ATTDEF" || type == "ATTRIB";
      } else if (code == 6) {
        linetypes_.emplace(records.text(i));
      } else if (code == 7 && texty) {
        styles_.emplace(records.text(i));
      } else if (code == 1001) {
        NoteApp(records.text(i));
      }
    }
  }

  void CollectReferences() {
    for (const Entity& entity : d_.entities()) NoteEntity(entity);
    for (const Block& block : d_.blocks()) {
      for (const Entity& entity : block.entities) NoteEntity(entity);
    }
    for (const TableEntry& layer : d_.layers()) {
      for (const resbuf_16* node = layer.groups.get(); node != nullptr; node = node->next) {
        if (node->code == 6) linetypes_.emplace(TextOf(node));
        if (node->code == 1001) NoteApp(TextOf(node));
      }
    }
    styles_.emplace(d_.textStyle());
    // A drawing read from a file names the applications its file named and those its entities use; a new one
    // also those it registers from the start.
    if (KeptTable("APPID") == nullptr) {
      for (const std::string& app : d_.appIds()) apps_.insert(app);
      apps_.emplace("ACAD");
    }
  }

  void AssignHandles() {
    if (!kept_.hasObjects) {
      for (Handle* h : {&rootDict_, &groupDict_, &layoutDict_, &plotStyleDict_, &normal_, &modelLayout_, &paperLayout_})
        *h = NewHandle();
    }
    modelRecord_ = d_.modelSpaceRecord();
    paperRecord_ = d_.paperSpaceRecord();
    for (const Block& block : d_.blocks()) blockRecords_.push_back(block.record);
  }

  // The header variables of the file the drawing was read from, as they stood, but for those the drawing holds
  // when it holds another value now, and the next free handle; then those the file lacked.
  void Header(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "HEADER");
    std::set<std::string> written;
    const FileGroups& header = kept_.header;
    FileGroups::Iterator at = header.begin();
    while (at != header.end()) {
      FileGroups::Iterator next = at;
      for (++next; next != header.end() && (*next).code != 9; ++next) {
      }
      FileGroups::Group first = *at;
      std::string name = first.code == 9 ? win::ToUpper(first.value) : std::string();
      written.insert(name);
      FileGroups::Iterator values = at;
      ++values;
      if (name.empty() || !Variable(out, name, header.Slice(values, next))) out.Kept(at, next);
      at = next;
    }
    // A file's header lacks a variable (or the file has no header): the writer's own are added, and those the
    // drawing holds when their value is not what a file without them means.
    const bool fromFile = kept_.fromFile;
    const Drawing fresh;
    for (const char* name : {"$ACADVER", "$DWGCODEPAGE", "$INSBASE", "$CLAYER", "$TEXTSTYLE", "$DIMSCALE", "$INSUNITS",
                             "$HANDSEED", "$HANDLING"}) {
      if (written.count(name) != 0) continue;
      const std::string_view variable = name;
      if (fromFile && ((variable == "$CLAYER" && d_.currentLayer() == fresh.currentLayer()) ||
                       (variable == "$TEXTSTYLE" && win::EqualNoCase(d_.textStyle(), fresh.textStyle())) ||
                       (variable == "$DIMSCALE" && d_.drawingScale() == fresh.drawingScale()) ||
                       (variable == "$INSUNITS" && (form_.r12 || d_.unitsPerMetre() == fresh.unitsPerMetre())) ||
                       variable == "$INSBASE")) {
        continue;
      }
      Variable(out, name, FileGroups());
    }
    out.Group(0, "ENDSEC");
  }

  // Writes a variable the writer gives a value (the file's `read` value groups when it still holds), false for any
  // other: the file's groups are written as they stand.
  bool Variable(Emitter& out, std::string_view name, const FileGroups& read) {
    std::optional<std::string_view> value;
    if (!read.empty()) value = TrimmedValue((*read.begin()).value);
    auto keep = [&]() {
      out.Group(9, name);
      out.Kept(read);
      return true;
    };
    std::string scratch;
    if (name == "$ACADVER") {
      if (value) return false;
      out.Group(9, "$ACADVER");
      out.Group(1, "AC1015");
    } else if (name == "$DWGCODEPAGE") {
      if (value) return false;
      out.Group(9, "$DWGCODEPAGE");
      out.Group(3, "ANSI_1250");
    } else if (name == "$INSBASE") {
      if (value) return false;
      out.Group(9, "$INSBASE");
      const double origin[3] = {0, 0, 0};
      out.Point(10, origin, true);
    } else if (name == "$CLAYER") {
      if (value && *value == encoder_.Encode(d_.currentLayer(), scratch)) return keep();
      out.Group(9, "$CLAYER");
      out.Text(8, d_.currentLayer());
    } else if (name == "$TEXTSTYLE") {
      if (value && *value == encoder_.Encode(d_.textStyle(), scratch)) return keep();
      out.Group(9, "$TEXTSTYLE");
      out.Text(7, d_.textStyle());
    } else if (name == "$DIMSCALE") {
      double number = 0.0;
      if (value && std::from_chars(value->data(), value->data() + value->size(), number).ec == std::errc() &&
          number == d_.drawingScale()) {
        return keep();
      }
      out.Group(9, "$DIMSCALE");
      out.Real(40, d_.drawingScale());
    } else if (name == "$INSUNITS") {
      int units = 0;
      if (value && std::from_chars(value->data(), value->data() + value->size(), units).ec == std::errc()) {
        // No unit, or a value that names none, left the drawing in millimetres.
        const double perMetre = dxf::UnitsPerMetre(units);
        if (perMetre == d_.unitsPerMetre() || (perMetre == 0.0 && d_.unitsPerMetre() == 1000.0)) return keep();
      }
      out.Group(9, "$INSUNITS");
      out.Int(70, dxf::InsUnits(d_.unitsPerMetre()));
    } else if (name == "$HANDSEED") {
      out.Group(9, "$HANDSEED");
      out.HandleGroup(5, handles_.seed());
    } else if (name == "$HANDLING") {
      // Every record of the drawing has its handle: a release 12 file says so.
      if (!form_.r12) return false;
      out.Group(9, "$HANDLING");
      out.Int(70, 1);
    } else {
      return false;
    }
    return true;
  }

  // The sections of the file the drawing was read from that the writer does not make, as they stood.
  static void KeptSection(Emitter& out, const FileSection& section) {
    out.Group(0, "SECTION");
    out.Group(2, section.name);
    out.Kept(section.groups);
    out.Group(0, "ENDSEC");
  }

  // Writes a record of the structure a file gave (a table entry, a layout's BLOCK or ENDBLK: its groups from
  // `record` up to `end`) as it stood. In a release with handles it names `owner` as its owner (the first group 330
  // outside a 102 group, put after its handle where it had none), and a record without a handle (from a file of an
  // older release) is given a new one in group `handleCode`, followed by the owner and, for a table entry of a
  // known table (`subclass` its class), the subclass markers where it has none.
  void KeptRecord(Emitter& out, FileGroups::Iterator record, const FileGroups::Iterator& end, Handle owner,
                  int handleCode = 5, std::string_view subclass = {}) {
    if (form_.r12) {
      out.Kept(record, end);
      return;
    }
    bool hasHandle = false, hasOwner = false, hasMarker = false;
    int depth = 0;
    for (FileGroups::Iterator at = ++FileGroups::Iterator(record); at != end; ++at) {
      const FileGroups::Group group = *at;
      if (group.code == 102) {
        depth += group.value.starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
      } else if (depth == 0) {
        hasHandle = hasHandle || group.code == handleCode;
        hasOwner = hasOwner || group.code == 330;
        hasMarker = hasMarker || group.code == 100;
      }
    }
    out.Group(0, (*record).value);
    bool ownerDone = false;
    if (!hasHandle) {
      out.HandleGroup(handleCode, NewHandle());
      out.HandleGroup(330, owner);
      ownerDone = true;
      if (!hasMarker && !subclass.empty()) {
        out.Group(100, "AcDbSymbolTableRecord");
        out.Group(100, subclass);
      }
    }
    depth = 0;
    for (FileGroups::Iterator at = ++FileGroups::Iterator(record); at != end; ++at) {
      const FileGroups::Group group = *at;
      if (group.code == 102) {
        depth += group.value.starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
      } else if (depth == 0 && group.code == 330 && !ownerDone) {
        // The owner as the file wrote it where it names the same record.
        if (ParseHandle(TrimmedValue(group.value)) == owner)
          out.Group(330, group.value);
        else
          out.HandleGroup(330, owner);
        ownerDone = true;
        continue;
      } else if (depth == 0 && group.code == 330 && !hasHandle) {
        continue;  // the owner of a record given its handle here, written with it
      }
      out.Group(group.code, group.value);
      if (depth == 0 && group.code == handleCode && !hasOwner && !ownerDone) {
        out.HandleGroup(330, owner);
        ownerDone = true;
      }
    }
  }

  // A table: its head (the file's, with the count of the entries written, and in a release with handles the table's
  // handle where it had none), the entries, ENDTAB.
  void Table(Emitter& out, std::string_view name, const FileTable* kept, Handle handle, const WrittenText& entries,
             std::size_t count) {
    if (kept != nullptr) {
      bool hasHandle = false, hasMarker = false;
      for (FileGroups::Group group : kept->head) {
        hasHandle = hasHandle || group.code == 5;
        hasMarker = hasMarker || group.code == 100;
      }
      const bool addHandle = !form_.r12 && !hasHandle;
      bool counted = false, handled = false;
      for (FileGroups::Group group : kept->head) {
        if (group.code == 70 && !counted) {
          out.Int(70, static_cast<long long>(count));
          counted = true;
          if (addHandle && !hasMarker && name == "DIMSTYLE") out.Group(100, "AcDbDimStyleTable");
        } else {
          out.Group(group.code, group.value);
        }
        if (group.code == 2 && addHandle && !handled) {
          out.HandleGroup(5, handle);
          out.Group(330, "0");
          if (!hasMarker) out.Group(100, "AcDbSymbolTable");
          handled = true;
        }
      }
      if (!counted) out.Int(70, static_cast<long long>(count));
    } else {
      out.Group(0, "TABLE");
      out.Group(2, name);
      if (!form_.r12) {
        out.HandleGroup(5, handle);
        out.Group(330, "0");
        out.Group(100, "AcDbSymbolTable");
      }
      out.Int(70, static_cast<long long>(count));
      if (name == "DIMSTYLE" && !form_.r12) out.Group(100, "AcDbDimStyleTable");
    }
    out.Append(entries);
    out.Group(0, "ENDTAB");
  }

  // The handle of a table: the file's, or a new one.
  Handle TableHandle(const FileTable* kept) {
    if (kept != nullptr) {
      if (std::optional<Handle> handle = KeptHandle(kept->head, kept->head.begin())) return *handle;
    }
    return NewHandle();
  }

  void EntryHead(Emitter& out, std::string_view type, Handle table, std::string_view subclass, int handleCode = 5) {
    out.Group(0, type);
    out.HandleGroup(handleCode, NewHandle());
    if (form_.r12) return;
    out.HandleGroup(330, table);
    out.Group(100, "AcDbSymbolTableRecord");
    out.Group(100, subclass);
  }

  void Groups(Emitter& out, const resbuf_16* groups) {
    for (const resbuf_16* node = groups; node != nullptr; node = node->next) out.Node(node, false);
  }

  // The entries of the drawing's own table: an entry read from the file as it stood (with the entries of its name
  // read before it), another made anew. The number of entries written.
  std::size_t Entries(Emitter& out, const std::vector<TableEntry>& entries, std::string_view type, Handle table,
                      std::string_view subclass, bool plotStyle = false) {
    std::size_t count = 0;
    for (const TableEntry& entry : entries) {
      if (!entry.source.empty()) {
        entry.source.ForEachRecord([&](FileGroups::Iterator record, FileGroups::Iterator end) {
          KeptRecord(out, record, end, table, 5, subclass);
          ++count;
        });
        continue;
      }
      EntryHead(out, type, table, subclass);
      Groups(out, entry.groups.get());
      if (plotStyle) out.HandleGroup(390, normal_);
      ++count;
    }
    return count;
  }

  // The file's entries of a table (its handle `table`) that the drawing does not hold.
  std::size_t KeptEntries(Emitter& out, const FileTable* kept, Handle table) {
    if (kept == nullptr) return 0;
    const int handleCode = kept->name == "DIMSTYLE" ? 105 : 5;
    const std::string_view subclass = EntrySubclass(kept->name);
    std::size_t count = 0;
    kept->entries.ForEachRecord([&](FileGroups::Iterator record, FileGroups::Iterator end) {
      KeptRecord(out, record, end, table, handleCode, subclass);
      ++count;
    });
    return count;
  }

  void Tables(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "TABLES");
    for (std::string_view name :
         {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"}) {
      if (name == "BLOCK_RECORD" && form_.r12) continue;
      const FileTable* kept = KeptTable(name);
      const Handle handle = TableHandle(kept);
      Emitter entries(encoder_);
      std::size_t count = 0;
      if (name == "VPORT") {
        count = kept != nullptr ? KeptEntries(entries, kept, handle) : ActiveViewport(entries, handle);
      } else if (name == "LTYPE") {
        count = Linetypes(entries, handle) + KeptEntries(entries, kept, handle);
      } else if (name == "LAYER") {
        count = Entries(entries, d_.layers(), "LAYER", handle, "AcDbLayerTableRecord",
                        !kept_.hasObjects && form_.layouts);
        count += KeptEntries(entries, kept, handle);
      } else if (name == "STYLE") {
        count = Styles(entries, handle) + KeptEntries(entries, kept, handle);
      } else if (name == "VIEW" || name == "UCS") {
        count = KeptEntries(entries, kept, handle);
      } else if (name == "APPID") {
        count = Apps(entries, kept, handle);
      } else if (name == "DIMSTYLE") {
        if (kept != nullptr) {
          count = KeptEntries(entries, kept, handle);
        } else {
          EntryHead(entries, "DIMSTYLE", handle, "AcDbDimStyleTableRecord", 105);
          entries.Group(2, "Standard");
          entries.Int(70, 0);
          count = 1;
        }
      } else {
        count = BlockRecords(entries, kept, handle);
      }
      Table(out, name, kept, handle, entries.Take(), count);
    }
    // Tables of the file the writer does not know, as they stood.
    for (const FileTable& table : *tables_) {
      static constexpr std::string_view kKnown[] = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                                    "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
      if (std::find(std::begin(kKnown), std::end(kKnown), table.name) != std::end(kKnown)) continue;
      const Handle handle = TableHandle(&table);
      Emitter entries(encoder_);
      const std::size_t count = KeptEntries(entries, &table, handle);
      Table(out, table.name, &table, handle, entries.Take(), count);
    }
    out.Group(0, "ENDSEC");
  }

  std::size_t ActiveViewport(Emitter& out, Handle table) {
    EntryHead(out, "VPORT", table, "AcDbViewportTableRecord");
    out.Group(2, "*Active");
    out.Int(70, 0);
    const double lowerLeft[3] = {0, 0, 0}, upperRight[3] = {1, 1, 0}, centre[3] = {0, 0, 0}, zero[3] = {0, 0, 0},
                 spacing[3] = {10, 10, 0}, direction[3] = {0, 0, 1};
    out.Point(10, lowerLeft, false);
    out.Point(11, upperRight, false);
    out.Point(12, centre, false);
    out.Point(13, zero, false);
    out.Point(14, spacing, false);
    out.Point(15, spacing, false);
    out.Point(16, direction, true);
    out.Point(17, zero, true);
    out.Real(40, 1000.0);
    out.Real(41, 1.5);
    out.Real(42, 50.0);
    return 1;
  }

  // The drawing's linetypes, the standard ones it lacks first, and one for each linetype an entity or layer names
  // that the table lacks.
  std::size_t Linetypes(Emitter& out, Handle table) {
    std::vector<TableEntry> linetypes;
    std::set<std::string, NoCaseLess> added;
    auto add = [&](const std::string& name, const char* description) {
      if (name.empty() || d_.FindLinetype(name) != nullptr || !added.insert(name).second) return;
      linetypes.emplace_back(
          name, Chain(BuildResbufs(&kListMode, 2, name.c_str(), 70, 0, 3, description, 72, 65, 73, 0, 40, 0.0, -9)));
    };
    add("ByBlock", "");
    add("ByLayer", "");
    add("Continuous", "Solid line");
    linetypes.insert(linetypes.end(), d_.linetypes().begin(), d_.linetypes().end());
    for (const std::string& name : linetypes_) add(name, "");
    return Entries(out, linetypes, "LTYPE", table, "AcDbLinetypeTableRecord");
  }

  // The drawing's text styles, and one for each style a text names (and "Standard") that the table lacks.
  std::size_t Styles(Emitter& out, Handle table) {
    std::vector<TableEntry> styles = d_.textStyles();
    styles_.emplace("Standard");
    for (const std::string& name : styles_) {
      if (!name.empty() && d_.FindTextStyle(name) == nullptr) {
        styles.emplace_back(name, Chain(BuildResbufs(&kListMode, 2, name.c_str(), 70, 0, 40, 0.0, 41, 1.0, 50, 0.0, 71,
                                                     0, 42, 2.5, 3, "txt", 4, "", -9)));
      }
    }
    return Entries(out, styles, "STYLE", table, "AcDbTextStyleTableRecord");
  }

  // The file's application entries as they stood, then one for each application the file did not name.
  std::size_t Apps(Emitter& out, const FileTable* kept, Handle table) {
    std::size_t count = KeptEntries(out, kept, table);
    std::set<std::string, NoCaseLess> named;  // as read
    if (kept != nullptr) {
      std::string scratch;
      kept->entries.ForEachRecord([&](FileGroups::Iterator record, FileGroups::Iterator) {
        if (std::optional<std::string_view> name = kept->entries.FindInRecord(record, 2)) {
          named.emplace(decoder_.Decode(TrimmedValue(*name), scratch));
        }
      });
    }
    for (const std::string& app : apps_) {
      if (named.count(app) != 0) continue;
      EntryHead(out, "APPID", table, "AcDbRegAppTableRecord");
      out.Text(2, app);
      out.Int(70, 0);
      ++count;
    }
    return count;
  }

  // The file's block records as they stood; new ones for the layouts and blocks that have none.
  std::size_t BlockRecords(Emitter& out, const FileTable* kept, Handle table) {
    // The names of the records the drawing's layouts and blocks name, by their handles.
    std::map<Handle, std::string_view> wanted = {{modelRecord_, "*Model_Space"}, {paperRecord_, "*Paper_Space"}};
    for (std::size_t i = 0; i < d_.blocks().size(); ++i) wanted.emplace(blockRecords_[i], d_.blocks()[i].name());
    std::set<Handle> written;
    std::size_t count = 0;
    if (kept != nullptr) {
      // A record the drawing's blocks and layouts do not name stays as read (the file's pointers may name it), but
      // where its handle went to another record of the drawing (a block defined again took it). Of records of one
      // handle (a damaged file) the one of the name the drawing gives the handle is written.
      std::string scratch;
      kept->entries.ForEachRecord([&](FileGroups::Iterator record, FileGroups::Iterator end) {
        std::optional<Handle> handle = KeptHandle(kept->entries, record);
        if (!handle) return;
        auto named = wanted.find(*handle);
        if (named == wanted.end()
                ? d_.HandleInUse(*handle)
                : !host_api::SameNameInAnyCase(
                      decoder_.Decode(TrimmedValue(kept->entries.FindInRecord(record, 2).value_or("")), scratch),
                      named->second)) {
          return;
        }
        if (!written.insert(*handle).second) return;
        KeptRecord(out, record, end, table);
        ++count;
      });
    }
    auto make = [&](Handle handle, std::string_view name, Handle layout) {
      if (written.count(handle) != 0) return;
      out.Group(0, "BLOCK_RECORD");
      out.HandleGroup(5, handle);
      out.HandleGroup(330, table);
      out.Group(100, "AcDbSymbolTableRecord");
      out.Group(100, "AcDbBlockTableRecord");
      out.Text(2, name);
      if (layout != 0) out.HandleGroup(340, layout);
      ++count;
    };
    make(modelRecord_, "*Model_Space", modelLayout_);
    make(paperRecord_, "*Paper_Space", paperLayout_);
    for (std::size_t i = 0; i < d_.blocks().size(); ++i) make(blockRecords_[i], d_.blocks()[i].name(), 0);
    return count;
  }

  void LayoutBlock(Emitter& out, std::string_view name, Handle record, bool paper) {
    out.Group(0, "BLOCK");
    out.HandleGroup(5, NewHandle());
    out.HandleGroup(330, record);
    out.Group(100, "AcDbEntity");
    if (paper) out.Int(67, 1);
    out.Group(8, "0");
    out.Group(100, "AcDbBlockBegin");
    out.Group(2, name);
    out.Int(70, 0);
    const double origin[3] = {0, 0, 0};
    out.Point(10, origin, true);
    out.Group(3, name);
    out.Group(1, "");
    out.Group(0, "ENDBLK");
    out.HandleGroup(5, NewHandle());
    out.HandleGroup(330, record);
    out.Group(100, "AcDbEntity");
    if (paper) out.Int(67, 1);
    out.Group(8, "0");
    out.Group(100, "AcDbBlockEnd");
  }

  void Blocks(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "BLOCKS");
    // The file's model and paper space blocks as they stood; those it lacked made anew (a release 12 file needs
    // none).
    bool model = false, paper = false;
    Handle owner = 0;  // of an ENDBLK: the record of the BLOCK before it
    layoutBlocks_->ForEachRecord([&](FileGroups::Iterator record, FileGroups::Iterator end) {
      if (std::optional<std::string_view> name = layoutBlocks_->FindInRecord(record, 2)) {
        const std::string upper = win::ToUpper(TrimmedValue(*name));
        model = model || upper == "*MODEL_SPACE";
        paper = paper || upper == "*PAPER_SPACE";
        owner = upper == "*MODEL_SPACE" ? modelRecord_ : paperRecord_;
      }
      KeptRecord(out, record, end, owner);
    });
    if (!form_.r12) {
      if (!model) LayoutBlock(out, "*Model_Space", modelRecord_, false);
      if (!paper) LayoutBlock(out, "*Paper_Space", paperRecord_, true);
    }
    for (std::size_t i = 0; i < d_.blocks().size(); ++i) {
      const Block& block = d_.blocks()[i];
      WriteRecord(out, block.begin.get(), blockRecords_[i], form_);
      for (const Entity& entity : block.entities) WriteEntity(out, entity, blockRecords_[i]);
      WriteRecord(out, block.end.get(), blockRecords_[i], form_);
    }
    out.Group(0, "ENDSEC");
  }

  void WriteEntity(Emitter& out, const Entity& entity, Handle owner) {
    const EmbeddedGroups* embedded = nullptr;
    if (!kept_.embedded.empty()) {
      auto it = kept_.embedded.find(entity.handle());
      if (it != kept_.embedded.end()) embedded = &it->second;
    }
    AngleTextCursor angles;
    if (!kept_.angleTexts.empty()) angles = AngleTextCursor(kept_.angleTexts, entity.handle());
    PointFormCursor points;
    if (!kept_.pointForms.empty()) points = PointFormCursor(kept_.pointForms, entity.handle());
    std::vector<const resbuf_16*>& records = records_;
    records.clear();
    const resbuf_16* chain = entity.chainFor(nodes_);
    std::optional<Chain> mended;
    if (!removed_.empty()) mended = removed_.Mended(chain);
    if (mended) chain = mended->get();
    for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
      if (node->code == 0) records.push_back(node);
    }
    try {
      if (form_.r12 && !records.empty() && !IsRelease12Type(RecordType(records[0]))) {
        if (RecordType(records[0]) != "LWPOLYLINE") {
          throw WriteFailure{"a release 12 drawing cannot hold " + std::string(RecordType(records[0])) +
                             "; save it in a later release"};
        }
        Release12Polyline(out, records[0]);
        return;
      }
      for (std::size_t i = 0; i < records.size(); ++i) {
        const FileGroups* inside = embedded != nullptr && embedded->record == i ? &embedded->groups : nullptr;
        if (i == 0)
          WriteRecord(out, records[i], owner, form_, 0, inside, &angles, &points);
        else
          WriteRecord(out, records[i], entity.handle(), form_, owner, inside, &angles, &points);
      }
    } catch (const WriteFailure& failure) {
      throw WriteFailure{"entity " + FormatHandle(entity.handle()) + ": " + failure.message};
    }
  }

  // A lightweight polyline as a release 12 file holds one: a POLYLINE, a VERTEX for each of its points and SEQEND.
  void Release12Polyline(Emitter& out, const resbuf_16* record) {
    double elevation = 0.0;
    const resbuf_16* extrusion = nullptr;
    int flags = 0;
    for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code == 38) elevation = node->value.real;
      if (node->code == 210) extrusion = node;
      if (node->code == 70) flags = node->value.int16;
    }
    auto common = [&](const char* type, Handle handle) {
      out.Group(0, type);
      out.HandleGroup(5, handle);
      for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
        if (node->code == 8 || node->code == 6 || node->code == 62 || node->code == 67 || node->code == 48 ||
            node->code == 39) {
          out.Node(node, false);
        }
      }
    };
    common("POLYLINE", ParseHandle(TextOf(FindInRecord(record, 5))).value_or(NewHandle()));
    out.Int(66, 1);
    const double origin[3] = {0, 0, elevation};
    out.Point(10, origin, true);
    out.Int(70, flags & 1);
    if (const resbuf_16* width = FindInRecord(record, 43)) {
      out.Real(40, width->value.real);
      out.Real(41, width->value.real);
    }
    if (extrusion != nullptr) out.Node(extrusion, false);
    // Extended data stays with the polyline.
    for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code >= 1000) out.Node(node, false);
    }
    const resbuf_16* vertex = nullptr;
    auto flush = [&](double start, double end, double bulge) {
      common("VERTEX", NewHandle());
      const double point[3] = {vertex->value.point[0], vertex->value.point[1], elevation};
      out.Point(10, point, true);
      if (start != 0.0) out.Real(40, start);
      if (end != 0.0) out.Real(41, end);
      if (bulge != 0.0) out.Real(42, bulge);
      out.Int(70, 0);
    };
    double start = 0.0, end = 0.0, bulge = 0.0;
    for (const resbuf_16* node = record->next; node != nullptr && node->code != 0 && node->code < 1000;
         node = node->next) {
      if (node->code == 10) {
        if (vertex != nullptr) flush(start, end, bulge);
        vertex = node;
        start = end = bulge = 0.0;
      } else if (vertex != nullptr && node->code == 40) {
        start = node->value.real;
      } else if (vertex != nullptr && node->code == 41) {
        end = node->value.real;
      } else if (vertex != nullptr && node->code == 42) {
        bulge = node->value.real;
      }
    }
    if (vertex != nullptr) flush(start, end, bulge);
    common("SEQEND", NewHandle());
  }

  void Entities(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "ENTITIES");
    for (const Entity& entity : d_.entities()) {
      const CompactChain& records = entity.records();
      const std::size_t space = records.empty() ? 0 : records.FindInRecord(0, 67);
      const bool paper = space < records.size() && records.node(space).value.int16 == 1;
      WriteEntity(out, entity, paper ? paperRecord_ : modelRecord_);
    }
    out.Group(0, "ENDSEC");
  }

  void Dictionary(Emitter& out, std::string_view type, Handle handle, Handle owner,
                  std::initializer_list<std::pair<const char*, Handle>> entries) {
    out.Group(0, type);
    out.HandleGroup(5, handle);
    if (owner == 0)
      out.Group(330, "0");
    else
      out.HandleGroup(330, owner);
    out.Group(100, "AcDbDictionary");
    out.Int(281, 1);
    for (const auto& [name, target] : entries) {
      out.Group(3, name);
      out.HandleGroup(350, target);
    }
  }

  void Layout(Emitter& out, Handle handle, std::string_view name, int order, Handle record) {
    out.Group(0, "LAYOUT");
    out.HandleGroup(5, handle);
    out.HandleGroup(330, layoutDict_);
    out.Group(100, "AcDbPlotSettings");
    out.Group(1, "");
    out.Group(2, "none_device");
    out.Group(4, "");
    out.Group(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) out.Real(code, 0.0);
    out.Real(142, 1.0);
    out.Real(143, 1.0);
    out.Int(70, 688);
    out.Int(72, 0);
    out.Int(73, 0);
    out.Int(74, 5);
    out.Group(7, "");
    out.Int(75, 16);
    out.Real(147, 1.0);
    out.Real(148, 0.0);
    out.Real(149, 0.0);
    out.Group(100, "AcDbLayout");
    out.Group(1, name);
    out.Int(70, 1);
    out.Int(71, order);
    const double origin[3] = {0, 0, 0}, limit[3] = {420, 297, 0};
    out.Point(10, origin, false);
    out.Point(11, limit, false);
    out.Point(12, origin, true);
    out.Point(14, origin, true);
    out.Point(15, limit, true);
    out.Real(146, 0.0);
    out.Point(13, origin, true);
    const double xAxis[3] = {1, 0, 0}, yAxis[3] = {0, 1, 0};
    out.Point(16, xAxis, true);
    out.Point(17, yAxis, true);
    out.Int(76, 0);
    out.HandleGroup(330, record);
  }

  // The file's objects as they stood; for a drawing without them, the few a drawing needs.
  void Objects(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "OBJECTS");
    if (kept_.hasObjects) {
      out.Kept(*objects_);
      out.Group(0, "ENDSEC");
      return;
    }
    if (!form_.layouts) {
      Dictionary(out, "DICTIONARY", rootDict_, 0, {{"ACAD_GROUP", groupDict_}});
      Dictionary(out, "DICTIONARY", groupDict_, rootDict_, {});
      out.Group(0, "ENDSEC");
      return;
    }
    Dictionary(out, "DICTIONARY", rootDict_, 0,
               {{"ACAD_GROUP", groupDict_}, {"ACAD_LAYOUT", layoutDict_}, {"ACAD_PLOTSTYLENAME", plotStyleDict_}});
    Dictionary(out, "DICTIONARY", groupDict_, rootDict_, {});
    Dictionary(out, "DICTIONARY", layoutDict_, rootDict_, {{"Layout1", paperLayout_}, {"Model", modelLayout_}});
    Dictionary(out, "ACDBDICTIONARYWDFLT", plotStyleDict_, rootDict_, {{"Normal", normal_}});
    out.Group(100, "AcDbDictionaryWithDefault");
    out.HandleGroup(340, normal_);
    out.Group(0, "ACDBPLACEHOLDER");
    out.HandleGroup(5, normal_);
    out.HandleGroup(330, plotStyleDict_);
    Layout(out, modelLayout_, "Model", 0, modelRecord_);
    Layout(out, paperLayout_, "Layout1", 1, paperRecord_);
    out.Group(0, "ENDSEC");
  }

  const Drawing& d_;
  const KeptFileParts& kept_;
  const FileForm form_;
  const dxf::TextEncoder encoder_;
  const dxf::TextDecoder decoder_;  // the names of the records kept as the file held them, to compare them
  HandleSpace handles_;  // where the handles of what the writer makes come from
  std::set<std::string, NoCaseLess> linetypes_, styles_, apps_;
  Handle rootDict_ = 0, groupDict_ = 0, layoutDict_ = 0, plotStyleDict_ = 0, normal_ = 0, modelLayout_ = 0,
         paperLayout_ = 0, modelRecord_ = 0, paperRecord_ = 0;
  std::vector<Handle> blockRecords_;
  const dxf::RemovedPointers removed_;
  // The kept records written: the file's, or where the drawing gave up entities, those with their pointers mended.
  const std::vector<FileTable>* tables_ = &kept_.tables;
  const FileGroups* layoutBlocks_ = &kept_.layoutBlocks;
  const FileGroups* objects_ = &kept_.objects;
  std::vector<FileTable> mendedTables_;
  FileGroups mendedLayoutBlocks_, mendedObjects_;
  // The nodes and records of the entity being written, kept for the next one.
  std::vector<resbuf_16> nodes_;
  std::vector<const resbuf_16*> records_;
};

}  // namespace

namespace {

std::optional<DxfError> Format(const Drawing& drawing, TextSink& sink) {
  try {
    DxfWriter(drawing).Write(sink);
  } catch (const WriteFailure& failure) {
    return DxfError{0, failure.message};
  }
  return std::nullopt;
}

class StringSink final : public TextSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void Take(std::string_view text) override { text_ += text; }

 private:
  std::string& text_;
};

// Writes to an open file; a failure names the file as the user gave it.
class FileSink final : public TextSink {
 public:
  FileSink(int fd, std::string_view shown) : fd_(fd), shown_(shown) {}
  void Take(std::string_view text) override {
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw WriteFailure{"cannot write \"" + std::string(shown_) + "\": " + std::strerror(errno)};
      }
      written += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
  std::string_view shown_;
};

}  // namespace

std::optional<DxfError> FormatDxf(const Drawing& drawing, std::string& text) {
  text.clear();
  StringSink sink(text);
  if (auto error = Format(drawing, sink)) {
    text.clear();
    return error;
  }
  return std::nullopt;
}

std::optional<DxfError> WriteDxf(const Drawing& drawing, std::string_view path) {
  std::string target = win::HostPath(path);
  // A file replaced keeps its permissions and owner; one the user may not write (or without any write
  // permission) is not replaced.
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    return DxfError{0, "cannot write \"" + std::string(path) + "\": the file is write-protected"};
  }
  std::string temporary = target + ".qor-tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(errno)};
  if (replacing) {
    // The owner where the user may give it (the group at least); the permissions after it, as a change of owner
    // may clear the set-id bits.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Another user's file that the user may write: it becomes the user's, in the file's group where the user
      // belongs to it.
      (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(error)};
    }
  }
  FileSink sink(fd, path);
  if (auto error = Format(drawing, sink)) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(error)};
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(error)};
  }
  return std::nullopt;
}

}  // namespace qor::host
