// Height marks: the levels written along the guide line, from the item's level and size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_fixture.h"
#include "fake_host.h"
#include "host_api/resbuf_chain.h"
#include "info/height_marks.h"
#include "info/heights_dialog.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "mfc/module_state.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace {

using info_test::FakeHost;
using info_test::MakeChain;

// Builds a picked item with one connection of the given size; a null level leaves the "_ZLEVEL"
// pair out altogether. With "150" the stored text is "1\n150\n0\n0\nA".
ResbufChain Item(const char* size, const char* level) {
  const std::string pts = std::string("1\n") + size + "\n0\n0\nA";
  ResbufChain chain = MakeChain({{0, "INSERT"}, {5, "3A"}, {10, InfoPoint{0, 0, 0}}, {1001, "QOR_DATA"},
                                 {1000, "V010000-0001"}, {1000, "_PTS"}, {1000, pts.c_str()}});
  resbuf_16* tail = ResbufChainEnd(chain.get());
  if (level != nullptr) {
    // Item data are pairs of 1000 strings, the key followed by its value, so the tail moves on by
    // two nodes.
    tail->next = ResbufNewString(1000, "_ZLEVEL");
    tail->next->next = ResbufNewString(1000, level);
    tail = tail->next->next;
  }
  // A 1001 node opens the data of another application. The level has to be linked in before it, or
  // it would no longer belong to QOR_DATA.
  tail->next = ResbufNewString(1001, "QOR_INSPT");
  // The count of connections, then two points for each: its position and a point one unit further
  // in the direction it faces, here along +x.
  tail->next->next = ResbufNewInt(1070, 1);
  tail->next->next->next = ResbufNewPoint(1010, {0, 0, 0});
  tail->next->next->next->next = ResbufNewPoint(1010, {1, 0, 0});
  return chain;
}

// Runs the commands directly in the test process, so the fixture itself binds the host functions
// and supplies the resources. Members are built before the constructor's body and destroyed after
// the destructor's, so the fake host is registered for both the binding and the release.
class HeightMarkTest : public ::testing::Test {
 protected:
  HeightMarkTest() {
    FakeHost::profile = profile_.path() + "/";
    theModuleContext.BindHostFunctions();
    resources_ = LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str());
    // The resource handle outlives the fixture, so the one found here is kept for the destructor
    // to put back.
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
  }
  ~HeightMarkTest() override {
    // Put back before the library is freed, so the current handle never refers to an unloaded
    // module.
    AfxSetResourceHandle(previous_);
    FreeLibrary(resources_);
    theModuleContext.Release();
    // The module context is shared by all tests in the process, and the commands are called with
    // other units, such as 1000.
    theModuleContext.units = 1;
    theModuleContext.scale = 50.0;
  }
  // The texts written, each line of them.
  static std::vector<std::string> Written() {
    std::vector<std::string> texts;
    for (const ResbufChain& chain : FakeHost::written) {
      // Entities without a code 1 text are skipped, so the list can be shorter than written.
      if (const resbuf_16* text = ResbufFindCode(chain.get(), 1)) texts.push_back(text->value.text);
    }
    return texts;
  }

  qor::test::ScopedProfileFolder profile_;
  FakeHost host_{"VELMORLT.EXE"};
  qor::win::ScriptedDriver driver_;
  // Declared after driver_, which it refers to, and so destroyed before it.
  qor::win::ScopedUiDriver scoped_{driver_};

 private:
  HMODULE resources_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

