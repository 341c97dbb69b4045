/*
 * Makes random DXF drawings for RapidCheck and writes them as text. A Plan of plain numbers and
 * words is drawn first; Made resolves it into named tables, blocks and entities, with Maker
 * turning each Shape into DXF groups; Writer then writes the sections in file order through
 * FileWriter, which counts lines and gives handles. While writing, Writer collects the places
 * where the drawing's kind of damage could go, and spoils one of them at the end. The text follows
 * from the drawing alone, so writing it twice gives the same bytes.
 */
#include "support/generators/dxf_drawing_gen.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace qor::test {
namespace {

constexpr std::uint64_t kTopHandle = std::numeric_limits<std::uint64_t>::max();

// The letters the texts are made of beside ASCII: each with its byte in Windows-1250, Windows-1251 and Windows-1252
// (0 where the code page lacks it, and the file holds its escape).
struct Letter {
  const char* utf8;
  char16_t code;
  // Indexed by CodePageIndex, so the order of the three must match it.
  std::array<unsigned char, 3> bytes;
};
constexpr Letter kLetters[] = {
    {"\xC3\x8D", 0x00CD, {0xCD, 0, 0xCD}}, {"\xC5\x99", 0x0159, {0xF8, 0, 0}},    {"\xC5\xBD", 0x017D, {0x8E, 0, 0x8E}},
    {"\xC5\xAF", 0x016F, {0xF9, 0, 0}},    {"\xC3\xA9", 0x00E9, {0xE9, 0, 0xE9}}, {"\xC3\xA4", 0x00E4, {0xE4, 0, 0xE4}},
    {"\xC3\x9F", 0x00DF, {0xDF, 0, 0xDF}}, {"\xC5\xA1", 0x0161, {0x9A, 0, 0x9A}}, {"\xC4\x8C", 0x010C, {0xC8, 0, 0}},
    {"\xD0\x9A", 0x041A, {0, 0xCA, 0}},    {"\xD0\xBB", 0x043B, {0, 0xEB, 0}},    {"\xD0\xAF", 0x042F, {0, 0xDF, 0}},
    {"\xD0\xB6", 0x0436, {0, 0xE6, 0}},    {"\xE2\x82\xAC", 0x20AC, {0x80, 0x88, 0x80}},
    {"\xC2\xB0", 0x00B0, {0xB0, 0xB0, 0xB0}}, {"\xCE\xA9", 0x03A9, {0, 0, 0}}};

int CodePageIndex(const std::string& codePage) {
  return codePage == "ANSI_1251" ? 1 : codePage == "ANSI_1252" ? 2 : 0;
}

// A text of the generator (UTF-8 of ASCII and kLetters) as the file holds it.
std::string Encoded(const std::string& text, bool utf8, int page) {
  if (utf8) return text;
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // At each position the letters are tried in turn. None begins with the whole of another, so at
    // most one matches, and a byte that starts none of them, such as ASCII, is copied unchanged.
    const Letter* letter = nullptr;
    for (const Letter& candidate : kLetters) {
      if (text.compare(at, std::char_traits<char>::length(candidate.utf8), candidate.utf8) == 0) letter = &candidate;
    }
    if (letter == nullptr) {
      out += text[at++];
      continue;
    }
    at += std::char_traits<char>::length(letter->utf8);
    if (const unsigned char byte = letter->bytes[static_cast<std::size_t>(page)]; byte != 0) {
      out += static_cast<char>(byte);
    } else {
      // Room for exactly the seven characters of an escape and the closing NUL: the letter with
      // code 0x03A9, which has 0 for all three pages, becomes \U+03A9.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(letter->code));
      out += escape;
    }
  }
  return out;
}

std::string Real(double value) {
  char text[32];
  // The shortest digits that read back as the same double, with a point whatever the locale: 2.5
  // gives "2.5" and 0 gives "0". to_chars writes no closing NUL, hence the end pointer in the next
  // line.
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string Hex(std::uint64_t handle) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
  return text;
}

// Writes the file group by group, counting lines and giving handles one after the other.
class FileWriter {
 public:
  FileWriter(const GeneratedDrawing& drawing, std::uint64_t firstHandle)
      : d_(drawing), page_(CodePageIndex(drawing.codePage)), next_(firstHandle) {}

  // Codes are padded to three columns, so 0 is written as two spaces and a 0, while 1000 takes
  // four. The value must hold no line break: each group is counted as two lines, and NextLine
  // rests on that count.
  void Group(int code, const std::string& value) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", code);
    text_ += number;
    text_ += '\n';
    text_ += value;
    text_ += '\n';
    line_ += 2;
  }
  void Text(int code, const std::string& value) { Group(code, Encoded(value, d_.Utf8(), page_)); }
  // The line the next group's code stands on.
  int NextLine() const { return line_ + 1; }
  std::uint64_t NewHandle() {
    last_ = next_;
    // At the top the same handle is given again instead of wrapping to 0. Made picks the first
    // handle so that at most the last record gets there.
    return next_ == kTopHandle ? next_ : next_++;
  }
  std::uint64_t last() const { return last_; }
  std::string& text() { return text_; }
  const std::string& text() const { return text_; }

  // A record: group 0, its handle (group `handleCode`; none for 0), its owner where the release has owners, its
  // groups (subclass markers only where the release has them), its extended data. Its handle (0 for none).
  std::uint64_t Record(const GenRecord& record, std::uint64_t owner, int handleCode = 5) {
    // HasHandles() governs the owner and the subclass markers only. The handle depends on
    // handleCode alone, so an entity of release 12 still gets one.
    Group(0, record.type);
    std::uint64_t handle = 0;
    if (handleCode != 0) {
      handle = NewHandle();
      Group(handleCode, Hex(handle));
    }
    if (d_.HasHandles()) Group(330, Hex(owner));
    for (const std::vector<GenGroup>* list : {&record.groups, &record.extendedData}) {
      for (const GenGroup& group : *list) {
        if (group.code == 100 && !d_.HasHandles()) continue;
        if (group.text)
          Text(group.code, group.value);
        else
          Group(group.code, group.value);
      }
    }
    return handle;
  }

 private:
  const GeneratedDrawing& d_;
  const int page_;
  std::uint64_t next_;
  std::uint64_t last_ = 0;
  std::string text_;
  int line_ = 0;
};

