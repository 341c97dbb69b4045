// Placing fittings from the route dialog on the sample catalogue: the preview's pick of a fitting position offers
// the items of its kind, the part dialog makes the chosen one and it is placed with the next part key, its loss
// added to its section; picked again it can be taken off, giving the loss back. A cancelled part dialog changes
// nothing, an item without connection "A" is refused with message 3, and picking the current section does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "itemdb/database_file.h"
#include "route/part_connections.h"
#include "route/route_dialog.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "support/host_profile.h"
#include "support/temp_dir.h"

namespace qor::route::test {
namespace {

class FittingRoute : public CQorRouteV {
 public:
  explicit FittingRoute(ItemRecordset* db) : CQorRouteV(nullptr, db, 1000, 1.0, "0") {}
  std::function<void(FittingRoute&)> whileOpen;

  // The automatic fitting position of the node kind; 0 when none.
  std::int32_t PositionOfKind(std::int32_t kind) {
    for (NodeList* node = Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* object = dynamic_cast<RouteObject*>(node);
      if (object != nullptr && object->TypeCode == kind) return object->Key;
    }
    return 0;
  }
  RoutePart* Part(std::int32_t key) { return dynamic_cast<RoutePart*>(FindRouteObject(key, &Route.ObjectLists.Parts)); }
  void Pick(std::int32_t key) { OnSelectionChanged(key - 1); }

 protected:
  void OnCancel() override {
    if (whileOpen) whileOpen(*this);
    CQorRouteV::OnCancel();
  }
};

class FittingInsertionTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    db_ = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadOnly);
    ASSERT_NE(db_, nullptr);
  }
  // An L route of ducts at 5 m/s: along X, then up along Y; rectangular 400 x 250, or round (pipe type 38 or 54)
  // of diameter 250.
  std::unique_ptr<FittingRoute> LRoute(std::int32_t pipeType = 2, double firstLeg = 3000.0) {
    return Route({Point3D(0, 0, 0), Point3D(firstLeg, 0, 0), Point3D(firstLeg, 0, 0), Point3D(firstLeg, 2000, 0)},
                 pipeType);
  }
  // The route of the axes (pairs of points), every section of the same duct, its sizes as typed by the user: the
  // sections carry no flow, and the dialog shows the section selected as it opens, sizing it from its flow.
  std::unique_ptr<FittingRoute> Route(const std::vector<Point3D>& axes, std::int32_t pipeType = 2) {
    auto dialog = std::make_unique<FittingRoute>(db_.get());
    dialog->BuildPreviewEntities(axes, false);
    dialog->Route.CheckRouteGeometry(false);
    for (std::int32_t k = 0; k < dialog->Route.Sections.GetSize(); ++k) {
      RouteSegment& segment = *dialog->Route.Sections.GetAt(k);
      segment.Dimensions->PipeType = pipeType;
      segment.Dimensions->FixedSide = pipeType == 2 ? 0 : 2;
      for (int variant : {0, 1}) {
        segment.Dimensions->SetWidth("400", variant);
        segment.Dimensions->SetHeight("250", variant);
        segment.Dimensions->SetDiameter("250", variant);
      }
      segment.Dimensions->Velocity = 5.0;
      segment.WidthByUser = segment.HeightByUser = segment.DiameterByUser = true;
    }
    return dialog;
  }
  // The connection positions the part's continuation made: their names, points and sections, in key order.
  struct Connection {
    std::string name;
    Point3D point;
    std::int32_t segment = -1;
    std::string width;
  };
  static std::vector<Connection> Connections(FittingRoute& d, const RoutePart& part) {
    std::vector<Connection> found;
    for (std::int32_t key : part.AttachedKeys) {
      if (const RouteObject* object = FindRouteObject(key, &d.Route.ObjectLists.Objects)) {
        found.push_back({object->Description, object->StartPoint, object->SegmentIndex, object->GetWidthText()});
      }
    }
    return found;
  }
  // Runs the dialog; `inside` are the steps of the dialogs opened while it closes.
  int Run(FittingRoute& dialog, const std::string& inside) {
    std::string error;
    EXPECT_TRUE(driver_.AppendScript("dialog 1050\nclick IDCANCEL\n" + inside, &error)) << error;
    return static_cast<int>(dialog.DoModal());
  }

  qor::itemdb::RecordsetPtr db_;
};

