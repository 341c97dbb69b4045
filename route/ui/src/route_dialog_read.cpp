// The route dialog's reading of the drawing: the selected axes (and, when editing, the route's labels and blocks),
// the source entities of fittings, and the room's outline and height picked for the air quantity page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host_api/left_out_entities.h"
#include "route/creation_stamp.h"
#include "route/geometry_conversions.h"
#include "route/item_data.h"
#include "route/near_points.h"
#include "route/route_dialog.h"
#include "route/route_axis.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_problem_view.h"
#include "route/surrounding_kinds.h"
#include "vm_9_ms/vm_9_ms_exports.h"
#include "win/module.h"

namespace {

// No route lines among the selection.
constexpr UINT kNoRouteLines = 1;
// Picked curves the route reads no axis from; axes that give no section; picked curves the preview does not show.
constexpr UINT kCurvesLeftOut = 151;
constexpr UINT kAxesWithoutSection = 153;
// Prompts of the room's outline (first point, second and third, further points) and height (floor, ceiling).
constexpr UINT kFirstOutlinePoint = 62;
constexpr UINT kNextOutlinePoint = 60;
constexpr UINT kMoreOutlinePoints = 61;
constexpr UINT kFloorPoint = 63;
constexpr UINT kCeilingPoint = 64;
constexpr UINT kNoPointsModule = 154;
constexpr UINT kNoPointsArea = 155;

bool IsAxisItemId(const std::string& id) { return id == "VPO0000-0001" || id == "VPO0000-0002"; }

// The entity's type node: its first node with group code 0; null when it has none.
const resbuf_16* TypeNode(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0) return node;
  }
  return nullptr;
}

std::string TypeText(const resbuf_16* typeNode) {
  return typeNode != nullptr && typeNode->value.text != nullptr ? typeNode->value.text : "";
}

// The creation stamp the entity carries; empty without one.
std::string StampOf(const resbuf_16* chain) {
  std::string stamp;
  XdataFindValue(chain, 1001, kCreationStampApp, stamp);
  return stamp;
}

std::vector<Point3D> ToScenePoints(const std::vector<AcGePoint3d>& points) {
  std::vector<Point3D> scene;
  scene.reserve(points.size());
  for (const AcGePoint3d& point : points) scene.push_back(ToPoint3d(point));
  return scene;
}

}  // namespace

