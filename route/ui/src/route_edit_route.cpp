// The route editor's route: the sections made from the route's axes as read, the route stage that derives the rest
// from them, and the window side the route's calculations reach.
#include <string>
#include <vector>

#include "route/geometry_conversions.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_axis.h"
#include "route/route_dialog_values.h"
#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_scene_entity.h"
#include "route/route_segment.h"
#include "route/section_sketches.h"

namespace {

// The markers the route model keeps its positions' state in: a pick point (size 15, kind 501) for a fitting
// position, a line across its duct for a connection position.
constexpr double kMarkerSize = 15.0;
constexpr std::int32_t kMarkerKind = 501;
constexpr int kMarkerColour = 2;
constexpr int kObjectColour = 1;

std::vector<Point3D> ToScenePoints(const std::vector<AcGePoint3d>& points) {
  std::vector<Point3D> scene;
  scene.reserve(points.size());
  for (const AcGePoint3d& point : points) scene.push_back(ToPoint3d(point));
  return scene;
}

// Whether the axis's item data gives its section an air input of its own (a flow method from 0 to 3).
bool HasAirInput(const resbuf_16* axis) {
  std::string method;
  if (XdataGetValue(axis, "_QBY", method) != 1) return false;
  const long long value = qor::route::TextToInt(method);
  return value >= RouteAirData::kRoom && value <= RouteAirData::kOwnFlow;
}

}  // namespace

bool CRouteEditDlg::BuildSections() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  const HWND owner = app != nullptr ? app->HostWindow : nullptr;
  const AcGeTol& tolerance = Route.Context().PointTolerance;
  std::vector<AcGePoint3d> points;
  std::vector<std::vector<AcGePoint3d>> axisSegments;
  bool airInput = false;
  for (int i = 0; i < axisEntities.GetSize(); ++i) {
    const resbuf_16* chain = axisEntities.GetAt(i)->GetChain();
    const std::size_t first = points.size();
    ReadAxisPoints(chain, points, tolerance);
    axisSegments.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
    airInput = airInput || HasAirInput(chain);
    if (i == 0) {
      for (const resbuf_16* node = chain; node != nullptr && node->code != 1001; node = node->next) {
        if (node->code == 8 && node->value.text != nullptr) axisLayer = node->value.text;
      }
    }
  }
  std::vector<AcGePoint3d> problemPairs;
  std::vector<AcGePoint3d> problemJunctions;
  const std::int32_t count = static_cast<std::int32_t>(points.size() / 2);
  if (count == 0 || SplitAxesAtIntersections(points, problemPairs, problemJunctions, false, tolerance) == 0) {
    ShowResMessage(owner, kSectionsUnusable, MB_ICONERROR);
    return false;
  }
  sectionAxes = SectionAxesByPlace(points, axisSegments, tolerance.equalPoint());

  // The route's values as the route dialog remembers them (the extra losses, the label options), then those its
  // axes keep (the air state, each section's values).
  Route.KindIsV = app == nullptr || app->KindIsV;
  Route.DimensionsOnly = !Route.KindIsV || !airInput;
  LoadRememberedValues(Route, Route.KindIsV, Route.DimensionsOnly, drawingScale);
  if (app != nullptr) {
    std::vector<std::string> notes;
    const std::string missing = Route.LoadStandardSizes(app->RouteIniPath, app->DefaultsPath, &notes);
    if (!notes.empty()) {
      std::string text;
      for (const std::string& note : notes) text += "\n" + note;
      ShowResMessage(owner, kSizeListsUnusable, MB_ICONWARNING, text.c_str());
    }
    if (!missing.empty()) {
      ShowResMessage(owner, kSizeListsMissing, MB_ICONERROR, missing.c_str());
      return false;
    }
  }
  const std::vector<Point3D> scene = ToScenePoints(points);
  for (std::int32_t i = 0; i < count; ++i) {
    RouteSegment& section = Route.Sections.Emplace(&Route, i, nullptr);
    const std::int32_t axis = sectionAxes[static_cast<std::size_t>(i)];
    if (axis >= 0) section.ReadFrom = axisEntities.GetAt(axis)->GetChain();
    SketchSection(preview, section, scene[2 * static_cast<std::size_t>(i)], scene[2 * static_cast<std::size_t>(i) + 1],
                  RouteSegment::kColourNormal, unitsPerMetre);
  }
  Route.ObjectKeyCounter = count + 1;
  Route.Quiet = true;
  const bool checked =
      Route.CheckRouteGeometry(true) != 0 && !Route.RouteInvalid && Route.CheckSegments() != 0;
  Route.Quiet = false;
  if (!checked) {
    ShowResMessage(owner, kSectionsUnusable, MB_ICONERROR);
    return false;
  }
  // Each section's air records where the route's ends and inputs put them, then its values as its axis keeps them;
  // the flows carried along the route to its ends.
  for (std::int32_t k = 0; k < count; ++k) Route.PlaceAirRecords(*Route.Sections.GetAt(k));
  for (std::int32_t k = count - 1; k >= 0; --k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    section.ReadXdata(section.DrawingEntity());
    // A section's own input gives its flow as the route worked it out: the flow stored beside it is written whole
    // (112.5 m3/h as 112), which read back would change every figure that follows from it.
    if (const std::int32_t method = section.Air->FlowMethod;
        method >= RouteAirData::kRoom && method <= RouteAirData::kOwnFlow) {
      section.Air->ComputeFlow(method);
    }
    const RouteSegmentArray& upstream = Route.SystemIndex == 1 ? section.Next : section.Previous;
    if (section.Air->FlowMethod == RouteAirData::kContinued && upstream.IsEmpty()) {
      section.Air->ComputeFlow(RouteAirData::kOwnFlow);
    }
  }
  // The flows the inputs give carried on along the route, as the route dialog carries a flow given, so that a
  // section that carries them has their sum, not the whole number stored beside it; then the route's ends.
  for (std::int32_t k = 0; k < count; ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    const std::int32_t method = section.Air->FlowMethod;
    if (method >= RouteAirData::kRoom && method <= RouteAirData::kOwnFlow) section.PropagateFlow(Route.SystemIndex);
  }
  for (std::int32_t k = 0; k < count; ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    if (section.Terminal) section.PropagateFlow(Route.SystemIndex);
  }
  Route.RouteChanged();
  Route.UpdateRouteValues();
  return true;
}

