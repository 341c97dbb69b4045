// Test doubles of the preview: entities that record what the route model does to them, and a scene that owns them
// and outlives the route objects of a test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "route/preview_entity.h"

namespace qor::route::test {

class FakeEntity final : public RoutePreviewEntity {
 public:
  FakeEntity(std::string name, Shape shape, std::vector<std::string>* journal)
      : name_(std::move(name)), shape_(shape), journal_(journal) {}

  Shape GetShape() const override { return shape_; }
  void Suppress(bool suppressed) override {
    this->suppressed = suppressed;
    if (journal_ != nullptr) journal_->push_back("suppress " + name_);
  }
  void SetHidden(bool hidden) override { this->hidden = hidden; }
  bool IsHidden() const override { return hidden; }
  void Transform(const Matrix4x4& m) override {
    start.Transform(m);
    end.Transform(m);
    ++transforms;
  }
  std::int32_t GetColor() const override { return colour; }
  void SetColor(std::int32_t value) override { colour = value; }
  void SetLineWidth(double width) override { lineWidth = width; }
  bool GetLinePoints(Point3D& from, Point3D& to) const override {
    if (shape_ != Shape::kLine) return false;
    from = start;
    to = end;
    return true;
  }
  void SetLinePoints(const Point3D& from, const Point3D& to) override {
    if (shape_ != Shape::kLine) return;
    start = from;
    end = to;
  }
  void SetPosition(const Point3D& position) override { start = position; }
  Vector3D GetDirection(int index) const override {
    return shape_ == Shape::kPickPoint && (index == 0 || index == 1) ? directions[index] : Vector3D();
  }
  void SetDirection(int index, const Vector3D& direction) override {
    if (shape_ == Shape::kPickPoint && (index == 0 || index == 1)) directions[index] = direction;
  }
  double GetLength() const override { return shape_ == Shape::kArrow ? length : 0.0; }
  void SetLength(double value) override {
    if (shape_ == Shape::kArrow) length = value;
  }
  void SetSize(double value) override {
    if (shape_ == Shape::kPickPoint) size = value;
  }
  void SetText(const std::string& value) override { text = value; }

  const std::string& Name() const { return name_; }

  // A line's points, a pick point's position (start), an arrow's base (start), a text's anchor (start).
  Point3D start;
  Point3D end;
  // A pick point's direction vectors, size; an arrow's length.
  Vector3D directions[2];
  double size = 0.0;
  double length = 0.0;
  std::int32_t colour = 7;
  double lineWidth = 0.0;
  bool suppressed = false;
  bool hidden = true;
  int transforms = 0;
  std::string text;

 private:
  std::string name_;
  Shape shape_;
  std::vector<std::string>* journal_;
};

// Owns the entities it makes, like the preview's scene; the journal records every suppression in order.
class FakeScene {
 public:
  FakeEntity* Add(const std::string& name, RoutePreviewEntity::Shape shape) {
    entities_.push_back(std::make_unique<FakeEntity>(name, shape, &journal));
    return entities_.back().get();
  }
  FakeEntity* Line(const std::string& name, const Point3D& start, const Point3D& end, std::int32_t colour = 7) {
    FakeEntity* line = Add(name, RoutePreviewEntity::Shape::kLine);
    line->start = start;
    line->end = end;
    line->colour = colour;
    return line;
  }

  std::vector<std::string> journal;

 private:
  std::vector<std::unique_ptr<FakeEntity>> entities_;
};

}  // namespace qor::route::test
