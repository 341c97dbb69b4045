// The route editor over the CAD host stand-in and the sample air-duct catalogue: reading the picked route, giving
// entities back, the preview keys, picking by key, with Ctrl, by rectangle, all and none, and the underlay colour.
#include "route/route_edit_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "host_api/outside_value.h"
#include "itemdb/database_file.h"
#include "route/item_data.h"
#include "route/part_placement.h"
#include "route/route_dialog.h"
#include "route/resbuf_chain.h"
#include "recording_blocks.h"
#include "route_controls_fixture.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

using qor::host::Handle;
using qor::host::PickUse;

constexpr int kUnits = 1000;
constexpr const char* kStraight = "VPS0000-0001";
constexpr const char* kBend = "VPS0000-0034";
// A text pair that BuildResbufs leaves out.
const char* const kLeaveOut = reinterpret_cast<const char*>(-1);
// Two connectors A and B of diameter 200.
constexpr const char* kTwoEnds = "2\n200\n0\n0\nA\n200\n0\n0\nB\n";

class RouteEditTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    control_->ResetDrawing(qor::host::Drawing());
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", copies_.path() + "/QOR_V.MDB");
    db_ = qor::itemdb::OpenDatabaseFile(copies_.path() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db_, nullptr);
    MakeBlock();
  }
  // The block of every route item: one line.
  void MakeBlock() {
    record_->BlkMake(0, "PIECE", 1, 0.0, 0.0, 0.0);
    ResbufChain line(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, Origin(), 11, At(1000, 0), -9));
    record_->BlkMake(1, line.get());
    record_->BlkMake(2, "PIECE");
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

  static const double* Origin() { return At(0, 0); }
  static const double* At(double x, double y) {
    static double points[16][3];
    static int next = 0;
    double* p = points[next++ % 16];
    p[0] = x, p[1] = y, p[2] = 0.0;
    return p;
  }

  // Writes the chain and answers the new entity's handle.
  Handle Write(const resbuf_16* chain) {
    EXPECT_EQ(record_->EntMake(chain, 0), kHostOk);
    return control_->drawing().entities().back().handle();
  }
  // A route item at (x, 0): its ID and type, its QOR_INSPT marker and the block-local points of its connectors.
  Handle Item(const char* id, int type, double x, int marker = 0, const char* pts = kTwoEnds,
              std::vector<double> points = {0, 0, -10, 0, 1000, 0, 1010, 0}) {
    // A straight piece carries its length "L" when the test gives one.
    const bool length = type == 387 && !pieceLength.empty();
    ResbufChain chain(BuildResbufs(nullptr, 0, "INSERT", 8, "DUCTS", 2, "PIECE", 10, At(x, 0), 41, 1.0, 42, 1.0,
                                   50, 0.0, 1001, "QOR_DATA", 1000, id, 1000, "_TYPE", 1000,
                                   std::to_string(type).c_str(), 1000, length ? "L" : kLeaveOut, 1000,
                                   length ? pieceLength.c_str() : kLeaveOut, 1000, "_PTS", 1000, pts, 1001,
                                   "QOR_INSPT", 1070, marker, -9));
    resbuf_16* last = chain.get();
    while (last->next != nullptr) last = last->next;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      last->next = BuildResbufs(nullptr, 1010, At(points[i], points[i + 1]), -9);
      last = last->next;
    }
    return Write(chain.get());
  }
  Handle Text() {
    ResbufChain chain(BuildResbufs(nullptr, 0, "TEXT", 8, "0", 10, At(0, 500), 40, 100.0, 1, "d200", -9));
    return Write(chain.get());
  }
  Handle Line(int colour) {
    ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "0", 62, colour, 10, At(0, -500), 11, At(2000, -500),
                                   -9));
    return Write(chain.get());
  }

  // The route: two straight pieces (keys 1 and 4) and a bend (10007), a text, a line, and an insert with a
  // marker. The pick takes them out of the drawing.
  void PickRoute() {
    route_ = {Item(kStraight, 387, 0), Item(kStraight, 387, 1000), Item(kBend, 899, 2000)};
    text_ = Text();
    line_ = Line(3);
    marked_ = Item(kStraight, 387, 3000, 5);
    ASSERT_TRUE(control_->SetPick({route_[0], route_[1], route_[2], text_, line_, marked_}, PickUse::Transfer));
  }
  std::vector<std::string> DrawingTypes() const {
    std::vector<std::string> types;
    for (const auto& entity : control_->drawing().entities()) types.emplace_back(entity.type());
    return types;
  }
  bool InDrawing(Handle handle) const { return control_->drawing().FindEntity(handle) != nullptr; }

  // The dialog read, underlay read and shown (modeless).
  CRouteEditDlg& Open() {
    PickRoute();
    dialog_ = std::make_unique<CRouteEditDlg>(nullptr, db_.get(), kUnits, 1.0);
    EXPECT_EQ(dialog_->ReadRouteFromDrawing(6), 1);
    underlay_ = Line(3);
    EXPECT_TRUE(control_->SetPick({underlay_}, PickUse::Reference));
    EXPECT_EQ(dialog_->ReadUnderlay(), 1);
    EXPECT_TRUE(dialog_->Create(CRouteEditDlg::kTemplateId, nullptr));
    return *dialog_;
  }
  static int MouseMode(const CRouteEditDlg& dialog) {
    int mode = -1;
    dialog.preview.GetMouseMode(mode);
    return mode;
  }
  int Colour(int key) {
    const RouteItem* item = dialog_->FindItemByKey(key);
    return item != nullptr ? item->GetColor() : -1;
  }

  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
  qor::test::TempDir copies_;
  qor::itemdb::RecordsetPtr db_;
  std::unique_ptr<CRouteEditDlg> dialog_;
  std::vector<Handle> route_;
  // "L" of the straight pieces; none when empty.
  std::string pieceLength;
  Handle text_ = 0, line_ = 0, marked_ = 0, underlay_ = 0;
};

