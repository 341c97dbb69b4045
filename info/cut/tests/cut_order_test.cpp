// Collecting the picked items and ordering them into one chain by their connection points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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

TEST(CutOrderTest, ALineEnteringAJunctionThroughItsCGoesOnPastIt) {
  // The junction's C meets the pipe's A; the pipe after it, whose B meets the junction's A, follows in the line.
  ResbufChain pipe = Pipe({10, 10, 0});
  ResbufChain junction = SewerItem("ZKA0000-0004", {0, 0, 0},
                                   {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {4, 0, 0}, {1, 0, 0}},
                                    {'C', {10, 10, 0}, {0, 1, 0}}},
                                   {{"_TYPE", "1411"}, {"_SLOPE", "3"}, {"_SLOPE_C", "4"}});
  ResbufChain after = Pipe({-3, 0, 0});
  Pick pick({junction.get(), pipe.get(), after.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 3);
  EXPECT_EQ(items.OrderItems(rest), 3);
  EXPECT_EQ(ChainOrigins(items), (std::vector<double>{10, 0, -3}));
  EXPECT_EQ(EntryLetters(items), "BCB");
  EXPECT_EQ(rest.Count(), 0);
  EXPECT_EQ(items.At(1)->slope, 4.0) << "the junction entered through C takes its slope at C";
  EXPECT_EQ(items.At(2)->slope, 2.0) << "the pipe after it keeps its own";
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
  // The line: main -> junction (through its B) -> downstream.
  ResbufChain downstream = Pipe({0, 0, 0});
  ResbufChain junction = SewerItem("ZKA0000-0004", {3, 0, 0},
                                   {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {4, 0, 0}, {1, 0, 0}},
                                    {'C', {2, 3, 0}, {0, 1, 0}}},
                                   {{"_TYPE", "1411"}});
  ResbufChain main = Pipe({7, 0, 0});
  // The branch: an unnamed pipe at C whose other end meets a pipe named "SIDELINE".
  ResbufChain branch = Pipe({5, 3, 0});
  ResbufChain named = Pipe({8, 3, 0}, 3.0, {{"_BRANCH", "SIDELINE"}});
  Pick pick({downstream.get(), junction.get(), branch.get(), named.get(), main.get()});
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), 5);
  ASSERT_EQ(items.OrderItems(rest), 3);
  EXPECT_EQ(ChainOrigins(items), (std::vector<double>{7, 3, 0}));
  EXPECT_EQ(items.At(1)->branchAtC, "SIDELINE") << "all 8 characters";
}

// --- Lines of pipes and junctions picked out of order, their chains worked out by hand ---

// One picked item, named by its label: a pipe 3 long with its A at `at` and its B 3 along +X, or a junction (type
// 1411) with its A at `at`, its B 3 along +X and its C 1.5 along and 3 across.
struct PickedItem {
  const char* label;
  char kind;  // 'P' pipe, 'J' junction
  InfoPoint at;
  const char* slope;
  const char* slopeAtC = nullptr;
  const char* branch = nullptr;
};

ResbufChain Made(const PickedItem& item) {
  std::vector<std::pair<std::string, std::string>> data = {{"_LABEL", item.label}, {"_SLOPE", item.slope}};
  if (item.branch != nullptr) data.emplace_back("_BRANCH", item.branch);
  if (item.kind == 'P') return Pipe(item.at, 3.0, data);
  data.emplace_back("_TYPE", "1411");
  if (item.slopeAtC != nullptr) data.emplace_back("_SLOPE_C", item.slopeAtC);
  return SewerItem("ZKA0000-0004", item.at,
                   {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {3, 0, 0}, {1, 0, 0}}, {'C', {1.5, 3, 0}, {0, 1, 0}}}, data);
}

struct OrderCase {
  const char* name;
  std::vector<PickedItem> picked;  // in the order picked
  std::vector<std::string> chain;  // the labels in chain order
  std::string entries;             // the entry letters along the chain
  std::vector<double> slopes;
  std::vector<std::string> branchesAtC;
  std::vector<std::string> rest;  // the labels of the items left out, in the order picked
};

