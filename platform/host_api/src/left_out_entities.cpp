// Naming the entities a command left out of a pick (see left_out_entities.h).
#include "host_api/left_out_entities.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host_api/command_words.h"
#include "host_api/outside_value.h"

namespace {

// A POLYLINE's flags (group 70): 3-D polyline, polygon mesh, polyface mesh.
constexpr int kFlag3dPolyline = 8;
constexpr int kFlagPolygonMesh = 16;
constexpr int kFlagPolyfaceMesh = 64;

// Walks from the type group to the end of this entity's own groups, where the first group 70
// settles the kind. Flags combine, so bits are tested rather than the whole value: 9 is 8 + 1 and
// gives "3D POLYLINE". Without a group 70 the plain name stands.
std::string PolylineKind(const resbuf_16* typeNode) {
  for (const resbuf_16* node = typeNode->next; node != nullptr && node->code != 0 && node->code != 1001;
       node = node->next) {
    if (node->code != 70) continue;
    const int flags = node->value.int16;
    if ((flags & kFlagPolyfaceMesh) != 0) return "POLYFACE MESH";
    if ((flags & kFlagPolygonMesh) != 0) return "POLYGON MESH";
    if ((flags & kFlag3dPolyline) != 0) return "3D POLYLINE";
    break;
  }
  return "POLYLINE";
}

}  // namespace

std::string PickedEntityName(const resbuf_16* chain) {
  const resbuf_16* typeNode = chain;
  while (typeNode != nullptr && typeNode->code != 0) typeNode = typeNode->next;
  if (typeNode == nullptr || typeNode->value.text == nullptr) return "entity";
  std::string name = typeNode->value.text;
  if (name == "POLYLINE") name = PolylineKind(typeNode);
  // The next code 0 begins another entity, whose handle must not be taken for this one's; 1001
  // begins the extended data.
  for (const resbuf_16* node = typeNode->next; node != nullptr && node->code != 0 && node->code != 1001;
       node = node->next) {
    if (node->code == 5 && node->value.text != nullptr && node->value.text[0] != '\0') {
      return name + " " + node->value.text;
    }
  }
  return name;
}

std::string LeftOutEntities::Names() const {
  std::string text;
  const std::size_t named = names_.size() <= kNamed ? names_.size() : kNamed;
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) text += ", ";
    text += names_[i];
  }
  // Two names beyond kNamed end the text with " and 2 more".
  if (named < names_.size()) text += " and " + std::to_string(names_.size() - named) + " more";
  return text;
}

bool IsCurveKind(std::string_view type) {
  // The comparison is exact, so "line" in lower case is no curve.
  static constexpr std::string_view kCurves[] = {"LINE",     "ARC",    "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE",
                                                 "SPLINE",   "HELIX",  "MLINE",  "RAY",     "XLINE"};
  return std::find(std::begin(kCurves), std::end(kCurves), type) != std::end(kCurves);
}

bool IsUsableDrawingScale(double scale) { return qor::ReadOutsideNumber(qor::command_words::kScale, scale).taken(); }
