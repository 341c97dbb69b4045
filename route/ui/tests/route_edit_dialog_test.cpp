// The route editor over the CAD host stand-in, on the route RouteV wrote from the sample L (made once through the
// host program): reading the route by its stamp whatever was picked, giving back what is not the route's, the
// preview's section keys, picking by key, with Ctrl, by rectangle, all and none, the size edits with their undo
// steps, refused sizes, and OK writing the route as the stage derives it from its sections.
#include "route/route_edit_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "host_api/outside_value.h"
#include "itemdb/database_file.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

using qor::host::Handle;
using qor::host::PickUse;

constexpr int kUnits = 1000;

// What RouteV wrote from the sample L (route-v.txt on route-sample.dxf): the bend 109 at the elbow, the ducts 111
// (section 1, 3800) and 119 (section 2, 2300), all of d 200; the size texts 11A and 11B at the open ends; the axes
// 11C (section 1, (0, 0) to (4000, 0), own flow 500) and 11F (section 2, (4000, 0) to (4000, 2500)), each with its
// two labels (11D, 11E and 120, 121: velocity and flow). The drawing holds beside it the source's damper and lines.
constexpr Handle kBend = 0x109;
constexpr Handle kFirstDuct = 0x111;
constexpr Handle kSecondDuct = 0x119;
constexpr Handle kFirstAxis = 0x11C;
constexpr Handle kSizeText = 0x11A;
constexpr std::size_t kRouteEntities = 11;

class RouteEditTest : public RouteControlsTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qor::test::TempDir;
    const std::string samples = qor::test::SourceDir() + "/samples/";
    const std::string profile = *folder_ / "profile";
    std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", profile, "--script", samples + "scripts/route-v.txt", "-o", *folder_ / "route-v.dxf",
         samples + "drawings/route-sample.dxf", "QOR_ROUTEV.crx", "RouteV"},
        *folder_);
    written_ = run.exitCode == 0 && run.out.find("result: 1 ") != std::string::npos;
    if (!written_) std::fprintf(stderr, "%s%s", run.out.c_str(), run.err.c_str());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    RouteControlsTest::SetUp();
    ASSERT_TRUE(written_) << "RouteV wrote no route";
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    std::string error;
    ASSERT_TRUE(control_->OpenDrawing(*folder_ / "route-v.dxf", &error)) << error;
    // The settings RouteV wrote with (the labels' height among them), so that the editor writes as it did.
    std::filesystem::copy_file(*folder_ / "profile/DAT/QOR.INI", IniPath(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", copies_.path() + "/QOR_V.MDB");
    db_ = qor::itemdb::OpenDatabaseFile(copies_.path() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db_, nullptr);
    const char* sizes[] = {"100", "125", "160", "200", "250", "315", "400"};
    for (int i = 0; i < 7; ++i) Store("HIST_DIAM" + std::to_string(i + 1), sizes[i]);
    Store("HIST_DIVIDE1", "1000");
  }
  void TearDown() override {
    dialog_.reset();
    db_.reset();
    if (control_ != nullptr) {
      control_->EndCommand();
      control_->ResetDrawing(qor::host::Drawing());
    }
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
    RouteControlsTest::TearDown();
  }

  // Every entity of the drawing as text: its type, then each group but its handle and owner (and an INSERT's block
  // name, which a writing makes anew), in the drawing's order.
  std::vector<std::string> DrawingText() const {
    std::vector<std::string> entities;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      std::string text;
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        if (node->code == 5 || node->code == 330 || (node->code == 2 && entity.type() == "INSERT")) continue;
        text += std::to_string(node->code) + "=" + ResbufValueText(node) + " ";
      }
      entities.push_back(text);
    }
    return entities;
  }
  static std::string ResbufValueText(const resbuf_16* node) {
    char text[128];
    switch (ResbufKindOf(DxfValueType(node->code))) {
      case kResbufText:
        return node->value.text != nullptr ? node->value.text : "";
      case kResbufPoint:
        std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f", node->value.point[0], node->value.point[1],
                      node->value.point[2]);
        return text;
      case kResbufReal:
        std::snprintf(text, sizeof text, "%.9g", node->value.real);
        return text;
      default:
        return std::to_string(node->value.int32);
    }
  }
  bool InDrawing(Handle handle) const { return control_->drawing().FindEntity(handle) != nullptr; }

  // The editor on the route picked by these handles, with an underlay of its own, shown modeless.
  CRouteEditDlg& Open(const std::vector<Handle>& picked = {kFirstDuct}) {
    EXPECT_TRUE(control_->SetPick(picked, PickUse::Transfer));
    // The drawing's own scale, as the command hands it on: the labels are written again at the height it gives.
    dialog_ = std::make_unique<CRouteEditDlg>(nullptr, db_.get(), kUnits, record_->DrawingScale());
    EXPECT_EQ(dialog_->ReadRouteFromDrawing(0), 1) << driver_.TranscriptText();
    EXPECT_TRUE(control_->SetPick({SourceLine()}, PickUse::Reference));
    EXPECT_EQ(dialog_->ReadUnderlay(), 1);
    EXPECT_TRUE(dialog_->Create(CRouteEditDlg::kTemplateId, nullptr));
    // The layer the route's parts were read on is the one offered.
    dialog_->layerCombo.AddToHistory("ROUTE_V", true);
    return *dialog_;
  }
  // A line of the sample drawing that is not the route's.
  Handle SourceLine() const {
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      if (entity.type() == "LINE" && entity.handle() < kBend) return entity.handle();
    }
    return 0;
  }
  std::string Diameter(std::int32_t section) const {
    return dialog_->Route.Sections.GetAt(section)->GetDiameter(RouteSegment::kEffective);
  }
  void Edit(int kind, const char* typed) {
    dialog_->addStep = kind <= 2 ? 1 : 0;
    dialog_->ApplyEdit(kind, typed);
  }
  int Colour(std::int32_t section, int line = 2) const {
    const RoutePreviewEntity* entity = dialog_->sectionLines[static_cast<std::size_t>(section)][line];
    return entity != nullptr ? entity->GetColor() : -1;
  }
  void Click(int id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  static qor::test::TempDir* folder_;
  static bool written_;
  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
  qor::test::TempDir copies_;
  qor::itemdb::RecordsetPtr db_;
  std::unique_ptr<CRouteEditDlg> dialog_;
};