TEST_F(RouteEditTest, ReadingKeepsTheRouteAndTextsAndGivesBackTheRest) {
  PickRoute();
  CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
  ASSERT_EQ(dialog.ReadRouteFromDrawing(6), 1);
  ASSERT_EQ(dialog.routeEntities->GetSize(), 3);
  EXPECT_EQ(dialog.textEntities->GetSize(), 1);
  EXPECT_EQ(DrawingTypes(), (std::vector<std::string>{"LINE", "INSERT"})) << "the line and the marked insert";
  EXPECT_FALSE(InDrawing(route_[0]));
  EXPECT_FALSE(InDrawing(text_));
  // Each item carries its block: BLOCK, the line, ENDBLK.
  const EntityData& first = *dialog.routeEntities->GetAt(0);
  ASSERT_EQ(first.MoreChains().size(), 3u);
  EXPECT_STREQ(first.MoreChains()[0]->value.text, "BLOCK");
  EXPECT_STREQ(first.MoreChains()[2]->value.text, "ENDBLK");

  // Keys: pieces 1 and 4, the bend 10007.
  std::vector<int> keys;
  for (int i = 0; i < 3; ++i) {
    RouteItem item(kUnits);
    EXPECT_TRUE(dialog.LoadItemFromInsert(dialog.routeEntities->GetAt(i)->GetChain(), item)) << i;
    keys.push_back(item.Key);
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 4, 10007}));
  EXPECT_EQ(dialog.nextKey, 10);
}

TEST_F(RouteEditTest, ItemsOfTheOtherKindAreGivenBackAndTheRouteRefused) {
  routeApp.KindIsV = false;
  PickRoute();
  CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
  EXPECT_EQ(dialog.ReadRouteFromDrawing(6), 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(CRouteEditDlg::kNoPipeMessage));
  EXPECT_EQ(control_->drawing().entities().size(), 6u) << "every entity back";
  for (Handle h : {route_[0], route_[1], route_[2], text_}) EXPECT_TRUE(InDrawing(h));
}

TEST_F(RouteEditTest, WithoutTheHostNothingIsReadAndTheRouteRefused) {
  CRouteEditDlg dialog(nullptr, db_.get(), kUnits, 1.0);
  dialog.host = nullptr;
  EXPECT_EQ(dialog.ReadRouteFromDrawing(6), 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(CRouteEditDlg::kNoDuctMessage));
}

TEST_F(RouteEditTest, StartsWithTheFirstPiecePickedAndFittingsNeverPicked) {
  CRouteEditDlg& dialog = Open();
  EXPECT_EQ(dialog.currentKey, 1);
  EXPECT_EQ(dialog.selection, std::vector<int>{1});
  EXPECT_EQ(Colour(1), CRouteEditDlg::kPicked);
  EXPECT_EQ(Colour(4), CRouteEditDlg::kNotPicked);
  EXPECT_EQ(dialog.routeItems.GetCount(), 3u);
  EXPECT_TRUE(dialog.diameterCombo.IsWindowEnabled());
  EXPECT_FALSE(dialog.widthCombo.IsWindowEnabled());
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  EXPECT_FALSE(dialog.undoCountStatic.IsWindowVisible());

  dialog.PickByKey(4);
  EXPECT_EQ(dialog.currentKey, 4);
  EXPECT_EQ(dialog.selection, std::vector<int>{4});
  EXPECT_EQ(Colour(4), CRouteEditDlg::kPicked);
  EXPECT_EQ(Colour(1), CRouteEditDlg::kNotPicked);
  EXPECT_EQ(dialog.FindItemByKey(4)->Alignment, RouteConnector::kAxis) << "a round piece stays on its axis";

  // The bend's lines and the underlay lie beyond the pick limit.
  dialog.PickByKey(10006);
  EXPECT_EQ(dialog.selection, std::vector<int>{4});
  EXPECT_EQ(dialog.FindItemByKey(10007)->GetColor(), CRouteEditDlg::kNotPicked);
}

TEST_F(RouteEditTest, CtrlClicksAddAndDropPieces) {
  CRouteEditDlg& dialog = Open();
  MSG down{dialog.GetSafeHwnd(), WM_KEYDOWN, VK_CONTROL, 0, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&down));
  EXPECT_EQ(dialog.ctrlHeld, 1);
  MSG other{dialog.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
  dialog.PreTranslateMessage(&other);
  EXPECT_EQ(dialog.selection, std::vector<int>{1}) << "keys pick nothing";

  struct Click {
    int k;
    std::vector<int> selection;
    int colour1, colour4;
  };
  const Click clicks[] = {
      {4, {1, 4}, 6, 6},  // piece 4 joins
      {0, {4}, 7, 6},     // piece 1 leaves
      {5, {}, 7, 6},      // the only picked piece leaves the selection but keeps its colour
      {3, {}, 7, 6},      // still coloured as picked, a click on it again only drops it again
  };
  for (const Click& c : clicks) {
    dialog.PickByKey(c.k);
    EXPECT_EQ(dialog.selection, c.selection) << c.k;
    EXPECT_EQ(Colour(1), c.colour1) << c.k;
    EXPECT_EQ(Colour(4), c.colour4) << c.k;
  }
  MSG up{dialog.GetSafeHwnd(), WM_KEYUP, VK_CONTROL, 0, 0, {}};
  EXPECT_TRUE(dialog.PreTranslateMessage(&up));
  EXPECT_EQ(dialog.ctrlHeld, 0);
}

TEST_F(RouteEditTest, AllNoneAndRectangle) {
  CRouteEditDlg& dialog = Open();
  dialog.OnSelectAll();
  EXPECT_EQ(dialog.selection, (std::vector<int>{1, 4}));
  EXPECT_EQ(dialog.currentKey, -1);
  EXPECT_TRUE(dialog.diameterCombo.IsWindowEnabled()) << "both pieces are round";
  dialog.OnSelectNone();
  EXPECT_TRUE(dialog.selection.empty());
  EXPECT_EQ(Colour(1), CRouteEditDlg::kNotPicked);
  EXPECT_FALSE(dialog.diameterCombo.IsWindowEnabled());

  // Piece 1 runs from x 0 to 1000, piece 4 from 1000 to 2000 (on y 0).
  POINT a{}, b{}, c{};
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(0, 0, 0), a));
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(1000, 0, 0), b));
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(2000, 0, 0), c));
  ASSERT_LT(a.x, b.x);
  ASSERT_LT(b.x, c.x);
  // Dragged right to left over piece 1 and half of piece 4: only piece 1 lies wholly inside.
  const int right = (b.x + c.x) / 2;
  dialog.SelectByRectangle(right, a.y + 5, a.x - 5, a.y - 5);
  EXPECT_EQ(dialog.selection, std::vector<int>{1});
  EXPECT_EQ(Colour(1), CRouteEditDlg::kPicked);
  // Dragged left to right the crossed piece comes too.
  dialog.SelectByRectangle(a.x - 5, a.y - 5, right, a.y + 5);
  EXPECT_EQ(dialog.selection, (std::vector<int>{1, 4}));
}

