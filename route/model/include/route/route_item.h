// A route item of the route editor: a placed part (straight duct, bend, transition, branch fitting) whose size can
// be changed in place. It meets its neighbours at up to four connectors, keeps its parameters as name and value
// texts, and reshapes its outline when a size changes.
//
// Ownership (besides that of RoutePart):
// - Owned: the connectors (Connector[4], any may be null), the parameter texts, the layer text and the point list.
// - Borrowed: Neighbour[4] (items of the same list; an entry is set together with the neighbour's entry toward this
//   item by LinkNeighbour and cleared together by Unlink), Owner, and Context (the module's tolerances and settings
//   file; it must outlive the item).
// - A copy (an undo snapshot) owns new connectors, and its neighbour links still name the source's neighbours. Like
//   every snapshot it never acts on what it shares: it moves no marker, recolours no preview entity and passes no
//   alignment to a neighbour until it is attached to a preview of its own (AttachPreview, then AttachMarkers on
//   each connector).
//
// Units: sizes are millimetre texts; geometry is in drawing units; a size of n mm spans n x UnitsPerMetre / 1000
// drawing units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acge/point3d.h"
#include "acge/tol.h"
#include "acge/vector3d.h"
#include "route/route_connector.h"
#include "route/route_context.h"
#include "route/route_part.h"

class RouteItem : public RoutePart {
 public:
  // Connector slots, in the order in which connectors are searched. The numbers are fixed.
  static constexpr int kA = 0;
  static constexpr int kB = 1;
  static constexpr int kBranch = 2;        // "c"
  static constexpr int kSecondBranch = 3;  // "C"

  // Item types of the item database that the route model tells apart. The numbers are fixed.
  static constexpr std::int32_t kStraightDuct = 387;
  static constexpr std::int32_t kBend = 899;
  static constexpr std::int32_t kTransition = 8579;

  // A part with no connectors, no neighbours, no layer and no owner, alignment -1, empty parameter texts and lists.
  // unitsPerMetre: the drawing's value in the route editor, 1 in the route dialog. A null context stands for
  // RouteContext::Default().
  explicit RouteItem(double unitsPerMetre, std::int32_t insertionIndex = 0,
                     const RouteContext* context = nullptr);
  // A snapshot (see above): the dimension records with both size variants, new connectors, the neighbour links as
  // they are.
  RouteItem(const RouteItem& source);
  RouteItem& operator=(const RouteItem&) = delete;
  ~RouteItem() override;

  // Connector name of a slot ("A", "B", "c", "C"); "" for another number.
  static const char* SlotName(int slot);
  // True for a rectangular item (its record's pipe type is 2).
  bool IsRectangular() const;
  const RouteContext& GetContext() const { return *Context; }

  // --- Simple operations -------------------------------------------------------------------------------------

  // Keeps a copy of the name; null removes the layer.
  void SetLayer(const char* name);
  // Adds the vector's x and y to the start point (hides RoutePart::MoveBy, which moves a part's preview).
  void MoveBy(const AcGeVector3d& v);
  // Subtract dx and dy (the vector's x and y) from the start point.
  void OffsetStart(double dx, double dy);
  void OffsetStartBy(const AcGeVector3d& v);
  // Sets Alignment; an item that is not rectangular always gets RouteConnector::kAxis.
  void SetAlignment(std::int32_t side);

  // The own connector at which the other item is linked (slots searched A, B, c, C); null when the other item is
  // null or not a neighbour. The opposite connector is given out for A (B) and for B (A), null for c and C.
  RouteConnector* ConnectorToward(const RouteItem* other, RouteConnector** opposite = nullptr) const;
  // The neighbour at A, or the neighbour at B when the given item is the one at A.
  RouteItem* OtherNeighbour(const RouteItem* item) const;
  // Links this item and the other where their connectors meet: for each own connector (A, B, c, C) the first
  // connector of the other item that meets it (Meets: their edge points coincide in either order, or they face each
  // other at a common axis or edge point; by the module's tolerances) links the two. A connector that meets none stays unlinked. Nothing for null or for the item itself.
  void LinkNeighbour(RouteItem* other);
  // Clears the own link toward the other item (in the slot where it is linked), then the other item's link toward
  // this one.
  void Unlink(RouteItem* other);

