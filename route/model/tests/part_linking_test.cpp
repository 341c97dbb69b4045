// A part reaching further than its section: the length missing comes from the straight run beyond, where the run
// goes on plainly in the same duct, and goes back when the part comes off. A part taken off fits its neighbours
// again: they slide back onto the route and stand on the position they meet there, or come off when a fitting of
// another kind belongs there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "route/route_part.h"
#include "route/route_segment.h"
#include "route_fixture.h"

namespace qor::route::test {
namespace {

// A part on the route, owned by the design's part list.
RoutePart& AddPart(RouteFixture& route, std::int32_t key, const char* itemId, RouteObject* position,
                   std::int32_t kind) {
  auto part = std::make_unique<RoutePart>();
  part->Key = key;
  part->ItemId = itemId;
  part->Position = position;
  part->TypeCode = kind;
  part->OwnerList = &route.design.ObjectLists.Objects;
  RoutePart& kept = *part;
  route.design.ObjectLists.Parts.AddTail(std::move(part));
  return kept;
}

// A route object on the segment at the point, its marker shown.
RouteObject& AddPosition(RouteFixture& route, std::int32_t key, std::int32_t segment, const Point3D& at,
                         std::int32_t kind, const Vector3D& direction = Vector3D(1, 0, 0)) {
  auto object = std::make_unique<RouteObject>(0);
  object->Key = key;
  object->SegmentIndex = segment;
  object->StartPoint = at;
  object->Direction = direction;
  object->TypeCode = kind;
  object->Entity = route.scene.Add("position " + std::to_string(key), RoutePreviewEntity::Shape::kPickPoint);
  object->Entity->SetHidden(false);
  RouteObject& kept = *object;
  route.design.ObjectLists.Objects.AddTail(std::move(object));
  return kept;
}

void SizeAll(RouteFixture& route, const char* width) {
  for (std::int32_t i = 0; i < route.design.Sections.GetSize(); ++i) {
    RouteDimensions& record = *route.Segment(i).Dimensions;
    record.PipeType = 2;
    for (int variant : {0, 1}) {
      record.SetWidth(width, variant);
      record.SetHeight("250", variant);
    }
  }
}

struct LinkCase {
  const char* name;
  std::vector<SegmentEnds> segments;
  std::int32_t reached;      // the section the part's end reaches 400 into, along -X from its end
  const char* firstWidth;    // the first section's width (the others 400)
  bool blocked;              // a part stands on the position 20 beyond the reached section
  int result;
  std::int32_t landing;
  std::vector<double> lengths;  // every section's length sum after the link
};

TEST(PartLinking, APartLongerThanItsSectionTakesTheRestOfThePlainRunBeyond) {
  const std::vector<LinkCase> cases = {
      {"one section beyond", {{At(0, 0), At(2000, 0)}, {At(2000, 0), At(2300, 0)}}, 1, "400", false, 1, 0,
       {1900.0, 0.0}},
      {"two sections beyond, the nearer passed whole",
       {{At(0, 0), At(1000, 0)}, {At(1000, 0), At(1050, 0)}, {At(1050, 0), At(1300, 0)}}, 2, "400", false, 1, 0,
       {900.0, 0.0, 0.0}},
      {"the run beyond changes its duct", {{At(0, 0), At(2000, 0)}, {At(2000, 0), At(2300, 0)}}, 1, "500", false,
       0, 1, {2000.0, -100.0}},
      {"the run beyond is too short", {{At(0, 0), At(50, 0)}, {At(50, 0), At(350, 0)}}, 1, "400", false, 0, 1,
       {50.0, -100.0}},
      {"the run branches at the joint",
       {{At(0, 0), At(2000, 0)}, {At(2000, 0), At(2300, 0)}, {At(2000, 0), At(2000, 800)}}, 1, "400", false, 0, 1,
       {2000.0, -100.0, 800.0}},
      {"the run turns at the joint", {{At(2000, -900), At(2000, 0)}, {At(2000, 0), At(2300, 0)}}, 1, "400", false,
       0, 1, {900.0, -100.0}},
      {"another part stands in the way", {{At(0, 0), At(2000, 0)}, {At(2000, 0), At(2300, 0)}}, 1, "400", true, 0,
       1, {2000.0, -100.0}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture route(c.segments);
    route.Check();
    SizeAll(route, "400");
    route.Segment(0).Dimensions->SetWidth(c.firstWidth, 0);
    route.Segment(0).Dimensions->SetWidth(c.firstWidth, 1);
    RouteSegment& section = route.Segment(c.reached);
    RouteObject& at = AddPosition(route, 2, c.reached, route.End(c.reached), 4);
    RoutePart& part = AddPart(route, 10000, "VPH0000-0001", &at, 4);
    RouteObject& beyond = AddPosition(route, 3, 0, At(route.Start(c.reached).x - 20.0, 0.0), 3);
    if (c.blocked) AddPart(route, 10001, "VPH0000-0006", &beyond, 3);
    std::vector<double> before;
    for (std::int32_t i = 0; i < route.design.Sections.GetSize(); ++i) {
      before.push_back(route.Segment(i).Dimensions->LengthSum);
    }

    section.AddLength(-400.0);
    std::int32_t landing = c.reached;
    EXPECT_EQ(route.design.LinkItemToSegment(part, 0, Vector3D(-1, 0, 0), landing), c.result);
    EXPECT_EQ(landing, c.landing);
    for (std::int32_t i = 0; i < route.design.Sections.GetSize(); ++i) {
      EXPECT_NEAR(route.Segment(i).Dimensions->LengthSum, c.lengths[static_cast<std::size_t>(i)], 1e-9)
          << "section " << i;
    }
    EXPECT_EQ(beyond.Entity->IsHidden(), c.result == 1) << "the position the part now covers";

    // Taken off, the part gives every section its length back and shows what it covered.
    if (c.result == 1) {
      part.EndSegment[0] = c.reached;
      part.EndLength[0] = before[static_cast<std::size_t>(c.reached)];
    } else {
      section.AddLength(400.0);
    }
    route.design.TakeItemOffRoute(part, true, true);
    for (std::int32_t i = 0; i < route.design.Sections.GetSize(); ++i) {
      EXPECT_NEAR(route.Segment(i).Dimensions->LengthSum, before[static_cast<std::size_t>(i)], 1e-9)
          << "section " << i << " after the part came off";
    }
    EXPECT_FALSE(beyond.Entity->IsHidden());
  }
}

struct RefitCase {
  const char* name;
  std::int32_t kindThere;  // node kind of the position where the removed part stood; 0 none there
  const char* neighbourId;
  bool stays;
  std::vector<int> messages;
};

TEST(PartRefitting, ANeighbourSlidesBackOntoTheRouteOrComesOffWhereAnotherFittingBelongs) {
  const std::vector<RefitCase> cases = {
      {"a straight joint: the neighbour takes its position", 3, "VPH0000-0006", true, {}},
      {"no position there: the neighbour slides and stands on none", 0, "VPH0000-0006", true, {}},
      {"an elbow: the duct cannot stand there", 4, "VPH0000-0006", false, {39}},
      {"an elbow: the round duct end cannot either", 4, "vph0000-0036", false, {39}},
      {"an elbow: nor any other fitting", 4, "VPH0000-0012", false, {40}},
  };
  for (const RefitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture route({{At(0, 0), At(3000, 0)}});
    route.Check();
    RouteSegment& section = route.Segment(0);
    const double length = section.Dimensions->LengthSum;
    // The removed part stands at x = 1000 (or on no position) and reaches 500 along +X, to its connection B.
    RouteObject* there = c.kindThere != 0 ? &AddPosition(route, 2, 0, At(1000, 0), c.kindThere) : nullptr;
    if (there != nullptr) there->Entity->SetHidden(true);
    RoutePart& removed = AddPart(route, 10000, "VPH0000-0006", there, 3);
    RouteObject& b = AddPosition(route, 5, 0, At(1500, 0), 3);
    b.Description = "B";
    b.Entity->SetHidden(true);
    removed.AttachedKeys = {5};
    removed.EndSegment[1] = 0;
    removed.EndLength[1] = 500.0;
    section.AddLength(-500.0);
    RoutePreviewEntity* covered = route.scene.Add("covered", RoutePreviewEntity::Shape::kPickPoint);
    covered->SetHidden(true);
    removed.HiddenEntities = {covered};
    RoutePart& neighbour = AddPart(route, 10001, c.neighbourId, &b, 3);
    neighbour.StartPoint = At(1500, 0);

    route.design.TakeItemOffRoute(removed, true, true);
    EXPECT_EQ(FindRouteObject(10000, &route.design.ObjectLists.Parts), nullptr);
    EXPECT_EQ(route.Object(5), nullptr) << "its connection position went with it";
    EXPECT_FALSE(covered->IsHidden()) << "what it covered is shown again";
    EXPECT_DOUBLE_EQ(section.Dimensions->LengthSum, length);
    EXPECT_EQ(route.dialog.messages, c.messages);
    auto* placed = dynamic_cast<RoutePart*>(FindRouteObject(10001, &route.design.ObjectLists.Parts));
    ASSERT_EQ(placed != nullptr, c.stays);
    if (placed == nullptr) {
      EXPECT_FALSE(there->Entity->IsHidden()) << "the elbow's position is free";
      continue;
    }
    EXPECT_NEAR(placed->StartPoint.x, 1000.0, 1e-9);
    EXPECT_EQ(placed->Position, there);
    if (there != nullptr) {
      EXPECT_TRUE(there->Entity->IsHidden()) << "the neighbour stands on it";
      EXPECT_EQ(there->HideValue, 1);
    }
  }
}

}  // namespace
}  // namespace qor::route::test
