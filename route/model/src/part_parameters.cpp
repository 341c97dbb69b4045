// The values a part takes from the route where it is inserted: sizes, angle and length.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "acge/vector3d.h"
#include "host_api/item_recordset.h"
#include "route/geometry_conversions.h"
#include "route/item_ids.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "win/ole.h"

using qor::route::TextToDouble;

namespace {

constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
constexpr std::int32_t kRound = RouteDimensions::kRoundDuct;
constexpr std::int32_t kOpenEnd = 2;
constexpr std::int32_t kElbow = 4;
constexpr std::int32_t kEndPiece = 33155;
// Two turns about Z are the same within this (radians).
constexpr double kSameTurn = 0.0001;

std::string Fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

BSTR Bstr(const std::string& text) { return SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size())); }

// A segment's sizes as a part's connection takes them: width and height, or the diameter on both sides.
struct ConnectionSizes {
  std::string first;
  std::string second;
  bool round = false;
};

ConnectionSizes SizesOf(const RouteSegment& segment) {
  if (segment.Dimensions->PipeType == kRectangular) {
    return {segment.GetWidth(RouteSegment::kEffective), segment.GetHeight(RouteSegment::kEffective), false};
  }
  const std::string& diameter = segment.GetDiameter(RouteSegment::kEffective);
  return {diameter, diameter, true};
}

// A round segment's sizes as a rectangular one's, sized from the side the given segment fixes (its height with
// side B fixed, else its width) at the velocity. The round segment stays as it was: it is sized anew only to read
// the sides, and its own record is put back.
ConnectionSizes RectangularSizesOf(RouteSegment& round, const RouteSegment& given, const std::string& velocity) {
  RouteDimensions kept(*round.Dimensions, true);
  const bool widthByUser = round.WidthByUser;
  const bool heightByUser = round.HeightByUser;
  round.Dimensions->FixedSide = given.Dimensions->FixedSide;
  if (given.Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
    round.SizeFromHeight(given.GetHeight(RouteSegment::kEffective).c_str(), velocity, RouteDimensions::kComputed);
  } else {
    round.SizeFromWidth(given.GetWidth(RouteSegment::kEffective).c_str(), velocity, RouteDimensions::kComputed);
  }
  // Read as the rectangular record the sizing made: the side given and the other side's standard size.
  round.Dimensions->PipeType = kRectangular;
  ConnectionSizes sizes = SizesOf(round);
  *round.Dimensions = std::move(kept);
  round.WidthByUser = widthByUser;
  round.HeightByUser = heightByUser;
  return sizes;
}

// The sizes a part of the pipe type takes from a segment it meets: a round segment met by a rectangular part is
// sized as a rectangular one first, from the side the part's own segment fixes.
ConnectionSizes SizesForPart(RouteSegment& other, const RouteSegment& own, std::int32_t pipeType,
                             const std::string& velocity) {
  const bool convert = pipeType == kRectangular && other.Dimensions->PipeType != kRectangular;
  return convert ? RectangularSizesOf(other, own, velocity) : SizesOf(other);
}

// The names and values collected for the part list: a name the list has, once.
class Collected {
 public:
  Collected(PartList& list, const PartConnectionArray& connections) : list_(list), connections_(connections) {}

  bool Add(const std::string& name, const std::string& value) {
    if (name.empty() || list_.Find(name) == nullptr) return false;
    for (const std::string& known : names) {
      if (known == name) return true;
    }
    // A size the route does not have yet gives nothing: the part keeps its own value.
    if (value.empty()) return true;
    names.push_back(name);
    values.push_back(value);
    return true;
  }
  // The parameters behind the connection take the sizes: side 0 the first (a width or a diameter), side 1 the
  // second (a height or the diameter again). The names are read as the part's own family gives them, so that a
  // rectangular part's two sides both take a round segment's diameter. Side 1 only with bothSides.
  void TakeSizes(const ConnectionSizes& sizes, std::int32_t partPipeType, const std::string& connection,
                 bool bothSides) {
    const std::int32_t kind = partPipeType == kRectangular ? kRectangular : (sizes.round ? kRound : kRectangular);
    Add(ConnectionParameterName(connections_, connection, kind, 0), sizes.first);
    if (!bothSides) return;
    Add(ConnectionParameterName(connections_, connection, kind, 1), sizes.second);
  }
  // The same for one connection record (of several with one name).
  void TakeSizesAt(const ConnectionSizes& sizes, std::int32_t partPipeType, const PartConnection& record) {
    const std::int32_t kind = partPipeType == kRectangular ? kRectangular : (sizes.round ? kRound : kRectangular);
    Add(ParseConnectionSize(record, kind, 0), sizes.first);
    Add(ParseConnectionSize(record, kind, 1), sizes.second);
  }
  std::string Name(const std::string& connection, std::int32_t kind, int side) const {
    return ConnectionParameterName(connections_, connection, kind, side);
  }