  // The value of the first parameter named so; false, with value untouched, when there is none.
  bool GetParameter(const std::string& name, std::string& value) const;
  // Gives the connector of that name its parameter-name text (NameText). Connectors are searched by name in slot
  // order (a connector without a name answers to its slot's name); the one in slot c takes the text only while its text is still empty, else the search goes on (an item
  // with two "C" connections fills c, then C). An empty name changes nothing.
  void SetConnectorText(const std::string& connectorName, const std::string& text);

  // --- Connector geometry ------------------------------------------------------------------------------------

  // The connector in the slot (0 to 3, one the item has) gets the midpoint of the points as its axis point, then
  // the first and second edge point, each with its marker.
  void SetConnectorEdges(const AcGePoint3d& first, const AcGePoint3d& second, int slot);
  // The unit vector along which the connector's free edge moves when its size grows, with the reference point
  // (the line that stays) and the opposite point. Alignment 0: first edge, second edge, towards the second edge.
  // Alignment 1: second edge, first edge, towards the first. Alignment 2: the reference point is the axis point
  // and the result points from the second edge to the first (both edges move outward when the size grows, the
  // first along it, the second against it). The side of the item's start point is found by cutting a segment from
  // the start point along (first - second) with a segment from the first edge along its perpendicular (module's
  // point tolerance) and projecting the cut onto the edge segment: when that gives the first edge, the opposite
  // point is the second edge and sign is set to -1; otherwise the opposite point is the first edge and sign is not
  // written. When the segments do not cut, the start point itself is projected. Null outputs are not written.
  AcGeVector3d EdgeDirection(const RouteConnector& connector, int* sign, AcGePoint3d* reference,
                             AcGePoint3d* opposite) const;
  // Alignment 1: reference = second edge, opposite = first edge, result towards the first edge; otherwise reference
  // = first edge, opposite = second edge, result towards the second edge.
  AcGeVector3d ReferenceEdge(const RouteConnector& connector, AcGePoint3d* reference, AcGePoint3d* opposite) const;
  // For a bend with connectors A and B: the smaller distance from the start point to the cut of the first edges'
  // lines (along the connectors' directions) and to the cut of the second edges' lines; 0 for any other item, when
  // A or B is missing, or when neither pair of lines cuts.
  double CornerDistance() const;
  // Passes this item's connector alignments on to a neighbour fitting (nothing for null or a straight duct): for
  // connector A, then B, FitAlignment; then the neighbour is refreshed (UpdateStraight with its own colour).
  void FitNeighbour(RouteItem* neighbour, std::int32_t scheme);
  // One step of FitNeighbour: the neighbour's connectors are tried in the order A (only when this item is its
  // neighbour there), B (likewise), c, C; the first whose edges match the own connector's first-with-first takes
  // its alignment, the first that matches crosswise the mirrored alignment (0 and 1 swapped). False for a null
  // connector or when none matched.
  bool FitAlignment(const RouteConnector* own, RouteItem* neighbour, std::int32_t scheme);
  // Refreshes a straight duct (type 387 with connectors A and B; any other item is left alone): a rectangular duct
  // gives both connectors its Alignment and passes it to its neighbours at A and B; every entity of its drawing
  // takes the colour (7 shown as 0 when scheme is 1) and line width 1.0 for colour 7, else 3.0; the line between
  // the two reference points (the first edges for alignment 0, the second edges for 1, the definition points
  // DefFirst otherwise and for round ducts) takes colour 4 and width 3.0: it marks the side that stays.
  void UpdateStraight(std::int32_t colour, std::int32_t scheme);

  // --- Size changes --------------------------------------------------------------------------------------------