qor::test::TempDir* RouteEditTest::folder_ = nullptr;
bool RouteEditTest::written_ = false;

// ---- Reading ----------------------------------------------------------------------------------------------------

// Whatever part of the route is picked (a duct, a size text and a foreign line, an axis), the route is taken out
// whole by its stamp: its three parts (each with its block), its two axes and its six texts; the rest of the pick
// goes back. The sections come from the axes, the bend is the one part the user chose.
TEST_F(RouteEditTest, ThePickNamesTheRouteAndItsStampTakesItOutWhole) {
  const Handle foreign = SourceLine();
  ASSERT_NE(foreign, 0u) << "a line of the source";
  const std::size_t before = control_->drawing().entities().size();
  for (const std::vector<Handle>& picked :
       {std::vector<Handle>{kFirstDuct}, std::vector<Handle>{kSizeText, foreign, kSecondDuct},
        std::vector<Handle>{kFirstAxis}}) {
    SCOPED_TRACE(picked.size());
    ASSERT_TRUE(control_->SetPick(picked, PickUse::Transfer));
    CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
    ASSERT_EQ(dialog.ReadRouteFromDrawing(0), 1) << driver_.TranscriptText();
    EXPECT_EQ(dialog.routeEntities.GetSize(), 3);
    EXPECT_EQ(dialog.axisEntities.GetSize(), 2);
    EXPECT_EQ(dialog.textEntities.GetSize(), 6);
    EXPECT_EQ(control_->drawing().entities().size(), before - kRouteEntities);
    EXPECT_TRUE(InDrawing(foreign));
    EXPECT_FALSE(InDrawing(kBend));
    // Each part carries its block: BLOCK, its entities, ENDBLK.
    const EntityData& bend = *dialog.routeEntities.GetAt(0);
    ASSERT_GE(bend.MoreChains().size(), 3u);
    EXPECT_STREQ(bend.MoreChains().front()->value.text, "BLOCK");
    EXPECT_STREQ(bend.MoreChains().back()->value.text, "ENDBLK");
    ASSERT_EQ(dialog.Route.Sections.GetSize(), 2);
    ASSERT_EQ(dialog.choices.size(), 1u);
    EXPECT_EQ(dialog.choices[0].ItemId, "VPS0000-0034");
    EXPECT_TRUE(dialog.withLabels);
    EXPECT_TRUE(dialog.hadSizeTexts);
    dialog.WriteBackRoute();
    EXPECT_EQ(control_->drawing().entities().size(), before);
  }
}

