// Writing a Drawing as an ASCII drawing file of release 2000.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "dxf_numbers.h"
#include "host/dxf.h"
#include "win/codepage.h"
#include "win/path.h"

namespace qor::host {
namespace {

struct WriteFailure {
  std::string message;
};

const std::int32_t kListMode = 0;

class Emitter {
 public:
  void Group(int code, std::string_view value) {
    // The code right-aligned in three places, as "%3d" writes it.
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, code).ptr;
    std::size_t length = static_cast<std::size_t>(end - buffer);
    if (length < 3) text_.append(3 - length, ' ');
    text_.append(buffer, length);
    text_ += "\r\n";
    if (value.find_first_of("\r\n") != std::string_view::npos) {
      throw WriteFailure{"the text of group " + std::to_string(code) + " holds a line break"};
    }
    text_.append(value);
    text_ += "\r\n";
  }
  // A line break in a text is written as the escape the reader turns back into it (a DXF value is one line).
  void Text(int code, std::string_view value) {
    if (value.find_first_of("\r\n") == std::string_view::npos) {
      Group(code, value);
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
    Group(code, escaped);
  }
  void Real(int code, double value) {
    CheckFinite(code, value);
    char buffer[dxf::kNumberSize];
    Group(code, dxf::FormatReal(value, buffer));
  }
  void Angle(int code, double radians) {
    CheckFinite(code, radians);
    char buffer[dxf::kNumberSize];
    Group(code, dxf::FormatDegrees(radians, buffer));
  }
  void Int(int code, long long value) {
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Group(code, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  }
  void HandleGroup(int code, Handle handle) { Group(code, FormatHandle(handle)); }
  void Point(int code, const double* point, bool withZ) {
    Real(code, point[0]);
    Real(code + 10, point[1]);
    if (withZ) Real(code + 20, point[2]);
  }
  void Node(const resbuf_16* node, bool twoD) {
    int code = node->code;
    switch (ResbufKindOf(DxfValueType(code))) {
      case kResbufText:
        Text(code, TextOf(node));
        break;
      case kResbufPoint:
        Point(code, node->value.point, !twoD);
        break;
      case kResbufReal:
        if ((DxfValueType(code) & kResbufAngleFlag) != 0)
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
  std::string& text() { return text_; }

 private:
  static void CheckFinite(int code, double value) {
    if (!std::isfinite(value))
      throw WriteFailure{"group " + std::to_string(code) + " holds a value that is not a number"};
  }

  std::string text_;
};

bool IsPointCode(int code) { return ResbufKindOf(DxfValueType(code)) == kResbufPoint; }

// Writes one record, its owner handle (the first 330 outside a 102 group) set to `owner`; a record without one
// gets it after its handle. An owner naming `alsoOwner` is kept as it is (files name either the parent entity or
// the parent's own owner as the owner of VERTEX, ATTRIB and SEQEND records).
void WriteRecord(Emitter& out, const resbuf_16* record, Handle owner, Handle alsoOwner = 0) {
  std::string_view type = RecordType(record);
  bool hasOwner = false;
  int depth = 0;
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
    if (node->code == 102)
      depth += TextOf(node).starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
    else if (node->code == 330 && depth == 0)
      hasOwner = true;
  }
  bool ownerDone = false;
  bool firstTen = true;
  depth = 0;
  out.Group(0, type);
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
    if (node->code == 102) {
      depth += TextOf(node).starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
      out.Node(node, false);
      continue;
    }
    if (node->code == 330 && depth == 0 && !ownerDone) {
      std::optional<Handle> given = ParseHandle(TextOf(node));
      out.HandleGroup(330, alsoOwner != 0 && given == alsoOwner ? alsoOwner : owner);
      ownerDone = true;
      continue;
    }
    bool twoD = false;
    if (IsPointCode(node->code)) {
      // Lightweight polyline vertices and a hatch's boundary and seed points have no z.
      if (type == "LWPOLYLINE" && node->code == 10) twoD = true;
      if (type == "HATCH" && node->code >= 10 && node->code <= 13) twoD = !(node->code == 10 && firstTen);
      if (node->code == 10) firstTen = false;
    }
    out.Node(node, twoD);
    if (node->code == 5 && !hasOwner && !ownerDone) {
      out.HandleGroup(330, owner);
      ownerDone = true;
    }
  }
}

void WriteEntity(Emitter& out, const Entity& entity, Handle owner) {
  std::vector<const resbuf_16*> records = Records(entity.chain());
  for (std::size_t i = 0; i < records.size(); ++i) {
    try {
      if (i == 0)
        WriteRecord(out, records[i], owner);
      else
        WriteRecord(out, records[i], entity.handle(), owner);
    } catch (const WriteFailure& failure) {
      throw WriteFailure{"entity " + FormatHandle(entity.handle()) + ": " + failure.message};
    }
  }
}

bool NamedIn(const std::vector<TableEntry>& entries, std::string_view name) {
  for (const TableEntry& entry : entries) {
    if (win::EqualNoCase(entry.name, name)) return true;
  }
  return false;
}

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return win::CompareNoCase(a, b) < 0; }
};

class DxfWriter {
 public:
  explicit DxfWriter(const Drawing& drawing) : d_(drawing), next_(drawing.handleSeed()) {}

