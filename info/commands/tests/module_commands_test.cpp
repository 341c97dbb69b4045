// The floor of every command: the pick count, the label texts and the message boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chain_fixture.h"
#include "fake_host.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/pick_items.h"
#include "info/text_writer.h"
#include "mfc/module_state.h"
#include "support/temp_dir.h"
#include "win/message_box.h"
#include "win/ui_script.h"

namespace {

using info_test::FakeHost;
using info_test::MakeChain;

// The module's context bound to a fake host for one test, put back unbound afterwards.
class BoundContext : public ::testing::Test {
 protected:
  // The body runs after host_ has been built, so the bind finds a host even though host_ is
  // declared further down.
  BoundContext() { theModuleContext.BindHostFunctions(); }
  ~BoundContext() override {
    // This body runs before host_ is destroyed, so the context lets go of the host while it still
    // exists. The context outlives the fixture, so units and scale, which a test may change, are
    // set back too.
    theModuleContext.Release();
    theModuleContext.units = 1;
    theModuleContext.scale = 50.0;
  }
  FakeHost host_{"VELMOR2D.ARX"};
};

using PickItemsTest = BoundContext;
using WriteTextTest = BoundContext;

// The polyline sits between two QOR items, so a count of 2 shows that it was passed over and did
// not end the walk.
void PickTwoItemsAndAPolyline() {
  FakeHost::pick.push_back(MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "V010000-0001"}}));
  FakeHost::pick.push_back(MakeChain({{0, "LWPOLYLINE"}, {8, "0"}}));
  FakeHost::pick.push_back(MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "T010000-0002"}}));
}

TEST_F(PickItemsTest, ForeignPolylinesAreReported) {
  PickTwoItemsAndAPolyline();
  struct Row {
    const char* what;
    int countOrFlag;
    bool askPolyline;
    int result;
    int stored;
  } rows[] = {
      {"asked: the polyline is foreign", 0, true, -2, 3},
      {"flag value 1 stores nothing", 1, true, -2, 1},
      {"not asked: the polyline is skipped", 0, false, 2, 0},
  };
  // With 0 going in and the polyline asked about, PickItems returns -2 and stores 3, the length of
  // the whole pick. With 1 going in, the same -2 comes back and the 1 stays. Not asked, it returns
  // the 2 QOR items and leaves the 0.
  for (const Row& row : rows) {
    const resbuf_16* first = nullptr;
    int countOrFlag = row.countOrFlag;
    EXPECT_EQ(PickItems(&first, &countOrFlag, row.askPolyline), row.result) << row.what;
    EXPECT_EQ(countOrFlag, row.stored) << row.what;
    EXPECT_EQ(first, FakeHost::pick[0].get()) << row.what;
  }
}

TEST_F(PickItemsTest, AnEmptyPickCountsNothing) {
  // The variable's own address serves as a non-null marker that is compared but not followed, so
  // even a write of null would show up.
  const resbuf_16* first = reinterpret_cast<const resbuf_16*>(&first);
  int countOrFlag = 0;
  EXPECT_EQ(PickItems(&first, &countOrFlag, true), 0);
  EXPECT_EQ(first, reinterpret_cast<const resbuf_16*>(&first));
}

TEST_F(WriteTextTest, LinesAreWrittenBelowEachOtherInTheGroupOrder) {
  theModuleContext.units = 1000;
  theModuleContext.scale = 50.0;
  // The text height comes out as 0.0025 * 1000 * 50 = 125, and the step between the lines as 1.47
  // * 125 = 183.75.
  const double h = 0.0025;
  const double angle = std::numbers::pi / 6;
  EXPECT_EQ(WriteText("TXT", "first\nsecond", {10, 20, 0}, angle, h, 0.8, 0, 0.0, nullptr, 3, false), 2);
  ASSERT_EQ(FakeHost::written.size(), 2u);
  std::vector<int> codes;
  for (const resbuf_16* node = FakeHost::written[0].get(); node != nullptr; node = node->next) {
    codes.push_back(node->code);
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 100, 8, 100, 10, 40, 1, 50, 41, 100})) << "no colour in the text form";
  const resbuf_16* p1 = ResbufFindCode(FakeHost::written[0].get(), 10);
  const resbuf_16* p2 = ResbufFindCode(FakeHost::written[1].get(), 10);
  // At 30 degrees a step of 183.75 below the text is about (91.9, -159.1). Its dot product with
  // the left normal (-0.5, 0.866) is -183.75, so the sign tells below from above.
  const double dx = p2->value.point[0] - p1->value.point[0];
  const double dy = p2->value.point[1] - p1->value.point[1];
  EXPECT_NEAR(std::hypot(dx, dy), 1.47 * h * 1000 * 50, 1e-9);
  // Below relative to the text direction: against its left normal.
  EXPECT_LT(dx * -std::sin(angle) + dy * std::cos(angle), 0.0);
  EXPECT_DOUBLE_EQ(ResbufFindCode(FakeHost::written[1].get(), 40)->value.real, h * 1000 * 50);
  EXPECT_STREQ(ResbufFindCode(FakeHost::written[1].get(), 1)->value.text, "second");
}