// A route of the other kind, or one whose axes are gone, is given back whole with its message.
TEST_F(RouteEditTest, ARouteThatCannotBeEditedIsGivenBackWithItsMessage) {
  const std::vector<std::string> drawing = DrawingText();
  routeApp.KindIsV = false;
  {
    ASSERT_TRUE(control_->SetPick({kFirstDuct}, PickUse::Transfer));
    CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
    EXPECT_EQ(dialog.ReadRouteFromDrawing(0), 0);
    ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(CRouteEditDlg::kNoPipeMessage));
  }
  routeApp.KindIsV = true;
  // The axes taken out of the drawing (a pick handed over is read away).
  ASSERT_TRUE(control_->SetPick({kFirstAxis, 0x11F}, PickUse::Transfer));
  for (const resbuf_16* chain = record_->EntNext(1); chain != nullptr; chain = record_->EntNext(0)) {
  }
  ASSERT_FALSE(InDrawing(kFirstAxis));
  {
    ASSERT_TRUE(control_->SetPick({kFirstDuct}, PickUse::Transfer));
    CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
    EXPECT_EQ(dialog.ReadRouteFromDrawing(0), 0);
    ASSERT_EQ(driver_.MessageBoxes().size(), 2u);
    EXPECT_EQ(driver_.MessageBoxes()[1].text, LoadResString(CRouteEditDlg::kNoSections));
  }
  EXPECT_EQ(control_->drawing().entities().size(), drawing.size() - 2) << "all but the axes back";
  EXPECT_TRUE(InDrawing(kFirstDuct));
}

// The labels the route was written with, told by its texts.
TEST(RouteEditLabels, EachTextTellsTheLabelItIs) {
  struct Case {
    const char* text;
    const char* layer;
    std::uint32_t flag;
    const char* prefix;
  };
  const Case cases[] = {
      {"A12", RouteDesign::kNumberLayer, RouteDesign::kLabelNumber, "A"},
      {"7", RouteDesign::kNumberLayer, RouteDesign::kLabelNumber, ""},
      {"4.42 m/s", "0", RouteDesign::kLabelVelocity, ""},
      {"-500m3/h", "0", RouteDesign::kLabelOwnFlow, ""},
      {"+120m3/h", "0", RouteDesign::kLabelOwnFlow, ""},
      {"900m3/h", "0", RouteDesign::kLabelSummedFlow, ""},
      {"10.64Pa", "0", RouteDesign::kLabelPathTotal, ""},
      {"%%c200", "0", 0, ""},  // size texts
      {"125", "0", 0, ""},
  };
  for (const Case& c : cases) {
    const LabelKind kind = KindOfLabel(c.text, c.layer);
    EXPECT_EQ(kind.flag, c.flag) << c.text;
    EXPECT_EQ(kind.prefix, c.prefix) << c.text;
  }
}

// ---- Picking ----------------------------------------------------------------------------------------------------

// The editor opens with the section of the first duct picked (section 1 of the L). Keys 1 to 3 name section 1's
// lines, 4 to 6 section 2's; the parts and the underlay are never picked.
TEST_F(RouteEditTest, SectionsArePickedByTheirThreeKeys) {
  CRouteEditDlg& dialog = Open();
  EXPECT_EQ(dialog.selection, std::vector<std::int32_t>{0});
  EXPECT_EQ(Colour(0), CRouteEditDlg::kPicked);
  EXPECT_EQ(Colour(1), CRouteEditDlg::kNotPicked);
  EXPECT_TRUE(dialog.diameterCombo.IsWindowEnabled());
  EXPECT_FALSE(dialog.widthCombo.IsWindowEnabled());
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  for (int key = 1; key <= 6; ++key) {
    dialog.PickByKey(key - 1);
    const std::int32_t section = (key - 1) / 3;
    EXPECT_EQ(dialog.selection, std::vector<std::int32_t>{section}) << key;
    EXPECT_EQ(Colour(section, (key - 1) % 3), CRouteEditDlg::kPicked) << key;
    EXPECT_EQ(Colour(1 - section), CRouteEditDlg::kNotPicked) << key;
  }
  for (int key : {0, 7, CRouteEditDlg::kPartKeyBase}) EXPECT_EQ(dialog.SectionOfKey(key), -1) << key;
  dialog.PickByKey(CRouteEditDlg::kPartKeyBase - 1);
  EXPECT_EQ(dialog.selection, std::vector<std::int32_t>{1}) << "a part picks nothing";
}

