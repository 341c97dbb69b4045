// The route dialog's preview: the sections with their markers and arrows, the air terminals, the route objects and
// parts after a pick, the source entities; the problem indicators, the route check and what the settings load does
// to a read route and to a pending pick.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>

#include "route/route_dialog.h"
#include "host_api/resbuf.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_scene_entity.h"
#include "route/section_sketches.h"
#include "route/route_segment.h"
#include "scene/gl_arrow.h"
#include "scene/gl_line.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"

namespace {

constexpr double kMarkerSize = 15.0;
constexpr double kSizeMarked = 20.0;
constexpr double kSizeTolerance = 1e-4;
// Route objects drawn after a pick lie above the route, at this level.
constexpr double kObjectLevel = 2.0;
constexpr double kObjectLineWidth = 5.0;
constexpr float kConvertedLineWidth = 3.0f;
constexpr float kPartLineWidth = 1.0f;
constexpr int kObjectColour = 1;
constexpr int kTextColour = 7;
constexpr int kPartColour = 7;
constexpr int kSourceName = 10000;
constexpr std::int32_t kBaseColour = 9;
// Terminal colours: an air input still to give, one given (or read from the drawing), an end where the route goes
// on.
constexpr std::int32_t kTerminalOpen = 2;
constexpr std::int32_t kTerminalGiven = 3;
constexpr std::int32_t kTerminalContinued = 4;
// The controls that stay usable on a route with a problem.
constexpr int kUsableWithProblem[] = {CQorRouteV::kReverse, CQorRouteV::kCheckRoute, IDCANCEL, IDHELP};

// A quarter turn in the XY plane: (1, 0, 0) turned left gives (0, 1, 0), turned right (0, -1, 0).
// Any z part is dropped, so the length is kept just for vectors lying in the plan.
Vector3D TurnedInPlan(const Vector3D& v, bool left) {
  return left ? Vector3D(-v.y, v.x, 0.0) : Vector3D(v.y, -v.x, 0.0);
}

// A vector of zero length comes back as the X axis instead of dividing by zero, so callers always
// get a usable direction.
Vector3D Unit(const Vector3D& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0 ? Vector3D(v.x / length, v.y / length, v.z / length) : Vector3D(1.0, 0.0, 0.0);
}

// Empty or non-numeric text counts as 0, so two sections without a size compare as equal in
// MarkSizeChange.
double Number(const std::string& text) { return std::atof(text.c_str()); }

}  // namespace

// ---- Sections ---------------------------------------------------------------------------------------------------

void CQorRouteV::BuildPreviewEntities(const std::vector<Point3D>& points, bool edit) {
  // After a pick the sections already exist and are drawn again from their own axes, with points
  // left unread. Otherwise one section is created for each pair of points; an odd last point is
  // ignored, so 5 points make 2 sections.
  const bool pick = PickMode != 0;
  const std::int32_t count = pick ? Route.Sections.GetSize() : static_cast<std::int32_t>(points.size() / 2);
  // Each section shows itself through five entities and its air record through two; one at an end of the route
  // has a terminal of two more.
  Preview.ReserveAdapters(9 * static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) {
    const EntityData* axis = edit ? AxisOfSection(i) : nullptr;
    if (pick) {
      RouteSegment& segment = *Route.Sections.GetAt(i);
      Point3D start, end;
      segment.CurrentAxis(start, end);
      // The section gets a chain of its own here, while a newly read section below just points
      // into the chain of the axis entity.
      if (axis != nullptr) segment.EntityChain = CopyChain(axis->GetChain());
      MakeSectionEntities(segment, start, end);
      continue;
    }
    // The section reads its item data from the axis entity the dialog keeps (no copy of each axis).
    RouteSegment& segment = Route.Sections.Emplace(&Route, i, nullptr);
    if (axis != nullptr) segment.ReadFrom = axis->GetChain();
    MakeSectionEntities(segment, points[2 * i], points[2 * i + 1]);
  }
  // The preview names sections 1 to the section count; route objects come after them.
  if (!pick) Route.ObjectKeyCounter = Route.Sections.GetSize() + 1;
}

