// Collecting the cut from the picked entities of the sample sewer drawing.
#include <gtest/gtest.h>

#include "cut/cut_item_array.h"
#include "host/dxf.h"
#include "mfc/module_state.h"
#include "sewer_fixture.h"
#include "support/temp_dir.h"
#include "win/resource.h"
#include "win/ui_script.h"

namespace {

using cut_test::OtherEntity;
using cut_test::Pick;
using cut_test::Pipe;

// Sets up the module's resources and a scripted driver that receives the message boxes, so the
// tests can count them and read their texts.
class CutCollectTest : public ::testing::Test {
 protected:
  cut_test::ModuleResources resources_;
  qor::win::ScriptedDriver driver_;
  // Built from driver_, so it has to stay declared after it: members are made in this order and
  // destroyed in reverse.
  qor::win::ScopedUiDriver scope_{driver_};
};

TEST_F(CutCollectTest, TheSampleDrawing) {
  const qor::host::DxfReadResult read =
      qor::host::ReadDxf(qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  std::vector<const resbuf_16*> chains;
  for (const qor::host::Entity& entity : read.drawing->entities()) chains.push_back(entity.chain());
  Pick pick(chains);
  theModuleContext.units = 1000;
  CutItemArray items;
  CutItemArray rest;
  EXPECT_EQ(items.CollectFromSelection(rest), 6) << "the line's four items, the pipe that joins nothing, the manhole";
  EXPECT_TRUE(items.startGiven);
  EXPECT_DOUBLE_EQ(items.startPoint.y, -5000);
  EXPECT_EQ(rest.Count(), 1) << "the text";
  EXPECT_STREQ(ResbufEntityType(rest.At(0)->entityData), "TEXT");
  const CutItem& first = *items.At(0);
  EXPECT_EQ(first.slope, 2.5) << "a decimal comma";
  EXPECT_TRUE(first.slopeGiven);
  EXPECT_EQ(first.shortText, "S1");
  EXPECT_EQ(first.branch, "MAINLINE");
  EXPECT_EQ(first.layer, "KAN");
  EXPECT_EQ(first.connectors.size(), 2u);
  EXPECT_DOUBLE_EQ(first.connectors[1].point.x, 9000) << "connection points in the drawing";
  EXPECT_EQ(items.At(1)->bounceCode, 4);
  EXPECT_EQ(items.At(1)->replacementId, "ZKA0000-0007");
  EXPECT_EQ(items.At(3)->slopeAtC, 4.0);

  // The collected items stood in the order of the pick until here; ordering moves the pipe that
  // joins nothing to the rest (6 items become 5, the rest grows from 1 to 2) and puts the manhole
  // at index 0.
  EXPECT_EQ(items.OrderItems(rest), 5);
  EXPECT_EQ(rest.Count(), 2) << "the text and the pipe that joins nothing";
  std::string letters;
  for (int i = 0; i < items.Count(); ++i) letters += items.At(i)->entryLetter;
  // One letter for each item in line order: only the last of the five is entered through its C.
  EXPECT_EQ(letters, "BBBBC");
  EXPECT_EQ(items.At(0)->type, 4483) << "the manhole heads the line";
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(CutCollectTest, AFirstEntityThatIsNeitherPointNorItem) {
  ResbufChain line = OtherEntity("LINE", {0, 0, 0});
  ResbufChain pipe = Pipe({0, 0, 0});
  {
    Pick pick({line.get(), pipe.get()});
    CutItemArray items;
    CutItemArray rest;
    EXPECT_EQ(items.CollectFromSelection(rest), 1);
    EXPECT_EQ(rest.Count(), 0) << "dropped";
    ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver_.MessageBoxes()[0].caption, "QOR_CUT");
    char text[256] = {};
    // The expected text comes from the module's own string table, so a new wording of the resource
    // does not break the test.
    LoadStringA(AfxGetResourceHandle(), 25, text, sizeof text);
    EXPECT_EQ(driver_.MessageBoxes()[0].text, text);
  }
  // In the interactive entry the point was given: the line is kept with the rest.
  theCutEntryPoint.given = true;
  Pick pick({line.get(), pipe.get()});
  CutItemArray items;
  CutItemArray rest;
  EXPECT_EQ(items.CollectFromSelection(rest), 1);
  EXPECT_EQ(rest.Count(), 1);
  // The driver keeps its boxes over both picks, so a count still at 1 means the second collection
  // showed none.
  EXPECT_EQ(driver_.MessageBoxes().size(), 1u);
  // The entry point is global and would otherwise carry the given point into later tests.
  theCutEntryPoint.given = false;
}

TEST_F(CutCollectTest, ItemsOfAnotherDisciplineOrWithoutAnIdStayWithTheRest) {
  // The two items fail for different reasons: the first has another prefix than the sewer's ZKA,
  // the second has the prefix but no dash in its id.
  ResbufChain duct = cut_test::SewerItem("VPH0000-0005", {0, 0, 0}, {{'A', {0, 0, 0}, {-1, 0, 0}}});
  ResbufChain odd = cut_test::SewerItem("ZKA00000001", {0, 0, 0}, {{'A', {0, 0, 0}, {-1, 0, 0}}});
  ResbufChain point = OtherEntity("POINT", {1, 2, 3});
  Pick pick({duct.get(), odd.get(), point.get()});
  CutItemArray items;
  CutItemArray rest;
  EXPECT_EQ(items.CollectFromSelection(rest), 0);
  EXPECT_EQ(rest.Count(), 3) << "a POINT after the first entity is no start point";
  EXPECT_FALSE(items.startGiven);
}

}  // namespace
