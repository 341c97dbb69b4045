#include "route/route_scene_entity.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_exception.h"
#include "scene/gl_line.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"

namespace {

RoutePreviewEntity::Shape ShapeOf(const GLEntity* entity) {
  using Shape = RoutePreviewEntity::Shape;
  if (entity == nullptr) return Shape::kOther;
  // The preview makes these classes themselves: their exact type answers without walking the class tree (the five
  // are siblings, so an exact match is the cast's answer too). A class derived from one of them goes by the casts.
  // The type records are compared by address first: within the module that made the entity that is the answer, and
  // a failed == of two records compares their names character by character.
  const std::type_info& type = typeid(*entity);
  if (&type == &typeid(GLLine)) return Shape::kLine;
  if (&type == &typeid(GLArc)) return Shape::kArc;
  if (&type == &typeid(GLText)) return Shape::kText;
  if (&type == &typeid(GLSelectPoint)) return Shape::kPickPoint;
  if (&type == &typeid(GLArrow)) return Shape::kArrow;
  if (type == typeid(GLLine)) return Shape::kLine;
  if (type == typeid(GLArc)) return Shape::kArc;
  if (type == typeid(GLText)) return Shape::kText;
  if (type == typeid(GLSelectPoint)) return Shape::kPickPoint;
  if (type == typeid(GLArrow)) return Shape::kArrow;
  if (dynamic_cast<const GLLine*>(entity) != nullptr) return Shape::kLine;
  if (dynamic_cast<const GLArc*>(entity) != nullptr) return Shape::kArc;
  if (dynamic_cast<const GLText*>(entity) != nullptr) return Shape::kText;
  if (dynamic_cast<const GLSelectPoint*>(entity) != nullptr) return Shape::kPickPoint;
  if (dynamic_cast<const GLArrow*>(entity) != nullptr) return Shape::kArrow;
  return Shape::kOther;
}

// The text's lines are those of the text cut at every line feed.
bool SameLines(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    if (from > text.size()) return false;
    const std::size_t feed = std::min(text.find('\n', from), text.size());
    if (text.compare(from, feed - from, line) != 0) return false;
    from = feed + 1;
  }
  return from == text.size() + 1 || (lines.empty() && text.empty());
}

// The pick point's plane axes that the model may read and set: X' and Y'.
bool IsDirectionIndex(int index) { return index == 0 || index == 1; }

RoutePreviewEntity::Shape ShapeOf(const RouteSceneEntity::Sketch& sketch) {
  using Shape = RoutePreviewEntity::Shape;
  switch (sketch.index()) {
    case 0: return Shape::kLine;
    case 1: return Shape::kPickPoint;
    case 2: return Shape::kArrow;
    default: return Shape::kText;
  }
}

// What each sketch makes: the entity its window's drawing call would have made.
std::unique_ptr<GLEntity> Make(const RouteSceneEntity::LineSketch& line, std::int32_t colour) {
  return std::make_unique<GLLine>(line.start, line.end, colour);
}

std::unique_ptr<GLEntity> Make(const RouteSceneEntity::PickPointSketch& point, std::int32_t colour) {
  return std::make_unique<GLSelectPoint>(point.position, colour, point.size, point.kind, point.x, point.y,
                                         Vector3D(0.0, 0.0, 1.0));
}

std::unique_ptr<GLEntity> Make(const RouteSceneEntity::ArrowSketch& arrow, std::int32_t colour) {
  return std::make_unique<GLArrow>(arrow.position, colour, arrow.length, arrow.x, arrow.y, Vector3D(0.0, 0.0, 1.0),
                                   0.0, 0);
}

std::unique_ptr<GLEntity> Make(const RouteSceneEntity::TextSketch& text, std::int32_t colour) {
  auto made = std::make_unique<GLText>(text.text.c_str(), colour);
  made->SetStyleIndex(text.style);
  made->height = text.height;
  made->insertionPoint = text.insertion;
  made->rotation = text.rotation;
  return made;
}

}  // namespace

RouteSceneEntity::RouteSceneEntity(GLEntity* entity, const void* window)
    : entity_(entity), window_(window), shape_(ShapeOf(entity)) {}

RouteSceneEntity::RouteSceneEntity(Sketch sketch, std::int32_t colour, std::int32_t tag, const void* window)
    : entity_(nullptr), window_(window), shape_(ShapeOf(sketch)), sketch_(std::move(sketch)), colour_(colour),
      tag_(tag) {}

void RouteSceneEntity::MakeFromSketch() const {
  if (entity_ != nullptr || !sketch_) return;
  std::unique_ptr<GLEntity> made = std::visit([this](const auto& s) { return Make(s, colour_); }, *sketch_);
  if (hidden_) made->SetHidden(true);
  if (suppressed_) made->Suppress(true);
  if (lineWidth_) made->SetLineWidth(*lineWidth_);
  made->SetTag(tag_);
  entity_ = made.get();
  OutOfScene = std::move(made);
  sketch_.reset();
}

