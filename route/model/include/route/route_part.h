// A part put on the route: a fitting or a straight duct from the item database, placed at a fitting position, with
// its drawing in the preview, its placement and mirror transforms, and the route objects attached to it.
//
// Ownership (besides that of RouteObject):
// - Owned: the two result-buffer chains (its drawing definition and its item data), the attached keys, the two
//   matrices and the part's other values. A copy owns deep copies of the chains.
// - Borrowed: PartData (the placement request), OwnerList (the list of route objects that holds the attached
//   objects), Position (the fitting position it was placed at), and the scene entities in Entities and
//   HiddenEntities (owned by the preview's scene).
// - A part that dies looks up every attached key in OwnerList, suppresses that object's entity and removes the
//   object from the list, which deletes it. So the part list dies before the list of route objects (see
//   route/route_object_lists.h). A snapshot (a copy) removes nothing: the objects are its source's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "route/resbuf_chain.h"
#include "route/route_object.h"

class RoutePart : public RouteObject {
 public:
  // Kind 0, no item ID, both matrices zero, every end and shift segment -1, both mirror signs 1.0.
  RoutePart();
  // A snapshot: every member taken, except that the Shift entries after the first are (0, 0, 0) and the
  // ShiftSegment entries after the first -1. The borrowed pointers point to the same things as the source's.
  RoutePart(const RoutePart& source) : RoutePart(source, false) {}
  RoutePart& operator=(const RoutePart&) = delete;
  // Unless a snapshot: removes the attached objects from OwnerList (see above).
  ~RoutePart() override;

  // Moves the part by v: nothing when |v| is within 1e-4 of 0; otherwise the start point and Label, every line and
  // arc of Entities, and every attached object (start point and line entity) move by the translation of v. An
  // attached object whose Direction is parallel to v has its length sum shortened by |v| when v points its way and
  // lengthened otherwise. A snapshot moves only its own start point.
  void MoveBy(const Vector3D& v);

  // For each of the four ends whose segment index names a segment, adds that end's EndLength to the segment's
  // length sum, and each of LinkedLengths to its segment's. recordOf gives the dimension record of a segment by index (null when there is no such segment).
  void AddEndLengthsToSegments(const std::function<RouteDimensions*(std::int32_t)>& recordOf) const;

  // The whole length the end (0 to 3) takes of the route: its EndLength and its linked lengths.
  double EndReach(int end) const;

  // The colour of the first entity of Entities, or of the second when the first has colour 4 and there is a second;
  // 7 when Entities is empty.
  std::int32_t GetColor() const;

  // Number of the part's connection at which it was inserted.
  std::int32_t InsertionConnection = 0;
  // Item ID ("VPH0000-0036").
  std::string ItemId;
  // Record id of the item in the item database; -1 none.
  std::int32_t RecordId = -1;
  // The placement request (borrowed).
  const void* PartData = nullptr;
  // The list of route objects in which the attached objects are looked up (borrowed).
  NodeList* OwnerList = nullptr;
  // Keys of the route objects that move with the part and are removed with it.
  std::vector<std::int32_t> AttachedKeys;
  // The fitting position the part was placed at (borrowed).
  RouteObject* Position = nullptr;
  // Entities the part hides in the preview; shown again when it is removed (borrowed).
  std::vector<RoutePreviewEntity*> HiddenEntities;
  // The part's drawing in the preview: lines and arcs (borrowed).
  std::vector<RoutePreviewEntity*> Entities;
  // Mirror signs, 1.0 or -1.0; they also scale the shift of an item whose size changes.
  double DirectionSignX = 1.0;
  double DirectionSignY = 1.0;
  // The part wizard's mirror flag when the part was made.
  bool Mirrored = false;
  // Placement of the definition in the drawing: scale, rotation about Z, translation to the start point.
  Matrix4x4 Placement = ZeroMatrix();
  // Mirror transform of the definition.
  Matrix4x4 MirrorMatrix = ZeroMatrix();
  // The part's drawing definition, as the part wizard made it.
  ResbufChain DefinitionChain;
  // The part's item data, as the part wizard made it: its values.
  ResbufChain DataChain;
  // Connection variant number (the item's definition the part was made in).
  std::int32_t ConnectionVariant = 0;
  // Segment index at each of the four ends; -1 none.
  std::array<std::int32_t, 4> EndSegment{-1, -1, -1, -1};
  // Length that each end adds to its segment's length sum.
  std::array<double, 4> EndLength{};
  // Where an end reaches through its segment into the straight run beyond: the lengths it took of the segments
  // there, given back with the end lengths.
  struct LinkedLength {
    int end = 0;
    std::int32_t segment = -1;
    double length = 0.0;
  };
  std::vector<LinkedLength> LinkedLengths;
  // Shifts that placing the part gave to route segments; the first is the end vector along which the part keeps
  // its attachments.
  std::array<Vector3D, 4> Shift{};
  // Segment of each shift, -1 none; the first is also an elbow part's elbow value (-1, 0 or 1).
  std::array<std::int32_t, 4> ShiftSegment{-1, -1, -1, -1};
  // Accumulated displacement.
  Vector3D Displacement;
  // A part the route stage made itself (a straight duct, a transition to a round section): it comes again from the
  // sections whenever the route is derived, and is no part the user chose.
  bool MadeByStage = false;
  // What inserting the part added to its segment: a straight duct's length "L" to ExtraLength (mm), a fitting's
  // pressure loss Z to LocalLossSum (Pa). Taking the part off gives back exactly these.
  double AddedExtraLength = 0.0;
  double AddedLocalLoss = 0.0;

 protected:
  RoutePart(const RoutePart& source, bool bothVariants);

 private:
  static Matrix4x4 ZeroMatrix() {
    Matrix4x4 m;
    m.SetZero();
    return m;
  }
};