TEST_F(RouteEditTest, CtrlClicksAddAndDropSections) {
  CRouteEditDlg& dialog = Open();
  MSG down{dialog.GetSafeHwnd(), WM_KEYDOWN, VK_CONTROL, 0, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&down));
  EXPECT_EQ(dialog.ctrlHeld, 1);
  struct Step {
    int k;  // the pick name less one
    std::vector<std::int32_t> selection;
    int colour1, colour2;
  };
  const Step steps[] = {
      {3, {0, 1}, 6, 6},  // section 2 joins
      {1, {1}, 7, 6},     // section 1 leaves, by another of its lines
      {5, {}, 7, 7},      // the only picked section leaves
  };
  for (const Step& s : steps) {
    dialog.PickByKey(s.k);
    EXPECT_EQ(dialog.selection, s.selection) << s.k;
    EXPECT_EQ(Colour(0), s.colour1) << s.k;
    EXPECT_EQ(Colour(1), s.colour2) << s.k;
  }
  MSG up{dialog.GetSafeHwnd(), WM_KEYUP, VK_CONTROL, 0, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&up));
  EXPECT_EQ(dialog.ctrlHeld, 0);
}

// Section 1 runs from (0, 0) to (4000, 0), section 2 from (4000, 0) to (4000, 2500).
TEST_F(RouteEditTest, AllNoneAndRectangle) {
  CRouteEditDlg& dialog = Open();
  dialog.OnSelectAll();
  EXPECT_EQ(dialog.selection, (std::vector<std::int32_t>{0, 1}));
  EXPECT_TRUE(dialog.diameterCombo.IsWindowEnabled()) << "both sections are round";
  dialog.OnSelectNone();
  EXPECT_TRUE(dialog.selection.empty());
  EXPECT_EQ(Colour(0), CRouteEditDlg::kNotPicked);
  EXPECT_FALSE(dialog.diameterCombo.IsWindowEnabled());

  POINT a{}, b{}, c{};
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(0, 0, 0), a));
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(4000, 0, 0), b));
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(4000, 2500, 0), c));
  // Dragged right to left around section 1 and the foot of section 2: section 1 alone lies wholly inside.
  const int top = std::min(b.y, c.y) + (std::max(b.y, c.y) - std::min(b.y, c.y)) / 2;
  dialog.SelectByRectangle(b.x + 5, a.y + 5, a.x - 5, top);
  EXPECT_EQ(dialog.selection, std::vector<std::int32_t>{0});
  EXPECT_EQ(Colour(0), CRouteEditDlg::kPicked);
  // Dragged left to right the crossed section comes too.
  dialog.SelectByRectangle(a.x - 5, top, b.x + 5, a.y + 5);
  EXPECT_EQ(dialog.selection, (std::vector<std::int32_t>{0, 1}));
}