TEST_F(FittingInsertionTest, ABendAtTheElbowIsPlacedWithItsLossAndTakingItOffGivesTheLossBack) {
  auto dialog = LRoute();
  struct Seen {
    std::uint32_t parts = 0;
    std::int32_t key = 0;
    std::string itemId;
    bool positionHidden = false;
    double added = 0.0;
    double lossAfterInsert = 0.0;
    double lossAfterRemoval = 0.0;
    std::uint32_t partsAfterRemoval = 9;
    bool positionShown = false;
    std::int32_t nextKey = 0;
    Point3D start;
    Point3D connectionB;
    double firstShortened = 0.0;
    double secondShortened = 0.0;
    std::vector<Connection> connections;
    std::string widthAtA;
    double firstAfterRemoval = -1.0;
    double secondAfterRemoval = -1.0;
    std::uint32_t objectsAfterRemoval = 0;
    std::uint32_t objectsBefore = 9;
  } seen;
  dialog->whileOpen = [&seen](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    const std::int32_t elbow = d.PositionOfKind(RouteDesign::kNodeElbow);
    ASSERT_NE(elbow, 0);
    RouteSegment& first = *d.Route.Sections.GetAt(0);
    RouteSegment& second = *d.Route.Sections.GetAt(1);
    const double before = first.Dimensions->LocalLossSum;
    const double firstLength = first.Dimensions->LengthSum;
    const double secondLength = second.Dimensions->LengthSum;
    seen.objectsBefore = d.Route.ObjectLists.Objects.GetCount();
    d.Pick(elbow);
    seen.parts = d.Route.ObjectLists.Parts.GetCount();
    RoutePart* part = d.Part(10000);
    ASSERT_NE(part, nullptr);
    seen.key = part->Key;
    seen.start = part->StartPoint;
    // Where the bend's connection B lies in the drawing.
    PartConnectionArray connections;
    CollectDefpointsConnections(part->DefinitionChain.get(), connections);
    if (connections.GetCount() == 2) {
      seen.connectionB = connections[1].start;
      seen.connectionB.Transform(part->MirrorMatrix);
      seen.connectionB.Transform(part->Placement);
    }
    seen.firstShortened = firstLength - first.Dimensions->LengthSum;
    seen.secondShortened = secondLength - second.Dimensions->LengthSum;
    seen.connections = Connections(d, *part);
    PartConnectionArray named;
    ReadPartConnections(d.Recordset, 0, part->DefinitionChain.get(), named);
    RouteDesign::GetPartParameter(part->DataChain.get(), ConnectionParameterName(named, "A", 2, 0), seen.widthAtA);
    seen.itemId = part->ItemId;
    seen.positionHidden = FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->Entity->IsHidden();
    seen.added = part->AddedLocalLoss;
    seen.lossAfterInsert = first.Dimensions->LocalLossSum - before;
    d.Pick(10000);  // the none button: the bend comes off
    seen.lossAfterRemoval = first.Dimensions->LocalLossSum - before;
    seen.partsAfterRemoval = d.Route.ObjectLists.Parts.GetCount();
    seen.firstAfterRemoval = first.Dimensions->LengthSum - firstLength;
    seen.secondAfterRemoval = second.Dimensions->LengthSum - secondLength;
    seen.objectsAfterRemoval = d.Route.ObjectLists.Objects.GetCount();
    seen.positionShown = !FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->Entity->IsHidden();
    seen.nextKey = d.Route.PartKeyCounter;
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\n"
                         "dialog 1039\nclick 1057\n"),
            2)
      << driver_.TranscriptText();
  EXPECT_EQ(seen.parts, 1u) << driver_.TranscriptText();
  EXPECT_EQ(seen.key, 10000);
  // The bend (radius r = 400) is laid into the elbow at (3000, 0): A 400 before it on the first leg, B 400 up the
  // second, its insertion point in the centre of its arc.
  EXPECT_NEAR(seen.start.x, 2600.0, 1e-6);
  EXPECT_NEAR(seen.start.y, 400.0, 1e-6);
  EXPECT_NEAR(seen.connectionB.x, 3000.0, 1e-6);
  EXPECT_NEAR(seen.connectionB.y, 400.0, 1e-6);
  // The route goes on at A and B: each leg is shortened by the 400 the bend reaches into it, and a connection
  // position of the duct's size stands where the bend ends.
  EXPECT_NEAR(seen.firstShortened, 400.0, 1e-6);
  EXPECT_NEAR(seen.secondShortened, 400.0, 1e-6);
  ASSERT_EQ(seen.connections.size(), 2u);
  EXPECT_EQ(seen.connections[0].name, "A");
  EXPECT_EQ(seen.connections[0].segment, 0);
  EXPECT_NEAR(seen.connections[0].point.x, 2600.0, 1e-6);
  EXPECT_NEAR(seen.connections[0].point.y, 0.0, 1e-6);
  EXPECT_EQ(seen.connections[1].name, "B");
  EXPECT_EQ(seen.connections[1].segment, 1);
  EXPECT_NEAR(seen.connections[1].point.x, 3000.0, 1e-6);
  EXPECT_NEAR(seen.connections[1].point.y, 400.0, 1e-6);
  EXPECT_FALSE(seen.widthAtA.empty());
  EXPECT_EQ(seen.connections[0].width, seen.widthAtA) << "the size the bend has at A";
  // Taking the bend off gives both legs their lengths back and removes its connection positions.
  EXPECT_NEAR(seen.firstAfterRemoval, 0.0, 1e-9);
  EXPECT_NEAR(seen.secondAfterRemoval, 0.0, 1e-9);
  EXPECT_EQ(seen.objectsAfterRemoval, seen.objectsBefore);
  EXPECT_EQ(seen.itemId, "VPH0000-0001");
  EXPECT_TRUE(seen.positionHidden);
  EXPECT_GT(seen.added, 0.0);
  EXPECT_DOUBLE_EQ(seen.lossAfterInsert, seen.added);
  EXPECT_DOUBLE_EQ(seen.lossAfterRemoval, 0.0);
  EXPECT_EQ(seen.partsAfterRemoval, 0u);
  EXPECT_TRUE(seen.positionShown);
  EXPECT_EQ(seen.nextKey, 10001) << "the next part gets the next key";
}

