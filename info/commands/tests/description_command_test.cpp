// The description commands on drawings of the host stand-in: single labels, rakes, the repeated description and the
// label on a shelf, with the layer rule, the description record and the rake's text helpers.
#include "info/description_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "chain_fixture.h"
#include "dialog_fixture.h"
#include "host/drawing.h"
#include "host/host_control.h"
#include "host_api/host_interface.h"
#include "info/desc_mask.h"
#include "info/desc_record.h"
#include "info/info_module_app.h"
#include "info/item_info.h"
#include "info/module_context.h"
#include "info/shelf_description.h"

namespace {

using info_test::MakeChain;
using qor::host::PickUse;

// An LWPOLYLINE from (x0, y) to (x1, y) with the item data strings given (none: no item data).
ResbufChain RouteLine(const char* handle, double y, std::vector<const char*> data, double x0 = 0, double x1 = 100) {
  ResbufChain chain =
      MakeChain({{0, "LWPOLYLINE"}, {5, handle}, {100, "AcDbEntity"}, {8, "ROUTE"}, {100, "AcDbPolyline"}, {90, 2},
                 {70, 0}, {10, InfoPoint{x0, y}}, {10, InfoPoint{x1, y}}});
  // With no strings the line gets no 1001 group at all, rather than an empty one; the tests for
  // lines without data depend on that difference.
  if (data.empty()) return chain;
  resbuf_16* tail = ResbufChainEnd(chain.get());
  tail->next = ResbufNewString(1001, "QOR_DATA");
  // The init step moves tail onto the 1001 node just linked, so the first string lands behind it.
  // Each pass then advances to the node it appended, which keeps the strings in the order given.
  for (tail = tail->next; const char* text : data) {
    tail->next = ResbufNewString(1000, text);
    tail = tail->next;
  }
  return chain;
}

// The direction counts: a is the start and b the end, and the rake tests expect the crossings to
// be taken from the end b.
ResbufChain GuideLine(const char* handle, InfoPoint a, InfoPoint b) {
  return MakeChain({{0, "LINE"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, a}, {11, b}});
}

// The masks in these tests reach the two values by number: "#2" gives the label and "#1" the
// material "St", so the default mask writes label "A1" as "A1-St-".
ResbufChain DuctItem(const char* handle, const char* label) {
  return MakeChain({{0, "INSERT"}, {5, handle}, {100, "AcDbEntity"}, {8, "VZT"}, {100, "AcDbBlockReference"},
                    {2, "DUCT"}, {10, InfoPoint{0, 0}}, {1001, "QOR_DATA"}, {1000, "VPH0000-0005"}, {1000, "_LABEL"},
                    {1000, label}, {1000, "_MATERIAL"}, {1000, "St"}});
}

// A cable table row: ID, name, value 2, material, dimension, values 5 to 9.
std::vector<const char*> CableRow(const char* value2, const char* dimension = "3x1.5", const char* value6 = "") {
  // Ten strings make one row, which is why the markers end in "x10"; a string added or dropped
  // here would shift the rows that follow in a table.
  return {"ECA0000-0001", "Power cable", value2, "Cu", dimension, "", value6, "", "", ""};
}

// The marker stands first, where other data has its item ID. It is not checked against the number
// of rows passed, so a test can hand over a marker that cannot be read.
std::vector<const char*> CableTable(const char* marker, std::vector<std::vector<const char*>> rows) {
  std::vector<const char*> data = {marker};
  for (const auto& row : rows) data.insert(data.end(), row.begin(), row.end());
  return data;
}

// One TEXT entity as read back from the drawing. A field keeps its default when the entity has no
// such group, so a missing justification reads as 0 (left) while 2 means right-justified. The
// angle is compared in radians.
struct TextSeen {
  std::string text;
  InfoPoint point;
  double height = 0;
  double width = 0;
  double angle = 0;
  int justification = 0;
};

// Runs the description commands in this process against a drawing held by the loaded host module.
// A test sets the stored settings, adds entities, gives the pick in order, runs the command under
// a scripted user interface and then reads the drawing and the transcript back. The starting state
// is no dialog, current layer WALLS and command mode 3; tests that need something else write it
// before the call.
class DescriptionTest : public info_test::InfoDialogTest {
 protected:
  void SetUp() override {
    // The base fixture and LoadHost come first, because the exported functions below are looked up
    // on host_. The settings come last, once the profile and the host are in place.
    InfoDialogTest::SetUp();
    LoadHost();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(host_, "QorHostControl"))();
    ASSERT_TRUE(theModuleContext.BindHostFunctions());
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(host_, "GetExport2D"))();
    // The reset replaces the whole drawing, current layer included, so the layer has to be set
    // after it.
    control_->ResetDrawing(qor::host::Drawing());
    control_->drawing().SetCurrentLayer("WALLS");
    control_->ClearTranscript();
    WriteIni("DESC", "DIALOG", "0");
    WriteSet("INFO", "_DIM", "_DIM");
    // In mode 3 a pick of one item gives a single label. Tests that want even one line treated as
    // a rake, or want the chosen item text used, switch to 5.
    app_.m_commandMode = 3;
  }
  void TearDown() override {
    // control_ is still null when the setup stopped before the lookup. Otherwise the command is
    // ended before its drawing is replaced, and both happen before the host functions are
    // released.
    if (control_ != nullptr) {
      control_->EndCommand();
      control_->ResetDrawing(qor::host::Drawing());
      control_->ClearTranscript();
    }
    theModuleContext.Release();
    // These objects outlive the test, so fixed values are put back to keep one test's units, scale
    // and missing-dimension flag from reaching the next.
    theModuleContext.units = 1;
    theModuleContext.scale = 50.0;
    theItemInfo.missingDimension = false;
    InfoDialogTest::TearDown();
  }

  void Add(ResbufChain chain) {
    // The chain gives up its ownership to the entity, which moves into the drawing. As the
    // assertion sits in a helper, a refused entity fails the test but ends only this function; the
    // test body runs on.
    ASSERT_TRUE(control_->drawing().AddEntity(qor::host::Entity(qor::host::Chain(chain.release()))));
  }
  // The core on the pick under the script, with the database of the letter; the drawing's last entity is the
  // user's guide line.
  int Describe(const std::vector<qor::host::Handle>& pick, const std::string& script = "", char letter = 'V',
               ItemRecordset* database = nullptr, bool openDatabase = true) {
    // The order of the handles is part of the input: the guide line comes first, then the item or
    // the route lines. The bracketed pick stays open until EndCommand below.
    EXPECT_TRUE(control_->SetPick(pick, PickUse::Bracketed));
    // With openDatabase false the argument goes through as it is, which is how a test passes a
    // null database.
    if (openDatabase) database = record_->OpenItemDatabase(letter);
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    int result = 0;
    {
      // The scripted driver answers dialogs and message boxes only inside this block; the
      // transcript is taken after the command has returned.
      qor::win::ScopedUiDriver scoped(driver);
      result = RunDescription(nullptr, database, 1000, 50.0, "CALLER", true);
    }
    transcript_ = driver.TranscriptText();
    // A step left over means that an expected dialog or message box did not appear, so a message
    // named in a script is checked here even when the test does not look at the transcript.
    EXPECT_TRUE(driver.RemainingSteps().empty()) << transcript_;
    EXPECT_TRUE(driver.Errors().empty()) << transcript_;
    control_->EndCommand();
    return result;
  }

  // The texts come in the order of the drawing, which is the order in which they were written; the
  // tests compare whole lists and so check that order too.
  std::vector<TextSeen> Texts() const {
    std::vector<TextSeen> texts;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      if (entity.type() != "TEXT") continue;
      TextSeen seen;
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        if (node->code == 1) seen.text = node->value.text;
        if (node->code == 10) seen.point = {node->value.point[0], node->value.point[1], node->value.point[2]};
        if (node->code == 40) seen.height = node->value.real;
        if (node->code == 41) seen.width = node->value.real;
        if (node->code == 50) seen.angle = node->value.real;
        if (node->code == 72) seen.justification = node->value.int16;
      }
      texts.push_back(seen);
    }
    return texts;
  }
  // The LINEs the command wrote (the user's guide line has the handle 99).
  std::vector<std::pair<InfoPoint, InfoPoint>> Lines() const {
    // No handle is looked at: a guide line still in the drawing would be counted as well, so the
    // expected counts rest on its having been erased.
    std::vector<std::pair<InfoPoint, InfoPoint>> lines;
    for (const qor::host::Entity& entity : control_->drawing().entities()) {
      if (entity.type() != "LINE") continue;
      std::pair<InfoPoint, InfoPoint> line;
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        if (node->code == 10) line.first = {node->value.point[0], node->value.point[1], node->value.point[2]};
        if (node->code == 11) line.second = {node->value.point[0], node->value.point[1], node->value.point[2]};
      }
      lines.push_back(line);
    }
    return lines;
  }
  // Counts transcript lines, not erased entities. The total grows over several runs in one test
  // until ClearTranscript is called.
  std::size_t Erasures() const {
    std::size_t count = 0;
    for (const std::string& line : control_->transcript()) count += line.find("_erase") != std::string::npos;
    return count;
  }

  // Both pointers come from the host module and stay null until the setup has looked them up.
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
  // This object is not passed to the commands; tests set its command mode and item text before the
  // call to steer them.
  CInfoModuleApp app_;
};