// A subclass marker.
GenGroup M(const std::string& marker) { return {100, marker, false}; }

// A place the damage may take: the line of the record after it, and what to cut out of the text there.
struct DamagePlace {
  std::size_t offset;  // in the text, of the group to cut (or the value to break)
  std::size_t length;  // of what is cut; 0 for a NUL put into a value
  int line;            // what the damage names
};

// Builds one file and is then spent, as Write moves the text out. Header comes first because it
// keeps the seed's offset, and Tables must precede Blocks and Entities, which take their owners
// from blockRecords_.
class Writer {
 public:
  Writer(const GeneratedDrawing& drawing, std::uint64_t firstHandle) : d_(drawing), out_(drawing, firstHandle) {}

  GeneratedFile Write() {
    Header();
    Tables();
    Blocks();
    Entities();
    out_.Group(0, "EOF");
    GeneratedFile file;
    file.text = std::move(out_.text());
    file.lastHandle = out_.last();
    // The damage is done once the whole text is written, and only one place is spoilt. damageAt is
    // taken modulo their number: 16 with 7 places picks place 2. With no place of the kind, for
    // example a missing SEQEND in a drawing without polylines or attributes, the text stays whole
    // and damageLine is not set.
    if (d_.damage != DrawingDamage::kNone && !places_.empty()) {
      const DamagePlace& place = places_[d_.damageAt % places_.size()];
      if (place.length == 0) {
        file.text.insert(place.offset, 1, '\0');
      } else {
        file.text.erase(place.offset, place.length);
      }
      file.damageLine = place.line;
    }
    return file;
  }
 private:
  // An end marker ("  0\nENDTAB\n"): where it is the damage's kind, a place of it.
  void End(const char* marker, DrawingDamage kind) {
    const std::size_t offset = out_.text().size();
    out_.Group(0, marker);
    if (d_.damage == kind) places_.push_back({offset, out_.text().size() - offset, out_.NextLine() - 2});
  }
  // A text value: where the damage is a NUL, a place inside it.
  void NoteText(std::size_t valueStart, std::size_t valueEnd, int line) {
    // Two bytes at least, so that the NUL has one on each side: a value of 5 bytes takes it after
    // the second, and a value of one byte is no place.
    if (d_.damage == DrawingDamage::kNulInText && valueEnd > valueStart + 1) {
      places_.push_back({valueStart + (valueEnd - valueStart) / 2, 0, line});
    }
  }

  void Header() {
    out_.Group(0, "SECTION");
    out_.Group(2, "HEADER");
    out_.Group(9, "$ACADVER");
    out_.Group(1, AcadVersion(d_.release));
    out_.Group(9, "$DWGCODEPAGE");
    out_.Group(3, d_.codePage);
    out_.Group(9, "$INSUNITS");
    out_.Group(70, std::to_string(d_.unit.insunits));
    if (d_.release == 12) {
      out_.Group(9, "$HANDLING");
      out_.Group(70, "1");
    }
    out_.Group(9, "$HANDSEED");
    // The seed depends on the last handle given, which is not known yet, so a 0 stands here and
    // Entities comes back to this offset.
    seedOffset_ = out_.text().size();
    out_.Group(5, "0");
    End("ENDSEC", DrawingDamage::kMissingEndsec);
  }

