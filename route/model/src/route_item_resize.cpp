// Size changes of a route item: its parameter texts, its connectors' value texts, its dimension record and the
// outline rule of its type group.
#include <algorithm>
#include <cmath>

#include "acge/linear_ent3d.h"
#include "host_api/separated_list.h"
#include "route/geometry_checks.h"
#include "route/geometry_conversions.h"
#include "route/item_data.h"
#include "route/item_ids.h"
#include "route/number_text.h"
#include "route/route_item.h"
#include "route/standard_size_list.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;

namespace {

// What a size change does to the outline: kNone leaves it alone, kConnectorEnd moves the edges of
// the connector being edited, kBranchEnd may carry the opposite end along, and kEnds works on
// connectors kA and kB together.
enum class OutlineRule { kNone, kBranchEnd, kConnectorEnd, kEnds };

// The branch test comes first, so a branch fitting code never reaches the switch. A code that is
// not listed gets kEnds.
OutlineRule RuleOf(std::int32_t typeCode, bool sideA) {
  if (IsBranchFittingType(typeCode)) return OutlineRule::kBranchEnd;
  switch (typeCode) {
    case RouteItem::kBend:
      return OutlineRule::kNone;
    case RouteItem::kTransition:
    case 16771:
    case 33155:
      return OutlineRule::kConnectorEnd;
    // Code 129 depends on the dimension: a change of side A moves one end, a change of diameter
    // both.
    case 129:
      return sideA ? OutlineRule::kConnectorEnd : OutlineRule::kEnds;
    default:
      return OutlineRule::kEnds;
  }
}

}  // namespace

// Replaces the text of the named parameter and rebuilds ParameterValues from the whole list, each
// text followed by '/'. Texts "200" and "1000" with the first set to "250" give "250/1000/". The
// rebuild also happens when the name is not found; only the result tells the two cases apart.
bool RouteItem::ApplyDimensionText(const std::string& name, std::string& value, std::string* previous) {
  ParameterValues.clear();
  bool found = false;
  for (std::size_t i = 0; i < ParameterNames.size() && i < ParameterTexts.size(); ++i) {
    if (ParameterNames[i] == name) {
      // An empty value means "keep the present text". It is filled in for the caller too, so this
      // must precede the overwrite below.
      if (value.empty()) value = ParameterTexts[i];
      if (previous != nullptr) *previous = ParameterTexts[i];
      ParameterTexts[i] = value;
      found = true;
    }
    ParameterValues += ParameterTexts[i];
    ParameterValues += '/';
  }
  return found;
}

// Walks the '/'-separated names and values side by side and swaps the value whose name matches.
// With "#A/#B" and "200/100", setting A to "250" gives "250/100". The names decide the number of
// pieces: surplus values are dropped, and empty names leave an empty value text.
void RouteItem::SetConnectorValue(RouteConnector* connector, const std::string& name, const std::string& value) {
  if (connector == nullptr) return;
  const std::string& names = connector->NameText;
  const std::string& values = connector->ValueText;
  std::string result;
  std::size_t nameAt = 0;
  std::size_t valueAt = 0;
  bool firstName = true;
  // The test is <= so that a '/' at the end of the names still yields one last, empty name.
  while (!names.empty() && nameAt <= names.size()) {
    const std::size_t nameEnd = std::min(names.find('/', nameAt), names.size());
    const std::string piece = names.substr(nameAt, nameEnd - nameAt);
    const std::string parameter = piece.empty() ? piece : piece.substr(1);  // the leading marker is skipped
    std::string taken;
    const std::size_t valueEnd = valueAt <= values.size() ? values.find('/', valueAt) : std::string::npos;
    // The position does not advance once the last value is reached: three names with "200/100"
    // give "200/100/100".
    if (valueEnd == std::string::npos) {
      taken = valueAt <= values.size() ? values.substr(valueAt) : std::string();  // the rest, again and again
    } else {
      taken = values.substr(valueAt, valueEnd - valueAt);
      valueAt = valueEnd + 1;
    }
    if (parameter == name) taken = value;
    if (!firstName) result += '/';
    result += taken;
    firstName = false;
    nameAt = nameEnd + 1;
  }
  // Assigned only now, because names and values above refer to the connector's own strings and are
  // read until the loop ends.
  connector->ValueText = result;
}