// The selection is matched by the section's Index, counted from 0, not by its preview name, which
// is one higher.
void CQorRouteV::MakeSectionEntities(RouteSegment& segment, const Point3D& start, const Point3D& end) {
  const bool selected = std::find(SelectedSections.begin(), SelectedSections.end(), segment.Index) !=
                        SelectedSections.end();
  const std::int32_t colour = selected ? RouteSegment::kColourSelected : RouteSegment::kColourNormal;
  if (selected) Route.NoteShownSelected(segment.Index);
  SketchSection(Preview, segment, start, end, colour, Route.UnitsPerMetre());
}

// Sets the label size of a section by comparing it with the one before it. A first section, or one
// whose neighbour has another duct type, keeps the label size it had, since their sizes can't be
// compared.
void CQorRouteV::MarkSizeChange(std::int32_t index) {
  RouteSegment* segment = Route.Sections.GetAt(index);
  if (segment == nullptr || segment->Previous.IsEmpty()) return;
  const RouteSegment* previous = segment->FindPrevious();
  if (previous == nullptr || previous->Dimensions->PipeType != segment->Dimensions->PipeType) return;
  // Sizes are held as text and compared as numbers, so "200" and "200.0" count as the same size.
  const auto same = [](const std::string& a, const std::string& b) {
    return std::fabs(Number(a) - Number(b)) < kSizeTolerance;
  };
  constexpr int kChosen = 1;
  const bool equal = segment->Dimensions->PipeType == RouteDimensions::kRectangular
                         ? same(segment->GetWidth(kChosen), previous->GetWidth(kChosen)) &&
                               same(segment->GetHeight(kChosen), previous->GetHeight(kChosen))
                         : same(segment->GetDiameter(kChosen), previous->GetDiameter(kChosen));
  segment->SetLabelSize(equal ? 0.0 : kSizeMarked);
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

void CQorRouteV::PrepareTextStyle() {
  // Without a scene the style and label height stay as they were. The first call adds the font and
  // takes TextHeight as it is; later calls reuse style 0 and work out the height from that style,
  // so fonts don't pile up with each redraw.
  if (!Preview.HasScene()) return;
  if (Preview.GetTextStyleCount() == 0) {
    LabelHeight = TextHeight;
    TextStyle = Preview.AddFont(LabelHeight, "Arial");
  } else {
    TextStyle = 0;
    LabelHeight = PreviewViewWnd::CapitalHeight(*Preview.GetTextStyle(0), TextHeight);
  }
}

// Draws the whole preview anew. The order matters: the scene is emptied first, then come source
// entities, sections with terminals, and last the objects and parts, which are drawn just after a
// pick on a valid route.
void CQorRouteV::DrawPreview() {
  const bool pick = PickMode != 0;
  PrepareTextStyle();
  if (const std::optional<int> scheme = ReadPreviewScheme()) Preview.SetBackgroundScheme(*scheme, false);
  Preview.ClearScene();
  Preview.LineWidth = kConvertedLineWidth;

  // RecolourSourceEntities pairs these two lists by index, so they are emptied together; clearing
  // one alone would match entities with colours from an earlier draw.
  SourcePreview.clear();
  Route.SourceColours.clear();
  Route.ShowSourceEntities();

  if (pick) BuildPreviewEntities({}, false);
  // -1 means no section is chosen yet. DrawTerminals then picks the first section that nothing
  // feeds, so this reset must come before the loop below.
  if (!pick) CurrentSection = -1;
  // The preview holds all it draws back until it is looked at (HoldBackUntilLookedAt): then the sections' entities
  // go into the scene together.
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& segment = *Route.Sections.GetAt(k);
    DrawSection(segment, k + 1);
    if (Route.KindIsV && !Route.RouteInvalid) DrawTerminals(segment, k + 1);
  }
  // An invalid route gets no terminals, so nothing in the loop could have chosen a current
  // section; the first one is taken.
  if (Route.RouteInvalid) CurrentSection = 0;

  if (!Route.RouteInvalid && pick) {
    DrawObjectsAndParts();
    for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) MarkSizeChange(k);
  }
  if (!pick) {
    // Outside a pick the selection is reduced to the current section, dropping whatever was
    // selected before.
    SelectedSections.clear();
    if (CurrentSection >= 0) SelectedSections.push_back(CurrentSection);
  }
  Preview.SetPickRange(static_cast<std::uint32_t>(Route.Sections.GetSize()), false);
  // The callback holds this dialog's pointer, so the preview must not call it once the dialog is
  // gone.
  Preview.DescribeName = [this](std::int32_t name) { return DescribePreviewName(name); };
  Preview.ZoomExtents(true, 1.25);
}