  // The table takes its own handle before its entries, which name it as their owner.
  // recordHandles, where given, must have room for one handle per entry.
  void Table(const std::string& name, const std::vector<GenRecord>& entries, std::uint64_t* recordHandles = nullptr) {
    out_.Group(0, "TABLE");
    out_.Group(2, name);
    std::uint64_t table = 0;
    if (d_.HasHandles()) {
      table = out_.NewHandle();
      out_.Group(5, Hex(table));
      out_.Group(330, "0");
      out_.Group(100, "AcDbSymbolTable");
    }
    out_.Group(70, std::to_string(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t start = out_.text().size();
      const int line = out_.NextLine();
      // DIMSTYLE records carry their handle in group 105, as DXF uses 5 for something else there.
      // Without HasHandles() table entries get no handle at all, unlike entities.
      const std::uint64_t handle =
          out_.Record(entries[i], table, !d_.HasHandles() ? 0 : name == "DIMSTYLE" ? 105 : 5);
      if (recordHandles != nullptr) recordHandles[i] = handle;
      // NULs may go into the names of line types, layers, styles and dimension styles, but not
      // into those of the three tables named here.
      NoteTexts(start, line, name != "VPORT" && name != "APPID" && name != "BLOCK_RECORD");
    }
    End("ENDTAB", DrawingDamage::kMissingEndtab);
  }

  // The places of NULs in the texts of the record written from `start` (its group 0 at `line`): its texts and
  // extended data, and with `names` its name.
  void NoteTexts(std::size_t start, int line, bool names = false) {
    if (d_.damage != DrawingDamage::kNulInText) return;
    const std::string& text = out_.text();
    // Group by group: a code line and a value line.
    for (std::size_t at = start; at < text.size(); line += 2) {
      const std::size_t codeEnd = text.find('\n', at);
      const std::size_t valueEnd = text.find('\n', codeEnd + 1);
      const int code = std::stoi(text.substr(at, codeEnd - at));
      // The code stands on line, its value one below. Layer names (8) are no places, nor are block
      // names in entities, which come here without names.
      if (code == 1 || code == 1000 || (names && code == 2)) NoteText(codeEnd + 1, valueEnd, line + 1);
      at = valueEnd + 1;
    }
  }

  void Tables() {
    out_.Group(0, "SECTION");
    out_.Group(2, "TABLES");
    for (const GenTable& table : d_.tables) Table(table.name, table.entries);
    if (d_.HasHandles()) {
      // The block records: model space, paper space, each block.
      std::vector<GenRecord> records;
      for (const std::string& name : {std::string("*Model_Space"), std::string("*Paper_Space")}) {
        records.push_back({"BLOCK_RECORD", {M("AcDbSymbolTableRecord"), M("AcDbBlockTableRecord"), {2, name, true}}, {}});
      }
      for (const GenBlock& block : d_.blocks) {
        records.push_back(
            {"BLOCK_RECORD", {M("AcDbSymbolTableRecord"), M("AcDbBlockTableRecord"), {2, block.name, true}}, {}});
      }
      // Index 0 is the model space, 1 the paper space and i + 2 block i; Blocks and Entities count
      // on this order. The vector gets its size first because Table writes into it through the
      // bare pointer.
      blockRecords_.resize(records.size());
      Table("BLOCK_RECORD", records, blockRecords_.data());
    }
    End("ENDSEC", DrawingDamage::kMissingEndsec);
  }

  void Entity(const GenEntity& entity, std::uint64_t owner) {
    const std::size_t start = out_.text().size();
    const int line = out_.NextLine();
    const std::uint64_t parent = out_.Record(entity.record, owner);
    NoteTexts(start, line);
    // A polyline always ends with a SEQEND, an INSERT only when attributes follow; this has to
    // agree with the group 66 that Maker writes.
    const bool complex = entity.record.type == "POLYLINE" ||
                         (entity.record.type == "INSERT" && !entity.children.empty());
    for (const GenRecord& child : entity.children) {
      const std::size_t childStart = out_.text().size();
      const int childLine = out_.NextLine();
      out_.Record(child, parent);
      NoteTexts(childStart, childLine);
    }
    if (complex) {
      const std::size_t offset = out_.text().size();
      out_.Record(GenRecord{"SEQEND", {M("AcDbEntity"), {8, "0", true}}, {}}, parent);
      // A SEQEND cut out: the record after it is where the entity ends without one.
      if (d_.damage == DrawingDamage::kMissingSeqend) {
        seqends_.push_back({offset, out_.text().size() - offset, 0});
      }
    }
  }

  void BlockRecord(const std::string& type, const std::string& name, std::uint64_t record, double x, double y,
                   bool paper) {
    // Serves both ends of a block: the name and base point are written for BLOCK only, and both
    // ends are owned by the block's record. The order of the groups matters, since what follows a
    // subclass marker belongs to that subclass.
    GenRecord begin{type, {M("AcDbEntity")}, {}};
    if (paper) begin.groups.push_back({67, "1", false});
    begin.groups.push_back({8, "0", true});
    begin.groups.push_back(M(type == "BLOCK" ? "AcDbBlockBegin" : "AcDbBlockEnd"));
    if (type == "BLOCK") {
      begin.groups.push_back({2, name, true});
      begin.groups.push_back({70, "0", false});
      begin.groups.push_back({10, Real(x), false});
      begin.groups.push_back({20, Real(y), false});
      begin.groups.push_back({30, "0", false});
      begin.groups.push_back({3, name, true});
    }
    // Release 12 (with $HANDLING 1): handles, but no subclass markers or owners.
    out_.Record(begin, record);
  }

  void Blocks() {
    out_.Group(0, "SECTION");
    out_.Group(2, "BLOCKS");
    if (d_.HasHandles()) {
      for (int paper = 0; paper < 2; ++paper) {
        const std::string name = paper ? "*Paper_Space" : "*Model_Space";
        BlockRecord("BLOCK", name, blockRecords_[static_cast<std::size_t>(paper)], 0, 0, paper);
        BlockRecord("ENDBLK", name, blockRecords_[static_cast<std::size_t>(paper)], 0, 0, paper);
      }
    }
    for (std::size_t i = 0; i < d_.blocks.size(); ++i) {
      const GenBlock& block = d_.blocks[i];
      // The first two records are the layouts', so block 0 has record 2. The 0 is not written,
      // because Record leaves the owner out in that case.
      const std::uint64_t record = d_.HasHandles() ? blockRecords_[i + 2] : 0;
      BlockRecord("BLOCK", block.name, record, block.baseX, block.baseY, false);
      for (const GenEntity& entity : block.entities) Entity(entity, record);
      TakeSeqendPlaces();
      const std::size_t offset = out_.text().size();
      const int line = out_.NextLine();
      BlockRecord("ENDBLK", block.name, record, 0, 0, false);
      if (d_.damage == DrawingDamage::kMissingEndblk) {
        // The ENDBLK record cut out whole (its groups up to the next record): the next BLOCK or the ENDSEC stands
        // at its line.
        places_.push_back({offset, out_.text().size() - offset, line});
      }
    }
    End("ENDSEC", DrawingDamage::kMissingEndsec);
  }

  // The SEQENDs written so far become places, each naming the line of the record after it (which stands where it
  // stood once it is cut out).
  void TakeSeqendPlaces() {
    for (DamagePlace& place : seqends_) {
      place.line = LineAt(place.offset);
      places_.push_back(place);
    }
    seqends_.clear();
  }
  int LineAt(std::size_t offset) const {
    const std::string& text = out_.text();
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
  }

  void Entities() {
    out_.Group(0, "SECTION");
    out_.Group(2, "ENTITIES");
    const std::uint64_t model = d_.HasHandles() ? blockRecords_[0] : 0;
    for (const GenEntity& entity : d_.entities) Entity(entity, model);
    TakeSeqendPlaces();
    End("ENDSEC", DrawingDamage::kMissingEndsec);
    // The seed: the next handle, or the top once the last record has it.
    const std::uint64_t last = out_.last();
    const std::string seed = Hex(last == kTopHandle ? kTopHandle : last + 1);
    out_.text().replace(seedOffset_, 8, "  5\n" + seed + "\n");
    // The places after the seed moved with it.
    const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(seed.size()) - 1;
    for (DamagePlace& place : places_) {
      if (place.offset > seedOffset_) place.offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place.offset) + moved);
    }
  }

  const GeneratedDrawing& d_;
  FileWriter out_;
  std::vector<std::uint64_t> blockRecords_;
  std::vector<DamagePlace> places_;
  std::vector<DamagePlace> seqends_;
  std::size_t seedOffset_ = 0;
};

