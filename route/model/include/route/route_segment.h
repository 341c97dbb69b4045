// A route segment: the stretch of the drawn route axis between two branch points or ends (a "section" on the route
// dialog's pages), with its dimension record and hydraulic results, its air quantity, the preview entities that show
// it, and the segments that touch its start and its end.
//
// Ownership:
// - Owned: the dimension records (Dimensions, held in the segment itself; SavedDimensions, null until set) and
//   EntityChain.
// - Air and Terminal: owned until a preview hands them to the route dialog's list of air records, which frees them
//   from then on (see SegmentAirRecord).
// - Borrowed: Owner (the route design that holds the segment; may be null), the preview entities (owned by the
//   preview's scene, which must outlive the segment), the segments in Previous and Next (owned by the route's
//   RouteSectionArray), and ReadFrom (the axis entity the route dialog read, which it keeps as long as the
//   segment).
//
// Units: sizes are millimetre texts; geometry and LengthSum are in drawing units; flows in m3/h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "host_api/node_list.h"
#include "route/held_record.h"
#include "route/preview_entity.h"
#include "route/resbuf_chain.h"
#include "route/route_air_data.h"
#include "route/route_dimensions.h"
#include "route/route_segment_array.h"
#include "route/standard_size_list.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class RouteDesign;
class ValueDisplay;
struct RouteContext;

class RouteSegment {
 public:
  // Index -1 asks the size getters for the effective size.
  static constexpr int kEffective = -1;
  // Colours of the preview entities: a segment that is not selected, and a selected one.
  static constexpr std::int32_t kColourNormal = 4;
  static constexpr std::int32_t kColourSelected = 6;

  // Topology indices -1, a new dimension record and a new air record, no terminal and no preview entities, empty
  // lists, points at the origin, no size typed by the user, and a deep copy of the chain (null gives none).
  RouteSegment(RouteDesign* owner, std::int32_t index, const resbuf_16* chain);
  RouteSegment(const RouteSegment&) = delete;
  RouteSegment& operator=(const RouteSegment&) = delete;
  ~RouteSegment() = default;

  // --- Sizes -------------------------------------------------------------------------------------------------

  // The record's text of the variant (0, or any other value for 1). kEffective: the diameter of variant 1; the width
  // of variant 1 when FixedSide is not 0, else 0; the height of variant 0 when FixedSide is not 0, else 1; where the
  // owner designs dimensions only (both sides chosen), the width and the height of variant 1.
  const std::string& GetDiameter(int variant) const;
  const std::string& GetWidth(int variant) const;
  const std::string& GetHeight(int variant) const;
  const std::string& GetRoughness() const { return Dimensions->GetRoughness(); }
  const std::string& GetLossPerMetre() const { return Dimensions->GetLossPerMetre(); }
  void SetRoughness(const char* text) { Dimensions->SetRoughness(text); }
  void SetLossPerMetreText(const char* text) { Dimensions->SetLossPerMetre(text); }
  // False when the pipe type is already the given one; otherwise FixedSide becomes, for a rectangular type (2), the
  // side the route gives last (its owner's LastAorB; 1 without an owner), 2 for any other, and the pipe type is set.
  bool SetPipeType(std::int32_t type);

  // --- Geometry ----------------------------------------------------------------------------------------------

  // LengthSum += d.
  void AddLength(double d);
  // The distance between the axis line's start and end; 0 without an axis line.
  double Length() const;
  // The pick point's first direction vector; the zero vector without a pick point.
  Vector3D Direction() const;
  // Moves the preview to a new axis: the axis line's points; the pick point to the midpoint; both markers to
  // start + 0.666 (end - start); the label anchor by the displacement of the start point.
  void SetAxis(const Point3D& start, const Point3D& end);
  // The axis line's points, or AxisStart and AxisEnd without an axis line.
  void CurrentAxis(Point3D& start, Point3D& end) const;
  // SetAxis(AxisStart, AxisEnd).
  void ResetGeometry();
  // ResetGeometry, then LengthSum := Length().
  void ResetLength();
  // SetAxis(axis start + v, axis end + v).
  void Translate(const Vector3D& v);
  // Moves the axis by v: the end always, the start as well when move is set. With move set and another segment
  // given, the start snaps to where the moved axis line cuts the other segment's axis line (within the point
  // tolerance) and v becomes that cut minus the old start. out is |v| when neither flag is set, else the change of
  // length, which is also added to LengthSum. ShiftEnd is the mirror (start and end exchanged).
  void ShiftStart(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second);
  void ShiftEnd(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second);
  // Reverses the direction: the pick point's two direction vectors turned round in the plan, the axis line's points
  // and the node points exchanged, Previous and Next exchanged, the two markers exchanged, position 0 and 2
  // exchanged, and the side of the air record and the terminal (0 becomes 1, anything else 0).
  void Reverse();
  // out := the offset from the drawn axis to the duct's centre line in drawing units (RouteDimensions::AxisOffset of
  // Direction(), times unitsPerMetre x 0.001); returns Position.
  std::int32_t AxisOffset(Vector3D& out, double unitsPerMetre) const;