  // Rebuilds ParameterValues and sets every parameter of that name to value: an empty value is first replaced by
  // the parameter's current value (so nothing changes; value gives it out). The previous value is given out when
  // a parameter has the name. False when none has it (only ParameterValues is rebuilt then).
  bool ApplyDimensionText(const std::string& name, std::string& value, std::string* previous = nullptr);
  // Rebuilds the connector's ValueText from its names: each name takes the next "/"-separated value (the last
  // value again when they run out), the name equal to name takes value. Null does nothing.
  void SetConnectorValue(RouteConnector* connector, const std::string& name, const std::string& value);
  // A diameter change at the connector (parameter: the connector's first size name, or "d" without a connector).
  // With apply the parameter and the connector value are set; a change below 1e-4 mm returns false and leaves the
  // outline and the record alone; otherwise the outline follows. In every other case the record's diameter of
  // variant 0 becomes the text and the result is true.
  bool ApplyDiameter(RouteConnector* connector, const std::string& text, bool apply);
  // A width (side A) change, as ApplyDiameter (default parameter "A"): the old width is the record's width of
  // variant 0, or its height when ConnectionVariant is not 0; for an item that is not a straight duct it is the
  // parameter's value in the item data (DataChain), or, when the data do not hold it, the parameter's previous
  // value. The record's width of variant 0 becomes the text.
  bool ApplySideA(RouteConnector* connector, const std::string& text, bool apply);
  // A height (side B) change: the outline stays. With apply, a text whose number equals the record's height of
  // variant 0 exactly returns false; otherwise the parameter (connector A's second size name, or "B") and every
  // connector's value are set. The record's height of variant 0 becomes the text; true.
  bool ApplySideB(const std::string& text, bool apply);
  // ApplySideA for a rectangular item, else ApplyDiameter, with apply set; false for a null connector.
  bool ApplyDimension(RouteConnector* connector, const std::string& text);
  // Moves one end of a straight piece by d: the item itself when the connector is A, the connector's definition
  // points, edges and axis point; then the length parameter "L" (mm, "%.3f") is set from the distance of the first
  // edges of A and B (measured along the item's Direction for straight ducts and transitions). Null does nothing.
  void AdjustStraightLength(RouteConnector* connector, const AcGeVector3d& d);

  // Replaces DataChain by a copy of data in which, after the "_PTS" entry, every key/value pair whose key is not
  // in KeptPointNames takes the value that the key has in values (when values has the key and the value differs
  // other than in case). The old chain is freed.
  void UpdatePointsXdata(const resbuf_16* values, const resbuf_16* data);

  // --- Bends ---------------------------------------------------------------------------------------------------

  // The bend radius text for a duct size text, from section [DESC] of the context's settings file. A round item:
  // size x ZLEVEL_RADIUS (default 1.0), "%.1f". A rectangular item: the size as an integer against RADIUS100 (280;
  // below: "100.00"), RADIUS150A..RADIUS150B (280..710: "150.00"), RADIUS200A..RADIUS200B (800..1150: "200.00") and
  // RADIUS300 (1250 and up: "300.00"), read as integers; a size in none of the ranges leaves radius as it was.
  void BendRadius(const std::string& size, std::string& radius) const;
  // Re-shapes this bend after its linked neighbour n took the size text: the bend takes the radius of the new size
  // (parameter "r"), its insertion point moves so that its facing end still meets n and its far end the item beyond
  // it, and the shifts for n's facing connector (d1) and for the facing connector of the item beyond (d2) are given
  // out; a case that has no shift leaves the caller's value. Sizes and radii are millimetres and enter the geometry
  // scaled to drawing units. Finally the facing end takes the size (ApplyDimension). Nothing at all happens when
  // the size does not change, when n is null or not linked to the bend.
  void AdaptBend(RouteItem* n, const std::string& size, AcGeVector3d& d1, AcGeVector3d& d2);
  // The name the route editor's Parts use for AdaptBend.
  void AdaptTransition(RouteItem* n, const std::string& size, AcGeVector3d& d1, AcGeVector3d& d2) {
    AdaptBend(n, size, d1, d2);
  }

  // --- Members -------------------------------------------------------------------------------------------------