TEST_F(RouteEditTest, BasisColourRecoloursTheUnderlay) {
  CRouteEditDlg& dialog = Open();
  ASSERT_FALSE(dialog.underlayGL.empty());
  EXPECT_EQ(dialog.underlayColours[0], 3);
  dialog.CheckDlgButton(CRouteEditDlg::kBasisColour, 1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRouteEditDlg::kBasisColour, BN_CLICKED), 0);
  EXPECT_EQ(dialog.preview.RouteEntity(dialog.underlayGL[0])->GetColor(), 9);
  EXPECT_EQ(Stored("BASIS_COLOR"), "1");
  dialog.CheckDlgButton(CRouteEditDlg::kBasisColour, 0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRouteEditDlg::kBasisColour, BN_CLICKED), 0);
  EXPECT_EQ(dialog.preview.RouteEntity(dialog.underlayGL[0])->GetColor(), 3);
  EXPECT_EQ(Stored("BASIS_COLOR"), "0");
}

// A heating-pipe editor keeps its own histories and last values, under the keys ending in "T".
TEST_F(RouteEditTest, TheOtherKindRestoresItsOwnLastSizes) {
  routeApp.KindIsV = false;
  Store("HIST_DIAMT1", "25");
  Store("HIST_DIAMT2", "32");
  Store("LAST_DIAMT", "32");
  Store("LAST_DIAM", "400");
  Store("LAST_WIDTHT", "300");
  dialog_ = std::make_unique<CRouteEditDlg>(nullptr, db_.get(), kUnits, 1.0);
  ASSERT_TRUE(dialog_->Create(CRouteEditDlg::kTemplateId, nullptr));
  const auto selected = [](CComboBox& combo) {
    CString text;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
    return std::string(static_cast<const char*>(text));
  };
  EXPECT_EQ(selected(dialog_->diameterCombo), "32");
  EXPECT_EQ(selected(dialog_->widthCombo), "300");
}

TEST_F(RouteEditTest, CancelGivesBackTheRouteAndItsTexts) {
  CRouteEditDlg& dialog = Open();
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  for (Handle h : {route_[0], route_[1], route_[2], text_}) EXPECT_TRUE(InDrawing(h));
  EXPECT_EQ(control_->drawing().entities().size(), 7u);
}

TEST_F(RouteEditTest, StartsWithHistoriesLastValuesAndSettings) {
  for (int i = 1; i <= 17; ++i) Store("HIST_DIAM" + std::to_string(i), std::to_string(i * 1000).c_str());
  Store("HIST_DIVIDE1", "1000");
  Store("HIST_DIVIDE2", "2000");
  Store("LAST_DIVIDE", "2000");
  Store("DRAW_DIM", "1");
  CRouteEditDlg& dialog = Open();
  EXPECT_GE(dialog.diameterCombo.FindStringExact(-1, "16000"), 0);
  EXPECT_LT(dialog.diameterCombo.FindStringExact(-1, "17000"), 0) << "the diameter history holds 16";
  EXPECT_EQ(dialog.divisionCombo.GetCurSel(), dialog.divisionCombo.FindStringExact(-1, "2000"));
  EXPECT_EQ(dialog.drawDim, 1);
  EXPECT_EQ(dialog.IsDlgButtonChecked(CRouteEditDlg::kDrawDim), 1u);
  dialog.CheckDlgButton(CRouteEditDlg::kDrawDim, 0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRouteEditDlg::kDrawDim, BN_CLICKED), 0);
  EXPECT_EQ(Stored("DRAW_DIM"), "0");
  EXPECT_TRUE(KillTimer(dialog.GetSafeHwnd(), 1)) << "the 200 ms timer runs";
  EXPECT_EQ(dialog.SendMessage(WM_HOST_KEEPFOCUS, 0, 0), 1);
}

TEST_F(RouteEditTest, HelpShowsTheEditorsTopicWholeBehindALongPath) {
  routeApp.HelpPath = "C:\\" + std::string(300, 'h') + "\\QOR2D.CHM";
  CRouteEditDlg& dialog = Open();
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
  EXPECT_NE(driver_.TranscriptText().find(std::string(300, 'h') + "\\QOR2D.CHM::/zdroje/vzt-trasa_editace.htm"),
            std::string::npos)
      << driver_.TranscriptText();
}

TEST_F(RouteEditTest, AClickOnNoNameStartsARectangleTheNextEndsIt) {
  CRouteEditDlg& dialog = Open();
  dialog.OnSelectNone();
  POINT a{}, c{};
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(0, 0, 0), a));
  ASSERT_TRUE(dialog.preview.WorldToWindow(Point3D(2000, 0, 0), c));
  dialog.preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x + 20, a.y + 40));
  EXPECT_EQ(MouseMode(dialog), RoutePreviewPickWnd::kMouseRectangle);
  EXPECT_TRUE(dialog.selection.empty());
  dialog.preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x - 20, a.y - 40));
  EXPECT_EQ(MouseMode(dialog), 0);
  EXPECT_EQ(dialog.selection, (std::vector<int>{1, 4}));
  // A click on a piece's line picks it as before.
  dialog.preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((a.x + c.x) / 4, a.y));
  EXPECT_EQ(MouseMode(dialog), 0);
  EXPECT_EQ(dialog.selection, std::vector<int>{1});
}