TEST(RouteEditPickingTest, SizesOfSeveralSectionsJoinToOneText) {
  struct Case {
    std::vector<std::string> texts;
    std::string joined;
  };
  const Case cases[] = {
      {{"200", "250"}, "(none)"},
      {{"200", "200.00005"}, "200"},
      {{"200", "200", "250"}, "(none)"},
      {{"160"}, "160"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinSizeTexts(c.texts, "(none)"), c.joined) << c.texts.size();
}

TEST(RouteEditPickingTest, ARectangleTakesByItsDragDirection) {
  const POINT inside{10, 10}, inside2{20, 10}, outside{200, 10};
  struct Case {
    int x0, y0, x1, y1;
    POINT p, q;
    bool taken;
  };
  const Case cases[] = {
      {0, 0, 100, 50, inside, outside, true},   // to the right: crossing is enough
      {100, 50, 0, 0, inside, outside, false},  // to the left: wholly inside only
      {100, 50, 0, 0, inside, inside2, true},
      {0, 50, 100, 0, outside, outside, false},
      {100, 0, 0, 50, inside, inside2, true},  // normalised whichever corner comes first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectangleTakes(c.x0, c.y0, c.x1, c.y1, c.p, c.q), c.taken) << c.x0 << "," << c.y0;
  }
}

// ---- Edits ------------------------------------------------------------------------------------------------------

// Six sizes on section 1 keep five undo steps: undone, the route is as after the first edit; section 2 never
// changes, and the bend's end at section 1 follows it (its part derived again).
TEST_F(RouteEditTest, FiveUndoStepsGiveBackTheRouteBeforeTheSecondEdit) {
  CRouteEditDlg& dialog = Open();
  const char* edits[] = {"100", "125", "160", "250", "315", "400"};
  for (const char* d : edits) Edit(0, d);
  EXPECT_EQ(Diameter(0), "400");
  EXPECT_EQ(Diameter(1), "200") << "only the picked section";
  ASSERT_EQ(dialog.undoSteps.size(), 5u);
  EXPECT_TRUE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(Stored("LAST_DIAM"), "400");
  for (int i = 0; i < 5; ++i) Click(CRouteEditDlg::kUndo);
  EXPECT_EQ(Diameter(0), "100") << "as after the first edit";
  EXPECT_EQ(Diameter(1), "200");
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(dialog.selection, std::vector<std::int32_t>{0});
  EXPECT_EQ(Colour(0), CRouteEditDlg::kPicked);
  ASSERT_EQ(dialog.Route.ObjectLists.Parts.GetCount(), 3u) << "the bend and a duct on each section";
  // The restored route is picked and edited as before.
  dialog.PickByKey(3);
  Edit(0, "250");
  EXPECT_EQ(Diameter(1), "250");
}

// The walk over the diameter box's declaration: every trial text is refused before anything changes, naming the
// text (1e300 mm as a size that cannot be drawn): the sections as they were, no undo step, nothing stored. A box
// left with nothing in it hands no size: nothing changes and nothing is said.
TEST_F(RouteEditTest, ATypedSizeThatIsNoPositiveNumberChangesNothing) {
  CRouteEditDlg& dialog = Open();
  std::vector<std::string> trials(qor::OutsideTrialTexts().begin(), qor::OutsideTrialTexts().end());
  for (const char* more : {"250mm", "1e999", " "}) trials.emplace_back(more);
  for (const std::string& typed : trials) {
    SCOPED_TRACE(typed);
    const std::size_t boxes = driver_.MessageBoxes().size();
    Edit(0, typed.c_str());
    EXPECT_EQ(Diameter(0), "200");
    EXPECT_TRUE(dialog.undoSteps.empty());
    EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
    EXPECT_EQ(dialog.addStep, 0) << "no step waits for the next edit";
    EXPECT_EQ(Stored("LAST_DIAM"), "");
    if (typed.empty()) {
      EXPECT_EQ(driver_.MessageBoxes().size(), boxes);
      continue;
    }
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(driver_.MessageBoxes().back().text,
              "The size " + typed +
                  (typed == "1e300" ? " cannot be drawn: the route stays as it was."
                                    : " is not a positive number: the route stays as it was."));
  }
}

// The three size boxes share one declaration's domain: one number above 0 that a drawing can hold, in millimetres
// (1e300 mm is beyond any drawing; 1e9 mm, 1000 km, is the largest).
TEST(EditorSizes, ASizeIsOneNumberAboveZeroThatCanBeDrawn) {
  for (int kind = 0; kind < 3; ++kind) {
    for (const char* good : {"250", " 250 ", "12.5", "12,5", "1e3", "1e9"}) {
      EXPECT_TRUE(ReadEditorSize(kind, good).taken()) << kind << " " << good;
    }
    for (const char* bad : {"", "abc", "-50", "0", "0.0", "250mm", "1e999", "nan", "inf", "2 50", "1 60", "16O",
                            "1e300", "1.1e9"}) {
      EXPECT_TRUE(ReadEditorSize(kind, bad).refused()) << kind << " " << bad;
    }
  }
}

// A size with which the bend no longer fits (a diameter outside the 80 to 1250 its item takes) is refused after the
// trial, saying why: the route as it was, no step, nothing stored.
TEST_F(RouteEditTest, ASizeABendCannotTakeIsRefusedAndTheRouteKept) {
  CRouteEditDlg& dialog = Open();
  dialog.OnSelectAll();
  const std::size_t parts = dialog.Route.ObjectLists.Parts.GetCount();
  Edit(0, "3000");
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes().back().text,
            "The size 3000 is one a fitting it reaches cannot take (outside the item's sizes in the item database): "
            "the route stays as it was.");
  EXPECT_EQ(Diameter(0), "200");
  EXPECT_EQ(Diameter(1), "200");
  EXPECT_EQ(dialog.Route.ObjectLists.Parts.GetCount(), parts);
  EXPECT_TRUE(dialog.undoSteps.empty());
  EXPECT_EQ(Stored("LAST_DIAM"), "");
}

