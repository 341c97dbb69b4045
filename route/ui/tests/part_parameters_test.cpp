// The values a part takes from the route where it is inserted, on the sample catalogue's items: a straight duct's
// length against the division length, a bend's angle from the turn of the route, and the sizes behind connection
// "A".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "item_database.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/qor_route_v.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "scene/item_recordset.h"

namespace qor::route::test {
namespace {

using qor::itemdb::ItemDatabase;

class PartParametersTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    db_ = ItemDatabase::Open(qor::test::BinDir() + "/QOR_V.MDB", nullptr, qor::itemdb::OpenMode::ReadOnly);
    ASSERT_NE(db_, nullptr);
    dialog_ = std::make_unique<CQorRouteV>(nullptr, db_.get(), 1000, 1.0, "0");
  }
  void TearDown() override {
    dialog_.reset();
    RouteControlsTest::TearDown();
  }
  // The route read from axes (pairs of points in the plan), checked.
  void Read(const std::vector<Point3D>& axes) {
    dialog_->BuildPreviewEntities(axes, false);
    dialog_->CheckRouteGeometry(false);
    for (std::int32_t k = 0; k < dialog_->Sections.GetSize(); ++k) {
      RouteSegment& segment = *dialog_->Sections.GetAt(k);
      segment.Dimensions->PipeType = 2;
      segment.Dimensions->FixedSide = 0;
      for (int variant : {0, 1}) {
        segment.Dimensions->SetWidth("400", variant);
        segment.Dimensions->SetHeight("250", variant);
      }
    }
  }
  // A fitting position on segment 0 at its start (side 1) or end (0).
  std::int32_t Position(int side) {
    auto object = std::make_unique<RouteObject>(0);
    object->Key = 5;
    object->SegmentIndex = 0;
    object->Side = side;
    object->TypeCode = RouteDesign::kNodeElbow;
    object->Dimensions->PipeType = 2;
    object->SetSizeTexts("", "630", "315");
    dialog_->ObjectLists.Objects.AddTail(std::move(object));
    return 5;
  }
  // Collects the item's parameters at the position (key 0: none) with the division text; the part list after.
  PartList& Collect(const char* itemId, std::int32_t key, const char* division) {
    EXPECT_EQ(db_->GoToItemById(itemId), kItemDbOk);
    connections_.Clear();
    ReadPartConnections(db_.get(), 0, nullptr, connections_);
    list_ = std::make_unique<PartList>(db_.get(), dialog_->Context());
    int side = -1;
    std::int32_t pipeType = -1;
    std::string typeMatch;
    EXPECT_EQ(dialog_->CollectPartParameters(*list_, db_.get(), key, 0, side, pipeType, typeMatch, connections_,
                                             itemId, division),
              1);
    return *list_;
  }
  static std::string Value(PartList& list, const char* key) {
    char buffer[64] = {};
    return list.GetTextById(key, buffer, sizeof buffer) ? buffer : "(none)";
  }
  // The value stored for the item as its last one.
  std::string Stored(const char* itemId, const char* key) {
    PartList stored(db_.get(), dialog_->Context());
    EXPECT_EQ(db_->GoToItemById(itemId), kItemDbOk);
    stored.Load();
    stored.LoadLast(SysAllocStringByteLen(itemId, static_cast<UINT>(std::strlen(itemId))));
    return Value(stored, key);
  }

  std::unique_ptr<ItemDatabase> db_;
  std::unique_ptr<CQorRouteV> dialog_;
  PartConnectionArray connections_;
  std::unique_ptr<PartList> list_;
};

TEST_F(PartParametersTest, AStraightDuctLongerThanTheDivisionStoresTheDivisionAndTakesTheWholeLength) {
  Read({Point3D(0, 0, 0), Point3D(3200, 0, 0)});
  struct Case {
    const char* division;
    const char* stored;
  } cases[] = {{"1500", "1500"}, {"0", "3200.000000"}, {"4000", "3200.000000"}};
  for (const Case& c : cases) {
    PartList& list = Collect("VPH0000-0005", 0, c.division);
    EXPECT_EQ(Stored("VPH0000-0005", "L"), c.stored) << c.division;
    EXPECT_EQ(Value(list, "L"), "3200.000000") << c.division;
  }
  PartList& list = Collect("VPH0000-0005", 0, "0");
  EXPECT_EQ(Value(list, "A"), "400") << "the segment's sizes behind connection A";
  EXPECT_EQ(Value(list, "B"), "250");
}

TEST_F(PartParametersTest, ABendTakesTheAngleOfTheTurnAtASegmentsEndAndNinetyElsewhere) {
  Read({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(5000, 2000, 0)});
  ASSERT_EQ(dialog_->Sections.GetAt(0)->Next.GetSize(), 1);
  const std::int32_t atEnd = Position(0);
  PartList& bend = Collect("VPH0000-0001", atEnd, "0");
  EXPECT_EQ(Value(bend, "U"), "45.0");
  EXPECT_EQ(Value(bend, "A"), "630") << "the position's sizes behind connection A";
  EXPECT_EQ(Value(bend, "B"), "315");
  FindRouteObject(atEnd, &dialog_->ObjectLists.Objects)->Side = 1;
  EXPECT_EQ(Value(Collect("VPH0000-0001", atEnd, "0"), "U"), "90");
  EXPECT_EQ(Value(Collect("VPH0000-0005", atEnd, "0"), "U"), "(none)") << "an item without U";
}

}  // namespace
}  // namespace qor::route::test

namespace qor::route::test {
namespace {

TEST_F(PartParametersTest, ATeeTakesItsRunFromTheStraightSegmentAndItsBranchFromTheBranch) {
  // A duct 600 x 300 splitting at (3000, 0) into a run on along X and a branch up along Y.
  Read({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0), Point3D(3000, 0, 0),
        Point3D(3000, 2000, 0)});
  ASSERT_FALSE(dialog_->RouteInvalid);
  RouteSegment& main = *dialog_->Sections.GetAt(0);
  ASSERT_EQ(main.StraightNext, 1);
  ASSERT_EQ(main.BranchNext1, 2);
  const struct {
    int index;
    const char* width;
    const char* height;
  } sizes[] = {{0, "600", "300"}, {1, "500", "300"}, {2, "300", "200"}};
  for (const auto& size : sizes) {
    for (int variant : {0, 1}) {
      dialog_->Sections.GetAt(size.index)->Dimensions->SetWidth(size.width, variant);
      dialog_->Sections.GetAt(size.index)->Dimensions->SetHeight(size.height, variant);
    }
  }
  PartList& tee = Collect("VPH0000-0008", Position(0), "0");
  EXPECT_EQ(Value(tee, "A"), "630") << "the position's sizes behind A (and B, which names the same)";
  EXPECT_EQ(Value(tee, "B"), "315");
  EXPECT_EQ(Value(tee, "A3"), "300") << "the branch's width behind connection c";
  EXPECT_EQ(Value(tee, "B3"), "200");
}

}  // namespace
}  // namespace qor::route::test