const OrderCase kOrderCases[] = {
    // Q and P1 both end where P2 begins: Q, with P0 above it, has the longer way up (6 against 3) and joins P2,
    // then P0 whose B meets Q's A; P1 (joining at P2) and Z, which lies far off, are left out.
    {"OfTwoPipesEnteringOneInletTheOneWithTheLongerWayUpJoins",
     {{"P2", 'P', {6, 0, 0}, "1"}, {"Z", 'P', {0, 50, 0}, "1"}, {"Q", 'P', {3, 0, 0}, "9"},
      {"P0", 'P', {0, 0, 0}, "2"}, {"P1", 'P', {3, 0, 0}, "3"}},
     {"P2", "Q", "P0"}, "BBB", {1, 9, 2}, {"", "", ""}, {"Z", "P1"}},
    // J is picked first: P2's A meets J's B, so the start pair is (P2, J), and P0 follows J. The pipe Q at J's C
    // is unnamed: the branch at C is the name of N, behind Q's other end. Q and N join no chain.
    {"AJunctionNamesTheBranchBehindItsC",
     {{"J", 'J', {3, 0, 0}, "3", "4"}, {"P2", 'P', {6, 0, 0}, "1"}, {"P0", 'P', {0, 0, 0}, "2"},
      {"Q", 'P', {4.5, 3, 0}, "5"}, {"N", 'P', {7.5, 3, 0}, "5", nullptr, "SIDE"}},
     {"P2", "J", "P0"}, "BBB", {1, 3, 2}, {"", "SIDE", ""}, {"Q", "N"}},
    // K pairs with nothing; the start pair is (L, M). Nothing meets M's A with its B: J, whose C meets it, is
    // appended entered through C, then K, whose C meets J's A. J takes its slope at C (4); K, the last item entered
    // through C, takes the slope of the nearest item before it (J's 4) in place of its own 6.
    {"SideEntriesEndTheLine",
     {{"K", 'J', {7, -6, 0}, "3", "6"}, {"M", 'P', {10, 0, 0}, "1"}, {"J", 'J', {8.5, -3, 0}, "3", "4"},
      {"L", 'P', {13, 0, 0}, "2"}},
     {"L", "M", "J", "K"}, "BBCC", {2, 1, 4, 4}, {"", "", "", ""}, {}},
};

void PrintTo(const OrderCase& row, std::ostream* out) { *out << row.name; }

class OrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderCases, ChainAsWorkedOutByHand) {
  const OrderCase& row = GetParam();
  const cut_test::ModuleResources resources;  // the label's key
  std::vector<ResbufChain> made;
  std::vector<const resbuf_16*> chains;
  for (const PickedItem& item : row.picked) chains.push_back(made.emplace_back(Made(item)).get());
  Pick pick(chains);
  CutItemArray items;
  CutItemArray rest;
  ASSERT_EQ(items.CollectFromSelection(rest), static_cast<int>(row.picked.size()));
  ASSERT_EQ(items.OrderItems(rest), static_cast<int>(row.chain.size()));
  auto label = [](const resbuf_16* data) {
    std::string value;
    ItemDataGetValue(data, "_LABEL", value);
    return value;
  };
  std::vector<std::string> chain;
  std::vector<double> slopes;
  std::vector<std::string> branches;
  for (int i = 0; i < items.Count(); ++i) {
    chain.push_back(label(items.At(i)->entityData));
    slopes.push_back(items.At(i)->slope);
    branches.push_back(items.At(i)->branchAtC);
  }
  EXPECT_EQ(chain, row.chain);
  EXPECT_EQ(EntryLetters(items), row.entries);
  EXPECT_EQ(slopes, row.slopes);
  EXPECT_EQ(branches, row.branchesAtC);
  std::vector<std::string> left;
  for (int i = 0; i < rest.Count(); ++i) left.push_back(label(rest.At(i)->entityData));
  EXPECT_EQ(left, row.rest);
  EXPECT_EQ(items.LeftOut().size() + items.Joining().size(), row.rest.size()) << "each named";
}

INSTANTIATE_TEST_SUITE_P(Lines, OrderCases, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });


// --- Lines picked in every order: one chain, worked out by hand, whatever the order ---

struct AnyOrderCase {
  const char* name;
  std::vector<PickedItem> items;
  std::vector<std::string> chain;  // the labels in chain order
  std::string entries;
  std::vector<double> slopes;
  std::vector<std::string> rest;  // the labels left out, sorted
};

