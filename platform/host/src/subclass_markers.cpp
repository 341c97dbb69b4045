#include "host/subclass_markers.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "win/codepage.h"

namespace qor::host {
namespace {

// One class of an entity kind: its marker and the groups that belong to it. The kind's main class takes every
// group no other class of the kind names.
struct EntityClass {
  const char* marker;
  std::vector<int> codes;
  bool main = false;
};
EntityClass Main(const char* marker) { return {marker, {}, true}; }

// Groups of the common class "AcDbEntity": layout (67, 410), layer, linetype and its scale, colour and true colour,
// visibility, line weight, plot style, material, shadow mode, transparency.
bool IsCommonCode(int code) {
  switch (code) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 284: case 347: case 348: case 370: case 380: case 390:
    case 410: case 420: case 430: case 440:
      return true;
    default:
      return false;
  }
}

// Groups that come before "AcDbEntity": handle, owner, hard owner (reactor and dictionary groups are the 102
// groups around them).
bool IsHeadCode(int code) { return code == 5 || code == 330 || code == 360; }

int Flags(const resbuf_16* record) {
  const resbuf_16* flags = FindInRecord(record, 70);
  return flags != nullptr ? flags->value.int16 : 0;
}

// The classes of the record's kind in the order a file holds them; nothing for a kind not laid out here.
std::optional<std::vector<EntityClass>> ClassesOf(const resbuf_16* record) {
  const std::string type = win::ToUpper(RecordType(record));
  auto one = [](const char* marker) { return std::vector<EntityClass>{Main(marker)}; };
  if (type == "LINE") return one("AcDbLine");
  if (type == "POINT") return one("AcDbPoint");
  if (type == "CIRCLE") return one("AcDbCircle");
  if (type == "ARC") return std::vector<EntityClass>{Main("AcDbCircle"), {"AcDbArc", {50, 51}}};
  if (type == "ELLIPSE") return one("AcDbEllipse");
  if (type == "LWPOLYLINE") return one("AcDbPolyline");
  if (type == "POLYLINE") {
    const int flags = Flags(record);
    if (flags & 8) return one("AcDb3dPolyline");
    if (flags & 64) return one("AcDbPolyFaceMesh");
    if (flags & 16) return one("AcDbPolygonMesh");
    return one("AcDb2dPolyline");
  }
  if (type == "VERTEX") {
    const int flags = Flags(record);
    if ((flags & 192) == 128) return one("AcDbFaceRecord");
    const char* kind = (flags & 32) ? "AcDb3dPolylineVertex"
                       : (flags & 192) == 192 ? "AcDbPolyFaceMeshVertex"
                       : (flags & 64)         ? "AcDbPolygonMeshVertex"
                                              : "AcDb2dVertex";
    return std::vector<EntityClass>{{"AcDbVertex", {}}, Main(kind)};
  }
  if (type == "SEQEND") return std::vector<EntityClass>{};
  // The second text class holds the vertical alignment; a file has its marker also when the group is left out.
  if (type == "TEXT") return std::vector<EntityClass>{Main("AcDbText"), {"AcDbText", {73}}};
  if (type == "ATTRIB") return std::vector<EntityClass>{Main("AcDbText"), {"AcDbAttribute", {2, 70, 73, 74, 280}}};
  if (type == "ATTDEF") {
    return std::vector<EntityClass>{Main("AcDbText"), {"AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}}};
  }
  if (type == "MTEXT") return one("AcDbMText");
  if (type == "INSERT") return one("AcDbBlockReference");
  if (type == "SOLID" || type == "TRACE") return one("AcDbTrace");
  if (type == "3DFACE") return one("AcDbFace");
  if (type == "HATCH") return one("AcDbHatch");
  if (type == "SPLINE") return one("AcDbSpline");
  if (type == "RAY") return one("AcDbRay");
  if (type == "XLINE") return one("AcDbXline");
  if (type == "SHAPE") return one("AcDbShape");
  if (type == "LEADER") return one("AcDbLeader");
  return std::nullopt;
}

bool IsExtendedData(const resbuf_16* node) { return node->code == 1001 || node->code == -3; }

// Whether the record's markers hold every marker the classes ask for, as often as they ask for it.
bool HasEveryMarker(const resbuf_16* record, const std::vector<EntityClass>& classes) {
  std::vector<std::string> present;
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0 && !IsExtendedData(node);
       node = node->next) {
    if (node->code == 100) present.emplace_back(TextOf(node));
  }
  std::vector<std::string> wanted = {"AcDbEntity"};
  for (const EntityClass& entityClass : classes) wanted.emplace_back(entityClass.marker);
  for (const std::string& marker : wanted) {
    auto found = std::find(present.begin(), present.end(), marker);
    if (found == present.end()) return false;
    present.erase(found);
  }
  return true;
}

bool HasAnyMarker(const resbuf_16* record) {
  for (const resbuf_16* node = record->next; node != nullptr && node->code != 0 && !IsExtendedData(node);
       node = node->next) {
    if (node->code == 100) return true;
  }
  return false;
}

Chain MarkerNode(const char* marker) {
  Chain node(static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16))));
  if (!node) throw std::bad_alloc();
  node->code = 100;
  node->value.text = DupString(marker);
  if (node->value.text == nullptr) throw std::bad_alloc();
  return node;
}