// ---- Single labels -------------------------------------------------------------------------------------------

TEST_F(DescriptionTest, ASingleLabelAlongTheGuideLineWithTheStoredHeightAndWidth) {
  // The decimal comma is accepted: this is 3.5 mm.
  WriteIni("DESC", "HEIGHT", "3,5");
  WriteIni("DESC", "SCFACTOR", "0.7");
  WriteIni("DESC", "LAYER", "LABELS");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x99, 0x20}), 1);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "A1-St-");
  // Millimetres on paper become drawing units: 3.5 mm = 0.0035 m, x 1000 units a metre x scale 50
  // = 175.
  EXPECT_DOUBLE_EQ(texts[0].height, 0.0035 * 1000 * 50);
  EXPECT_DOUBLE_EQ(texts[0].width, 0.7);
  EXPECT_EQ(Erasures(), 1u);
  EXPECT_EQ(control_->drawing().FindEntity(0x99), nullptr) << "the user's guide line is erased";
  ASSERT_NE(control_->drawing().FindEntity(0x20), nullptr);
  // The label is written last, so it is the last entity. The stored layer wins over the "CALLER"
  // layer passed to the command.
  EXPECT_EQ(control_->drawing().entities().back().layer(), "LABELS");
}

TEST_F(DescriptionTest, ABackslashInTheMaskMakesTwoLines) {
  // The mask holds a single backslash, #2\#1. It splits the label into two TEXT entities, the
  // label value first and the material second.
  WriteIni("DESC", "MASK_VZDUCH", "#2\\#1");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x99, 0x20}), 1);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "A1");
  EXPECT_EQ(texts[1].text, "St");
}