TEST_F(RouteEditTest, RectangularPiecesShowDifferentWidthsAsNoChoice) {
  CRouteEditDlg& dialog = Open();
  for (int key : {1, 4}) {
    RouteItem& item = *dialog.FindItemByKey(key);
    item.Dimensions->PipeType = 2;
    item.Dimensions->SetWidth(key == 1 ? "200" : "250", 0);
    item.Dimensions->SetHeight("100", 0);
  }
  dialog.OnSelectAll();
  EXPECT_TRUE(dialog.widthCombo.IsWindowEnabled());
  EXPECT_FALSE(dialog.diameterCombo.IsWindowEnabled());
  CString width, height;
  dialog.widthCombo.GetWindowText(width);
  dialog.heightCombo.GetWindowText(height);
  EXPECT_STREQ(width, LoadResString(CRouteEditDlg::kDifferentSizes));
  EXPECT_STREQ(height, "100");

  // A single pick takes the no-choice text out again; a click on another line of the picked piece only moves the
  // side that stays.
  dialog.PickByKey(3);
  EXPECT_LT(dialog.widthCombo.FindStringExact(-1, LoadResString(CRouteEditDlg::kDifferentSizes)), 0);
  EXPECT_EQ(dialog.lastWidth, "250");
  dialog.FindItemByKey(4)->Dimensions->SetWidth("315", 0);
  dialog.PickByKey(4);
  EXPECT_EQ(dialog.FindItemByKey(4)->Alignment, RouteConnector::kSecondEdge);
  EXPECT_EQ(dialog.lastWidth, "250") << "the combos are not filled again";
  EXPECT_EQ(dialog.currentKey, 4);
}

class RouteEditEditsTest : public RouteEditTest {
 protected:
  void SetUp() override {
    RouteEditTest::SetUp();
    const char* sizes[] = {"100", "125", "160", "200", "250", "315", "400"};
    for (int i = 0; i < 7; ++i) Store("HIST_DIAM" + std::to_string(i + 1), sizes[i]);
    Store("HIST_DIVIDE1", "1000");
  }
  void Edit(CRouteEditDlg& dialog, int kind, const char* typed) {
    dialog.addStep = kind <= 2 ? 1 : 0;
    dialog.ApplyEdit(kind, typed);
  }
  std::string Diameter(int key) { return dialog_->FindItemByKey(key)->Dimensions->GetDiameter(0); }
};

TEST_F(RouteEditEditsTest, FiveUndoStepsGiveBackTheRouteBeforeTheSecondEdit) {
  CRouteEditDlg& dialog = Open();
  const std::string unedited = Diameter(4);
  const char* edits[] = {"100", "125", "160", "250", "315", "400"};
  for (const char* d : edits) Edit(dialog, 0, d);
  EXPECT_EQ(Diameter(1), "400");
  EXPECT_EQ(Diameter(4), unedited) << "only the picked piece";
  ASSERT_EQ(dialog.undoSteps->GetSize(), 5u);
  EXPECT_TRUE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(Stored("LAST_DIAM"), "400");
  for (int i = 0; i < 5; ++i) dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRouteEditDlg::kUndo, BN_CLICKED), 0);
  EXPECT_EQ(Diameter(1), "100") << "as after the first edit";
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(dialog.currentKey, 1);
  EXPECT_EQ(Colour(1), CRouteEditDlg::kPicked);
  EXPECT_EQ(Colour(4), CRouteEditDlg::kNotPicked);
  EXPECT_EQ(dialog.routeItems.GetCount(), 3u);
  // The restored route is picked and edited as before.
  dialog.PickByKey(3);
  Edit(dialog, 0, "250");
  EXPECT_EQ(Diameter(4), "250");
}