TEST_F(RouteEditTest, DivisionAndLayerEditsRecordNoStep) {
  CRouteEditDlg& dialog = Open();
  dialog.divisionCombo.SetCurSel(0);
  Edit(6, nullptr);
  Edit(7, nullptr);
  EXPECT_TRUE(dialog.undoSteps.empty());
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(Stored("LAST_DIVIDE"), "1000");
  // Divided by 1000: section 1's 3800 in 800 and three pieces of 1000, section 2's 2300 in 1000, 1000 and 300.
  EXPECT_EQ(dialog.Route.ObjectLists.Parts.GetCount(), 8u);
}

TEST_F(RouteEditTest, AllPickedSectionsTakeOneEditInOneStep) {
  CRouteEditDlg& dialog = Open();
  dialog.OnSelectAll();
  Edit(0, "315");
  EXPECT_EQ(Diameter(0), "315");
  EXPECT_EQ(Diameter(1), "315");
  EXPECT_EQ(dialog.undoSteps.size(), 1u);
  dialog.Undo();
  EXPECT_EQ(Diameter(0), "200");
  EXPECT_EQ(Diameter(1), "200");
  EXPECT_EQ(dialog.selection, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(RouteEditTest, ASizeComboHandsItsValueOverWhenItLosesTheFocus) {
  CRouteEditDlg& dialog = Open();
  dialog.diameterCombo.SetFocus();
  dialog.diameterCombo.SetWindowText("250");
  dialog.diameterCombo.Changed = 1;
  dialog.GetDlgItem(IDCANCEL)->SetFocus();
  EXPECT_EQ(Diameter(0), "250");
  EXPECT_EQ(dialog.undoSteps.size(), 1u) << "the hand-over marks the edit as a step";
  EXPECT_TRUE(dialog.undoButton.IsWindowEnabled());
}

// ---- Output -----------------------------------------------------------------------------------------------------

// OK without an edit writes back what RouteV wrote, entity for entity and group for group (handles and block names
// aside), in the drawing's order; Cancel gives the route back as it was read.
TEST_F(RouteEditTest, AnUnchangedEditAndCancelLeaveTheDrawingAsRouteVWroteIt) {
  std::vector<std::string> before = DrawingText();
  std::sort(before.begin(), before.end());
  for (const int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    std::string error;
    ASSERT_TRUE(control_->OpenDrawing(*folder_ / "route-v.dxf", &error)) << error;
    CRouteEditDlg& dialog = Open({kSecondDuct});
    dialog.divisionCombo.SetCurSel(-1);
    Click(button);
    std::vector<std::string> after = DrawingText();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << driver_.TranscriptText();
    dialog_.reset();
  }
}

TEST_F(RouteEditTest, OkIsRefusedWhenTheWizardCannotDrawEveryPart) {
  CRouteEditDlg& dialog = Open();
  ASSERT_EQ(dialog.choices.size(), 1u);
  dialog.choices[0].RecordId = -5;  // the bend's record is gone
  const std::size_t before = control_->drawing().entities().size();
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(dialog.IsWindowVisible());
  Click(IDOK);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(CRouteEditDlg::kWizardMissing));
  EXPECT_EQ(control_->drawing().entities().size(), before);
  EXPECT_TRUE(dialog.IsWindowVisible()) << "the editor stays open";
}

}  // namespace
}  // namespace qor::route::test