TEST_F(DescriptionTest, TheDialogRunsAndItsCancelWritesNothing) {
  WriteIni("DESC", "DIALOG", "1");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x99, 0x20}, "dialog 1004\nclick IDCANCEL\n"), 0);
  EXPECT_TRUE(Texts().empty());
  // A new guide line is added for the second run, since the command takes the drawing's last
  // entity as the user's line.
  Add(GuideLine("98", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x98, 0x20}, "dialog 1004\nset 3001 5\nclick IDOK\n"), 1);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // The 5 typed in the dialog is 5 mm: 0.005 x 1000 x 50 = 250 units.
  EXPECT_DOUBLE_EQ(texts[0].height, 0.005 * 1000 * 50) << "the dialog's height";
}

TEST_F(DescriptionTest, AnEmptyLabelIsToldAndANullDatabaseDoesNothing) {
  WriteIni("DESC", "MASK_VZDUCH", "#_NOTHING");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  // The mask names a key the item does not have, so the text comes out empty. The result is still
  // 1, so a caller cannot tell from it alone that a label was written.
  EXPECT_EQ(Describe({0x99, 0x20}, "messagebox OK \"The description is empty.\"\n"), 1);
  EXPECT_TRUE(Texts().empty());

  Add(GuideLine("98", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x98, 0x20}, "", 'V', nullptr, false), -1);
  // The count is still the one erasure of the first run; the second run added none.
  EXPECT_EQ(Erasures(), 1u) << "a null database stops before the guide line is touched";
}

TEST_F(DescriptionTest, TheEntitysLayerGivesTheLabelItsColourInTheBinaryForm) {
  WriteIni("DESC", "READLAYFROMENT", "1");
  WriteIni("DESC", "TEXT_BEHIND_COLOR", "5");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x99, 0x20}), 1);
  ASSERT_EQ(Texts().size(), 1u);
  const qor::host::Entity& label = control_->drawing().entities().back();
  // No layer key is set for VZT in this test, so the entity's own layer name comes through
  // unchanged.
  EXPECT_EQ(label.layer(), "VZT");
  const resbuf_16* colour = ResbufFindInEntity(label.chain(), 62);
  ASSERT_NE(colour, nullptr) << "only the binary form writes a colour";
  EXPECT_EQ(colour->value.int16, 5);
}

TEST_F(DescriptionTest, OnlyTheText1RunsTheDialogOfTheLabel) {
  // "2" is no "1" here (the shelf label takes any nonzero number).
  WriteIni("DESC", "DIALOG", "2");
  Add(DuctItem("20", "A1"));
  Add(GuideLine("99", {0, 0}, {10, 0}));
  EXPECT_EQ(Describe({0x99, 0x20}), 1);
  EXPECT_EQ(Texts().size(), 1u);
  // The script is empty, so the transcript is searched as well to show that no dialog was opened.
  EXPECT_EQ(transcript_.find("dialog 1004"), std::string::npos) << transcript_;
}

// ---- Rakes ---------------------------------------------------------------------------------------------------

TEST_F(DescriptionTest, RouteLinesOfOneTextGetTicksAndOneText) {
  for (const char* handle : {"21", "22", "23"}) {
    Add(RouteLine(handle, 10.0 * (handle[1] - '0'), {"VPS0000-0001", "_DIM", "200"}));
  }
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22, 0x23}), 1);
  // Equal texts merge into one, but the ticks do not: 1 leader + 3 crossings = 4 lines.
  EXPECT_EQ(Lines().size(), 4u) << "the leader and three ticks";
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "200");
  EXPECT_EQ(control_->drawing().entities().back().layer(), "POP1") << "string 95: the rake's layer";
}

TEST_F(DescriptionTest, ElectricRowsCountEqualTextsAndKeepEveryTick) {
  // RAKE 1 gives each text a row of its own with a line under it, and ONLY_NUMBER 1 takes value 2
  // of the table row, here "A" or "B", in place of material and dimension.
  WriteIni("DESC", "RAKE", "1");
  WriteIni("DESC", "ONLY_NUMBER", "1");
  // With "*" the rake goes on the layer passed by the caller; without it the rake test above ends
  // up on POP1.
  WriteSet("DESC", "DESC_LAYER", "*");
  Add(RouteLine("21", 10, CableTable("E@1x10", {CableRow("A")})));
  Add(RouteLine("22", 20, CableTable("E@1x10", {CableRow("A")})));
  Add(RouteLine("23", 30, CableTable("E@1x10", {CableRow("B")})));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22, 0x23}, "", 'E'), 1);
  // The leader, three ticks and a line under each of the two rows.
  EXPECT_EQ(Lines().size(), 6u);
  std::vector<std::string> texts;
  for (const TextSeen& text : Texts()) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "2xA"})) << "in the order of the crossings from the end";
  EXPECT_EQ(control_->drawing().entities().back().layer(), "CALLER");
}

