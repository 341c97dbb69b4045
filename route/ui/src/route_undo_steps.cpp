/*
 * Copies a route's items and its selection into undo steps and keeps the steps as a stack, the
 * newest at the back.
 */
#include "route/route_undo_steps.h"

void UndoStep::Capture(const NodeList& route, int key, const std::vector<int>& keys) {
  for (const NodeList* node = route.GetHead(); node != nullptr; node = node->GetNext()) {
    if (const auto* item = dynamic_cast<const RouteItem*>(node)) items.push_back(std::make_unique<RouteItem>(*item));
  }
  selectedKey = key;
  selectionKeys.insert(selectionKeys.end(), keys.begin(), keys.end());
}

void UndoStepArray::Add(std::unique_ptr<UndoStep> step) {
  if (step == nullptr) return;
  steps_.push_back(std::move(step));
  // Steps come in one at a time, so dropping the single oldest one is enough to get back to
  // kMaxSteps.
  if (steps_.size() > kMaxSteps) steps_.erase(steps_.begin());
}

std::unique_ptr<UndoStep> UndoStepArray::TakeNewest() {
  if (steps_.empty()) return nullptr;
  std::unique_ptr<UndoStep> newest = std::move(steps_.back());
  steps_.pop_back();
  return newest;
}
