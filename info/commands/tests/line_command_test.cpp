// The line-description command on a drawing of the host stand-in, with the sample item databases.
#include "info/line_command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chain_fixture.h"
#include "dialog_fixture.h"
#include "host/drawing.h"
#include "host/host_control.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace {

using info_test::MakeChain;
using qor::host::PickUse;

// One section per discipline letter passed to Describe. In MODULE_V a row holds ID, name and
// layer: row 1 is VPH0000-0005 on VZT_HRAN, the layer the first test expects once that name is
// selected. MODULE_E keeps its layer in the separate LAYER entry.
const char* kLineData =
    "[MODULE_V]\n"
    "0=VPS0000-0001;Straight duct, round;VZT_KRUH\n"
    "1=VPH0000-0005;Straight duct, rectangular;VZT_HRAN\n"
    "[MODULE_E]\n"
    "0=ECA0000-0001;Power cable CYKY;E_SILNO;Cu;3x1.5\n"
    "MAT0=Cu\n"
    "DIM0=3x1.5;3x2.5\n"
    "LAYER=E_KABELY\n";

// An LWPOLYLINE (0,0)-(3,4) on the layer, with the item data given as ID then key/value strings.
ResbufChain Polyline(const char* handle, const char* layer, std::vector<const char*> data) {
  // Codes 5 and 8 take the handle and layer. The handle text is hexadecimal, so "10" here is what
  // the tests pick as 0x10.
  ResbufChain chain = MakeChain({{0, "LWPOLYLINE"}, {5, handle}, {100, "AcDbEntity"}, {8, layer},
                                 {100, "AcDbPolyline"}, {90, 2}, {70, 0}, {10, InfoPoint{0, 0}}, {10, InfoPoint{3, 4}}});
  // With no data there is not even a 1001 node, which makes the entity one that has never been
  // described.
  if (data.empty()) return chain;
  resbuf_16* tail = ResbufChainEnd(chain.get());
  tail->next = ResbufNewString(1001, "QOR_DATA");
  tail = tail->next;
  // The first string is the bare ID and the rest alternate key and value, so a list with data has
  // an odd length. Each string becomes its own 1000 node, and tail moves along so the order is
  // kept.
  for (const char* text : data) {
    tail->next = ResbufNewString(1000, text);
    tail = tail->next;
  }
  return chain;
}

