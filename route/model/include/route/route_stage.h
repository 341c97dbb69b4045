// The route stage: the one place where a route's drawing is made from its sections. RouteV and RouteT (the route
// dialog), the dialog's edit of a route read back and the route editor all change the sections (family, size, flow,
// position) and the parts chosen at their nodes, then run the stage:
//
//   Derive: every part chosen is placed again from the sections as they are now, in the order chosen: its ends take
//           the whole size of the sections they meet (a transition where the family changes and the catalogue has
//           one, else the part is refused), the sections give up what the parts reach into them, the straight ducts
//           cover what is left of each section from the parts' ends, and the calculation (flows, sizes, friction,
//           local losses, the longest path and the totals) is brought up to date;
//   Write:  the parts and ducts as block references, the flexible ducts, the size texts, the axes with their item
//           data and the labels, each carrying the route's stamp (RouteDesign::StampText), so that the route owns
//           all it wrote and an edit that takes the stamped entities out replaces them whole.
//
// Placing one part (the dialog's insertion after the part dialog, and Derive for each choice) is the stage's too.
//
// Ownership: the stage borrows the route, the item database and the part maker for its life; what it places
// joins the route's lists. Messages go through the route's hooks (RouteDesign::ShowMessage).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "route/part_connections.h"
#include "route/part_maker.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class PartList;
class RoutePart;
class RouteObject;
class RouteSegment;
struct ItemRecordset;

// A part the user chose at a node of the route: what Derive places again.
struct PartChoice {
  std::int32_t RecordId = -1;
  std::string ItemId;
  // The item's connection variant (its definition).
  std::int32_t Definition = 0;
  // The part wizard's mirror flag as the user left it.
  bool Mirrored = false;
  // The part's item data as it was made: its own values (an angle, a radius, a length) besides those the route
  // gives it.
  ResbufChain Values;
  // Where its insertion connection lay in the drawing.
  Point3D At;
  // The node it stood at: where the line of its insertion connection meets that of the first connection that
  // leaves it at an angle (a bend's corner, a tee's branch node), else At. The free fitting position nearest to it,
  // within Reach, takes the part.
  Point3D Node;
  // How far its other connections lay from At (0 for a part with one connection).
  double Reach = 0.0;
  // Node, At and Reach from the part's connection lines in the drawing (start: the connection point; end: out of
  // the part along it) and the index of its insertion connection among them.
  void TakeConnections(const std::vector<std::pair<Point3D, Point3D>>& lines, std::size_t insertion);
};

class RouteStage {
 public:
  RouteStage(RouteDesign& route, ItemRecordset* database, const PartMaker* maker);

  // ---- One part (part_insertion.cpp) --------------------------------------------------------------------------

  // A part to insert at a fitting position: the item (record id and definition), the position (its key, segment
  // and node kind) and where the part goes (facing and point, GetFittingPlacement).
  struct Insertion {
    int recordId = -1;
    int definition = 0;
    std::int32_t positionKey = 0;
    std::int32_t segmentIndex = -1;
    std::int32_t kind = 0;
    Vector3D facing;
    Point3D point;
    // Filled by PrepareInsertion.
    std::int32_t type = 0;
    std::string itemId;
    PartConnectionArray connections;
    int side = 1;
    std::int32_t pipeType = 2;
    std::string typeMatch;
    double signY = 1.0;
  };
  static constexpr int kPrepared = 1;
  static constexpr int kRefused = 0;
  static constexpr int kValuesNotStored = RouteDesign::kPartValuesNotStored;
  // The start of an insertion: the item becomes the database's current record and gives its type, ID and
  // connections; a straight duct onto a section of another family is refused (message 144, naming both); the part
  // list takes the values the route gives the part (RouteDesign::CollectPartParameters: with `chosen`, the part's
  // own values are those, else the item's last values, which are stored for the part dialog). kPrepared, kRefused
  // (message 40 when the route gives a value the part cannot take), or kValuesNotStored.
  int PrepareInsertion(Insertion& insertion, PartList& list, const resbuf_16* chosen);
  // The end of an insertion: the part the wizard made (its drawing and item data) is placed on the route (in place
  // of `replaced` when given, which comes off first) and its loss booked on its section. 1 placed; 0 not (message
  // told); -1 the placement failed.
  int PlaceMadePart(Insertion& insertion, ResbufChain entities, ResbufChain itemData, bool mirrored,
                    RoutePart* replaced);