  std::vector<std::string> names;
  std::vector<std::string> values;

 private:
  PartList& list_;
  const PartConnectionArray& connections_;
};

// A branch fitting's sizes (types 1411, 5507, 132483, 263555): "B" from the run that goes on straight (at a
// segment's start the collinear previous one), the branch connection "c" (else "C") from the first branch, or "d"
// when the list has no parameter behind it. A round run or branch met by a rectangular part is sized as a
// rectangular one first, from the segment's given side.
void CollectBranchSizes(RouteDesign& design, Collected& collected, RouteSegment& segment, int side,
                        std::int32_t pipeType) {
  RouteSectionArray& Sections = design.Sections;
  const auto sizesFor = [&](RouteSegment& other) { return SizesForPart(other, segment, pipeType, design.LastW); };
  RouteSegment* run = side == 1 ? Sections.GetAt(segment.FindCollinearNeighbour(0, 1))
                                : Sections.GetAt(segment.StraightNext);
  if (run != nullptr) collected.TakeSizes(sizesFor(*run), pipeType, "B", true);
  RouteSegment* branch = Sections.GetAt(segment.BranchNext1);
  if (branch == nullptr) return;
  const ConnectionSizes sizes = sizesFor(*branch);
  const std::int32_t kind = pipeType == kRectangular || !sizes.round ? kRectangular : kRound;
  std::string name = collected.Name("c", kind, 0);
  std::string connection = "c";
  if (name.empty()) {
    connection = "C";
    name = collected.Name("C", kind, 0);
  }
  if (!collected.Add(name, sizes.first)) {
    collected.Add("d", sizes.first);
    return;
  }
  collected.Add(collected.Name(connection, kind, 1), sizes.second);
}

// A fitting with two branches (3459, 1073807489): "B" (3459 only) from the run that goes on straight, its two side
// connections (the first and the second named "C" or "c") from the segment's two branches, the bigger branch where
// the part's geometry and mirroring put it. 0 when a 3459 at flow sense 0 finds no run on the position's side.
int CollectTwoBranchSizes(RouteDesign& design, Collected& collected, RouteSegment& segment, int side,
                          std::int32_t type, std::int32_t pipeType, const PartConnectionArray& connections,
                          double& mirrorSign) {
  RouteSegment* x = &segment;
  RouteSegment* run = design.Sections.GetAt(segment.StraightNext);
  if (type == 3459 && design.SystemIndex == 0 && segment.BranchNext1 < 0 && segment.BranchNext2 < 0) {
    // Against the flow the branches are the neighbour's: the segment that goes on straight on the position's side.
    x = design.Sections.GetAt(segment.FindCollinearNeighbour(side == 1 ? 0 : 1, 1));
    if (x == nullptr) return 0;
    run = x;
  }
  RouteSegment* first = design.Sections.GetAt(x->BranchNext1);
  RouteSegment* second = design.Sections.GetAt(x->BranchNext2);
  if (run == nullptr || first == nullptr || second == nullptr) return 1;

  // The sizes as the part takes them (a round segment met by a rectangular part sized as a rectangular one).
  const auto sizesFor = [&](RouteSegment& other) { return SizesForPart(other, segment, pipeType, design.LastW); };
  const ConnectionSizes runSizes = sizesFor(*run);
  const ConnectionSizes firstSizes = sizesFor(*first);
  const ConnectionSizes secondSizes = sizesFor(*second);
  Vector3D reference;
  const PartConnection* sides[2] = {nullptr, nullptr};
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    const PartConnection& record = connections[i];
    if (record.name == "A") reference = record.start - record.end;
    if (record.name == "B" && type == 3459) collected.TakeSizes(runSizes, pipeType, "B", true);
    if (record.name == "C" || record.name == "c") {
      if (sides[0] == nullptr) {
        sides[0] = &record;
      } else if (sides[1] == nullptr) {
        sides[1] = &record;
      }
    }
  }
  const double routeTurn = x->Direction().AngleAround(first->Direction(), Vector3D::ZAxis);
  const double partTurn =
      sides[0] != nullptr ? reference.AngleAround(sides[0]->end - sides[0]->start, Vector3D::ZAxis) : -1.0;
  // The bigger branch by its first size: a width, or a diameter where the part is round.
  const BranchSides choice =
      ChooseBranchSides(std::fabs(routeTurn - partTurn) <= kSameTurn, TextToDouble(firstSizes.first),
                        TextToDouble(secondSizes.first), pipeType == kRectangular);
  if (choice.exchange) std::swap(x->BranchNext1, x->BranchNext2);
  if (choice.mirror) mirrorSign = -1.0;
  const ConnectionSizes& firstSide = choice.firstTakesSecond ? secondSizes : firstSizes;
  const ConnectionSizes& secondSide = choice.firstTakesSecond ? firstSizes : secondSizes;
  if (sides[0] != nullptr) collected.TakeSizesAt(firstSide, pipeType, *sides[0]);
  if (sides[1] != nullptr) collected.TakeSizesAt(secondSide, pipeType, *sides[1]);
  return 1;
}

}  // namespace