  // The editor that made the item (borrowed); null at construction.
  const void* Owner = nullptr;
  std::int32_t State = 0;
  // Drawing units per metre.
  double UnitsPerMetre;
  // -1 unset; 0 the duct keeps its first edge, 1 its second edge, 2 its axis (always 2 for round ducts).
  std::int32_t Alignment = -1;
  // Every parameter name as "#" + name + "/"; "#U" in it means the item has a parameter "U".
  std::string ParameterTags;
  // Every parameter value followed by "/", in list order.
  std::string ParameterValues;
  // The parameters: names and values in the same order.
  std::vector<std::string> ParameterNames;
  std::vector<std::string> ParameterTexts;
  // Names of "_PTS" entries that a data rewrite leaves as they are.
  std::vector<std::string> KeptPointNames;
  // Layer of the item's block reference; none until set.
  std::optional<std::string> Layer;
  std::int32_t Flags = 0;
  // Connectors "A", "B", "c", "C" in this order (owned; any may be null).
  std::array<std::unique_ptr<RouteConnector>, 4> Connector;
  // Index in Points of the point that matched the last resized connector.
  std::int32_t InsertionIndex;
  // The item's reference points relative to its position.
  std::vector<AcGePoint3d> Points;
  // The item joined at connector A, B, c and C (borrowed).
  std::array<RouteItem*, 4> Neighbour{};

  // Values the route editor keeps with the item it read: the insertion-marker value of its block reference, the
  // number of the connection line that anchors it, its scale (x 1000 / units per metre) and rotation, and its
  // connector count.
  std::int32_t InsertionMarker = 0;
  std::int32_t AnchorLine = 0;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  double Rotation = 0.0;
  std::int32_t ConnectorCount = 0;

 private:
  const AcGeTol& PointTol() const { return Context->PointTolerance; }
  const AcGeTol& VectorTol() const { return Context->VectorTolerance; }
  // Drawing units per millimetre of size.
  double Unit() const { return UnitsPerMetre * 0.001; }
  int SlotOf(const RouteConnector* connector) const;
  // True when the two connectors' edges coincide first-with-first and second-with-second (crossed: first-with-
  // second and second-with-first).
  bool EdgesMatch(const RouteConnector& a, const RouteConnector& b, bool crossed) const;
  // Whether the two ends are joined: their edges match, or they face each other (opposite directions) at a common
  // axis point or edge point, as ends of different sizes do.
  bool Meets(const RouteConnector& a, const RouteConnector& b) const;
  // RouteItem::MoveBy, then the translation of Placement follows the start point.
  void MoveItem(const AcGeVector3d& v);
  // The outline rule of the item's type group for a size change of d mm at the connector.
  void ResizeOutline(RouteConnector* connector, double d, bool sideA);
  void ResizeEnds(const RouteConnector* connector, double d);
  void ResizeConnectorEnd(RouteConnector* connector, double d);
  void ResizeBranchEnd(RouteConnector* connector, double d);
  void ResizeRectangularEnd(RouteConnector* connector, const AcGeVector3d& v);
  // The two re-shaping constructions of AdaptBend; sizes and radii in drawing units.
  struct BendChange;
  void ReshapeFreeAngleBend(const BendChange& change, AcGeVector3d& d1, AcGeVector3d& d2);
  void ReshapeRectangularBend(const BendChange& change, AcGeVector3d& d1, AcGeVector3d& d2);

  const RouteContext* Context;
};

// --- Size lists and small lookups ---------------------------------------------------------------------------------

// Appends every entry of the comma list, with or without a comma after the last one ("80,100,125" and
// "80, 100, 125," give the same three entries; host_api/separated_list.h).
void SplitCommaList(const std::string& text, std::vector<std::string>& list);
// The list's entries taken as a set of sizes (StandardSizeList): the smallest size not below the value; the largest
// when every one is below it; "80" for a list with no size.
void PickStandardSize(const std::vector<std::string>& list, double value, std::string& out);
// Index of the first point that, taken as a vector, equals the vector under the tolerance's equal-vector value;
// false (index untouched) when none does.
bool FindVectorIndex(const std::vector<AcGePoint3d>& vectors, const AcGeVector3d& vector, std::int32_t& index,
                     const AcGeTol& tolerance);
// True when an entry equals the text exactly.
bool StringArrayContains(const std::vector<std::string>& array, const std::string& text);