  // The header and CLASSES, which are made last (the header holds the next free handle), and the rest.
  std::pair<std::string, std::string> Write() {
    CollectReferences();
    AssignHandles();
    Emitter body;
    Tables(body);
    Blocks(body);
    Entities(body);
    Objects(body);
    const FileSection* classes = nullptr;
    for (const FileSection& section : d_.keptFileParts().sections) {
      if (section.name == "CLASSES")
        classes = &section;
      else
        KeptSection(body, section);
    }
    body.Group(0, "EOF");

    Emitter head;
    Header(head);
    KeptSection(head, classes != nullptr ? *classes : FileSection{"CLASSES", {}});
    return {std::move(head.text()), std::move(body.text())};
  }

 private:
  Handle NewHandle() {
    while (d_.HandleInUse(next_)) ++next_;
    return next_++;
  }

  // An application the file's table names; none for an empty name (a table entry needs one, as the drawing's own
  // registration does).
  void NoteApp(std::string_view name) {
    if (!name.empty()) apps_.emplace(name);
  }

  void NoteChain(const resbuf_16* chain) {
    for (const resbuf_16* record : Records(chain)) {
      std::string_view type = RecordType(record);
      bool texty = type == "TEXT" || type == "MTEXT" || type == "ATTDEF" || type == "ATTRIB";
      for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
        if (node->code == 6)
          linetypes_.emplace(TextOf(node));
        else if (node->code == 7 && texty)
          styles_.emplace(TextOf(node));
        else if (node->code == 1001)
          NoteApp(TextOf(node));
      }
    }
  }

  void CollectReferences() {
    for (const Entity& entity : d_.entities()) NoteChain(entity.chain());
    for (const Block& block : d_.blocks()) {
      for (const Entity& entity : block.entities) NoteChain(entity.chain());
    }
    for (const TableEntry& layer : d_.layers()) {
      for (const resbuf_16* node = layer.groups.get(); node != nullptr; node = node->next) {
        if (node->code == 6) linetypes_.emplace(TextOf(node));
        if (node->code == 1001) NoteApp(TextOf(node));
      }
    }
    styles_.emplace(d_.textStyle());
    for (const std::string& app : d_.appIds()) apps_.insert(app);
    apps_.emplace("ACAD");
  }

  void AssignHandles() {
    for (Handle* h : {&vportTable_, &ltypeTable_, &layerTable_, &styleTable_, &viewTable_, &ucsTable_, &appidTable_,
                      &dimstyleTable_, &blockRecordTable_, &rootDict_, &groupDict_, &layoutDict_, &plotStyleDict_,
                      &normal_, &modelLayout_, &paperLayout_}) {
      *h = NewHandle();
    }
    modelRecord_ = d_.modelSpaceRecord();
    paperRecord_ = d_.paperSpaceRecord();
    for (const Block& block : d_.blocks()) blockRecords_.push_back(block.record);
  }