// --- Generators ---

constexpr const char* kWords[] = {"Zuluft", "ABLUFT", "Potrub\xC3\xAD", "POTRUB\xC3\x8D", "r\xC3\xBD" "ch", "\xC5\x98" "ez",
                                  "Kan\xC3\xA1l", "\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xBF\xD0\xB0\xD0\xBD",
                                  "\xD0\xB2\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85", "Stra\xC3\x9F" "e", "L\xC3\xBC" "ftung",
                                  "\xE2\x82\xAC" "12", "90\xC2\xB0", "\xCE\xA9", "\xC5\xBD" "lu\xC5\xA5",
                                  "\xC4\x8C" "erpadlo", "DU_CT", "\xD0\xAF\xD0\xB6"};

// Only the letters kLetters and ASCII: the words with other letters have them spelt out below.
std::string Word(std::size_t index) {
  // Letters outside kLetters are replaced by ASCII, so that every text is one the encoder knows.
  static const std::pair<const char*, const char*> kSpelt[] = {
      {"\xC3\xAD", "i"}, {"\xC3\xBD", "y"}, {"\xC3\xA1", "a"}, {"\xD0\xB0", "\xD0\xAF"}, {"\xD0\xBF", "\xD0\xBB"},
      {"\xD0\xBD", "\xD0\xB6"}, {"\xD0\xB2", "\xD0\x9A"}, {"\xD0\xBE", "\xD0\xBB"}, {"\xD0\xB7", "\xD0\xB6"},
      {"\xD0\xB4", "\xD0\xAF"}, {"\xD1\x83", "\xD0\xB6"}, {"\xD1\x85", "\xD0\x9A"}, {"\xC3\xBC", "\xC3\xA4"},
      {"\xC5\xA5", "\xC5\xAF"}};
  // The index wraps round, so callers can pass a plain counter: with 18 words, 20 gives word 2,
  // whose last letter the table turns into i, making "Potrubi".
  std::string word = kWords[index % std::size(kWords)];
  for (const auto& [from, to] : kSpelt) {
    // The search goes on behind the replacement. No replacement is itself a letter to be replaced,
    // so the order of the table does not matter.
    for (std::size_t at = word.find(from); at != std::string::npos; at = word.find(from, at)) {
      word.replace(at, std::char_traits<char>::length(from), to);
      at += std::char_traits<char>::length(to);
    }
  }
  return word;
}

rc::Gen<std::string> text() {
  // The upper bound is exclusive, so each index names a word. The words are joined by single
  // spaces, and an empty list becomes "A", so a text is never empty, though a lone "A" is too
  // short to take a NUL.
  return rc::gen::map(rc::gen::container<std::vector<std::size_t>>(rc::gen::inRange<std::size_t>(0, std::size(kWords))),
                      [](const std::vector<std::size_t>& words) {
                        std::string out;
                        for (std::size_t word : words) out += (out.empty() ? "" : " ") + Word(word);
                        return out.empty() ? std::string("A") : out;
                      });
}

GenGroup R(int code, double value) { return {code, Real(value), false}; }
GenGroup I(int code, long long value) { return {code, std::to_string(value), false}; }
GenGroup T(int code, std::string value) { return {code, std::move(value), true}; }

// A point of the drawing, placed: group code, its x, y and z.
void AddPoint(std::vector<GenGroup>& groups, int code, const PlanPoint& p, bool withZ = true) {
  // y and z stand 10 and 20 above x: code 10 gives 10, 20, 30, and 210 gives 210, 220, 230.
  // Without z the point has two groups, as LWPOLYLINE and hatch boundaries need.
  groups.push_back(R(code, p.x));
  groups.push_back(R(code + 10, p.y));
  if (withZ) groups.push_back(R(code + 20, p.z));
}

// The names entities may refer to. Made puts a standard entry first in each list but blocks, which
// can be empty, so Maker must test that one before it picks.
struct Names {
  std::vector<std::string> layers, linetypes, styles, apps, blocks;
};

// What an entity is made of, before it is placed.
struct Shape {
  int kind = 0;
  std::vector<std::pair<int, int>> points;  // in millimetres of the world
  int size = 0;                              // a radius, a height (millimetres); at least 1
  int angle = 0;                             // degrees
  // Raw draws, not positions: Pick takes them modulo the length of the list.
  int layer = 0, style = 0, block = 0, app = 0;
  std::string text;
  std::vector<std::string> texts;  // attribute values
  bool withData = false;
};