// Each test starts from the same seven entities, held by the host. Describe sets the pick, opens
// the database and runs the command under a scripted user, leaving the dialog transcript in
// transcript_. Entities and Value then read the drawing back from the host, so the checks see what
// the command really wrote.
class LineCommandTest : public info_test::InfoDialogTest {
 protected:
  void SetUp() override {
    InfoDialogTest::SetUp();
    profile_.folder().Write("DAT/QOR_LIN.DAT", kLineData);
    LoadHost();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(host_, "QorHostControl"))();
    ASSERT_TRUE(theModuleContext.BindHostFunctions());
    qor::host::Drawing drawing;
    // The lambda returns void because ASSERT_TRUE needs that; a failure leaves only the lambda.
    // release() hands the resbuf chain over to the host's Chain, so it has one owner.
    auto add = [&drawing](ResbufChain chain) {
      ASSERT_TRUE(drawing.AddEntity(qor::host::Entity(qor::host::Chain(chain.release()))));
    };
    // Handles 10 to 16 are added in order, so an untouched entity's index is its handle minus
    // 0x10. Handles 10 and 11 differ only in that 11 has no _TYPE.
    add(Polyline("10", "DUCTS", {"VPS0000-0001", "_NAME", "Straight duct, round", "_TYPE", "128"}));
    add(Polyline("11", "DUCTS", {"VPS0000-0001", "_NAME", "Straight duct, round"}));
    add(MakeChain({{0, "TEXT"}, {5, "12"}, {100, "AcDbEntity"}, {8, "LABELS"}, {100, "AcDbText"},
                   {10, InfoPoint{1, 1}}, {40, 2.5}, {1, "A1"}}));
    add(Polyline("13", "SKETCH", {}));
    add(Polyline("14", "DUCTS", {"VPH0000-0005", "_SPEED", "3.5", "_TEMPORARY", "0", "_DENSITY", "1.2"}));
    add(Polyline("15", "PIPES", {"TPT0000-0001", "_NAME", "Steel pipe"}));
    add(MakeChain({{0, "CIRCLE"}, {5, "16"}, {100, "AcDbEntity"}, {8, "BOARDS"}, {100, "AcDbCircle"},
                   {10, InfoPoint{0, 0}}, {40, 100.0}, {1001, "QOR_DATA"}, {1000, "ERO0000-0001"},
                   {1000, "_TYPE"}, {1000, "197"}, {1000, "_LENGTH"}, {1000, "1000"}}));
    control_->ResetDrawing(std::move(drawing));
    app_.m_discipline = 'X';
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when control_ may still be null.
    if (control_ != nullptr) control_->EndCommand();
    theModuleContext.Release();
    InfoDialogTest::TearDown();
  }

  // Runs the command on the pick with the database of the letter under the script.
  int Describe(char letter, const std::vector<qor::host::Handle>& pick, const std::string& script) {
    // Only EXPECT checks are used here, since ASSERT needs a void function and this one returns
    // the command's result.
    EXPECT_TRUE(control_->SetPick(pick, PickUse::Bracketed));
    Export2D* record = reinterpret_cast<GetExport2DFn>(GetProcAddress(host_, "GetExport2D"))();
    ItemRecordset* database = record->OpenItemDatabase(letter);
    EXPECT_NE(database, nullptr) << letter;
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    int result = 0;
    {
      // The driver is installed only for this block, so it answers just the message boxes and
      // dialogs that DescribeLines opens.
      qor::win::ScopedUiDriver scoped(driver);
      result = DescribeLines(nullptr, database, 1000, 50.0, 1);
    }
    transcript_ = driver.TranscriptText();
    // Steps left over mean that the command asked less than the script foresaw, so a dialog that
    // fails to appear fails the test even when the drawing is right.
    EXPECT_TRUE(driver.RemainingSteps().empty()) << transcript_;
    EXPECT_TRUE(driver.Errors().empty()) << transcript_;
    // Ending the command here lets one test call Describe several times on the same drawing.
    control_->EndCommand();
    return result;
  }

  // The types of the drawing's entities in order, with their layers.
  std::vector<std::string> Entities() const {
    std::vector<std::string> entities;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      entities.push_back(std::string(entity.type()) + "@" + std::string(entity.layer()));
    }
    return entities;
  }
  std::string Value(std::size_t index, const char* key) const {
    // The preset text stays when the key is not found, so a missing value can be told from an
    // empty one.
    std::string value = "<none>";
    ItemDataGetValue(control_->drawing().entities().at(index).chain(), key, value);
    return value;
  }

  qor::host::HostControl* control_ = nullptr;
  CInfoModuleApp app_;
  const std::vector<std::string> before_ = {"LWPOLYLINE@DUCTS", "LWPOLYLINE@DUCTS", "TEXT@LABELS",
                                            "LWPOLYLINE@SKETCH", "LWPOLYLINE@DUCTS", "LWPOLYLINE@PIPES",
                                            "CIRCLE@BOARDS"};
};

TEST_F(LineCommandTest, SeveralItemsAreDescribedAfterTheWarning) {
  // Declining leaves the drawing as it was, so the same three handles can be picked again below.
  EXPECT_EQ(Describe('V', {0x10, 0x11, 0x12}, "messagebox NO\n"), 0);
  EXPECT_EQ(Entities(), before_) << "No changes nothing";
  EXPECT_NE(transcript_.find("Several described lines"), std::string::npos) << transcript_;

  EXPECT_EQ(Describe('V', {0x10, 0x11, 0x12},
                     "messagebox YES\ndialog 3000\nselect 3001 \"Straight duct, rectangular\"\nclick IDOK\n"),
            1);
  // The picked entities leave their places and the results go to the end: four untouched ones at 0
  // to 3, the new POLYLINEs at 4 and 5, the text at 6. The indexes below rely on this.
  const std::vector<std::string> after = {"LWPOLYLINE@SKETCH", "LWPOLYLINE@DUCTS", "LWPOLYLINE@PIPES",
                                          "CIRCLE@BOARDS",     "POLYLINE@VZT_HRAN", "POLYLINE@VZT_HRAN",
                                          "TEXT@LABELS"};
  EXPECT_EQ(Entities(), after);
  EXPECT_EQ(Value(4, "ID"), "VPH0000-0005");
  EXPECT_EQ(Value(5, "_NAME"), "Straight duct, rectangular");
  // Only handle 10 carried a _TYPE, yet the last rewritten line is expected to have 128 as well.
  EXPECT_EQ(Value(5, "_TYPE"), "128");
  EXPECT_EQ(Value(6, "ID"), "<none>") << "the text is written back as it was";
}