BranchSides ChooseBranchSides(bool sameTurn, double first, double second, bool rectangular) {
  if (sameTurn) {
    if (first > second && rectangular) return {true, true, true};
    return {false, false, false};
  }
  if (second > first) return rectangular ? BranchSides{false, true, false} : BranchSides{true, false, true};
  return {!rectangular, false, true};
}

int RouteDesign::CollectPartParameters(PartList& list, ItemRecordset* database, std::int32_t positionKey,
                                       std::int32_t segmentIndex, int& side, std::int32_t& pipeType,
                                       std::string& typeMatch, const PartConnectionArray& connections,
                                       const std::string& itemId, const std::string& divisionText,
                                       double* mirrorSign, const resbuf_16* chosen) {
  list.RemoveAll();
  list.Load();
  if (chosen != nullptr) {
    // The part's own values as they were chosen; the route's values below take the place of its sizes.
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
      const PartItem* part = list.Part(static_cast<std::int32_t>(i));
      const char* key = part != nullptr ? part->GetText(PartItem::kKey) : nullptr;
      std::string value;
      if (key != nullptr && GetPartParameter(chosen, key, value)) list.SetValue(key, value.c_str());
    }
  } else {
    list.LoadLast(Bstr(itemId));
  }
  Collected collected(list, connections);
  RouteSegment* segment = Sections.GetAt(segmentIndex);
  const RouteObject* object = FindRouteObject(positionKey, &ObjectLists.Objects);

  int type = 0;
  if (database != nullptr) database->GetType(&type);
  const std::int32_t nodeKind = object != nullptr ? object->TypeCode : 0;
  // A straight duct at a joint lies on the section beyond it: it takes that section's sizes and length.
  RouteSegment* beyond = type == kStraightDuct && object != nullptr
                             ? SectionBeyondJoint(segmentIndex, object->Side, nodeKind)
                             : nullptr;
  side = 1;
  // A position not sized yet (a heating route's positions carry no size texts) takes its segment's sizes.
  const bool positionSized = object != nullptr && (object->Dimensions->PipeType == kRectangular
                                                       ? !object->GetWidthText().empty()
                                                       : !object->GetDiameterText().empty());
  if (object != nullptr) {
    pipeType = object->Dimensions->PipeType;
    typeMatch = object->GetTypeMatch();
    side = object->Side;
    if (beyond != nullptr) {
      collected.TakeSizes(SizesOf(*beyond), pipeType, "A", true);
    } else if (!positionSized && segment != nullptr) {
      collected.TakeSizes(SizesOf(*segment), pipeType, "A", true);
    } else if (pipeType == kRectangular) {
      collected.Add(collected.Name("A", pipeType, 0), object->GetWidthText());
      collected.Add(collected.Name("A", pipeType, 1), object->GetHeightText());
      if (!object->GetDiameterText().empty()) collected.Add("d", object->GetDiameterText());
    } else {
      collected.Add(collected.Name("A", pipeType, 0), object->GetDiameterText());
    }
  } else if (segment != nullptr) {
    pipeType = segment->Dimensions->PipeType;
    typeMatch = segment->Dimensions->TypeMatch;
    collected.TakeSizes(SizesOf(*segment), pipeType, "A", true);
  }

  if (list.Find("U") != nullptr) {
    std::string angle = "90";
    if (segment != nullptr && side == 0 && !segment->Next.IsEmpty()) {
      const double radians = VectorFromCoords(segment->Direction())
                                 .angleTo(VectorFromCoords(segment->Next.GetAt(0)->Direction()));
      // pi as the angle between the X axis and its negation.
      const double pi = AcGeVector3d(1.0, 0.0, 0.0).angleTo(AcGeVector3d(-1.0, 0.0, 0.0));
      angle = Fixed("%.1f", radians / pi * 180.0);
    }
    collected.Add("U", angle);
  }

  const bool automatic = object != nullptr && positionKey < AutoPositionCount;
  double length = 0.0;
  if (segment != nullptr) {
    switch (type) {
      case kStraightDuct:
      case kLongStraightDuct: {
        length = (beyond != nullptr ? beyond : segment)->Dimensions->LengthSum * 1000.0 / UnitsPerMetre();
        const double maximum = TextToDouble(divisionText);
        const bool limited = maximum >= Context().VectorTolerance.equalVector();
        collected.Add("L", limited && length > maximum ? divisionText : Fixed("%f", length));
        break;
      }
      case kBend:
        if (nodeKind == kElbow) {
          const RouteSegmentArray& beside = side == 0 ? segment->Next : segment->Previous;
          if (!beside.IsEmpty()) collected.TakeSizes(SizesOf(*beside.GetAt(0)), pipeType, "B", false);
        } else if (nodeKind == kOpenEnd) {
          collected.TakeSizes(SizesOf(*segment), pipeType, "B", false);
        }
        break;
      case kTransition: {
        const RouteSegmentArray& beside = side == 1 ? segment->Previous : segment->Next;
        if (automatic && !beside.IsEmpty()) {
          if (!segment->Next.IsEmpty()) collected.TakeSizes(SizesOf(*segment->Next.GetAt(0)), pipeType, "B", true);
          break;
        }
        const std::int32_t kind = segment->Dimensions->PipeType;
        collected.TakeSizes(SizesOf(*segment), pipeType, "B",
                            collected.Name("B", kind, 1) != collected.Name("B", kind, 0));
        if (IsRoundDuctId(itemId) || pipeType != kRectangular || nodeKind != kOpenEnd) break;
        const bool ownSides = itemId == "VPH0000-0009" || itemId == "VPH0000-0010";
        collected.Add(ownSides ? "A" : "A1", segment->GetWidth(RouteSegment::kEffective));
        collected.Add(ownSides ? "B" : "B1", segment->GetHeight(RouteSegment::kEffective));
        break;
      }
      case kEndPiece:
        collected.TakeSizes(SizesOf(*segment), pipeType, "A", false);
        break;
      case 3459:
      case kOwnRuleBranch: {
        double sign = mirrorSign != nullptr ? *mirrorSign : 1.0;
        if (CollectTwoBranchSizes(*this, collected, *segment, side, type, pipeType, connections, sign) == 0) {
          return 0;
        }
        if (mirrorSign != nullptr) *mirrorSign = sign;
        break;
      }
      case 1411:
      case 5507:
      case 132483:
      case 263555:
        CollectBranchSizes(*this, collected, *segment, side, pipeType);
        break;
      default:
        break;
    }
  }

  // A value of the route that the part's range refuses would leave the part drawn with another one (a bend of its
  // catalogue angle at a sharper turn): such a part does not fit. A straight duct's length is set below whatever
  // its range says.
  const bool straight = segment != nullptr && (type == kStraightDuct || type == kLongStraightDuct);
  std::vector<std::string> refused;
  list.SetValues(collected.names, collected.values, &refused);
  for (const std::string& name : refused) {
    if (!(straight && name == "L")) return 0;
  }
  // The part wizard reads the values from the last-used file: values not stored there would leave the part drawn
  // with its catalogue sizes.
  if (chosen == nullptr && !list.SaveLast(Bstr(itemId))) return kPartValuesNotStored;
  // A part placed again from its choice is made from the list itself: its length stays the one stored for the
  // wizard above (the division's where the section is longer), as the part was first made.
  if (straight && chosen == nullptr) list.SetValue("L", Fixed("%f", length).c_str());
  return 1;
}

RouteSegment* RouteDesign::SectionBeyondJoint(std::int32_t segmentIndex, int side, std::int32_t nodeKind) {
  RouteSegment* segment = Sections.GetAt(segmentIndex);
  if (segment == nullptr || nodeKind != kNodeStraight) return nullptr;
  const RouteSegmentArray& beside = side == 0 ? segment->Next : segment->Previous;
  return beside.GetSize() == 1 ? beside.GetAt(0) : nullptr;
}
