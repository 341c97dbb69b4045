#include "route/route_scene_entity.h"

#include <algorithm>
#include <string>
#include <typeinfo>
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

}  // namespace

RouteSceneEntity::RouteSceneEntity(GLEntity* entity, const void* window)
    : entity_(entity), window_(window), shape_(ShapeOf(entity)) {}

void RouteSceneEntity::Suppress(bool suppressed) { entity_->Suppress(suppressed); }
void RouteSceneEntity::SetHidden(bool hidden) { entity_->SetHidden(hidden); }
bool RouteSceneEntity::IsHidden() const { return entity_->IsHidden(); }
void RouteSceneEntity::Transform(const Matrix4x4& m) { entity_->Transform(m); }
std::int32_t RouteSceneEntity::GetColor() const { return entity_->GetColor(); }
void RouteSceneEntity::SetColor(std::int32_t colour) { entity_->SetColor(colour); }
void RouteSceneEntity::SetLineWidth(double width) { entity_->SetLineWidth(static_cast<float>(width)); }

bool RouteSceneEntity::GetLinePoints(Point3D& start, Point3D& end) const {
  if (shape_ != Shape::kLine) return false;
  const auto* line = static_cast<const GLLine*>(entity_);
  start = line->GetPoint(0);
  end = line->GetPoint(1);
  return true;
}

void RouteSceneEntity::SetLinePoints(const Point3D& start, const Point3D& end) {
  if (shape_ == Shape::kLine) static_cast<GLLine*>(entity_)->SetPoints(start, end);
}

void RouteSceneEntity::SetPosition(const Point3D& position) {
  if (shape_ == Shape::kPickPoint) static_cast<GLSelectPoint*>(entity_)->SetPosition(position);
  if (shape_ == Shape::kArrow) static_cast<GLArrow*>(entity_)->SetPosition(position);
}

Vector3D RouteSceneEntity::GetDirection(int index) const {
  if (shape_ != Shape::kPickPoint || !IsDirectionIndex(index)) return Vector3D();
  return static_cast<const GLSelectPoint*>(entity_)->GetAxis(index);
}

void RouteSceneEntity::SetDirection(int index, const Vector3D& direction) {
  if (shape_ == Shape::kPickPoint && IsDirectionIndex(index)) {
    static_cast<GLSelectPoint*>(entity_)->SetAxis(index, direction);
  }
}

double RouteSceneEntity::GetLength() const {
  return shape_ == Shape::kArrow ? static_cast<const GLArrow*>(entity_)->GetLength() : 0.0;
}

void RouteSceneEntity::SetLength(double length) {
  if (shape_ == Shape::kArrow) static_cast<GLArrow*>(entity_)->SetLength(length);
}

void RouteSceneEntity::SetSize(double size) {
  if (shape_ == Shape::kPickPoint) static_cast<GLSelectPoint*>(entity_)->SetSize(size);
}

void RouteSceneEntity::SetText(const std::string& text) {
  if (shape_ != Shape::kText) return;
  auto* entity = static_cast<GLText*>(entity_);
  // A text that shows what it already shows is left as it is; a new one is placed and compiled when next drawn, so
  // a label whose sum changes many times between two frames is built once.
  if (SameLines(entity->GetLines(), text)) return;
  entity->SetText(text.c_str());
}
