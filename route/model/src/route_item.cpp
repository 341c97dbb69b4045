/*
 * Manages how a route item is joined to the items beside it, along with copying, moving and naming
 * its ends. Connector and Neighbour are indexed by the same slot, so one index gives both an end
 * and the item attached there. LinkNeighbour compares end geometry through Meets and records the
 * link on both items; ConnectorToward and SlotOf lead from a neighbour back to its slot, which
 * Unlink needs to clear both sides. Links rest on coordinates, so the connectors have to be in
 * position before LinkNeighbour runs.
 */
#include "route/route_item.h"

#include <utility>

#include "route/geometry_conversions.h"

// A null context is replaced by the shared default. The item keeps only the pointer, so a context
// passed in must outlive it.
RouteItem::RouteItem(double unitsPerMetre, std::int32_t insertionIndex, const RouteContext* context)
    : UnitsPerMetre(unitsPerMetre),
      InsertionIndex(insertionIndex),
      Context(context != nullptr ? context : &RouteContext::Default()) {}

// Connectors are cloned, so changing an end of the copy leaves the source alone. Neighbour is
// copied as plain pointers: the copy refers to the source's neighbours, while their own links
// still lead to the source.
RouteItem::RouteItem(const RouteItem& source)
    : RoutePart(source, true),
      Owner(source.Owner),
      State(source.State),
      UnitsPerMetre(source.UnitsPerMetre),
      Alignment(source.Alignment),
      ParameterTags(source.ParameterTags),
      ParameterValues(source.ParameterValues),
      ParameterNames(source.ParameterNames),
      ParameterTexts(source.ParameterTexts),
      KeptPointNames(source.KeptPointNames),
      Layer(source.Layer),
      Flags(source.Flags),
      InsertionIndex(source.InsertionIndex),
      Points(source.Points),
      Neighbour(source.Neighbour),
      InsertionMarker(source.InsertionMarker),
      AnchorLine(source.AnchorLine),
      ScaleX(source.ScaleX),
      ScaleY(source.ScaleY),
      Rotation(source.Rotation),
      ConnectorCount(source.ConnectorCount),
      Context(source.Context) {
  for (std::size_t slot = 0; slot < Connector.size(); ++slot) {
    if (source.Connector[slot]) Connector[slot] = std::make_unique<RouteConnector>(*source.Connector[slot]);
  }
}

RouteItem::~RouteItem() = default;

// The two branch names differ only in case, so they must be compared case-sensitively.
const char* RouteItem::SlotName(int slot) {
  switch (slot) {
    case kA: return "A";
    case kB: return "B";
    case kBranch: return "c";
    case kSecondBranch: return "C";
    default: return "";
  }
}

bool RouteItem::IsRectangular() const { return Dimensions->PipeType == RouteDimensions::kRectangular; }

// Compares by identity, not geometry. Without the null check, a null argument would match the
// first empty slot instead of giving -1.
int RouteItem::SlotOf(const RouteConnector* connector) const {
  if (connector == nullptr) return -1;
  for (int slot = 0; slot < 4; ++slot) {
    if (Connector[slot].get() == connector) return slot;
  }
  return -1;
}

void RouteItem::SetLayer(const char* name) {
  if (name != nullptr) {
    Layer = std::string(name);
  } else {
    Layer.reset();
  }
}

void RouteItem::MoveBy(const AcGeVector3d& v) {
  StartPoint.x += v.x;
  StartPoint.y += v.y;
}

void RouteItem::OffsetStart(double dx, double dy) {
  StartPoint.x -= dx;
  StartPoint.y -= dy;
}

void RouteItem::OffsetStartBy(const AcGeVector3d& v) { OffsetStart(v.x, v.y); }

// The move comes first because the placement takes its translation from the updated StartPoint.
void RouteItem::MoveItem(const AcGeVector3d& v) {
  MoveBy(v);
  Placement.SetTranslation(StartPoint);
}

void RouteItem::SetAlignment(std::int32_t side) { Alignment = IsRectangular() ? side : RouteConnector::kAxis; }

