// The route editor's undo steps: the route as it was before a size edit (snapshots of every route item), which
// piece was picked, and the sizes the combos showed. At most five are kept; the oldest goes when a sixth comes.
//
// Ownership: a step owns its item snapshots until an undo hands them to the route (TakeItems); the array owns its
// steps, and a step that leaves it (dropped as the oldest, or taken by an undo) is freed or handed over whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host_api/node_list.h"
#include "route/route_item.h"

class UndoStep {
 public:
  UndoStep() = default;
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

  // Snapshots of every route item of the list, in order (other nodes are passed over), the picked key and the
  // picked keys.
  void Capture(const NodeList& route, int key, const std::vector<int>& keys);
  // The snapshots, for the route to take over: the step holds none afterwards.
  std::vector<std::unique_ptr<RouteItem>> TakeItems() { return std::move(items); }

  // Snapshots of the route items, in route order.
  std::vector<std::unique_ptr<RouteItem>> items;
  int selectedKey = -1;
  std::vector<int> selectionKeys;
  std::string stepDiameter;
  std::string stepWidth;
  std::string stepHeight;
  // Whether a size had been taken before the step (CRouteEditDlg::routeResized_ as it was).
  bool resized = false;
};

class UndoStepArray {
 public:
  static constexpr std::size_t kMaxSteps = 5;

  // Appends the step; with more than kMaxSteps the oldest is dropped and freed.
  void Add(std::unique_ptr<UndoStep> step);
  // The newest step, taken out of the array; null when there is none.
  std::unique_ptr<UndoStep> TakeNewest();
  std::size_t GetSize() const { return steps_.size(); }
  const UndoStep* GetAt(std::size_t index) const { return index < steps_.size() ? steps_[index].get() : nullptr; }

 private:
  std::vector<std::unique_ptr<UndoStep>> steps_;  // oldest first
};