// The walk over the diameter box's declaration: every trial text is refused before anything changes, naming the
// text (1e300 mm as a size that cannot be drawn): the pieces as they were, no undo step, nothing stored. A box left
// with nothing in it hands no size: nothing changes and nothing is said.
TEST_F(RouteEditEditsTest, ATypedSizeThatIsNoPositiveNumberChangesNothing) {
  CRouteEditDlg& dialog = Open();
  const std::string before = Diameter(1);
  std::vector<std::string> trials(qor::OutsideTrialTexts().begin(), qor::OutsideTrialTexts().end());
  for (const char* more : {"250mm", "1e999", " "}) trials.emplace_back(more);
  for (const std::string& typed : trials) {
    SCOPED_TRACE(typed);
    const std::size_t boxes = driver_.MessageBoxes().size();
    Edit(dialog, 0, typed.c_str());
    EXPECT_EQ(Diameter(1), before);
    EXPECT_EQ(dialog.undoSteps->GetSize(), 0u);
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
  Edit(dialog, 0, "250,0");  // a decimal comma is a number
  EXPECT_EQ(Diameter(1), "250,0");
  EXPECT_EQ(dialog.undoSteps->GetSize(), 1u);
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

TEST_F(RouteEditEditsTest, DivisionAndLayerEditsRecordNoStep) {
  CRouteEditDlg& dialog = Open();
  dialog.divisionCombo.SetCurSel(0);
  Edit(dialog, 6, nullptr);
  Edit(dialog, 7, nullptr);
  EXPECT_EQ(dialog.undoSteps->GetSize(), 0u);
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());
  EXPECT_EQ(Stored("LAST_DIVIDE"), "1000");
}

TEST_F(RouteEditEditsTest, ALayerEditGoesToTheLayerHistoryThatTheRouteDialogLoads) {
  CRouteEditDlg& dialog = Open();
  dialog.layerCombo.AddToHistory("DUCTS_2", true);
  Edit(dialog, 7, nullptr);
  EXPECT_EQ(dialog.undoSteps->GetSize(), 0u);
  EXPECT_FALSE(dialog.undoButton.IsWindowEnabled());

  CQorRouteV route(nullptr, nullptr, kUnits, 1.0, "0");
  std::string error;
  ASSERT_TRUE(driver_.AppendScript("dialog 1050\nclick IDCANCEL\n", &error)) << error;
  EXPECT_EQ(route.DoModal(), IDCANCEL);
  EXPECT_EQ(route.LayerKey, "DUCTS_2");
}

TEST_F(RouteEditEditsTest, AfterAnUndoTheCombosShowTheStepsSizesOnlyWhenListed) {
  CRouteEditDlg& dialog = Open();
  Edit(dialog, 0, "315");
  Edit(dialog, 0, "400");
  dialog.Undo();
  CString shown;
  dialog.diameterCombo.GetWindowText(shown);
  EXPECT_STREQ(shown, "315") << "listed: the step's size";
  EXPECT_EQ(dialog.lastDiameter, "315");

  Edit(dialog, 0, "355");  // typed, not listed
  Edit(dialog, 0, "250");
  dialog.Undo();
  EXPECT_EQ(Diameter(1), "355") << "the route is the step's";
  dialog.diameterCombo.GetWindowText(shown);
  EXPECT_STREQ(shown, "250") << "not listed: the combo stays";
  EXPECT_EQ(dialog.lastDiameter, "250");
}

TEST_F(RouteEditEditsTest, ASizeComboHandsItsValueOverWhenItLosesTheFocus) {
  CRouteEditDlg& dialog = Open();
  dialog.diameterCombo.SetFocus();
  dialog.diameterCombo.SetWindowText("250");
  dialog.diameterCombo.Changed = 1;
  dialog.GetDlgItem(IDCANCEL)->SetFocus();
  EXPECT_EQ(Diameter(1), "250");
  EXPECT_EQ(dialog.undoSteps->GetSize(), 1u) << "the hand-over marks the edit as a step";
  EXPECT_TRUE(dialog.undoButton.IsWindowEnabled());
}

TEST_F(RouteEditEditsTest, AllPickedPiecesTakeOneEditInOneStep) {
  CRouteEditDlg& dialog = Open();
  const std::string unedited = Diameter(1);
  dialog.OnSelectAll();
  Edit(dialog, 0, "315");
  EXPECT_EQ(Diameter(1), "315");
  EXPECT_EQ(Diameter(4), "315");
  EXPECT_EQ(dialog.undoSteps->GetSize(), 1u);
  dialog.Undo();
  EXPECT_EQ(Diameter(1), unedited);
  EXPECT_EQ(Diameter(4), unedited);
  EXPECT_EQ(dialog.selection, (std::vector<int>{1, 4}));
  EXPECT_EQ(dialog.FindItemByKey(1)->Neighbour[RouteItem::kB], dialog.FindItemByKey(4)) << "linked again";
  EXPECT_EQ(dialog.FindItemByKey(4)->Neighbour[RouteItem::kB], dialog.FindItemByKey(10007));
}

TEST_F(RouteEditEditsTest, ATypedDiameterIsAppliedWithoutSelectingAnEntry) {
  CRouteEditDlg& dialog = Open();
  dialog.diameterCombo.SetCurSel(-1);
  Edit(dialog, 0, "355");
  EXPECT_EQ(Diameter(1), "355");
  EXPECT_EQ(dialog.diameterCombo.GetCurSel(), -1);
  Edit(dialog, 0, "250");
  EXPECT_EQ(dialog.diameterCombo.GetCurSel(), dialog.diameterCombo.FindStringExact(-1, "250"));
}

// ---- A bend beside a resized duct -------------------------------------------------------------------------------

// A duct from (0, 0) to (1000, 0), a 90-degree round bend of radius 200 (the catalogue's) turning left from
// (1000, 0) to (1200, 200) about its centre (1000, 200), and a duct on from there to (1200, 1200), written as the
// route module writes them: each INSERT at its connection A, turned to its direction, its block based on that
// connection in the part's own coordinates (a bend's part has its origin in the centre of its arc, so A lies at
// (0, -200)), its connection lines in block coordinates after QOR_INSPT.
class RouteEditBendTest : public RouteEditEditsTest {
 protected:
  void SetUp() override {
    RouteEditEditsTest::SetUp();
    record_->BlkMake(0, "BEND", 1, 0.0, -200.0, 0.0);
    ResbufChain arc(BuildResbufs(nullptr, 0, "ARC", 8, "0", 10, Origin(), 40, 200.0, 50, 270.0, 51, 0.0, -9));
    record_->BlkMake(1, arc.get());
    record_->BlkMake(2, "BEND");
  }
  Handle Insert(const char* id, const char* block, int type, double x, double y, double rotation,
                std::vector<const char*> values, std::vector<double> points) {
    ResbufChain chain(BuildResbufs(nullptr, 0, "INSERT", 8, "DUCTS", 2, block, 10, At(x, y), 41, 1.0, 42, 1.0,
                                   50, rotation, 1001, "QOR_DATA", 1000, id, 1000, "_TYPE", 1000,
                                   std::to_string(type).c_str(), -9));
    resbuf_16* last = chain.get();
    while (last->next != nullptr) last = last->next;
    values.push_back("_PTS");
    values.push_back(kTwoEnds);
    for (const char* value : values) last = last->next = BuildResbufs(nullptr, 1000, value, -9);
    last = last->next = BuildResbufs(nullptr, 1001, "QOR_INSPT", 1070, 0, -9);
    while (last->next != nullptr) last = last->next;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      last = last->next = BuildResbufs(nullptr, 1010, At(points[i], points[i + 1]), -9);
    }
    return Write(chain.get());
  }
  Handle Duct(double x, double y, double rotation) {
    return Insert(kStraight, "PIECE", 387, x, y, rotation, {"d", "200", "L", "1000.00"}, {0, 0, -50, 0, 1000, 0, 1050, 0});
  }
  CRouteEditDlg& OpenBend() {
    route_ = {Duct(0, 0, 0),
              Insert(kBend, "BEND", 899, 1000, 0, 0, {"d", "200", "r", "200", "U", "90"},
                     {0, 0, -50, 0, 200, 200, 200, 250}),
              Duct(1200, 200, M_PI / 2)};
    EXPECT_TRUE(control_->SetPick(route_, PickUse::Transfer));
    dialog_ = std::make_unique<CRouteEditDlg>(nullptr, db_.get(), kUnits, 1.0);
    EXPECT_EQ(dialog_->ReadRouteFromDrawing(6), 1);
    EXPECT_TRUE(dialog_->Create(CRouteEditDlg::kTemplateId, nullptr));
    return *dialog_;
  }
  RouteItem* OfType(int type, int skip = 0) {
    for (NodeList* node = dialog_->routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* item = static_cast<RouteItem*>(node);
      if (item->TypeCode == type && skip-- == 0) return item;
    }
    return nullptr;
  }
  static AcGePoint3d Axis(const RouteItem& item, int slot) { return item.Connector[slot]->GetAxisPoint(); }
  static AcGePoint3d Start(const RouteItem& item) { return {item.StartPoint.x, item.StartPoint.y, 0.0}; }
  static std::string Text(const AcGePoint3d& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", p.x, p.y);
    return text;
  }
  static std::string Parameter(RouteItem& item, const char* name) {
    std::string value;
    return item.GetParameter(name, value) ? value : "(none)";
  }
};

