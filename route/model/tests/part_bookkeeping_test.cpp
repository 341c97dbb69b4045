// What placed parts add to their segments and how they come off the route: a straight duct's length, a fitting's
// pressure loss given back exactly, the items behind a part removed with it (straight ducts "VPH0000-0006" kept),
// and a segment's new sizes carried to its route objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host_api/resbuf.h"
#include "route/item_ids.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

// Each test starts from a route with one straight segment, from (0, 0) to (3000, 0), and adds its
// own positions and parts. Objects go into the design's own lists, so the bookkeeping calls find
// them there as they would on a real route.
class PartBookkeepingTest : public ::testing::Test {
 protected:
  PartBookkeepingTest() : route({{At(0, 0), At(3000, 0)}}) {
    route.design.LastRo = "1.2";
    segment().Dimensions->Velocity = 4.33;
    segment().Dimensions->ExtraLength = 200.0;
    // Both totals start above zero, so a test can tell giving back a part's exact share from
    // merely clearing the total.
    segment().Dimensions->LocalLossSum = 1.5;
  }
  RouteSegment& segment() { return route.Segment(0); }
  // A route object on segment 0 with the key, at x = 100 x key, its marker hidden.
  RouteObject& Position(std::int32_t key) {
    auto object = std::make_unique<RouteObject>(0);
    object->Key = key;
    object->SegmentIndex = 0;
    object->StartPoint = At(100.0 * key, 0);
    object->Entity = route.scene.Add("position " + std::to_string(key), RoutePreviewEntity::Shape::kPickPoint);
    // Starting hidden lets a test see that taking the part off shows the marker again.
    object->Entity->SetHidden(true);
    // The reference is taken before the pointer is moved into the list. The object itself stays
    // where it is on the heap, so the reference holds until the list lets the object go.
    RouteObject& kept = *object;
    route.design.ObjectLists.Objects.AddTail(std::move(object));
    return kept;
  }
  // A part of the item standing on the position, its attached positions given by key.
  RoutePart& Part(const char* itemId, RouteObject* position, std::vector<std::int32_t> attached = {}) {
    auto part = std::make_unique<RoutePart>();
    part->ItemId = itemId;
    part->SegmentIndex = 0;
    part->Position = position;
    // The positions live in the Objects list, not in the Parts list that takes the part itself.
    part->OwnerList = &route.design.ObjectLists.Objects;
    // Only keys are stored, so an attached position may be created after the part that names it.
    part->AttachedKeys = std::move(attached);
    part->Key = nextKey_++;
    RoutePart& kept = *part;
    route.design.ObjectLists.Parts.AddTail(std::move(part));
    return kept;
  }
  bool Placed(std::int32_t key) { return FindRouteObject(key, &route.design.ObjectLists.Parts) != nullptr; }

  RouteFixture route;

 private:
  // GoogleTest builds a new fixture for each test, so the first part gets key 10000, the next
  // 10001, well apart from the small position keys.
  std::int32_t nextKey_ = 10000;
};

TEST_F(PartBookkeepingTest, AStraightDuctAddsItsLengthAndAFittingItsLossAndTakingThemOffGivesBothBack) {
  // Parameters are pairs of strings, a name followed by its value: here L is 1500, and in the
  // fitting vo is 0.35.
  const ResbufChain duct(BuildResbufs(nullptr, 1000, "L", 1000, "1500", -9));
  const ResbufChain fitting(BuildResbufs(nullptr, 1000, "A", 1000, "400", 1000, "vo", 1000, "0.35", -9));
  RoutePart& first = Part("VPH0000-0006", &Position(2));
  RoutePart& second = Part("VPH0000-0012", &Position(3));

  ASSERT_TRUE(route.design.AddPartLoss(first, &segment(), duct.get(), first.ItemId, RouteDesign::kStraightDuct));
  // 200 at the start plus the duct's 1500.
  EXPECT_DOUBLE_EQ(segment().Dimensions->ExtraLength, 1700.0);
  EXPECT_DOUBLE_EQ(segment().Dimensions->LocalLossSum, 1.5) << "a straight duct adds no local loss";

  ASSERT_TRUE(route.design.AddPartLoss(second, &segment(), fitting.get(), second.ItemId, 16771));
  // 0.35 x 1.2 x 4.33^2 / 2 = 3.937269 Pa, taken to four decimals.
  EXPECT_DOUBLE_EQ(second.AddedLocalLoss, 3.9373);
  // Without the rounding the sum would be 5.437269, which this comparison would reject; the dialog
  // below shows 5.4373 as 5.44.
  EXPECT_DOUBLE_EQ(segment().Dimensions->LocalLossSum, 1.5 + 3.9373);
  EXPECT_DOUBLE_EQ(segment().Dimensions->ExtraLength, 1700.0);
  EXPECT_EQ(route.dialog.Shown(RouteLossPage::kLocalRoute), "5.44") << "the totals refreshed";

  // Each removal gives back only that part's share: 5.4373 - 3.9373 = 1.5 here, then 1700 - 1500 =
  // 200 for the duct.
  route.design.TakeItemOffRoute(second, true, true);
  EXPECT_DOUBLE_EQ(segment().Dimensions->LocalLossSum, 1.5);
  route.design.TakeItemOffRoute(first, true, true);
  EXPECT_DOUBLE_EQ(segment().Dimensions->ExtraLength, 200.0);
  EXPECT_EQ(route.design.ObjectLists.Parts.GetCount(), 0u);
  EXPECT_FALSE(route.Object(2)->Entity->IsHidden()) << "the position is free again";
}

