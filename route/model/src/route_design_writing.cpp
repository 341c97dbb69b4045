// Writing parts and flexible ducts into the drawing: the block of a part's drawing, its insertion with its
// connection points, and the three lines of a flexible duct.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "route/entity_chains.h"
#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"
#include "route/route_part.h"
#include "win/codepage.h"

namespace {

constexpr int kColourByLayer = 256;
constexpr int kConnectionColour = 7;

// The last node of the entity that starts at `entity` (its group-0 node): the node before the next group-0 node,
// or the chain's last node.
resbuf_16* EntityEnd(resbuf_16* entity) {
  resbuf_16* last = entity;
  while (last->next != nullptr && last->next->code != 0) last = last->next;
  return last;
}

// The two properties that decide whether an entity is drawn, read as a connection or dropped.
struct EntityLayer {
  bool onDefpoints = false;
  int colour = kColourByLayer;  // no colour group counts as BYLAYER
};

// Reads up to and including the end node, so the next entity's layer cannot leak in. If a code is
// repeated, the later node wins.
EntityLayer LayerOf(const resbuf_16* entity, const resbuf_16* end) {
  EntityLayer result;
  for (const resbuf_16* node = entity->next; node != nullptr; node = node->next) {
    if (node->code == 8 && node->value.text != nullptr) {
      result.onDefpoints = qor::win::EqualNoCase(node->value.text, "DEFPOINTS");
    }
    if (node->code == 62) result.colour = node->value.int16;
    if (node == end) break;
  }
  return result;
}

// Appends a node of a code that holds no text; null when memory runs out.
resbuf_16* AppendNode(resbuf_16*& tail, int code) {
  // The tail is passed by reference and moves on to the new node, so successive calls build the
  // chain in order.
  if (!NewResbuf(tail, code, nullptr)) return nullptr;
  tail = tail->next;
  return tail;
}

// "QOR_INSPT": 1070 the variant, then each connection's start and end (moved by `shift` in place) as 1010 pairs.
ResbufChain BuildInsertionPoints(PartConnectionArray& connections, std::int32_t variant, const Vector3D& shift) {
  resbuf_16 head{};
  resbuf_16* tail = &head;
  ResbufChain chain;
  bool built = NewResbuf(tail, 1001, "QOR_INSPT");
  if (built) {
    tail = tail->next;
    // From here the chain owns the first node and whatever is linked behind it, so an early
    // failure frees the nodes built so far.
    chain.reset(head.next);
  }
  if (resbuf_16* node = built ? AppendNode(tail, 1070) : nullptr) {
    node->value.int32 = static_cast<std::int16_t>(variant);
  } else {
    built = false;
  }
  for (std::size_t i = 0; built && i < connections.GetCount(); ++i) {
    PartConnection& connection = connections[i];
    // The caller's connections are changed for good, even if a later node cannot be made.
    connection.start += shift;
    connection.end += shift;
    for (const Point3D* point : {&connection.start, &connection.end}) {
      resbuf_16* node = AppendNode(tail, 1010);
      if (node == nullptr) {
        built = false;
        break;
      }
      for (int k = 0; k < 3; ++k) node->value.point[k] = (*point)[static_cast<std::size_t>(k)];
    }
  }
  // A partly built list is discarded, so the caller gets a complete one or none.
  if (!built) chain.reset();
  return chain;
}

}  // namespace

std::string RouteDesign::PartBlockName(long counter) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%ld", kPartBlockPrefix, counter);
  return name;
}

// The connection number is 1-based: 1 picks the first line. Zero, negative or too large a number
// gives the origin; the test for below 1 comes first, so a negative number is never cast to a huge
// index.
Point3D RouteDesign::InsertionBase(const resbuf_16* chain, std::int32_t connection) {
  PartConnectionArray lines;
  CollectDefpointsConnections(chain, lines);
  if (connection < 1 || static_cast<std::size_t>(connection) > lines.GetCount()) return Point3D();
  return lines[static_cast<std::size_t>(connection - 1)].start;
}

// Splits the part's drawing in two. Entities off the DEFPOINTS layer go into the block; those on
// it are read as connections if their colour is 7 or BYLAYER, and are otherwise left out of both.
// Connections are collected even when the host cannot make blocks.
void RouteDesign::FilterDefpoints(const char* name, const Point3D& base, resbuf_16* chain,
                                  PartConnectionArray& connections) const {
  const bool blocks = Host != nullptr && Host->BlkMake != nullptr;
  if (blocks) Host->BlkMake(0, name, 1, base.x, base.y, base.z);
  for (resbuf_16* entity = chain; entity != nullptr;) {
    if (entity->code != 0) {
      entity = entity->next;
      continue;
    }
    resbuf_16* end = EntityEnd(entity);
    resbuf_16* following = end->next;
    const EntityLayer layer = LayerOf(entity, end);
    // Cuts the chain after this entity so that the calls below see one entity alone. The link is
    // restored afterwards, leaving the caller's chain whole.
    end->next = nullptr;
    if (!layer.onDefpoints) {
      if (blocks) Host->BlkMake(1, entity);
    } else if (layer.colour == kConnectionColour || layer.colour == kColourByLayer) {
      CollectConnectionPoint(connections, entity);
    }
    end->next = following;
    entity = following;
  }
  if (blocks) Host->BlkMake(2, name);
}

