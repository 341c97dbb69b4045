/*
 * Turns the extended data of a block reference (INSERT) and the connections of a part into a route
 * item's connectors, edges, alignment and placement. Points start block-local, are scaled and
 * turned by the placement, and go to the item's slots by connector name. ReadItemConnectors fills
 * the slots and Points from the INSERT, and PlaceItem sets the start point, scales and rotation.
 * RebuildItemConnectors needs both done before it: it compares a re-made part with the stored
 * connectors, shifts the start point to make up for the difference, and hands the remaining
 * movement to straight neighbours.
 */
#include "route/route_edit_geometry.h"

#include <cmath>
#include <string_view>

#include "acge/matrix3d.h"
#include "acge/plane.h"
#include "route/geometry_conversions.h"
#include "route/item_data.h"
#include "route/item_ids.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "route/route_item.h"
#include "win/codepage.h"

namespace qor::route {
namespace {

// Longer lines are cut to this many characters; the rest of such a line is dropped, not returned
// as a line of its own.
constexpr std::size_t kLineLength = 127;

// The lines of a "_PTS" text, one per call; false at the end of the text.
class PointLines {
 public:
  // Holds only a view, so the text must outlive the reader.
  explicit PointLines(std::string_view text) : text_(text) {}
  // An empty line between two line breaks is returned as an empty string with true, which keeps
  // the four-line records in step. A break at the very end adds no further line: "4\nA\n" gives
  // "4", "A", then false.
  bool Next(std::string& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line.assign(text_.substr(position_, std::min(stop - position_, kLineLength)));
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// The comparison ignores case, and a node without text matches nothing.
bool IsText(const resbuf_16* node, const char* text) {
  return node->value.text != nullptr && qor::win::CompareNoCase(node->value.text, text) == 0;
}

// The placement of an INSERT: insertion point, scales and rotation, and its layer.
struct InsertPlacement {
  // These defaults stand for groups the INSERT leaves out: a missing scale counts as 1, not 0,
  // which would collapse every point onto the insertion point.
  double x = 0.0, y = 0.0, scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
  std::string layer;

  // The block-local point scaled and turned, without the insertion point.
  AcGePoint3d Turn(const Point3D& p) const {
    // Scales first, then turns, with the angle in radians. With both scales 2 and a quarter turn,
    // the point (1, 0) becomes (2, 0) and then (0, 2).
    const double c = std::cos(rotation), s = std::sin(rotation);
    return {scaleX * p.x * c - scaleY * p.y * s, scaleY * p.y * c + scaleX * p.x * s, 0.0};
  }
  Point3D Place(const Point3D& p) const {
    const AcGePoint3d turned = Turn(p);
    return {x + turned.x, y + turned.y, 0.0};
  }
};

constexpr RouteItemFamily kFamilies[] = {
    {"VPH", "VPH*", RouteDimensions::kRectangular}, {"VPS", "VPS*", RouteDimensions::kRoundDuct},
    {"VPK", "VPK*", RouteDimensions::kSpiralDuct},  {"TPT", "TPT*", RouteDimensions::kSpiralDuct},
    {"VPF", "VPF*", RouteDimensions::kFlexibleDuct},
};

// A scale of -1 within this tolerance mirrors the item.
constexpr double kMirrorTolerance = 1e-4;

// Only a scale of about -1 counts: -0.99995 is within the tolerance, while -2 is negative but no
// mirror. PlaceItem therefore brings the scales to the item's own measure before it asks.
bool IsMirrorScale(double scale) { return std::fabs(scale + 1.0) < kMirrorTolerance; }

// The INSERT's placement from its own records (extended data left out).
InsertPlacement ReadInsertPlacement(const resbuf_16* insert) {
  InsertPlacement values;
  for (const resbuf_16* node = insert; node != nullptr && node->code < 1000; node = node->next) {
    // The chain begins with its own group 0, the entity type; a second one starts another entity,
    // whose groups must not overwrite these values.
    if (node != insert && node->code == 0) break;
    switch (node->code) {
      case 8: values.layer = node->value.text != nullptr ? node->value.text : ""; break;
      case 10: values.x = node->value.point[0], values.y = node->value.point[1]; break;
      case 41: values.scaleX = node->value.real; break;
      case 42: values.scaleY = node->value.real; break;
      case 50: values.rotation = node->value.real; break;
      default: break;
    }
  }
  return values;
}

// Group 10 of a record (x, y; z 0), the origin when it has none.
Point3D BasePoint(const resbuf_16* record) {
  for (const resbuf_16* node = record; node != nullptr; node = node->next) {
    if (node->code == 10) return Point3D(node->value.point[0], node->value.point[1], 0.0);
  }
  return Point3D();
}

// The application name "QOR_INSPT" of an entity's chain, or null.
const resbuf_16* InsertionPointsApplication(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 1001 && IsText(node, "QOR_INSPT")) return node;
  }
  return nullptr;
}

}  // namespace

// The result is 0 both for a stored 0 and for an INSERT without the application or without an
// integer after it, so callers can't tell these apart.
int ReadInsertionMarker(const resbuf_16* chain) {
  const resbuf_16* application = InsertionPointsApplication(chain);
  if (application == nullptr) return 0;
  const resbuf_16* value = application->next;
  return value != nullptr && value->code == 1070 ? value->value.int16 : 0;
}

// The text holds blocks, each a count line followed by four lines per connector. For block 0 and
// index 1 the count line is read, four lines are skipped and the next four are taken. When the
// result is false, neither the connector nor the output text has been changed.
bool ReadConnectorRecord(const std::string& text, int block, int index, RouteConnector& connector,
                         std::string& out) {
  PointLines lines(text);
  std::string line;
  for (int b = 0;; ++b) {
    if (!lines.Next(line)) return false;
    const int count = TextToInt(line);
    if (b == block && (index < 0 || index >= count)) return false;
    // An earlier block is skipped whole, by its own count; in the block asked for, only the
    // connectors before the index are skipped.
    const int skipped = 4 * (b == block ? index : count);
    for (int i = 0; i < skipped; ++i) {
      if (!lines.Next(line)) return false;
    }
    if (b < block) continue;
    std::string record[4];
    for (std::string& part : record) {
      if (!lines.Next(part)) return false;
    }
    connector.ValueText = record[0];
    connector.DefValue1 = TextToInt(record[1]);
    connector.DefValue2 = TextToInt(record[2]);
    // Only the first character of the name counts. An empty name becomes "X", for which SlotOf has
    // no slot, so such a connector is passed over.
    connector.Name = record[3].empty() ? std::string("X") : record[3].substr(0, 1);
    for (int i = 0; i < 3; ++i) out += record[i] + "\r\n";
    out += connector.Name;
    return true;
  }
}

// Gives -1 for no chain, 0 when the INSERT has no such pair of points, and 1 otherwise. A 1
// doesn't promise a "_PTS" record: without one the connector's two points stay block-local and its
// name and size are not set here.
int ConnectorFromInsert(const resbuf_16* chain, int index, RouteConnector& connector,
                        std::vector<AcGePoint3d>& points, std::string& out, double /*unitsPerMetre*/) {
  if (chain == nullptr) return -1;
  if (chain->code != 0 || !IsText(chain, "INSERT")) return 0;
  const InsertPlacement placement = ReadInsertPlacement(chain);
  const resbuf_16* node = InsertionPointsApplication(chain->next);
  if (node == nullptr) return 0;
  node = node->next;
  // Only a marker of 0 is accepted here, whereas InsertConnectionPoints takes the points after any
  // integer marker.
  if (node == nullptr || node->code != 1070 || node->value.int16 != 0) return 0;
  Point3D found[2];
  int seen = 0;
  // Each connector owns two consecutive points, so index 1 uses the points numbered 2 and 3. A
  // list that ends before the second of them gives 0, and nothing is added to the points.
  for (node = node->next; seen <= 2 * index + 1; node = node->next) {
    if (node == nullptr || node->code != 1010) return 0;
    if (seen >= 2 * index) found[seen - 2 * index] = Point3D(node->value.point[0], node->value.point[1],
                                                             node->value.point[2]);
    ++seen;
  }
  connector.DefFirst = found[0];
  connector.DefSecond = found[1];
  // Kept without the insertion point, so that RebuildItemConnectors can compare it with a re-made
  // part's point wherever the item stands.
  points.push_back(placement.Turn(found[0]));
  std::string pointsText;
  if (XdataGetValue(chain, "_PTS", pointsText) == 1 &&
      ReadConnectorRecord(pointsText, 0, index, connector, out)) {
    connector.DefFirst = placement.Place(found[0]);
    connector.DefSecond = placement.Place(found[1]);
  }
  return 1;
}

std::vector<Point3D> InsertConnectionPoints(const resbuf_16* chain) {
  std::vector<Point3D> points;
  if (chain == nullptr || chain->code != 0 || !IsText(chain, "INSERT")) return points;
  const InsertPlacement placement = ReadInsertPlacement(chain);
  const resbuf_16* node = InsertionPointsApplication(chain->next);
  if (node == nullptr || node->next == nullptr || node->next->code != 1070) return points;
  bool start = true;
  // The points come in pairs and only the first of each pair is returned: four points give two
  // connections. The first node that is not a point ends the list.
  for (node = node->next->next; node != nullptr && node->code == 1010; node = node->next, start = !start) {
    if (start) points.push_back(placement.Place(Point3D(node->value.point[0], node->value.point[1], 0.0)));
  }
  return points;
}

// Expects the connector's points to be filled already, block-local and in drawing units, as
// ConnectionPoints leaves them. Without a record for the index the result is 0, and neither the
// points nor the turned point are changed.
int ConnectorFromPart(const resbuf_16* insert, const RouteItem& item, RouteConnector& connector,
                      const resbuf_16* part, int index, std::string& out, AcGePoint3d& turned) {
  if (insert == nullptr || part == nullptr) return -1;
  std::string pointsText;
  XdataGetValue(insert, "_PTS", pointsText);
  if (!ReadConnectorRecord(pointsText, 0, index, connector, out)) return 0;
  InsertPlacement placement;
  // The placement comes from the item, not from the INSERT's own groups, because
  // RebuildItemConnectors moves the item's start point between calls and the points must follow
  // it.
  placement.x = item.StartPoint.x;
  placement.y = item.StartPoint.y;
  placement.scaleX = item.ScaleX;
  placement.scaleY = item.ScaleY;
  placement.rotation = item.Rotation;
  turned = placement.Turn(connector.DefFirst);
  connector.DefFirst = placement.Place(connector.DefFirst);
  connector.DefSecond = placement.Place(connector.DefSecond);
  return 1;
}

// The first definition point is the middle of the connector, and the two edges lie half its size
// to either side, the first one to the left of the direction.
void ConnectorEdges(RouteConnector& connector, bool secondBranch, double unitsPerMetre, AcGePoint3d& first,
                    AcGePoint3d& second) {
  const AcGePoint3d p0(connector.DefFirst.x, connector.DefFirst.y, connector.DefFirst.z);
  const AcGePoint3d p1(connector.DefSecond.x, connector.DefSecond.y, connector.DefSecond.z);
  // The direction runs from the second point to the first, except for the second branch, where it
  // is reversed; that also swaps which side the first edge is on.
  connector.Direction = (secondBranch ? p1 - p0 : p0 - p1).normal();
  const AcGeVector3d across(-connector.Direction.y, connector.Direction.x, 0.0);
  // The size is in millimetres, and 0.0005 is the millimetre-to-metre factor halved. A size of 400
  // at 1000 units per metre gives 200 to each side; at 1 unit per metre it gives 0.2.
  const AcGeVector3d half =
      across * (unitsPerMetre * TextToDouble(connector.GetDimensionPart(false)) * 0.0005);
  first = p0 + half;
  second = p0 - half;
}

namespace {

// The connector count of the item's "_PTS" (its count line), else the item's stored count, which it becomes.
int ConnectorCountOf(const resbuf_16* insert, RouteItem& item) {
  std::string pointsText;
  // A text without a line break holds no records after its count, so the count stored in the item
  // stays in force.
  if (XdataGetValue(insert, "_PTS", pointsText) == 1 && pointsText.find('\n') != std::string::npos) {
    item.ConnectorCount = TextToInt(pointsText);
  }
  return item.ConnectorCount;
}

// The slot a connector of that name takes: "A", "B" with a size, the first "c" or "C" as c and a later one as C;
// -1 for any other. Connector A's number + 1 becomes the item's AnchorLine.
int SlotOf(const RouteConnector& connector, int number, bool& branchTaken, RouteItem& item) {
  // The flag belongs to the caller and must start false for each pass over the connectors, since
  // it is what tells the first branch from a later one.
  if (connector.Name == "A") {
    item.AnchorLine = number + 1;
    return RouteItem::kA;
  }
  // A "B" whose record has no size takes no slot, so the item is left without that connector.
  if (connector.Name == "B") return connector.ValueText.empty() ? -1 : RouteItem::kB;
  if (connector.Name == "c" || connector.Name == "C") {
    const int slot = branchTaken ? RouteItem::kSecondBranch : RouteItem::kBranch;
    branchTaken = true;
    return slot;
  }
  return -1;
}

// The connection's two points in drawing units (z 0); the origin for a connection the part does not have.
void ConnectionPoints(const PartConnectionArray& connections, int index, double unitsPerMetre, RouteConnector& c) {
  if (index < 0 || static_cast<std::size_t>(index) >= connections.GetCount()) return;
  // Part connections are in millimetres: at 1000 units per metre the factor is 1, at 1 unit per
  // metre it is 0.001.
  const double unit = unitsPerMetre * 0.001;
  const PartConnection& connection = connections[static_cast<std::size_t>(index)];
  c.DefFirst = Point3D(connection.start.x * unit, connection.start.y * unit, 0.0);
  c.DefSecond = Point3D(connection.end.x * unit, connection.end.y * unit, 0.0);
}

bool MovesItsEndPoint(std::int32_t type) { return type == RouteItem::kTransition || IsBranchFittingType(type); }

// Whether a straight neighbour at the slot follows a re-made item of the type.
bool FollowsTheFitting(std::int32_t type, int slot) {
  // For type 129 only neighbours off the branches follow; for the branch fitting types a neighbour
  // at any slot does. For other types no neighbour is adjusted.
  const bool branch = slot == RouteItem::kBranch || slot == RouteItem::kSecondBranch;
  if (type == 129) return !branch;
  return IsBranchFittingType(type);
}

// The move along the run (from A's axis point toward B's) that brings a re-made branch fitting's first branch end
// back onto the branch's axis: the line through that connector's previous axis point in its direction. A branch
// leaving the run other than square reaches another place along the run when the run's width changes; the zero
// vector when the item has no run or no branch, or the branch runs along the run.
AcGeVector3d ShiftOntoBranchAxis(const resbuf_16* part, const resbuf_16* insert,
                                 const PartConnectionArray& connections, int count, const RouteItem& item) {
  // Compares the item's stored connectors with those of the re-made part, so it must run before
  // the rebuild overwrites the stored ones.
  const RouteConnector* a = item.Connector[RouteItem::kA].get();
  const RouteConnector* b = item.Connector[RouteItem::kB].get();
  const RouteConnector* branch = item.Connector[RouteItem::kBranch].get();
  if (a == nullptr || b == nullptr || branch == nullptr) return AcGeVector3d();
  for (int s = 0; s < count; ++s) {
    RouteConnector made(s);
    ConnectionPoints(connections, s, item.UnitsPerMetre, made);
    std::string out;
    AcGePoint3d turned;
    if (ConnectorFromPart(insert, item, made, part, s, out, turned) != 1) continue;
    if (made.Name != "c" && made.Name != "C") continue;
    const double ax = b->DefFirst.x - a->DefFirst.x, ay = b->DefFirst.y - a->DefFirst.y;
    const double runLength = std::hypot(ax, ay);
    if (!(runLength > 0.0)) return AcGeVector3d();
    const double dx = branch->Direction.x, dy = branch->Direction.y;
    const double rx = ax / runLength, ry = ay / runLength;
    // Both directions have length 1, so this is the sine of the angle between run and branch. Near
    // zero the lines are parallel, and dividing by it would give no usable place.
    const double across = rx * dy - ry * dx;
    if (std::fabs(across) < 1e-9) return AcGeVector3d();
    // (made + t r - previous) x d = 0.
    const double qx = branch->DefFirst.x - made.DefFirst.x, qy = branch->DefFirst.y - made.DefFirst.y;
    // Example: run (1, 0), branch direction (0.6, 0.8), previous point (100, 100), new point (100,
    // 110). Then q is (0, -10), across is 0.8 and t is 6 / 0.8 = 7.5. The new point moves to
    // (107.5, 110), which is 12.5 along the branch's direction from the previous one.
    const double t = (qx * dy - qy * dx) / across;
    return AcGeVector3d(rx * t, ry * t, 0.0);
  }
  return AcGeVector3d();
}

}  // namespace

// Meant for a newly made item: the points are appended to item.Points without clearing it. Points
// of connectors that get no slot are kept too, because the rebuild looks them up by connector
// number.
void ReadItemConnectors(const resbuf_16* insert, RouteItem& item) {
  const int count = ConnectorCountOf(insert, item);
  bool branchTaken = false;
  for (int s = 0; s < count; ++s) {
    auto connector = std::make_unique<RouteConnector>(s);
    std::string out;
    ConnectorFromInsert(insert, s, *connector, item.Points, out, item.UnitsPerMetre);
    const int slot = SlotOf(*connector, s, branchTaken, item);
    if (slot < 0) continue;
    connector->Name = RouteItem::SlotName(slot);
    AcGePoint3d first, second;
    ConnectorEdges(*connector, slot == RouteItem::kSecondBranch, item.UnitsPerMetre, first, second);
    // The item takes ownership here, so the edges are worked out before this line, while the local
    // pointer still holds the connector.
    item.Connector[slot] = std::move(connector);
    item.SetConnectorEdges(first, second, slot);
  }
}

// First shifts an anchored item's start point, then goes through the connectors and updates those
// the item already has; it creates none. The redraw callback may be empty.
void RebuildItemConnectors(const resbuf_16* part, const resbuf_16* insert, RouteItem& item,
                           const std::function<void(RouteItem&)>& redrawNeighbour) {
  PartConnectionArray connections;
  CollectDefpointsConnections(part, connections);
  const int count = ConnectorCountOf(insert, item);
  const bool anchored = item.IsRectangular() && item.TypeCode != RouteItem::kStraightDuct &&
                        item.TypeCode != RouteItem::kBend;
  const Point3D end = item.GetEndPoint();
  if (anchored) {
    const int a = item.InsertionConnection;
    // Without a stored point for the insertion connection there is nothing to measure the move
    // against, so the item and its connectors stay as they are.
    if (a < 0 || static_cast<std::size_t>(a) >= item.Points.size()) return;
    RouteConnector anchor(a);
    ConnectionPoints(connections, a, item.UnitsPerMetre, anchor);
    std::string out;
    AcGePoint3d q;
    ConnectorFromPart(insert, item, anchor, part, a, out, q);
    // Both points leave out the start point, so the difference is purely the part's own change:
    // (0, 200) before and (0, 250) now gives (0, 50), before any end point is taken off.
    AcGeVector3d d = q - item.Points[static_cast<std::size_t>(a)];
    if (MovesItsEndPoint(item.TypeCode)) d -= AcGeVector3d(end.x, end.y, end.z);
    item.OffsetStart(d.x, d.y);
    item.Placement.SetTranslation(item.StartPoint);
    // Cleared only after the old anchor point has been read; the loop below fills it again, one
    // point per connector, for the next rebuild.
    item.Points.clear();
    if (IsBranchFittingType(item.TypeCode)) {
      // Has to follow the anchor's move, because the new branch point is placed with the item's
      // current start point.
      const AcGeVector3d shift = ShiftOntoBranchAxis(part, insert, connections, count, item);
      if (shift.length() > item.GetContext().VectorTolerance.equalVector()) {
        // The sign is turned because OffsetStart is given above how far the part has gone off (new
        // less old), while the shift is the way back.
        item.OffsetStart(-shift.x, -shift.y);
        item.Placement.SetTranslation(item.StartPoint);
      }
    }
  }
  bool branchTaken = false;
  for (int s = 0; s < count; ++s) {
    RouteConnector made(s);
    ConnectionPoints(connections, s, item.UnitsPerMetre, made);
    std::string out;
    AcGePoint3d q;
    const bool recorded = ConnectorFromPart(insert, item, made, part, s, out, q) == 1;
    if (anchored) item.Points.push_back(q - AcGeVector3d(end.x, end.y, end.z));
    const int slot = SlotOf(made, s, branchTaken, item);
    if (slot < 0 || item.Connector[slot] == nullptr) continue;
    RouteConnector& connector = *item.Connector[slot];
    // The old edge and axis points are taken before the connector is overwritten; without them the
    // neighbour's move could not be measured.
    const AcGePoint3d previousEdge = connector.GetFirstEdgePoint();
    const AcGePoint3d previousAxis = connector.GetAxisPoint();
    connector.DefFirst = made.DefFirst;
    connector.DefSecond = made.DefSecond;
    // The size of each end is the size of the part made: a bend made for a new size has it at its far end too.
    if (recorded) connector.ValueText = made.ValueText;
    AcGePoint3d first, second;
    ConnectorEdges(connector, slot == RouteItem::kSecondBranch, item.UnitsPerMetre, first, second);
    RouteItem* neighbour = item.Neighbour[slot];
    if (neighbour != nullptr && neighbour->TypeCode == RouteItem::kStraightDuct &&
        FollowsTheFitting(item.TypeCode, slot)) {
      const bool onAxis = neighbour->Alignment == RouteConnector::kAxis;
      const AcGePoint3d p0(connector.DefFirst.x, connector.DefFirst.y, connector.DefFirst.z);
      // A neighbour aligned on its axis is moved as the axis point moved, any other as the first
      // edge moved. When only the width changes, the edge can move while the axis stays.
      const AcGeVector3d move = onAxis ? p0 - previousAxis : first - previousEdge;
      const double tolerance = item.GetContext().VectorTolerance.equalVector();
      if (move.length() > tolerance) {
        RouteConnector* opposite = nullptr;
        RouteConnector* facing = neighbour->ConnectorToward(&item, &opposite);
        const AcGeVector3d edge = (second - first).normal();
        // Takes the sideways part out of the move. With the edge line along (0, 1), a move of (50,
        // 10) leaves (50, 0), and the neighbour's facing connector is passed; a move of (0, 10)
        // leaves nothing, and the opposite one is passed.
        const AcGeVector3d across = move - edge * move.dotProduct(edge);
        neighbour->AdjustStraightLength(across.length() > tolerance ? facing : opposite, move);
        if (redrawNeighbour) redrawNeighbour(*neighbour);
      }
    }
    item.SetConnectorEdges(first, second, slot);
  }
}

// The prefix is compared with case. The result points into the constant table, so it stays valid
// and must not be freed; null means the ID belongs to no known family.
const RouteItemFamily* FamilyOfItem(const std::string& itemId) {
  for (const RouteItemFamily& family : kFamilies) {
    if (itemId.compare(0, 3, family.prefix) == 0) return &family;
  }
  return nullptr;
}

void ReadItemAlignment(const resbuf_16* insert, RouteItem& item) {
  item.Alignment = RouteConnector::kAxis;
  std::string position;
  if (item.IsRectangular() && XdataFindValue(insert, 1000, "_POSITION", position) == 1) {
    item.Dimensions->Position = TextToInt(position);
    // Position 0 means the second edge, 1 the axis and 2 the first edge. Any other number is still
    // stored in the dimensions, but the alignment stays on the axis.
    constexpr int kSideOfPosition[] = {RouteConnector::kSecondEdge, RouteConnector::kAxis, RouteConnector::kFirstEdge};
    const int p = item.Dimensions->Position;
    if (p >= 0 && p <= 2) item.Alignment = kSideOfPosition[p];
  }
}

void PlaceItem(const resbuf_16* insert, const resbuf_16* block, double unitsPerMetre, RouteItem& item) {
  const InsertPlacement values = ReadInsertPlacement(insert);
  Point3D base = block != nullptr ? BasePoint(block) : Point3D();
  item.SetStartXY(values.x, values.y);
  item.SetLayer(values.layer.empty() ? nullptr : values.layer.c_str());
  item.Rotation = values.rotation;
  // Brings the scale to a part drawn in millimetres: an INSERT scale of 0.001 in a drawing with 1
  // unit per metre becomes 1, as does a scale of 1 at 1000 units per metre.
  item.ScaleX = values.scaleX * 1000.0 / unitsPerMetre;
  item.ScaleY = values.scaleY * 1000.0 / unitsPerMetre;

  AcGeMatrix3d mirror;
  AcGeMatrix3d aboutX;
  // Mirroring in the plane whose normal is the y axis turns the sign of y; the x scale likewise
  // uses the plane with the x normal. With both scales at -1 the two are combined.
  aboutX.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis));
  if (IsMirrorScale(item.ScaleX)) {
    mirror.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
    if (IsMirrorScale(item.ScaleY)) mirror.postMultBy(aboutX);
  } else if (IsMirrorScale(item.ScaleY)) {
    mirror = aboutX;
  }
  AcGeMatrix3d placement;
  placement.setToScaling(unitsPerMetre * 0.001);
  // MatrixToScene carries the AcGe rows into the scene matrix's columns: the rotation by minus the INSERT's angle
  // turns the preview's points by that angle, as the drawing does.
  AcGeMatrix3d rotation;
  rotation.setToRotation(-values.rotation, AcGeVector3d::kZAxis);
  placement.postMultBy(rotation);
  item.MirrorMatrix = MatrixToScene(mirror);
  item.Placement = MatrixToScene(placement);
  // The mirror signs go with the item, so that it is written back mirrored as it was read.
  item.DirectionSignX = IsMirrorScale(item.ScaleX) ? -1.0 : 1.0;
  item.DirectionSignY = IsMirrorScale(item.ScaleY) ? -1.0 : 1.0;

  // The base point is mirrored, scaled and turned before the placement gets its translation, so it
  // is still an offset from the insertion point when OffsetStart takes it.
  base.Transform(item.MirrorMatrix);
  base.Transform(item.Placement);
  item.SetEndPoint(base);
  item.OffsetStart(base.x, base.y);
  // Set only once the start point is final; the placement has to be given the translation again
  // whenever the start point moves, as RebuildItemConnectors does.
  item.Placement.SetTranslation(item.StartPoint);
  Vector3D direction(1.0, 0.0, 0.0);
  direction.Transform(item.Placement);
  item.Direction = direction;
}

}  // namespace qor::route