// Turns a preview name into words by its range: 1 to the section count is a section, from
// kFirstPartKey on a part, and what remains is looked up as a fitting position. A name found
// nowhere gives an empty string.
std::string CQorRouteV::DescribePreviewName(std::int32_t name) {
  // Indexed by TypeCode. The first entry is blank because code 0 gets its own wording below, and
  // codes above 9 are shown as a number, such as "node 12".
  static const char* const kNodeKinds[] = {"",          "tee",   "open end",         "straight joint",
                                           "bend",      "cross", "45 degree branch", "30 degree branch",
                                           "15 degree branch", "split"};
  // The standard size (variant 1) where the route has one, else the size worked out (variant 0).
  const auto sizeOf = [](const RouteDimensions& dimensions) {
    // The choice is made for each measure separately, so a standard width may stand beside a
    // worked out height.
    const auto either = [](const std::string& standard, const std::string& worked) {
      return standard.empty() ? worked : standard;
    };
    const std::string width = either(dimensions.GetWidth(1), dimensions.GetWidth(0));
    const std::string height = either(dimensions.GetHeight(1), dimensions.GetHeight(0));
    const std::string diameter = either(dimensions.GetDiameter(1), dimensions.GetDiameter(0));
    // A section without a duct type is sized in no family.
    if (dimensions.PipeType < 0) return std::string("no type");
    // Type 2 is written as width by height, such as "400x200"; other types as a diameter, such as
    // "d 160".
    if (dimensions.PipeType == 2) return width.empty() ? std::string("no size") : width + "x" + height;
    return diameter.empty() ? std::string("no size") : "d " + diameter;
  };
  if (name >= 1 && name <= Route.Sections.GetSize()) {
    const RouteSegment& section = *Route.Sections.GetAt(name - 1);
    std::string words = "section " + std::to_string(name);
    // The drawing entity it was read from, by handle, as a pick step names it.
    for (const resbuf_16* node = section.DrawingEntity(); node != nullptr; node = node->next) {
      // Group code 5 holds the entity handle. The null test is needed because the text is appended
      // to a string.
      if (node->code == 5 && node->value.text != nullptr) {
        words += std::string(" (entity ") + node->value.text + ")";
        break;
      }
    }
    words += ": " + sizeOf(*section.Dimensions);
    // A section without an air record counts as having no flow, and a flow of zero is left out of
    // the words. %g drops trailing zeros, so 250.0 reads "250".
    if (const double flow = section.Air ? section.Air->Flow() : 0.0; flow > 0.0) {
      char text[32];
      std::snprintf(text, sizeof text, ", %g%s", flow, Route.KindIsV ? " m3/h" : "");
      words += text;
    }
    return words;
  }
  if (name >= kFirstPartKey) {
    const RouteObject* part = FindRouteObject(name, &Route.ObjectLists.Parts);
    // The cast of a null pointer is null too, so the one test below covers both a missing key and
    // an object of another class.
    const auto* placed = dynamic_cast<const RoutePart*>(part);
    if (placed == nullptr) return {};
    return "part " + placed->ItemId + " on section " + std::to_string(placed->SegmentIndex + 1);
  }
  const RouteObject* position = FindRouteObject(name, &Route.ObjectLists.Objects);
  if (position == nullptr) return {};
  const std::int32_t kind = position->TypeCode;
  const std::string what = kind >= 1 && kind <= 9 ? kNodeKinds[kind]
                           : kind == 0              ? "node no fitting joins"
                                                    : "node " + std::to_string(kind);
  return "fitting position: " + what + " at the " + (position->Side == 1 ? "start" : "end") + " of section " +
         std::to_string(position->SegmentIndex + 1);
}