TEST_F(PartBookkeepingTest, AnItemWithoutItsParameterOrSegmentAddsNothing) {
  // The chain holds only A, so the fitting call finds no VO and the straight duct call finds no L.
  const ResbufChain data(BuildResbufs(nullptr, 1000, "A", 1000, "400", -9));
  RoutePart& part = Part("VPH0000-0012", nullptr);
  EXPECT_FALSE(route.design.AddPartLoss(part, &segment(), data.get(), part.ItemId, 16771));
  EXPECT_FALSE(route.design.AddPartLoss(part, &segment(), data.get(), part.ItemId, RouteDesign::kStraightDuct));
  EXPECT_FALSE(route.design.AddPartLoss(part, nullptr, data.get(), part.ItemId, 16771));
  EXPECT_DOUBLE_EQ(segment().Dimensions->ExtraLength, 200.0);
  EXPECT_DOUBLE_EQ(segment().Dimensions->LocalLossSum, 1.5);
}

TEST_F(PartBookkeepingTest, RemovingAChainKeepsTheStraightDuctsAndTakesTheItemsBehindThem) {
  // bend (10000) -> position 5 -> straight duct (10001) -> position 6 -> bend (10002) -> position 7 -> end (10003)
  RoutePart& head = Part("VPH0000-0001", &Position(2), {5});
  // The lower-case id must still count as a straight duct. Its position has key 5, the key
  // attached to the head, and that match links the two parts.
  Part("vph0000-0006", &Position(5), {6});
  Part("VPH0000-0002", &Position(6), {7});
  Part("VPH0000-0045", &Position(7));
  route.design.RemoveItemChain(head, true, false);
  EXPECT_FALSE(Placed(10000));
  EXPECT_TRUE(Placed(10001)) << "the straight duct stays";
  // The removal passes through the kept duct and goes on to the parts behind it.
  EXPECT_FALSE(Placed(10002));
  EXPECT_FALSE(Placed(10003));
  EXPECT_EQ(route.Object(5), nullptr) << "the removed part's attached position went with it";
  // Position 5 is gone, so the kept duct must drop its pointer to it or it would dangle. The cast
  // holds because the fixture puts only RoutePart objects in this list.
  EXPECT_EQ(static_cast<RoutePart*>(FindRouteObject(10001, &route.design.ObjectLists.Parts))->Position, nullptr);
}

TEST_F(PartBookkeepingTest, NewSegmentSizesReachItsObjectsAndLeaveTheItemsOnThemToTheStage) {
  RouteObject& position = Position(2);
  RoutePart& part = Part("VPH0000-0012", &position, {5});
  Position(5);
  // The name is in capitals here and in small letters in the duct and fitting test; both spellings
  // are read.
  const ResbufChain fitting(BuildResbufs(nullptr, 1000, "VO", 1000, "0.5", -9));
  ASSERT_TRUE(route.design.AddPartLoss(part, &segment(), fitting.get(), part.ItemId, 16771));
  segment().Dimensions->PipeType = 2;
  segment().Dimensions->FixedSide = 0;
  segment().Dimensions->TypeMatch = "VPH*";
  segment().Dimensions->SetWidth("400", 1);
  segment().Dimensions->SetHeight("250", 0);
  route.design.PropagateSegmentDims(segment());
  EXPECT_EQ(position.Dimensions->PipeType, 2);
  EXPECT_EQ(position.Dimensions->FixedSide, 0);
  EXPECT_EQ(position.GetTypeMatch(), "VPH*");
  // The expected text comes from the segment's effective size, so the test checks that both agree,
  // not how the size is written.
  EXPECT_EQ(position.GetWidthText(), segment().GetWidth(RouteSegment::kEffective));
  EXPECT_EQ(position.GetHeightText(), segment().GetHeight(RouteSegment::kEffective));
  // The part stays as it was: the route stage places it again with the new sizes.
  EXPECT_EQ(route.design.ObjectLists.Parts.GetCount(), 1u);
}

TEST(PartItemTables, TheItemDecidesMirroringAndEndAlignment) {
  EXPECT_TRUE(IsBendItem("vph0000-0045"));
  EXPECT_FALSE(IsBendItem("VPH0000-0005"));
  for (std::int32_t type : {1411, 3459, 5507, 132483, 263555, 1073807489}) EXPECT_TRUE(IsBranchFittingType(type));
  for (std::int32_t type : {899, 8579, 33155, 16771}) EXPECT_FALSE(IsBranchFittingType(type));
  // Some rows differ in one input to show what decides: type 899 with the same id gives true for
  // kind 2 and false for kind 4, while type 16771 of kind 4 changes its mirroring with the id
  // alone.
  struct Case {
    std::int32_t kind;
    std::int32_t type;
    const char* id;
    bool mirror;
    bool skips;
  } cases[] = {
      {2, 387, "VPH0000-0006", true, false},   {3, 8579, "VPH0000-0009", true, false},
      {4, 16771, "VPH0000-0020", true, false}, {4, 16771, "VPK0000-0021", false, false},
      {2, 899, "VPH0000-0001", true, true},    {4, 899, "VPH0000-0001", false, false},
      {2, 33155, "tpt0000-0006", true, true},  {2, 33155, "VPH0000-0046", true, false},
  };
  for (const Case& c : cases) {
    // The loop runs on after a failure, so the message carries kind, type and id to identify the
    // row.
    EXPECT_EQ(UsesWizardMirror(c.kind, c.type, c.id), c.mirror) << c.kind << " " << c.type << " " << c.id;
    EXPECT_EQ(SkipsEndAlignment(c.kind, c.type, c.id), c.skips) << c.kind << " " << c.type << " " << c.id;
  }
}

}  // namespace
}  // namespace qor::route::test