rc::Gen<Shape> shape(int kinds) {
  // kinds is exclusive, so a smaller number cuts off the end of Kind. Points may be fewer than a
  // shape needs, even none, which At and the minimum counts in Make make up for. The size is never
  // 0, as a circle needs a radius.
  return rc::gen::build<Shape>(
      rc::gen::set(&Shape::kind, rc::gen::inRange(0, kinds)),
      rc::gen::set(&Shape::points,
                   rc::gen::container<std::vector<std::pair<int, int>>>(
                       rc::gen::pair(rc::gen::inRange(-50000, 50000), rc::gen::inRange(-50000, 50000)))),
      rc::gen::set(&Shape::size, rc::gen::inRange(1, 5000)), rc::gen::set(&Shape::angle, rc::gen::inRange(0, 360)),
      rc::gen::set(&Shape::layer, rc::gen::inRange(0, 8)), rc::gen::set(&Shape::style, rc::gen::inRange(0, 8)),
      rc::gen::set(&Shape::block, rc::gen::inRange(0, 8)), rc::gen::set(&Shape::app, rc::gen::inRange(0, 8)),
      rc::gen::set(&Shape::text, text()),
      rc::gen::set(&Shape::texts, rc::gen::resize(3, rc::gen::container<std::vector<std::string>>(text()))),
      rc::gen::set(&Shape::withData, rc::gen::arbitrary<bool>()));
}

// The kinds every release has, then those of release 13 on.
enum Kind { kLine, kCircle, kArc, kText, kPolyline, kInsert, kLwPolyline, kMText, kHatch, kSpline, kKinds };
// Counts the kinds up to kInsert, six of them; it works only while the kinds of release 12 stand
// first in Kind and kInsert is the last of these.
constexpr int kOldKinds = kInsert + 1;

// Turns a Shape into the groups of an entity, in the drawing's units and placement. It holds
// references, so the placement and the names must outlive it, and the names must be complete
// before Make picks from them.
class Maker {
 public:
  Maker(const Placement& placement, const Names& names) : placement_(placement), names_(names) {}

  PlanPoint At(std::pair<int, int> mm) const { return placement_.Apply({mm.first / 1000.0, mm.second / 1000.0, 0}); }
  PlanPoint At(const Shape& s, std::size_t i) const {
    // Points are used in a circle: with three, index 4 gives point 1. With one, both ends of a
    // line fall together, and with none every index gives the origin, which is then placed like
    // any point.
    return At(s.points.empty() ? std::pair<int, int>{0, 0} : s.points[i % s.points.size()]);
  }
  double Length(int mm) const { return placement_.Length(mm / 1000.0); }
  template <typename T>
  const T& Pick(const std::vector<T>& list, int index) const {
    // The list must not be empty and the index not negative; 5 in a list of 3 gives entry 2.
    return list[static_cast<std::size_t>(index) % list.size()];
  }