void CQorRouteV::DrawSection(RouteSegment& segment, std::int32_t name) {
  // Sections that have no entities yet get them here from the stored axis; those built by
  // BuildPreviewEntities skip this.
  if (segment.AxisLine == nullptr) MakeSectionEntities(segment, segment.AxisStart, segment.AxisEnd);
  Preview.ReturnToScene(segment.AxisLine, true, name);
  Preview.ReturnToScene(segment.PickPoint, true, name);
  // On an invalid route just the axis line and the pick point are shown, without label or markers.
  if (!Route.RouteInvalid) {
    Preview.ReturnToScene(segment.LabelPoint, true, name);
    Preview.ReturnToScene(segment.MarkerLeft, false, 0);
    Preview.ReturnToScene(segment.MarkerRight, false, 0);
  }
  Point3D start, end;
  segment.CurrentAxis(start, end);
  // The stored axis and the node points are both brought to the current axis, so later code
  // reading either finds the same ends.
  segment.AxisStart = segment.StartNode = start;
  segment.AxisEnd = segment.EndNode = end;
}

// Puts a terminal where the air enters the section and, if no section follows, a second one at the
// other end. With SystemIndex 0 the first sits at the start with side 1 and the second at the end
// with side 0; otherwise they are swapped.
void CQorRouteV::DrawTerminals(RouteSegment& segment, std::int32_t name) {
  const bool pick = PickMode != 0;
  const bool hidden = (Route.DimensionsOnly && !pick) || !(Route.ObjectLists.Objects.GetCount() == 0);
  const bool towardEnd = Route.SystemIndex == 0;
  const std::int32_t flowSide = towardEnd ? 1 : 0;

  // One terminal: its marker and its label at the end, the record taking them.
  const auto show = [&](RouteAirData& air, const Point3D& at, std::int32_t colour, std::int32_t side) {
    // The colour also carries meaning: a continued end sets the flow method in the record. This
    // must precede the next test, which then leaves such an end in its own colour.
    if (colour == kTerminalContinued) air.FlowMethod = RouteAirData::kContinued;
    if (pick && air.FlowMethod != RouteAirData::kContinued && air.FlowMethod != RouteAirData::kNoMethod) {
      colour = kTerminalGiven;
    }
    const RouteSceneEntity::PickPointSketch marker{at, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 1.0, 0.0), kMarkerSize,
                                                   kTerminalPoint};
    air.Entity = Preview.AddSketch(marker, colour, name, hidden);
    air.Key = name;
    air.SegmentIndex = name - 1;
    air.StartPoint = at;
    air.Side = side;
    char flow[40] = {};
    // The text stays empty unless a pick is pending and the flow is above zero, but the label is
    // made regardless. A flow of 249.6 shows as "250m3/h".
    if (pick && air.Flow() > 0.0) std::snprintf(flow, sizeof flow, "%.0fm3/h", air.Flow());
    const Point3D labelAt(at.x - LabelHeight / 2.0, at.y + LabelHeight / 2.0, at.z);
    air.FlowLabel =
        Preview.AddSketch(RouteSceneEntity::TextSketch{flow, labelAt, LabelHeight, 0.0, TextStyle}, kTextColour, 0,
                          false);
  };

  Point3D start, end;
  segment.CurrentAxis(start, end);
  const RouteSegmentArray& before = towardEnd ? segment.Previous : segment.Next;
  const RouteSegmentArray& after = towardEnd ? segment.Next : segment.Previous;
  const std::int32_t colour = !before.IsEmpty() ? kTerminalContinued : EditMode ? kTerminalGiven : kTerminalOpen;
  show(*segment.Air.Get(), towardEnd ? start : end, colour, flowSide);
  if (!pick) {
    segment.Air.AdoptInto(Route.ObjectLists.AirData);
    // Only the first section without a neighbour before it becomes current and takes the flow
    // method of the page; sections after it are shown in the normal colour.
    if (colour == kTerminalContinued || CurrentSection >= 0) {
      segment.SetColor(RouteSegment::kColourNormal);
    } else {
      CurrentSection = segment.Index;
      segment.Air->FlowMethod = PageFlowMethod;
      segment.SetColor(RouteSegment::kColourSelected);
    }
  }

  if (!after.IsEmpty()) return;
  if (!segment.Terminal) {
    // During a pick no terminal is added to a section that has none; the existing ones are just
    // drawn again.
    if (pick) return;
    segment.Terminal.Reset(std::make_unique<RouteAirData>());
  }
  show(*segment.Terminal.Get(), towardEnd ? end : start, kTerminalContinued, 1 - flowSide);
  if (!pick) segment.Terminal.AdoptInto(Route.ObjectLists.AirData);
}