// The level is the axis, and half the vertical size gives the top and bottom: 150 mm at 2.5 m is
// 2.5 + 0.075 = 2.575 and 2.425. A single dimension takes its lines from ZLEVEL_ONE_DIM, so
// ZLEVEL=7 has no effect in the first row, while a size with "/" takes them from ZLEVEL. The value
// 4 gives the axis alone and 7 all three lines. The level may be written with a comma.
TEST_F(HeightMarkTest, LevelsFromTheItemsSizeAndTheChosenLines) {
  struct Row {
    const char* what;
    const char* settings;
    const char* size;
    const char* level;
    std::vector<std::string> lines;
  } rows[] = {
      {"round, default lines: top and bottom", "[DESC]\nZLEVEL=7\n", "150", "2,5",
       {"2.575 top", "2.425 bottom"}},
      {"rectangular: the height and the key ZLEVEL", "[DESC]\nZLEVEL_ONE_DIM=1\nZLEVEL=7\n", "400/200", "2.5",
       {"2.600 top", "2.500 axis", "2.400 bottom"}},
      {"round with the axis only", "[DESC]\nZLEVEL_ONE_DIM=4\n", "150", "2.5", {"2.500 axis"}},
      {"no level: 0", "", "400.0/200.0", nullptr, {"0.100 top", "-0.100 bottom"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    profile_.folder().Write("DAT/QOR.INI", row.settings);
    FakeHost::pick.clear();
    FakeHost::written.clear();
    FakeHost::sent.clear();
    // The guide line runs from x 0 to x 4, which puts the mark at x 2. It is picked before the
    // item here.
    FakeHost::pick.push_back(MakeChain({{0, "LINE"}, {10, InfoPoint{0, 10, 0}}, {11, InfoPoint{4, 10, 0}}}));
    FakeHost::pick.push_back(Item(row.size, row.level));
    EXPECT_EQ(WriteHeightMark(nullptr, 1000, 50), 0);
    EXPECT_EQ(Written(), row.lines);
    EXPECT_EQ(FakeHost::sent, std::vector<std::string>{"erase"}) << "the guide line goes";
    ASSERT_FALSE(FakeHost::written.empty());
    const resbuf_16* at = ResbufFindCode(FakeHost::written[0].get(), 10);
    EXPECT_DOUBLE_EQ(at->value.point[0], 2.0) << "at the guide line's middle";
    // This 2.5 is the text height in millimetres on paper, not the level: 0.0025 m at 1000 units
    // per metre and a scale of 1:50 is 125 units.
    EXPECT_DOUBLE_EQ(ResbufFindCode(FakeHost::written[0].get(), 40)->value.real, 2.5 * 0.001 * 1000 * 50);
    // No row sets LAYER, so this is the default layer.
    EXPECT_STREQ(ResbufFindCode(FakeHost::written[0].get(), 8)->value.text, "POP1");
  }
}

// The vertical size is the number after "/" of the connection's size, read whole: "400/250" at a level of 2.5 is
// 0.25 m high, top 2.5 + 0.125 = 2.625, bottom 2.375. A size that is no number above 0 ("400/25O" is not 25 mm,
// "abc" not 0, "-250" no mark upside down) is none, as for an item without a size (top and bottom at the level), and
// the user is told which value of which item it was.
TEST_F(HeightMarkTest, AConnectionSizeThatIsNoNumberAboveZeroIsToldNotRead) {
  struct Row {
    const char* size;
    std::vector<std::string> lines;
    const char* told;  // null: nothing told
  } rows[] = {
      {"400/250", {"2.625 top", "2.375 bottom"}, nullptr},
      {"400/25O", {"2.500 top", "2.500 bottom"}, "V010000-0001 _PTS \"400/25O\""},
      {"abc", {"2.500 top", "2.500 bottom"}, "V010000-0001 _PTS \"abc\""},
      {"400/-250", {"2.500 top", "2.500 bottom"}, "V010000-0001 _PTS \"400/-250\""},
  };
  // Both keys ask for top and bottom, so "abc", which has no "/", expects the same lines as the
  // sizes that have one.
  profile_.folder().Write("DAT/QOR.INI", "[DESC]\nZLEVEL=3\nZLEVEL_ONE_DIM=3\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    FakeHost::pick.clear();
    FakeHost::written.clear();
    FakeHost::sent.clear();
    FakeHost::pick.push_back(MakeChain({{0, "LINE"}, {10, InfoPoint{0, 10, 0}}, {11, InfoPoint{4, 10, 0}}}));
    FakeHost::pick.push_back(Item(row.size, "2.5"));
    // The driver keeps its message boxes from row to row, so each run is judged by how many it
    // adds.
    const std::size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(WriteHeightMark(nullptr, 1000, 50), 0);
    EXPECT_EQ(Written(), row.lines);
    if (row.told == nullptr) {
      EXPECT_EQ(driver_.MessageBoxes().size(), boxes);
    } else {
      ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(driver_.MessageBoxes().back().text,
                std::string("Item data that is no number a drawing can use is read as missing, its default taken: ") +
                    row.told + ".");
    }
  }
}

// The mark's layer is the setting [DESC] LAYER whole: a name of 40 characters is not cut to 30 (a new layer the
// user never named); one the drawing format does not allow is told and the default POP1 taken.
TEST_F(HeightMarkTest, TheLayerSettingIsTakenWholeOrTold) {
  const std::string longName(40, 'L');
  struct Row {
    std::string stored;
    std::string layer;
    bool told;
  } rows[] = {{longName, longName, false}, {"VZT*POPIS", "POP1", true}, {"", "POP1", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    profile_.folder().Write("DAT/QOR.INI", "[DESC]\nLAYER=" + row.stored + "\n");
    FakeHost::pick.clear();
    FakeHost::written.clear();
    FakeHost::pick.push_back(MakeChain({{0, "LINE"}, {10, InfoPoint{0, 10, 0}}, {11, InfoPoint{4, 10, 0}}}));
    FakeHost::pick.push_back(Item("400/250", "2.5"));
    const std::size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(WriteHeightMark(nullptr, 1000, 50), 0);
    ASSERT_FALSE(FakeHost::written.empty());
    EXPECT_EQ(std::string(ResbufFindCode(FakeHost::written[0].get(), 8)->value.text), row.layer);
    // Checked before the text below, so that the last box is known to come from this run.
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + (row.told ? 1 : 0));
    if (row.told) {
      EXPECT_NE(driver_.MessageBoxes().back().text.find("LAYER=VZT*POPIS [DESC] QOR.INI is not a layer"),
                std::string::npos)
          << driver_.MessageBoxes().back().text;
    }
  }
}

// A refused command leaves the drawing as it was: nothing written, and the drawing's last entity not erased (without
// a guide line among the picks it is someone else's, the user's route line).
TEST_F(HeightMarkTest, RefusalsLeaveTheDrawingAsItWas) {
  // The items and the guide line are counted separately: two items have a message of their own,
  // and the other rows share one. The foreign pick is a polyline with item data, added to a
  // selection that would otherwise be accepted.
  struct Row {
    const char* what;
    bool guideLine;
    int items;
    bool foreign;
    const char* message;
  } rows[] = {
      {"no item", true, 0, false, "Select one item and the guide line only."},
      {"two items", true, 2, false, "Select one item only."},
      {"a route line among them", true, 1, true, "Select one item and the guide line only."},
      {"an item without a guide line", false, 1, false, "Select one item and the guide line only."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeHost::pick.clear();
    FakeHost::sent.clear();
    if (row.guideLine) FakeHost::pick.push_back(MakeChain({{0, "LINE"}, {10, InfoPoint{0, 10, 0}}, {11, InfoPoint{4, 10, 0}}}));
    for (int i = 0; i < row.items; ++i) FakeHost::pick.push_back(Item("150", "1"));
    if (row.foreign) {
      FakeHost::pick.push_back(MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, "V010000-0002"}}));
    }
    // The command returns 0 for a refusal as well as for a mark, so the message and the empty
    // record of sent texts are what tell them apart.
    EXPECT_EQ(WriteHeightMark(nullptr, 1, 50), 0);
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    EXPECT_EQ(driver_.MessageBoxes().back().text, row.message);
    EXPECT_TRUE(FakeHost::sent.empty()) << "nothing erased";
  }
  // The record of written entities is not cleared between rows, so this one check covers every
  // refusal above.
  EXPECT_TRUE(FakeHost::written.empty());
}