TEST_F(LineCommandTest, ALineWithoutItemDataGetsTheNewData) {
  EXPECT_EQ(Describe('V', {0x13}, "dialog 3000\nselect 3001 #0\nclick IDOK\n"), 1);
  ASSERT_EQ(Entities().back(), "POLYLINE@VZT_KRUH");
  // Six entities remain after the picked one is taken out, so the new one has index 6.
  EXPECT_EQ(Value(6, "ID"), "VPS0000-0001");
}

TEST_F(LineCommandTest, WithoutAChosenRowEachLineKeepsItsLayer) {
  // The result is 1 and the line still becomes a POLYLINE, but with its old layer and no item
  // data.
  EXPECT_EQ(Describe('V', {0x13}, "dialog 3000\nclick IDOK\n"), 1);
  EXPECT_EQ(Entities().back(), "POLYLINE@SKETCH");
  EXPECT_EQ(Value(6, "ID"), "<none>");
}

TEST_F(LineCommandTest, RefusalsAndCancels) {
  // The rows share one drawing, which works because each must leave it unchanged. A cancelled
  // dialog returns 1, like a completed run, so only the entity list tells them apart. The text is
  // refused because it comes first; after a line it is accepted, as in the first test.
  struct Row {
    const char* what;
    std::vector<qor::host::Handle> pick;
    const char* script;
    int result;
    const char* shown;
  } rows[] = {
      {"a route segment, declined", {0x14}, "messagebox NO\n", -1, "route segment"},
      {"a text first", {0x12, 0x13}, "messagebox OK\n", 0, "Pick a polyline"},
      {"another discipline's item", {0x15}, "messagebox OK\n", 0, "another discipline than V"},
      {"the dialog cancelled", {0x13}, "dialog 3000\nclick IDCANCEL\n", 1, "dialog 3000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Describe('V', row.pick, row.script), row.result) << row.what;
    EXPECT_EQ(Entities(), before_) << row.what;
    EXPECT_NE(transcript_.find(row.shown), std::string::npos) << row.what << "\n" << transcript_;
  }
}

TEST_F(LineCommandTest, AnElectricItemWithoutGeometryGetsItsNewData) {
  // The lengths typed as 2.5 and 3 are stored as 2500 and 3000, a factor of 1000. The 2500
  // replaces the 1000 that SetUp gave the circle.
  EXPECT_EQ(Describe('E', {0x16, 0x12},
                     "dialog 3002\nclick 1066\nset 1026 2.5\nset 3024 3\nfocus 1057\nclick IDOK\n"),
            1);
  const std::vector<std::string> after = {"LWPOLYLINE@DUCTS", "LWPOLYLINE@DUCTS", "LWPOLYLINE@SKETCH",
                                          "LWPOLYLINE@DUCTS", "LWPOLYLINE@PIPES", "CIRCLE@BOARDS", "TEXT@LABELS"};
  EXPECT_EQ(Entities(), after);
  std::string column;
  EXPECT_EQ(TableColumnText(control_->drawing().entities().at(5).chain(), 1, column, 0), 1) << "E@1x10";
  EXPECT_EQ(column, "Power cable CYKY");
  EXPECT_EQ(Value(5, "_TYPE"), "197");
  EXPECT_EQ(Value(5, "_LENGTH"), "2500");
  EXPECT_EQ(Value(5, "_HEIGHT"), "3000");
  const resbuf_16* board = control_->drawing().entities().at(5).chain();
  int blocks = 0;
  for (const resbuf_16* node = board; node != nullptr; node = node->next) {
    // Each 1001 node opens a block of item data. The circle began with one, so a count of two
    // would mean that the new data was appended beside the old.
    if (node->code == 1001) ++blocks;
  }
  EXPECT_EQ(blocks, 1) << "the old item data was replaced";
  const resbuf_16* radius = ResbufFindInEntity(board, 40);
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->value.real, 100.0) << "the entity itself is written as it was";
}

}  // namespace

