#include "host/subclass_markers.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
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
// The record's nodes up to its extended data, past its group-0 node.
std::span<const resbuf_16* const> BeforeExtendedData(const std::vector<const resbuf_16*>& record) {
  std::size_t end = 1;
  while (end < record.size() && record[end]->code != 0 && !IsExtendedData(record[end])) ++end;
  return std::span<const resbuf_16* const>(record).subspan(1, end - 1);
}

bool HasEveryMarker(std::span<const resbuf_16* const> nodes, const std::vector<EntityClass>& classes) {
  std::vector<std::string_view> present;
  for (const resbuf_16* node : nodes) {
    if (node->code == 100) present.push_back(TextOf(node));
  }
  std::vector<std::string_view> wanted = {"AcDbEntity"};
  for (const EntityClass& entityClass : classes) wanted.emplace_back(entityClass.marker);
  for (std::string_view marker : wanted) {
    auto found = std::find(present.begin(), present.end(), marker);
    if (found == present.end()) return false;
    present.erase(found);
  }
  return true;
}

bool HasAnyMarker(std::span<const resbuf_16* const> nodes) {
  return std::any_of(nodes.begin(), nodes.end(), [](const resbuf_16* node) { return node->code == 100; });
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

SubclassMarkers OrderWithSubclassMarkers(const std::vector<const resbuf_16*>& record,
                                         std::vector<const resbuf_16*>& order, std::vector<resbuf_16>& markers) {
  order.clear();
  markers.clear();
  auto asItStands = [&](SubclassMarkers result) {
    order.assign(record.begin(), record.end());
    return result;
  };
  if (record.empty() || record.front()->code != 0) return asItStands(SubclassMarkers::kComplete);
  const std::optional<std::vector<EntityClass>> classes = ClassesOf(record.front());
  const std::span<const resbuf_16* const> marked = BeforeExtendedData(record);
  if (!classes) {
    if (!HasAnyMarker(marked)) return SubclassMarkers::kUnknownKind;
    return asItStands(SubclassMarkers::kComplete);
  }
  if (HasEveryMarker(marked, *classes)) return asItStands(SubclassMarkers::kComplete);

  // The markers, each a node of its own that is never changed (its text is the class's name).
  markers.reserve(classes->size() + 1);
  auto marker = [&markers](const char* name) {
    resbuf_16& node = markers.emplace_back();
    node.code = 100;
    node.value.text = const_cast<char*>(name);
    return &node;
  };
  const resbuf_16* entityMarker = marker("AcDbEntity");

  // The record's nodes by where they go (its markers are dropped), then put together in the order of a file.
  std::vector<const resbuf_16*> head, common, extended;
  std::vector<std::vector<const resbuf_16*>> own(classes->size());
  bool inGroup = false;  // inside a 102 group: "{APPLICATION" .. "}"
  bool inExtended = false;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const resbuf_16* node = record[i];
    inExtended = inExtended || IsExtendedData(node);
    if (inExtended) {
      extended.push_back(node);
    } else if (node->code == 102 || inGroup) {
      if (node->code == 102) inGroup = !TextOf(node).empty() && TextOf(node).front() == '{';
      head.push_back(node);
    } else if (IsHeadCode(node->code)) {
      head.push_back(node);
    } else if (node->code == 100) {
      // dropped: the markers of its kind take its place
    } else if (IsCommonCode(node->code)) {
      common.push_back(node);
    } else if (classes->empty()) {
      common.push_back(node);  // a kind without classes of its own keeps its groups after "AcDbEntity"
    } else {
      own[ClassOfCode(*classes, node->code)].push_back(node);
    }
  }
  order.reserve(record.size() + classes->size() + 1);
  order.push_back(record.front());
  order.insert(order.end(), head.begin(), head.end());
  order.push_back(entityMarker);
  order.insert(order.end(), common.begin(), common.end());
  for (std::size_t i = 0; i < classes->size(); ++i) {
    order.push_back(marker((*classes)[i].marker));
    order.insert(order.end(), own[i].begin(), own[i].end());
  }
  order.insert(order.end(), extended.begin(), extended.end());
  return SubclassMarkers::kAdded;
}

SubclassMarkers AddSubclassMarkers(Chain& record) {
  if (!record || record->code != 0) return SubclassMarkers::kComplete;
  std::vector<const resbuf_16*> nodes;
  for (const resbuf_16* node = record.get(); node != nullptr; node = node->next) nodes.push_back(node);
  std::vector<const resbuf_16*> order;
  std::vector<resbuf_16> markers;
  const SubclassMarkers result = OrderWithSubclassMarkers(nodes, order, markers);
  if (result != SubclassMarkers::kAdded) return result;

  // The markers' own nodes first, so that nothing can fail once the record is taken apart.
  std::vector<Chain> markerNodes;
  for (const resbuf_16& marker : markers) markerNodes.push_back(MarkerNode(marker.value.text));
  auto markerIndex = [&markers](const resbuf_16* node) -> std::optional<std::size_t> {
    if (markers.empty() || node < markers.data() || node >= markers.data() + markers.size()) return std::nullopt;
    return static_cast<std::size_t>(node - markers.data());
  };

  // The record's markers are left out of the order: they are freed.
  std::vector<const resbuf_16*> kept(order);
  std::sort(kept.begin(), kept.end(), std::less<>());
  resbuf_16* type = record.release();
  for (const resbuf_16* node : nodes) {
    if (!std::binary_search(kept.begin(), kept.end(), node, std::less<>())) {
      auto* dropped = const_cast<resbuf_16*>(node);
      dropped->next = nullptr;
      ReleaseResbufs(dropped);
    }
  }
  resbuf_16* tail = type;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::optional<std::size_t> isMarker = markerIndex(order[i]);
    resbuf_16* node = isMarker ? markerNodes[*isMarker].release() : const_cast<resbuf_16*>(order[i]);
    tail->next = node;
    tail = node;
  }
  tail->next = nullptr;
  record.reset(type);
  return SubclassMarkers::kAdded;
}

}  // namespace qor::host