int CQorRouteV::ReadRouteFromDrawing(int edit) {
  EditMode = edit != 0;
  AxisEntities.RemoveAll();
  RouteEntities.RemoveAll();
  SectionAxes.clear();
  if (Route.Host == nullptr || Route.Host->EntNext == nullptr) return 0;
  const AcGeTol& tolerance = Route.Context().PointTolerance;

  std::vector<AcGePoint3d> points;
  // The straight segments each axis entity gave (pairs of points), in the order of AxisEntities.
  std::vector<std::vector<AcGePoint3d>> axisSegments;
  std::string stamp;
  EntityDataArray others;
  auto handBack = [this](const resbuf_16* chain) {
    if (Route.Host->EntMake != nullptr) Route.Host->EntMake(chain, 0);
  };
  // The curves picked that are no axis the route reads (arcs, old-style and 3-D polylines, splines ...); lines and
  // lightweight polylines are its axes, or, when editing, the route editor's lines and polylines of other routes.
  LeftOutEntities leftOut;
  for (const resbuf_16* chain = Route.Host->EntNext(1); chain != nullptr; chain = Route.Host->EntNext(0)) {
    const resbuf_16* typeNode = TypeNode(chain);
    const std::string type = TypeText(typeNode);
    const bool axisCandidate = type == "LWPOLYLINE" || (type == "LINE" && !EditMode);
    if (axisCandidate) {
      std::string id;
      if (EditMode && (XdataGetValue(typeNode, "ID", id) != 1 || !IsAxisItemId(id))) {
        // Not an axis this module wrote: it stays as it was.
        handBack(typeNode);
        continue;
      }
      const std::size_t first = points.size();
      ReadAxisPoints(typeNode, points, tolerance);
      axisSegments.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
      // Kept as read, to be handed back or read from: a packed copy.
      AxisEntities.Add(EntityData::Packed(typeNode));
      const std::string axisStamp = StampOf(typeNode);
      if (!axisStamp.empty()) stamp = axisStamp;
    } else if (EditMode && (type == "TEXT" || type == "INSERT")) {
      others.Add(std::make_unique<EntityData>(typeNode, true));
    } else {
      if (IsCurveKind(type) && type != "LINE" && type != "LWPOLYLINE") leftOut.Add(typeNode);
      // Every other entity goes back unchanged (one without a type node as the host gave it).
      handBack(typeNode != nullptr ? typeNode : chain);
    }
  }

  if (EditMode) {
    // Without an axis of its own the route goes to the route editor, which reads the same pick.
    if (AxisEntities.GetSize() == 0) {
      Route.RelayerEntities(&others, nullptr);
      return 0;
    }
    EntityDataArray strangers;
    for (std::int32_t i = 0; i < others.GetSize(); ++i) {
      const EntityData* entry = others.GetAt(i);
      auto copy = std::make_unique<EntityData>(entry->GetChain(), true);
      if (!stamp.empty() && StampOf(entry->GetChain()) == stamp) {
        RouteEntities.Add(std::move(copy));
      } else {
        strangers.Add(std::move(copy));
      }
    }
    Route.RelayerEntities(&strangers, nullptr);
  }

  if (!leftOut.empty()) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kCurvesLeftOut, MB_ICONWARNING,
                   leftOut.Names().c_str());
  }

  std::vector<AcGePoint3d> problemPairs;
  std::vector<AcGePoint3d> problemJunctions;
  if (SplitAxesAtIntersections(points, problemPairs, problemJunctions, false, tolerance) == 0) {
    const std::vector<Point3D> route = ToScenePoints(points);
    const std::vector<Point3D> pairs = ToScenePoints(problemPairs);
    const std::vector<Point3D> junctions = ToScenePoints(problemJunctions);
    CRouteVErr problems(m_pParentWnd, &route, &pairs, &junctions);
    problems.DoModal();
    Route.RelayerEntities(&AxisEntities, nullptr);
    return 0;
  }
  const std::int32_t sectionCount = static_cast<std::int32_t>(points.size() / 2);
  if (sectionCount == 0) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kNoRouteLines, MB_ICONERROR);
    Route.RelayerEntities(&AxisEntities, nullptr);
    return 0;
  }

  // Each section takes the item data of the axis entity its points came from: a polyline gives several sections
  // and the split cuts axes in two, so section i is not axis entity i.
  SectionAxes = SectionAxesByPlace(points, axisSegments, tolerance.equalPoint());

  HandBackAxesWithoutSection();

  Route.ObjectKeyCounter = sectionCount + 1;
  BuildPreviewEntities(ToScenePoints(points), EditMode);

  const std::int32_t result = Route.CheckRouteGeometry(true);
  if (result == 0) {
    Route.RelayerEntities(&AxisEntities, nullptr);
    return 0;
  }
  if (!Route.RouteInvalid && Route.CheckSegments() == 0) return 0;
  return result;
}

void CQorRouteV::HandBackAxesWithoutSection() {
  std::vector<bool> used(static_cast<std::size_t>(AxisEntities.GetSize()), false);
  for (const std::int32_t axis : SectionAxes) {
    if (axis >= 0 && axis < AxisEntities.GetSize()) used[static_cast<std::size_t>(axis)] = true;
  }
  if (std::find(used.begin(), used.end(), false) == used.end()) return;
  // A closed polyline, a line of no length or a riser (no length in plan) gives no section: it goes back to the
  // drawing as it was read, and the axes that stay are numbered again.
  std::vector<std::unique_ptr<EntityData>> kept;
  std::vector<std::int32_t> renumbered(used.size(), -1);
  LeftOutEntities leftOut;
  for (std::int32_t i = 0; i < AxisEntities.GetSize(); ++i) {
    const EntityData* axis = AxisEntities.GetAt(i);
    if (!used[static_cast<std::size_t>(i)]) {
      leftOut.Add(axis->GetChain());
      if (Route.Host->EntMake != nullptr) Route.Host->EntMake(axis->GetChain(), 0);
      continue;
    }
    renumbered[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(kept.size());
    kept.push_back(std::make_unique<EntityData>(axis->GetChain(), true));
  }
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kAxesWithoutSection, MB_ICONWARNING,
                 leftOut.Names().c_str());
  AxisEntities.RemoveAll();
  for (std::unique_ptr<EntityData>& axis : kept) AxisEntities.Add(std::move(axis));
  for (std::int32_t& axis : SectionAxes) {
    if (axis >= 0) axis = renumbered[static_cast<std::size_t>(axis)];
  }
}