void CQorRouteV::DrawObjectsAndParts() {
  for (NodeList* node = Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object == nullptr) continue;
    Point3D at = object->StartPoint;
    at.z = kObjectLevel;
    // Objects described as "x" are drawn as a point marker, the others as a line across the route.
    if (object->Description == "x") {
      object->Entity = Preview.RouteEntity(
          Preview.AddSelectPoint(at, kObjectColour, static_cast<int>(kMarkerSize), object->Key, kTerminalPoint, false));
      continue;
    }
    object->Entity = DrawConnectionMarker(*object);
  }
  Preview.LineWidth = kPartLineWidth;
  for (NodeList* node = Route.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part == nullptr || part->DefinitionChain == nullptr) continue;
    // RebuildPreview walks this list to hide entities, so entries from an earlier draw must not
    // stay in it.
    part->Entities.clear();
    Preview.AddEntitiesMirrored(*part, part->DefinitionChain.get(), part->Key, kPartColour);
  }
}

RoutePreviewEntity* CQorRouteV::AddConnectionMarker(const RouteObject& object) {
  return Preview.GetScene() != nullptr ? DrawConnectionMarker(object) : nullptr;
}

void CQorRouteV::ShowPart(RoutePart& part) {
  Preview.LineWidth = kPartLineWidth;
  if (Preview.GetScene() != nullptr) {
    Preview.AddEntitiesMirrored(part, part.DefinitionChain.get(), part.Key, kPartColour);
  }
}

void CQorRouteV::Repaint() { RepaintPreview(); }

RoutePreviewEntity* CQorRouteV::DrawConnectionMarker(const RouteObject& object) {
  Point3D at = object.StartPoint;
  at.z = kObjectLevel;
  const bool rectangular = object.Dimensions->PipeType == RouteDimensions::kRectangular;
  const double size = Number(rectangular ? object.GetWidthText() : object.GetDiameterText());
  // The line reaches two thirds of the size to each side. A size of 300 at 1000 units per metre
  // gives 300 * 1000 * 0.001 * 2 / 3 = 200, so the line is 400 long and stands out beyond the
  // duct.
  const double half = size * Route.UnitsPerMetre() * 0.001 * 2.0 / 3.0;
  const Vector3D across = TurnedInPlan(Unit(object.Direction), true);
  // The width is put back after the line, so the wide stroke doesn't carry over to what is drawn
  // next.
  const float width = Preview.LineWidth;
  Preview.LineWidth = static_cast<float>(kObjectLineWidth);
  GLEntity* line = nullptr;
  Preview.AddLine(line, Point3D(at.x - across.x * half, at.y - across.y * half, at.z),
                  Point3D(at.x + across.x * half, at.y + across.y * half, at.z), Matrix4x4::Identity, kObjectColour,
                  object.Key);
  Preview.LineWidth = width;
  return Preview.RouteEntity(line);
}