  // --- Position and preview ----------------------------------------------------------------------------------

  // Unless guard is -1, nothing while the segment is not selected (its axis line lacks colour 6). Position := the
  // position; the markers show it (15 and 15, then the left one 0 for position 2 and the right one 0 for position
  // 0); every route object of the list whose SegmentIndex is this Index takes the position in its own record.
  void SetPosition(std::int32_t position, NodeList* objects, std::int32_t guard);
  // Marker lengths for a stored position: 0 -> 15 / 0, 1 -> 15 / 15, 2 -> 0 / 20; other values change nothing.
  void SetMarkersForPosition(std::int32_t position);
  // Position from the marker lengths: left 0 -> 2, else right 0 -> 0, else 1. Without both markers Position stays.
  std::int32_t UpdatePosition();
  // The colour of the axis line, the pick point and the label anchor.
  void SetColor(std::int32_t colour);
  // Selected when the axis line is absent or not selected, otherwise not selected.
  void ToggleColor();
  void SetLabelSize(double size);
  void SetLeftMarkerLength(double length);
  void SetRightMarkerLength(double length);

  // --- Air quantity ------------------------------------------------------------------------------------------

  // One entry of the air record's person-type lists; switches its flow method to person types.
  void SetAirListText(const char* text, std::int32_t index, int list);
  // Field 5 room area, 6 room height, 7 air changes, 8 persons, 9 flow per person; nothing for other fields, and
  // nothing while the air record's method is RouteAirData::kContinued.
  void SetAirText(int field, const char* text);

  // --- Neighbours --------------------------------------------------------------------------------------------

  // The first other segment of Previous whose EndNode lies closer to this StartNode than the point tolerance's
  // equal-point distance (FindNext: of Next, StartNode to this EndNode); null when none.
  RouteSegment* FindPrevious() const;
  RouteSegment* FindNext() const;
  // The Index of the first segment of Next (useNext not 0) or Previous whose direction is parallel to this one and,
  // unless acceptOpposite is 1, points the same way; -1 when none.
  std::int32_t FindCollinearNeighbour(int useNext, int acceptOpposite) const;
  // Whether the route runs straight through one end (Next when atEnd, else Previous): three neighbours, or two of
  // which one continues this segment, or two that are parallel and opposite.
  bool IsStraightThrough(bool atEnd) const;

  // --- Item data (QOR_DATA of the segment's drawing entity) --------------------------------------------------

  // The segment's item data: 1001 "QOR_DATA", the route axis item ID, then the key/value pairs of its velocity,
  // temperature and density texts, flow and flow method with its inputs, type match, roughness, pipe type, sizes
  // and position. Null only when memory runs out.
  ResbufChain WriteXdata() const;
  // Restores the segment's values from a chain's QOR_DATA item data (keys in any order and case); absent keys leave
  // their fields. The owner's velocity, temperature and density texts take the values read. A rectangular segment
  // is sized again from its given side on the way. A chain without QOR_DATA changes nothing.
  void ReadXdata(const resbuf_16* chain);

  // --- Sizing ------------------------------------------------------------------------------------------------

