#include "host/subclass_markers.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>


namespace qor::host {
namespace {

// One class of an entity kind: its marker node (group 100) and the groups that belong to it. The kind's main
// class takes every group no other class of the kind names. The kinds' tables are fixed: nothing is allocated to
// look a kind up.
struct EntityClass {
  const resbuf_16* marker;
  std::span<const int> codes;
  bool main = false;
};
using Classes = std::span<const EntityClass>;

// A marker's node, never changed (its text is the class's name).
constexpr resbuf_16 MarkerOf(const char* name) {
  resbuf_16 node{};
  node.code = 100;
  node.value.text = const_cast<char*>(name);
  return node;
}

const resbuf_16 kEntity = MarkerOf("AcDbEntity");
const resbuf_16 kLine = MarkerOf("AcDbLine"), kPoint = MarkerOf("AcDbPoint"), kCircle = MarkerOf("AcDbCircle"),
                kArc = MarkerOf("AcDbArc"), kEllipse = MarkerOf("AcDbEllipse"), kPolyline = MarkerOf("AcDbPolyline"),
                k3dPolyline = MarkerOf("AcDb3dPolyline"), kPolyFaceMesh = MarkerOf("AcDbPolyFaceMesh"),
                kPolygonMesh = MarkerOf("AcDbPolygonMesh"), k2dPolyline = MarkerOf("AcDb2dPolyline"),
                kFaceRecord = MarkerOf("AcDbFaceRecord"), k3dVertex = MarkerOf("AcDb3dPolylineVertex"),
                kPolyFaceVertex = MarkerOf("AcDbPolyFaceMeshVertex"),
                kPolygonVertex = MarkerOf("AcDbPolygonMeshVertex"), k2dVertex = MarkerOf("AcDb2dVertex"),
                kVertex = MarkerOf("AcDbVertex"), kText = MarkerOf("AcDbText"), kAttribute = MarkerOf("AcDbAttribute"),
                kAttributeDefinition = MarkerOf("AcDbAttributeDefinition"), kMText = MarkerOf("AcDbMText"),
                kBlockReference = MarkerOf("AcDbBlockReference"), kTrace = MarkerOf("AcDbTrace"),
                kFace = MarkerOf("AcDbFace"), kHatch = MarkerOf("AcDbHatch"), kSpline = MarkerOf("AcDbSpline"),
                kRay = MarkerOf("AcDbRay"), kXline = MarkerOf("AcDbXline"), kShape = MarkerOf("AcDbShape"),
                kLeader = MarkerOf("AcDbLeader");

constexpr int kArcCodes[] = {50, 51};
constexpr int kTextCodes[] = {73};
constexpr int kAttributeCodes[] = {2, 70, 73, 74, 280};
constexpr int kAttributeDefinitionCodes[] = {3, 2, 70, 73, 74, 280};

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
// The classes of the record's kind; none for a kind not laid out here.
std::optional<Classes> ClassesOf(const resbuf_16* record) {
  // The type upper-cased in place (every kind laid out here has a short ASCII name; no other character of the code
  // page upper-cases to an ASCII letter): this is asked for every record a module writes.
  const std::string_view written = RecordType(record);
  char upper[16];
  if (written.size() >= sizeof upper) return std::nullopt;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view type(upper, written.size());
  // One table per kind and flags: a kind of one class is its main class alone.
  auto one = [](const resbuf_16& marker) -> std::optional<Classes> {
    static const EntityClass kOne[] = {
        {&kLine, {}, true},          {&kPoint, {}, true},         {&kCircle, {}, true},
        {&kEllipse, {}, true},       {&kPolyline, {}, true},      {&k3dPolyline, {}, true},
        {&kPolyFaceMesh, {}, true},  {&kPolygonMesh, {}, true},   {&k2dPolyline, {}, true},
        {&kFaceRecord, {}, true},    {&kMText, {}, true},         {&kBlockReference, {}, true},
        {&kTrace, {}, true},         {&kFace, {}, true},          {&kHatch, {}, true},
        {&kSpline, {}, true},        {&kRay, {}, true},           {&kXline, {}, true},
        {&kShape, {}, true},         {&kLeader, {}, true},
    };
    for (const EntityClass& entityClass : kOne) {
      if (entityClass.marker == &marker) return Classes(&entityClass, 1);
    }
    return std::nullopt;
  };
  if (type == "LINE") return one(kLine);
  if (type == "POINT") return one(kPoint);
  if (type == "CIRCLE") return one(kCircle);
  if (type == "ARC") {
    static const EntityClass kArcClasses[] = {{&kCircle, {}, true}, {&kArc, kArcCodes}};
    return Classes(kArcClasses);
  }
  if (type == "ELLIPSE") return one(kEllipse);
  if (type == "LWPOLYLINE") return one(kPolyline);
  if (type == "POLYLINE") {
    const int flags = Flags(record);
    if (flags & 8) return one(k3dPolyline);
    if (flags & 64) return one(kPolyFaceMesh);
    if (flags & 16) return one(kPolygonMesh);
    return one(k2dPolyline);
  }
  if (type == "VERTEX") {
    const int flags = Flags(record);
    if ((flags & 192) == 128) return one(kFaceRecord);
    static const EntityClass k3d[] = {{&kVertex, {}}, {&k3dVertex, {}, true}};
    static const EntityClass kPolyFace[] = {{&kVertex, {}}, {&kPolyFaceVertex, {}, true}};
    static const EntityClass kPolygon[] = {{&kVertex, {}}, {&kPolygonVertex, {}, true}};
    static const EntityClass k2d[] = {{&kVertex, {}}, {&k2dVertex, {}, true}};
    return (flags & 32)           ? Classes(k3d)
           : (flags & 192) == 192 ? Classes(kPolyFace)
           : (flags & 64)         ? Classes(kPolygon)
                                  : Classes(k2d);
  }
  if (type == "SEQEND") return Classes();
  // The second text class holds the vertical alignment; a file has its marker also when the group is left out.
  if (type == "TEXT") {
    static const EntityClass kTextClasses[] = {{&kText, {}, true}, {&kText, kTextCodes}};
    return Classes(kTextClasses);
  }
  if (type == "ATTRIB") {
    static const EntityClass kAttribClasses[] = {{&kText, {}, true}, {&kAttribute, kAttributeCodes}};
    return Classes(kAttribClasses);
  }
  if (type == "ATTDEF") {
    static const EntityClass kAttdefClasses[] = {{&kText, {}, true},
                                                 {&kAttributeDefinition, kAttributeDefinitionCodes}};
    return Classes(kAttdefClasses);
  }
  if (type == "MTEXT") return one(kMText);
  if (type == "INSERT") return one(kBlockReference);
  if (type == "SOLID" || type == "TRACE") return one(kTrace);
  if (type == "3DFACE") return one(kFace);
  if (type == "HATCH") return one(kHatch);
  if (type == "SPLINE") return one(kSpline);
  if (type == "RAY") return one(kRay);
  if (type == "XLINE") return one(kXline);
  if (type == "SHAPE") return one(kShape);
  if (type == "LEADER") return one(kLeader);
  return std::nullopt;
}

bool IsExtendedData(const resbuf_16* node) { return node->code == 1001 || node->code == -3; }

// Whether the record's markers hold every marker the classes ask for, as often as they ask for it ("AcDbText" twice
// for a TEXT). The record's markers are gathered first (a record has a few among many groups); a record of more
// markers than that has them counted among all its groups.
bool HasEveryMarker(std::span<const resbuf_16* const> nodes, Classes classes) {
  constexpr std::size_t kGathered = 8;
  std::string_view gathered[kGathered];
  std::size_t markers = 0;
  for (const resbuf_16* node : nodes) {
    if (node->code != 100) continue;
    if (markers < kGathered) gathered[markers] = TextOf(node);
    ++markers;
  }
  if (markers < classes.size() + 1) return false;
  auto present = [&](std::string_view marker) {
    std::size_t found = 0;
    if (markers <= kGathered) {
      for (std::size_t j = 0; j < markers; ++j) found += gathered[j] == marker ? 1 : 0;
    } else {
      for (const resbuf_16* node : nodes) found += node->code == 100 && TextOf(node) == marker ? 1 : 0;
    }
    return found;
  };
  auto wanted = [&classes](std::size_t i) -> std::string_view {
    return i == 0 ? kEntity.value.text : classes[i - 1].marker->value.text;
  };
  for (std::size_t i = 0; i <= classes.size(); ++i) {
    const std::string_view marker = wanted(i);
    std::size_t times = 0;
    for (std::size_t j = 0; j <= classes.size(); ++j) times += marker == wanted(j) ? 1 : 0;
    if (present(marker) < times) return false;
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
std::size_t ClassOfCode(Classes classes, int code) {
  std::size_t main = 0;
  std::optional<std::size_t> named;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].main) main = i;
    if (std::find(classes[i].codes.begin(), classes[i].codes.end(), code) != classes[i].codes.end()) named = i;
  }
  return named.value_or(main);
}

}  // namespace