  // What placing one part needs: where and how it goes, what it is.
  struct PartPlacement {
    Vector3D facing;                // the way the insertion connection is to point out of the part
    Point3D* routePoint = nullptr;  // in/out: the route's point the part is attached to; its placement point
    std::int32_t positionKey = 0;
    const resbuf_16* partChain = nullptr;  // the wizard's entity chain (copied)
    const resbuf_16* itemData = nullptr;   // the wizard's item data (copied)
    RouteSegment* segment = nullptr;
    int connectionVariant = 0;
    int insertionConnection = 0;  // the connection line (from 1) that is the part's base point
    PartConnectionArray connections;
    std::string itemId;
    int recordId = -1;
    std::int32_t type = 0;
    std::int32_t nodeKind = 0;
    int side = 1;
    std::string typeMatch;
    std::int32_t pipeType = 2;
    double signX = 1.0;
    double signY = 1.0;
    bool mirrored = false;
    std::int32_t segmentIndex = -1;
  };
  // Makes the part, mirrored, turned and moved so that its base point lies on the route point, shows it and adds
  // it to the route's parts under the next part key. 1 when placed.
  int PlacePart(PartPlacement& request);
  // Continues the route at the connections of a part just placed: "A" (when the part stands on an automatic
  // position, or is an end piece, transition, bend or part with the one connection "A" (an air terminal) at an open
  // end), then "B" (not for an end piece or bend at an open end), then the first "C" and "c". A result other than 1 at one connection ends the walk
  // and is answered; 0 without an "A". When a later connection refuses the part, the moves the earlier ones made of
  // the route beyond them (WalkRouteTree) are made back, last first, so that the route is as it was.
  int ContinueAtConnections(const PartConnectionArray& connections, const resbuf_16* partChain,
                            const resbuf_16* itemData, RoutePart& part, std::int32_t type, std::int32_t segmentIndex,
                            const Matrix4x4& mirror, bool warn);
  // The route object at one further connection (its line number `connection`, from 1) of a part just placed: it
  // takes the sizes of the section it leads into, gets a marker, and the section is shortened by the distance the
  // part reaches into it (given back when the part comes off); where the section is too short the part reaches on
  // into the straight run beyond (LinkItemToSegment). Every joint joins one family: where the connection's family
  // (by its size names: "#d..." round, "#A.../#B..." rectangular) is not the section's (by its pipe type: round,
  // spiral and flexible ducts are round), the catalogue's transition "VPH0000-0006" joins them, placed at the
  // connection (PlaceRoundTransition: a rectangular end onto a round section at its rectangular end, a round end
  // onto a rectangular section turned round, at its round end), and the section goes on beyond it; only a
  // transition's own rectangular outlet "B" onto a round section takes the section's diameter on both sides
  // instead. Without that transition in the item database (message 204), or without room for it in the section
  // (205), the part is refused. 1 done or nothing to do; 0 refused (a branch without a size: message 40); -1 the
  // part is longer than its section and the run beyond (message 86 when warn is set). Beyond the second branch "c" of a
  // fitting with two branches and beyond "B" of a transition or a branch fitting, the route beyond moves by the
  // part's end vector (WalkRouteTree); where it cannot: 0, with message 40 for a branch fitting, else 39.
  int PlaceConnectedObject(const PartConnectionArray& connections, const resbuf_16* partChain,
                           const resbuf_16* itemData, RoutePart& part, std::int32_t type, int connection,
                           std::int32_t segmentIndex, const PartConnection& record, const Matrix4x4& transform,
                           bool warn);
  // The part's end vector at the connector (ComputeSectionFromPart), measured from the connection the part stands
  // by ("A" for "B" and a single branch, "B" for "A", the first branch "C" for a second branch "c").
  Vector3D EndVectorAt(const PartConnectionArray& connections, const resbuf_16* itemData, const RoutePart& part,
                       std::int32_t type, const std::string& connector, const RouteSegment& section,
                       std::int32_t pipeType) const;
  // The section beside the section with the index that runs in the direction: for side 1 (the part at the start)
  // among the sections before it, their direction reversed; for side 0 among those after it. -1 when none.
  std::int32_t FindSectionAt(std::int32_t segmentIndex, int side, const Vector3D& direction) const;

  // ---- The ducts (route_ducts.cpp) -----------------------------------------------------------------------------

  // The straight ducts from a route object on: the first item of the section's family (Type 387), piece after piece
  // from the object's start along its direction until the section's length is covered: the first piece as
  // RouteDesign::StraightDuctLength gives it, then whole divisions (RouteDesign::DivisionText), the last piece the
  // remainder. Each joins the route's parts under the next part key; the pieces lie on the section's level. A
  // family without a straight duct in the database is noted in MissingStraightDucts. Nothing more once a step
  // fails.
  void PlaceStraightDuct(RouteObject& object);
  // The rectangular-to-round transition "VPH0000-0006" at a route object, the section going on from its outlet
  // (ContinueBeyondTransition): the caller's parameter names and values (its rectangular end's "#A/#B") get "/#d"
  // and the diameter. Without `roundEnd` its rectangular end "A" stands on the object's start and its round end
  // takes the object's diameter; with it (a round part's end opening onto a rectangular section) it is turned
  // round: its round end "B" of that diameter on the object's start, its rectangular end into the section. Joined
  // to the route's parts under the next part key. Nothing is placed when the item database or the part maker gives
  // none (kNotMade) or the transition reaches beyond what is left of the section (kNoRoom).
  enum class TransitionPlaced { kPlaced, kNotMade, kNoRoom };
  TransitionPlaced PlaceRoundTransition(RouteObject& object, std::string& names, std::string& values,
                                        const std::string& roundEnd = std::string());
  // The families (their item-ID patterns) without a straight duct in the item database, each with the sections on
  // which no ducts could therefore be written.
  std::map<std::string, std::vector<bool>> MissingStraightDucts;