// The old entities are hidden first, through the pointers kept from the last draw, because
// DrawPreview clears the scene and sets new ones. Without a scene only the hiding and the repaint
// take place.
void CQorRouteV::RebuildPreview() {
  for (NodeList* list : {&Route.ObjectLists.Parts, &Route.ObjectLists.Objects}) {
    for (NodeList* node = list->GetHead(); node != nullptr; node = node->GetNext()) {
      auto* object = dynamic_cast<RouteObject*>(node);
      if (object == nullptr) continue;
      if (object->Entity != nullptr) object->Entity->SetHidden(true);
      if (auto* part = dynamic_cast<RoutePart*>(object)) {
        for (RoutePreviewEntity* entity : part->Entities) entity->SetHidden(true);
      }
    }
  }
  if (Preview.HasScene()) DrawPreview();
  RepaintPreview();
}

// ---- Source entities --------------------------------------------------------------------------------------------

std::int32_t CQorRouteV::AddSourceEntity(const resbuf_16* chain, std::int32_t colour, double lineWidth) {
  if (!Preview.HasScene()) return 0;
  const float width = Preview.LineWidth;
  Preview.LineWidth = static_cast<float>(lineWidth);
  std::vector<GLEntity*> made;
  // The loop has no step of its own: AddEntity moves position along the chain, and one chain may
  // yield several entities.
  for (const resbuf_16* position = chain; position != nullptr;) Preview.AddEntity(position, kSourceName, made);
  Preview.LineWidth = width;
  for (GLEntity* entity : made) {
    RoutePreviewEntity* view = Preview.RouteEntity(entity);
    view->SetColor(colour);
    SourcePreview.push_back(view);
  }
  return static_cast<std::int32_t>(made.size());
}

void CQorRouteV::RecolourSourceEntities() {
  // The shorter list sets the limit, so entities without a recorded colour keep the one they have.
  for (std::size_t k = 0; k < SourcePreview.size() && k < Route.SourceColours.size(); ++k) {
    SourcePreview[k]->SetColor(Route.BaseColor ? kBaseColour : Route.SourceColours[k]);
  }
  RepaintPreview();
}

// ---- Problem indicators, the route check, a read route and a pending pick ---------------------------------------

void CQorRouteV::ShowProblemIndicators() {
  for (int id : {kReverse, kCheckRoute}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(Route.RouteInvalid ? SW_SHOW : SW_HIDE);
  }
}

void CQorRouteV::EnableFromApply(bool enable) {
  // Walks the sibling windows from the apply control onward; controls placed before it in the
  // window order are not touched.
  for (CWnd* control = GetDlgItem(kApplyToSelection); control != nullptr; control = control->GetNextWindow()) {
    control->EnableWindow(enable ? TRUE : FALSE);
  }
  if (enable) return;
  // These come after the loop because it has just disabled them along with the rest.
  for (int id : kUsableWithProblem) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
  }
}

void CQorRouteV::OnCheckRoute() {
  // The flag is cleared first so that after the geometry check it tells the result of this run,
  // not of an earlier one. The settings are loaded only if the route is valid and CheckSegments
  // returns something other than 0.
  Route.RouteInvalid = false;
  Route.CheckRouteGeometry(true);
  if (Route.RouteInvalid) return;
  if (Route.CheckSegments() != 0) LoadSettings();
}

void CQorRouteV::RereadSections() {
  if (!EditMode) return;
  // Runs from the last section to the first, so the first section is the last one handed to
  // SectionToPage.
  for (std::int32_t k = Route.Sections.GetSize() - 1; k >= 0; --k) {
    RouteSegment& segment = *Route.Sections.GetAt(k);
    segment.SetPipeType(CurrentItemType);
    segment.ReadXdata(segment.DrawingEntity());
    const RouteSegmentArray& upstream = Route.SystemIndex == 1 ? segment.Next : segment.Previous;
    // A continued flow comes from the section upstream. Where there is none, the section is
    // switched to its own flow before it goes to the page.
    if (segment.Air->FlowMethod == RouteAirData::kContinued && upstream.IsEmpty()) {
      segment.Air->ComputeFlow(RouteAirData::kOwnFlow);
    }
    SectionToPage(segment);
  }
}