  // `inBlock`: no INSERT (a block holds no other block's reference here).
  GenEntity Make(const Shape& s, bool inBlock) const {
    GenEntity e;
    GenRecord& r = e.record;
    r.groups = {M("AcDbEntity"), T(8, Pick(names_.layers, s.layer))};
    int kind = s.kind;
    // A line takes the place of an INSERT that cannot be written. Inside blocks this rules out
    // nested and self-referring references, and without blocks it keeps Pick from an empty list.
    if (kind == kInsert && (inBlock || names_.blocks.empty())) kind = kLine;
    const double turn = placement_.mirrored ? 360 - s.angle : s.angle;
    // A mirrored angle runs the other way round, then the turn is added: 30 degrees mirrored and
    // turned by 90 gives 330 + 90 = 420, which fmod brings to 60. The 360 that a mirrored 0 gives
    // becomes 0 again when there is no turn.
    const double rotation = std::fmod(turn + placement_.turnDegrees, 360.0);
    switch (kind) {
      case kLine:
        r.type = "LINE";
        r.groups.push_back(M("AcDbLine"));
        AddPoint(r.groups, 10, At(s, 0));
        AddPoint(r.groups, 11, At(s, 1));
        break;
      case kCircle:
      case kArc:
        r.type = kind == kCircle ? "CIRCLE" : "ARC";
        r.groups.push_back(M("AcDbCircle"));
        AddPoint(r.groups, 10, At(s, 0));
        r.groups.push_back(R(40, Length(s.size)));
        if (kind == kArc) {
          r.groups.push_back(M("AcDbArc"));
          r.groups.push_back(R(50, rotation));
          // The arc spans 1 to 300 degrees, so it is neither empty nor a full circle. The end may
          // be smaller than the start: rotation 350 with size 4999 gives 350 + 1 + 199 = 550,
          // written as 190.
          r.groups.push_back(R(51, std::fmod(rotation + 1 + s.size % 300, 360.0)));
        }
        break;
      case kText:
        r.type = "TEXT";
        r.groups.push_back(M("AcDbText"));
        AddPoint(r.groups, 10, At(s, 0));
        r.groups.push_back(R(40, Length(s.size % 500 + 1)));
        r.groups.push_back(T(1, s.text));
        r.groups.push_back(R(50, rotation));
        r.groups.push_back(T(7, Pick(names_.styles, s.style)));
        break;
      case kPolyline: {
        r.type = "POLYLINE";
        r.groups.push_back(M("AcDb2dPolyline"));
        r.groups.push_back(I(66, 1));
        AddPoint(r.groups, 10, {0, 0, 0});
        r.groups.push_back(I(70, s.size % 2));
        // At least two vertices; At repeats points when there are fewer.
        for (std::size_t i = 0; i < std::max<std::size_t>(s.points.size(), 2); ++i) {
          GenRecord v{"VERTEX", {M("AcDbEntity"), T(8, Pick(names_.layers, s.layer)), M("AcDbVertex"), M("AcDb2dVertex")}, {}};
          AddPoint(v.groups, 10, At(s, i));
          // Every second vertex gets a bulge from -1 to 0.99, where -1 is a half circle: size 150
          // gives 0.5, size 200 gives -1.
          if (i % 2 == 1) v.groups.push_back(R(42, (s.size % 200) / 100.0 - 1));
          v.groups.push_back(I(70, 0));
          e.children.push_back(std::move(v));
        }
        break;
      }
      case kInsert: {
        r.type = "INSERT";
        r.groups.push_back(M("AcDbBlockReference"));
        // Group 66 announces attributes, so it stands only where children follow; Writer puts the
        // SEQEND by the same condition.
        if (!s.texts.empty()) r.groups.push_back(I(66, 1));
        r.groups.push_back(T(2, Pick(names_.blocks, s.block)));
        AddPoint(r.groups, 10, At(s, 0));
        const double scale = 1 + (s.size % 4) / 2.0;
        r.groups.push_back(R(41, placement_.mirrored ? -scale : scale));
        r.groups.push_back(R(42, scale));
        r.groups.push_back(R(43, scale));
        r.groups.push_back(R(50, rotation));
        for (std::size_t i = 0; i < s.texts.size(); ++i) {
          GenRecord a{"ATTRIB", {M("AcDbEntity"), T(8, Pick(names_.layers, s.layer)), M("AcDbText")}, {}};
          AddPoint(a.groups, 10, At(s, i + 1));
          a.groups.push_back(R(40, Length(250)));
          a.groups.push_back(T(1, s.texts[i]));
          // The attribute's subclass, then its tag and flags.
          a.groups.push_back(M("AcDbAttribute"));
          a.groups.push_back(T(2, "TAG" + std::to_string(i)));
          a.groups.push_back(I(70, 0));
          e.children.push_back(std::move(a));
        }
        break;
      }
      case kLwPolyline: {
        r.type = "LWPOLYLINE";
        r.groups.push_back(M("AcDbPolyline"));
        const std::size_t n = std::max<std::size_t>(s.points.size(), 2);
        r.groups.push_back(I(90, static_cast<long long>(n)));
        r.groups.push_back(I(70, s.size % 2));
        for (std::size_t i = 0; i < n; ++i) {
          AddPoint(r.groups, 10, At(s, i), false);
          // A bulge belongs to the vertex before it, so it has to follow that vertex's pair.
          if (i % 2 == 1) r.groups.push_back(R(42, (s.size % 200) / 100.0 - 1));
        }
        break;
      }
      case kMText:
        r.type = "MTEXT";
        r.groups.push_back(M("AcDbMText"));
        AddPoint(r.groups, 10, At(s, 0));
        r.groups.push_back(R(40, Length(s.size % 500 + 1)));
        r.groups.push_back(R(41, Length(s.size)));
        r.groups.push_back(I(71, 1 + s.size % 9));
        r.groups.push_back(T(1, s.text));
        r.groups.push_back(T(7, Pick(names_.styles, s.style)));
        r.groups.push_back(R(50, rotation));
        break;
      case kHatch: {
        r.type = "HATCH";
        r.groups.push_back(M("AcDbHatch"));
        // A hatch uses some codes twice with different meanings (10 is the elevation here and a
        // vertex below), so the order of these groups must stay.
        AddPoint(r.groups, 10, {0, 0, 0});
        AddPoint(r.groups, 210, {0, 0, 1});
        r.groups.push_back(T(2, "SOLID"));
        r.groups.push_back(I(70, 1));
        r.groups.push_back(I(71, 0));
        r.groups.push_back(I(91, 1));
        r.groups.push_back(I(92, 2));
        r.groups.push_back(I(72, 0));
        r.groups.push_back(I(73, 1));
        // Three vertices are the fewest that can enclose an area. A reader takes as many pairs as
        // group 93 says, so the count and the loop must both use n.
        const std::size_t n = std::max<std::size_t>(s.points.size(), 3);
        r.groups.push_back(I(93, static_cast<long long>(n)));
        for (std::size_t i = 0; i < n; ++i) AddPoint(r.groups, 10, At(s, i), false);
        r.groups.push_back(I(97, 0));
        r.groups.push_back(I(75, 0));
        r.groups.push_back(I(76, 1));
        r.groups.push_back(I(98, 0));
        break;
      }
      case kSpline: {
        r.type = "SPLINE";
        r.groups.push_back(M("AcDbSpline"));
        AddPoint(r.groups, 210, {0, 0, 1});
        // A cubic needs at least four control points, and has as many knots as control points plus
        // degree plus one, hence n + 4.
        const std::size_t n = std::max<std::size_t>(s.points.size(), 4);
        r.groups.push_back(I(70, 8));
        r.groups.push_back(I(71, 3));
        r.groups.push_back(I(72, static_cast<long long>(n + 4)));
        r.groups.push_back(I(73, static_cast<long long>(n)));
        r.groups.push_back(I(74, 0));
        for (std::size_t k = 0; k < n + 4; ++k) {
          // The first four knots are equal and so are the last four, which makes the curve start
          // and end at its outer control points. With n = 5 the nine knots are 0 0 0 0 1 2 2 2 2.
          r.groups.push_back(R(40, k < 4 ? 0.0 : k >= n ? static_cast<double>(n - 3) : static_cast<double>(k - 3)));
        }
        for (std::size_t i = 0; i < n; ++i) AddPoint(r.groups, 10, At(s, i));
        break;
      }
      default:
        break;
    }
    // The 1001 group with the application's name has to come first. The name is picked from the
    // list the APPID table is written from, so it is registered in the file.
    if (s.withData) {
      r.extendedData = {T(1001, Pick(names_.apps, s.app)), T(1000, s.text), R(1040, Length(s.size)),
                        I(1070, s.size % 30000)};
    }
    return e;
  }

 private:
  const Placement& placement_;
  const Names& names_;
};

