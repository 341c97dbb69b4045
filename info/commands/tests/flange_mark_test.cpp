// Flange marks: the connection's size across the item's axis, at the connection or beside it on a leader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "fake_host.h"
#include "host_api/resbuf_chain.h"
#include "info/flange_mark.h"
#include "info/module_context.h"
#include "mfc/module_state.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/ui_script.h"

namespace {

using info_test::FakeHost;
using info_test::MakeChain;

// A duct from (0, 0) to (1000, 0): connection A at its start looking along -x, B at its end.
ResbufChain Duct(const char* pts) {
  return MakeChain({{0, "INSERT"}, {5, "3A"}, {10, InfoPoint{0, 0, 0}}, {1001, "QOR_DATA"}, {1000, "V010000-0001"},
                    {1000, "_PTS"}, {1000, pts}, {1001, "QOR_INSPT"}, {1070, 2}, {1010, InfoPoint{0, 0, 0}},
                    {1010, InfoPoint{-1, 0, 0}}, {1010, InfoPoint{1000, 0, 0}}, {1010, InfoPoint{1001, 0, 0}}});
}
constexpr char kSizes[] = "2\n400.0/200\n0\n0\nA\n400/200\n0\n0\nB";

ResbufChain GuideLine(InfoPoint start, InfoPoint end) { return MakeChain({{0, "LINE"}, {10, start}, {11, end}}); }

class FlangeMarkCommandTest : public ::testing::Test {
 protected:
  FlangeMarkCommandTest() {
    FakeHost::profile = profile_.path() + "/";
    profile_.folder().Write("DAT/QOR.INI", "[DESC]\nLAYER=POP1\nFLANGE_DIST=2.0\n");
    theModuleContext.BindHostFunctions();
    resources_ = LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str());
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
  }
  ~FlangeMarkCommandTest() override {
    AfxSetResourceHandle(previous_);
    FreeLibrary(resources_);
    theModuleContext.Release();
    theModuleContext.units = 1;
    theModuleContext.scale = 50.0;
  }
  static InfoPoint At(const resbuf_16* chain, int code) {
    const resbuf_16* node = ResbufFindCode(chain, code);
    return node != nullptr ? InfoPoint{node->value.point[0], node->value.point[1], node->value.point[2]}
                           : InfoPoint{-1e9, -1e9, -1e9};
  }

  qor::test::ScopedProfileFolder profile_;
  FakeHost host_{"VELMORLT.EXE"};
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};

 private:
  HMODULE resources_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

TEST_F(FlangeMarkCommandTest, AGuideLineEndingOnTheAxisMarksTheConnectionItself) {
  FakeHost::pick.push_back(Duct(kSizes));
  FakeHost::pick.push_back(GuideLine({10, 5, 0}, {-50, 0, 0}));
  // Units of 0 or below draw nothing: refused before anything is read, never taken as millimetres.
  for (int units : {0, -1000}) {
    EXPECT_EQ(WriteFlangeMark(nullptr, units, 50, "VZT_POPIS"), -1) << units;
    EXPECT_TRUE(FakeHost::sent.empty());
    EXPECT_TRUE(FakeHost::written.empty());
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    EXPECT_NE(driver_.MessageBoxes().back().text.find("The drawing's units per metre are " + std::to_string(units) +
                                                       ": every length is drawn in them"),
              std::string::npos)
        << driver_.MessageBoxes().back().text;
  }
  EXPECT_EQ(WriteFlangeMark(nullptr, 1000, 50, "VZT_POPIS"), 0);
  EXPECT_EQ(FakeHost::sent, std::vector<std::string>{"erase"});
  ASSERT_EQ(FakeHost::written.size(), 2u) << "two lines of text, no leader";
  const resbuf_16* first = FakeHost::written[0].get();
  EXPECT_STREQ(ResbufEntityType(first), "TEXT");
  EXPECT_STREQ(ResbufFindCode(first, 1)->value.text, "400");
  EXPECT_STREQ(ResbufFindCode(FakeHost::written[1].get(), 1)->value.text, "200");
  EXPECT_STREQ(ResbufFindCode(first, 8)->value.text, "VZT_POPIS") << "the shipped layer gives way to the argument";
  // Across the axis, read upright (90 degrees), half the spacing beside the connection.
  EXPECT_NEAR(ResbufFindCode(first, 50)->value.real, std::acos(-1.0) / 2, 1e-12);
  EXPECT_NEAR(At(first, 10).x, -25.0, 1e-9);
  EXPECT_NEAR(At(first, 10).y, 0.0, 1e-9);
}