// The opposite end exists only for kA and kB; for a branch slot it is set to null. When no slot
// holds the item, opposite is left untouched.
RouteConnector* RouteItem::ConnectorToward(const RouteItem* other, RouteConnector** opposite) const {
  if (other == nullptr) return nullptr;
  for (int slot = 0; slot < 4; ++slot) {
    if (Neighbour[slot] != other) continue;
    if (opposite != nullptr) {
      *opposite = slot == kA ? Connector[kB].get() : slot == kB ? Connector[kA].get() : nullptr;
    }
    return Connector[slot].get();
  }
  return nullptr;
}

// An item not found at kA gets Neighbour[kA] back, even if it is not linked here. Branch slots are
// not considered.
RouteItem* RouteItem::OtherNeighbour(const RouteItem* item) const {
  return item == Neighbour[kA] ? Neighbour[kB] : Neighbour[kA];
}

bool RouteItem::EdgesMatch(const RouteConnector& a, const RouteConnector& b, bool crossed) const {
  const AcGePoint3d& bFirst = crossed ? b.SecondEdge : b.FirstEdge;
  const AcGePoint3d& bSecond = crossed ? b.FirstEdge : b.SecondEdge;
  return a.FirstEdge.isEqualTo(bFirst, PointTol()) && a.SecondEdge.isEqualTo(bSecond, PointTol());
}

bool RouteItem::Meets(const RouteConnector& a, const RouteConnector& b) const {
  if (EdgesMatch(a, b, false) || EdgesMatch(a, b, true)) return true;
  // Ends of different sizes meet where they face each other at a common axis point or edge point: a bend made for
  // a new size still joins the piece beyond it, which keeps its own.
  if (!a.Direction.isCodirectionalTo(-b.Direction, VectorTol())) return false;
  const auto same = [this](const AcGePoint3d& p, const AcGePoint3d& q) { return p.isEqualTo(q, PointTol()); };
  return same(a.AxisPoint, b.AxisPoint) || same(a.FirstEdge, b.FirstEdge) || same(a.FirstEdge, b.SecondEdge) ||
         same(a.SecondEdge, b.FirstEdge) || same(a.SecondEdge, b.SecondEdge);
}

void RouteItem::LinkNeighbour(RouteItem* other) {
  if (other == nullptr || other == this) return;
  for (int own = 0; own < 4; ++own) {
    if (!Connector[own]) continue;
    for (int theirs = 0; theirs < 4; ++theirs) {
      const RouteConnector* candidate = other->Connector[theirs].get();
      if (candidate == nullptr) continue;
      if (Meets(*Connector[own], *candidate)) {
        other->Neighbour[theirs] = this;
        Neighbour[own] = other;
        // Ends only the search for this own slot; the outer loop goes on, so two items can be
        // joined at several ends.
        break;
      }
    }
  }
}

void RouteItem::Unlink(RouteItem* other) {
  if (other == nullptr) return;
  // The link is cleared in the slot where it sits: a branch connector read as "C" may sit in slot c.
  const int own = SlotOf(ConnectorToward(other));
  if (own >= 0) Neighbour[own] = nullptr;
  const int theirs = other->SlotOf(other->ConnectorToward(this));
  if (theirs >= 0) other->Neighbour[theirs] = nullptr;
}

// Names and texts are parallel lists, read up to the shorter one. The first match wins, and value
// stays unchanged when false is returned.
bool RouteItem::GetParameter(const std::string& name, std::string& value) const {
  for (std::size_t i = 0; i < ParameterNames.size() && i < ParameterTexts.size(); ++i) {
    if (ParameterNames[i] == name) {
      value = ParameterTexts[i];
      return true;
    }
  }
  return false;
}

void RouteItem::SetConnectorText(const std::string& connectorName, const std::string& text) {
  if (connectorName.empty()) return;
  for (int slot = 0; slot < 4; ++slot) {
    RouteConnector* connector = Connector[slot].get();
    if (connector == nullptr) continue;
    // A connector not named yet answers to the name of its slot.
    const std::string& name = connector->Name.empty() ? std::string(SlotName(slot)) : connector->Name;
    if (name != connectorName) continue;
    // A branch that already has its text is passed over, leaving the text to another slot of the
    // same name.
    if (slot == kBranch && !connector->NameText.empty()) continue;
    connector->NameText = text;
    return;
  }
}