// A crossed line whose table marker cannot be read (a capital X) gives no tick and no row, and is told by its handle
// and marker; the lines around it are described as ever: "B" (line 23), then A (line 21).
TEST_F(DescriptionTest, ALineWhoseTableCannotBeReadIsToldAndLeftOut) {
  WriteIni("DESC", "RAKE", "1");
  WriteIni("DESC", "ONLY_NUMBER", "1");
  WriteSet("DESC", "DESC_LAYER", "*");
  Add(RouteLine("21", 10, CableTable("E@1x10", {CableRow("A")})));
  Add(RouteLine("22", 20, CableTable("E@1X10", {CableRow("C")})));
  Add(RouteLine("23", 30, CableTable("E@1x10", {CableRow("B")})));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  // The message box is a step of the script, so a run that does not show it fails. The result
  // stays 1 because the other two lines are still described.
  EXPECT_EQ(Describe({0x99, 0x21, 0x22, 0x23},
                     "messagebox OK \"The cable tables of these lines cannot be read, their markers giving no rows "
                     "and columns as <rows>x<columns>: they are not described: 22 \\\"E@1X10\\\".\"\n",
                     'E'),
            1);
  std::vector<std::string> texts;
  for (const TextSeen& text : Texts()) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Lines().size(), 5u) << "the leader, two ticks and a line under each row";
}

TEST_F(DescriptionTest, TheRowsOfOneLineCrossAtOneTick) {
  // Read as route lines: one line is a rake, not a single label.
  app_.m_commandMode = 5;
  WriteIni("DESC", "ONLY_NUMBER", "1");
  Add(RouteLine("21", 10, CableTable("E@2x10", {CableRow("A"), CableRow("B")})));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21}, "", 'E'), 1);
  EXPECT_EQ(Lines().size(), 2u) << "the leader and one tick";
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // Without RAKE the texts are joined into one, each put in front of those before it: A, then B in
  // front, gives "B, A".
  EXPECT_EQ(texts[0].text, "B, A");
}

TEST_F(DescriptionTest, AFixedLeaderHasTheLengthOfItsRows) {
  WriteIni("DESC", "USE_FIXED_LINE", "1");
  Add(RouteLine("21", 10, {"VPS0000-0001", "_DIM", "200"}));
  Add(RouteLine("22", 20, {"VPS0000-0001", "_DIM", "250"}));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22}), 1);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  const double h = 0.0025;
  // The 1 is the number of rows: (2.5 mm + 0.6 mm) x 1000 x 50 = 155, and the added 10 mm make
  // 500, together 655 units. The drawn guide line is only 100 long, so just its start and
  // direction are kept.
  const double length = 1000 * (h + 0.0006) * 50 * 1 + 10.0 * 0.001 * 1000 * 50;
  EXPECT_DOUBLE_EQ(lines[0].first.y, 0.0);
  EXPECT_NEAR(lines[0].second.y, length, 1e-9);
  EXPECT_DOUBLE_EQ(lines[0].second.x, 50.0);
}

TEST_F(DescriptionTest, ALeaderDrawnRightToLeftTurnsTheTextUpright) {
  // Vertical route lines crossed by a leader running to the left.
  Add(MakeChain({{0, "LWPOLYLINE"}, {5, "21"}, {100, "AcDbEntity"}, {8, "ROUTE"}, {100, "AcDbPolyline"}, {90, 2},
                 {70, 0}, {10, InfoPoint{50, -10}}, {10, InfoPoint{50, 10}}, {1001, "QOR_DATA"},
                 {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "200"}}));
  Add(MakeChain({{0, "LWPOLYLINE"}, {5, "22"}, {100, "AcDbEntity"}, {8, "ROUTE"}, {100, "AcDbPolyline"}, {90, 2},
                 {70, 0}, {10, InfoPoint{30, -10}}, {10, InfoPoint{30, 10}}, {1001, "QOR_DATA"},
                 {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "250"}}));
  Add(GuideLine("99", {100, 0}, {0, 0}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22}), 1);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // The remainder brings the angle into the range from -pi to pi, so a full turn of 2 pi counts as
  // 0.
  EXPECT_NEAR(std::remainder(texts[0].angle, 2 * std::numbers::pi), 0.0, 1e-9) << "π turned by π";
  EXPECT_EQ(texts[0].justification, 0) << "turned: left-justified";
  // The crossings in the order of their keys, from the leader's end: turned, each text after the one before.
  EXPECT_EQ(texts[0].text, "250, 200");
}

