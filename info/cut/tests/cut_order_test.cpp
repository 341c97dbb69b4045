// Collecting the picked items and ordering them into one chain by their connection points.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "cut/cut_item.h"
#include "cut/cut_item_array.h"
#include "info/item_data.h"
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

TEST(CutOrderTest, AnItemThatJoinsNothingMovesToTheRestAndIsNamed) {
  const cut_test::ModuleResources resources;  // the label's key
  ResbufChain a = Pipe({0, 0, 0});
  ResbufChain b = Pipe({3, 0, 0});
  ResbufChain lonely = Pipe({0, 50, 0}, 3.0, {{"_LABEL", "P9"}});
  // Its A 5 mm from the B of the line's first item (1 du is a metre here: connections meet within 0.1 mm).
  ResbufChain unnamed = Pipe({6.005, 0, 0});
  Pick pick({lonely.get(), a.get(), unnamed.get(), b.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 4);
  EXPECT_EQ(items.OrderItems(rest), 2);
  ASSERT_EQ(rest.Count(), 2);
  EXPECT_EQ(rest.At(0)->entityData, lonely->next) << "the entity as picked, after its header";
  // Named by the label and the ID, in the picked order; by the ID alone without a label.
  EXPECT_EQ(items.LeftOut(), (std::vector<std::string>{"P9 (ZKA0000-0001)", "ZKA0000-0001"}));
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
  EXPECT_TRUE(items.LeftOut().empty()) << "no line that they are not connected to";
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

// --- The ordering against a plain restatement of it on generated lines ---

bool IsBranchJunction(int type) { return type == 1411 || type == 3459; }

// The chain as the ordering builds it, written plainly: each step looks through
// every item in the picked order for the first unplaced one that matches. Sets
// the entry letters, the branch names at C and the slopes as the ordering does;
// answers the chained items (the others are the rest, in the picked order).
std::vector<CutItem*> PlainOrder(const CutItemArray& array) {
  std::vector<CutItem*> items;
  for (int i = 0; i < array.Count(); ++i) items.push_back(array.At(i));
  const double tolerance = theModuleContext.units * 0.0001;
  auto conn = [](const CutItem* item, char letter) { return ConnectorFind(letter, item->connectors); };
  auto meets = [&](const ItemConnector* a, const ItemConnector* b) {
    return a != nullptr && b != nullptr && PointsNear(a->point, b->point, tolerance);
  };
  std::vector<CutItem*> chain;
  std::vector<bool> placed(items.size(), false);
  auto indexOf = [&](const CutItem* item) { return std::find(items.begin(), items.end(), item) - items.begin(); };
  bool closed = false;
  for (CutItem* a : items) {
    const ItemConnector* aA = conn(a, 'A');
    if (aA == nullptr) continue;
    for (CutItem* e : items) {
      if (e == a) continue;
      if (const ItemConnector* eB = conn(e, 'B'); meets(eB, aA)) {
        chain = {a, e};
        e->entryLetter = eB->letter;
        break;
      }
      if (const ItemConnector* aB = conn(a, 'B'); meets(conn(e, 'A'), aB)) {
        chain = {e, a};
        a->entryLetter = aB->letter;
        break;
      }
    }
    if (chain.empty()) {
      for (CutItem* e : items) {
        if (e == a) continue;
        if (const ItemConnector* eC = conn(e, 'C'); meets(eC, aA)) {
          chain = {a, e};
          e->entryLetter = eC->letter;
          closed = true;
          break;
        }
      }
    }
    if (!chain.empty()) break;
  }
  for (CutItem* item : chain) placed[indexOf(item)] = true;
  auto first = [&](auto&& matches) -> CutItem* {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!placed[i] && matches(items[i])) return items[i];
    }
    return nullptr;
  };
  if (!chain.empty()) {
    while (CutItem* e = first([&](CutItem* x) { return meets(conn(x, 'A'), conn(chain.front(), 'B')); })) {
      chain.front()->entryLetter = conn(chain.front(), 'B')->letter;
      placed[indexOf(e)] = true;
      chain.insert(chain.begin(), e);
    }
    if (!closed) {
      for (char letter : {'B', 'C'}) {
        while (CutItem* e = first([&](CutItem* x) { return meets(conn(x, letter), conn(chain.back(), 'A')); })) {
          e->entryLetter = conn(e, letter)->letter;
          placed[indexOf(e)] = true;
          chain.push_back(e);
        }
      }
    }
  }
  for (CutItem* junction : chain) {
    const ItemConnector* c = conn(junction, 'C');
    if (!IsBranchJunction(junction->type) || c == nullptr) continue;
    const ItemConnector* otherEnd = nullptr;
    CutItem* d = first([&](CutItem* x) {
      if (meets(conn(x, 'A'), c)) {
        otherEnd = conn(x, 'B');
        return true;
      }
      if (meets(conn(x, 'B'), c)) {
        otherEnd = conn(x, 'A');
        return true;
      }
      return false;
    });
    if (d == nullptr) continue;
    if (!d->branch.empty()) {
      junction->branchAtC = d->branch;
    } else if (CutItem* behind = first([&](CutItem* x) {
                 return x != d && (meets(conn(x, 'A'), otherEnd) || meets(conn(x, 'B'), otherEnd));
               })) {
      junction->branchAtC = behind->branch;
    }
  }
  if (!chain.empty()) {
    const ItemConnector* entry = conn(chain.front(), 'B');
    if (entry == nullptr) entry = conn(chain.front(), 'C');
    if (entry != nullptr) {
      chain.front()->entryLetter = entry->letter;
    } else {
      chain.clear();
    }
  }
  for (CutItem* item : chain) {
    if (item->entryLetter == 'C' || item->entryLetter == 'c') item->slope = item->slopeAtC;
  }
  if (chain.size() > 1 && (chain.back()->entryLetter == 'C' || chain.back()->entryLetter == 'c')) {
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
      if (chain[i]->bend == 0) {
        chain.back()->slope = chain[i]->slope;
        break;
      }
    }
  }
  return chain;
}