SubclassMarkers OrderWithSubclassMarkers(std::span<const resbuf_16* const> record,
                                         std::vector<const resbuf_16*>& order) {
  auto asItStands = [&](SubclassMarkers result) {
    order.insert(order.end(), record.begin(), record.end());
    return result;
  };
  if (record.empty() || record.front()->code != 0) return asItStands(SubclassMarkers::kComplete);
  const std::optional<Classes> classes = ClassesOf(record.front());
  std::size_t marked = 1;  // the nodes before the extended data
  while (marked < record.size() && record[marked]->code != 0 && !IsExtendedData(record[marked])) ++marked;
  const std::span<const resbuf_16* const> beforeExtended = record.subspan(1, marked - 1);
  if (!classes) {
    if (!HasAnyMarker(beforeExtended)) return SubclassMarkers::kUnknownKind;
    return asItStands(SubclassMarkers::kComplete);
  }
  if (HasEveryMarker(beforeExtended, *classes)) return asItStands(SubclassMarkers::kComplete);

  // Where each node goes (its markers are dropped), told once per node; then the nodes of each place are taken in
  // the order of a file.
  constexpr unsigned char kHead = 0, kCommon = 1, kExtended = 2, kDropped = 3, kOwn = 4;  // kOwn + i: class i
  constexpr std::size_t kInPlace = 128;  // a record of up to this many nodes is told without an allocation
  unsigned char placesInPlace[kInPlace];
  std::vector<unsigned char> placesApart;
  unsigned char* places = placesInPlace;
  if (record.size() > kInPlace) {
    placesApart.resize(record.size());
    places = placesApart.data();
  }
  bool inGroup = false;  // inside a 102 group: "{APPLICATION" .. "}"
  bool inExtended = false;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const resbuf_16* node = record[i];
    inExtended = inExtended || IsExtendedData(node);
    unsigned char where;
    if (inExtended) {
      where = kExtended;
    } else if (node->code == 102 || inGroup) {
      if (node->code == 102) inGroup = !TextOf(node).empty() && TextOf(node).front() == '{';
      where = kHead;
    } else if (IsHeadCode(node->code)) {
      where = kHead;
    } else if (node->code == 100) {
      where = kDropped;
    } else if (IsCommonCode(node->code) || classes->empty()) {
      where = kCommon;  // a kind without classes of its own keeps its groups after "AcDbEntity"
    } else {
      where = static_cast<unsigned char>(kOwn + ClassOfCode(*classes, node->code));
    }
    places[i] = where;
  }
  auto append = [&](std::size_t wanted) {
    for (std::size_t i = 1; i < record.size(); ++i) {
      if (places[i] == wanted) order.push_back(record[i]);
    }
  };
  order.reserve(order.size() + record.size() + classes->size() + 1);
  order.push_back(record.front());
  append(kHead);
  order.push_back(&kEntity);
  append(kCommon);
  for (std::size_t i = 0; i < classes->size(); ++i) {
    order.push_back((*classes)[i].marker);
    append(kOwn + i);
  }
  append(kExtended);
  return SubclassMarkers::kAdded;
}