// With apply false only the dimension record is written. Otherwise the parameter text and the
// connector's value are updated first, then the outline, then the record, which must keep the old
// diameter until the difference is taken. A change below 1e-4 returns false before outline and
// record are touched.
bool RouteItem::ApplyDiameter(RouteConnector* connector, const std::string& text, bool apply) {
  std::string value = text;
  if (apply) {
    const std::string name = connector != nullptr ? connector->GetSizePart(false) : std::string("d");
    std::string previous;
    const bool found = ApplyDimensionText(name, value, &previous);
    SetConnectorValue(connector, name, value);
    // A straight duct measures against its record; so does an item that has no such parameter, rather than
    // against a size of 0.
    const double oldSize = TypeCode == kStraightDuct || !found ? TextToDouble(Dimensions->GetDiameter(0))
                                                               : TextToDouble(previous);
    // Read from value, not from text: an empty text has by now been replaced by the parameter's
    // present one.
    const double newSize = TextToDouble(value);
    if (std::fabs(newSize - oldSize) < 1e-4) return false;
    ResizeOutline(connector, newSize - oldSize, false);
  }
  Dimensions->SetDiameter(value, 0);
  return true;
}

// Takes the same steps as ApplyDiameter, but looks for the old size in more places and passes
// sideA on to the outline rule.
bool RouteItem::ApplySideA(RouteConnector* connector, const std::string& text, bool apply) {
  std::string value = text;
  if (apply) {
    const std::string name = connector != nullptr ? connector->GetSizePart(false) : std::string("A");
    std::string previous;
    const bool found = ApplyDimensionText(name, value, &previous);
    SetConnectorValue(connector, name, value);
    // The record's size serves a straight duct, and a fitting for which neither the item data nor
    // the parameters know the name.
    double oldSize = TextToDouble(ConnectionVariant != 0 ? Dimensions->GetHeight(0) : Dimensions->GetWidth(0));
    if (TypeCode != kStraightDuct) {
      // A fitting measures against the size its item data hold, or else against its parameter's previous value.
      std::string stored;
      if (XdataGetValue(DataChain.get(), name, stored) == 1) {
        oldSize = TextToDouble(stored);
      } else if (found) {
        oldSize = TextToDouble(previous);
      }
    }
    const double newSize = TextToDouble(value);
    if (std::fabs(newSize - oldSize) < 1e-4) return false;
    ResizeOutline(connector, newSize - oldSize, true);
  }
  Dimensions->SetWidth(value, 0);
  return true;
}

// Side B changes texts and record only; the outline is not resized.
bool RouteItem::ApplySideB(const std::string& text, bool apply) {
  std::string value = text;
  if (apply) {
    const double oldSize = TextToDouble(Dimensions->GetHeight(0));
    if (TextToDouble(text) == oldSize) return false;
    const std::string name = Connector[kA] ? Connector[kA]->GetSizePart(true) : std::string("B");
    ApplyDimensionText(name, value);
    // Every connector gets the value, not just the one edited. Empty slots are passed over by the
    // null test in SetConnectorValue.
    for (auto& connector : Connector) SetConnectorValue(connector.get(), name, value);
  }
  Dimensions->SetHeight(value, 0);
  return true;
}

// A rectangular item takes the text as side A; side B has to go through ApplySideB.
bool RouteItem::ApplyDimension(RouteConnector* connector, const std::string& text) {
  if (connector == nullptr) return false;
  return IsRectangular() ? ApplySideA(connector, text, true) : ApplyDiameter(connector, text, true);
}

// d is new size minus old size, so it is negative when the item shrinks. The helpers scale it by
// Unit().
void RouteItem::ResizeOutline(RouteConnector* connector, double d, bool sideA) {
  switch (RuleOf(TypeCode, sideA)) {
    case OutlineRule::kNone:
      return;
    case OutlineRule::kBranchEnd:
      ResizeBranchEnd(connector, d);
      return;
    case OutlineRule::kConnectorEnd:
      ResizeConnectorEnd(connector, d);
      return;
    case OutlineRule::kEnds:
      ResizeEnds(connector, d);
      return;
  }
}

