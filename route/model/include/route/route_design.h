// One route as it is designed: an air-duct route (kind V) or a heating-pipe route (kind T). It holds the route's
// sections, the air state typed for an air route (velocity, temperature, density), the standard sizes, the flow
// sense, the five extra losses, and the calculations run on them: rounding to standard sizes, a section's friction
// loss, the local loss coefficient of a fitting and the route's loss totals.
//
// It also checks the route's topology and groups its segments into runs, classifies the route's nodes and makes the
// fitting positions, and walks the route to find positions, neighbours and the longest path and to move items.
//
// The route dialog CQorRouteV holds one while it runs; its window side is reached through RouteDialogHooks (page
// updates, recalculation, the losses page, messages, markers), which a route without a dialog leaves null.
//
// Ownership: Sections owns the route's segments; LongestPath refers to some of them. ObjectLists owns the route
// objects (fitting positions, parts, air records), which refer to segments by index; it is declared after Sections,
// so it dies first. The preview entities the objects show themselves through belong to the dialog's scene, which
// must outlive the design. Hooks and Context are borrowed and must outlive the design (a null context stands for
// RouteContext::Default()).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "host_api/host_interface.h"
#include "host_api/resbuf.h"
#include "route/entity_data.h"
#include "route/part_connections.h"
#include "route/resbuf_chain.h"
#include "route/route_context.h"
#include "route/route_dialog_hooks.h"
#include "route/route_object.h"
#include "route/route_object_lists.h"
#include "route/route_segment.h"
#include "route/route_segment_array.h"
#include "route/standard_size_list.h"

class PartConnectionArray;
class PartList;
class RoutePart;
struct ItemRecordset;

// Which branch a fitting with two branches puts where. sameTurn: the route turns from the segment to its first
// branch as the part turns from its connection "A" to its first side connection; first and second: the branches'
// sizes (width or diameter). exchange: the segment's two branch fields are exchanged; mirror: the part is mirrored
// (sign -1); firstTakesSecond: the first side connection takes the second branch's sizes (and the second the
// first's).
struct BranchSides {
  bool exchange = false;
  bool mirror = false;
  bool firstTakesSecond = false;
};
BranchSides ChooseBranchSides(bool sameTurn, double first, double second, bool rectangular);

class RouteDesign {
 public:
  // Item types of the fittings whose local loss coefficient is derived. The numbers are fixed.
  static constexpr std::int32_t kBend = 899;
  static constexpr std::int32_t kTransition = 8579;
  static constexpr std::int32_t kOwnRuleBranch = 1073807489;

  // unitsPerMetre: drawing units in a metre (1000 for a drawing in millimetres, 39.37007874 in inches); a value not
  // above 0 is taken as 1000.
  explicit RouteDesign(double unitsPerMetre, const RouteContext* context = nullptr);
  RouteDesign(const RouteDesign&) = delete;
  RouteDesign& operator=(const RouteDesign&) = delete;
  virtual ~RouteDesign() = default;

  const RouteContext& Context() const { return *context_; }
  double UnitsPerMetre() const { return unitsPerMetre_; }

  // --- Standard sizes ----------------------------------------------------------------------------------------

  // Reads the lists "Hranate" (RectSizes) and "Kruhove" (RoundSizes) of section [ROUTEV] of the settings file (the
  // user's "ROUTEV.INI"), or, for a key it lacks, of the defaults file (the module's default settings): comma lists
  // of sizes in any order (standard_size_settings.h); a key with no size is lacked. A list that
  // neither file has is left empty, never guessed: the result names such lists ("Kruhove", "Hranate", joined by
  // ", "), empty when both were found. A key that holds no size and entries that are no sizes are told in `notes`,
  // one text each naming the file and the key, and the sizes used instead.
  std::string LoadStandardSizes(const std::string& routeIniPath, const std::string& defaultsPath = {},
                                std::vector<std::string>* notes = nullptr);
  // Kinds 0 and 1 (width, height) round with RectSizes, kind 2 (diameter) with RoundSizes: the smallest size not
  // below the value, the largest when all are below, "80" for an empty list. Other kinds leave out as it is.
  void RoundToStandardSize(int kind, double value, std::string& out) const;
  // The same size as a text valid until the list changes; null for the other kinds.
  const char* StandardSizeText(int kind, double value) const;
  // The list that kind rounds with; null for the other kinds.
  const StandardSizeList* SizeList(int kind) const;

  // --- Hydraulics --------------------------------------------------------------------------------------------

  // The segment's viscosity (LastT, LastRo), Reynolds number and friction (LastRo), shown on the losses page when
  // it is the current tab. Nothing for a null segment.
  void ComputeSegmentLosses(RouteSegment* segment);

  // --- Keeping the route's values up to date (route_values.cpp) -----------------------------------------------
  // A section's values are its sizes (from its flow at the velocity LastW, unless only dimensions are designed),
  // its hydraulic diameter and velocity, then its viscosity, Reynolds number and friction (LastT, LastRo). They are
  // worked out for every sized section (a fixed side 0, 1 or 2), whichever page shows them; a section not sized
  // yet keeps them as they are.

