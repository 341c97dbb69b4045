// OK of the route dialog over the CAD host stand-in: the parts' blocks and block references, the new route objects,
// dimension texts, labels or source axes, and the drawing saved as DXF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../model/tests/preview_fakes.h"
#include "host/host_control.h"
#include "itemdb/database_file.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/part_wizard_library.h"
#include "route/route_dialog.h"
#include "route/resbuf_chain.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "recording_blocks.h"
#include "route_controls_fixture.h"
#include "route_pages_fixture.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

const double* P(double x, double y) {
  static double points[32][3];
  static int next = 0;
  double* p = points[next++ % 32];
  p[0] = x, p[1] = y, p[2] = 0.0;
  return p;
}

// A straight piece 1000 long at x along X: its drawing with two connection lines and one DEFPOINTS line of
// another colour, and its item data.
std::unique_ptr<RoutePart> Part(double x, bool withDrawing = true) {
  auto part = std::make_unique<RoutePart>();
  part->Direction = Vector3D(1, 0, 0);
  part->MirrorMatrix.SetIdentity();
  part->Placement.SetIdentity();
  part->Placement.SetTranslation(x, 0, 0);
  part->InsertionConnection = 1;
  if (withDrawing) {
    part->DefinitionChain.reset(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, P(0, 100), 11, P(1000, 100),  //
                                             0, "LINE", 8, "DEFPOINTS", 62, 7, 10, P(0, 0), 11, P(-50, 0),
                                             0, "LINE", 8, "DEFPOINTS", 10, P(1000, 0), 11, P(1050, 0),
                                             0, "LINE", 8, "DEFPOINTS", 62, 1, 10, P(500, 0), 11, P(500, 50), -9));
  }
  part->DataChain.reset(BuildResbufs(nullptr, 1001, "QOR_DATA", 1000, "VPS0000-0001", -9));
  return part;
}

// The dialog as OK finds it once every air terminal the preview made at the route's open ends has its flow: OK is
// enabled only then.
class FlowsGivenDialog : public CQorRouteV {
 public:
  using CQorRouteV::CQorRouteV;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CQorRouteV::OnInitDialog();
    Complete(*this);
    return result;
  }
};

class RouteOkTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    control_->ResetDrawing(qor::host::Drawing());
    host_ = *record_;
    RealBlkMake() = record_->BlkMake;
    host_.BlkMake = &RecordingBlkMake;
    BlockNamesBegun().clear();
  }
  void TearDown() override {
    if (control_ != nullptr) {
      control_->EndCommand();
      control_->ResetDrawing(qor::host::Drawing());
    }
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
    RouteControlsTest::TearDown();
  }

  std::unique_ptr<CQorRouteV> Dialog() {
    auto dialog = std::make_unique<FlowsGivenDialog>(nullptr, nullptr, 1000, 1.0, "0");
    dialog->Route.Host = &host_;
    return dialog;
  }
  // Opens the dialog and presses OK (after the steps given).
  int RunOk(CQorRouteV& dialog, const std::string& steps = "") {
    std::string error;
    EXPECT_TRUE(driver_.AppendScript("dialog 1050\n" + steps + "click IDOK\n", &error)) << error;
    return static_cast<int>(dialog.DoModal());
  }
  // The route stage writes what the dialog's route holds as it stands (the parts and objects a test put there):
  // parts on ROUTE_V, flexible ducts on ROUTE_V with the linetype DASHED.
  static void Write(CQorRouteV& dialog, bool sizeTexts = false, const PartMaker* maker = nullptr,
                    ItemRecordset* database = nullptr) {
    RouteStage::Writing writing;
    writing.partLayer = "ROUTE_V";
    writing.axisLayer = "0";
    writing.sizeTexts = sizeTexts;
    writing.flexible = {"ROUTE_V", "DASHED", 1.0};
    RouteStage(dialog.Route, database, maker).Write(writing);
  }
  static RouteSegment& AddSection(CQorRouteV& dialog, const Point3D& start, const Point3D& end) {
    RouteSegment& section = dialog.Route.Sections.Emplace(&dialog.Route, dialog.Route.Sections.GetSize(), nullptr);
    section.AxisStart = section.StartNode = start;
    section.AxisEnd = section.EndNode = end;
    section.Dimensions->PipeType = 38;
    return section;
  }

  std::vector<const qor::host::Entity*> Entities(std::string_view type) const {
    std::vector<const qor::host::Entity*> found;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      if (entity.type() == type) found.push_back(&entity);
    }
    return found;
  }
  static std::vector<std::string> Texts(const std::vector<const qor::host::Entity*>& entities, int code) {
    std::vector<std::string> texts;
    for (const auto* entity : entities) {
      for (const resbuf_16* node = entity->chain(); node != nullptr; node = node->next) {
        if (node->code == code && node->value.text != nullptr) texts.emplace_back(node->value.text);
      }
    }
    return texts;
  }
  static int Count(const qor::host::Entity& entity, int code) {
    int count = 0;
    for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) count += node->code == code;
    return count;
  }

  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
  Export2D host_{};
};