const EntityData* CQorRouteV::AxisOfSection(std::int32_t index) const {
  if (SectionAxes.empty()) return AxisEntities.GetAt(index);
  if (index < 0 || static_cast<std::size_t>(index) >= SectionAxes.size()) return nullptr;
  return AxisEntities.GetAt(SectionAxes[static_cast<std::size_t>(index)]);
}

int CQorRouteV::PickSourceEntities() {
  Route.SourceEntities.clear();
  if (Route.Host == nullptr || Route.Host->EntNext == nullptr) return 1;
  LeftOutEntities leftOut;
  for (const resbuf_16* chain = Route.Host->EntNext(1); chain != nullptr; chain = Route.Host->EntNext(0)) {
    const resbuf_16* typeNode = TypeNode(chain);
    const std::string type = TypeText(typeNode);
    if (IsShownSurroundingKind(type)) {
      Route.SourceEntities.push_back(CopyChain(chain->next));
    } else if (IsCurveKind(type)) {
      leftOut.Add(typeNode);
    }
  }
  if (!leftOut.empty()) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, kSurroundingsLeftOutMessage, MB_ICONWARNING,
                   leftOut.Names().c_str());
  }
  return 1;
}

int CQorRouteV::PickRoomOutline() {
  // Without the module that measures it no outline is asked for: the user is told why, and the dialog comes back.
  auto area = PointsModule != nullptr
                  ? reinterpret_cast<GetPointsAreaFn>(GetProcAddress(PointsModule, "getPointsArea"))
                  : nullptr;
  if (area == nullptr) {
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    const UINT why = PointsModule == nullptr ? kNoPointsModule : kNoPointsArea;
    ShowResMessage(app != nullptr ? app->HostWindow : nullptr, why, MB_ICONERROR, kPointsModuleName);
    return 3;
  }
  if (Route.Host == nullptr || Route.Host->GetPoint == nullptr) return 0;
  AcGePoint2dArray outline;
  double point[3] = {};
  double base[3] = {};
  if (Route.Host->GetPoint(nullptr, LoadResString(kFirstOutlinePoint), point) != kHostOk) return 0;
  outline.emplace_back(point[0], point[1]);
  for (int i = 0; i < 2; ++i) {
    std::copy(point, point + 3, base);
    if (Route.Host->GetPoint(base, LoadResString(kNextOutlinePoint), point) != kHostOk) return 0;
    outline.emplace_back(point[0], point[1]);
  }
  for (;;) {
    std::copy(point, point + 3, base);
    const int answer = Route.Host->GetPoint(base, LoadResString(kMoreOutlinePoints), point);
    if (answer == kHostCancel) return 3;
    if (answer != kHostOk) break;
    outline.emplace_back(point[0], point[1]);
  }
  const double perMetre = static_cast<double>(Route.UnitsPerMetre());
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", area(outline) / perMetre / perMetre);
  LastRoomA = text;
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("LAST_ROOMA", text));
  return 1;
}

int CQorRouteV::PickRoomHeight() {
  if (Route.Host == nullptr || Route.Host->GetPoint == nullptr) return 3;
  double floor[3] = {};
  double ceiling[3] = {};
  if (Route.Host->GetPoint(nullptr, LoadResString(kFloorPoint), floor) != kHostOk) return 3;
  if (Route.Host->GetPoint(floor, LoadResString(kCeilingPoint), ceiling) != kHostOk) return 3;
  const double distance =
      std::sqrt((ceiling[0] - floor[0]) * (ceiling[0] - floor[0]) + (ceiling[1] - floor[1]) * (ceiling[1] - floor[1]) +
                (ceiling[2] - floor[2]) * (ceiling[2] - floor[2]));
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", distance / static_cast<double>(Route.UnitsPerMetre()));
  LastRoomH = text;
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("LAST_ROOMH", text));
  return 2;
}