// A name of a table entry or block: a word and its number, so that no two are one name in any case.
std::string NameOf(const std::string& word, std::size_t i) { return word + "_" + std::to_string(i); }

struct Plan {
  int release = 2000;
  int codePage = 0;
  Placement placement;
  bool nearTop = false;
  int topGap = 0;  // how far below the top the last handle lies
  std::vector<int> layerWords, linetypeWords, styleWords, appWords, dimstyleWords;
  // In tenths of a drawing unit, negative for gaps. The outer list must not be empty, as Made
  // takes an index modulo its length; a pattern in it may be.
  std::vector<std::vector<int>> dashes;  // per linetype
  std::vector<std::pair<std::string, std::vector<Shape>>> blocks;
  std::vector<Shape> entities;
  int colours = 0;
};

GeneratedDrawing Made(const Plan& plan) {
  GeneratedDrawing d;
  d.release = plan.release;
  d.codePage = plan.codePage == 1 ? "ANSI_1251" : plan.codePage == 2 ? "ANSI_1252" : "ANSI_1250";
  d.unit = plan.placement.unit;
  Names names;
  names.layers = {"0"};
  names.linetypes = {"CONTINUOUS"};
  names.styles = {"STANDARD"};
  names.apps = {"ACAD"};
  for (std::size_t i = 0; i < plan.layerWords.size(); ++i) names.layers.push_back(NameOf(Word(plan.layerWords[i]), i));
  for (std::size_t i = 0; i < plan.linetypeWords.size(); ++i) names.linetypes.push_back(NameOf(Word(plan.linetypeWords[i]), i));
  for (std::size_t i = 0; i < plan.styleWords.size(); ++i) names.styles.push_back(NameOf(Word(plan.styleWords[i]), i));
  for (std::size_t i = 0; i < plan.appWords.size(); ++i) names.apps.push_back("QOR_" + NameOf(Word(plan.appWords[i]), i));
  for (std::size_t i = 0; i < plan.blocks.size(); ++i) names.blocks.push_back(NameOf(plan.blocks[i].first, i));

  const bool handles = d.HasHandles();
  auto entry = [&](const char* type, const char* subclass, std::vector<GenGroup> groups) {
    groups.insert(groups.begin(), {M("AcDbSymbolTableRecord"), M(subclass)});
    return GenRecord{type, std::move(groups), {}};
  };
  GenTable vport{"VPORT", {}};
  vport.entries.push_back(entry("VPORT", "AcDbViewportTableRecord",
                                {T(2, "*Active"), I(70, 0), R(10, 0), R(20, 0), R(11, 1), R(21, 1),
                                 R(12, plan.placement.Length(plan.placement.offset.x)),
                                 R(22, plan.placement.Length(plan.placement.offset.y)), R(40, 297 + plan.colours),
                                 R(41, 1.4142)}));
  GenTable ltype{"LTYPE", {}};
  for (std::size_t i = 0; i < names.linetypes.size(); ++i) {
    std::vector<GenGroup> groups{T(2, names.linetypes[i]), I(70, 0), T(3, i == 0 ? "Solid line" : Word(i) + " ---"),
                                 I(72, 65)};
    // CONTINUOUS, at index 0, has no dashes. The others share the drawn patterns in turn: with two
    // patterns, line types 1 and 3 have the same one.
    const std::vector<int> dashes = i == 0 ? std::vector<int>{} : plan.dashes[(i - 1) % plan.dashes.size()];
    groups.push_back(I(73, static_cast<long long>(dashes.size())));
    double total = 0;
    for (int dash : dashes) total += std::abs(dash) / 10.0;
    // The length of the pattern is the sum of the absolute values, and it comes before the dashes:
    // 50 and -25 give 7.5, then 5 and -2.5.
    groups.push_back(R(40, total));
    for (int dash : dashes) {
      groups.push_back(R(49, dash / 10.0));
      if (handles) groups.push_back(I(74, 0));
    }
    ltype.entries.push_back(entry("LTYPE", "AcDbLinetypeTableRecord", std::move(groups)));
  }
  GenTable layer{"LAYER", {}};
  for (std::size_t i = 0; i < names.layers.size(); ++i) {
    // Colours stay within 1 to 255, in steps of 37: with colours at 250, layer 1 gets 1 + 287 %
    // 255 = 33. The line type comes from the list written above, so the name exists.
    layer.entries.push_back(entry("LAYER", "AcDbLayerTableRecord",
                                  {T(2, names.layers[i]), I(70, 0), I(62, 1 + (plan.colours + i * 37) % 255),
                                   T(6, names.linetypes[i % names.linetypes.size()])}));
  }
  GenTable style{"STYLE", {}};
  for (std::size_t i = 0; i < names.styles.size(); ++i) {
    style.entries.push_back(entry("STYLE", "AcDbTextStyleTableRecord",
                                  {T(2, names.styles[i]), I(70, 0), R(40, 0), R(41, 0.5 + (i % 6) / 10.0),
                                   R(50, static_cast<double>(i * 5 % 30)), I(71, 0), R(42, 2.5),
                                   T(3, i % 2 ? "isocp.shx" : "txt"), T(4, "")}));
  }
  GenTable appid{"APPID", {}};
  for (const std::string& app : names.apps) appid.entries.push_back(entry("APPID", "AcDbRegAppTableRecord", {T(2, app), I(70, 0)}));
  GenTable dimstyle{"DIMSTYLE", {}};
  // One more than the words, for Standard at 0; the word for entry i is therefore at i - 1.
  for (std::size_t i = 0; i < plan.dimstyleWords.size() + 1; ++i) {
    dimstyle.entries.push_back(entry("DIMSTYLE", "AcDbDimStyleTableRecord",
                                     {T(2, i == 0 ? std::string("Standard") : NameOf(Word(plan.dimstyleWords[i - 1]), i)),
                                      I(70, 0), R(140, 2.5 + static_cast<double>(i))}));
  }
  d.tables = {std::move(vport), std::move(ltype), std::move(layer), std::move(style), std::move(appid),
              std::move(dimstyle)};

  const Maker maker(plan.placement, names);
  for (std::size_t i = 0; i < plan.blocks.size(); ++i) {
    GenBlock block{names.blocks[i], 0, 0, {}};
    for (const Shape& s : plan.blocks[i].second) block.entities.push_back(maker.Make(s, true));
    d.blocks.push_back(std::move(block));
  }
  for (const Shape& s : plan.entities) d.entities.push_back(maker.Make(s, false));

  // The handles: from 20 up, or ending `topGap` below the top.
  if (plan.nearTop && d.HasHandles()) {
    // A trial run from handle 1 ends at the number of handles the drawing takes, which the first
    // handle does not change. With 100 handles and a gap of 2, the first is top - 101 and the last
    // top - 2; with a gap of 0 the last record gets the top itself.
    const std::uint64_t count = Writer(d, 1).Write().lastHandle;  // the number of handles, from 1
    d.firstHandle = kTopHandle - count + 1 - static_cast<std::uint64_t>(plan.topGap);
  }
  return d;
}


