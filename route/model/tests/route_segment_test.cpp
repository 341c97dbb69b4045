/*
 * Exercises route segments, the arrays that hold them and the entity data copied from the drawing.
 * The design's Sections array owns its segments, while a path or a Previous or Next list merely
 * refers to them. A segment keeps its node points and dimensions itself and shows its state
 * through preview entities: axis, pick point, two position markers and label. Most changes
 * therefore have to reach both sides, and the tests compare the two. The neighbour searches work
 * on the lists that linking fills, so linking comes after the segments are added.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "route/entity_data.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "route/route_segment_array.h"
#include "route_test_support.h"
#include "segment_fixtures.h"

namespace {

using qor::route::test::AddSegment;
using qor::route::test::AttachPreview;
using qor::route::test::FakeEntity;
using qor::route::test::FakeScene;
using qor::route::test::LinkNeighbours;
using qor::route::test::Near;
using qor::route::test::SegmentPreview;

TEST(RouteSegmentArrays, LookupsOutsideTheArrayGiveNull) {
  RouteDesign design(1000);
  RouteSegment* first = &design.Sections.Emplace(&design, 0, nullptr);
  // The empty slot counts towards the size, so a valid index can still give null and callers have
  // to check the pointer.
  design.Sections.AddEmpty();  // an index without a segment
  EXPECT_EQ(design.Sections.GetSize(), 2);
  EXPECT_EQ(design.Sections.GetAt(0), first);
  EXPECT_EQ(design.Sections.GetAt(1), nullptr);
  EXPECT_EQ(design.Sections.GetAt(2), nullptr) << "the count itself";
  EXPECT_EQ(design.Sections.GetAt(-1), nullptr);

  // A path refers to the segments; emptying it leaves them with their owner.
  RouteSegmentArray path;
  path.Add(first);
  path.RemoveAll();
  EXPECT_EQ(design.Sections.GetAt(0), first);
}

// The route's sections are made in blocks of storage the array keeps: a section stays where it was made while more
// are added beyond any block, each keeps what was given to it, and the array takes sections again once emptied.
TEST(RouteSegmentArrays, SectionsStayWhereTheyWereMadeAcrossBlocks) {
  RouteDesign design(1000);
  constexpr std::int32_t kCount = 1000;  // several blocks' worth, with a part-filled last one
  std::vector<RouteSegment*> made;
  for (std::int32_t i = 0; i < kCount; ++i) {
    if (i == 300) design.Sections.AddEmpty();  // an index without a segment takes no storage
    // The index is the current size, which already counts the empty slot, so the index and the
    // place in the array agree.
    RouteSegment& segment = design.Sections.Emplace(&design, design.Sections.GetSize(), nullptr);
    // The loop counter serves as a tag that shows whether a segment kept its own record.
    segment.Dimensions->PipeType = i;
    made.push_back(&segment);
  }
  ASSERT_EQ(design.Sections.GetSize(), kCount + 1);
  for (std::int32_t i = 0; i < kCount; ++i) {
    // The empty slot pushes later sections up by one: made[299] sits at index 299, made[300] at
    // index 301.
    const std::int32_t index = i < 300 ? i : i + 1;
    ASSERT_EQ(design.Sections.GetAt(index), made[static_cast<std::size_t>(i)]) << "section " << index;
    EXPECT_EQ(made[static_cast<std::size_t>(i)]->Index, index);
    EXPECT_EQ(made[static_cast<std::size_t>(i)]->Dimensions->PipeType, i);
    EXPECT_EQ(made[static_cast<std::size_t>(i)]->Owner, &design);
  }
  EXPECT_EQ(design.Sections.GetAt(300), nullptr);

  // This destroys the segments, so the pointers in made are not to be followed any more.
  design.Sections.RemoveAll();
  EXPECT_TRUE(design.Sections.IsEmpty());
  RouteSegment& again = design.Sections.Emplace(&design, 0, nullptr);
  EXPECT_EQ(design.Sections.GetAt(0), &again);
  // Compared with a fresh record, because storage reused without constructing anew would still
  // show a pipe type from the loop.
  EXPECT_EQ(again.Dimensions->PipeType, RouteDimensions().PipeType) << "made anew";
}

// The second argument asks for a copy. With it, the record owns its chain and frees whatever is
// added; without it, the record keeps no chain and leaves an added one to the caller.
TEST(RouteSegmentArrays, EntityDataOwnsOnlyWhatItCopied) {
  resbuf_16* line = BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9);
  {
    EntityData copied(line, true);
    EXPECT_TRUE(copied.Owns());
    ASSERT_NE(copied.GetChain(), nullptr);
    EXPECT_NE(copied.GetChain(), line) << "a deep copy";
    EXPECT_STREQ(copied.GetChain()->next->value.text, "AXES");
    copied.AddChain(BuildResbufs(nullptr, 0, "TEXT", -9));  // taken over: freed with the record
  }
  {
    EntityData borrowed(line, false);
    EXPECT_FALSE(borrowed.Owns());
    EXPECT_EQ(borrowed.GetChain(), nullptr);
    borrowed.AddChain(line);  // stays the caller's
  }
  // Both records are gone and the chain is still readable, so neither freed it. The test releases
  // it once, here.
  EXPECT_STREQ(line->value.text, "LINE");
  ReleaseResbufs(line);

  EntityDataArray array;
  array.Add(std::make_unique<EntityData>(nullptr, true));
  EXPECT_NE(array.GetAt(0), nullptr);
  // Ownership needs a chain as well as the request to copy, so a null chain gives a record that
  // owns nothing.
  EXPECT_FALSE(array.GetAt(0)->Owns()) << "nothing to copy";
  EXPECT_EQ(array.GetAt(1), nullptr);
  EXPECT_EQ(array.GetAt(-1), nullptr);
}

TEST(RouteSegment, ConstructsEmptyWithItsOwnCopyOfTheChain) {
  RouteDesign design(1000);
  resbuf_16* chain = BuildResbufs(nullptr, 0, "LINE", -9);
  RouteSegment segment(&design, 7, chain);
  // Released straight after construction, so the check of EntityChain below reads the segment's
  // own copy.
  ReleaseResbufs(chain);
  EXPECT_EQ(segment.Owner, &design);
  EXPECT_EQ(segment.Index, 7);
  EXPECT_EQ(segment.StraightNext, -1);
  EXPECT_EQ(segment.BranchNext1, -1);
  EXPECT_EQ(segment.BranchNext2, -1);
  EXPECT_EQ(segment.MainRun, -1);
  ASSERT_NE(segment.Dimensions.get(), nullptr);
  EXPECT_EQ(segment.SavedDimensions, nullptr);
  // The air record exists from the start, whereas Terminal stays empty until one is put in.
  ASSERT_TRUE(segment.Air);
  EXPECT_FALSE(segment.Terminal);
  EXPECT_EQ(segment.AxisLine, nullptr);
  EXPECT_TRUE(segment.Previous.IsEmpty());
  EXPECT_FALSE(segment.WidthByUser);
  ASSERT_TRUE(segment.EntityChain);
  EXPECT_STREQ(segment.EntityChain->value.text, "LINE");
  EXPECT_EQ(segment.Length(), 0.0) << "no axis line";
  EXPECT_EQ(segment.Direction().Length(), 0.0) << "no pick point";
}

// Passing -1 asks for the effective size, which depends on the fixed side; 0 or 1 names a variant
// outright and ignores it.
TEST(RouteSegment, EffectiveSizesFollowTheFixedSide) {
  RouteSegment segment(nullptr, 0, nullptr);
  // The chosen sizes fill variant 1; the three setters below give variant 0 slightly smaller
  // values, so each result shows its origin.
  segment.Dimensions->SetChosenSizes("200", "400", "250");
  segment.Dimensions->SetDiameter("190", 0);
  segment.Dimensions->SetWidth("380", 0);
  segment.Dimensions->SetHeight("240", 0);

  segment.Dimensions->FixedSide = 2;
  EXPECT_EQ(segment.GetDiameter(-1), "200");
  EXPECT_EQ(segment.GetWidth(-1), "400") << "fixed side 2: width variant 1";
  EXPECT_EQ(segment.GetHeight(-1), "240") << "fixed side 2: height variant 0";
  segment.Dimensions->FixedSide = 0;
  EXPECT_EQ(segment.GetWidth(-1), "380");
  EXPECT_EQ(segment.GetHeight(-1), "250");
  EXPECT_EQ(segment.GetWidth(0), "380");
  EXPECT_EQ(segment.GetHeight(1), "250");
}

// The result tells whether the type changed. A change also sets the fixed side, 1 for type 2 and 2
// for type 38; setting the same type again leaves a fixed side chosen since then alone.
TEST(RouteSegment, PipeTypeSetsTheFixedSide) {
  RouteSegment segment(nullptr, 0, nullptr);
  EXPECT_TRUE(segment.SetPipeType(2));
  EXPECT_EQ(segment.Dimensions->FixedSide, 1);
  // Set by hand to a value type 2 does not give, so an unwanted rewrite would be noticed.
  segment.Dimensions->FixedSide = 0;
  EXPECT_FALSE(segment.SetPipeType(2)) << "unchanged type";
  EXPECT_EQ(segment.Dimensions->FixedSide, 0);
  EXPECT_TRUE(segment.SetPipeType(38));
  EXPECT_EQ(segment.Dimensions->FixedSide, 2);
  EXPECT_EQ(segment.Dimensions->PipeType, 38);
}

// Gives each test a segment of index 3 running 3000 along +X, with its preview entities in the
// scene. Members are built in the order declared, so the scene and the design exist before the
// segment that points at them and are destroyed after it. The segment is not in the design's
// Sections.
class SegmentPreviewTest : public ::testing::Test {
 protected:
  SegmentPreviewTest() : segment(&design, 3, nullptr) {
    preview = AttachPreview(segment, scene, Point3D(0, 0, 0), Point3D(3000, 0, 0));
  }

  FakeScene scene;  // declared first: outlives the segment
  RouteDesign design{1000};
  RouteSegment segment;
  SegmentPreview preview;
};

TEST_F(SegmentPreviewTest, PositionIsSetOnlyOnASelectedSegmentUnlessForced) {
  NodeList objects;
  auto own = std::make_unique<RouteObject>(1);
  // Matches the fixture's segment index; the object with index 4 must stay as it was.
  own->SegmentIndex = 3;
  RouteObject* ownObject = own.get();
  auto other = std::make_unique<RouteObject>(1);
  other->SegmentIndex = 4;
  RouteObject* otherObject = other.get();
  objects.AddTail(std::move(own));
  objects.AddTail(std::move(other));

  // With 0 as the last argument the call works on a selected segment alone; -1 forces it whatever
  // the colour.
  segment.SetPosition(0, &objects, 0);
  EXPECT_EQ(segment.Dimensions->Position, 1) << "colour 4: not selected";
  EXPECT_EQ(preview.right->length, 15);

  segment.SetPosition(0, &objects, -1);
  EXPECT_EQ(segment.Dimensions->Position, 0);
  EXPECT_EQ(preview.left->length, 15);
  EXPECT_EQ(preview.right->length, 0);
  EXPECT_EQ(ownObject->Dimensions->Position, 0) << "the segment's own route objects follow";
  EXPECT_EQ(otherObject->Dimensions->Position, 1);

  // Once the segment has the selected colour, the unforced call goes through.
  segment.SetColor(RouteSegment::kColourSelected);
  segment.SetPosition(2, &objects, 0);
  EXPECT_EQ(segment.Dimensions->Position, 2);
  EXPECT_EQ(preview.left->length, 0);
  EXPECT_EQ(preview.right->length, 15);
}

TEST_F(SegmentPreviewTest, PositionAndMarkersRoundTrip) {
  struct Row {
    std::int32_t position;
    double left;
    double right;
  };
  // UpdatePosition goes the other way and derives the position from the markers: left alone is 0,
  // both is 1, right alone is 2. The right marker for position 2 is 20 long here but 15 after
  // SetPosition, so its length is no fixed sign of the position.
  for (const Row& row : {Row{0, 15, 0}, Row{1, 15, 15}, Row{2, 0, 20}}) {
    segment.SetMarkersForPosition(row.position);
    EXPECT_EQ(preview.left->length, row.left) << row.position;
    EXPECT_EQ(preview.right->length, row.right) << row.position;
    EXPECT_EQ(segment.UpdatePosition(), row.position);
  }
  segment.SetMarkersForPosition(7);
  EXPECT_EQ(preview.right->length, 20) << "an unknown position changes nothing";

  // With no marker showing there is nothing to tell the sides apart, and the position falls back
  // to 2.
  preview.left->length = 0;
  preview.right->length = 0;
  EXPECT_EQ(segment.UpdatePosition(), 2) << "both markers 0";
}

// The colour marks the selection, so the axis, pick point and label have to change together; a
// second toggle brings 4 back.
TEST_F(SegmentPreviewTest, ColourAndToggle) {
  segment.ToggleColor();
  EXPECT_EQ(preview.axis->colour, 6);
  EXPECT_EQ(preview.pick->colour, 6);
  EXPECT_EQ(preview.label->colour, 6);
  segment.ToggleColor();
  EXPECT_EQ(preview.axis->colour, 4);
  segment.SetLabelSize(2.5);
  EXPECT_EQ(preview.label->size, 2.5);
}

TEST_F(SegmentPreviewTest, MovingTheAxisMovesPickPointMarkersAndLabel) {
  EXPECT_EQ(segment.Length(), 3000);
  EXPECT_TRUE(Near(segment.Direction(), Vector3D(1, 0, 0)));

  segment.SetAxis(Point3D(100, 50, 0), Point3D(1100, 50, 0));
  EXPECT_TRUE(Near(preview.axis->start, Point3D(100, 50, 0)));
  EXPECT_TRUE(Near(preview.axis->end, Point3D(1100, 50, 0)));
  // The pick point goes to the middle of the axis: (100 + 1100) / 2 = 600. The markers sit at 100
  // + 0.666 * 1000 = 766.
  EXPECT_TRUE(Near(preview.pick->start, Point3D(600, 50, 0)));
  EXPECT_TRUE(Near(preview.left->start, Point3D(766, 50, 0))) << "start + 0.666 (end - start)";
  EXPECT_TRUE(Near(preview.right->start, Point3D(766, 50, 0)));
  EXPECT_TRUE(Near(preview.label->start, Point3D(100, 50, 0))) << "moved with the start point";

  segment.Translate(Vector3D(0, 10, 0));
  EXPECT_TRUE(Near(preview.axis->start, Point3D(100, 60, 0)));
  EXPECT_TRUE(Near(preview.label->start, Point3D(100, 60, 0)));

  segment.Dimensions->LengthSum = 99;
  // SetAxis and Translate left the node points alone, which is why the original axis can be
  // restored. LengthSum is replaced by the axis length, not added to.
  segment.ResetLength();
  EXPECT_TRUE(Near(preview.axis->end, Point3D(3000, 0, 0))) << "back to the node points";
  EXPECT_EQ(segment.Dimensions->LengthSum, 3000);
}

// The steps build on each other, so their order matters: the axis runs 0 to 3000, then 0 to 3500,
// then 0 to 2500, then 200 to 2650, and ends at 200 to 3000.
TEST_F(SegmentPreviewTest, ShiftingAnEndMeasuresTheChangeOfLength) {
  // Without flags the end moves and out is |v|.
  Vector3D v(500, 0, 0);
  double out = 0;
  // Despite the method's name, the start stays and the end moves when the first flag is false:
  // 3000 + 500 = 3500.
  segment.ShiftStart(nullptr, v, out, false, false);
  EXPECT_TRUE(Near(preview.axis->start, Point3D(0, 0, 0)));
  EXPECT_TRUE(Near(preview.axis->end, Point3D(3500, 0, 0)));
  EXPECT_EQ(out, 500);
  EXPECT_EQ(segment.Dimensions->LengthSum, 0) << "not counted";

  // With the second flag the change of length is counted.
  v = Vector3D(-1000, 0, 0);
  segment.ShiftStart(nullptr, v, out, false, true);
  EXPECT_EQ(out, -1000);
  EXPECT_EQ(segment.Dimensions->LengthSum, -1000);

  // Moving the start snaps it onto another segment's axis; v becomes the actual move of the start.
  RouteSegment crossing(&design, 4, nullptr);
  AttachPreview(crossing, scene, Point3D(200, -500, 0), Point3D(200, 500, 0));
  segment.Dimensions->LengthSum = 0;
  v = Vector3D(150, 0, 0);
  // Both ends first move by 150, then the start is carried on to the crossing axis at x = 200. The
  // end stays at 2500 + 150 = 2650, so the length drops from 2500 to 2450. The caller's v is
  // overwritten with the real move, 200.
  segment.ShiftStart(&crossing, v, out, true, false);
  EXPECT_TRUE(Near(preview.axis->start, Point3D(200, 0, 0)));
  EXPECT_TRUE(Near(preview.axis->end, Point3D(2650, 0, 0)));
  EXPECT_TRUE(Near(v, Vector3D(200, 0, 0)));
  EXPECT_NEAR(out, -50, 1e-9) << "2450 long, was 2500";
  // Counted although the second flag is false: moving the start with the first flag set is enough.
  EXPECT_NEAR(segment.Dimensions->LengthSum, -50, 1e-9);

  // The end's mirror.
  v = Vector3D(0, 0, 0);
  RouteSegment stop(&design, 5, nullptr);
  AttachPreview(stop, scene, Point3D(3000, -500, 0), Point3D(3000, 500, 0));
  segment.ShiftEnd(&stop, v, out, true, true);
  EXPECT_TRUE(Near(preview.axis->end, Point3D(3000, 0, 0)));
  EXPECT_TRUE(Near(v, Vector3D(350, 0, 0)));
  EXPECT_NEAR(out, 350, 1e-9);
}

TEST_F(SegmentPreviewTest, ReversingTwiceRestoresEverything) {
  RouteSegment before(&design, 1, nullptr);
  RouteSegment after(&design, 2, nullptr);
  segment.Previous.Add(&before);
  segment.Next.Add(&after);
  segment.Terminal.Reset(std::make_unique<RouteAirData>());
  segment.Air->Side = 0;
  // Neither 0 nor 1, to show that reversing maps any non-zero side to 0 instead of swapping two
  // values.
  segment.Terminal->Side = 5;
  segment.SetMarkersForPosition(0);
  segment.Dimensions->Position = 0;

  segment.Reverse();
  EXPECT_TRUE(Near(preview.axis->start, Point3D(3000, 0, 0)));
  EXPECT_TRUE(Near(segment.StartNode, Point3D(3000, 0, 0)));
  EXPECT_TRUE(Near(segment.AxisEnd, Point3D(0, 0, 0)));
  EXPECT_TRUE(Near(segment.Direction(), Vector3D(-1, 0, 0)));
  EXPECT_TRUE(Near(preview.pick->directions[1], Vector3D(0, -1, 0)));
  // What came before the segment now comes after it, so the two lists trade contents.
  EXPECT_EQ(segment.Previous.GetAt(0), &after);
  EXPECT_EQ(segment.Next.GetAt(0), &before);
  // The marker pointers swap while each entity keeps its length: the old right marker, 0 long, is
  // now the left one and the old left, 15 long, the right one. Reading them gives 2, in step with
  // the stored position.
  EXPECT_EQ(segment.MarkerLeft, preview.right);
  EXPECT_EQ(segment.Dimensions->Position, 2);
  EXPECT_EQ(segment.UpdatePosition(), 2) << "the markers still show the body on the same side of the axis";
  EXPECT_EQ(segment.Air->Side, 1);
  EXPECT_EQ(segment.Terminal->Side, 0) << "anything but 0 becomes 0";

  segment.Reverse();
  EXPECT_TRUE(Near(preview.axis->start, Point3D(0, 0, 0)));
  EXPECT_TRUE(Near(segment.Direction(), Vector3D(1, 0, 0)));
  EXPECT_EQ(segment.Previous.GetAt(0), &before);
  EXPECT_EQ(segment.MarkerLeft, preview.left);
  EXPECT_EQ(segment.Dimensions->Position, 0);
  EXPECT_EQ(segment.Air->Side, 0);

  // Position 1 is centred on the axis and so is its own mirror image, while 0 and 2 change places.
  segment.Dimensions->Position = 1;
  segment.Reverse();
  EXPECT_EQ(segment.Dimensions->Position, 1);
}

TEST_F(SegmentPreviewTest, AxisOffsetIsHalfTheDuctInDrawingUnits) {
  segment.SetPipeType(38);
  segment.Dimensions->SetDiameter("400", 1);
  // Position 0 puts the body left of the axis, which is +Y for a segment running along +X.
  segment.Dimensions->Position = 0;
  Vector3D offset;
  EXPECT_EQ(segment.AxisOffset(offset, 100), 0);
  EXPECT_TRUE(Near(offset, Vector3D(0, 20, 0))) << "200 mm to the left, at 100 units per metre";
}

TEST_F(SegmentPreviewTest, AirTextsFollowTheFieldNumbers) {
  segment.SetAirText(5, "20");
  segment.SetAirText(6, "3");
  segment.SetAirText(7, "4");
  segment.SetAirText(8, "10");
  segment.SetAirText(9, "30");
  // Field 4 belongs to none of the five texts read below, so 99 must not turn up in them.
  segment.SetAirText(4, "99");
  EXPECT_EQ(segment.Air->GetRoomArea(), "20");
  EXPECT_EQ(segment.Air->GetRoomHeight(), "3");
  EXPECT_EQ(segment.Air->GetAirChanges(), "4");
  EXPECT_EQ(segment.Air->GetPersons(), "10");
  EXPECT_EQ(segment.Air->GetFlowPerPerson(), "30");

  // While the flow method is continued, text input is dropped without any sign to the caller.
  segment.Air->FlowMethod = RouteAirData::kContinued;
  segment.SetAirText(5, "21");
  EXPECT_EQ(segment.Air->GetRoomArea(), "20") << "a continued end takes no air input";

  segment.Air->AppendListEntry("office", "1", "50");
  // Editing the number list replaces the count 1 by 2 and also switches the flow method to person
  // types, even from continued.
  segment.SetAirListText("2", 0, RouteAirData::kNumberList);
  EXPECT_STREQ(segment.Air->GetListText(0, RouteAirData::kNumberList), "2");
  EXPECT_EQ(segment.Air->FlowMethod, RouteAirData::kPersonTypes);
}

// A tee: a straight run 0 -> 1 with a branch 2 leaving at the node, and a segment 3 that ends there too.
TEST(RouteSegmentNeighbours, FindsFollowersAndStraightRuns) {
  FakeScene scene;
  RouteDesign design(1000);
  RouteSegment& main = AddSegment(design, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& straight = AddSegment(design, scene, Point3D(1000, 0, 0), Point3D(2000, 0, 0));
  RouteSegment& branch = AddSegment(design, scene, Point3D(1000, 0, 0), Point3D(1000, 1000, 0));
  // Run once the three sections are in the array, since the searches below read the Previous and
  // Next lists it fills.
  LinkNeighbours(design.Sections);

  EXPECT_EQ(main.FindNext(), &straight) << "the first of Next that starts at main's end";
  EXPECT_EQ(straight.FindPrevious(), &main) << "the first of Previous that ends at its start";
  EXPECT_EQ(branch.FindPrevious(), &main);
  EXPECT_EQ(main.FindPrevious(), nullptr);
  EXPECT_EQ(straight.FindNext(), nullptr);
  // The first argument picks the end (1) or the start (0) of the segment, the second whether an
  // opposite direction is accepted too. The answer is an index into Sections, or -1.
  EXPECT_EQ(main.FindCollinearNeighbour(1, 0), straight.Index);
  EXPECT_EQ(main.FindCollinearNeighbour(0, 1), -1) << "nothing before it";
  EXPECT_EQ(branch.FindCollinearNeighbour(0, 1), -1) << "nothing parallel at its start";
  EXPECT_TRUE(main.IsStraightThrough(true));
  EXPECT_FALSE(main.IsStraightThrough(false)) << "no neighbour at its start";

  // A tee whose stem ends where two opposite segments start: parallel and opposite counts as straight.
  FakeScene scene2;
  RouteDesign design2(1000);
  RouteSegment& stem = AddSegment(design2, scene2, Point3D(0, -1000, 0), Point3D(0, 0, 0));
  RouteSegment& east = AddSegment(design2, scene2, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  RouteSegment& west = AddSegment(design2, scene2, Point3D(0, 0, 0), Point3D(-1000, 0, 0));
  LinkNeighbours(design2.Sections);
  // The stem runs along Y and both neighbours along X, so nothing at its end is parallel to it
  // even with opposite directions accepted.
  EXPECT_EQ(stem.FindCollinearNeighbour(1, 1), -1);
  EXPECT_EQ(east.FindCollinearNeighbour(0, 1), west.Index) << "parallel, opposite allowed";
  EXPECT_EQ(east.FindCollinearNeighbour(0, 0), -1) << "not codirectional";
  // The stem has no collinear neighbour itself, yet the node counts as straight because the run
  // from west to east passes through it.
  EXPECT_TRUE(stem.IsStraightThrough(true)) << "the two listed ones are parallel and opposite";
}

}  // namespace