const AnyOrderCase kAnyOrderCases[] = {
    // M1 -> P2 -> J3 -> J4 -> J5 through their side inlets C, then M6 through its B: J5 (A at the origin, its C at
    // (1.5, 3)) follows J4, whose A lies there; J4's C at (3, 6) meets J3's A; J3's C at (4.5, 9) meets P2's A; P2's
    // B at (7.5, 9) meets M1's A. M6's B at the origin meets J5's A. Each junction takes its slope at C; M6, entered
    // through its B, keeps its own.
    {"SideEntriesInARowThenAPipe",
     {{"M6", 'P', {-3, 0, 0}, "7"},
      {"J5", 'J', {0, 0, 0}, "3", "6"},
      {"J4", 'J', {1.5, 3, 0}, "3", "5"},
      {"J3", 'J', {3, 6, 0}, "3", "4"},
      {"P2", 'P', {4.5, 9, 0}, "2"},
      {"M1", 'P', {7.5, 9, 0}, "1"}},
     {"M1", "P2", "J3", "J4", "J5", "M6"}, "BBCCCB", {1, 2, 4, 5, 6, 7}, {}},
    // The line ends in side entries: M1 -> P2 -> J3 -> J4, the junctions entered through their C. J4, the last
    // item entered through C, takes the slope of the item before it (J3's slope at C, 4).
    {"SideEntriesEndTheLine",
     {{"J4", 'J', {0, 0, 0}, "3", "5"},
      {"J3", 'J', {1.5, 3, 0}, "3", "4"},
      {"P2", 'P', {3, 6, 0}, "2"},
      {"M1", 'P', {6, 6, 0}, "1"}},
     {"M1", "P2", "J3", "J4"}, "BBCC", {1, 2, 4, 4}, {}},
    // A junction J with a pipe at each inlet: U at its B, S at its C, and D after it. The line runs on through the
    // junction's B: U, J, D; S is left out.
    {"TheLineRunsThroughTheJunctionsB",
     {{"D", 'P', {-3, 0, 0}, "2"},
      {"J", 'J', {0, 0, 0}, "3", "4"},
      {"U", 'P', {3, 0, 0}, "1"},
      {"S", 'P', {1.5, 3, 0}, "5"}},
     {"U", "J", "D"}, "BBB", {1, 3, 2}, {"S"}},
    // Two lines apart: X1 -> X2 and Y1 -> Y2 -> Y3, 50 apart. The longer is the profile; X1 and X2 are left out.
    {"TheLongerOfTwoLines",
     {{"X2", 'P', {0, 50, 0}, "1"},
      {"X1", 'P', {3, 50, 0}, "1"},
      {"Y3", 'P', {0, 0, 0}, "3"},
      {"Y2", 'P', {3, 0, 0}, "2"},
      {"Y1", 'P', {6, 0, 0}, "1"}},
     {"Y1", "Y2", "Y3"}, "BBB", {1, 2, 3}, {"X1", "X2"}},
};

void PrintTo(const AnyOrderCase& row, std::ostream* out) { *out << row.name; }

class AnyOrderCases : public ::testing::TestWithParam<AnyOrderCase> {};

TEST_P(AnyOrderCases, EveryPickOrderGivesTheSameChain) {
  const AnyOrderCase& row = GetParam();
  const cut_test::ModuleResources resources;  // the label's key
  std::vector<ResbufChain> made;
  for (const PickedItem& item : row.items) made.push_back(Made(item));
  auto label = [](const resbuf_16* data) {
    std::string value;
    ItemDataGetValue(data, "_LABEL", value);
    return value;
  };
  std::vector<std::size_t> order(made.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  int orders = 0;
  do {
    std::vector<const resbuf_16*> chains;
    std::string picked;
    for (std::size_t i : order) {
      chains.push_back(made[i].get());
      picked += std::string(" ") + row.items[i].label;
    }
    SCOPED_TRACE("picked" + picked);
    Pick pick(chains);
    CutItemArray items;
    CutItemArray rest;
    ASSERT_EQ(items.CollectFromSelection(rest), static_cast<int>(made.size()));
    ASSERT_EQ(items.OrderItems(rest), static_cast<int>(row.chain.size()));
    std::vector<std::string> chain;
    std::vector<double> slopes;
    for (int i = 0; i < items.Count(); ++i) {
      chain.push_back(label(items.At(i)->entityData));
      slopes.push_back(items.At(i)->slope);
    }
    EXPECT_EQ(chain, row.chain);
    EXPECT_EQ(EntryLetters(items), row.entries);
    EXPECT_EQ(slopes, row.slopes);
    std::vector<std::string> left;
    for (int i = 0; i < rest.Count(); ++i) left.push_back(label(rest.At(i)->entityData));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, row.rest);
    EXPECT_EQ(items.LeftOut().size() + items.Joining().size(), row.rest.size()) << "each named";
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
  if (!HasFailure()) {
    int all = 1;
    for (std::size_t n = 2; n <= made.size(); ++n) all *= static_cast<int>(n);
    EXPECT_EQ(orders, all);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, AnyOrderCases, ::testing::ValuesIn(kAnyOrderCases),
                         [](const ::testing::TestParamInfo<AnyOrderCase>& info) { return info.param.name; });

}  // namespace