  // The section's flow, sizes, type or roughness changed: its values are out of date.
  void SectionChanged(const RouteSegment& segment);
  // Whether the section has values to work out: it is sized (a fixed side 0, 1 or 2).
  static bool IsSized(const RouteSegment& segment);
  // The air state changed, or sections came or went: every section's values are out of date.
  void RouteChanged();
  // Works out the values of the sections that are out of date, each once, and forgets the marks.
  void UpdateSectionValues();
  // The one place that brings the whole calculation up to date after a change (flow, size, length, type,
  // fitting), in the order it needs: the sections' values (UpdateSectionValues), then the longest path, whose
  // sums the totals read.
  void UpdateRouteValues();

  // --- Flow sums carried along the route (route_segment_flow.cpp) ----------------------------------------------
  // A flow change at a section is carried on in the flow sense (RouteSegment::PropagateFlow): every section it
  // reaches sums the flows that join it, and the route's end shows what arrives. Sections not sized yet have nothing
  // but their sums and labels to follow the change, so their sums wait until they are read: carrying a change notes
  // the sections beyond it as waiting and stops at the first that waits already (all beyond it wait too), so that
  // giving the flows of a route's many terminals one after another costs each only its own section. Reading a
  // waiting flow (RouteAirData::Flow) works out the sums it needs, the sections before it first, exactly as the
  // walk would have; SettleFlows works out every one (the preview does before it is drawn or searched, and the
  // route check before it links the sections anew). A sized section is worked out at once, as every section beyond
  // it, with its refresh (the page, the recalculation): a section waits only where nothing beyond it is sized.
  void CarryFlow(RouteSegment& from, int sense);
  // Works out the sum the record (the air record or the end terminal of section `section`) waits for, and the sums
  // that one needs; nothing when it waits for none. A record that is no longer that section's is let go as it is.
  void SettleFlowOf(const RouteAirData& record, std::int32_t section);
  // Works out every sum that waits.
  void SettleFlows();
  // The section's sum (or the flow at its end terminal) was worked out now: it no longer waits.
  void SumWorkedOut(RouteSegment& segment);
  void TerminalWorkedOut(RouteSegment& segment);
  // Forgets every sum that waits, unworked (for a route whose sections go).
  void DropWaitingFlows();
  // How many sections (or their end terminals) wait for their sums.
  std::size_t WaitingFlowCount() const;

  // --- Air records of a route read back ---------------------------------------------------------------------
  // The air records of a section, placed as the route dialog's preview places them, without entities: its own at
  // the end the air comes in by (its start toward one end, its end from one start; its key the section's number),
  // continued where sections come before it; and where no section follows it, the terminal at its other end,
  // continued. Both join ObjectLists.AirData.
  void PlaceAirRecords(RouteSegment& segment);

  // --- The selection shown in the preview --------------------------------------------------------------------
  // Every section shown selected (colour 6, RouteSegment::SetColor) is noted as it is, so that the sections shown
  // selected are found, and shown as the others again, without looking at every section of the route.
  void NoteShownSelected(std::int32_t index) { shownSelected_.push_back(index); }
  // The indices of the sections shown selected, in order.
  std::vector<std::int32_t> SectionsShownSelected() const;
  // Every section shown selected is shown as the others (colour 4).
  void ShowNoSectionSelected();

  // --- Local losses ------------------------------------------------------------------------------------------

  // The text after the first 1000 entry of the chain equal to the name (case ignored); false when there is none or
  // it is the last entry.
  static bool GetPartParameter(const resbuf_16* chain, std::string_view name, std::string& out);
  // The local loss coefficient of a fitting on the segment. An incoming zeta that is not nearly zero (|zeta| >=
  // 1e-4) is kept. Otherwise it is derived from the item type, the item ID (case ignored), the segment's duct system
  // (TypeMatch "VPH*" rectangular, "VPS*" or "VPK*" round, compared exactly) and the fitting's parameters "A", "A1",
  // "B", "B1", "r", "L", "d", "d1", "d2", "U" (absent ones read as 0), for branches also from the flows and the
  // angle at the segment's node. Where no rule applies, or a ratio would divide by 0, zeta stays as it came. The
  // result is also left in zeta.
  double LocalLossCoefficient(const RouteSegment* segment, const resbuf_16* parameters, std::string_view itemId,
                              std::int32_t typeCode, double& zeta) const;

  // --- Loss totals -------------------------------------------------------------------------------------------

  // Adds each non-null segment's friction loss R x length (Pa; R its LossPerMetre text, the length its LengthSum in
  // drawing units plus its ExtraLength in millimetres) and its LocalLossSum to the sums. Nothing for a null array.
  void SumSectionLosses(const RouteSegmentArray* segments, double& friction, double& local) const;
  // Refreshes the segment's hydraulics and writes the loss totals of the longest path and of the whole route, the
  // five extra losses (reformatted "%.2f") and the two totals into the losses page. Nothing while the page does not
  // exist.
  void FillLossTotals(RouteSegment* segment);

  // --- Drawing output ---------------------------------------------------------------------------------------