TEST_F(FittingInsertionTest, ABendLongerThanItsFirstLegIsRefusedAndTheRouteIsNotContinuedBeyondA) {
  // The first leg is 300 long: the bend's A lies 400 before the elbow, off the leg.
  auto dialog = LRoute(2, 300.0);
  std::uint32_t parts = 9;
  std::uint32_t objects = 0;
  std::uint32_t objectsBefore = 9;
  double first = -1.0;
  double second = -1.0;
  bool positionShown = false;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    const std::int32_t elbow = d.PositionOfKind(RouteDesign::kNodeElbow);
    const double firstLength = d.Route.Sections.GetAt(0)->Dimensions->LengthSum;
    const double secondLength = d.Route.Sections.GetAt(1)->Dimensions->LengthSum;
    objectsBefore = d.Route.ObjectLists.Objects.GetCount();
    d.Pick(elbow);
    parts = d.Route.ObjectLists.Parts.GetCount();
    objects = d.Route.ObjectLists.Objects.GetCount();
    first = d.Route.Sections.GetAt(0)->Dimensions->LengthSum - firstLength;
    second = d.Route.Sections.GetAt(1)->Dimensions->LengthSum - secondLength;
    positionShown = !FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->Entity->IsHidden();
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\nmessagebox OK\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(parts, 0u);
  EXPECT_EQ(objects, objectsBefore) << "no connection position at A, none at B";
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(second, 0.0) << "B is not continued";
  EXPECT_TRUE(positionShown);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  // The message says why: the bend's 400 against the leg's 300.
  EXPECT_EQ(driver_.MessageBoxes()[0].text,
            "The following item cannot be placed: it reaches 400.00 mm into section 1, which is 300.00 mm long, and no "
            "straight run goes on beyond it.");
}

