#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "item_fixtures.h"
#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_item.h"
#include "route_test_support.h"

namespace {

using qor::route::test::ItemFactory;
using qor::route::test::Near;

// A chain of 1000 texts after a 1001 application name, behind an entity's type node.
ResbufChain ItemData(std::initializer_list<const char*> texts, const char* application = "QOR_DATA") {
  resbuf_16* head = BuildResbufs(nullptr, 0, "INSERT", 8, "DUCTS", 1001, application, -9);
  resbuf_16* last = ResbufTail(&head);
  for (const char* text : texts) {
    EXPECT_TRUE(NewResbuf(last, 1000, text));
    last = last->next;
  }
  return ResbufChain(head);
}

std::string Value(const resbuf_16* chain, const char* key) {
  std::string value = "untouched";
  const int found = XdataGetValue(chain, key, value);
  return std::to_string(found) + ":" + value;
}

TEST(ItemData, KeysAndTheItemIdCompareWithoutCase) {
  const ResbufChain chain = ItemData({"VPH0000-0006", "_SPEED", "3.2", "_TYPE", "387"});
  EXPECT_EQ(Value(chain.get(), "_speed"), "1:3.2");
  EXPECT_EQ(Value(chain.get(), "ID"), "1:VPH0000-0006");
  EXPECT_EQ(Value(chain.get(), "_TYPE"), "1:387");
  EXPECT_EQ(Value(chain.get(), "_W"), "0:untouched");
  EXPECT_EQ(Value(chain.get(), "3.2"), "0:untouched") << "a value is no key";
  EXPECT_EQ(Value(nullptr, "_W"), "-1:untouched");
}

TEST(ItemData, AMatrixMarkerSkipsItsEntries) {
  const ResbufChain chain = ItemData({"#@2x3", "a", "b", "c", "d", "e", "f", "_W", "400"});
  EXPECT_EQ(Value(chain.get(), "_W"), "1:400");
  EXPECT_EQ(Value(chain.get(), "a"), "0:untouched");
  EXPECT_EQ(Value(chain.get(), "ID"), "0:untouched") << "a marker is no item ID";
}

TEST(ItemData, OtherApplicationsAreNotRead) {
  const ResbufChain chain = ItemData({"X", "_W", "400"}, "OTHER_APP");
  EXPECT_EQ(Value(chain.get(), "_W"), "0:untouched");
  std::string value;
  EXPECT_EQ(XdataFindValue(chain.get(), 1000, "_w", value), 1);
  EXPECT_EQ(value, "400");
  EXPECT_EQ(XdataFindValue(chain.get(), 1000, "400", value), 1) << "found, with nothing after it";
  EXPECT_EQ(value, "400");
  EXPECT_EQ(XdataFindValue(chain.get(), 1001, "other_app", value), 1);
  EXPECT_EQ(value, "X");
  EXPECT_EQ(XdataFindValue(chain.get(), 1000, "missing", value), 0);
}

TEST(ItemData, FindCode) {
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "A", 62, 3, 8, "B", -9));
  const resbuf_16* layer = ResbufFindCode(static_cast<const resbuf_16*>(chain.get()), 8);
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(layer->value.text, "A");
  EXPECT_EQ(ResbufFindCode(chain.get(), 62)->value.int16, 3);
  EXPECT_EQ(ResbufFindCode(chain.get(), 10), nullptr);
  EXPECT_EQ(ResbufFindCode(static_cast<resbuf_16*>(nullptr), 8), nullptr);
}

TEST(ItemData, PointsDataTakeTheDrawingsValuesExceptTheKeptOnes) {
  ItemFactory f(1000);
  auto item = f.Item(3459, true);
  item->KeptPointNames = {"_KEEP"};
  item->DataChain = ItemData({"OLD"});
  const ResbufChain drawing = ItemData({"VPH0000-0020", "_W", "500", "_KEEP", "1", "_CASE", "ABC", "_PTS", "x"});
  const ResbufChain wizard =
      ItemData({"VPH0000-0020", "_TYPE", "3459", "_PTS", "2\nA\n", "_W", "300", "_KEEP", "2", "_CASE", "abc",
                "_NEW", "7"});
  item->UpdatePointsXdata(drawing.get(), wizard.get());
  ASSERT_NE(item->DataChain, nullptr);
  EXPECT_NE(item->DataChain.get(), wizard.get()) << "a copy";
  EXPECT_EQ(Value(item->DataChain.get(), "_W"), "1:500") << "taken from the drawing";
  EXPECT_EQ(Value(item->DataChain.get(), "_KEEP"), "1:2") << "kept";
  EXPECT_EQ(Value(item->DataChain.get(), "_CASE"), "1:abc") << "equal but for case: kept";
  EXPECT_EQ(Value(item->DataChain.get(), "_NEW"), "1:7") << "not in the drawing";
  EXPECT_EQ(Value(item->DataChain.get(), "_PTS"), "1:2\nA\n") << "the points text itself comes from the wizard";
  EXPECT_EQ(Value(item->DataChain.get(), "_TYPE"), "1:3459") << "before _PTS nothing changes";
  EXPECT_EQ(Value(wizard.get(), "_W"), "1:300") << "the wizard's chain is left alone";
}

TEST(ItemData, AFittingsWidthChangeIsMeasuredAgainstItsItemData) {
  ItemFactory f(1000);
  auto fitting = f.Item(RouteItem::kTransition, true);
  ItemFactory::AddParameter(*fitting, "A1", "300");
  RouteConnector& a = f.Connect(*fitting, RouteItem::kA, {0, 0, 0}, {0, 300, 0}, AcGeVector3d::kXAxis, "#A1/#B1",
                                "300/100");
  a.Alignment = 0;
  fitting->DataChain = ItemData({"VPH0000-0040", "A1", "250"});
  ASSERT_TRUE(fitting->ApplySideA(&a, "400", true));
  // 150 mm wider than the 250 of the item data, not 100 wider than the parameter's 300.
  EXPECT_TRUE(Near(a.SecondEdge, AcGePoint3d(0, 450, 0)));
}

TEST(ItemData, APartsCopyOwnsCopiesOfItsChains) {
  ItemFactory f(1000);
  auto item = f.Item(RouteItem::kStraightDuct, false);
  item->DefinitionChain = ResbufChain(BuildResbufs(nullptr, 0, "LINE", 10, std::array<double, 3>{1, 2, 0}.data(),
                                                   11, std::array<double, 3>{3, 4, 0}.data(), -9));
  item->DataChain = ItemData({"VPS0000-0001", "_W", "5"});
  RouteItem copy(*item);
  ASSERT_NE(copy.DefinitionChain, nullptr);
  ASSERT_NE(copy.DataChain, nullptr);
  EXPECT_NE(copy.DefinitionChain.get(), item->DefinitionChain.get());
  EXPECT_NE(copy.DataChain.get(), item->DataChain.get());
  EXPECT_EQ(Value(copy.DataChain.get(), "_W"), "1:5");
  item.reset();  // the copy's chains outlive the source's
  EXPECT_EQ(Value(copy.DataChain.get(), "_W"), "1:5");
  EXPECT_EQ(ResbufFindCode(copy.DefinitionChain.get(), 11)->value.point[1], 4);
}

}  // namespace
