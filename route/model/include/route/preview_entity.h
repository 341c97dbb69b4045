// What the route model does to the scene entities that show it in a preview: the few calls a route object, part,
// item, connector, air record or segment makes on its marker, label, lines, arcs, pick points and arrows.
//
// Ownership: the entities belong to the preview's scene, never to the route model. The model holds borrowed
// pointers and never deletes an entity (the destructor is protected, so it cannot); an object that dies only
// suppresses its entity, and the scene keeps it. The scene must therefore outlive every route object, part and air
// record that refers to its entities (see route/route_object_lists.h for the order in which they die).
//
// The interface keeps the model apart from the scene's object model: the preview code hands the model entities
// that implement it over the scene's own (a line, an arc, a text, a pick point); tests use recording entities.
#pragma once

#include <cstdint>
#include <string>

#include "scene/matrix4x4.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class RoutePreviewEntity {
 public:
  // What kind of scene entity this is. Only lines and arcs move with a part; only a line marks a duct's side.
  enum class Shape : std::int32_t {
    kLine = 1,
    kArc = 2,
    kText = 3,
    kPickPoint = 4,
    kOther = 5,
    kArrow = 6,
  };

  virtual Shape GetShape() const = 0;

  // Sets or clears the suppressed state: a suppressed entity is neither drawn nor picked, and stays in its scene.
  virtual void Suppress(bool suppressed) = 0;
  // Hides or shows the entity.
  virtual void SetHidden(bool hidden) = 0;
  virtual bool IsHidden() const = 0;
  // Applies the transform to the entity's geometry.
  virtual void Transform(const Matrix4x4& m) = 0;

  // The colour index (0 to 255) into the scene's material library.
  virtual std::int32_t GetColor() const = 0;
  virtual void SetColor(std::int32_t colour) = 0;
  virtual void SetLineWidth(double width) = 0;

  // A line's two end points; false (points untouched) for any other shape.
  virtual bool GetLinePoints(Point3D& start, Point3D& end) const = 0;
  // Sets a line's two end points; other shapes ignore it.
  virtual void SetLinePoints(const Point3D& start, const Point3D& end) = 0;
  // Moves a pick point, or the base of an arrow, to the position; other shapes ignore it.
  virtual void SetPosition(const Point3D& position) = 0;
  // A pick point's direction vectors (index 0 or 1; the first is the direction of what the point marks). The zero
  // vector for other shapes and indices; setting one of them changes nothing.
  virtual Vector3D GetDirection(int index) const = 0;
  virtual void SetDirection(int index, const Vector3D& direction) = 0;
  // An arrow's length; 0 for other shapes, which ignore the setter.
  virtual double GetLength() const = 0;
  virtual void SetLength(double length) = 0;
  // A pick point's size; other shapes ignore it.
  virtual void SetSize(double size) = 0;
  // Gives a text entity its text and rebuilds its display; other shapes ignore it.
  virtual void SetText(const std::string& text) = 0;

 protected:
  RoutePreviewEntity() = default;
  RoutePreviewEntity(const RoutePreviewEntity&) = default;
  RoutePreviewEntity& operator=(const RoutePreviewEntity&) = default;
  ~RoutePreviewEntity() = default;
};