TEST_F(FittingInsertionTest, ABendLongerThanItsLegReachesOnIntoTheStraightRunBeforeIt) {
  // The first leg is split at x = 2000: the 300 before the elbow are too short for the bend's 400, the rest of the
  // straight run gives the 100 missing.
  auto dialog = Route({Point3D(0, 0, 0), Point3D(2000, 0, 0), Point3D(2000, 0, 0), Point3D(2300, 0, 0),
                       Point3D(2300, 0, 0), Point3D(2300, 2000, 0)});
  std::uint32_t parts = 0;
  std::vector<double> lengths;
  std::vector<double> afterRemoval;
  std::vector<double> before;
  std::vector<Connection> connections;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    for (std::int32_t k = 0; k < 3; ++k) before.push_back(d.Route.Sections.GetAt(k)->Dimensions->LengthSum);
    d.Pick(d.PositionOfKind(RouteDesign::kNodeElbow));
    parts = d.Route.ObjectLists.Parts.GetCount();
    for (std::int32_t k = 0; k < 3; ++k) lengths.push_back(d.Route.Sections.GetAt(k)->Dimensions->LengthSum);
    if (RoutePart* part = d.Part(10000)) connections = Connections(d, *part);
    d.Pick(10000);  // the none button: the bend comes off
    for (std::int32_t k = 0; k < 3; ++k) afterRemoval.push_back(d.Route.Sections.GetAt(k)->Dimensions->LengthSum);
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\n"
                         "dialog 1039\nclick 1057\n"),
            2)
      << driver_.TranscriptText();
  EXPECT_TRUE(driver_.MessageBoxes().empty()) << driver_.TranscriptText();
  ASSERT_EQ(parts, 1u);
  ASSERT_EQ(lengths.size(), 3u);
  EXPECT_NEAR(lengths[0], before[0] - 100.0, 1e-6) << "the run before gives the 100 missing";
  EXPECT_NEAR(lengths[1], 0.0, 1e-9) << "the short section is taken whole";
  EXPECT_NEAR(lengths[2], before[2] - 400.0, 1e-6);
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(connections[0].name, "A");
  EXPECT_EQ(connections[0].segment, 0) << "A lands on the section before";
  EXPECT_NEAR(connections[0].point.x, 1900.0, 1e-6);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(afterRemoval[k], before[k], 1e-9) << "section " << k;
}

TEST_F(FittingInsertionTest, ABendChosenAgainReplacesTheOldOneItsDrawingAndItsLoss) {
  auto dialog = LRoute();
  std::vector<RoutePreviewEntity*> oldDrawing;
  std::string oldId;
  std::string newId;
  std::uint32_t parts = 0;
  bool oldDrawingHidden = false;
  bool newDrawingShown = false;
  bool positionHidden = false;
  double loss = -1.0;
  double added = -2.0;
  std::vector<double> shortened;
  std::vector<double> reach;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    const std::int32_t elbow = d.PositionOfKind(RouteDesign::kNodeElbow);
    const double first = d.Route.Sections.GetAt(0)->Dimensions->LengthSum;
    const double second = d.Route.Sections.GetAt(1)->Dimensions->LengthSum;
    d.Pick(elbow);
    if (RoutePart* part = d.Part(10000)) {
      oldDrawing = part->Entities;
      oldId = part->ItemId;
    }
    d.Pick(10000);
    parts = d.Route.ObjectLists.Parts.GetCount();
    oldDrawingHidden = !oldDrawing.empty();
    for (RoutePreviewEntity* entity : oldDrawing) oldDrawingHidden = oldDrawingHidden && entity->IsHidden();
    if (RoutePart* part = d.Part(10001)) {
      newId = part->ItemId;
      added = part->AddedLocalLoss;
      newDrawingShown = !part->Entities.empty() && !part->Entities[0]->IsHidden();
      reach = {part->EndReach(0), part->EndReach(1)};
    }
    positionHidden = FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->Entity->IsHidden();
    loss = d.Route.Sections.GetAt(0)->Dimensions->LocalLossSum;
    shortened = {first - d.Route.Sections.GetAt(0)->Dimensions->LengthSum,
                 second - d.Route.Sections.GetAt(1)->Dimensions->LengthSum};
  };
  // The second bend (the list's third, 90 degrees with guide vanes) meets both legs as the first does.
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\n"
                         "dialog 1039\nselect 1073 #2\nclick IDOK\ndialog PPDlg\nclick IDOK\n"),
            2)
      << driver_.TranscriptText();
  EXPECT_EQ(parts, 1u) << driver_.TranscriptText();
  EXPECT_NE(newId, "");
  EXPECT_NE(newId, oldId);
  EXPECT_TRUE(oldDrawingHidden) << "the old bend is not drawn any more";
  EXPECT_TRUE(newDrawingShown);
  EXPECT_TRUE(positionHidden) << "the new bend stands on the position";
  EXPECT_DOUBLE_EQ(loss, added) << "only the new bend's loss";
  ASSERT_EQ(reach.size(), 2u);
  EXPECT_GT(reach[0], 0.0);
  EXPECT_NEAR(shortened[0], reach[0], 1e-9) << "the legs shortened by the new bend alone";
  EXPECT_NEAR(shortened[1], reach[1], 1e-9);
}