TEST_F(FlangeMarkCommandTest, AGuideLineOffTheAxisMovesTheMarkOutOnALeader) {
  FakeHost::pick.push_back(Duct(kSizes));
  FakeHost::pick.push_back(GuideLine({10, 5, 0}, {-50, 300, 0}));
  EXPECT_EQ(WriteFlangeMark(nullptr, 1000, 50, nullptr), 0);
  ASSERT_EQ(FakeHost::written.size(), 3u);
  const resbuf_16* leader = FakeHost::written[0].get();
  EXPECT_STREQ(ResbufEntityType(leader), "LINE");
  EXPECT_EQ(ResbufFindCode(leader, 62), nullptr) << "colour by layer";
  // Three characters of 125 units, moved out by FLANGE_DIST 2 mm at 1:50 (100 units).
  EXPECT_NEAR(At(leader, 10).y, 475.0, 1e-9);
  EXPECT_NEAR(At(leader, 11).y, 100.0, 1e-9);
  EXPECT_NEAR(At(leader, 10).x, 0.0, 1e-9);
  const resbuf_16* text = FakeHost::written[1].get();
  EXPECT_STREQ(ResbufFindCode(text, 8)->value.text, "POP1");
  EXPECT_NEAR(At(text, 10).x, -25.0, 1e-9);
  EXPECT_NEAR(At(text, 10).y, 287.5, 1e-9);
}

// A flange distance no command can use, left by an older settings window, gives the default 0.0: the leader runs
// from the face (y 0) out over the three characters of 125 units (y 375), the text at its middle (y 187.5).
TEST_F(FlangeMarkCommandTest, AFlangeDistanceNoCommandCanUseGivesTheDefault) {
  for (const std::string& stored :
       std::vector<std::string>{"inf", "-inf", "nan", "1e400", std::string(400, '9'), "abc"}) {
    SCOPED_TRACE(stored.substr(0, 10));
    profile_.folder().Write("DAT/QOR.INI", "[DESC]\nLAYER=POP1\nFLANGE_DIST=" + stored + "\n");
    FakeHost::pick.clear();
    FakeHost::written.clear();
    FakeHost::writtenBinary.clear();
    FakeHost::pick.push_back(Duct(kSizes));
    FakeHost::pick.push_back(GuideLine({10, 5, 0}, {-50, 300, 0}));
    EXPECT_EQ(WriteFlangeMark(nullptr, 1000, 50, nullptr), 0);
    ASSERT_EQ(FakeHost::written.size(), 3u);
    EXPECT_NEAR(At(FakeHost::written[0].get(), 10).y, 375.0, 1e-9);
    EXPECT_NEAR(At(FakeHost::written[0].get(), 11).y, 0.0, 1e-9);
    EXPECT_NEAR(At(FakeHost::written[1].get(), 10).y, 187.5, 1e-9);
  }
}

// A refused command leaves the drawing as it was: nothing written, and the drawing's last entity not erased (without
// a guide line among the picks it is someone else's).
TEST_F(FlangeMarkCommandTest, RefusalsLeaveTheDrawingAsItWas) {
  struct Row {
    const char* what;
    std::vector<const char*> picks;  // "duct", "bare duct" (no sizes), "line"
    int result;
    const char* message;
  } rows[] = {
      {"no connection with a size", {"bare duct", "line"}, 0, "The item has no connection with a size."},
      {"two items", {"duct", "duct", "line"}, -1, "Select one item only."},
      {"no item", {"line"}, -1, "No item to mark was picked: select one item, then the guide line."},
      {"an item without a guide line", {"duct"}, -1, "Select one item and the guide line only."},
      {"the guide line not last", {"line", "duct"}, -1, "Select one item and the guide line only."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeHost::pick.clear();
    FakeHost::sent.clear();
    for (const std::string pick : row.picks) {
      FakeHost::pick.push_back(pick == "line"   ? GuideLine({10, 5, 0}, {-50, 0, 0})
                               : pick == "duct" ? Duct(kSizes)
                                                : Duct("0"));
    }
    EXPECT_EQ(WriteFlangeMark(nullptr, 1000, 50, nullptr), row.result);
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    EXPECT_EQ(driver_.MessageBoxes().back().text, row.message);
    EXPECT_TRUE(FakeHost::sent.empty()) << "nothing erased";
  }
  EXPECT_TRUE(FakeHost::written.empty());
}

}  // namespace