  // The header variables of the file the drawing was read from, as they stood, with those the drawing holds (and
  // the release and code page it is written in) taken from the drawing in their place; then those the file lacked.
  void Header(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "HEADER");
    std::set<std::string> written;
    bool fromDrawing = false;
    for (const FileGroup& group : d_.keptFileParts().header) {
      if (group.code == 9) {
        std::string name = win::ToUpper(group.value);
        fromDrawing = name != "$INSBASE" && Variable(out, name);
        written.insert(name);
        if (fromDrawing) continue;
      }
      if (!fromDrawing) out.Group(group.code, group.value);
    }
    for (const char* name : {"$ACADVER", "$DWGCODEPAGE", "$INSBASE", "$CLAYER", "$TEXTSTYLE", "$DIMSCALE", "$INSUNITS",
                             "$HANDSEED"}) {
      if (written.count(name) == 0) Variable(out, name);
    }
    out.Group(0, "ENDSEC");
  }

  // Writes a variable the drawing holds; false for any other.
  bool Variable(Emitter& out, std::string_view name) {
    if (name == "$ACADVER") {
      out.Group(9, "$ACADVER");
      out.Group(1, "AC1015");
    } else if (name == "$DWGCODEPAGE") {
      out.Group(9, "$DWGCODEPAGE");
      out.Group(3, "ANSI_1250");
    } else if (name == "$INSBASE") {
      out.Group(9, "$INSBASE");
      const double origin[3] = {0, 0, 0};
      out.Point(10, origin, true);
    } else if (name == "$CLAYER") {
      out.Group(9, "$CLAYER");
      out.Group(8, d_.currentLayer());
    } else if (name == "$TEXTSTYLE") {
      out.Group(9, "$TEXTSTYLE");
      out.Group(7, d_.textStyle());
    } else if (name == "$DIMSCALE") {
      out.Group(9, "$DIMSCALE");
      out.Real(40, d_.drawingScale());
    } else if (name == "$INSUNITS") {
      out.Group(9, "$INSUNITS");
      out.Int(70, InsUnits(d_.unitsPerMetre()));
    } else if (name == "$HANDSEED") {
      out.Group(9, "$HANDSEED");
      out.HandleGroup(5, next_);
    } else {
      return false;
    }
    return true;
  }

  static int InsUnits(int unitsPerMetre) {
    switch (unitsPerMetre) {
      case 1:
        return 6;
      case 10:
        return 14;
      case 100:
        return 5;
      default:
        return 4;
    }
  }

  // The sections of the file the drawing was read from that the writer does not make, as they stood.
  static void KeptSection(Emitter& out, const FileSection& section) {
    out.Group(0, "SECTION");
    out.Group(2, section.name);
    for (const FileGroup& group : section.groups) out.Group(group.code, group.value);
    out.Group(0, "ENDSEC");
  }

  void TableHead(Emitter& out, std::string_view name, Handle handle, std::size_t count) {
    out.Group(0, "TABLE");
    out.Group(2, name);
    out.HandleGroup(5, handle);
    out.Group(330, "0");
    out.Group(100, "AcDbSymbolTable");
    out.Int(70, static_cast<long long>(count));
    if (name == "DIMSTYLE") out.Group(100, "AcDbDimStyleTable");
  }

  void EntryHead(Emitter& out, std::string_view type, Handle table, std::string_view subclass, int handleCode = 5) {
    out.Group(0, type);
    out.HandleGroup(handleCode, NewHandle());
    out.HandleGroup(330, table);
    out.Group(100, "AcDbSymbolTableRecord");
    out.Group(100, subclass);
  }

  void Groups(Emitter& out, const resbuf_16* groups) {
    for (const resbuf_16* node = groups; node != nullptr; node = node->next) out.Node(node, false);
  }

  void Tables(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "TABLES");

    TableHead(out, "VPORT", vportTable_, 1);
    EntryHead(out, "VPORT", vportTable_, "AcDbViewportTableRecord");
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
    out.Group(0, "ENDTAB");

    std::vector<TableEntry> linetypes;
    for (const char* standard : {"ByBlock", "ByLayer", "Continuous"}) {
      if (!NamedIn(d_.linetypes(), standard)) {
        linetypes.emplace_back(
            standard, Chain(BuildResbufs(&kListMode, 2, standard, 70, 0, 3,
                                         std::string_view(standard) == "Continuous" ? "Solid line" : "", 72, 65, 73, 0,
                                         40, 0.0, -9)));
      }
    }
    for (const TableEntry& entry : d_.linetypes()) linetypes.push_back(entry);
    for (const std::string& name : linetypes_) {
      if (!name.empty() && !NamedIn(linetypes, name)) {
        linetypes.emplace_back(
            name, Chain(BuildResbufs(&kListMode, 2, name.c_str(), 70, 0, 3, "", 72, 65, 73, 0, 40, 0.0, -9)));
      }
    }
    TableHead(out, "LTYPE", ltypeTable_, linetypes.size());
    for (const TableEntry& entry : linetypes) {
      EntryHead(out, "LTYPE", ltypeTable_, "AcDbLinetypeTableRecord");
      Groups(out, entry.groups.get());
    }
    out.Group(0, "ENDTAB");

    TableHead(out, "LAYER", layerTable_, d_.layers().size());
    for (const TableEntry& entry : d_.layers()) {
      EntryHead(out, "LAYER", layerTable_, "AcDbLayerTableRecord");
      Groups(out, entry.groups.get());
      out.HandleGroup(390, normal_);
    }
    out.Group(0, "ENDTAB");

    std::vector<TableEntry> styles;
    for (const TableEntry& entry : d_.textStyles()) styles.push_back(entry);
    styles_.emplace("Standard");
    for (const std::string& name : styles_) {
      if (!name.empty() && !NamedIn(styles, name)) {
        styles.emplace_back(name, Chain(BuildResbufs(&kListMode, 2, name.c_str(), 70, 0, 40, 0.0, 41, 1.0, 50, 0.0, 71,
                                                     0, 42, 2.5, 3, "txt", 4, "", -9)));
      }
    }
    TableHead(out, "STYLE", styleTable_, styles.size());
    for (const TableEntry& entry : styles) {
      EntryHead(out, "STYLE", styleTable_, "AcDbTextStyleTableRecord");
      Groups(out, entry.groups.get());
    }
    out.Group(0, "ENDTAB");

    TableHead(out, "VIEW", viewTable_, 0);
    out.Group(0, "ENDTAB");
    TableHead(out, "UCS", ucsTable_, 0);
    out.Group(0, "ENDTAB");

    TableHead(out, "APPID", appidTable_, apps_.size());
    for (const std::string& app : apps_) {
      EntryHead(out, "APPID", appidTable_, "AcDbRegAppTableRecord");
      out.Group(2, app);
      out.Int(70, 0);
    }
    out.Group(0, "ENDTAB");

    TableHead(out, "DIMSTYLE", dimstyleTable_, 1);
    EntryHead(out, "DIMSTYLE", dimstyleTable_, "AcDbDimStyleTableRecord", 105);
    out.Group(2, "Standard");
    out.Int(70, 0);
    out.Group(0, "ENDTAB");

    TableHead(out, "BLOCK_RECORD", blockRecordTable_, 2 + d_.blocks().size());
    BlockRecord(out, modelRecord_, "*Model_Space", modelLayout_);
    BlockRecord(out, paperRecord_, "*Paper_Space", paperLayout_);
    for (std::size_t i = 0; i < d_.blocks().size(); ++i) BlockRecord(out, blockRecords_[i], d_.blocks()[i].name(), 0);
    out.Group(0, "ENDTAB");

    out.Group(0, "ENDSEC");
  }

  void BlockRecord(Emitter& out, Handle handle, std::string_view name, Handle layout) {
    out.Group(0, "BLOCK_RECORD");
    out.HandleGroup(5, handle);
    out.HandleGroup(330, blockRecordTable_);
    out.Group(100, "AcDbSymbolTableRecord");
    out.Group(100, "AcDbBlockTableRecord");
    out.Group(2, name);
    if (layout != 0) out.HandleGroup(340, layout);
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
    LayoutBlock(out, "*Model_Space", modelRecord_, false);
    LayoutBlock(out, "*Paper_Space", paperRecord_, true);
    for (std::size_t i = 0; i < d_.blocks().size(); ++i) {
      const Block& block = d_.blocks()[i];
      WriteRecord(out, block.begin.get(), blockRecords_[i]);
      for (const Entity& entity : block.entities) WriteEntity(out, entity, blockRecords_[i]);
      WriteRecord(out, block.end.get(), blockRecords_[i]);
    }
    out.Group(0, "ENDSEC");
  }

  void Entities(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "ENTITIES");
    for (const Entity& entity : d_.entities()) {
      const resbuf_16* space = FindInRecord(entity.chain(), 67);
      WriteEntity(out, entity, space != nullptr && space->value.int16 == 1 ? paperRecord_ : modelRecord_);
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

  void Objects(Emitter& out) {
    out.Group(0, "SECTION");
    out.Group(2, "OBJECTS");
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
  Handle next_;
  std::set<std::string, NoCaseLess> linetypes_, styles_, apps_;
  Handle vportTable_ = 0, ltypeTable_ = 0, layerTable_ = 0, styleTable_ = 0, viewTable_ = 0, ucsTable_ = 0,
         appidTable_ = 0, dimstyleTable_ = 0, blockRecordTable_ = 0, rootDict_ = 0, groupDict_ = 0, layoutDict_ = 0,
         plotStyleDict_ = 0, normal_ = 0, modelLayout_ = 0, paperLayout_ = 0, modelRecord_ = 0, paperRecord_ = 0;
  std::vector<Handle> blockRecords_;
};

}  // namespace

namespace {

std::optional<DxfError> Format(const Drawing& drawing, std::pair<std::string, std::string>& parts) {
  try {
    parts = DxfWriter(drawing).Write();
  } catch (const WriteFailure& failure) {
    return DxfError{0, failure.message};
  }
  return std::nullopt;
}

}  // namespace

std::optional<DxfError> FormatDxf(const Drawing& drawing, std::string& text) {
  std::pair<std::string, std::string> parts;
  if (auto error = Format(drawing, parts)) return error;
  text = std::move(parts.first);
  text += parts.second;
  return std::nullopt;
}

std::optional<DxfError> WriteDxf(const Drawing& drawing, std::string_view path) {
  std::pair<std::string, std::string> parts;
  if (auto error = Format(drawing, parts)) return error;
  std::string target = win::HostPath(path);
  std::string temporary = target + ".qor-tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(errno)};
  for (const std::string* text : {&parts.first, &parts.second}) {
    std::size_t written = 0;
    while (written < text->size()) {
      ssize_t n = ::write(fd, text->data() + written, text->size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return DxfError{0, "cannot write \"" + std::string(path) + "\": " + std::strerror(error)};
      }
      written += static_cast<std::size_t>(n);
    }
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