TEST_F(RouteEditBendTest, ABendBesideAResizedDuctIsReshapedAndBothDuctsMoveByItsShifts) {
  CRouteEditDlg& dialog = OpenBend();
  RouteItem* first = OfType(387);
  RouteItem* bend = OfType(899);
  RouteItem* beyond = OfType(387, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(bend, nullptr);
  ASSERT_NE(beyond, nullptr);
  // Read as written: joined end to end, the bend turning from along X to along Y about its centre.
  ASSERT_EQ(first->Neighbour[RouteItem::kB], bend);
  ASSERT_EQ(bend->Neighbour[RouteItem::kA], first);
  ASSERT_EQ(bend->Neighbour[RouteItem::kB], beyond);
  ASSERT_EQ(beyond->Neighbour[RouteItem::kA], bend);
  EXPECT_EQ(Text(Start(*bend)), "(1000.000, 200.000)") << "the bend's insertion point is its centre";
  EXPECT_EQ(Text(Axis(*bend, RouteItem::kA)), "(1000.000, 0.000)");
  EXPECT_EQ(Text(Axis(*bend, RouteItem::kB)), "(1200.000, 200.000)");
  EXPECT_EQ(Text(Axis(*beyond, RouteItem::kB)), "(1200.000, 1200.000)");

  // The first duct grows from 200 to 250 on its axis. The bend takes the radius 250 and keeps its corner
  // (1200, 0): its ends draw back by (250 - 200) x tan 45 = 50 along both legs, its centre goes to (950, 250).
  dialog.PickByKey(first->Key);
  Edit(dialog, 0, "250");

  struct End {
    const char* what;
    const RouteItem* item;
    int slot;
    const char* at;
  };
  const End ends[] = {
      {"the resized duct keeps its start", first, RouteItem::kA, "(0.000, 0.000)"},
      {"and draws its end back by the first shift (-50, 0)", first, RouteItem::kB, "(950.000, 0.000)"},
      {"where the bend now begins", bend, RouteItem::kA, "(950.000, 0.000)"},
      {"the bend ends where the duct beyond now begins", bend, RouteItem::kB, "(1200.000, 250.000)"},
      {"moved by the second shift (0, 50)", beyond, RouteItem::kA, "(1200.000, 250.000)"},
      {"whose far end stays", beyond, RouteItem::kB, "(1200.000, 1200.000)"},
  };
  for (const End& e : ends) EXPECT_EQ(Text(Axis(*e.item, e.slot)), e.at) << e.what;
  EXPECT_EQ(Text(Start(*bend)), "(950.000, 250.000)") << "the bend's centre";
  EXPECT_EQ(Parameter(*bend, "r"), "250.0") << "the new radius, drawn by the wizard";
  EXPECT_EQ(bend->GetSizeText(), "250") << "its facing end takes the new size";
  EXPECT_EQ(first->Dimensions->GetDiameter(0), "250");
  EXPECT_EQ(Parameter(*first, "L"), "950.000");
  EXPECT_EQ(Parameter(*beyond, "L"), "950.000");
  EXPECT_EQ(bend->Neighbour[RouteItem::kA], first) << "still joined to the resized duct";
  EXPECT_EQ(bend->Neighbour[RouteItem::kB], beyond) << "and joined again to the duct beyond, which it meets";
  EXPECT_EQ(dialog.undoSteps->GetSize(), 1u);
}

// ---- A turned route read back -------------------------------------------------------------------------------

// A round duct from the route dialog, turned by -30, +30 or +120 degrees (its placement's angle),
// written through the route module's writer: read back, the editor keeps it where and as the dialog placed it,
// also after the wizard has re-made it, and its preview matrix places the part's points there too.
TEST_F(RouteEditTest, ATurnedDuctWrittenByTheRouteDialogKeepsItsOrientation) {
  for (const double angle : {-M_PI / 6, M_PI / 6, 2 * M_PI / 3}) {
    SCOPED_TRACE(angle);
    control_->ResetDrawing(qor::host::Drawing());
    MakeBlock();
    RoutePart part;
    part.Placement = PartPlacementMatrix(kUnits * 0.001, angle);
    part.Direction = Vector3D(1.0, 0.0, 0.0);
    part.Direction.Transform(part.Placement);
    part.Placement.SetTranslation(500, 300, 0);
    const auto world = [&part](double x, double y) {
      Point3D p(x, y, 0);
      p.Transform(part.Placement);
      return AcGePoint3d(p.x, p.y, 0);
    };
    ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, At(0, 100), 11, At(1000, 100), 0, "LINE", 8,
                                   "DEFPOINTS", 62, 7, 10, Origin(), 11, At(-50, 0), 0, "LINE", 8, "DEFPOINTS", 62,
                                   7, 10, At(1000, 0), 11, At(1050, 0), -9));
    part.DataChain.reset(BuildResbufs(nullptr, 1001, "QOR_DATA", 1000, kStraight, 1000, "_TYPE", 1000, "387", 1000,
                                      "d", 1000, "200", 1000, "L", 1000, "1000.000", 1000, "_PTS", 1000, kTwoEnds,
                                      -9));
    RouteDesign writer(kUnits);
    writer.Host = record_;
    const Point3D base = RouteDesign::InsertionBase(chain.get(), 1);
    PartConnectionArray connections;
    writer.FilterDefpoints("*UMC101020000", base, chain.get(), connections);
    writer.WriteInsertionData("*UMC101020000", base, connections, 0, part, "DUCTS");
    const Handle insert = control_->drawing().entities().back().handle();

    ASSERT_TRUE(control_->SetPick({insert}, PickUse::Transfer));
    dialog_ = std::make_unique<CRouteEditDlg>(nullptr, db_.get(), kUnits, 1.0);
    ASSERT_EQ(dialog_->ReadRouteFromDrawing(6), 1);
    ASSERT_TRUE(dialog_->Create(CRouteEditDlg::kTemplateId, nullptr));
    RouteItem* duct = dialog_->FindItemByKey(1);
    ASSERT_NE(duct, nullptr);
    const AcGeTol tol;
    const auto at = [](const RouteItem& item, int slot) { return item.Connector[slot]->GetAxisPoint(); };
    EXPECT_TRUE(at(*duct, RouteItem::kA).isEqualTo(world(0, 0), tol));
    EXPECT_TRUE(at(*duct, RouteItem::kB).isEqualTo(world(1000, 0), tol));
    EXPECT_NEAR(duct->Direction.x, part.Direction.x, 1e-9);
    EXPECT_NEAR(duct->Direction.y, part.Direction.y, 1e-9);
    Point3D previewEnd(1000, 100, 0);
    previewEnd.Transform(duct->Placement);
    EXPECT_TRUE(AcGePoint3d(previewEnd.x, previewEnd.y, 0).isEqualTo(world(1000, 100), tol)) << "the preview";
    dialog_->RebuildItemPart(*duct, CRouteEditDlg::kPicked);
    EXPECT_TRUE(at(*duct, RouteItem::kA).isEqualTo(world(0, 0), tol)) << "re-made by the wizard";
    EXPECT_TRUE(at(*duct, RouteItem::kB).isEqualTo(world(1000, 0), tol)) << "re-made by the wizard";
    dialog_.reset();
  }
}