// The class of the kind that a group belongs to: the last class naming the code, else the main class.
std::size_t ClassOfCode(const std::vector<EntityClass>& classes, int code) {
  std::size_t main = 0;
  std::optional<std::size_t> named;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].main) main = i;
    if (std::find(classes[i].codes.begin(), classes[i].codes.end(), code) != classes[i].codes.end()) named = i;
  }
  return named.value_or(main);
}

}  // namespace

SubclassMarkers AddSubclassMarkers(Chain& record) {
  if (!record || record->code != 0) return SubclassMarkers::kComplete;
  const std::optional<std::vector<EntityClass>> classes = ClassesOf(record.get());
  if (!classes) return HasAnyMarker(record.get()) ? SubclassMarkers::kComplete : SubclassMarkers::kUnknownKind;
  if (HasEveryMarker(record.get(), *classes)) return SubclassMarkers::kComplete;

  // The markers first, so that nothing can fail once the record is taken apart.
  std::vector<Chain> markers;
  markers.push_back(MarkerNode("AcDbEntity"));
  for (const EntityClass& entityClass : *classes) markers.push_back(MarkerNode(entityClass.marker));

  // Take the record apart (its markers are dropped) and put it together again in the order of a file.
  std::vector<resbuf_16*> head, common, extended, dropped;
  std::vector<std::vector<resbuf_16*>> own(classes->size());
  resbuf_16* type = record.release();
  bool inGroup = false;  // inside a 102 group: "{APPLICATION" .. "}"
  bool inExtended = false;
  for (resbuf_16* node = type->next; node != nullptr;) {
    resbuf_16* next = node->next;
    node->next = nullptr;
    inExtended = inExtended || IsExtendedData(node);
    if (inExtended) {
      extended.push_back(node);
    } else if (node->code == 102 || inGroup) {
      if (node->code == 102) inGroup = !TextOf(node).empty() && TextOf(node).front() == '{';
      head.push_back(node);
    } else if (IsHeadCode(node->code)) {
      head.push_back(node);
    } else if (node->code == 100) {
      dropped.push_back(node);
    } else if (IsCommonCode(node->code)) {
      common.push_back(node);
    } else if (classes->empty()) {
      common.push_back(node);  // a kind without classes of its own keeps its groups after "AcDbEntity"
    } else {
      own[ClassOfCode(*classes, node->code)].push_back(node);
    }
    node = next;
  }
  type->next = nullptr;
  record.reset(type);
  for (resbuf_16* node : dropped) ReleaseResbufs(node);

  resbuf_16* tail = type;
  auto append = [&tail](resbuf_16* node) {
    tail->next = node;
    tail = node;
  };
  for (resbuf_16* node : head) append(node);
  append(markers[0].release());
  for (resbuf_16* node : common) append(node);
  for (std::size_t i = 0; i < classes->size(); ++i) {
    append(markers[i + 1].release());
    for (resbuf_16* node : own[i]) append(node);
  }
  for (resbuf_16* node : extended) append(node);
  return SubclassMarkers::kAdded;
}

}  // namespace qor::host