GLEntity* RouteSceneEntity::Entity() const {
  try {
    MakeFromSketch();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return entity_;
}

std::unique_ptr<GLEntity> RouteSceneEntity::TakeEntity() {
  MakeFromSketch();
  return std::move(OutOfScene);
}

void RouteSceneEntity::Suppress(bool suppressed) {
  if (entity_ != nullptr) return entity_->Suppress(suppressed);
  suppressed_ = suppressed;
}

void RouteSceneEntity::SetHidden(bool hidden) {
  if (entity_ != nullptr) {
    entity_->SetHidden(hidden);
    return;
  }
  hidden_ = hidden;
}

bool RouteSceneEntity::IsHidden() const { return entity_ != nullptr ? entity_->IsHidden() : hidden_; }

void RouteSceneEntity::Transform(const Matrix4x4& m) {
  // Each class carries its geometry its own way: the sketch is made into its entity first.
  if (GLEntity* entity = Entity()) entity->Transform(m);
}

std::int32_t RouteSceneEntity::GetColor() const { return entity_ != nullptr ? entity_->GetColor() : colour_; }

void RouteSceneEntity::SetColor(std::int32_t colour) {
  if (entity_ != nullptr) return entity_->SetColor(colour);
  colour_ = colour;
}

void RouteSceneEntity::SetLineWidth(double width) {
  if (entity_ != nullptr) return entity_->SetLineWidth(static_cast<float>(width));
  lineWidth_ = static_cast<float>(width);
}

bool RouteSceneEntity::GetLinePoints(Point3D& start, Point3D& end) const {
  if (shape_ != Shape::kLine) return false;
  if (entity_ == nullptr) {
    const auto& line = std::get<LineSketch>(*sketch_);
    start = line.start;
    end = line.end;
    return true;
  }
  const auto* line = static_cast<const GLLine*>(entity_);
  start = line->GetPoint(0);
  end = line->GetPoint(1);
  return true;
}

void RouteSceneEntity::SetLinePoints(const Point3D& start, const Point3D& end) {
  if (shape_ != Shape::kLine) return;
  if (entity_ == nullptr) {
    std::get<LineSketch>(*sketch_) = {start, end};
    return;
  }
  static_cast<GLLine*>(entity_)->SetPoints(start, end);
}

void RouteSceneEntity::SetPosition(const Point3D& position) {
  if (entity_ == nullptr) {
    if (shape_ == Shape::kPickPoint) std::get<PickPointSketch>(*sketch_).position = position;
    if (shape_ == Shape::kArrow) std::get<ArrowSketch>(*sketch_).position = position;
    return;
  }
  if (shape_ == Shape::kPickPoint) static_cast<GLSelectPoint*>(entity_)->SetPosition(position);
  if (shape_ == Shape::kArrow) static_cast<GLArrow*>(entity_)->SetPosition(position);
}

Vector3D RouteSceneEntity::GetDirection(int index) const {
  if (shape_ != Shape::kPickPoint || !IsDirectionIndex(index)) return Vector3D();
  if (entity_ == nullptr) {
    const auto& point = std::get<PickPointSketch>(*sketch_);
    return index == 0 ? point.x : point.y;
  }
  return static_cast<const GLSelectPoint*>(entity_)->GetAxis(index);
}

void RouteSceneEntity::SetDirection(int index, const Vector3D& direction) {
  if (shape_ != Shape::kPickPoint || !IsDirectionIndex(index)) return;
  if (entity_ == nullptr) {
    auto& point = std::get<PickPointSketch>(*sketch_);
    (index == 0 ? point.x : point.y) = direction;
    return;
  }
  static_cast<GLSelectPoint*>(entity_)->SetAxis(index, direction);
}

double RouteSceneEntity::GetLength() const {
  if (shape_ != Shape::kArrow) return 0.0;
  if (entity_ == nullptr) return std::get<ArrowSketch>(*sketch_).length;
  return static_cast<const GLArrow*>(entity_)->GetLength();
}

void RouteSceneEntity::SetLength(double length) {
  if (shape_ != Shape::kArrow) return;
  if (entity_ == nullptr) {
    std::get<ArrowSketch>(*sketch_).length = length;
    return;
  }
  static_cast<GLArrow*>(entity_)->SetLength(length);
}

void RouteSceneEntity::SetSize(double size) {
  if (shape_ != Shape::kPickPoint) return;
  if (entity_ == nullptr) {
    std::get<PickPointSketch>(*sketch_).size = size;
    return;
  }
  static_cast<GLSelectPoint*>(entity_)->SetSize(size);
}

void RouteSceneEntity::SetText(const std::string& text) {
  if (shape_ != Shape::kText) return;
  if (entity_ == nullptr) {
    std::get<TextSketch>(*sketch_).text = text;
    return;
  }
  auto* entity = static_cast<GLText*>(entity_);
  // A text that shows what it already shows is left as it is; a new one is placed and compiled when next drawn, so
  // a label whose sum changes many times between two frames is built once.
  if (SameLines(entity->GetLines(), text)) return;
  entity->SetText(text.c_str());
}