// What the heights dialog shows, taken by the script step "heights": the three edits (top, axis, bottom), the
// remove button's state and the top edit's selection.
std::vector<std::string> shown;

// The step handler is a plain function without access to the fixture, so it hands its findings
// over in shown, which the test empties before each script.
bool TakeHeights(const qor::win::ScriptStep&, HWND target, std::string*) {
  char text[64];
  // The ids are not in numeric order: 2007 is the axis, read between the top and the bottom.
  for (int id : {2005, 2007, 2006}) {
    GetDlgItemTextA(target, id, text, sizeof text);
    shown.push_back(text);
  }
  shown.push_back(IsWindowEnabled(GetDlgItem(target, 3013)) ? "remove on" : "remove off");
  DWORD from = 0, to = 0;
  // EM_GETSEL writes the start and end through the two pointers. Equal values mean a caret without
  // a selection, as in "selected 4-4" behind the text "3.00".
  SendMessageA(GetDlgItem(target, 2005), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  shown.push_back("selected " + std::to_string(from) + "-" + std::to_string(to));
  return true;
}

TEST_F(HeightMarkTest, TheHeightsDialogCouplesTheLevelsThroughTheSize) {
  // Registered before any script is appended, since the scripts use "heights" as a step.
  qor::win::RegisterUiStepKind("heights", qor::win::UiStepKind{0, 0, TakeHeights});
  // The item is 200 mm high, so the top and bottom lie 0.10 from the axis. A top of 3.00 gives the
  // axis 2.90 and the bottom 2.80; a bottom of 1,5 gives 1.60 and 1.70, and the typed edit keeps
  // its comma. The axis is what gets stored, with four decimals. Button 3013 writes the item and
  // ends the dialog without IDOK, so that row takes no heights and expects shown to be empty.
  struct Row {
    const char* what;
    const char* level;  // null: the item has none
    const char* script;
    std::vector<std::string> shown;
    const char* written;  // the written item's "_ZLEVEL"; null: none written, "-": written without it
  } rows[] = {
      {"the top typed", "1", "dialog 1023\nset 2005 3.00\nheights\nclick IDOK\n",
       {"3.00", "2.90", "2.80", "remove on", "selected 4-4"}, "2.9000"},
      {"the bottom typed", "1", "dialog 1023\nset 2006 1,5\nheights\nclick IDOK\n",
       {"1.70", "1.60", "1,5", "remove on", "selected 0-0"}, "1.6000"},
      {"removed", "1", "dialog 1023\nclick 3013\n", {}, "-"},
      {"no level yet: remove is off", nullptr, "dialog 1023\nheights\nclick IDCANCEL\n",
       {"0.10", "0.00", "-0.10", "remove off", "selected 0-4"}, nullptr},
      {"Enter selects the edit's text and keeps the dialog", "1",
       "dialog 1023\nset 2005 3.00\nkey 2005 ENTER\nheights\nclick IDCANCEL\n",
       {"3.00", "2.90", "2.80", "remove on", "selected 0-4"}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeHost::pick.clear();
    FakeHost::written.clear();
    FakeHost::pick.push_back(MakeChain({{0, "LINE"}, {5, "10"}}));
    FakeHost::pick.push_back(Item("400/200", row.level));
    shown.clear();
    // Each row has a driver of its own in place of the fixture's, so the errors and the transcript
    // belong to that row's script alone.
    qor::win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(row.script));
    qor::win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(EditItemHeights(nullptr), 0);
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    EXPECT_EQ(shown, row.shown);
    if (row.written == nullptr) {
      EXPECT_TRUE(FakeHost::written.empty());
      continue;
    }
    // The guide line is written back along with the item and comes first, as in the pick, which
    // puts the item at index 1.
    ASSERT_EQ(FakeHost::written.size(), 2u) << "the line and the item";
    std::string level;
    const int found = ItemDataGetValue(FakeHost::written[1].get(), "_ZLEVEL", level);
    if (std::string(row.written) == "-") {
      // A removed level means the key is gone, not that its value is empty or zero.
      EXPECT_EQ(found, 0);
    } else {
      EXPECT_EQ(level, row.written);
    }
  }
}

}  // namespace