// ---- Output ----------------------------------------------------------------------------------------------------

class RouteEditOutputTest : public RouteEditTest {
 protected:
  void SetUp() override {
    RouteEditTest::SetUp();
    Store("HIST_DIVIDE1", "1000");
    recording_ = *record_;
    RealBlkMake() = record_->BlkMake;
    recording_.BlkMake = &RecordingBlkMake;
    BlockNamesBegun().clear();
  }
  // The editor opened on the route, writing through the recording host.
  CRouteEditDlg& OpenWriting() {
    CRouteEditDlg& dialog = Open();
    dialog.host = &recording_;
    dialog.layerCombo.AddToHistory("DUCTS", true);
    return dialog;
  }
  void SelectDivision(CRouteEditDlg& dialog, const char* division) {
    dialog.divisionCombo.SetCurSel(division != nullptr ? dialog.divisionCombo.FindStringExact(-1, division) : -1);
  }
  // The inserts written since the route was read: "L" of each, and its x.
  std::vector<std::string> WrittenLengths() const {
    std::vector<std::string> lengths;
    for (const auto& entity : control_->drawing().entities()) {
      if (entity.type() != "INSERT" || entity.handle() == marked_) continue;
      std::string length = "-";
      XdataGetValue(entity.chain(), "L", length);
      lengths.push_back(length + " @" + std::to_string(static_cast<int>(ResbufFindCode(entity.chain(), 10)->value.point[0])));
    }
    return lengths;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& entity : control_->drawing().entities()) {
      if (entity.type() != "TEXT") continue;
      const resbuf_16* text = ResbufFindCode(entity.chain(), 1);
      const resbuf_16* at = ResbufFindCode(entity.chain(), 10);
      const resbuf_16* vertical = ResbufFindCode(entity.chain(), 73);
      char row[160];
      const auto tidy = [](double v) { return std::fabs(v) < 0.5 ? 0.0 : v; };  // no "-0"
      std::snprintf(row, sizeof row, "%s @%.0f,%.0f v%d", text->value.text, tidy(at->value.point[0]),
                    tidy(at->value.point[1]), vertical != nullptr ? vertical->value.int32 : -1);
      texts.emplace_back(row);
    }
    return texts;
  }

  Export2D recording_{};
};

struct DivisionCase {
  const char* name;
  const char* length;
  const char* division;  // the selected entry; null: none
  std::vector<std::string> written;
};

class RouteEditDivisionTest : public RouteEditOutputTest, public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(RouteEditDivisionTest, APieceIsWrittenInWholePiecesAndALastPiece) {
  const DivisionCase& c = GetParam();
  pieceLength = c.length;
  CRouteEditDlg& dialog = OpenWriting();
  SelectDivision(dialog, c.division);
  dialog.routeLayer = "DUCTS";
  RouteDesign writer(kUnits, &dialog.context);
  writer.Host = &recording_;
  long counter = 0;
  dialog.DivideAndWrite(*dialog.FindItemByKey(1), writer, counter);
  EXPECT_EQ(counter, 2) << "two block names, whole pieces or not";
  EXPECT_EQ(BlockNamesBegun(), (std::vector<std::string>{"*UMC101020000", "*UMC101020001"}));
  EXPECT_EQ(WrittenLengths(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteEditDivisionTest,
    ::testing::Values(
        DivisionCase{"ThreeWholeDivisions", "3000", "1000", {"1000.000 @0", "1000.000 @1000", "1000.000 @2000"}},
        DivisionCase{"TwoWholeAndARest", "2500", "1000", {"1000.000 @0", "1000.000 @1000", "500.000 @2000"}},
        DivisionCase{"ShorterThanTheDivision", "800", "1000", {"800.000 @0"}},
        DivisionCase{"NoDivision", "800", nullptr, {"800.000 @0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteEditOutputTest, APieceWithoutALengthIsNotWritten) {
  pieceLength = "0";
  CRouteEditDlg& dialog = OpenWriting();
  RouteDesign writer(kUnits, &dialog.context);
  writer.Host = &recording_;
  long counter = 0;
  dialog.DivideAndWrite(*dialog.FindItemByKey(1), writer, counter);
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(WrittenLengths().empty());
}

TEST_F(RouteEditOutputTest, OkWritesThePiecesFirstThenTheFittingsAndNotTheRouteRead) {
  pieceLength = "1000";
  CRouteEditDlg& dialog = OpenWriting();
  SelectDivision(dialog, nullptr);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(BlockNamesBegun(), (std::vector<std::string>{"*UMC101020000", "*UMC101020001", "*UMC101020002", "*UMC101020003",
                                               "*UMC101020004"}))
      << driver_.TranscriptText();
  EXPECT_EQ(WrittenLengths(), (std::vector<std::string>{"1000.000 @0", "1000.000 @1000", "- @2000"}));
  for (Handle h : {route_[0], route_[1], route_[2]}) EXPECT_FALSE(InDrawing(h));
  // No size was changed: the text read with the route still tells it and goes back as it was; no dimension texts
  // without DRAW_DIM.
  EXPECT_TRUE(InDrawing(text_));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"d200 @0,500 v-1"}));
}

// Once a size was taken the texts read with the route no longer tell it: OK leaves them behind. Undoing the size
// gives the route back as read, and its texts with it.
class RouteEditResizedTextTest : public RouteEditOutputTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RouteEditResizedTextTest, OkKeepsTheTextsReadOnlyWhileNoSizeWasChanged) {
  const bool undone = GetParam();
  pieceLength = "1000";
  CRouteEditDlg& dialog = OpenWriting();
  SelectDivision(dialog, nullptr);
  dialog.PickByKey(1);
  dialog.addStep = 1;
  dialog.ApplyEdit(0, "250");
  ASSERT_EQ(dialog.undoSteps->GetSize(), 1u) << driver_.TranscriptText();
  if (undone) dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CRouteEditDlg::kUndo, BN_CLICKED), 0);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(InDrawing(text_), undone) << driver_.TranscriptText();
}