TEST_F(DescriptionTest, TheLabelTextOfARouteLineWithItsInsulation) {
  Add(RouteLine("21", 10, {"VPS0000-0001", "_DIM", "200", "_NUM_ISOL_THICKNESS", "30"}));
  Add(RouteLine("22", 20, {"VPS0000-0001", "_DIM", "250"}));
  Add(RouteLine("23", 30, {"VPS0000-0001", "_SIZE", "250"}));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22, 0x23}), 1);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "200, insulation 30 mm, 250") << "the line without the key is left out";
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(DescriptionTest, LinesWithoutDataTakeTheLinesOfTheChosenItemText) {
  app_.m_commandMode = 5;
  app_.m_itemText = "first\r\nsecond";
  WriteIni("DESC", "RAKE", "1");
  Add(RouteLine("21", 10, {}));
  Add(RouteLine("22", 20, {}));
  Add(RouteLine("23", 30, {}));
  Add(GuideLine("99", {50, 0}, {50, 100}));
  EXPECT_EQ(Describe({0x99, 0x21, 0x22, 0x23}), 1);
  std::vector<std::string> texts;
  for (const TextSeen& text : Texts()) texts.push_back(text.text);
  // Line k of the text for the k-th line in pick order; the third has none. Rows go from the leader's end.
  EXPECT_EQ(texts, (std::vector<std::string>{"second", "first"}));
  // A line with no data keeps its tick even without a text, unlike the line in the test above that
  // has data but no label under the key.
  EXPECT_EQ(Lines().size(), 1u + 3u + 2u) << "the leader, three ticks and two rows";
}

TEST_F(DescriptionTest, ATableTakesItsTextByTheMode) {
  const ResbufChain line =
      RouteLine("21", 0, CableTable("E@2x10", {CableRow("A", "3x1.5", "X"), CableRow("B", "3x2.5")}));
  const ResbufChain bare = RouteLine("22", 0, CableTable("E@2x10", {CableRow("", "3x1.5"), CableRow("", "3x2.5")}));
  // "|" separates table rows and "," the values in a row. Mode 0 takes material and dimension, 1
  // takes value 2, 2 takes value 2, material with dimension and value 6, while 3 and 7 take values
  // 2 and 6. An empty value 6 leaves its comma, as in "B,". With value 2 empty throughout, mode 2
  // falls back to the form of mode 0 and mode 3 gives nothing.
  const struct {
    const resbuf_16* line;
    int mode;
    const char* text;
  } rows[] = {
      {line.get(), 0, "Cu 3x1.5|Cu 3x2.5"},
      {line.get(), 1, "A|B"},
      {line.get(), 2, "A,Cu 3x1.5,X|B,Cu 3x2.5,"},
      {line.get(), 3, "A,X|B,"},
      {line.get(), 7, "A,X|B,"},
      {bare.get(), 2, "Cu 3x1.5|Cu 3x2.5"},
      {bare.get(), 3, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CableTableText(row.line, row.mode), row.text) << "mode " << row.mode;
  }
  const ResbufChain item = RouteLine("23", 0, {"VPS0000-0001", "_DIM", "200"});
  EXPECT_EQ(CableTableText(item.get(), 0), "") << "no table";
}

TEST(RakeTextTest, RowsAreTransposedAndCellsKeptOnce) {
  // The 2 is the number of rows: the six cells are read as a, b, c over 1, 2, 3, and each column
  // becomes one group, so a and 1 join as "a,1".
  EXPECT_EQ(TransposeRows("a|b|c|1|2|3", 2), "a,1|b,2|c,3");
  EXPECT_EQ(TransposeRows("a|b", 1), "a|b");
  // Cells are compared without regard to case, and the first spelling met is the one kept.
  EXPECT_EQ(UniqueCommaList("Cu,cu,Al,CU,Al"), "Cu,Al");
  EXPECT_EQ(UniqueCommaList(""), "");
}

// ---- The layer rule -------------------------------------------------------------------------------------------