// A section given a new size passes it to its positions, and the bend standing on the route is placed again with
// it (the catalogue's rectangular bend has one size, "A" x "B", taken from the section it stands on): 630 wide; the
// first leg is shortened by the new bend's reach alone and the bend's loss is booked once, at the new size.
TEST_F(FittingInsertionTest, ANewSectionSizeGoesToItsPositionsAndTheBendThereTakesIt) {
  auto dialog = LRoute();
  std::uint32_t partsPlaced = 0;
  std::uint32_t partsAfter = 9;
  std::string elbowWidth;
  std::string widthAtA;
  double loss = -1.0;
  double added = -2.0;
  double reach = -1.0;
  double length = -1.0;
  double lengthBefore = 0.0;
  bool positionHidden = false;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    const std::int32_t elbow = d.PositionOfKind(RouteDesign::kNodeElbow);
    RouteSegment& first = *d.Route.Sections.GetAt(0);
    lengthBefore = first.Dimensions->LengthSum;
    d.Pick(elbow);
    partsPlaced = d.Route.ObjectLists.Parts.GetCount();
    first.Dimensions->SetWidth("630", 0);
    first.Dimensions->SetWidth("630", 1);
    d.RecalcSection(first, true);
    d.DeriveIfStale();
    partsAfter = d.Route.ObjectLists.Parts.GetCount();
    elbowWidth = FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->GetWidthText();
    positionHidden = FindRouteObject(elbow, &d.Route.ObjectLists.Objects)->Entity->IsHidden();
    if (const auto* bend = dynamic_cast<const RoutePart*>(d.Route.ObjectLists.Parts.GetHead())) {
      RouteDesign::GetPartParameter(bend->DataChain.get(), "A", widthAtA);
      added = bend->AddedLocalLoss;
      reach = bend->EndReach(0);
    }
    loss = first.Dimensions->LocalLossSum;
    length = first.Dimensions->LengthSum;
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(partsPlaced, 1u);
  EXPECT_EQ(partsAfter, 1u) << "the bend stays on the route";
  EXPECT_EQ(elbowWidth, "630");
  EXPECT_TRUE(positionHidden) << "the bend stands on the elbow again";
  EXPECT_EQ(widthAtA, "630");
  EXPECT_GT(added, 0.0);
  EXPECT_DOUBLE_EQ(loss, added) << "its loss once";
  EXPECT_GT(reach, 0.0);
  EXPECT_NEAR(length, lengthBefore - reach, 1e-9) << "the leg shortened by the new bend alone";
}

// Under a host whose profile holds the route's settings, the part dialog opens with the values the route stored
// for the part.
class FittingUnderHostTest : public FittingInsertionTest {
 protected:
  void SetUp() override {
    FittingInsertionTest::SetUp();
    std::filesystem::create_directory(profile_.path() + "/DAT");
    routeApp.Context.SettingsPath = profile_.path() + "/DAT/QOR.INI";
  }
  qor::test::TempDir profile_;
  qor::test::ScopedHostProfile host_{profile_.path() + "/"};
};

TEST_F(FittingUnderHostTest, ThePlacedBendHasTheSizesOfTheRouteRatherThanTheCataloguesDefaults) {
  auto dialog = LRoute();
  std::string a;
  std::string b;
  std::string u;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    d.Pick(d.PositionOfKind(RouteDesign::kNodeElbow));
    if (RoutePart* part = d.Part(10000)) {
      RouteDesign::GetPartParameter(part->DataChain.get(), "A", a);
      RouteDesign::GetPartParameter(part->DataChain.get(), "B", b);
      RouteDesign::GetPartParameter(part->DataChain.get(), "U", u);
    }
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(a, "400") << "the duct's width, not the catalogue's 500";
  EXPECT_EQ(b, "250");
  EXPECT_EQ(u, "90.0") << "the turn of the route";
}