INSTANTIATE_TEST_SUITE_P(Edits, RouteEditResizedTextTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Undone" : "Resized"); });

// A straight piece that cannot be divided (its "L" 0, or none) is not lost on OK: its block reference goes back to
// the drawing with the data it was read with.
class RouteEditUndividedTest : public RouteEditOutputTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RouteEditUndividedTest, OkWritesAPieceWithoutALengthBackAsItWasRead) {
  const std::string length = GetParam();
  pieceLength = length;
  CRouteEditDlg& dialog = OpenWriting();
  SelectDivision(dialog, nullptr);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  int asRead = 0;
  for (const qor::host::Entity& entity : control_->drawing().entities()) {
    if (entity.type() != "INSERT") continue;
    bool straight = false, lengthAsRead = length.empty(), block = false;
    for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
      const std::string text = (node->code == 1000 || node->code == 2) && node->value.text != nullptr
                                   ? node->value.text
                                   : "";
      if (node->code == 1000 && text == "387") straight = true;
      if (node->code == 1000 && text == "L") lengthAsRead = node->next != nullptr && length == node->next->value.text;
      if (node->code == 2 && text == "PIECE") block = true;
    }
    if (straight && block && lengthAsRead) ++asRead;
  }
  // Pieces 1 and 4 as read, on their own block, beside the piece with a marker that the reading gave back.
  EXPECT_EQ(asRead, 3);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RouteEditUndividedTest, ::testing::Values("0", ""),
                         [](const auto& info) { return std::string(*info.param == '\0' ? "None" : "Zero"); });

TEST_F(RouteEditOutputTest, WithDrawDimOnlyOpenEndsOfPiecesGetTheirSize) {
  pieceLength = "1000";
  CRouteEditDlg& dialog = OpenWriting();
  dialog.CheckDlgButton(CRouteEditDlg::kDrawDim, 1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  std::vector<std::string> texts = Texts();
  // The text read with the route goes back as it was: no size was changed.
  const auto read = std::find(texts.begin(), texts.end(), "d200 @0,500 v-1");
  ASSERT_NE(read, texts.end());
  texts.erase(read);
  ASSERT_EQ(texts.size(), 1u) << "piece 1 at its open end A; piece 4 is joined at both ends, the bend has none";
  EXPECT_EQ(texts[0].substr(0, texts[0].find(' ')), "%%c200");
}

TEST_F(RouteEditOutputTest, ARectangularEndHasItsWidthOnTheBaselineAndItsHeightTopAlignedAcross) {
  CRouteEditDlg& dialog = OpenWriting();
  RouteDesign writer(kUnits, &dialog.context);
  writer.Host = &recording_;
  RouteConnector end(0);
  end.ValueText = "400/200";
  end.SetAxisPoint(AcGePoint3d(100, 0, 0));
  end.Direction = AcGeVector3d(1, 0, 0);
  RouteDesign::LabelStyle style;
  style.Height = 10;
  dialog.WriteDimensionText(writer, CRouteEditDlg::SizeTextOf(end), style);
  end.ValueText = "160";
  dialog.WriteDimensionText(writer, CRouteEditDlg::SizeTextOf(end), style);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"400 @98,0 v0", "200 @102,0 v3", "%%c160 @98,0 v0"}));
}

TEST_F(RouteEditOutputTest, OkIsRefusedWhenTheWizardCannotDrawEveryItem) {
  pieceLength = "1000";
  CRouteEditDlg& dialog = OpenWriting();
  dialog.FindItemByKey(10007)->RecordId = -5;  // the bend's record is gone
  const std::size_t before = control_->drawing().entities().size();
  const BOOL shown = dialog.IsWindowVisible();
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u) << driver_.TranscriptText();
  EXPECT_EQ(driver_.MessageBoxes()[0].text, LoadResString(CRouteEditDlg::kWizardMissing));
  EXPECT_TRUE(BlockNamesBegun().empty());
  EXPECT_EQ(control_->drawing().entities().size(), before);
  EXPECT_EQ(dialog.IsWindowVisible(), shown) << "the editor stays open";
}

TEST(RouteEditPickingTest, SizesOfSeveralPiecesJoinToOneText) {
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
      {0, 0, 100, 50, inside, outside, true},     // to the right: crossing is enough
      {100, 50, 0, 0, inside, outside, false},    // to the left: wholly inside only
      {100, 50, 0, 0, inside, inside2, true},
      {0, 50, 100, 0, outside, outside, false},
      {100, 0, 0, 50, inside, inside2, true},     // normalised whichever corner comes first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectangleTakes(c.x0, c.y0, c.x1, c.y1, c.p, c.q), c.taken) << c.x0 << "," << c.y0;
  }
}

}  // namespace
}  // namespace qor::route::test