TEST_F(RouteOkTest, EveryWriteStartsItsBlockNamesAtZeroAndBlocksLeaveOutTheDefpointsLines) {
  auto dialog = Dialog();
  dialog->Route.ObjectLists.Parts.AddTail(Part(0));
  dialog->Route.ObjectLists.Parts.AddTail(Part(1000));
  Write(*dialog);
  dialog->Route.ObjectLists.Parts.RemoveAll();
  dialog->Route.ObjectLists.Parts.AddTail(Part(2000));
  Write(*dialog);
  EXPECT_EQ(BlockNamesBegun(), (std::vector<std::string>{"*UMC101020000", "*UMC101020001", "*UMC101020000"}));

  const auto inserts = Entities("INSERT");
  ASSERT_EQ(inserts.size(), 3u);
  EXPECT_EQ(Count(*inserts[0], 1010), 4) << "two connection lines, two points each";
  EXPECT_EQ(Texts(inserts, 8), (std::vector<std::string>{"ROUTE_V", "ROUTE_V", "ROUTE_V"})) << "the parts' layer";
  const auto blocks = control_->drawing().blocks();
  ASSERT_EQ(blocks.size(), 3u);
  for (const auto& block : blocks) EXPECT_EQ(block.name().substr(0, 2), "*U");
  EXPECT_TRUE(Entities("LINE").empty()) << "the parts' lines are in their blocks";
}