  // Appends the creation stamp (1001 "VM_LT_ALTITUDEPARS", 1000 CreationStampText(CreationStamp)) after the last
  // node of the chain whose head pointer is given (an empty chain gets it as its whole chain). Returns the first
  // appended node, or null (the chain as it was) when building failed.
  resbuf_16* AppendAltitudeXdata(resbuf_16** chain) const;
  // The text style of labels: "STANDARD", or the host's TEXTSTYLE when the host gives one.
  static std::string GetTextStyle(const Export2D* host);
  // Writes every entity of the array back into the drawing through the host (Export2D::EntMake); with a suffix
  // that is not empty, an entity that names a layer goes to LayerName followed by the suffix (the array keeps its
  // chains as they are). Answers the number of positions visited: the array's size, 0 for a null array. Nothing
  // is written without the host or its slot.
  std::int32_t RelayerEntities(const EntityDataArray* entities, const char* suffix) const;

  // --- Writing the route (route_design_writing.cpp) ---------------------------------------------------------
  // Parts are written as anonymous blocks named kPartBlockPrefix followed by a counter that starts at 0 on every
  // write of a route (the host gives each its own "*U<n>" name). All writing goes through Host (Export2D::BlkMake
  // and EntMake); a missing record or slot skips the call.

  static constexpr char kPartBlockPrefix[] = "*UMC10102000";
  // kPartBlockPrefix followed by the counter in decimal.
  static std::string PartBlockName(long counter);
  // The base point of a part's block: the start of its connection line with the 1-based number (the lines as
  // CollectDefpointsConnections finds them); the origin when there is no such line.
  static Point3D InsertionBase(const resbuf_16* chain, std::int32_t connection);
  // Defines the block `name` with its base point at `base` from a part's drawing: every entity of the chain except
  // those on the layer "DEFPOINTS" (any case). A DEFPOINTS entity of colour 7 or BYLAYER (or without a colour) is a
  // connection line: its start and end are appended to `connections` (CollectConnectionPoint); other DEFPOINTS
  // entities go nowhere. The chain is cut after each entity for the host and joined again: it is the caller's as
  // it was when the call returns.
  void FilterDefpoints(const char* name, const Point3D& base, resbuf_16* chain,
                       PartConnectionArray& connections) const;
  // Inserts the block `name` for the part: at the base point carried through the part's mirror and placement
  // matrices, turned by the angle from X to the part's Direction about Z, scaled by units per metre x 0.001 with
  // the part's mirror signs, colour BYLAYER, on `layer`. Its data: "QOR_INSPT" (1070 the variant, then each
  // connection's start and end as 1010 pairs, relative to the base point: the records of `connections` are moved
  // there in place; none without connections), a copy of the part's item data (with "_MIRROR" 1 after it when the
  // part wizard mirrored the part), the stamp.
  void WriteInsertionData(const char* name, const Point3D& base, PartConnectionArray& connections,
                          std::int32_t variant, const RoutePart& part, const char* layer) const;
  // How a flexible duct is drawn: the layer of its three lines, the linetype of its centre line and the drawing
  // scale that the linetype scale is reckoned against (0 counts as 1).
  struct FlexibleDuctStyle {
    std::string Layer;
    std::string Linetype;
    double DrawingScale = 1.0;
  };
  // Writes a route object of pipe type 70 as three lines: the centre line from its start point along the
  // direction of the route object with its key (its segment's length sum long, with the linetype) and the two edges
  // half its diameter to either side. Nothing without its segment, with a length below the equal-vector tolerance,
  // or without a direction.
  void WriteFlexibleDuct(const RouteObject& object, const FlexibleDuctStyle& style);
  // The length of the straight duct that starts a section, in drawing units: the division (drawing units; below the
  // equal-vector tolerance it counts as the whole section) when the duct runs along the section, and when it runs
  // against it the rest the divisions leave at the section's far end (a whole division when they leave none).
  // `position` is the section's alignment position, mirrored (0 and 2 swap) when the duct runs against it.
  double StraightDuctLength(double sectionLength, double division, bool against, std::int32_t& position) const;

