// The parts of a route read for editing: where they lie, what they take of their sections, and which of them OK
// writes back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_edit_geometry.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_segment.h"

namespace {

constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
// A connection lies on an axis within this many millimetres of it (the written points went through a block
// reference's rotation and scale).
constexpr double kOnAxisMillimetres = 1.0;

// The distance in plan from the point to the segment (a, b).
double DistanceToSegment(const Point3D& p, const Point3D& a, const Point3D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::string Number(const std::string& text) { return qor::route::FormatFixed(qor::route::TextToDouble(text), 0); }

// A dimension text as OK writes it (a size, rectangular "400" or round "%%c200", on the labels' layer), with the
// point it is written at; false for any other entity (a section label: its number stands on a layer of its own,
// the other labels end in their unit).
bool ReadSizeText(const resbuf_16* chain, Point3D& at) {
  const resbuf_16* type = ResbufFindCode(chain, 0);
  const resbuf_16* text = ResbufFindCode(chain, 1);
  if (type == nullptr || text == nullptr || type->value.text == nullptr || text->value.text == nullptr ||
      std::string(type->value.text) != "TEXT") {
    return false;
  }
  const resbuf_16* layer = ResbufFindCode(chain, 8);
  if (layer != nullptr && layer->value.text != nullptr && std::string(layer->value.text) == RouteDesign::kNumberLayer) {
    return false;
  }
  std::string size = text->value.text;
  if (size.rfind("%%c", 0) == 0) size.erase(0, 3);
  if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos) return false;
  const resbuf_16* point = ResbufFindCode(chain, 11);
  if (point == nullptr) point = ResbufFindCode(chain, 10);
  if (point == nullptr) return false;
  at = Point3D(point->value.point[0], point->value.point[1], 0.0);
  return true;
}

// The type of the item data's part (_TYPE), 0 without one.
std::int32_t PartType(const resbuf_16* chain) {
  std::string text;
  return XdataGetValue(chain, "_TYPE", text) == 1 ? static_cast<std::int32_t>(qor::route::TextToInt(text)) : 0;
}

}  // namespace

void CQorRouteV::NoteReadParts() {
  ReadParts.clear();
  const double near = kOnAxisMillimetres * Route.UnitsPerMetre() * 0.001;
  for (std::int32_t entry = 0; entry < RouteEntities.GetSize(); ++entry) {
    const EntityData* data = RouteEntities.GetAt(entry);
    const resbuf_16* chain = data != nullptr ? data->GetChain() : nullptr;
    const std::vector<Point3D> points = qor::route::InsertConnectionPoints(chain);
    if (points.empty()) continue;
    ReadPart part;
    part.entry = entry;
    part.duct = PartType(chain) == RouteDesign::kStraightDuct;
    for (const Point3D& point : points) {
      for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
        const RouteSegment* section = Route.Sections.GetAt(k);
        if (section == nullptr || DistanceToSegment(point, section->AxisStart, section->AxisEnd) > near) continue;
        if (std::find(part.sections.begin(), part.sections.end(), k) == part.sections.end()) {
          part.sections.push_back(k);
        }
      }
    }
    ReadParts.push_back(std::move(part));
  }
}

void CQorRouteV::TakeReadPartLosses() {
  if (readPartLossesTaken_) return;
  readPartLossesTaken_ = true;
  NoteReadParts();
  const double near = kOnAxisMillimetres * Route.UnitsPerMetre() * 0.001;
  for (const ReadPart& part : ReadParts) {
    if (part.duct) continue;
    const resbuf_16* chain = RouteEntities.GetAt(part.entry)->GetChain();
    const std::vector<Point3D> points = qor::route::InsertConnectionPoints(chain);
    // Each connection on a section takes the section's length from the section's nearer end (the node the fitting
    // stands at) up to it.
    for (const Point3D& point : points) {
      for (const std::int32_t k : part.sections) {
        RouteSegment& section = *Route.Sections.GetAt(k);
        if (DistanceToSegment(point, section.AxisStart, section.AxisEnd) > near) continue;
        const double fromStart = std::hypot(point.x - section.AxisStart.x, point.y - section.AxisStart.y);
        const double fromEnd = std::hypot(point.x - section.AxisEnd.x, point.y - section.AxisEnd.y);
        section.Dimensions->LengthSum -= std::min(fromStart, fromEnd);
      }
    }
    // Its local loss goes to the section of its first connection (the one it was inserted at), at that section's
    // velocity as the dialog opens.
    RouteSegment* first = nullptr;
    for (const std::int32_t k : part.sections) {
      RouteSegment& section = *Route.Sections.GetAt(k);
      if (!points.empty() && DistanceToSegment(points.front(), section.AxisStart, section.AxisEnd) <= near) {
        first = &section;
        break;
      }
    }
    std::string text;
    if (first == nullptr || !Route.GetPartParameter(chain, "VO", text)) continue;
    double zeta = qor::route::TextToDouble(text);
    std::string id;
    XdataGetValue(chain, "ID", id);
    Route.LocalLossCoefficient(first, chain, id, PartType(chain), zeta);
    const double v = first->Dimensions->Velocity;
    first->Dimensions->LocalLossSum += qor::route::TextToDouble(
        qor::route::FormatFixed(zeta * qor::route::TextToDouble(Route.LastRo) * v * v * 0.5, 4));
  }
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) Route.FillLossTotals(Route.Sections.GetAt(k));
}

