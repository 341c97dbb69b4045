/*
 * Exercises route objects, the parts built on them and the lists that own both, against a scene
 * that counts transforms and journals suppressions. Objects and parts point at scene entities
 * without owning them, so the scene is declared before the lists and outlives them. A part finds
 * its attached objects by key in its owner list; moving the part moves them and adjusts their
 * lengths, and destroying it removes them. A copied part is a snapshot that shares those pointers
 * and must leave them alone until it is attached to the preview.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "preview_fakes.h"
#include "route/route_dimensions.h"
#include "route/route_object.h"
#include "route/route_object_lists.h"
#include "route/route_part.h"
#include "route_test_support.h"

namespace {

using qor::route::test::FakeEntity;
using qor::route::test::FakeScene;
using qor::route::test::Near;
using Shape = RoutePreviewEntity::Shape;

// A fitting position with its marker line in the scene, appended to the list.
RouteObject* AddPosition(NodeList& list, FakeScene& scene, std::int32_t key, const Vector3D& direction,
                         double length) {
  auto object = std::make_unique<RouteObject>(0);
  object->Key = key;
  object->Direction = direction;
  object->Dimensions->LengthSum = length;
  // StartPoint stays at the origin, so after a move a test can read it as the distance moved.
  object->Entity = scene.Line("position " + std::to_string(key), {0, 0, 0}, {0, 10, 0});
  // The raw pointer is taken before the move because the list owns the object afterwards; it holds
  // until the list removes that node.
  RouteObject* raw = object.get();
  list.AddTail(std::move(object));
  return raw;
}

// The segment index and the pipe type start at -1 because 0 is a real segment index and must not
// look like one already set. Dimensions exists from the start, while SavedDimensions is null until
// someone fills it.
TEST(RouteObject, ConstructsAnEmptyRecord) {
  RouteObject object(12);
  EXPECT_EQ(object.Kind, 12);
  EXPECT_EQ(object.Entity, nullptr);
  EXPECT_EQ(object.Key, 0);
  EXPECT_EQ(object.SegmentIndex, -1);
  EXPECT_EQ(object.Side, 1);
  EXPECT_EQ(object.Description, "x");
  ASSERT_NE(object.Dimensions, nullptr);
  EXPECT_EQ(object.Dimensions->PipeType, -1);
  EXPECT_EQ(object.SavedDimensions, nullptr);
  EXPECT_FALSE(object.IsSnapshot());
}

TEST(RouteObject, SizeTextsGoToTheChosenVariantAndTheSizeTextFollowsThePipeType) {
  RouteObject object(0);
  // The three texts land in variant 1, in the order diameter, width, height.
  object.SetSizeTexts("200", "400", "300");
  EXPECT_EQ(object.GetDiameterText(), "200");
  EXPECT_EQ(object.GetWidthText(), "400");
  EXPECT_EQ(object.GetHeightText(), "300");
  EXPECT_EQ(object.Dimensions->GetDiameter(0), "") << "variant 0 is untouched";

  // Variant 0 gets values that differ from variant 1, so the results below show which one
  // GetSizeText reads: 160 and 500 come from variant 0, not 200 and 400.
  object.Dimensions->SetDiameter("160", 0);
  object.Dimensions->SetWidth("500", 0);
  EXPECT_EQ(object.GetSizeText(), "160") << "round";
  object.Dimensions->PipeType = 2;
  EXPECT_EQ(object.GetSizeText(), "500") << "rectangular";
}

TEST(RouteObject, SetDimensionsCopiesAndIgnoresNull) {
  RouteObject object(0);
  RouteDimensions record;
  record.PipeType = 2;
  // Fixed side 1 makes width variant 1 and height variant 0 the effective sizes, and those are the
  // two filled in here.
  record.FixedSide = 1;
  record.SetWidth("400", 1);
  record.SetHeight("250", 0);
  object.SetDimensions(&record, false);
  EXPECT_EQ(object.Dimensions->GetWidth(1), "400");
  // The height was set in variant 0 of the record but is read from variant 1: the copy stores the
  // effective sizes in the chosen variant.
  EXPECT_EQ(object.Dimensions->GetHeight(1), "250");
  record.SetWidth("999", 1);
  EXPECT_EQ(object.Dimensions->GetWidth(1), "400") << "a copy, not the record";

  // Null leaves the earlier record in place instead of clearing it.
  object.SetDimensions(nullptr, true);
  EXPECT_EQ(object.Dimensions->GetWidth(1), "400");
  // Its own record, copied onto itself.
  object.SetDimensions(object.Dimensions.get(), true);
  // Source and target are one record here, so a copy that cleared the target before reading the
  // source would lose the width.
  EXPECT_EQ(object.Dimensions->GetWidth(1), "400");
}

TEST(RouteObject, StartPointOperations) {
  RouteObject object(0);
  object.SetStartPoint({1, 2, 3});
  // The shift is subtracted: x goes from 1 to 0.5 and y from 2 to 3, while z keeps its 3.
  object.ShiftStart(0.5, -1);
  EXPECT_TRUE(Near(object.GetStartPoint(), {0.5, 3, 3}));
  // Setting x and y alone also resets z to 0.
  object.SetStartXY(7, 8);
  EXPECT_TRUE(Near(object.GetStartPoint(), {7, 8, 0}));
}

// Transform moves the start point and the label; TransformWithEntity moves the start point and the
// entity, provided the entity is a line. The two are told apart by the transform counters.
TEST(RouteObject, TransformsMoveTheLabelOrTheLineEntity) {
  FakeScene scene;
  RouteObject object(0);
  FakeEntity* label = scene.Add("label", Shape::kText);
  FakeEntity* marker = scene.Add("marker", Shape::kPickPoint);
  object.Label = label;
  object.Entity = marker;
  Matrix4x4 t;
  t.SetTranslation(5, 0, 0);

  object.Transform(t);
  EXPECT_TRUE(Near(object.StartPoint, {5, 0, 0}));
  EXPECT_EQ(label->transforms, 1);
  EXPECT_EQ(marker->transforms, 0);

  object.TransformWithEntity(t);
  EXPECT_TRUE(Near(object.StartPoint, {10, 0, 0}));
  EXPECT_EQ(marker->transforms, 0) << "only a line entity moves";
  FakeEntity* line = scene.Line("line", {0, 0, 0}, {1, 0, 0});
  object.Entity = line;
  object.TransformWithEntity(t);
  EXPECT_EQ(line->transforms, 1);
  // Still 1 after two calls of TransformWithEntity, so a caller who wants the label moved has to
  // use Transform.
  EXPECT_EQ(label->transforms, 1);
}

// The inner scope ends the object's life while the scene is still there to be asked. The object
// suppresses its entity but does not delete it, so the marker can be read afterwards.
TEST(RouteObject, DyingSuppressesTheEntityWhichTheSceneKeeps) {
  FakeScene scene;
  FakeEntity* marker = scene.Add("marker", Shape::kPickPoint);
  {
    auto object = std::make_unique<RouteObject>(0);
    object->Entity = marker;
  }
  EXPECT_TRUE(marker->suppressed);
  EXPECT_EQ(scene.journal, std::vector<std::string>{"suppress marker"});
}

// Keys need not be unique: the search runs from the head and stops at the first match. An unknown
// key and a null list both give null, so callers need one check for either.
TEST(RouteObject, FindRouteObjectByKey) {
  FakeScene scene;
  NodeList list;
  AddPosition(list, scene, 3, Vector3D::XAxis, 0);
  RouteObject* second = AddPosition(list, scene, 7, Vector3D::XAxis, 0);
  AddPosition(list, scene, 7, Vector3D::XAxis, 0);
  EXPECT_EQ(FindRouteObject(7, &list), second) << "the first with the key";
  EXPECT_EQ(FindRouteObject(8, &list), nullptr);
  EXPECT_EQ(FindRouteObject(3, nullptr), nullptr);
}

// --- Parts ---------------------------------------------------------------------------------------------------------

struct PartFixture : ::testing::Test {
  // The scene is declared first, so it dies after the lists (see route_object_lists.h).
  FakeScene scene;
  RouteObjectLists lists;
  // The part and the positions belong to the lists and the entities to the scene; these pointers
  // dangle once their node is removed.
  RoutePart* part = nullptr;
  RouteObject* alongX = nullptr;
  RouteObject* againstX = nullptr;
  RouteObject* alongY = nullptr;
  FakeEntity* line = nullptr;
  FakeEntity* arc = nullptr;
  FakeEntity* text = nullptr;

  void SetUp() override {
    alongX = AddPosition(lists.Objects, scene, 1, Vector3D::XAxis, 1000);
    againstX = AddPosition(lists.Objects, scene, 2, Vector3D(-1, 0, 0), 1000);
    alongY = AddPosition(lists.Objects, scene, 3, Vector3D::YAxis, 1000);
    AddPosition(lists.Objects, scene, 4, Vector3D::XAxis, 1000);  // not attached
    auto made = std::make_unique<RoutePart>();
    part = made.get();
    part->Key = 10000;
    // This is the list in which AttachedKeys are looked up, not the one that holds the part, which
    // goes into Parts below.
    part->OwnerList = &lists.Objects;
    part->AttachedKeys = {1, 2, 3, 99};  // 99 is missing and skipped
    line = scene.Line("part line", {0, 0, 0}, {100, 0, 0}, 2);
    arc = scene.Add("part arc", Shape::kArc);
    text = scene.Add("part text", Shape::kText);
    // One entity of each shape, so a move shows which shapes follow the part and which stay.
    part->Entities = {line, arc, text};
    part->Entity = scene.Add("part marker", Shape::kPickPoint);
    part->SetStartPoint({50, 50, 0});
    lists.Parts.AddTail(std::move(made));
  }
};

// The matrices start as zero, not as identity, so they have to be set before they can transform
// anything. The segment indices start at -1 since 0 names a real segment.
TEST_F(PartFixture, ConstructsWithZeroMatricesAndNoSegments) {
  RoutePart fresh;
  EXPECT_EQ(fresh.Kind, 0);
  EXPECT_TRUE(fresh.ItemId.empty());
  for (double v : fresh.Placement.m) EXPECT_EQ(v, 0.0);
  for (double v : fresh.MirrorMatrix.m) EXPECT_EQ(v, 0.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fresh.EndSegment[i], -1);
    EXPECT_EQ(fresh.ShiftSegment[i], -1);
    EXPECT_TRUE(Near(fresh.Shift[i], {0, 0, 0}));
  }
  EXPECT_EQ(fresh.DirectionSignX, 1.0);
  EXPECT_EQ(fresh.DirectionSignY, 1.0);
}

TEST_F(PartFixture, ATinyMoveChangesNothing) {
  part->MoveBy(Vector3D(0.00005, 0, 0));
  // The tolerance of 0 asks for exact equality, as a looser one could hide a move as small as
  // 0.00005.
  EXPECT_TRUE(Near(part->StartPoint, {50, 50, 0}, 0));
  EXPECT_EQ(line->transforms, 0);
  EXPECT_EQ(alongX->Dimensions->LengthSum, 1000);
}

// The attached objects are found by key and moved with their line entities. For these
// axis-parallel directions LengthSum falls by the move along Direction: 1000 - 10 = 990 for +X,
// 1000 + 10 = 1010 for -X, and no change for +Y.
TEST_F(PartFixture, MovingMovesLinesArcsAndAttachedObjectsAndTheirLengths) {
  part->MoveBy(Vector3D(10, 0, 0));
  EXPECT_TRUE(Near(part->StartPoint, {60, 50, 0}));
  EXPECT_EQ(line->transforms, 1);
  EXPECT_TRUE(Near(line->start, {10, 0, 0}));
  EXPECT_EQ(arc->transforms, 1);
  EXPECT_EQ(text->transforms, 0) << "texts stay";

  EXPECT_TRUE(Near(alongX->StartPoint, {10, 0, 0}));
  EXPECT_EQ(static_cast<FakeEntity*>(alongX->Entity)->transforms, 1);
  EXPECT_DOUBLE_EQ(alongX->Dimensions->LengthSum, 990) << "same way as its direction: shorter";
  EXPECT_DOUBLE_EQ(againstX->Dimensions->LengthSum, 1010) << "against it: longer";
  EXPECT_DOUBLE_EQ(alongY->Dimensions->LengthSum, 1000) << "across it: unchanged";
  EXPECT_TRUE(Near(alongY->StartPoint, {10, 0, 0}));
  EXPECT_TRUE(Near(FindRouteObject(4, &lists.Objects)->StartPoint, {0, 0, 0})) << "not attached";
}

// The first line gives the colour unless it is 4 and another line follows: 4 then 1 gives 1, but 4
// alone gives 4. Without entities the answer is 7.
TEST_F(PartFixture, ColourSkipsAFirstLineOfColourFour) {
  line->colour = 4;
  scene.Line("second", {0, 0, 0}, {1, 1, 0}, 1);
  part->Entities = {line, scene.Line("second", {0, 0, 0}, {1, 1, 0}, 1)};
  EXPECT_EQ(part->GetColor(), 1);
  part->Entities = {line};
  EXPECT_EQ(part->GetColor(), 4);
  part->Entities.clear();
  EXPECT_EQ(part->GetColor(), 7);
  line->colour = 2;
  part->Entities = {line, arc};
  EXPECT_EQ(part->GetColor(), 2);
}

TEST_F(PartFixture, EndLengthsGoToTheirSegments) {
  RouteDimensions segments[3];
  // Each end pairs with the length at the same position: 100 goes to segment 0 and 250 to segment
  // 2. The indices -1 and 7 have no segment, and their 999 would show up if it were added
  // anywhere.
  part->EndSegment = {0, 2, -1, 7};
  part->EndLength = {100, 250, 999, 999};
  // The lookup answers null for an index outside 0 to 2, and the part has to skip that end.
  part->AddEndLengthsToSegments([&](std::int32_t index) -> RouteDimensions* {
    return index >= 0 && index < 3 ? &segments[index] : nullptr;
  });
  EXPECT_EQ(segments[0].LengthSum, 100);
  EXPECT_EQ(segments[1].LengthSum, 0);
  EXPECT_EQ(segments[2].LengthSum, 250);
}

TEST_F(PartFixture, ADyingPartRemovesItsAttachedObjects) {
  // Removing the part destroys it and takes positions 1, 2 and 3 out of Objects, so the fixture's
  // pointers to them must not be used from here on. Key 99 matches nothing and is passed over.
  lists.Parts.Remove(part);
  EXPECT_EQ(lists.Objects.GetCount(), 1u);
  EXPECT_EQ(FindRouteObject(1, &lists.Objects), nullptr);
  EXPECT_NE(FindRouteObject(4, &lists.Objects), nullptr);
  // Each attached object's entity is suppressed (by the part, then by the object itself), then the part's own.
  const std::vector<std::string> expected = {"suppress position 1", "suppress position 1", "suppress position 2",
                                             "suppress position 2", "suppress position 3", "suppress position 3",
                                             "suppress part marker"};
  // The part's line, arc and text leave no entry: of its own drawing, the part suppresses just
  // Entity.
  EXPECT_EQ(scene.journal, expected);
}

TEST_F(PartFixture, ACopyIsASnapshotThatNeverActsOnWhatItShares) {
  // Four different values in each array, so the copy reveals which elements were carried over.
  part->Shift = {Vector3D(1, 0, 0), Vector3D(2, 0, 0), Vector3D(3, 0, 0), Vector3D(4, 0, 0)};
  part->ShiftSegment = {5, 6, 7, 8};
  part->EndSegment = {1, 2, 3, 4};
  part->EndLength = {10, 20, 30, 40};
  part->Dimensions->PipeType = 2;
  part->Dimensions->FixedSide = 1;
  part->Dimensions->SetWidth("300", 0);
  part->Dimensions->SetWidth("400", 1);
  part->Dimensions->SetHeight("200", 0);
  part->SavedDimensions = std::make_unique<RouteDimensions>();
  part->SavedDimensions->SetDiameter("125", 1);
  {
    RoutePart copy(*part);
    EXPECT_TRUE(copy.IsSnapshot());
    EXPECT_EQ(copy.Entity, part->Entity);
    EXPECT_EQ(copy.OwnerList, part->OwnerList);
    EXPECT_EQ(copy.Entities, part->Entities);
    EXPECT_EQ(copy.AttachedKeys, part->AttachedKeys);
    // Shift and ShiftSegment carry their first element over; the later ones checked here are back
    // at the constructed zero vector and -1. EndSegment and EndLength are copied whole.
    EXPECT_TRUE(Near(copy.Shift[0], {1, 0, 0}));
    EXPECT_TRUE(Near(copy.Shift[1], {0, 0, 0}));
    EXPECT_EQ(copy.ShiftSegment[0], 5);
    EXPECT_EQ(copy.ShiftSegment[3], -1);
    EXPECT_EQ(copy.EndSegment, part->EndSegment);
    EXPECT_EQ(copy.EndLength, part->EndLength);
    // A part's record is copied holding its effective sizes (fixed side 1: width variant 1, height variant 0).
    EXPECT_NE(copy.Dimensions.get(), part->Dimensions.get());
    EXPECT_EQ(copy.Dimensions->GetWidth(1), "400");
    EXPECT_EQ(copy.Dimensions->GetHeight(1), "200");
    ASSERT_NE(copy.SavedDimensions, nullptr);
    EXPECT_EQ(copy.SavedDimensions->GetDiameter(1), "125");

    // The snapshot's own start point moves, but the line and the attached objects it shares with
    // the source must not, or they would move twice when the source moves too.
    copy.MoveBy(Vector3D(10, 0, 0));
    EXPECT_TRUE(Near(copy.StartPoint, {60, 50, 0}));
    EXPECT_TRUE(Near(part->StartPoint, {50, 50, 0}));
    EXPECT_EQ(line->transforms, 0) << "the shared drawing stays";
    EXPECT_EQ(alongX->Dimensions->LengthSum, 1000) << "the source's attachments stay";
  }
  // The snapshot died: the source's attached objects and entities are untouched.
  EXPECT_EQ(lists.Objects.GetCount(), 4u);
  // A part that is no snapshot would have journalled the suppression of its attached objects and
  // its marker on dying.
  EXPECT_TRUE(scene.journal.empty());
  EXPECT_FALSE(static_cast<FakeEntity*>(part->Entity)->suppressed);
}

TEST_F(PartFixture, AnAttachedSnapshotActsLikeAnyPart) {
  auto copy = std::make_unique<RoutePart>(*part);
  // From here the copy acts on what it points at. Its marker and keys are therefore replaced at
  // once, so that it and the source do not both claim positions 1 to 3.
  copy->AttachPreview();
  copy->Entity = scene.Add("copy marker", Shape::kPickPoint);
  copy->AttachedKeys = {4};
  copy->MoveBy(Vector3D(0, 5, 0));
  EXPECT_TRUE(Near(FindRouteObject(4, &lists.Objects)->StartPoint, {0, 5, 0}));
  lists.Parts.AddTail(std::move(copy));
  // Both parts die here, each removing its own attached objects: 1 to 3 for the source, 4 for the
  // copy.
  lists.Clear();
  EXPECT_EQ(lists.Objects.GetCount(), 0u);
}

// --- Destruction order ----------------------------------------------------------------------------------------------

TEST(RouteObjectLists, PartsDieBeforeObjectsAndObjectsBeforeAirRecords) {
  FakeScene scene;
  {
    RouteObjectLists lists;
    AddPosition(lists.Objects, scene, 1, Vector3D::XAxis, 0);
    AddPosition(lists.Objects, scene, 2, Vector3D::XAxis, 0);
    auto air = std::make_unique<RouteObject>(0);
    air->Entity = scene.Add("air", Shape::kPickPoint);
    lists.AirData.AddTail(std::move(air));
    // Added first, the part dies first all the same.
    auto part = std::make_unique<RoutePart>();
    part->OwnerList = &lists.Objects;
    part->AttachedKeys = {2};
    part->Entity = scene.Add("part", Shape::kPickPoint);
    lists.Parts.AddTail(std::move(part));
  }
  // Position 2 goes with its part, once suppressed by the part and once by itself, then the part's
  // marker follows. That leaves position 1 for the Objects list and the air record for last.
  const std::vector<std::string> expected = {"suppress position 2", "suppress position 2", "suppress part",
                                             "suppress position 1", "suppress air"};
  EXPECT_EQ(scene.journal, expected);
}

TEST(RouteObjectLists, APartAttachedToItselfOrToItsOwnListIsSafe) {
  FakeScene scene;
  RouteObjectLists lists;
  auto part = std::make_unique<RoutePart>();
  part->Key = 5;
  part->OwnerList = &lists.Parts;  // its own list
  part->AttachedKeys = {5, 6};
  auto other = std::make_unique<RoutePart>();
  other->Key = 6;
  lists.Parts.AddTail(std::move(part));
  lists.Parts.AddTail(std::move(other));
  // Destroying part 5 makes it search for keys 5 and 6 in the very list being emptied. It must not
  // delete itself a second time, nor leave the clearing loop holding node 6 after removing it.
  lists.Clear();
  EXPECT_EQ(lists.Parts.GetCount(), 0u);
}

}  // namespace
