/*
 * Checks lookups by key and by group code in result buffer chains, and that a copied part owns its
 * chains. ItemData builds the usual input: an entity's type node and layer, an application name,
 * then texts in which keys and values alternate after an optional item ID. Value joins a lookup's
 * return code and its output into one string, so one comparison shows both whether the key was
 * found and whether the output was left alone. The remaining tests call XdataFindValue and
 * ResbufFindCode directly, which search without regard to the application.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_part.h"
#include "route_test_support.h"

namespace {

using qor::route::test::Near;

// A chain of 1000 texts after a 1001 application name, behind an entity's type node.
ResbufChain ItemData(std::initializer_list<const char*> texts, const char* application = "QOR_DATA") {
  // The -9 closes the list of code and value pairs.
  resbuf_16* head = BuildResbufs(nullptr, 0, "INSERT", 8, "DUCTS", 1001, application, -9);
  resbuf_16* last = ResbufTail(&head);
  for (const char* text : texts) {
    EXPECT_TRUE(NewResbuf(last, 1000, text));
    // Step onto the new node, so the next text lands after it and each key stays directly before
    // its value.
    last = last->next;
  }
  return ResbufChain(head);
}

// Gives "1:3.2" for a key found, "0:untouched" for a missing one and "-1:untouched" for a null
// chain.
std::string Value(const resbuf_16* chain, const char* key) {
  std::string value = "untouched";
  const int found = XdataGetValue(chain, key, value);
  return std::to_string(found) + ":" + value;
}

TEST(ItemData, KeysAndTheItemIdCompareWithoutCase) {
  // The first text has no key of its own and is read under "ID"; the pairs start after it.
  const ResbufChain chain = ItemData({"VPH0000-0006", "_SPEED", "3.2", "_TYPE", "387"});
  EXPECT_EQ(Value(chain.get(), "_speed"), "1:3.2");
  EXPECT_EQ(Value(chain.get(), "ID"), "1:VPH0000-0006");
  EXPECT_EQ(Value(chain.get(), "_TYPE"), "1:387");
  EXPECT_EQ(Value(chain.get(), "_W"), "0:untouched");
  EXPECT_EQ(Value(chain.get(), "3.2"), "0:untouched") << "a value is no key";
  EXPECT_EQ(Value(nullptr, "_W"), "-1:untouched");
}

TEST(ItemData, AMatrixMarkerSkipsItsEntries) {
  // The marker announces 2 x 3 = 6 entries, so a to f are passed over and reading resumes at _W.
  // Without the skip, "a" would be taken for a key.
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
  // The match is on code 1001, yet the value comes from the next node, whose code is 1000.
  EXPECT_EQ(XdataFindValue(chain.get(), 1001, "other_app", value), 1);
  EXPECT_EQ(value, "X");
  EXPECT_EQ(XdataFindValue(chain.get(), 1000, "missing", value), 0);
}

TEST(ItemData, FindCode) {
  // Two nodes carry code 8; the first one, "A", is returned.
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "A", 62, 3, 8, "B", -9));
  const resbuf_16* layer = ResbufFindCode(static_cast<const resbuf_16*>(chain.get()), 8);
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(layer->value.text, "A");
  EXPECT_EQ(ResbufFindCode(chain.get(), 62)->value.int16, 3);
  EXPECT_EQ(ResbufFindCode(chain.get(), 10), nullptr);
  // The cast picks an overload, since a bare nullptr would fit both the const and the non-const
  // one.
  EXPECT_EQ(ResbufFindCode(static_cast<resbuf_16*>(nullptr), 8), nullptr);
}

TEST(ItemData, APartsCopyOwnsCopiesOfItsChains) {
  // Held by pointer so that the source can be destroyed while the copy lives on.
  auto item = std::make_unique<RoutePart>();
  item->DefinitionChain = ResbufChain(BuildResbufs(nullptr, 0, "LINE", 10, std::array<double, 3>{1, 2, 0}.data(),
                                                   11, std::array<double, 3>{3, 4, 0}.data(), -9));
  item->DataChain = ItemData({"VPS0000-0001", "_W", "5"});
  RoutePart copy(*item);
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