  // ---- The whole route (route_stage.cpp) -----------------------------------------------------------------------

  // The parts the user chose, in the order they stand in the route's parts (every part but the ducts and
  // transitions the stage makes itself).
  std::vector<PartChoice> ChoicesOfParts() const;
  // Where a placed part's insertion connection lies in the drawing.
  static Point3D InsertionPointOf(const RoutePart& part);
  // What Derive made of the choices.
  struct Derived {
    // The choices that found no free position or no longer fit there (by their index), and the sections they
    // stood at (one mark a section).
    std::vector<std::size_t> dropped;
    std::vector<bool> sectionsLosingParts;
    // Of those, the sections where a part refused a value the route gives it (a size outside its ranges).
    std::vector<bool> sectionsRefusingValues;
  };
  // Everything the route derives, made again from its sections and the choices (see the top of this file). The
  // parts, positions and ducts of before go; each section starts again from its axis as it was drawn, without
  // extra length or local losses. The choices are placed quietly (their messages are noted, not shown), in order;
  // one whose position a later choice makes (read back in the drawing's order) is placed after the others, and one
  // that stood where a part the stage makes itself stands is that part. The ducts
  // only withDucts (the route about to be written): without them the positions at the sections' ends stay free for
  // the parts still to be chosen.
  Derived Derive(const std::vector<PartChoice>& choices, bool withDucts);
  // How the route is written.
  struct Writing {
    std::string partLayer;      // the layer of the parts and ducts
    std::string axisLayer;      // the layer of the axes
    bool axes = true;           // the axes with their item data
    bool labels = true;         // the section labels (not for a route that is only sized)
    bool sizeTexts = false;     // the size texts (DRAW_DIM)
    RouteDesign::LabelStyle style;
    RouteDesign::FlexibleDuctStyle flexible;
  };
  // Writes the derived route (see the top of this file).
  void Write(const Writing& writing);

 private:
  // The walk of ContinueAtConnections over the connections found ("A", "B", the first "C", "c"; 0 when none).
  int ContinueAtEach(const PartConnectionArray& connections, const resbuf_16* partChain, const resbuf_16* itemData,
                     RoutePart& part, std::int32_t type, std::int32_t segmentIndex, const Matrix4x4& mirror,
                     bool warn, int a, int b, int c, int branch);
  // The route object an end part (an air terminal) continues at runs into its section, from whichever way the
  // part's connection faces: the ducts from it cover the section, not the ground beyond its open end.
  void TurnIntoSection(RouteObject* object) const;
  // One piece of the length (drawing units) at the start along the direction; false when the maker gives no part
  // with a connection "A".
  bool PlaceDuctPiece(RouteObject& object, RouteSegment& section, const Vector3D& direction, const Point3D& start,
                      double length, bool against);
  // The route object at a transition's outlet, from which the section goes on: the section shortened by the
  // transition's length, the object attached to the transition.
  void ContinueBeyondTransition(const RouteObject& object, RouteSegment& section, RoutePart& transition,
                                const Point3D& outlet, double length);
  // Makes the first item the filter finds the database's current record; false when there is none.
  bool GoToFirst(const std::string& filter) const;
  // The item database has the transition PlaceRoundTransition makes, and there is a part maker to make it (the
  // transition becomes the database's current record).
  bool HasRoundTransition() const;
  // Places one choice again (Derive) at the free fitting position nearest to where it stood, within its reach (a
  // millimetre at least). kPlaced; kNoPosition (nothing changed, none lies that near); kLost (it did not fit, its
  // section marked in the sections losing parts, and in those refusing values where the part refused the route's).
  enum class ChoicePlaced { kPlaced, kNoPosition, kLost };
  ChoicePlaced PlaceChoice(const PartChoice& choice, Derived& derived);
  // A part the stage made itself (a duct or a transition) of the choice's item stands where the choice stood: the
  // choice was that part as written.
  bool MadeByStage(const PartChoice& choice) const;

  RouteDesign& route_;
  ItemRecordset* database_;
  const PartMaker* maker_;
  // The moves of the route made while one part is continued: the section walked from and the shift.
  std::vector<std::pair<std::int32_t, Vector3D>> walkedShifts_;
};