  // --- Labels and dimension texts (route_labels.cpp) ----------------------------------------------------------
  // Label bits of DescFlags.
  static constexpr std::uint32_t kLabelOwnFlow = 0x01;
  static constexpr std::uint32_t kLabelSummedFlow = 0x02;
  static constexpr std::uint32_t kLabelVelocity = 0x04;
  static constexpr std::uint32_t kLabelRouteTotal = 0x08;
  static constexpr std::uint32_t kLabelPathTotal = 0x10;
  static constexpr std::uint32_t kLabelNumber = 0x20;
  // The layer of section numbers.
  static constexpr char kNumberLayer[] = "V-trasa_cislo_useku";
  // How labels and dimension texts are written: text height and width factor (drawing units), the layer (with the
  // behind-text already appended), the colour (-1 none) and the text style.
  struct LabelStyle {
    double Height = 1.0;
    double WidthFactor = 1.0;
    std::string Layer = "0";
    std::int32_t Colour = -1;
    std::string Style = "STANDARD";
  };
  // Every segment's axis as a LINE on axisLayer carrying its item data and the stamp, and beside it (with labels)
  // the labels that DescFlags asks for: number and velocity above the axis, the flow beyond the end where the air
  // comes in, a summed flow at its air record, and the loss totals beyond the last segment with a terminal (only
  // once parts were placed). Texts read from left to right: an angle the host's view would show upside down is
  // turned by pi.
  void WriteSegmentLabels(const LabelStyle& style, const std::string& axisLayer, bool labels = true);
  // The loss total of the longest path, or of the whole route, as its label reads: the five extra losses, the
  // friction and the local losses, "%.2fPa".
  std::string LossTotalText(bool longestPath) const;
  // The size of every route object where a part was placed (PlacedFlag 1), across the duct: a round one "%%c" and
  // its diameter, a rectangular one its width on the one side and its height (top-aligned) on the other.
  void WriteDimensionTexts(const LabelStyle& style);
  // The size texts across a duct end at `at` (the duct running along `along`): turned to read from left to right,
  // the first text 0.2 h to the one side on its baseline, the second (when not empty) 0.2 h to the other side,
  // top-aligned.
  void WriteSizeTexts(const Point3D& at, const Vector3D& along, const std::string& first, const std::string& second,
                      const LabelStyle& style) const;

  // --- Route check and runs --------------------------------------------------------------------------------
  // Messages: 6 no segment or no route start, 7 no route end, 45 more than one start and more than one end (these
  // three only with showMessages); 30 segments that contradict each other at a node, or a run that comes back to
  // itself; 3 a branch node where no two segments run straight; 26 a cross whose branches leave at different
  // angles. All with the error icon.

  // Rebuilds every segment's Previous (segments touching its start) and Next (touching its end, unless already
  // previous) lists, runs the whole-route tests (6, 7, 45; each sets RouteInvalid), then, unless RouteInvalid is
  // set, the node direction test: a segment whose 1 to 3 neighbours on one side all have that many neighbours on
  // the same side, itself among them, gives message 30, RouteInvalid and the result 1. The flow sense follows the
  // single end (SystemIndex 0) or else the single start (1). The result is that of AnalyseBranchNodes.
  std::int32_t CheckRouteGeometry(bool showMessages);
  // Checks each branch node (two or more neighbours on a side) and records the end-side continuation
  // (StraightNext), the branches (BranchNext1, BranchNext2) and the branches' MainRun. 1 when every node passed,
  // else 0 after its message (3 or 26), or at a missing segment.
  std::int32_t AnalyseBranchNodes();
  // The cross test of a node side with three segments in the list: the run (a, b) and the two branches must meet a
  // at angles within 1e-6 rad of each other. True for any other list length.
  bool IsCrossSymmetric(std::int32_t segment, std::int32_t a, std::int32_t b, const RouteSegmentArray& list) const;
  // The branches of a node side of two or three segments, besides the straight continuation: two segments give
  // branch1 the one left (and branch2 the same when there is no continuation); three give branch1 the first left
  // unless it holds one already, and branch2 the last left.
  static void AssignBranches(const RouteSegmentArray& list, std::int32_t straight, std::int32_t& branch1,
                             std::int32_t& branch2);
  // Groups the segments into runs (SectionGroups): each run from its head forward through single continuations
  // and, at branch nodes, the codirectional continuation. 1, or 0 after message 30 when a walk comes back to a
  // segment it passed.
  std::int32_t CheckSegments();

  // --- Node kinds and fitting positions ----------------------------------------------------------------------
  // Node kinds (a fitting position's TypeCode).
  static constexpr std::int32_t kNodeBranch90 = 1;
  static constexpr std::int32_t kNodeOpenEnd = 2;
  static constexpr std::int32_t kNodeStraight = 3;
  static constexpr std::int32_t kNodeElbow = 4;
  static constexpr std::int32_t kNodeCross = 5;
  static constexpr std::int32_t kNodeBranch45 = 6;
  static constexpr std::int32_t kNodeBranch30 = 7;
  static constexpr std::int32_t kNodeBranch15 = 8;
  static constexpr std::int32_t kNodeSplit = 9;

  // The kind of the node at the segment's start (side 1) or end (any other side). 0 for two neighbours whose
  // branch leaves at an angle no fitting has; 1 otherwise, the kind unchanged for a missing segment or four or more
  // neighbours. Two or three neighbours leave their continuation and branches in the segment's StraightNext and
  // branch fields, from either side, until the next check.
  std::int32_t ClassifyNode(std::int32_t index, int side, std::int32_t& kind);
  // A fitting position at the segment's start (side 1) or end (0): its marker, the next object key, the segment's
  // index, direction and dimension record (after its family filter), the flow label of an air record at its point,
  // and the node kind. False when no fitting joins the node (ClassifyNode gives 0): the position stays, without a
  // kind, and no fitting can be placed on it.
  bool CreateFittingPosition(int side, RouteSegment& segment);
  // The automatic fitting positions, once: the air records' markers hidden (route kind V, unless dimensions only),
  // the runs rebuilt, then along every run a position at each route start, at each end with at most one next
  // segment and at each straight-through node on the side the flow sense gives. AutoPositionCount then marks
  // them. Nothing when the runs fail or positions exist. Nodes no fitting joins are named together in one message
  // once every position is made; the other positions take fittings as ever.
  void CreateFittingPositions();
  // A node no fitting joins as the user is told of it: "the end of section 3 (a branch at 120 degrees)".
  std::string NodeNoFittingJoins(const RouteSegment& segment, int side) const;
  // The segment's type match becomes the family filter of its pipe type: 2 "VPH*", 38 "VPS*", 54 "VPK*" ("TPT*"
  // for route kind T), 70 "VPF*", else empty.
  void BuildFamilyFilter(RouteSegment& segment) const;
  // Draws every source entity in the preview at line width 0.5 in its own colour (7 without one), or 9 for all
  // with BaseColor, and keeps that colour in SourceColours once for each scene entity it made.
  void ShowSourceEntities();