TEST_F(WriteTextTest, BinaryFormCarriesColourStyleAndAlignment) {
  EXPECT_EQ(WriteText("TXT", "a", {1, 2, 0}, 0.0, 0.002, 1.0, 2, 0.0, "ISO", 5, true), 1);
  ASSERT_EQ(FakeHost::written.size(), 1u);
  EXPECT_TRUE(FakeHost::writtenBinary[0]);
  std::vector<int> codes;
  for (const resbuf_16* node = FakeHost::written[0].get(); node != nullptr; node = node->next) {
    codes.push_back(node->code);
  }
  // Compared with the text form above, the chain gains 62 after the layer, and 7, 72 and 11 before
  // the last 100.
  EXPECT_EQ(codes, (std::vector<int>{0, 100, 8, 62, 100, 10, 40, 1, 50, 41, 7, 72, 11, 100}));
}

TEST_F(WriteTextTest, AlongTwoPointsCentredAtTheMidpoint) {
  // The midpoint of y 0 and 4 is 2, but z stays at the first point's 1 and is not averaged to 5.
  // The direction runs along +Y, hence the angle of pi / 2.
  EXPECT_EQ(WriteTextAlong("TXT", "a", {0, 0, 1}, {0, 4, 9}, 0.002, 1.0, 2, nullptr, -1, false), 1);
  ASSERT_EQ(FakeHost::written.size(), 1u);
  const resbuf_16* at = ResbufFindCode(FakeHost::written[0].get(), 10);
  EXPECT_EQ(at->value.point[1], 2.0);
  EXPECT_EQ(at->value.point[2], 1.0);
  EXPECT_DOUBLE_EQ(ResbufFindCode(FakeHost::written[0].get(), 50)->value.real, std::numbers::pi / 2);
}

TEST_F(WriteTextTest, BlankTextWritesNothing) {
  EXPECT_EQ(WriteText("TXT", "", {}, 0.0, 0.002, 1.0, 0, 0.0, nullptr, -1, false), 0);
  // Both lines hold nothing but spaces, so splitting at the newline yields no entity either.
  EXPECT_EQ(WriteText("TXT", "  \n ", {}, 0.0, 0.002, 1.0, 0, 0.0, nullptr, -1, false), 0);
  EXPECT_TRUE(FakeHost::written.empty());
}

// Message boxes take their texts from the module's resource library.
class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() {
    // String 23 is longer than the box text may be: of its 200 x only 127 come back, and the
    // closing %s falls beyond the cut.
    const std::string path = dir_.Write("TEST.VMR",
                                        "STRINGTABLE\nBEGIN\n 1, \"QOR info\"\n 47, \"Done.\"\n"
                                        " 20, \"Discipline %C\"\n 21, \"Item %s has no data\"\n"
                                        " 22, \"Count %d of %d\"\n"
                                        " 23, \"" + std::string(200, 'x') + " %s\"\nEND\n");
    library_ = LoadLibraryA(path.c_str());
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(library_);
  }
  ~MessageBoxTest() override {
    // The old handle goes back first; freeing the library before that would leave the resource
    // handle naming an unloaded module.
    AfxSetResourceHandle(previous_);
    FreeLibrary(library_);
  }
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};

 private:
  qor::test::TempDir dir_;
  HMODULE library_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

TEST_F(MessageBoxTest, ShowMessageDefaults) {
  // Null caption and text fall back to strings 1 and 47. The last argument picks the icon: 2 the
  // hand, 1 the exclamation mark, 0 the information sign.
  ShowMessage(nullptr, nullptr, nullptr, 2);
  ShowMessage(nullptr, "text", "caption", 1);
  ShowMessage(nullptr, "text", "caption", 0);
  const auto& boxes = driver_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "QOR info");
  EXPECT_EQ(boxes[0].text, "Done.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONHAND);
  EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[2].type & MB_ICONMASK, MB_ICONINFORMATION);
}

TEST_F(MessageBoxTest, ErrorBoxFormatsTypedArgumentsAndCuts) {
  // The ids come caption first but the arguments text first: "V01" fills string 21 and 'Z' fills
  // string 20. The next call has a single id, which names the text, and its caption is string 1.
  EXPECT_EQ(ErrorBox(20, 21, "V01", 'Z'), 0);
  EXPECT_EQ(ErrorBox(23, std::monostate{}, std::monostate{}), 0);
  EXPECT_EQ(ErrorBox(22, 5, std::monostate{}), 0) << "two conversions for one argument: shown as stored";
  EXPECT_EQ(ErrorBox(21, 7, std::monostate{}), 0) << "a number for %s: shown as stored";
  const auto& boxes = driver_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].caption, "Discipline Z");
  EXPECT_EQ(boxes[0].text, "Item V01 has no data");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONHAND);
  EXPECT_EQ(boxes[1].caption, "QOR info");
  EXPECT_EQ(boxes[1].text, std::string(127, 'x'));
  EXPECT_EQ(boxes[2].text, "Count %d of %d");
  EXPECT_EQ(boxes[3].text, "Item %s has no data");
  // The limit of 63 counts the characters of the result: the 3 of abc leave room for 60 of the 100
  // y.
  EXPECT_EQ(FormatMessageArg("%s" + std::string(100, 'y'), "abc", 63), "abc" + std::string(60, 'y'));
}

}  // namespace
