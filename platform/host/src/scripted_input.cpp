/*
 * Plays back answers queued in advance in place of a user. The scripting methods append to
 * `answers_` and return the object, so calls chain in the order the questions will come. Select
 * and GetPoint each take one answer from the front; one of the wrong kind is used up as well, its
 * request's prompt goes to `mismatches_`, and the caller gets nullopt.
 */
#include <algorithm>

#include "host/input_source.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

// The four bounds hold no value until `any` is true, so test it before reading them.
struct Extent {
  double minX, minY, maxX, maxY;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// The plan extent of an entity: its location points (groups 10-18), grown by the radius of circles and arcs.
Extent ExtentOf(const Entity& entity) {
  Extent extent;
  for (const resbuf_16* record : Records(entity.chain())) {
    std::string_view type = RecordType(record);
    const resbuf_16* radius = FindInRecord(record, 40);
    // An arc counts as its whole circle: centre (5,5) and radius 2 give 3 to 7 on both axes,
    // whatever its angles.
    bool round = (type == "CIRCLE" || type == "ARC") && radius != nullptr;
    for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code < 10 || node->code > 18) continue;
      double x = node->value.point[0], y = node->value.point[1];
      if (round && node->code == 10) {
        double r = radius->value.real;
        extent.Add(x - r, y - r);
        extent.Add(x + r, y + r);
      } else {
        extent.Add(x, y);
      }
    }
  }
  return extent;
}

}  // namespace

ScriptedInput& ScriptedInput::PickHandles(std::vector<Handle> handles) {
  answers_.push_back({Kind::Handles, std::move(handles), {}, {}, {}});
  return *this;
}

ScriptedInput& ScriptedInput::PickLayer(std::string layer) {
  // Only the name is kept; Select matches it against the drawing it is given, ignoring case.
  answers_.push_back({Kind::Layer, {}, std::move(layer), {}, {}});
  return *this;
}

ScriptedInput& ScriptedInput::PickWindow(Point3 corner1, Point3 corner2) {
  answers_.push_back({Kind::Window, {}, {}, corner1, corner2});
  return *this;
}

ScriptedInput& ScriptedInput::PickNothing() {
  answers_.push_back({Kind::Nothing, {}, {}, {}, {}});
  return *this;
}

ScriptedInput& ScriptedInput::GivePoint(Point3 point) {
  answers_.push_back({Kind::Point, {}, {}, point, {}});
  return *this;
}

ScriptedInput& ScriptedInput::Cancel() {
  answers_.push_back({Kind::Cancel, {}, {}, {}, {}});
  return *this;
}

std::optional<std::vector<Handle>> ScriptedInput::Select(const SelectionRequest& request, const Drawing& drawing) {
  // A script that has run out reads as a cancel and records no mismatch.
  if (answers_.empty()) return std::nullopt;
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  std::vector<Handle> picked;
  switch (answer.kind) {
    case Kind::Handles:
      return answer.handles;
    case Kind::Nothing:
      // An empty list is an answer, unlike the nullopt of a cancel.
      return picked;
    case Kind::Layer:
      for (const Entity& entity : drawing.entities()) {
        if (win::EqualNoCase(entity.layer(), answer.layer)) picked.push_back(entity.handle());
      }
      return picked;
    case Kind::Window: {
      // The corners may come in either order: (10,0) and (0,10) span 0 to 10 on both axes.
      double minX = std::min(answer.a.x, answer.b.x), maxX = std::max(answer.a.x, answer.b.x);
      double minY = std::min(answer.a.y, answer.b.y), maxY = std::max(answer.a.y, answer.b.y);
      for (const Entity& entity : drawing.entities()) {
        Extent e = ExtentOf(entity);
        // Picks only what lies wholly inside, edges included: in a window from 0 to 10, a circle
        // at (5,5) is picked with radius 5 but not 6. An entity without points is never picked.
        if (e.any && e.minX >= minX && e.maxX <= maxX && e.minY >= minY && e.maxY <= maxY) {
          picked.push_back(entity.handle());
        }
      }
      return picked;
    }
    case Kind::Point:
      mismatches_.push_back(request.prompt);
      return std::nullopt;
    case Kind::Cancel:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Point3> ScriptedInput::GetPoint(const PointRequest& request) {
  if (answers_.empty()) return std::nullopt;
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  if (answer.kind == Kind::Point) return answer.a;
  // A cancel fits either question, so it is no mismatch.
  if (answer.kind != Kind::Cancel) mismatches_.push_back(request.prompt);
  return std::nullopt;
}

}  // namespace qor::host