// Inserts the block with its data chained behind the insert entity: connection points, a copy of
// the part's data, the mirror flag and the stamp. If the insert cannot be built, nothing is
// written.
void RouteDesign::WriteInsertionData(const char* name, const Point3D& base, PartConnectionArray& connections,
                                     std::int32_t variant, const RoutePart& part, const char* layer) const {
  // Connections are stored relative to the block's base: with a base of (100, 50, 0), a point at
  // (300, 50, 0) becomes (200, 0, 0).
  Vector3D toBlock(base);
  toBlock.Negate();
  ResbufChain points;
  if (connections.GetCount() != 0) points = BuildInsertionPoints(connections, variant, toBlock);

  const double rotation = Vector3D::XAxis.AngleAround(part.Direction, Vector3D::ZAxis);
  // The base goes through the mirror first and the placement second; swapping the two would
  // generally give another point.
  Point3D insertion = base;
  insertion.Transform(part.MirrorMatrix);
  insertion.Transform(part.Placement);
  // Scales millimetres to drawing units: 1 at 1000 units per metre, 0.001 at 1. The direction
  // signs mirror X and Y, while Z keeps the plain factor.
  const double k = UnitsPerMetre() * 0.001;
  ResbufChain insert = BuildInsertEntity(name, insertion, k * part.DirectionSignX, k * part.DirectionSignY, k,
                                         rotation, kColourByLayer, layer);
  if (!insert || Host == nullptr || Host->EntMake == nullptr) return;
  resbuf_16* head = insert.get();
  ResbufTail(&head)->next = points.release();
  // A copy is needed because the insert chain frees its nodes at the end, while the part keeps its
  // own.
  ResbufTail(&head)->next = CopyChain(part.DataChain.get()).release();
  // The part wizard's mirror flag, which the part's drawing does not tell: an edit places the part again with it.
  if (part.Mirrored && part.DataChain != nullptr) {
    resbuf_16* tail = ResbufTail(&head);
    XdataAppendPair(tail, "_MIRROR", "1");
  }
  AppendAltitudeXdata(&head);
  Host->EntMake(insert.get(), 0);
}

// Draws a centre line with the style's linetype and two plain edges half a width to each side, all
// at level 0. Nothing is drawn for a missing section, a length below tolerance or an object
// without a direction.
void RouteDesign::WriteFlexibleDuct(const RouteObject& object, const FlexibleDuctStyle& style) {
  const RouteSegment* segment = Sections.GetAt(object.SegmentIndex);
  if (segment == nullptr || Host == nullptr || Host->EntMake == nullptr) return;
  const double length = segment->Dimensions->LengthSum;
  if (std::fabs(length) < Context().VectorTolerance.equalVector()) return;
  // The direction comes from the listed object that has this key, while the start point and
  // diameter come from the object passed in.
  const RouteObject* keyed = FindRouteObject(object.Key, &ObjectLists.Objects);
  if (keyed == nullptr || keyed->Direction.Length() == 0.0) return;
  Vector3D direction = keyed->Direction;
  direction.z = 0.0;
  direction.Normalize();

  const Point3D start(object.StartPoint.x, object.StartPoint.y, 0.0);
  const Point3D end(start.x + direction.x * length, start.y + direction.y * length, 0.0);
  const double width = std::atof(object.GetDiameterText().c_str()) * UnitsPerMetre() * 0.001;
  // A drawing scale of 0 would make the scale infinite: it counts as 1.
  const double scale = style.DrawingScale != 0.0 ? style.DrawingScale : 1.0;
  double linetypeScale = width / (scale * 2.54);
  // At one unit per metre a 250 mm duct has a width of 0.25; this brings the figure back to 250
  // before it acts as a scale.
  if (UnitsPerMetre() == 1) linetypeScale *= 1000.0;

  Vector3D offset = direction.Perpendicular();
  // For a width of 250 the edges lie 125 to either side of the centre line.
  offset *= width / 2.0;
  const Point3D edges[2][2] = {{Point3D(start.x + offset.x, start.y + offset.y, 0.0),
                                Point3D(end.x + offset.x, end.y + offset.y, 0.0)},
                               {Point3D(start.x - offset.x, start.y - offset.y, 0.0),
                                Point3D(end.x - offset.x, end.y - offset.y, 0.0)}};
  const auto write = [&](const Point3D& a, const Point3D& b, const char* linetype, double lineScale) {
    ResbufChain line = BuildLineEntity(a, b, style.Layer.c_str(), linetype, lineScale);
    if (!line) return;
    resbuf_16* head = line.get();
    AppendAltitudeXdata(&head);
    Host->EntMake(line.get(), 0);
  };
  write(start, end, style.Linetype.c_str(), linetypeScale);
  for (const auto& edge : edges) write(edge[0], edge[1], nullptr, 1.0);
}

// Gives the length of the first piece; PlaceStraightDuct follows it with whole divisions. A
// division below tolerance means one piece for the whole section.
double RouteDesign::StraightDuctLength(double sectionLength, double division, bool against,
                                       std::int32_t& position) const {
  const double tolerance = Context().VectorTolerance.equalVector();
  if (division < tolerance) division = sectionLength;
  if (division < tolerance) return sectionLength;
  if (!against) return std::fmin(sectionLength, division);
  // Against the section's direction the sides change places, so 0 and 2 are swapped and other
  // values stay. The caller's variable is changed, so a second call swaps it back.
  position = position == 0 ? 2 : position == 2 ? 0 : position;
  // The remainder goes first: 5000 divided by 1500 leaves 500. When nothing is left, as with 4500,
  // the first piece is a full 1500.
  double rest = sectionLength - std::trunc(sectionLength / division) * division;
  if (std::fabs(rest) < tolerance) rest = division;
  return rest;
}