RouteStage CRouteEditDlg::Stage() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  maker.Wizard = app != nullptr ? &app->PartWizard : nullptr;
  return RouteStage(Route, recordset, &maker);
}

std::vector<bool> CRouteEditDlg::Derive() {
  RouteStage stage = Stage();
  const RouteStage::Derived derived = stage.Derive(choices, true);
  missingStraightDucts = stage.MissingStraightDucts;
  valuesRefused = derived.sectionsRefusingValues;
  return derived.sectionsLosingParts;
}

std::int32_t CRouteEditDlg::RecalcSection(RouteSegment& segment, bool) {
  Route.PropagateSegmentDims(segment);
  return 1;
}

void CRouteEditDlg::ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  ShowResMessage(m_hWnd != nullptr ? m_hWnd : app != nullptr ? app->HostWindow : nullptr, id, type, argument);
}

RoutePreviewEntity* CRouteEditDlg::AddPositionMarker(const Point3D& point) {
  return preview.KeepSketch(
      RouteSceneEntity::PickPointSketch{point, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), kMarkerSize,
                                        kMarkerKind},
      kMarkerColour);
}

RoutePreviewEntity* CRouteEditDlg::AddConnectionMarker(const RouteObject& object) {
  Vector3D across(-object.Direction.y, object.Direction.x, 0.0);
  if (across.Length() > 0.0) across.Normalize();
  const bool rectangular = object.Dimensions->PipeType == RouteDimensions::kRectangular;
  const double size = qor::route::TextToDouble(rectangular ? object.GetWidthText() : object.GetDiameterText());
  const double half = size * unitsPerMetre * 0.001 / 2.0;
  const Point3D& at = object.StartPoint;
  return preview.KeepSketch(RouteSceneEntity::LineSketch{Point3D(at.x - across.x * half, at.y - across.y * half, at.z),
                                                         Point3D(at.x + across.x * half, at.y + across.y * half, at.z)},
                            kObjectColour);
}