namespace {

// The command on the sample drawing with the sample profile's line data and databases; the saved drawings pass
// ezdxf's audit.
class SampleLineCommandTest : public LineCommandTest {
 protected:
  // The base SetUp writes the short line table and the seven entities; both are then replaced by
  // the samples, so the order of these calls matters.
  void SetUp() override {
    LineCommandTest::SetUp();
    profile_.folder().Write("DAT/QOR_LIN.DAT",
                            qor::test::TempDir().Read(qor::test::SourceDir() + "/samples/profile/DAT/QOR_LIN.DAT"));
    std::string error;
    ASSERT_TRUE(control_->OpenDrawing(qor::test::SourceDir() + "/samples/drawings/line-sample.dxf", &error)) << error;
  }
  std::vector<qor::host::Handle> Handles(std::string_view type, std::string_view layer) const {
    std::vector<qor::host::Handle> handles;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      if (entity.type() == type && entity.layer() == layer) handles.push_back(entity.handle());
    }
    return handles;
  }
  void ExpectAuditedSave() {
    const std::string path = profile_.folder() / "described.dxf";
    std::string error;
    ASSERT_TRUE(control_->SaveDrawing(path, &error)) << error;
    qor::test::ExpectCleanAudit(path);
  }
};

TEST_F(SampleLineCommandTest, AirDuctLines) {
  const std::vector<qor::host::Handle> lines = Handles("LWPOLYLINE", "VZT_KRUH");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Describe('V', lines, "messagebox YES\ndialog 3000\nselect 3003 #0\nselect 3007 #0\nselect 3005 #4\n"
                                 "click IDOK\n"),
            1);
  // The layer is the same before and after, so the entity type is what separates the rewritten
  // lines from the picked ones.
  const std::vector<qor::host::Handle> rewritten = Handles("POLYLINE", "VZT_KRUH");
  ASSERT_EQ(rewritten.size(), 2u);
  std::string dimension;
  ItemDataGetValue(control_->drawing().FindEntity(rewritten[0])->chain(), "_DIM", dimension);
  EXPECT_EQ(dimension, "200");
  ExpectAuditedSave();
}

TEST_F(SampleLineCommandTest, CableLinesAndABoard) {
  const std::vector<qor::host::Handle> cables = Handles("LWPOLYLINE", "E_SILNO");
  ASSERT_EQ(cables.size(), 2u);
  EXPECT_EQ(Describe('E', cables, "messagebox YES\ndialog 3002\nclick IDOK\n"), 1);
  const std::vector<qor::host::Handle> rewritten = Handles("POLYLINE", "E_KABELY");
  ASSERT_EQ(rewritten.size(), 2u) << "the first line's table of two entries goes on the cables' layer";
  std::string names;
  // The result counts the table's entries, and the column joins their names with a bar: three
  // names, so 3.
  EXPECT_EQ(TableColumnText(control_->drawing().FindEntity(rewritten[1])->chain(), 1, names, 0), 3);
  EXPECT_EQ(names, "Power cable CYKY|Power cable CYKY|Data cable UTP");

  const std::vector<qor::host::Handle> boards = Handles("INSERT", "E_ROZVADECE");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(Describe('E', boards, "dialog 3002\nset 3024 1.2\nfocus 1057\nclick IDOK\n"), 1);
  // The board stays an INSERT on its layer, so it is looked up again instead of reusing the picked
  // handle. Finding exactly one also shows that it was replaced, not duplicated.
  const std::vector<qor::host::Handle> board = Handles("INSERT", "E_ROZVADECE");
  ASSERT_EQ(board.size(), 1u);
  std::string type;
  ItemDataGetValue(control_->drawing().FindEntity(board[0])->chain(), "_TYPE", type);
  EXPECT_EQ(type, "197");
  ExpectAuditedSave();
}

}  // namespace