  // --- Route walks and item moves ----------------------------------------------------------------------------
  // The far side of a segment is its Previous side for flow sense 0 and its Next side for flow sense 1.

  // The first route object on the segment whose cross-section plane (through its start point, normal to its
  // direction) lies closer to the point than the equal-point tolerance, with its marker shown: the marker is hidden
  // (and appended to the part's entities when a part is given) and the object returned. Null when none.
  RouteObject* FindPositionAtPoint(std::int32_t index, const Point3D& point, RoutePart* part);
  // The first segment on the segment's previous (the direction negated) or next side whose unit direction equals
  // the direction's, each coordinate within the equal-vector value; the direction is normalised (and negated) in
  // place. -1 when none or the segment does not exist.
  std::int32_t FindNeighbourByDirection(std::int32_t index, bool previousSide, Vector3D& direction) const;
  // Where a fitting goes on a position, and which way its insertion connection "A" points out of it (`facing`, a
  // unit vector in the plan): the position's start point, for an automatic position moved to the duct's centre
  // line (not at a straight joint or elbow). On a connection position a part goes on beyond the part the position
  // belongs to: "A" points back along the position's direction. On an automatic position a part stands on the
  // position's own segment: "A" points from the node into that segment (against the segment's direction at its
  // end, along it at its start), at an open end out of the route. Nothing changes without a segment.
  void GetFittingPlacement(const RouteObject& object, Vector3D& facing, Point3D& point) const;
  void GetFittingPlacementByKey(std::int32_t key, Vector3D& facing, Point3D& point, NodeList* list) const;
  // The last automatic position on the segment at the side (0 or 1): moved by v with its marker when move is set,
  // else its length sum set to the segment's length.
  void UpdatePositionAtSegmentEnd(const RouteSegment& segment, bool move, int side, const Vector3D& v);
  // The first part standing on the segment's automatic position at the side; null when none.
  RoutePart* ItemAtPosition(const RouteSegment& segment, int side);
  // The first part standing on the segment's automatic position at the side, moved by v; null when none.
  RoutePart* MoveItemAtPosition(const RouteSegment& segment, int side, const Vector3D& v);
  // Moves the parts standing on the part's attached positions by v, each with its own attachments; with top, those
  // running along the part's end vector stay, and the part itself moves as well.
  void MoveItemWithAttached(RoutePart& part, const Vector3D& v, bool top);
  // Moves the elbow part on the segment by v: the legs of the elbow (on the side the part's elbow value gives)
  // shift, with the positions and parts at their ends. False when the part is not on an elbow position or the leg
  // beyond branches.
  bool ShiftAtElbow(RouteSegment& segment, RoutePart& part, const Vector3D& v);
  // Gives back an elbow's shift v (moves the elbow by -v) when it is longer than 0.001; message 3 (warning icon)
  // when the elbow cannot move.
  void TryLinkReversed(RoutePart& part, const Vector3D& v, std::int32_t index);
  // Shifts the route beyond the segment by v along the straight run on its far side, with the positions and parts
  // on it (of the items standing on a moved item's connection positions, those along its end vector come off,
  // RemoveItemChain); the branches at each node absorb the shift. Stops at a segment it already passed on this walk,
  // so a looped route ends. 1 when moved; 0, with nothing moved, when a segment that would take up the shift (a branch
  // at a node, or the segment beyond the run's end) would be left shorter than what stands on it, or turned round.
  std::int32_t WalkRouteTree(RouteSegment& segment, RoutePart* part, Vector3D& v, bool first);
  // LongestPath := the path with the most length from a leaf (a segment without previous segments for flow sense
  // 0, without next ones for 1) along the flow; ties keep the earlier leaf.
  void FindLongestPath();
  // Adds the segment and its first continuation in the flow sense, and so on, to the path and their lengths to
  // length; stops at a segment already on the path.
  void WalkPathLength(RouteSegment& segment, RouteSegmentArray& path, double& length) const;

  // --- Fitting bookkeeping (part_bookkeeping.cpp) -----------------------------------------------------------
  // Item types the bookkeeping tells apart: a straight duct, and an item whose "L" also counts as its length.
  static constexpr std::int32_t kStraightDuct = 387;

