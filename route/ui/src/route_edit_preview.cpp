// The route editor's preview: the underlay drawn once, and the route as the stage derived it (its parts, and three
// pickable lines along each section's ducts), drawn again after every change.
#include <cmath>
#include <optional>
#include <string>

#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "scene/gl_entity.h"

namespace {

constexpr float kPartLineWidth = 1.0f;

// The size across the section's ducts (drawing units): a rectangular section's width, another's diameter.
double SizeAcross(const RouteSegment& section, double unitsPerMetre) {
  const bool rectangular = section.Dimensions->PipeType == RouteDimensions::kRectangular;
  const std::string& size =
      rectangular ? section.GetWidth(RouteSegment::kEffective) : section.GetDiameter(RouteSegment::kEffective);
  return qor::route::TextToDouble(size) * unitsPerMetre * 0.001;
}

}  // namespace

void CRouteEditDlg::BuildPreview() {
  if (const std::optional<int> scheme = ReadPreviewScheme()) preview.SetBackgroundScheme(*scheme, false);
  scheme_ = preview.GetBackgroundScheme();
  DrawUnderlay();
  // The section of the first straight duct is picked, as the editor opens.
  selection.clear();
  currentSection = -1;
  for (NodeList* node = Route.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* duct = dynamic_cast<const RoutePart*>(node);
    if (duct == nullptr || !duct->MadeByStage || duct->TypeCode != RouteDesign::kStraightDuct ||
        duct->SegmentIndex < 0) {
      continue;
    }
    currentSection = duct->SegmentIndex;
    selection = {currentSection};
    break;
  }
  ShowDerivedRoute();
  preview.SetPickRange(static_cast<std::uint32_t>(3 * Route.Sections.GetSize() + 1), true);
  preview.ZoomExtents(true, 1.25);
}

void CRouteEditDlg::ShowDerivedRoute() {
  for (RoutePreviewEntity* entity : shownParts) entity->Suppress(true);
  shownParts.clear();
  for (const auto& lines : sectionLines) {
    for (RoutePreviewEntity* line : lines) {
      if (line != nullptr) line->Suppress(true);
    }
  }
  sectionLines.clear();
  if (!preview.HasScene()) return;

  preview.LineWidth = kPartLineWidth;
  int name = kPartKeyBase;
  for (NodeList* node = Route.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* part = dynamic_cast<RoutePart*>(node);
    if (part == nullptr || part->DefinitionChain == nullptr) continue;
    part->Entities.clear();
    preview.AddEntitiesMirrored(*part, part->DefinitionChain.get(), name++, kNotPicked);
    shownParts.insert(shownParts.end(), part->Entities.begin(), part->Entities.end());
  }
  // Each section's lines along its ducts: the first edge (to the left of its direction), the second edge and its
  // centre line, from its start to its end as the parts moved it.
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment& section = *Route.Sections.GetAt(k);
    Point3D start, end;
    section.CurrentAxis(start, end);
    Vector3D centre;
    section.AxisOffset(centre, unitsPerMetre);
    Vector3D along(end.x - start.x, end.y - start.y, 0.0);
    if (along.Length() > 0.0) along.Normalize();
    const double half = SizeAcross(section, unitsPerMetre) / 2.0;
    const Vector3D left(-along.y * half, along.x * half, 0.0);
    const auto line = [&](const Vector3D& offset, int index) {
      GLEntity* entity = nullptr;
      preview.AddLine(entity, Point3D(start.x + offset.x, start.y + offset.y, 0.0),
                      Point3D(end.x + offset.x, end.y + offset.y, 0.0), Matrix4x4(), kNotPicked, 3 * k + 1 + index);
      return entity != nullptr ? preview.RouteEntity(entity) : nullptr;
    };
    sectionLines.push_back({line(Vector3D(centre.x + left.x, centre.y + left.y, 0.0), 0),
                            line(Vector3D(centre.x - left.x, centre.y - left.y, 0.0), 1), line(centre, 2)});
    MarkSection(k, IsPicked(k));
  }
  preview.Invalidate();
}

void CRouteEditDlg::MarkSection(std::int32_t section, bool picked) {
  if (section < 0 || static_cast<std::size_t>(section) >= sectionLines.size()) return;
  const RouteSegment* segment = Route.Sections.GetAt(section);
  if (segment == nullptr) return;
  // The line of a rectangular section that lies on its axis (the side its position keeps) stays where it is when its
  // size changes: of its three lines, the one nearest to the axis.
  int stays = -1;
  if (segment->Dimensions->PipeType == RouteDimensions::kRectangular) {
    Vector3D centre;
    segment->AxisOffset(centre, unitsPerMetre);
    Point3D start, end;
    segment->CurrentAxis(start, end);
    Vector3D along(end.x - start.x, end.y - start.y, 0.0);
    if (along.Length() > 0.0) along.Normalize();
    const double half = SizeAcross(*segment, unitsPerMetre) / 2.0;
    const Vector3D offsets[3] = {Vector3D(centre.x - along.y * half, centre.y + along.x * half, 0.0),
                                 Vector3D(centre.x + along.y * half, centre.y - along.x * half, 0.0),
                                 Vector3D(centre.x, centre.y, 0.0)};
    for (int i = 0; i < 3; ++i) {
      if (stays < 0 || offsets[i].Length() < offsets[stays].Length()) stays = i;
    }
  }
  const auto& lines = sectionLines[static_cast<std::size_t>(section)];
  for (int i = 0; i < 3; ++i) {
    RoutePreviewEntity* line = lines[static_cast<std::size_t>(i)];
    if (line == nullptr) continue;
    const bool staying = i == stays;
    line->SetColor(staying ? kStays : picked ? kPicked : kNotPicked);
    line->SetLineWidth(staying || picked ? 3.0 : 1.0);
  }
}

void CRouteEditDlg::DrawUnderlay() {
  preview.LineWidth = 0.5f;
  for (int i = 0; underlayEntities != nullptr && i < underlayEntities->GetSize(); ++i) {
    // The list owns its copies: the colour written into one changes nothing in the drawing.
    auto* chain = const_cast<resbuf_16*>(underlayEntities->GetAt(i)->GetChain());
    int colour = kNotPicked;
    ResbufGetColor(chain, basisColour != 0, colour);
    std::vector<GLEntity*> made;
    for (const resbuf_16* position = chain; position != nullptr;) preview.AddEntity(position, kUnderlayKey, made);
    for (GLEntity* entity : made) {
      underlayGL.push_back(entity);
      underlayColours.push_back(colour);
    }
  }
  preview.LineWidth = 1.0f;
}
