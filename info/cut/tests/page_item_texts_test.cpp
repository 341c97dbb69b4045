// What the cut window shows of the items' own data: the rows' label and size, and the title from the first branch.
#include "cut/page_item_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sewer_fixture.h"

namespace {

// The second pipe carries neither key, so its row must come back with empty texts rather than fail
// or repeat the first row's values.
TEST(PageItemTextsTest, RowTextsAreTheItemsValuesOrEmpty) {
  const ResbufChain labelled = cut_test::Pipe({0, 0, 0}, 3.0, {{"_LABEL", "K1"}, {"_DIM", "150"}});
  const ResbufChain bare = cut_test::Pipe({3, 0, 0});
  CutItemArray items;
  items.Add(labelled.get());
  items.Add(bare.get());
  const ItemRowTexts first = RowTextsOf(*items.At(0), "_LABEL", "_DIM");
  EXPECT_EQ(first.label, "K1");
  EXPECT_EQ(first.size, "150");
  const ItemRowTexts second = RowTextsOf(*items.At(1), "_LABEL", "_DIM");
  EXPECT_EQ(second.label, "");
  EXPECT_EQ(second.size, "");
}

// The title comes from the first item that has a branch, not from the first item: in the first
// case the null is passed over and "Branch12" is cut at 7 to "Branch1".
TEST(PageItemTextsTest, TheTitleIsTheFirstBranchCut) {
  struct Case {
    const char* what;
    std::vector<const char*> branches;  // null: the item has none
    // An empty title differs from nullopt: the first means a branch with empty text was found, the
    // second that no item has one.
    std::optional<std::string> title;
  } cases[] = {
      {"the first of two branches, cut to seven characters", {nullptr, "Branch12", "B2"}, "Branch1"},
      {"an empty branch counts", {"", "B2"}, ""},
      {"no branch", {nullptr, nullptr}, std::nullopt},
      {"no items", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before items, so the chains are destroyed after the array that was given their
    // pointers.
    std::vector<ResbufChain> chains;
    CutItemArray items;
    for (const char* branch : c.branches) {
      chains.push_back(branch != nullptr ? cut_test::Pipe({0, 0, 0}, 3.0, {{"_BRANCH", branch}})
                                         : cut_test::Pipe({0, 0, 0}));
      items.Add(chains.back().get());
    }
    EXPECT_EQ(BranchTitle(items, 7), c.title);
  }
}

}  // namespace