// Both ends move by the same vector, taken from connector kA, while the alignment comes from the
// edited connector. For a rectangular item aligned on an edge the opposite edge takes the whole
// change; otherwise each edge takes half, so a change of 50 moves each by 25.
void RouteItem::ResizeEnds(const RouteConnector* connector, double d) {
  RouteConnector* a = Connector[kA].get();
  RouteConnector* b = Connector[kB].get();
  if (a == nullptr) return;
  AcGeVector3d v = EdgeDirection(*a, nullptr, nullptr, nullptr) * (d * Unit());
  const std::int32_t alignment = connector != nullptr ? connector->Alignment : RouteConnector::kAxis;
  if (IsRectangular() && alignment == RouteConnector::kFirstEdge) {
    // Compared before the edge moves, since afterwards the insertion point would no longer
    // coincide with it.
    if (SamePlanPosition(PointFromCoords(StartPoint), a->SecondEdge)) MoveItem(v);
    a->MoveSecondEdge(v);
    if (b != nullptr) b->MoveSecondEdge(v);
  } else if (IsRectangular() && alignment == RouteConnector::kSecondEdge) {
    if (SamePlanPosition(PointFromCoords(StartPoint), a->FirstEdge)) MoveItem(v);
    a->MoveFirstEdge(v);
    if (b != nullptr) b->MoveFirstEdge(v);
  } else {
    v *= 0.5;
    // An item grows about its axis: only an insertion point on an edge (off the axis) moves with that edge.
    const AcGePoint3d start = PointFromCoords(StartPoint);
    // On the axis means equally far from both edges. With edges at 0 and 200, a start at 100
    // passes and a start at 0 does not.
    const bool onAxis = std::fabs(start.distanceTo(a->FirstEdge) - start.distanceTo(a->SecondEdge)) < 1e-4;
    a->MoveFirstEdge(v);
    a->MoveSecondEdge(-v);
    if (!onAxis) MoveItem(-v * DirectionSignX);
    if (b != nullptr) {
      b->MoveFirstEdge(v);
      b->MoveSecondEdge(-v);
    }
  }
}

void RouteItem::ResizeRectangularEnd(RouteConnector* connector, const AcGeVector3d& v) {
  const AcGePoint3d& reference = connector->Alignment == RouteConnector::kFirstEdge    ? connector->FirstEdge
                                 : connector->Alignment == RouteConnector::kSecondEdge ? connector->SecondEdge
                                                                                       : connector->AxisPoint;
  // Points holds offsets from StartPoint plus EndPoint. A reference at (300,100) with start
  // (100,100) and end (200,0) looks for (0,0).
  const AcGeVector3d offset = reference - PointFromCoords(StartPoint) - VectorFromCoords(EndPoint);
  std::int32_t index = 0;
  // Without a match InsertionIndex keeps its value.
  if (FindVectorIndex(Points, offset, index, VectorTol())) InsertionIndex = index;
  if (connector->Alignment == RouteConnector::kFirstEdge) {
    connector->MoveSecondEdge(v);
  } else if (connector->Alignment == RouteConnector::kSecondEdge) {
    connector->MoveFirstEdge(v);
  }
}

void RouteItem::ResizeConnectorEnd(RouteConnector* connector, double d) {
  if (connector == nullptr) return;
  // Set before EdgeDirection is called, which receives this connector.
  if (!IsRectangular()) connector->Alignment = RouteConnector::kAxis;
  AcGeVector3d v = EdgeDirection(*connector, nullptr, nullptr, nullptr) * (d * Unit());
  if (IsRectangular()) {
    ResizeRectangularEnd(connector, v);
    return;
  }
  // The item grows about its axis: an insertion point on the axis stays, one on an edge moves with that edge.
  const AcGePoint3d start = PointFromCoords(StartPoint);
  // Both tests need the edges where they were before the resize. If both would match, the first
  // edge wins.
  const bool onFirst = SamePlanPosition(start, connector->FirstEdge);
  const bool onSecond = !onFirst && SamePlanPosition(start, connector->SecondEdge);
  v *= 0.5;
  connector->MoveFirstEdge(v);
  connector->MoveSecondEdge(-v);
  // Only a change at connector kA can shift the insertion point, by the same half step as its
  // edge.
  if (connector == Connector[kA].get() && (onFirst || onSecond)) MoveItem(onFirst ? v : -v);
}