  // What an inserted part adds to its segment, by its item data: a straight duct (type 387) its "L" to the
  // segment's ExtraLength; any other item Z = zeta x rho x v^2 / 2 to its LocalLossSum, zeta derived from its "VO"
  // (LocalLossCoefficient), rho the density text LastRo and v the segment's velocity, Z taken as its "%.4f" text.
  // The part keeps what was added; the loss totals are refreshed. False, with nothing added, when the item data
  // have no such parameter or there is no segment.
  bool AddPartLoss(RoutePart& part, RouteSegment* segment, const resbuf_16* itemData, std::string_view itemId,
                   std::int32_t type);
  // Gives back what AddPartLoss added for the part (to the segment of its SegmentIndex) and refreshes the totals.
  void GiveBackPartLoss(RoutePart& part);
  // Gives back to the sections the lengths the part's ends took of them (RoutePart::EndLength) and forgets them.
  void GiveBackPartReach(RoutePart& part);
  // Takes a placed part off the route: its loss given back; with releasePosition or removeFromList its drawing
  // hidden and the markers it covered shown again; with releasePosition its fitting position shown again; with
  // removeFromList the lengths its ends took are given back, and it leaves Parts and is deleted (which removes its
  // attached positions), the parts beside it fitted again (RebuildItemFittings).
  void TakeItemOffRoute(RoutePart& part, bool removeFromList, bool releasePosition);
  // Removes the items standing on the part's attached positions, and theirs, (with parallelOnly only those whose
  // direction runs along the part's end vector), then, with removeThis, the part itself. Straight ducts
  // "VPH0000-0006" behind the part stay; the items behind them go.
  void RemoveItemChain(RoutePart& part, bool removeThis, bool parallelOnly);
  // Takes off every item standing on one of the part's attached positions.
  void RemoveAttachedItems(RoutePart& part);
  // The segment's sizes changed: every route object of the segment takes its fixed side, effective sizes, pipe
  // type and type match. The parts standing on the route stay; the route stage places them again with the sizes
  // (route/route_stage.h).
  void PropagateSegmentDims(const RouteSegment& segment);
  // The part of Parts standing on the route object (its fitting position); null when none.
  RoutePart* PartStandingOn(const RouteObject& object);

  // ---- Fitting parts to the route again (part_bookkeeping.cpp, part_linking.cpp) ----
  // Takes the part out of Parts (the lengths its ends took given back, its connection positions removed) and fits
  // its neighbours again: each part standing on one of its connection positions slides back along that position's
  // direction by the length the part's end there took of the route (when more than 0.001), and stands on the free
  // position it then meets. Where that position is of another node kind (an elbow or a branch where a straight
  // piece stood), the neighbour is taken off as well with message 39 (the ducts "VPH0000-0006", "VPH0000-0036") or
  // 40, warning icon.
  void RebuildItemFittings(RoutePart& part);
  // The first route object at the point (in plan) whose marker is shown and on which no part stands; null when none.
  RouteObject* FreePositionAt(const Point3D& point);
  // The part's end (0 "A", 1 "B", 2 and 3 the branches) reaches along the direction further than the section of
  // segmentIndex is long: its length sum has become negative. The length missing is taken from the straight run
  // beyond, section by section (StraightRunBeyond), and kept in the part's LinkedLengths to be given back; the
  // section and those passed whole are left at length 0, the markers of the positions the end now covers are hidden
  // with the part, and segmentIndex becomes the section the end lands in. 0, nothing changed, when the run ends,
  // branches or changes its duct before the length is found, or another part stands in the way; 1 otherwise.
  int LinkItemToSegment(RoutePart& part, int end, const Vector3D& direction, std::int32_t& segmentIndex);
  // The section that goes on straight from the section's end lying along the direction: the only one at that
  // joint (seen from both sections), parallel, of the same pipe type and effective sizes. Null when none.
  RouteSegment* StraightRunBeyond(const RouteSegment& section, const Vector3D& direction) const;
  // ---- end of fitting parts again ----

  // --- Part parameters (part_parameters.cpp) ---------------------------------------------------------------
  // An item type whose "L" counts like a straight duct's.
  static constexpr std::int32_t kLongStraightDuct = 65923;
  // The section a straight duct put at a straight joint lies on: the single neighbour of the segment on the
  // position's side (its next segment at the segment's end, side 0; its previous one at its start); null at any
  // other node.
  RouteSegment* SectionBeyondJoint(std::int32_t segmentIndex, int side, std::int32_t nodeKind);