TEST_F(DescriptionTest, TheLabelLayerRule) {
  control_->SetLayerKey("VZT", "VZT_POPIS");
  control_->SetLayerKey("WALLS", "WALL_TEXTS");
  const ResbufChain item = DuctItem("20", "A1");
  // Suffix and colour count only when the layer comes from the entity: the "stored layer" row sets
  // both and still expects an empty suffix and -1. With the entity's layer and no stored colour
  // the result is 4.
  const struct {
    const char* what;
    const char* fromEntity;
    const char* layer;
    const char* suffix;
    const char* colour;
    DescLayer expected;
  } rows[] = {
      {"the entity's layer through the keys", "1", nullptr, "_T", "3", {"VZT_POPIS", "_T", 3}},
      {"the entity's layer, default colour", "1", nullptr, nullptr, nullptr, {"VZT_POPIS", "", 4}},
      {"the stored layer", "0", "POPISY", "_T", "3", {"POPISY", "", -1}},
      {"the current layer", nullptr, "Aktu\xe1ln\xed", nullptr, nullptr, {"WALL_TEXTS", "", -1}},
      {"no layer stored", nullptr, nullptr, nullptr, nullptr, {"", "", -1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // All four settings are written for each row, so nothing carries over from the row before.
    WriteIni("DESC", "READLAYFROMENT", row.fromEntity);
    WriteIni("DESC", "LAYER", row.layer);
    WriteIni("TEXT_BEHIND", "HISTORY0", row.suffix);
    WriteIni("DESC", "TEXT_BEHIND_COLOR", row.colour);
    const DescLayer rule = DescLayerRule(item.get());
    EXPECT_EQ(rule.layer, row.expected.layer);
    EXPECT_EQ(rule.suffix, row.expected.suffix);
    EXPECT_EQ(rule.colour, row.expected.colour);
  }
}

// ---- The repeated description ---------------------------------------------------------------------------------

TEST_F(DescriptionTest, EachPassRunsTheCoreWithADatabaseOfItsOwn) {
  Add(DuctItem("20", "A1"));
  Add(DuctItem("21", "A2"));
  char letter[] = "V";
  char mode[] = "2";
  char* argv[] = {letter, mode};
  qor::win::ScriptedDriver driver;
  // Two full passes of a pick and two points, then a third pass cancelled at its first point,
  // which ends the loop with result 0 and two labels.
  ASSERT_TRUE(driver.AppendScript(
      "pick handles 20\npoint 0 0\npoint 10 0\npick handles 21\npoint 0 5\npoint 10 5\npick handles 20\n"
      "point cancel\n"));
  int result = 0;
  {
    qor::win::ScopedUiDriver scoped(driver);
    result = DescribeRepeatedly(2, argv);
  }
  EXPECT_EQ(result, 0) << driver.TranscriptText();
  EXPECT_TRUE(driver.RemainingSteps().empty()) << driver.TranscriptText();
  std::vector<std::string> texts;
  for (const TextSeen& text : Texts()) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A1-St-", "A2-St-"}));
  // The mode argument "2" leaves RAKE stored as 1; the next test shows that the setting is
  // untouched when no mode is given.
  EXPECT_EQ(ReadIni("DESC", "RAKE"), "1");
  EXPECT_EQ(Erasures(), 0u) << "the guide lines were only shown";
}

TEST_F(DescriptionTest, ARefusedReadEndsTheRepeatedDescription) {
  // The line carries no item data, so the read is refused after both points were given. The box is
  // shown and the loop ends with -1 instead of asking for another item.
  Add(RouteLine("21", 10, {}));
  char letter[] = "V";
  char* argv[] = {letter};
  qor::win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("pick handles 21\npoint 0 0\npoint 10 0\nmessagebox OK\n"));
  int result = 0;
  {
    qor::win::ScopedUiDriver scoped(driver);
    result = DescribeRepeatedly(1, argv);
  }
  EXPECT_EQ(result, -1) << driver.TranscriptText();
  EXPECT_TRUE(driver.RemainingSteps().empty()) << driver.TranscriptText();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(ReadIni("DESC", "RAKE"), "<none>") << "without a mode the setting stays";
}

// ---- The description record and the label on a shelf ---------------------------------------------------------

TEST(DescRecordTest, TablesAreSkippedOnlyForElectricMarkers) {
  // The marker announces 2 x 3 = 6 strings, a to f, which are stepped over; the name and value
  // pairs start at _LABEL.
  const ResbufChain electric =
      MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "E@2x3"}, {1000, "a"}, {1000, "b"}, {1000, "c"},
                 {1000, "d"}, {1000, "e"}, {1000, "f"}, {1000, "_LABEL"}, {1000, "L1"}});
  const ResbufChain other = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "T@2x3"}, {1000, "a"}, {1000, "b"},
                                       {1000, "_LABEL"}, {1000, "L2"}});
  DescRecord record;
  ASSERT_TRUE(record.Read(electric.get()));
  std::string value;
  EXPECT_TRUE(record.KeyValue("_LABEL", value));
  EXPECT_EQ(value, "L1");
  EXPECT_FALSE(record.KeyValue("a", value)) << "table strings are no pairs";
  EXPECT_FALSE(record.KeyValue("_label", value)) << "names match exactly";
  ASSERT_TRUE(record.Read(other.get()));
  // Here the marker does not start with E, so it is taken as the item ID and the strings after it
  // are read as pairs at once, which makes "a" a name with the value "b".
  EXPECT_EQ(record.ItemId(), "T@2x3");
  EXPECT_TRUE(record.KeyValue("a", value));
  EXPECT_EQ(value, "b");
  EXPECT_FALSE(record.IsPolyline());
  const ResbufChain bare = MakeChain({{0, "LWPOLYLINE"}});
  // The record is read again without data: the call fails and the earlier data is gone, but the
  // entity type is still taken over.
  EXPECT_FALSE(record.Read(bare.get()));
  EXPECT_FALSE(record.HasData());
  EXPECT_TRUE(record.IsPolyline());
}