TEST_F(RouteOkTest, PartsWithoutDrawingsWriteNoBlockWhileDimensionTextsAndLabelsStillCome) {
  auto dialog = Dialog();
  dialog->Route.DrawDim = true;
  AddSection(*dialog, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  dialog->Route.ObjectLists.Parts.AddTail(Part(0, false));
  auto end = std::make_unique<RouteObject>(0);
  end->PlacedFlag = 1;
  end->Dimensions->PipeType = 38;
  end->Direction = Vector3D(1, 0, 0);
  end->SetDiameterText("200");
  dialog->Route.ObjectLists.Objects.AddTail(std::move(end));
  dialog->Route.AutoPositionCount = 1;  // the object is an automatic position, not a new one
  Write(*dialog, true);
  EXPECT_TRUE(BlockNamesBegun().empty());
  EXPECT_TRUE(Entities("INSERT").empty());
  EXPECT_EQ(Texts(Entities("TEXT"), 1), std::vector<std::string>{"%%c200"});
  const auto axes = Entities("LINE");
  ASSERT_EQ(axes.size(), 1u) << "the section's axis";
  EXPECT_EQ(Count(*axes[0], 1001), 2) << "its item data and the stamp";
}

TEST_F(RouteOkTest, OnlyVisibleObjectsMadeSinceThePositionsAreWrittenAsFlexibleDucts) {
  FakeScene scene;
  auto dialog = Dialog();
  AddSection(*dialog, Point3D(0, 0, 0), Point3D(2000, 0, 0)).Dimensions->LengthSum = 2000;
  dialog->Route.AutoPositionCount = 5;
  for (const int key : {2, 6, 7}) {
    auto object = std::make_unique<RouteObject>(0);
    object->Key = key;
    object->SegmentIndex = 0;
    object->Direction = Vector3D(1, 0, 0);
    object->Dimensions->PipeType = 70;
    object->SetDiameterText("200");
    object->Entity = scene.Add("marker " + std::to_string(key), RoutePreviewEntity::Shape::kPickPoint);
    object->Entity->SetHidden(key == 7);
    dialog->Route.ObjectLists.Objects.AddTail(std::move(object));
  }
  RouteStage::Writing writing;
  writing.axes = false;
  writing.flexible = {"ROUTE_V", "DASHED", 1.0};
  RouteStage(dialog->Route, nullptr, nullptr).Write(writing);
  const auto lines = Entities("LINE");
  EXPECT_EQ(lines.size(), 3u) << "the flexible duct of object 6 only";
  EXPECT_EQ(Texts(lines, 8), (std::vector<std::string>{"ROUTE_V", "ROUTE_V", "ROUTE_V"})) << "the ducts' layer";
  EXPECT_EQ(Texts(lines, 6), std::vector<std::string>{"DASHED"}) << "the centre line's linetype";
}

struct EndingCase {
  const char* name;
  bool commandFlag;
  bool deletePline;
  std::vector<std::string> written;
};

class RouteOkEndingTest : public RouteOkTest, public ::testing::WithParamInterface<EndingCase> {};

// Every route writes its axes with their item data (an edit derives the route from them); a route that is only sized
// (the command flag) writes no labels, and gives its source axes back unless DeletePline is set.
TEST_P(RouteOkEndingTest, TheFlagAndDeletePlineChooseLabelsAndSourceAxes) {
  const EndingCase& c = GetParam();
  auto dialog = Dialog();
  AddSection(*dialog, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  const ResbufChain axis(BuildResbufs(nullptr, 0, "LWPOLYLINE", 8, "SOURCE", 90, 2, 10, P(0, 0), 10, P(1000, 0), -9));
  dialog->AxisEntities.Add(std::make_unique<EntityData>(axis.get(), true));
  dialog->CommandFlag = c.commandFlag;
  dialog->Route.DeletePline = c.deletePline;
  ASSERT_EQ(RunOk(*dialog), IDOK) << driver_.TranscriptText();
  std::vector<std::string> written;
  for (const qor::host::Entity& entity : control_->drawing().entities()) {
    written.push_back(std::string(entity.type()) + " on " + std::string(entity.layer()));
  }
  EXPECT_EQ(written, c.written);
}

INSTANTIATE_TEST_SUITE_P(Endings, RouteOkEndingTest,
                         ::testing::Values(EndingCase{"Labels", false, false, {"LINE on 0"}},
                                           EndingCase{"SourceAxesBack", true, false, {"LINE on 0", "LWPOLYLINE on SOURCE"}},
                                           EndingCase{"AxesOnly", true, true, {"LINE on 0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dialog whose layer combo opens empty.
class NoLayerDialog : public FlowsGivenDialog {
 public:
  NoLayerDialog() : FlowsGivenDialog(nullptr, nullptr, 1000, 1.0, "0") {}

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = FlowsGivenDialog::OnInitDialog();
    LayerCombo.ResetContent();
    LayerCombo.SetWindowText("");
    return result;
  }
};

TEST_F(RouteOkTest, WithoutALayerOkIsRefusedAndNothingWritten) {
  NoLayerDialog dialog;
  dialog.Route.Host = &host_;
  dialog.Route.ObjectLists.Parts.AddTail(Part(0));
  EXPECT_EQ(RunOk(dialog), IDCANCEL) << driver_.TranscriptText();
  EXPECT_TRUE(BlockNamesBegun().empty());
  EXPECT_TRUE(control_->drawing().entities().empty());
}

TEST_F(RouteOkTest, ATurnedInsertIsSavedInDegreesReadBackInRadiansAndPassesTheAudit) {
  auto dialog = Dialog();
  auto part = Part(500);
  part->Direction = Vector3D(0, 1, 0);
  dialog->Route.ObjectLists.Parts.AddTail(std::move(part));
  Write(*dialog);
  ASSERT_EQ(control_->EndCommand(), false);

  qor::test::TempDir folder;
  const std::string path = folder / "routed.dxf";
  std::string error;
  ASSERT_TRUE(control_->SaveDrawing(path, &error)) << error;
  std::ifstream file(path);
  std::string code, value;
  bool inInsert = false, saved = false;
  while (std::getline(file, code) && std::getline(file, value)) {
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (code.find_first_not_of(' ') != std::string::npos) code = code.substr(code.find_first_not_of(' '));
    if (code == "0") inInsert = value == "INSERT";
    if (inInsert && code == "50") saved = std::atof(value.c_str()) == 90.0;
  }
  EXPECT_TRUE(saved) << "group 50 of the INSERT in degrees";
  ASSERT_TRUE(control_->OpenDrawing(path, &error)) << error;
  const auto inserts = Entities("INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  const resbuf_16* rotation = ResbufFindCode(inserts[0]->chain(), 50);
  ASSERT_NE(rotation, nullptr);
  EXPECT_NEAR(rotation->value.real, M_PI / 2, 1e-12);

  qor::test::ExpectCleanAudit(path);
}

// The item data of an entity as key and value texts after its item ID.
std::vector<std::string> ItemData(const qor::host::Entity& entity) {
  std::vector<std::string> data;
  bool inData = false;
  for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
    if (node->code == 1001) inData = std::string(node->value.text) == "QOR_DATA";
    if (inData && node->code == 1000) data.emplace_back(node->value.text);
  }
  return data;
}

// The route dialog with the sample air-duct catalogue and the part wizard.
class RoutePartsTest : public RouteOkTest {
 protected:
  void SetUp() override {
    RouteOkTest::SetUp();
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", folder_ / "QOR_V.MDB");
    db_ = qor::itemdb::OpenDatabaseFile(folder_ / "QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db_, nullptr);
    ASSERT_TRUE(wizard_.IsBound());
    dialog_ = std::make_unique<FlowsGivenDialog>(nullptr, db_.get(), 1000, 1.0, "0");
    dialog_->Route.Host = &host_;
    dialog_->Wizard = &wizard_;
  }
  void TearDown() override {
    dialog_.reset();
    db_.reset();
    RouteOkTest::TearDown();
  }
  // A new route object at the origin along X on section 0.
  RouteObject& AddObject(std::int32_t pipeType, const char* typeMatch) {
    auto object = std::make_unique<RouteObject>(0);
    object->Key = 3;
    object->SegmentIndex = 0;
    object->Direction = Vector3D(1, 0, 0);
    object->Dimensions->PipeType = pipeType;
    object->Dimensions->TypeMatch = typeMatch;
    object->SetDiameterText("200");
    RouteObject& added = *object;
    dialog_->Route.ObjectLists.Objects.AddTail(std::move(object));
    return added;
  }

  qor::test::TempDir folder_;
  qor::itemdb::RecordsetPtr db_;
  const PartWizardLibrary wizard_;
  std::unique_ptr<CQorRouteV> dialog_;
};

// A new route object is covered by straight ducts to the end of its section: whole divisions and one remainder,
// the remainder at the section's far end (from its start, whole divisions are counted), so a duct running against
// the section starts with it. Worked out by hand for a section of 3200 (or 3000) at 1000 units per metre.
struct DuctCoverCase {
  const char* name;
  double sectionLength;
  const char* division;   // LAST_DIVIDE, mm
  bool against;           // the object stands at the section's end and points back along it
  std::vector<const char*> lengths;  // "L" of each piece, in the order written
  std::vector<double> starts;        // x of each piece's insertion point
};

class DuctCoverTest : public RoutePartsTest, public ::testing::WithParamInterface<DuctCoverCase> {};

TEST_P(DuctCoverTest, TheSectionIsCoveredEndToEnd) {
  const DuctCoverCase& c = GetParam();
  CQorRouteV& dialog = *dialog_;
  // The section as the dialog makes it, its preview's pick point giving its direction.
  dialog.BuildPreviewEntities({Point3D(0, 0, 0), Point3D(c.sectionLength, 0, 0)}, false);
  RouteSegment& section = *dialog.Route.Sections.GetAt(0);
  section.Dimensions->PipeType = 38;
  section.Dimensions->SetDiameter("200", 1);
  RouteObject& object = AddObject(38, "VPS*");
  if (c.against) {
    object.StartPoint = Point3D(c.sectionLength, 0, 1);  // a marker's level: the ducts lie on the section's
    object.Direction = Vector3D(-1, 0, 0);
  }
  dialog.Route.DivisionText = c.division;
  WizardPartMaker maker;
  maker.Wizard = &wizard_;
  RouteStage(dialog.Route, db_.get(), &maker).PlaceStraightDuct(object);
  Write(dialog);
  const auto inserts = Entities("INSERT");
  ASSERT_EQ(inserts.size(), c.lengths.size()) << driver_.TranscriptText();
  double covered = 0.0;
  for (std::size_t i = 0; i < inserts.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> data = ItemData(*inserts[i]);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], "VPS0000-0001");
    const auto length = std::find(data.begin(), data.end(), "L");
    ASSERT_NE(length, data.end());
    EXPECT_EQ(*(length + 1), c.lengths[i]);
    covered += qor::route::TextToDouble(*(length + 1));
    const auto position = std::find(data.begin(), data.end(), "_POSITION");
    ASSERT_NE(position, data.end());
    EXPECT_EQ(*(position + 1), "1");
    EXPECT_EQ(Count(*inserts[i], 1010), 4) << "connections A and B";
    const resbuf_16* at = ResbufFindCode(inserts[i]->chain(), 10);
    EXPECT_NEAR(at->value.point[0], c.starts[i], 1e-6) << "connection A where the piece before ended";
    EXPECT_NEAR(at->value.point[2], 0.0, 1e-9) << "on the section's level";
  }
  EXPECT_NEAR(covered, c.sectionLength, 1e-6) << "end to end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuctCoverTest,
    ::testing::Values(
        // 3200 = 1500 + 1500 + 200 from the start at 0.
        DuctCoverCase{"WholeDivisionsThenTheRest", 3200, "1500", false, {"1500.00", "1500.00", "200.00"},
                      {0, 1500, 3000}},
        // From the far end at 3200 backwards: the rest 200 first (3200 - 2 x 1500), then 1500 twice.
        DuctCoverCase{"AgainstTheSectionTheRestFirst", 3200, "1500", true, {"200.00", "1500.00", "1500.00"},
                      {3200, 3000, 1500}},
        // 3000 is two whole divisions: no piece of length 0.
        DuctCoverCase{"AnExactMultipleLeavesNoRest", 3000, "1500", false, {"1500.00", "1500.00"}, {0, 1500}},
        DuctCoverCase{"AnExactMultipleAgainstIt", 3000, "1500", true, {"1500.00", "1500.00"}, {3000, 1500}},
        // No division: one piece as long as the section.
        DuctCoverCase{"NoDivisionOnePiece", 3200, "0", false, {"3200.00"}, {0}},
        // A division longer than the section: one piece.
        DuctCoverCase{"ADivisionLongerThanTheSection", 3200, "5000", false, {"3200.00"}, {0}}),
    [](const ::testing::TestParamInfo<DuctCoverCase>& info) { return std::string(info.param.name); });

TEST_F(RoutePartsTest, TheRoundTransitionTakesTheObjectsDiameterAndJoinsThePartList) {
  AddSection(*dialog_, Point3D(0, 0, 0), Point3D(3000, 0, 0)).Dimensions->LengthSum = 3000;
  RouteObject& object = AddObject(2, "VPH*");
  std::string names = "#A/#B";
  std::string values = "400/200";
  dialog_->Stage().PlaceRoundTransition(object, names, values);
  EXPECT_EQ(names, "#A/#B/#d");
  EXPECT_EQ(values, "400/200/200");
  ASSERT_EQ(dialog_->Route.ObjectLists.Parts.GetCount(), 1u);
  const auto* part = dynamic_cast<const RoutePart*>(dialog_->Route.ObjectLists.Parts.GetHead());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->ItemId, "VPH0000-0006");
  EXPECT_EQ(part->Key, CQorRouteV::kFirstPartKey);
  EXPECT_EQ(dialog_->Route.PartKeyCounter, CQorRouteV::kFirstPartKey + 1);
  EXPECT_EQ(part->InsertionConnection, 1) << "connection A";
  ASSERT_NE(part->DefinitionChain, nullptr);
  std::string diameter;
  ASSERT_EQ(XdataGetValue(part->DataChain.get(), "d", diameter), 1);
  EXPECT_EQ(diameter, "200");
}

TEST_F(RoutePartsTest, TheEndOfTheRouteAtAStraightDuctsFarEndGetsItsSizeAsADimensionText) {
  FakeScene scene;
  RouteSegment& section = AddSection(*dialog_, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  section.Dimensions->LengthSum = 1000;
  section.Dimensions->SetDiameter("200", 1);
  // The automatic position at the route's end, shown as a pick point.
  auto end = std::make_unique<RouteObject>(0);
  end->Key = 1;
  end->SegmentIndex = 0;
  end->Direction = Vector3D(1, 0, 0);
  end->StartPoint = Point3D(1000, 0, 0);
  end->Dimensions->PipeType = 38;
  end->Entity = scene.Add("end", RoutePreviewEntity::Shape::kPickPoint);
  end->Entity->SetHidden(false);
  dialog_->Route.ObjectLists.Objects.AddTail(std::move(end));
  dialog_->Route.AutoPositionCount = 2;
  RouteObject& object = AddObject(38, "VPS*");
  WizardPartMaker maker;
  maker.Wizard = &wizard_;
  RouteStage(dialog_->Route, db_.get(), &maker).PlaceStraightDuct(object);
  Write(*dialog_, true);
  EXPECT_EQ(Entities("INSERT").size(), 1u);
  const auto texts = Entities("TEXT");
  ASSERT_EQ(texts.size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(Texts(texts, 1), std::vector<std::string>{"%%c200"});
  const resbuf_16* at = ResbufFindCode(texts[0]->chain(), 10);
  EXPECT_NEAR(at->value.point[0], 1000.0, 1.0) << "at the far end";
  dialog_->Route.ObjectLists.Clear();  // before the scene whose entities the objects borrow
}

}  // namespace
}  // namespace qor::route::test
