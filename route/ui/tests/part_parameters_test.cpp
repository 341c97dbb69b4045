// The values a part takes from the route where it is inserted, on the sample catalogue's items: a straight duct's
// length against the division length, a bend's angle from the turn of the route, and the sizes behind connection
// "A".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host_api/item_recordset.h"
#include "itemdb/database_file.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_dialog.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "support/temp_dir.h"

namespace qor::route::test {
namespace {

class PartParametersTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    db_ = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadOnly);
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
    dialog_->Route.CheckRouteGeometry(false);
    for (std::int32_t k = 0; k < dialog_->Route.Sections.GetSize(); ++k) {
      RouteSegment& segment = *dialog_->Route.Sections.GetAt(k);
      segment.Dimensions->PipeType = 2;
      segment.Dimensions->FixedSide = 0;
      for (int variant : {0, 1}) {
        segment.Dimensions->SetWidth("400", variant);
        segment.Dimensions->SetHeight("250", variant);
      }
    }
  }
  // A rectangular fitting position (key 5) of the node kind and size on the segment at its start (side 1) or end
  // (0).
  std::int32_t Position(int side, std::int32_t segment = 0, std::int32_t kind = RouteDesign::kNodeElbow,
                        const char* width = "630", const char* height = "315") {
    auto object = std::make_unique<RouteObject>(0);
    object->Key = 5;
    object->SegmentIndex = segment;
    object->Side = side;
    object->TypeCode = kind;
    object->Dimensions->PipeType = 2;
    object->SetSizeTexts("", width, height);
    dialog_->Route.ObjectLists.Objects.AddTail(std::move(object));
    return 5;
  }
  // Collects the item's parameters at the position (key 0: none) with the division text; the part list after.
  PartList& Collect(const char* itemId, std::int32_t key, const char* division) {
    EXPECT_EQ(db_->GoToItemById(itemId), kItemDbOk);
    connections_.Clear();
    ReadPartConnections(db_.get(), 0, nullptr, connections_);
    list_ = std::make_unique<PartList>(db_.get(), dialog_->Route.Context());
    int side = -1;
    std::int32_t pipeType = -1;
    std::string typeMatch;
    EXPECT_EQ(dialog_->Route.CollectPartParameters(*list_, db_.get(), key, 0, side, pipeType, typeMatch, connections_,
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
    PartList stored(db_.get(), dialog_->Route.Context());
    EXPECT_EQ(db_->GoToItemById(itemId), kItemDbOk);
    stored.Load();
    stored.LoadLast(SysAllocStringByteLen(itemId, static_cast<UINT>(std::strlen(itemId))));
    return Value(stored, key);
  }

  qor::itemdb::RecordsetPtr db_;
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
  ASSERT_EQ(dialog_->Route.Sections.GetAt(0)->Next.GetSize(), 1);
  const std::int32_t atEnd = Position(0);
  PartList& bend = Collect("VPH0000-0001", atEnd, "0");
  EXPECT_EQ(Value(bend, "U"), "45.0");
  EXPECT_EQ(Value(bend, "A"), "630") << "the position's sizes behind connection A";
  EXPECT_EQ(Value(bend, "B"), "315");
  FindRouteObject(atEnd, &dialog_->Route.ObjectLists.Objects)->Side = 1;
  EXPECT_EQ(Value(Collect("VPH0000-0001", atEnd, "0"), "U"), "90");
  EXPECT_EQ(Value(Collect("VPH0000-0005", atEnd, "0"), "U"), "(none)") << "an item without U";
}

TEST_F(PartParametersTest, APositionWithoutSizesTakesItsSegmentsSizes) {
  Read({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  const std::int32_t atEnd = Position(0, 0, RouteDesign::kNodeElbow, "", "");
  PartList& bend = Collect("VPH0000-0001", atEnd, "0");
  EXPECT_EQ(Value(bend, "A"), "400") << "an empty size would replace the part's own";
  EXPECT_EQ(Value(bend, "B"), "250");
  EXPECT_EQ(Stored("VPH0000-0001", "A"), "400");
}

}  // namespace
}  // namespace qor::route::test

namespace qor::route::test {
namespace {

TEST_F(PartParametersTest, ATeeTakesItsRunFromTheStraightSegmentAndItsBranchFromTheBranch) {
  // A duct 600 x 300 splitting at (3000, 0) into a run on along X and a branch up along Y.
  Read({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0), Point3D(3000, 0, 0),
        Point3D(3000, 2000, 0)});
  ASSERT_FALSE(dialog_->Route.RouteInvalid);
  RouteSegment& main = *dialog_->Route.Sections.GetAt(0);
  ASSERT_EQ(main.StraightNext, 1);
  ASSERT_EQ(main.BranchNext1, 2);
  const struct {
    int index;
    const char* width;
    const char* height;
  } sizes[] = {{0, "600", "300"}, {1, "500", "300"}, {2, "300", "200"}};
  for (const auto& size : sizes) {
    for (int variant : {0, 1}) {
      dialog_->Route.Sections.GetAt(size.index)->Dimensions->SetWidth(size.width, variant);
      dialog_->Route.Sections.GetAt(size.index)->Dimensions->SetHeight(size.height, variant);
    }
  }
  PartList& tee = Collect("VPH0000-0008", Position(0), "0");
  EXPECT_EQ(Value(tee, "A"), "630") << "the position's sizes behind A (and B, which names the same)";
  EXPECT_EQ(Value(tee, "B"), "315");
  EXPECT_EQ(Value(tee, "A3"), "300") << "the branch's width behind connection c";
  EXPECT_EQ(Value(tee, "B3"), "200");
}

// A fitting with two branches: the catalogue's rectangular tee turned into a cross (type 3459, or 1073807489) with
// a second side connection "c" behind the parameters A4/B4, on a copy of the catalogue.
class TwoBranchFittingTest : public PartParametersTest {
 protected:
  void SetUp() override {
    PartParametersTest::SetUp();
    dialog_.reset();
    db_.reset();
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", folder_.path() + "/QOR_V.MDB");
    db_ = qor::itemdb::OpenDatabaseFile(folder_.path() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db_, nullptr);
    ASSERT_EQ(db_->GoToItemById("VPH0000-0008"), kItemDbOk);
    BSTR text = nullptr;
    ASSERT_EQ(db_->GetPartList(&text), kItemDbOk);
    std::string list(reinterpret_cast<const char*>(text), SysStringByteLen(text));
    SysFreeString(text);
    // A4 and B4 repeat the rows of A3 and B3.
    std::string added;
    for (const char* key : {"A3|", "B3|"}) {
      const std::size_t at = list.find(std::string("\n") + key);
      ASSERT_NE(at, std::string::npos) << list;
      std::string row = list.substr(at + 1, list.find('\n', at + 1) - at);
      row[1] = '4';
      added += row;
    }
    list += added;
    ASSERT_EQ(db_->Edit(kItemTableWizard), kItemDbOk);
    ASSERT_EQ(db_->SetPartList(list.c_str()), kItemDbOk);
    ASSERT_EQ(db_->Update(kItemTableWizard), kItemDbOk);
    dialog_ = std::make_unique<CQorRouteV>(nullptr, db_.get(), 1000, 1.0, "0");
    dialog_->Route.SystemIndex = 0;
    // A duct 600 x 300 crossing at (3000, 0): on along X, branches up and down along Y.
    Read({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0), Point3D(3000, 0, 0),
          Point3D(3000, 2000, 0), Point3D(3000, 0, 0), Point3D(3000, -2000, 0)});
  }
  void TearDown() override {
    dialog_.reset();
    db_.reset();
    PartParametersTest::TearDown();
  }
  void SetType(int type) {
    ASSERT_EQ(db_->GoToItemById("VPH0000-0008"), kItemDbOk);
    ASSERT_EQ(db_->Edit(kItemTableItem), kItemDbOk);
    ASSERT_EQ(db_->SetType(type), kItemDbOk);
    ASSERT_EQ(db_->Update(kItemTableItem), kItemDbOk);
  }
  void SetWidth(std::int32_t index, const char* width, const char* height) {
    for (int variant : {0, 1}) {
      dialog_->Route.Sections.GetAt(index)->Dimensions->SetWidth(width, variant);
      dialog_->Route.Sections.GetAt(index)->Dimensions->SetHeight(height, variant);
    }
  }
  std::int32_t PositionOn(std::int32_t segment, int side) {
    return Position(side, segment, RouteDesign::kNodeCross, "600", "300");
  }
  // The part's connections: A along -X at the origin, B along +X, the first side connection along +Y (firstUp) or
  // -Y, the second the other way.
  static PartConnectionArray Cross(bool firstUp) {
    const double y = firstUp ? 1.0 : -1.0;
    PartConnectionArray connections;
    connections.Add({Point3D(0, 0, 0), Point3D(-50, 0, 0), "#A/#B", "A"});
    connections.Add({Point3D(600, 0, 0), Point3D(650, 0, 0), "#A/#B", "B"});
    connections.Add({Point3D(300, 300 * y, 0), Point3D(300, 350 * y, 0), "#A3/#B3", "c"});
    connections.Add({Point3D(300, -300 * y, 0), Point3D(300, -350 * y, 0), "#A4/#B4", "c"});
    return connections;
  }
  int CollectAt(std::int32_t segment, std::int32_t key, const PartConnectionArray& connections, double& sign) {
    EXPECT_EQ(db_->GoToItemById("VPH0000-0008"), kItemDbOk);
    list_ = std::make_unique<PartList>(db_.get(), dialog_->Route.Context());
    int side = -1;
    std::int32_t pipeType = -1;
    std::string typeMatch;
    return dialog_->Route.CollectPartParameters(*list_, db_.get(), key, segment, side, pipeType, typeMatch, connections,
                                                "VPH0000-0008", "0", &sign);
  }

  qor::test::TempDir folder_;
};

TEST_F(TwoBranchFittingTest, TheSideConnectionsTakeTheBranchesWhereTheTurnAndTheirSizesPutThem) {
  RouteSegment& main = *dialog_->Route.Sections.GetAt(0);
  ASSERT_FALSE(dialog_->Route.RouteInvalid);
  ASSERT_GE(main.BranchNext1, 2);
  ASSERT_GE(main.BranchNext2, 2);
  const std::int32_t b1 = main.BranchNext1;
  const std::int32_t b2 = main.BranchNext2;
  const bool b1Up = dialog_->Route.Sections.GetAt(b1)->Direction().y > 0.0;
  const struct {
    const char* name;
    std::int32_t type;
    bool sameTurn;  // the part's first side turns the way the route turns to its first branch
    const char* s1;
    const char* s2;
    bool exchanged;
    double sign;
    const char* a3;  // what the first side connection takes: the first or the second branch's width
    const char* a4;
  } cases[] = {
      {"same turn, first branch bigger: mirrored, exchanged", 3459, true, "400", "300", true, -1.0, "300", "400"},
      {"same turn, second branch bigger: as they come", 3459, true, "300", "400", false, 1.0, "300", "400"},
      {"other turn, second bigger: mirrored", 1073807489, false, "300", "400", false, -1.0, "300", "400"},
      {"other turn, first bigger: crossed", 1073807489, false, "400", "300", false, 1.0, "300", "400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetType(c.type);
    main.BranchNext1 = b1;
    main.BranchNext2 = b2;
    SetWidth(b1, c.s1, "250");
    SetWidth(b2, c.s2, "200");
    dialog_->Route.ObjectLists.Objects.RemoveAll();
    double sign = 1.0;
    ASSERT_EQ(CollectAt(0, PositionOn(0, 0), Cross(c.sameTurn == b1Up), sign), 1);
    EXPECT_EQ(Value(*list_, "A3"), c.a3);
    EXPECT_EQ(Value(*list_, "A4"), c.a4);
    EXPECT_EQ(Value(*list_, "B3"), std::string(c.a3) == c.s1 ? "250" : "200") << "the height of the same branch";
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(main.BranchNext1, c.exchanged ? b2 : b1);
    EXPECT_EQ(main.BranchNext2, c.exchanged ? b1 : b2);
  }
}

TEST_F(TwoBranchFittingTest, AgainstTheFlowACrossTakesTheBranchesOfTheStraightNeighbourOrHasNone) {
  SetType(3459);
  RouteSegment& main = *dialog_->Route.Sections.GetAt(0);
  const std::int32_t b1 = main.BranchNext1;
  SetWidth(main.BranchNext1, "300", "250");
  SetWidth(main.BranchNext2, "400", "200");
  const bool b1Up = dialog_->Route.Sections.GetAt(b1)->Direction().y > 0.0;
  // Against the flow (flow sense 0) the segments' branch fields lie on the other side of the node.
  dialog_->Route.SystemIndex = 0;
  // At the start of the run on beyond the cross: its branches are the straight neighbour's, the segment before.
  ASSERT_LT(dialog_->Route.Sections.GetAt(1)->BranchNext1, 0);
  double sign = 1.0;
  ASSERT_EQ(CollectAt(1, PositionOn(1, 1), Cross(b1Up), sign), 1);
  EXPECT_EQ(Value(*list_, "A3"), "300");
  EXPECT_EQ(Value(*list_, "A4"), "400");
  // At the open end of that run there is no straight neighbour: nothing is collected.
  dialog_->Route.ObjectLists.Objects.RemoveAll();
  EXPECT_EQ(CollectAt(1, PositionOn(1, 0), Cross(b1Up), sign), 0);
}

}  // namespace
}  // namespace qor::route::test