rc::Gen<Plan> plan() {
  const auto words = [](int most) {
    return rc::gen::resize(most, rc::gen::container<std::vector<int>>(rc::gen::inRange<int>(0, std::size(kWords))));
  };
  // The release is drawn first because it decides which kinds of shape may follow.
  return rc::gen::mapcat(rc::gen::element(2000, 12, 13, 14, 2004, 2007, 2010, 2013, 2018), [=](int release) {
    const int kinds = release == 12 ? kOldKinds : kKinds;
    const auto shapes = [kinds](int most) { return rc::gen::resize(most, rc::gen::container<std::vector<Shape>>(shape(kinds))); };
    return rc::gen::build<Plan>(
        rc::gen::set(&Plan::release, rc::gen::just(release)), rc::gen::set(&Plan::codePage, rc::gen::inRange(0, 3)),
        rc::gen::set(&Plan::placement, gen::placement()), rc::gen::set(&Plan::nearTop, rc::gen::arbitrary<bool>()),
        rc::gen::set(&Plan::topGap, rc::gen::inRange(0, 3)), rc::gen::set(&Plan::layerWords, words(6)),
        rc::gen::set(&Plan::linetypeWords, words(3)), rc::gen::set(&Plan::styleWords, words(3)),
        rc::gen::set(&Plan::appWords, words(3)), rc::gen::set(&Plan::dimstyleWords, words(2)),
        rc::gen::set(&Plan::dashes, rc::gen::nonEmpty(rc::gen::resize(3, rc::gen::container<std::vector<std::vector<int>>>(
                                        rc::gen::container<std::vector<int>>(rc::gen::inRange(-100, 100)))))),
        rc::gen::set(&Plan::blocks,
                     rc::gen::resize(3, rc::gen::container<std::vector<std::pair<std::string, std::vector<Shape>>>>(
                                            rc::gen::pair(rc::gen::map(rc::gen::inRange<int>(0, std::size(kWords)), Word),
                                                          shapes(4))))),
        rc::gen::set(&Plan::entities, shapes(25)), rc::gen::set(&Plan::colours, rc::gen::inRange(0, 255)));
  });
}

}  // namespace

std::string AcadVersion(int release) {
  switch (release) {
    case 12: return "AC1009";
    case 13: return "AC1012";
    case 14: return "AC1014";
    case 2000: return "AC1015";
    case 2004: return "AC1018";
    case 2007: return "AC1021";
    case 2010: return "AC1024";
    case 2013: return "AC1027";
    default: return "AC1032";
  }
}

GeneratedFile DxfText(const GeneratedDrawing& drawing) { return Writer(drawing, drawing.firstHandle).Write(); }

void showValue(const GeneratedDrawing& drawing, std::ostream& os) {
  // Indexed by the value of the damage, so the order must be that of DrawingDamage.
  static const char* const kDamages[] = {"sound", "missing ENDTAB", "missing ENDSEC", "missing ENDBLK",
                                         "missing SEQEND", "NUL in a text"};
  const GeneratedFile file = DxfText(drawing);
  os << "release " << drawing.release << ", " << drawing.codePage << ", " << drawing.unit.name << ", "
     << kDamages[static_cast<int>(drawing.damage)] << " (line " << file.damageLine << "), first handle "
     << Hex(drawing.firstHandle) << ", " << drawing.blocks.size() << " blocks, " << drawing.entities.size()
     << " entities:\n";
  for (char c : file.text) {
    // A raw NUL would not be seen in the report, so it is spelt out.
    if (c == '\0')
      os << "<NUL>";
    else
      os << c;
  }
}

namespace gen {

rc::Gen<GeneratedDrawing> dxfDrawing() { return rc::gen::map(plan(), Made); }

rc::Gen<GeneratedDrawing> damagedDxfDrawing() {
  // Damage 1 to 5, leaving out 0, which means sound. The place is drawn before the number of
  // places is known, so Write reduces it modulo that number, and a test must expect the text to be
  // whole where the drawing has no place of the kind.
  return rc::gen::map(rc::gen::tuple(plan(), rc::gen::inRange(1, 6), rc::gen::inRange<std::size_t>(0, 1000)),
                      [](const std::tuple<Plan, int, std::size_t>& made) {
                        GeneratedDrawing d = Made(std::get<0>(made));
                        d.damage = static_cast<DrawingDamage>(std::get<1>(made));
                        d.damageAt = std::get<2>(made);
                        return d;
                      });
}

}  // namespace gen
}  // namespace qor::test