  // Fills the part list of the database's current item (the item being inserted) with the values the route gives
  // it at a fitting position: the list is loaded with the item's last values, then the sizes behind connection "A"
  // (from the route object with the key, else from the segment), the angle "U" ("90", or at a segment's end with a
  // next segment the angle to it in degrees, "%.1f"), and by item type: a straight duct's length "L" (the division
  // text when the segment is longer than it; a division below the vector tolerance sets no maximum), a bend's or
  // transition's "B", an end piece's "A" and a branch fitting's run and branch sizes from the segments there.
  // The values are applied and stored as the item's last values; a straight duct's "L" is then the segment's
  // whole length ("%f", mm). side, pipeType and typeMatch receive the route object's (side 1 and the segment's
  // without one). Answers 1, or 0 as below.
  // A fitting with two branches (3459, 1073807489) takes "B" (3459) from the run and its two side connections from
  // the segment's two branches (ChooseBranchSides), which may exchange them and set *mirrorSign to -1; a 3459 at
  // flow sense 0 on a segment without branches takes them from the straight neighbour on the position's side, and
  // answers 0 (the list left unapplied) when there is none. Answers 0 too, nothing stored as the item's last
  // values, when the part's range refuses a value the route gives it (but a straight duct's "L"): the part would
  // not fit there. Answers kPartValuesNotStored when the values cannot be stored as the item's last values (the
  // last-used file cannot be made or written): the part wizard, which takes them from there, would draw the part
  // with its catalogue values.
  static constexpr int kPartValuesNotStored = -1;
  // With `chosen` (a part's item data as it was made, placed again by the route stage) the list takes the values
  // chosen instead of the item's last values, and nothing is stored as the item's last values.
  int CollectPartParameters(PartList& list, ItemRecordset* database, std::int32_t positionKey,
                            std::int32_t segmentIndex, int& side, std::int32_t& pipeType, std::string& typeMatch,
                            const PartConnectionArray& connections, const std::string& itemId,
                            const std::string& divisionText, double* mirrorSign = nullptr,
                            const resbuf_16* chosen = nullptr);

  // --- Aligning a part to the route (part_alignment.cpp) -----------------------------------------------------
  // Where a part's two orienting connections (named first and second) meet the segments at its position. The
  // first's direction runs from its end to its start, the second's from its start to its end; their plan lines cut
  // at C: offset := first's start - C (where they do not cut: second's start - first's start, and nothing more
  // but for type 8579). Then by type, with k = units per metre x 0.001:
  // - 899 at a segment's end (side 0) with one next segment Y: sign X := -1 when the route turns (s, from the
  //   segment to Y about Z) by another angle than the part; shift := Y's unit direction x half the segment's cross
  //   size / sin s x k (+ for position 0, - for 2) plus the segment's unit direction x half Y's cross size / sin s
  //   x k (- for 0, + for 2);
  // - branch types with two segments on the upstream side (Previous for flow sense 0, Next for 1): the one that
  //   does not run on (h) decides the mirroring when it leaves at another angle (sign Y when the first
  //   connection runs along X, else sign X), and shift := h's axis offset;
  // - 3459 and 1073807489: shift := the axis offset of the segment's second branch;
  // - 8579: offset := 0, shift := the segment's own axis offset.
  void AlignPartToRoute(std::int32_t type, std::int32_t segmentIndex, const PartConnectionArray& connections,
                        std::string_view first, std::string_view second, double& signX, double& signY,
                        Vector3D& offset, Vector3D& shift, int side);

  // --- Messages ----------------------------------------------------------------------------------------------

