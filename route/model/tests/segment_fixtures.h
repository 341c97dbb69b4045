// Route segments for tests: segments with recording preview entities, the neighbour lists the route check would
// build, and a recording stand-in for the route dialog's window side.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "preview_fakes.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_segment.h"

namespace qor::route::test {

// A segment's preview entities, owned by the scene.
struct SegmentPreview {
  FakeEntity* axis = nullptr;
  FakeEntity* pick = nullptr;
  FakeEntity* label = nullptr;
  FakeEntity* left = nullptr;
  FakeEntity* right = nullptr;
};

// Gives the segment an axis from start to end, as the preview drawing does: an axis line (colour 4), a pick point at
// the middle whose first direction is the unit direction and whose second is its left normal, a label anchor at
// the start, two arrows of length 15, and the node points.
inline SegmentPreview AttachPreview(RouteSegment& segment, FakeScene& scene, const Point3D& start, const Point3D& end) {
  const std::string name = "segment " + std::to_string(segment.Index);
  SegmentPreview preview;
  preview.axis = scene.Line(name + " axis", start, end, RouteSegment::kColourNormal);
  preview.pick = scene.Add(name + " pick", RoutePreviewEntity::Shape::kPickPoint);
  Vector3D direction = end - start;
  direction.Normalize();
  preview.pick->directions[0] = direction;
  preview.pick->directions[1] = Vector3D(-direction.y, direction.x, direction.z);
  preview.pick->start = Point3D((start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2);
  preview.label = scene.Add(name + " label", RoutePreviewEntity::Shape::kPickPoint);
  preview.label->start = start;
  preview.left = scene.Add(name + " left", RoutePreviewEntity::Shape::kArrow);
  preview.right = scene.Add(name + " right", RoutePreviewEntity::Shape::kArrow);
  preview.left->length = preview.right->length = 15;
  segment.AxisLine = preview.axis;
  segment.PickPoint = preview.pick;
  segment.LabelPoint = preview.label;
  segment.MarkerLeft = preview.left;
  segment.MarkerRight = preview.right;
  segment.StartNode = segment.AxisStart = start;
  segment.EndNode = segment.AxisEnd = end;
  return preview;
}

// Adds a segment with its preview to the design's sections.
inline RouteSegment& AddSegment(RouteDesign& design, FakeScene& scene, const Point3D& start, const Point3D& end) {
  RouteSegment& added = design.Sections.Emplace(&design, design.Sections.GetSize(), nullptr);
  AttachPreview(added, scene, start, end);
  return added;
}

// The neighbour lists as the route check builds them: a segment that touches this one's start (with either end) is
// a previous one; otherwise one that touches its end is a next one.
inline void LinkNeighbours(RouteSectionArray& sections) {
  const auto same = [](const Point3D& a, const Point3D& b) { return (a - b).Length() < 1e-6; };
  for (RouteSegment* segment : sections) {
    segment->Previous.RemoveAll();
    segment->Next.RemoveAll();
    for (RouteSegment* other : sections) {
      if (other == segment) continue;
      if (same(segment->AxisStart, other->AxisStart) || same(segment->AxisStart, other->AxisEnd)) {
        segment->Previous.Add(other);
      } else if (same(segment->AxisEnd, other->AxisStart) || same(segment->AxisEnd, other->AxisEnd)) {
        segment->Next.Add(other);
      }
    }
  }
}

class RecordingDisplay final : public ValueDisplay {
 public:
  void SetText(const std::string& value) override { text = value; }
  std::string text = "(untouched)";
};

// The dialog's window side: records the page updates, recalculations and messages, owns a losses page whose
// controls record what they show, and makes position markers and source entities in a fake scene.
class RecordingDialog final : public RouteDialogHooks, public RouteLossPage {
 public:
  explicit RecordingDialog(FakeScene* scene = nullptr) : scene_(scene) {}

  void SectionToPage(RouteSegment& segment) override { journal.push_back("page " + std::to_string(segment.Index)); }
  std::int32_t RecalcSection(RouteSegment& segment, bool alone) override {
    journal.push_back("recalc " + std::to_string(segment.Index) + (alone ? " alone" : " with followers"));
    return 1;
  }
  RouteLossPage* LossPage() override { return pageExists ? this : nullptr; }
  void ShowMessage(std::uint32_t id, std::uint32_t, const char* argument) override {
    journal.push_back("message " + std::to_string(id));
    messages.push_back(static_cast<int>(id));
    messageArguments.push_back(argument != nullptr ? argument : "");
  }
  RoutePreviewEntity* AddPositionMarker(const Point3D& point) override {
    if (scene_ == nullptr) return nullptr;
    FakeEntity* marker = scene_->Add("marker " + std::to_string(++markers_), RoutePreviewEntity::Shape::kPickPoint);
    marker->start = point;
    marker->size = 15;
    marker->hidden = false;
    return marker;
  }
  void FittingPositionsMade() override { journal.push_back("positions made"); }
  // One scene entity for each entity of the chain.
  std::int32_t AddSourceEntity(const resbuf_16* chain, std::int32_t colour, double lineWidth) override {
    std::int32_t made = 0;
    for (const resbuf_16* node = chain; node != nullptr; node = node->next) made += node->code == 0 ? 1 : 0;
    journal.push_back("source colour " + std::to_string(colour) + " width " + std::to_string(lineWidth));
    return made;
  }

  bool IsCurrentTab() const override { return pageCurrent; }
  ValueDisplay* Control(int id) override {
    std::unique_ptr<RecordingDisplay>& control = controls_[id];
    if (!control) control = std::make_unique<RecordingDisplay>();
    return control.get();
  }
  void UpdateControls() override { journal.push_back("update controls"); }

  // What the control shows; "(untouched)" when nothing was written into it.
  std::string Shown(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second->text : "(untouched)";
  }

  bool pageExists = true;
  bool pageCurrent = true;
  std::vector<std::string> journal;
  std::vector<int> messages;
  std::vector<std::string> messageArguments;  // each message's argument, "" for none

 private:
  FakeScene* scene_;
  int markers_ = 0;
  std::map<int, std::unique_ptr<RecordingDisplay>> controls_;
};

}  // namespace qor::route::test