TEST_F(FittingUnderHostTest, ATeeSizedOtherwiseInThePartDialogGivesItsPositionItsSizeAtA) {
  // A duct 400 x 250 along X with a branch up along Y at (3000, 0).
  auto dialog = Route({Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(6000, 0, 0),
                       Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  std::string itemId;
  std::string width;
  std::string partWidth;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    const std::int32_t key = d.PositionOfKind(RouteDesign::kNodeBranch90);
    ASSERT_NE(key, 0);
    d.Pick(key);
    width = FindRouteObject(key, &d.Route.ObjectLists.Objects)->GetWidthText();
    if (RoutePart* part = d.Part(10000)) {
      itemId = part->ItemId;
      RouteDesign::GetPartParameter(part->DataChain.get(), "A", partWidth);
    }
  };
  // The tee is the only candidate: no picker.
  EXPECT_EQ(Run(*dialog, "dialog PPDlg\nset 1000 630\nclick IDOK\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(itemId, "VPH0000-0008");
  EXPECT_EQ(partWidth, "630");
  EXPECT_EQ(width, "630") << "the position takes the tee's width at A";
}

TEST_F(FittingInsertionTest, ACancelledPartDialogChangesNothingAndShowsNothing) {
  auto dialog = LRoute();
  std::uint32_t parts = 9;
  double loss = -1.0;
  dialog->whileOpen = [&](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    d.Pick(d.PositionOfKind(RouteDesign::kNodeElbow));
    parts = d.Route.ObjectLists.Parts.GetCount();
    loss = d.Route.Sections.GetAt(0)->Dimensions->LocalLossSum;
  };
  EXPECT_EQ(Run(*dialog, "dialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDCANCEL\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(parts, 0u);
  EXPECT_EQ(loss, 0.0);
  EXPECT_TRUE(driver_.MessageBoxes().empty()) << driver_.TranscriptText();
}

TEST_F(FittingInsertionTest, ASingleCandidateIsInsertedWithoutThePicker) {
  auto dialog = LRoute(54);  // spiral ducts: one bend in the catalogue
  std::string placed;
  dialog->whileOpen = [&placed](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    d.Pick(d.PositionOfKind(RouteDesign::kNodeElbow));
    if (RoutePart* part = d.Part(10000)) placed = part->ItemId;
  };
  EXPECT_EQ(Run(*dialog, "dialog PPDlg\nclick IDOK\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(placed, "VPK0000-0004");
  EXPECT_EQ(driver_.TranscriptText().find("dialog 1039"), std::string::npos) << driver_.TranscriptText();
}

TEST_F(FittingInsertionTest, AnItemWithoutConnectionAIsRefusedAfterThePartDialog) {
  // A catalogue whose spiral bend names its connections otherwise.
  qor::test::TempDir folder;
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", folder.path() + "/QOR_V.MDB");
  db_ = qor::itemdb::OpenDatabaseFile(folder.path() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
  ASSERT_NE(db_, nullptr);
  ASSERT_EQ(db_->GoToItemById("VPK0000-0004"), kItemDbOk);
  ASSERT_EQ(db_->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db_->SetParameterTable("2\r\n#d\r\n0\r\n0\r\nE\r\n#d\r\n0\r\n0\r\nB\r\n"), kItemDbOk);
  ASSERT_EQ(db_->Update(kItemTableItem), kItemDbOk);
  auto dialog = LRoute(54);
  std::uint32_t parts = 9;
  dialog->whileOpen = [&parts](FittingRoute& d) {
    d.Route.CreateFittingPositions();
    d.Pick(d.PositionOfKind(RouteDesign::kNodeElbow));
    parts = d.Route.ObjectLists.Parts.GetCount();
  };
  EXPECT_EQ(Run(*dialog, "dialog PPDlg\nclick IDOK\nmessagebox OK\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(parts, 0u);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(3));
  dialog.reset();
  db_.reset();
}

TEST_F(FittingInsertionTest, PickingTheCurrentSectionDoesNothingAndDoesNotRepaint) {
  auto dialog = LRoute();
  bool repainted = true;
  std::int32_t current = -2;
  dialog->whileOpen = [&](FittingRoute& d) {
    ASSERT_EQ(d.CurrentSection, 0);
    d.Preview.ValidateRect(nullptr);
    d.Pick(1);
    RECT dirty{};
    repainted = GetUpdateRect(d.Preview.m_hWnd, &dirty, FALSE) != FALSE;
    current = d.CurrentSection;
  };
  EXPECT_EQ(Run(*dialog, ""), 2) << driver_.TranscriptText();
  EXPECT_FALSE(repainted);
  EXPECT_EQ(current, 0);
}

}  // namespace
}  // namespace qor::route::test
