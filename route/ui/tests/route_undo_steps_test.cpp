// The route editor's undo steps: snapshots of the route taken whole, five steps at most with the oldest dropped,
// and the newest handed to an undo with its snapshots.
#include "route/route_undo_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "route/route_context.h"
#include "route/route_item.h"

namespace qor::route::test {
namespace {

class UndoStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int key : {1, 4, 10007}) {
      auto item = std::make_unique<RouteItem>(1000, 0, &context);
      item->Key = key;
      item->Dimensions->SetDiameter("200", 0);
      route.AddTail(std::move(item));
    }
  }
  std::unique_ptr<UndoStep> Step(int key) {
    auto step = std::make_unique<UndoStep>();
    step->Capture(route, key, {key});
    return step;
  }

  RouteContext context = RouteContext::ForEditor(1000, "");
  NodeList route;
};

TEST_F(UndoStepsTest, AStepHoldsSnapshotsOfTheWholeRoute) {
  UndoStep step;
  step.Capture(route, 4, {4, 1});
  EXPECT_EQ(step.selectedKey, 4);
  EXPECT_EQ(step.selectionKeys, (std::vector<int>{4, 1}));
  ASSERT_EQ(step.items.size(), 3u);
  EXPECT_EQ(step.items[2]->Key, 10007);
  EXPECT_TRUE(step.items[0]->IsSnapshot());
  // The route changes; the snapshot keeps the size it had.
  static_cast<RouteItem*>(route.GetHead())->Dimensions->SetDiameter("250", 0);
  EXPECT_EQ(step.items[0]->Dimensions->GetDiameter(0), "200");

  std::vector<std::unique_ptr<RouteItem>> taken = step.TakeItems();
  EXPECT_EQ(taken.size(), 3u);
  EXPECT_TRUE(step.items.empty());
}

TEST_F(UndoStepsTest, FiveStepsAtMostTheOldestDropped) {
  UndoStepArray steps;
  for (int key = 1; key <= 6; ++key) steps.Add(Step(key));
  ASSERT_EQ(steps.GetSize(), 5u);
  EXPECT_EQ(steps.GetAt(0)->selectedKey, 2) << "the first step went";
  std::vector<int> undone;
  while (std::unique_ptr<UndoStep> step = steps.TakeNewest()) undone.push_back(step->selectedKey);
  EXPECT_EQ(undone, (std::vector<int>{6, 5, 4, 3, 2}));
  EXPECT_EQ(steps.TakeNewest(), nullptr);
  EXPECT_EQ(steps.GetAt(0), nullptr);
}

}  // namespace
}  // namespace qor::route::test
