// The scene side of RoutePreviewEntity: what the route model does to its preview entities, done to the scene
// entity of a route preview window (a line, arc, text, pick point or arrow; any other entity answers as kOther and
// takes only the calls every entity has).
//
// Ownership: the adapter borrows its scene entity. The route preview window that made the entity makes its adapter
// (RoutePreviewViewWnd::RouteEntity) and owns both: the adapter lives exactly as long as its entity, through clears
// (which only take the entity out of the scene) until the window deletes the entity (ReleaseCleared, or the window's
// end). So a route object may hold the adapter for as long as it may hold the entity. While the entity is out of the
// scene, the window keeps it in its adapter (OutOfScene), so that putting it back needs no search.
#pragma once

#include <memory>

#include "route/preview_entity.h"
#include "scene/gl_entity.h"

class RouteSceneEntity final : public RoutePreviewEntity {
 public:
  // The entity must not be null; `window` is the window that made the adapter (what it keeps is its own).
  RouteSceneEntity(GLEntity* entity, const void* window);
  ~RouteSceneEntity() = default;
  RouteSceneEntity(const RouteSceneEntity&) = delete;
  RouteSceneEntity& operator=(const RouteSceneEntity&) = delete;

  GLEntity* Entity() const { return entity_; }
  const void* Window() const { return window_; }
  // The entity, owned here on behalf of the window while it is out of the window's scene; null while a scene
  // holds it.
  std::unique_ptr<GLEntity> OutOfScene;

  Shape GetShape() const override { return shape_; }
  void Suppress(bool suppressed) override;
  void SetHidden(bool hidden) override;
  bool IsHidden() const override;
  void Transform(const Matrix4x4& m) override;
  std::int32_t GetColor() const override;
  void SetColor(std::int32_t colour) override;
  void SetLineWidth(double width) override;
  bool GetLinePoints(Point3D& start, Point3D& end) const override;
  void SetLinePoints(const Point3D& start, const Point3D& end) override;
  void SetPosition(const Point3D& position) override;
  Vector3D GetDirection(int index) const override;
  void SetDirection(int index, const Vector3D& direction) override;
  double GetLength() const override;
  void SetLength(double length) override;
  void SetSize(double size) override;
  // The new text is laid out again at once when the text is in a scene.
  void SetText(const std::string& text) override;

 private:
  GLEntity* entity_;  // borrowed, except while kept in OutOfScene
  const void* window_;
  Shape shape_;
};