  // Diameter from the flow and the velocity (text parsed, m/s). A given text that is nearly zero changes nothing.
  // Variant 1: the text becomes the chosen diameter, typed by the user unless in dimensions-only mode. Variant 0
  // while the diameter is typed by the user: nothing. Otherwise (any other variant also clears the typed flag):
  // d = 1000 sqrt(4 (Q / 3600) / (pi w)) mm, variant 0 := "%.0f", variant 1 := the round standard size. A velocity
  // or flow that gives no finite diameter leaves both variants as they are.
  void SizeDiameter(const char* diameter, const std::string& velocity, int variant);
  // The given width (side A) becomes the width of the variant (1 for 1, else 0). Variant 1: typed by the user
  // unless in dimensions-only mode. Variant 0: b = (Q x 1000 / 3600) / (w x 0.001 x a) mm, height variant 0 :=
  // "%.0f", height variant 1 := the rectangular standard size unless typed by the user. A velocity or width of 0
  // leaves the heights as they are. SizeFromHeight is the same with width and height exchanged.
  void SizeFromWidth(const char* width, const std::string& velocity, int variant);
  void SizeFromHeight(const char* height, const std::string& velocity, int variant);
  // Sizes again from the given side of the variant (FixedSide 0 width, 1 height, 2 diameter); nothing for an empty
  // velocity text.
  void ApplyDimensionText(const std::string& velocity, int variant);
  // A size the user gives the section outright (the route editor): kind 0 its diameter, 1 its width, 2 its height
  // becomes the text in both variants, and the section keeps its other sizes as they are: the diameter and a chosen
  // side are marked the user's, and where the text is the given side, the other side too, so that sizing from the
  // flow changes nothing else. Other kinds do nothing.
  void TakeSize(int kind, const std::string& text);

  // --- Hydraulics (each shows its result in the control, when one is given) ----------------------------------

  // dh = 2ab / (a + b) from the effective sides (FixedSide 0 or 1), the effective diameter (2); unchanged for other
  // fixed sides and for sides that sum to 0. Shown "%.2f".
  void ComputeHydraulicDiameter(ValueDisplay* control);
  // v in m/s from the flow and the effective sizes; nothing at all for a flow of 0; 0 for a missing size or an
  // unknown fixed side. Shown "%.2f". Each figure below that would be no number (v's square, the viscosity, Re,
  // lambda, R beyond a double) is never shown or kept: the section becomes Uncomputable (RouteDimensions), its
  // figures 0 and shown as none, until the velocity is worked out anew from sound input.
  void ComputeVelocity(ValueDisplay* control);
  // nu = (17.2 + 0.047 t) x 1e-6 / rho m2/s, when both texts are given and the density is not 0. Shown "%.8f".
  void ComputeViscosity(const std::string& temperature, const std::string& density, ValueDisplay* control);
  // The same from the two texts' numbers, read by the caller from texts that are not empty.
  void ComputeViscosity(double temperature, double density, ValueDisplay* control);
  // Re = dh x v x 0.001 / nu; nothing while nu is 0. Shown "%.2f".
  void ComputeReynolds(ValueDisplay* control);
  // lambda = 1.318 / ln(5.74 / Re^0.9 + k / (3.7 dh))^2; lambda' = (1.1 - 0.1 B / A) lambda for a rectangular duct,
  // else lambda; R = lambda' / (dh x 0.001) x rho x v^2 / 2 Pa/m, kept only as the text "%.2f" (LossPerMetre).
  // Nothing for an empty density text, and nothing (the values stay finite) for a hydraulic diameter, Reynolds
  // number or side A of 0.
  void ComputeFriction(const std::string& density, ValueDisplay* lambdaControl, ValueDisplay* correctedControl,
                       ValueDisplay* lossControl);
  // The same from the density text's number, read by the caller from a text that is not empty.
  void ComputeFriction(double density, ValueDisplay* lambdaControl, ValueDisplay* correctedControl,
                       ValueDisplay* lossControl);
  // Marks the section's calculation as one that cannot be made: its figures 0, the controls shown empty.
  void MarkUncomputable(std::initializer_list<ValueDisplay*> controls);

  // --- Flow sums ---------------------------------------------------------------------------------------------
  // Sense 0: the segments lead toward the route's single end, and a segment's flow is the sum of its Previous
  // segments' flows; any other sense: they lead away from a single start, and it sums its Next segments' flows.

  // Computes the air record's flow with the method; when the flow changed the owner refreshes the section (page,
  // losses, recalculation); then the change is carried along the route (PropagateFlow).
  void SetFlowMethod(int sense, std::int32_t method);
  // The flow becomes the sum of the neighbours' flows (see above); refreshes as SetFlowMethod does, shows the flow
  // label, and carries the change on.
  void RecomputeFlowFromNeighbours(int sense);
  // Carries the change on from this segment in the flow sense (FindNext for sense 0, FindPrevious otherwise): each
  // segment reached sums its neighbours' flows, as long as the sums change (or a label still hidden is to show),
  // until the route ends: there the terminal's label shows the arriving flow and the terminal takes it. A route
  // that comes back to a segment already reached on the walk (a loop) ends there. Among its owner's sections, the
  // sums of sections not sized yet wait until they are read (RouteDesign::CarryFlow); otherwise, the walk at once.
  void PropagateFlow(int sense);
  // The walk of PropagateFlow, made at once.
  void CarryFlowAtOnce(int sense);
  // The flow becomes the sum of the neighbours' flows, the owner refreshes the section when it changed, and the
  // flow label shows it; nothing is carried on. True when the flow changed or its label was still hidden: the
  // change goes on beyond this segment.
  bool SumNeighbourFlows(int sense);
  // Where the route ends: the terminal's label shows this segment's flow and the terminal takes it.
  void ShowTerminalFlow();

