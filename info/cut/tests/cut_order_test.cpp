// Collecting the picked items and ordering them into one chain by their connection points.
#include <gtest/gtest.h>

#include <algorithm>

#include "cut/cut_item_array.h"
#include "sewer_fixture.h"

namespace {

using cut_test::Pick;
using cut_test::Pipe;
using cut_test::SewerItem;

// The x of each chained item's insertion point, in chain order.
std::vector<double> ChainOrigins(const CutItemArray& items) {
  std::vector<double> xs;
  for (int i = 0; i < items.Count(); ++i) xs.push_back(ResbufFindCode(items.At(i)->entityData, 10)->value.point[0]);
  return xs;
}

std::string EntryLetters(const CutItemArray& items) {
  std::string letters;
  for (int i = 0; i < items.Count(); ++i) letters += items.At(i)->entryLetter;
  return letters;
}

TEST(CutOrderTest, ThreePipesPickedInAnyOrderChainFromAToB) {
  ResbufChain pipes[] = {Pipe({0, 0, 0}), Pipe({3, 0, 0}), Pipe({6, 0, 0})};
  std::vector<int> order = {0, 1, 2};
  do {
    Pick pick({pipes[order[0]].get(), pipes[order[1]].get(), pipes[order[2]].get()});
    CutItemArray items;
    CutItemArray rest;
    EXPECT_EQ(items.CollectFromSelection(rest), 3);
    EXPECT_EQ(items.OrderItems(rest), 3);
    // Each item's A meets the next one's B: the chain runs from the highest x down.
    EXPECT_EQ(ChainOrigins(items), (std::vector<double>{6, 3, 0}));
    EXPECT_EQ(EntryLetters(items), "BBB");
    EXPECT_EQ(rest.Count(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(CutOrderTest, AnItemThatJoinsNothingMovesToTheRest) {
  ResbufChain a = Pipe({0, 0, 0});
  ResbufChain b = Pipe({3, 0, 0});
  ResbufChain lonely = Pipe({0, 50, 0});
  Pick pick({lonely.get(), a.get(), b.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 3);
  EXPECT_EQ(items.OrderItems(rest), 2);
  ASSERT_EQ(rest.Count(), 1);
  EXPECT_EQ(rest.At(0)->entityData, lonely->next) << "the entity as picked, after its header";
}

TEST(CutOrderTest, AStartPairFoundThroughCGetsNothingAppendedAfterIt) {
  // The junction's C meets the pipe's A; a further pipe whose B meets the junction's A is not appended.
  ResbufChain pipe = Pipe({10, 10, 0});
  ResbufChain junction = SewerItem("ZKA0000-0004", {0, 0, 0},
                                   {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {4, 0, 0}, {1, 0, 0}},
                                    {'C', {10, 10, 0}, {0, 1, 0}}},
                                   {{"_TYPE", "1411"}, {"_SLOPE", "3"}, {"_SLOPE_C", "4"}});
  ResbufChain after = Pipe({-3, 0, 0});
  Pick pick({pipe.get(), junction.get(), after.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 3);
  EXPECT_EQ(items.OrderItems(rest), 2);
  EXPECT_EQ(ChainOrigins(items), (std::vector<double>{10, 0}));
  EXPECT_EQ(EntryLetters(items), "BC");
  EXPECT_EQ(rest.Count(), 1);
  EXPECT_EQ(items.At(1)->slope, 2.0) << "the last item entered through C takes the slope of the item before it";
}

TEST(CutOrderTest, AnItemWhoseCMeetsItsOwnAIsNotChainedTwice) {
  ResbufChain loop = SewerItem("ZKA0000-0004", {0, 0, 0},
                               {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {4, 0, 0}, {1, 0, 0}}, {'C', {0, 0, 0}, {0, 1, 0}}});
  Pick pick({loop.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 1);
  EXPECT_EQ(items.OrderItems(rest), 0);
  EXPECT_EQ(rest.Count(), 1) << "the item is kept in the rest, not lost and not doubled";
}

TEST(CutOrderTest, AChainWhoseFirstItemHasNeitherBNorCMovesWholeToTheRest) {
  // A has only an A: the chain (end, pipe) cannot be entered.
  ResbufChain pipe = Pipe({0, 0, 0});
  ResbufChain end = SewerItem("ZVP0000-0001", {3, 0, 0}, {{'A', {0, 0, 0}, {-1, 0, 0}}});
  Pick pick({pipe.get(), end.get()});
  CutItemArray items;
  CutItemArray rest;
  items.discipline = 'Z';
  ASSERT_EQ(items.CollectFromSelection(rest), 2);
  EXPECT_EQ(items.OrderItems(rest), 0);
  EXPECT_EQ(rest.Count(), 2);
}

TEST(CutOrderTest, JunctionsNameTheBranchMetAtTheirC) {
  ResbufChain upstream = Pipe({0, 0, 0});
  ResbufChain junction = SewerItem("ZKA0000-0004", {3, 0, 0},
                                   {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {4, 0, 0}, {1, 0, 0}},
                                    {'C', {2, 3, 0}, {0, 1, 0}}},
                                   {{"_TYPE", "1411"}});
  // The branch: an unnamed pipe at C whose other end meets a pipe named "SIDELINE".
  ResbufChain branch = Pipe({5, 3, 0});
  ResbufChain named = Pipe({8, 3, 0}, 3.0, {{"_BRANCH", "SIDELINE"}});
  Pick pick({upstream.get(), junction.get(), branch.get(), named.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 4);
  ASSERT_EQ(items.OrderItems(rest), 2);
  EXPECT_EQ(items.At(0)->branchAtC, "SIDELINE") << "all 8 characters";
}

}  // namespace