TEST_F(DescriptionTest, APluvekCountOfThreeAnswersTheRestEmpty) {
  WriteIni("DESC", "MASK_VZDUCH", "#R0/#R2/#R3/#R9");
  // The 1070 group says three although four strings follow, so "r3" must not be read.
  const ResbufChain item = MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "VPH0000-0005"}, {1001, "_PLUVEK"},
                                      {1070, 3}, {1000, "r0"}, {1000, "r1"}, {1000, "r2"}, {1000, "r3"}});
  DescRecord record;
  ASSERT_TRUE(record.Read(item.get()));
  // Starting from "x" shows that the call really writes an empty answer instead of leaving the
  // variable alone.
  std::string value = "x";
  EXPECT_TRUE(record.PluvekString(3, value));
  EXPECT_EQ(value, "") << "only three strings are read";
  EXPECT_TRUE(record.PluvekString(11, value));
  // Index 11 is the last that answers, even if only with an empty string; 12 is refused.
  EXPECT_FALSE(record.PluvekString(12, value));
  // "#R3" and "#R9" give nothing, but the slashes between them are plain mask text and stay:
  // "r0/r2//".
  EXPECT_EQ(BuildRecordDescText(record), "r0/r2//");
}

// Adds the shelf command to the fixture. The user's leader is a polyline of three points: its
// start, the bend where the shelf begins, and the shelf's end. It has to be picked before the item
// and is the drawing's last entity.
class ShelfTest : public DescriptionTest {
 protected:
  // The leader polyline through the points.
  static ResbufChain Leader(const char* handle, std::vector<InfoPoint> points) {
    // Group 90 must state the number of vertices, so it is taken from the list whose points are
    // appended below.
    ResbufChain chain = MakeChain({{0, "LWPOLYLINE"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"},
                                   {100, "AcDbPolyline"}, {90, static_cast<int>(points.size())}, {70, 0}});
    resbuf_16* tail = ResbufChainEnd(chain.get());
    for (const InfoPoint& point : points) {
      tail->next = ResbufNewPoint(10, point);
      tail = tail->next;
    }
    return chain;
  }
  int OnShelf(const std::vector<qor::host::Handle>& pick, const std::string& script = "") {
    EXPECT_TRUE(control_->SetPick(pick, PickUse::Bracketed));
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    int result = 0;
    {
      qor::win::ScopedUiDriver scoped(driver);
      // No database is passed here, unlike RunDescription; units and scale are the same 1000 and
      // 50, so heights convert alike.
      result = DescribeOnShelf(nullptr, 1000, 50.0);
    }
    transcript_ = driver.TranscriptText();
    EXPECT_TRUE(driver.RemainingSteps().empty()) << transcript_;
    EXPECT_TRUE(driver.Errors().empty()) << transcript_;
    control_->EndCommand();
    return result;
  }
};

TEST_F(ShelfTest, ThreeLinesStandAboveAShelfRunningLeft) {
  // Two backslashes make three lines: the label, the material and a literal "x".
  WriteIni("DESC", "MASK_VZDUCH", "#2\\#1\\x");
  WriteIni("DESC", "HEIGHT", "2");
  Add(DuctItem("20", "A1"));
  Add(Leader("99", {{0, 0}, {5, 5}, {0, 5}}));
  EXPECT_EQ(OnShelf({0x99, 0x20}), 1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The leader comes out as two separate lines; the second is the shelf, running left from the
  // bend at x 5 to x 0.
  EXPECT_DOUBLE_EQ(lines[1].first.x, 5.0);
  EXPECT_DOUBLE_EQ(lines[1].second.x, 0.0);
  const std::vector<TextSeen> texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  const double h = 0.002 * 1000 * 50;
  // The gap is a third of the height. With 2 mm, h = 100 and the gap = 33.333, so a step from line
  // to line is 133.333.
  const double gap = 1000 * (0.002 / 3) * 50;
  EXPECT_EQ(texts[0].text, "A1");
  EXPECT_EQ(texts[2].text, "x");
  for (const TextSeen& text : texts) {
    EXPECT_EQ(text.justification, 2);
    EXPECT_NEAR(text.point.x, 5.0, 1e-9);
    EXPECT_NEAR(std::remainder(text.angle, 2 * std::numbers::pi), 0.0, 1e-9);
  }
  // The first text stands highest: 5 + 2 x 133.333 + 33.333 = 305; the last is one gap above the
  // shelf, at 38.333.
  EXPECT_NEAR(texts[0].point.y, 5 + 2 * (h + gap) + gap, 1e-9);
  EXPECT_NEAR(texts[2].point.y, 5 + gap, 1e-9);
  EXPECT_EQ(control_->drawing().FindEntity(0x99), nullptr) << "the user's leader is erased";
}

// A shelf label reads from the bottom or from the right of the sheet, whichever way its shelf runs: its text's angle
// lies in (-90, 90] degrees; a shelf running left or straight down has it turned over, right-aligned at its start.
TEST_F(ShelfTest, TheLabelReadsFromTheBottomOrFromTheRight) {
  WriteIni("DESC", "MASK_VZDUCH", "#2");
  // The last two rows worked through: (5, 5) to (8, 1) runs at -53.13 degrees, within the range,
  // and stays. (5, 5) to (2, 1) runs at -126.87 degrees, so it is turned by 180 to 53.13 and
  // right-justified.
  const struct {
    const char* what;
    InfoPoint end;  // of the shelf, from (5, 5)
    double degrees;
    int justification;
  } rows[] = {
      {"right", {10, 5}, 0, 0},          {"left", {0, 5}, 0, 2},          {"straight up", {5, 10}, 90, 0},
      {"straight down", {5, 0}, 90, 2},  {"down to the right", {8, 1}, std::atan2(-4, 3) * 180 / std::numbers::pi, 0},
      {"down to the left", {2, 1}, std::atan2(4, 3) * 180 / std::numbers::pi, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Handles 20 and 99 are used again in each row, so each starts with an empty drawing and sets
    // the current layer anew.
    control_->ResetDrawing(qor::host::Drawing());
    control_->drawing().SetCurrentLayer("WALLS");
    Add(DuctItem("20", "A1"));
    Add(Leader("99", {{0, 0}, {5, 5}, row.end}));
    EXPECT_EQ(OnShelf({0x99, 0x20}), 1);
    const std::vector<TextSeen> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(std::remainder(texts[0].angle - row.degrees * std::numbers::pi / 180, 2 * std::numbers::pi), 0.0,
                1e-9);
    EXPECT_EQ(texts[0].justification, row.justification);
  }
}

TEST_F(ShelfTest, ATrailingBackslashIsDropped) {
  WriteIni("DESC", "MASK_VZDUCH", "#2\\");
  Add(DuctItem("20", "A1"));
  Add(Leader("99", {{0, 0}, {5, 5}, {10, 5}}));
  EXPECT_EQ(OnShelf({0x99, 0x20}), 1);
  const std::vector<TextSeen> texts = Texts();
  // The backslash at the end of the mask would otherwise start a second, empty line and lift "A1"
  // by one step.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "A1");
  EXPECT_EQ(texts[0].justification, 0) << "a shelf running right";
}

TEST_F(ShelfTest, WrongPicksAreRefusedAndOnlyTheUsersLeaderErased) {
  Add(DuctItem("20", "A1"));
  Add(DuctItem("21", "A2"));
  Add(Leader("99", {{0, 0}, {5, 5}, {10, 5}}));
  // The script gives only the beginning of the message, which is enough to match the box.
  EXPECT_EQ(OnShelf({0x20, 0x99}, "messagebox OK \"No leader was picked before the item\"\n"), -1)
      << "the item before its leader";
  EXPECT_EQ(Erasures(), 1u);
  // The transcript is cleared between the cases so that each count covers one run; each case that
  // needs a leader adds a new one, as the last was erased.
  control_->ClearTranscript();
  Add(Leader("98", {{0, 0}, {5, 5}, {10, 5}}));
  // Two items after the leader are refused as well, and the leader is still erased.
  EXPECT_EQ(OnShelf({0x98, 0x20, 0x21}, "messagebox OK \"There is no command for this item.\"\n"), -1);
  EXPECT_EQ(Erasures(), 1u);
  control_->ClearTranscript();
  // The count before the run proves that with no leader in the pick nothing is removed or added.
  const std::size_t entities = control_->drawing().entities().size();
  EXPECT_EQ(OnShelf({0x20}, "messagebox OK \"No leader was picked before the item\"\n"), -1);
  EXPECT_EQ(Erasures(), 0u) << "no leader picked: the drawing's last entity stays";
  EXPECT_EQ(control_->drawing().entities().size(), entities);
  EXPECT_TRUE(Texts().empty());
  control_->ClearTranscript();
  Add(Leader("97", {{0, 0}, {5, 5}, {10, 5}}));
  EXPECT_EQ(OnShelf({0x97}, "messagebox OK \"No item to describe was picked\"\n"), -1) << "the leader alone";
  EXPECT_EQ(Erasures(), 1u) << "the user's leader goes";
  EXPECT_TRUE(Texts().empty());
}

// An item whose table marker cannot be read has no values to describe: told by its handle and marker, nothing
// written, the user's leader erased.
TEST_F(ShelfTest, AnItemWhoseTableCannotBeReadIsTold) {
  // The marker ends in the letter O, not a zero, so it gives no number of columns.
  Add(RouteLine("20", 10, CableTable("E@1x1O", {CableRow("A")})));
  Add(Leader("99", {{0, 0}, {5, 5}, {10, 5}}));
  EXPECT_EQ(OnShelf({0x99, 0x20},
                    "messagebox OK \"The cable tables of these lines cannot be read, their markers giving no rows and "
                    "columns as <rows>x<columns>: they are not described: 20 \\\"E@1x1O\\\".\"\n"),
            -1);
  // With a single item nothing else is left to describe, so the result is -1, where a rake with
  // other readable lines still returns 1.
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Erasures(), 1u);
}

TEST_F(ShelfTest, CancellingTheDialogWritesNothingAfterTheErase) {
  WriteIni("DESC", "DIALOG", "1");
  Add(DuctItem("20", "A1"));
  Add(Leader("99", {{0, 0}, {5, 5}, {10, 5}}));
  // Cancelling gives 1 here, while the single label returns 0 on cancel. The leader is already
  // erased by then and is not brought back.
  EXPECT_EQ(OnShelf({0x99, 0x20}, "dialog 1004\nclick IDCANCEL\n"), 1);
  EXPECT_EQ(control_->drawing().FindEntity(0x99), nullptr);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