SubclassMarkers AddSubclassMarkers(Chain& record) {
  if (!record || record->code != 0) return SubclassMarkers::kComplete;
  std::vector<const resbuf_16*> nodes;
  for (const resbuf_16* node = record.get(); node != nullptr; node = node->next) nodes.push_back(node);
  std::vector<const resbuf_16*> order;
  const SubclassMarkers result = OrderWithSubclassMarkers(nodes, order);
  if (result != SubclassMarkers::kAdded) return result;

  // The record's own nodes and those of the order, by address: a node of the order that is not the record's is a
  // marker (it gets a node of its own); a node of the record left out of the order is a marker dropped (freed).
  std::vector<const resbuf_16*> own(nodes), kept(order);
  std::sort(own.begin(), own.end(), std::less<>());
  std::sort(kept.begin(), kept.end(), std::less<>());
  // The markers' nodes first, so that nothing can fail once the record is taken apart.
  std::vector<Chain> markerNodes(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!std::binary_search(own.begin(), own.end(), order[i], std::less<>())) {
      markerNodes[i] = MarkerNode(order[i]->value.text);
    }
  }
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
    resbuf_16* node = markerNodes[i] ? markerNodes[i].release() : const_cast<resbuf_16*>(order[i]);
    tail->next = node;
    tail = node;
  }
  tail->next = nullptr;
  record.reset(type);
  return SubclassMarkers::kAdded;
}

}  // namespace qor::host