std::int32_t CQorRouteV::NearestSection(const Point3D& point) const {
  std::int32_t nearest = -1;
  double best = 0.0;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    const double distance = DistanceToSegment(point, section->AxisStart, section->AxisEnd);
    if (nearest < 0 || distance < best) {
      nearest = k;
      best = distance;
    }
  }
  return nearest;
}

std::string CQorRouteV::SectionSizeText(const RouteSegment& section) const {
  const std::int32_t type = section.Dimensions->PipeType;
  if (type == kRectangular) {
    return std::to_string(type) + " " + Number(section.GetWidth(RouteSegment::kEffective)) + "x" +
           Number(section.GetHeight(RouteSegment::kEffective));
  }
  return std::to_string(type) + " " + Number(section.GetDiameter(RouteSegment::kEffective));
}

std::string CQorRouteV::ReadSectionSizeText(std::int32_t index) const {
  const EntityData* axis = AxisOfSection(index);
  const resbuf_16* chain = axis != nullptr ? axis->GetChain() : nullptr;
  std::string type, width, height, diameter;
  XdataGetValue(chain, "_TYPEPIPE", type);
  if (qor::route::TextToInt(type) == kRectangular) {
    XdataGetValue(chain, "_WIDTH", width);
    XdataGetValue(chain, "_HEIGHT", height);
    return std::to_string(kRectangular) + " " + Number(width) + "x" + Number(height);
  }
  XdataGetValue(chain, "_DIAM", diameter);
  return std::to_string(qor::route::TextToInt(type)) + " " + Number(diameter);
}

std::vector<std::int32_t> CQorRouteV::NewDuctSections() const {
  std::vector<std::int32_t> sections;
  for (const NodeList* node = Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* object = dynamic_cast<const RouteObject*>(node);
    if (object == nullptr || object->Key < Route.AutoPositionCount) continue;
    if (object->Entity != nullptr && object->Entity->IsHidden()) continue;
    if (object->SegmentIndex >= 0 && object->SegmentIndex < Route.Sections.GetSize())
      sections.push_back(object->SegmentIndex);
  }
  return sections;
}

std::vector<bool> CQorRouteV::SectionsWithNewDucts() const {
  std::vector<bool> renewed(static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0)), false);
  for (const std::int32_t k : NewDuctSections()) renewed[static_cast<std::size_t>(k)] = true;
  return renewed;
}

std::string CQorRouteV::WriteKeptReadParts() {
  Route.KeptReadParts = 0;
  const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0));
  std::vector<bool> renewed = SectionsWithNewDucts();
  for (std::size_t k = 0; k < count; ++k) {
    const RouteSegment* section = Route.Sections.GetAt(static_cast<std::int32_t>(k));
    if (section != nullptr && SectionSizeText(*section) != ReadSectionSizeText(static_cast<std::int32_t>(k))) {
      renewed[k] = true;
    }
  }
  // Sections a part placed in the dialog stands on: the fittings read there were replaced.
  std::vector<bool> placed(count, false);
  for (const NodeList* node = Route.ObjectLists.Parts.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* part = dynamic_cast<const RoutePart*>(node);
    if (part == nullptr) continue;
    for (std::int32_t k : {part->SegmentIndex, part->EndSegment[0], part->EndSegment[1], part->EndSegment[2],
                           part->EndSegment[3]}) {
      if (k >= 0 && static_cast<std::size_t>(k) < count) placed[static_cast<std::size_t>(k)] = true;
    }
  }
  std::vector<bool> lost(count, false);
  const std::string stamp = CreationStampText(Route.CreationStamp);
  // Back as read, stamped as the route written now, so that it stays with it.
  const auto handBack = [this, &stamp](std::int32_t entry) {
    ResbufChain chain = CopyChain(RouteEntities.GetAt(entry)->GetChain());
    for (resbuf_16* node = chain.get(); node != nullptr; node = node->next) {
      if (node->code == 1001 && node->value.text != nullptr && std::string(node->value.text) == kCreationStampApp &&
          node->next != nullptr && node->next->code == 1000) {
        ReplaceResbufText(node->next, stamp.c_str());
        break;
      }
    }
    if (Route.Host != nullptr && Route.Host->EntMake != nullptr) Route.Host->EntMake(chain.get(), 0);
  };
  for (const ReadPart& part : ReadParts) {
    const bool goes = std::any_of(part.sections.begin(), part.sections.end(),
                                  [&renewed](std::int32_t k) { return renewed[static_cast<std::size_t>(k)]; });
    if (goes) {
      if (!part.duct) {
        for (std::int32_t k : part.sections) {
          if (!placed[static_cast<std::size_t>(k)]) lost[static_cast<std::size_t>(k)] = true;
        }
      }
      continue;
    }
    handBack(part.entry);
    ++Route.KeptReadParts;
  }
  // The size texts of the sections whose parts stay stay with them while sizes are drawn (DRAW_DIM); the other
  // texts read (the labels) are written anew.
  if (Route.DrawDim) {
    for (std::int32_t entry = 0; entry < RouteEntities.GetSize(); ++entry) {
      const EntityData* data = RouteEntities.GetAt(entry);
      Point3D at;
      if (data == nullptr || !ReadSizeText(data->GetChain(), at)) continue;
      const std::int32_t k = NearestSection(at);
      if (k >= 0 && !renewed[static_cast<std::size_t>(k)]) handBack(entry);
    }
  }
  return SectionNumbers(lost);
}
