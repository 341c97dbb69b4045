// The user's side of the host's prompts (entity selections and points). The UI driver answers them in the host
// program; tests script them with ScriptedInput.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing.h"

namespace qor::host {

struct SelectionRequest {
  std::string prompt;
  int mode = 2;  // as the module asked: 1 or 2
};

struct PointRequest {
  std::string prompt;
  std::optional<Point3> base;  // the rubber band's start, when the module gave one
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The picked entities in pick order; an empty list when the user picked nothing; nullopt when the user
  // cancelled.
  virtual std::optional<std::vector<Handle>> Select(const SelectionRequest& request, const Drawing& drawing) = 0;
  // The point the user gave, or nullopt when the user cancelled.
  virtual std::optional<Point3> GetPoint(const PointRequest& request) = 0;
};

// Answers taken in the order they were given. An answer of the wrong kind for a prompt, or no answer left, cancels
// the prompt (the answer is used up).
class ScriptedInput : public InputSource {
 public:
  // Picks the entities with these handles, in this order.
  ScriptedInput& PickHandles(std::vector<Handle> handles);
  // Picks every entity on the layer (compared without regard to case), in drawing order.
  ScriptedInput& PickLayer(std::string layer);
  // Picks, in drawing order, every entity whose points (and, for circles and arcs, whose extent) lie inside the
  // window spanned by the two corners, in plan.
  ScriptedInput& PickWindow(Point3 corner1, Point3 corner2);
  // A selection in which the user picked nothing.
  ScriptedInput& PickNothing();
  ScriptedInput& GivePoint(Point3 point);
  // The user cancels the next prompt, whatever it is.
  ScriptedInput& Cancel();

  std::size_t remaining() const { return answers_.size(); }
  // The prompts that met an answer of the wrong kind, in order.
  const std::vector<std::string>& mismatches() const { return mismatches_; }

  std::optional<std::vector<Handle>> Select(const SelectionRequest& request, const Drawing& drawing) override;
  std::optional<Point3> GetPoint(const PointRequest& request) override;

 private:
  enum class Kind { Handles, Layer, Window, Nothing, Point, Cancel };
  struct Answer {
    Kind kind;
    std::vector<Handle> handles;
    std::string layer;
    Point3 a;
    Point3 b;
  };
  std::deque<Answer> answers_;
  std::vector<std::string> mismatches_;
};

}  // namespace qor::host