// A line of pipes and junctions (a third of them, each with a branch at its C
// and at times a named pipe behind it), pipes laid twice over at a few places
// (so that which of two matching items comes first counts), items that join
// nothing, and at times a pipe closing the line at a junction's C; picked in a
// shuffled order.
std::vector<ResbufChain> GeneratedLine(std::mt19937& random) {
  std::vector<ResbufChain> picked;
  const int length = std::uniform_int_distribution<int>(2, 40)(random);
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  for (int j = 0; j < length; ++j) {
    const double x = 3.0 * j;
    if (chance(30)) {
      picked.push_back(
          SewerItem("ZKA0000-0004", {x, 0, 0},
                    {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {3, 0, 0}, {1, 0, 0}}, {'C', {1.5, 3, 0}, {0, 1, 0}}},
                    {{"_TYPE", "1411"}, {"_SLOPE", "3"}, {"_SLOPE_C", std::to_string(j % 5)}}));
      if (chance(70)) {
        picked.push_back(Pipe({x + 1.5, 3, 0}, 3.0, {{"_SLOPE", "1"}}));
        if (chance(50)) picked.push_back(Pipe({x + 4.5, 3, 0}, 3.0, {{"_BRANCH", "B" + std::to_string(j)}}));
      }
    } else {
      picked.push_back(Pipe({x, 0, 0}, 3.0, {{"_SLOPE", std::to_string(1 + j % 4)}}));
      if (chance(10)) picked.push_back(Pipe({x, 0, 0}, 3.0, {{"_SLOPE", "9"}}));
    }
    if (chance(5)) picked.push_back(Pipe({x, 50, 0}));
  }
  std::shuffle(picked.begin(), picked.end(), random);
  return picked;
}

TEST(CutOrderTest, GeneratedLinesChainAsThePlainOrderingDoes) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 200; ++round) {
    const std::vector<ResbufChain> picked = GeneratedLine(random);
    std::vector<const resbuf_16*> chains;
    for (const ResbufChain& chain : picked) chains.push_back(chain.get());
    Pick pick(chains);
    CutItemArray plain;
    CutItemArray plainRest;
    ASSERT_EQ(plain.CollectFromSelection(plainRest), static_cast<int>(picked.size()));
    const std::vector<CutItem*> expected = PlainOrder(plain);
    CutItemArray items;
    CutItemArray rest;
    ASSERT_EQ(items.CollectFromSelection(rest), static_cast<int>(picked.size()));
    ASSERT_EQ(items.OrderItems(rest), static_cast<int>(expected.size())) << "round " << round;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const CutItem& item = *items.At(static_cast<int>(i));
      SCOPED_TRACE("round " + std::to_string(round) + ", item " + std::to_string(i));
      EXPECT_EQ(item.entityData, expected[i]->entityData);
      EXPECT_EQ(item.entryLetter, expected[i]->entryLetter);
      EXPECT_EQ(item.branchAtC, expected[i]->branchAtC);
      EXPECT_EQ(item.slope, expected[i]->slope);
    }
    // The rest: every item left out, in the picked order.
    std::vector<const resbuf_16*> left;
    for (int i = 0; i < plain.Count(); ++i) {
      if (std::find(expected.begin(), expected.end(), plain.At(i)) == expected.end())
        left.push_back(plain.At(i)->entityData);
    }
    ASSERT_EQ(rest.Count(), static_cast<int>(left.size())) << "round " << round;
    EXPECT_EQ(items.LeftOut().size(), expected.empty() ? 0u : left.size()) << "each named, round " << round;
    for (int i = 0; i < rest.Count(); ++i) EXPECT_EQ(rest.At(i)->entityData, left[static_cast<std::size_t>(i)]);
  }
}

}  // namespace