  // --- Members -----------------------------------------------------------------------------------------------

  // The route design that holds the segment (borrowed; may be null).
  RouteDesign* Owner;
  // The segment's number in the route's sections; route objects refer to it.
  std::int32_t Index;
  // Node topology written by the route check; -1 none.
  std::int32_t StraightNext = -1;
  std::int32_t BranchNext1 = -1;
  std::int32_t BranchNext2 = -1;
  std::int32_t MainRun = -1;
  // The chosen size (variant 1) was typed by the user and is not replaced by sizing. Sizing reads them with the
  // record pointers that follow.
  bool DiameterByUser = false;
  bool WidthByUser = false;
  bool HeightByUser = false;
  // The segment's own record (never null).
  HeldRecord<RouteDimensions> Dimensions;
  // Null until set.
  std::unique_ptr<RouteDimensions> SavedDimensions;
  // The segment's air quantity; made by the constructor.
  SegmentAirRecord Air;
  // The air record that shows the flow arriving at a route end; made by the preview, none until then.
  SegmentAirRecord Terminal;
  // Preview entities (borrowed): the axis line, the pick point (its first direction is the segment direction), the
  // label anchor and the two side markers (arrows at two thirds of the axis, pointing left and right).
  RoutePreviewEntity* AxisLine = nullptr;
  RoutePreviewEntity* PickPoint = nullptr;
  RoutePreviewEntity* LabelPoint = nullptr;
  RoutePreviewEntity* MarkerLeft = nullptr;
  RoutePreviewEntity* MarkerRight = nullptr;
  // Segments whose end touches this start, and whose start touches this end (borrowed).
  RouteSegmentArray Previous;
  RouteSegmentArray Next;
  // Start and end, copied from the axis line whenever the preview is drawn.
  Point3D StartNode;
  Point3D AxisStart;
  Point3D EndNode;
  Point3D AxisEnd;
  // Start and end read by the preview builder when it rebuilds an existing segment.
  Point3D RouteStart;
  Point3D RouteEnd;
  // The axis as it was drawn or read, before parts moved the route: the route stage starts from it again
  // (RouteStage::Derive). Without it (DrawnSet false) the stage starts from AxisStart and AxisEnd.
  Point3D DrawnStart;
  Point3D DrawnEnd;
  bool DrawnSet = false;
  void SetDrawnAxis(const Point3D& start, const Point3D& end) {
    DrawnStart = start;
    DrawnEnd = end;
    DrawnSet = true;
  }
  // A copy of the segment's drawing entity.
  ResbufChain EntityChain;
  // Without a copy, the drawing entity the segment was read from (borrowed; see Ownership).
  const resbuf_16* ReadFrom = nullptr;
  // The drawing entity whose item data the segment takes: its copy, else the entity it was read from.
  const resbuf_16* DrawingEntity() const { return EntityChain ? EntityChain.get() : ReadFrom; }

 private:
  const RouteContext& Context() const;
  bool InDimensionsOnlyMode() const;
  // The standard size of the kind (0 and 1 rectangular, 2 round) through the owner; "80" without an owner.
  StandardSizeList::Size StandardSize(int kind, double value) const;
  // The air record's flow; 0 without one.
  double FlowOrZero() const;
  void SizeFromSide(bool fromWidth, const char* side, const std::string& velocity, int variant);
  // Sides a (given or chosen width) and b of a segment with FixedSide 0 (width variant 0, height variant 1) or 1
  // (width variant 1, height variant 0); false for any other fixed side.
  bool RectangularSides(double& a, double& b) const;
  void Shift(const RouteSegment* other, Vector3D& v, double& out, bool move, bool second, bool atStart);
  // The owner's refresh after the flow changed: the section's values, the page, the recalculation of this section
  // alone.
  void FlowChanged();
};