  // The module's message through the hooks (nothing without them); while Quiet is set it is only noted in
  // QuietMessages (its string number), as the stage places parts again.
  void ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument = nullptr) const;
  bool Quiet = false;
  mutable std::vector<std::uint32_t> QuietMessages;

  // --- Members -----------------------------------------------------------------------------------------------

  // The route's segments, by index.
  RouteSectionArray Sections;
  // The segments from a leaf to the route's single start or end with the most length (borrowed from Sections).
  RouteSegmentArray LongestPath;
  // The air state as the user typed it: velocity (m/s), temperature (degrees C), density (kg/m3). Empty until the
  // dialog loads its settings.
  std::string LastW;
  std::string LastT;
  std::string LastRo;
  // Pressure losses of devices outside the route (Pa), as typed.
  std::string LastLoss1;
  std::string LastLoss2;
  std::string LastLoss3;
  std::string LastLoss4;
  std::string LastLoss5;
  // The roughness (mm), the label prefix and the own air flow (m3/h) typed last, and the fixed side last chosen
  // (the side a rectangular duct is sized from).
  std::string LastRough;
  std::string LastPrefix;
  std::string LastOwnQ;
  std::int32_t LastAorB = 1;
  // Stored values that could not be used as they stood (remembered ones of the settings, ones read back from a
  // route's item data), each with the value used instead, one text each: the dialog tells them and clears them.
  std::vector<std::string> UnusableValues;
  // The label options: bit k set when the option DESC_CHECK(k + 1) is on.
  std::uint32_t DescFlags = 0;
  // The key of the next part placed; parts' keys count up from kFirstPartKey, after every route object's.
  static constexpr std::int32_t kFirstPartKey = 10000;
  std::int32_t PartKeyCounter = kFirstPartKey;
  // The length the straight ducts are divided into (millimetres, as typed); empty or not above 0: no division.
  std::string DivisionText;
  // The stamp every entity of the route carries (kCreationStampApp): the text of CreationStamp, unless the route
  // was read back with a stamp of its own, which an edit keeps.
  std::string StampText() const;
  std::string ReadStamp;
  // Switches of the dialog: write dimension texts, erase the route's polylines when it is written.
  bool DrawDim = false;
  bool DeletePline = false;
  // Standard sizes in the order of the settings text: sides of rectangular ducts, diameters of round ones. Empty
  // until loaded.
  StandardSizeList RectSizes;
  StandardSizeList RoundSizes;
  // Flow sense: 0 the segments lead toward one single end, 1 away from one single start.
  std::int32_t SystemIndex = 0;
  // Only sizes are designed: typed sizes are not marked as the user's.
  bool DimensionsOnly = false;
  // When the dialog was made, local time to the second (set by the constructor from the clock). Every entity the
  // dialog writes carries it, and reading a route keeps only the labels and blocks whose stamp equals its axes'.
  // How many stamp steps after CreationStamp's the stamp of a new route lies (RouteStage::Write finds the first
  // that no entity of the drawing carries).
  int StampStep = 0;
  std::tm CreationStamp{};
  // The dialog's window side (borrowed); null while there is none.
  RouteDialogHooks* Hooks = nullptr;
  // The host's record (borrowed); null without a host.
  const Export2D* Host = nullptr;
  // The host's current layer when the command started.
  std::string LayerName;
  // Set by the route check when the route cannot be designed; cleared only by its callers.
  bool RouteInvalid = false;
  // The runs of the last CheckSegments, each a list of segment indices.
  std::vector<std::vector<std::int32_t>> SectionGroups;
  // The route objects: fitting and connection positions, parts, air records (see route/route_object_lists.h).
  RouteObjectLists ObjectLists;
  // The key of the next route object; positions with keys below AutoPositionCount were made automatically.
  std::int32_t ObjectKeyCounter = 1;
  std::int32_t AutoPositionCount = 0;
  // Route kind V (air ducts); false for kind T (heating pipes).
  bool KindIsV = true;
  // The source entities (copies of their chains after the header node) from which fittings may take geometry; the
  // colours of their scene entities; whether they are shown in the base colour 9.
  std::vector<ResbufChain> SourceEntities;
  std::vector<std::int32_t> SourceColours;
  bool BaseColor = false;

 private:
  // The walk of WalkRouteTree; without move only the lengths are checked, nothing moves. False when a segment would
  // not take up the shift.
  bool WalkRouteSteps(RouteSegment& start, RoutePart* part, Vector3D& v, bool first, bool move);
  // The segment's free length (its length sum) changed by change stays at least 0 (within the point tolerance).
  bool TakesUpLength(const RouteSegment& segment, double change) const;
  // The segment with its start (atStart) or its end moved by v keeps its sense and a free length.
  bool TakesUpShift(const RouteSegment& segment, bool atStart, const Vector3D& v) const;
  // The first two sections (their numbers, "1 and 2") that leave one node in the same direction, so that the route
  // turns back on itself there (at 180 degrees, or within the vector tolerance of it); empty when none does.
  std::string FindTurnBack() const;
  // The route object on the segment that is an automatic position at the side; the last one when last is set,
  // else the first. Null when none.
  RouteObject* AutoPositionAt(std::int32_t index, int side, bool last) const;
  // One section's values (see UpdateSectionValues); the losses page's controls show them when given.
  void ComputeSectionValues(RouteSegment& segment);
  void ComputeLosses(RouteSegment& segment, RouteLossPage* shownOn);
  // The first segment of the path from the segment in the flow sense: the first continuation touching its node.
  RouteSegment* PathSuccessor(const RouteSegment& segment) const;
  bool IsAutomatic(const RouteObject& object) const { return object.Key < AutoPositionCount; }

  const RouteContext* context_;
  double unitsPerMetre_;
  // Indices of the sections shown selected as they were (may repeat, or name one shown as the others since).
  std::vector<std::int32_t> shownSelected_;
  // The sections that wait for their sums (in the order they were noted), their marks by index (kSumWaits,
  // kTerminalWaits, and while they are worked out kSettling, kSettlingBefore), and the sense they were noted in.
  static constexpr std::uint8_t kSumWaits = 1;
  static constexpr std::uint8_t kTerminalWaits = 2;
  static constexpr std::uint8_t kSettling = 4;
  static constexpr std::uint8_t kSettlingBefore = 8;
  std::vector<std::int32_t> waitingFlows_;
  std::vector<std::uint8_t> flowMarks_;
  int waitingSense_ = 0;
  // The marks of the section at the index (room made for it).
  std::uint8_t& FlowMark(std::int32_t index);
  // Notes that the section (at its place among the sections) waits for its sum, or its end terminal for the flow
  // arriving there.
  void WaitForSum(RouteSegment& segment);
  void WaitForTerminal(RouteSegment& segment);
  // Works out the section's sum after those it needs, and its end terminal.
  void SettleSection(RouteSegment& segment);
  // Sections whose values are out of date: marked by their index, listed once; every section when set.
  std::vector<std::int32_t> staleSections_;
  std::vector<std::int32_t> staleTaken_;  // spare room for the marks, kept from one update to the next
  std::vector<bool> staleMarks_;
  bool everySectionStale_ = true;
};