// Resizes the edited end about its axis and, when the opposite end uses the same parameters, that
// end too. Connectors other than kA and kB stop after their own edges.
void RouteItem::ResizeBranchEnd(RouteConnector* connector, double d) {
  if (connector == nullptr) return;
  if (!IsRectangular()) connector->Alignment = RouteConnector::kAxis;
  int sign = 1;
  AcGeVector3d v = EdgeDirection(*connector, &sign, nullptr, nullptr) * (d * Unit());
  if (IsRectangular()) {
    ResizeRectangularEnd(connector, v);
    return;
  }
  const int s = static_cast<int>(sign * DirectionSignY);
  v *= 0.5;
  connector->MoveFirstEdge(v);
  connector->MoveSecondEdge(-v);
  // Runs after the edges have moved. That does not upset the test, because both moved by equal and
  // opposite steps and the axis stayed where it was.
  const auto moveWhenOffAxis = [&] {
    const AcGePoint3d start = PointFromCoords(StartPoint);
    if (std::fabs(start.distanceTo(connector->FirstEdge) - start.distanceTo(connector->SecondEdge)) >= 1e-4) {
      MoveItem(v * s);
    }
  };
  const bool isA = connector == Connector[kA].get();
  const bool isB = connector == Connector[kB].get();
  if (isA) moveWhenOffAxis();
  if (!isA && !isB) return;  // a branch connector only has its edges moved
  const int otherSlot = isA ? kB : kA;
  RouteConnector* other = Connector[otherSlot].get();
  // Equal name texts mean both ends take their size from the same parameters; otherwise the
  // opposite end and its neighbour link stay as they are.
  if (other == nullptr || other->NameText != connector->NameText) return;
  other->MoveFirstEdge(-v);
  other->MoveSecondEdge(v);
  // For kB the insertion point moves only if the kA end was resized as well.
  if (isB) moveWhenOffAxis();
  Unlink(Neighbour[otherSlot]);
}

// Shifts one end by d, then works out the "L" parameter again from the distance between the two
// ends. The insertion point goes along only if that end is kA.
void RouteItem::AdjustStraightLength(RouteConnector* connector, const AcGeVector3d& d) {
  if (connector == nullptr) return;
  if (connector == Connector[kA].get()) MoveItem(d);
  connector->DefFirst.x += d.x;
  connector->DefFirst.y += d.y;
  connector->DefSecond.x += d.x;
  connector->DefSecond.y += d.y;
  connector->MoveFirstEdge(d);
  connector->MoveSecondEdge(d);
  // The axis point moves with the end, so that it stays between the edges.
  connector->SetAxisPoint(connector->AxisPoint + d);

  const RouteConnector* a = Connector[kA].get();
  const RouteConnector* b = Connector[kB].get();
  // The end has already moved here; only the length text is left alone. The units test also
  // prevents a division by zero below.
  if (a == nullptr || b == nullptr || UnitsPerMetre <= 0) return;
  const AcGePoint3d p = a->FirstEdge;
  AcGePoint3d q = b->FirstEdge;
  if (TypeCode == kStraightDuct || TypeCode == kTransition) {
    const AcGeVector3d along = VectorFromCoords(Direction);
    AcGePoint3d foot;
    // Measures along the item's direction, not across an offset between the ends. For p (0,0), q
    // (1000,50) and direction X the foot is (1000,0), so the length is 1000 rather than 1001.25.
    // If the lines do not meet, the direct distance is used.
    if (AcGeLine3d(p, along).intersectWith(AcGeLine3d(q, along.perpVector()), foot, PointTol())) q = foot;
  }
  // Converts drawing units to millimetres: a distance of 250 at 100 units per metre gives 2500.
  std::string length = FormatFixed(p.distanceTo(q) * 1000.0 / UnitsPerMetre, 3);
  ApplyDimensionText("L", length);
}

// Appends to list; entries already there stay.
void SplitCommaList(const std::string& text, std::vector<std::string>& list) {
  for (std::string& entry : SplitSeparatedList(text, ',')) list.push_back(std::move(entry));
}

void PickStandardSize(const std::vector<std::string>& list, double value, std::string& out) {
  out = StandardSizeList(list).NotBelow(value).text;
}

// Returns the first match within the tolerance. index is left untouched when there is none, so
// callers must look at the result.
bool FindVectorIndex(const std::vector<AcGePoint3d>& vectors, const AcGeVector3d& vector, std::int32_t& index,
                     const AcGeTol& tolerance) {
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    if (vectors[i].asVector().isEqualTo(vector, tolerance)) {
      index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

bool StringArrayContains(const std::vector<std::string>& array, const std::string& text) {
  for (const std::string& entry : array) {
    if (entry == text) return true;
  }
  return false;
}
