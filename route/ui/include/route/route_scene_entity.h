// The scene side of RoutePreviewEntity: what the route model does to its preview entities, done to the scene
// entity of a route preview window (a line, arc, text, pick point or arrow; any other entity answers as kOther and
// takes only the calls every entity has).
//
// An adapter either stands for a scene entity made already, or holds the sketch of one: what the entity is to be
// made of (its kind, geometry, colour and state). A sketch answers and takes every call of the route model as the
// entity would; the entity is made from it only when it is needed (as its window puts it into the scene, or when
// Entity is asked for), so a route whose preview is never looked at makes no scene entity at all. Once made, the
// entity is the adapter's only state, as for an adapter made for an entity.
//
// Ownership: the adapter borrows its scene entity. The route preview window that made the entity (or the sketch)
// makes its adapter (RoutePreviewViewWnd::RouteEntity, or one of its sketching calls) and owns both: the adapter
// lives exactly as long as its entity, through clears (which only take the entity out of the scene) until the window
// deletes the entity (ReleaseCleared, or the window's end). So a route object may hold the adapter for as long as it
// may hold the entity. While the entity is out of the scene, the window keeps it in its adapter (OutOfScene), so that
// putting it back needs no search.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "route/preview_entity.h"
#include "scene/gl_entity.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"

class RouteSceneEntity final : public RoutePreviewEntity {
 public:
  // A GLLine from start to end.
  struct LineSketch {
    Point3D start, end;
  };
  // A GLSelectPoint of a kind and size at a position, its plane's X' and Y' axes given (Z' is +Z).
  struct PickPointSketch {
    Point3D position;
    Vector3D x, y;
    double size = 0.0;
    std::int32_t kind = 0;
  };
  // A GLArrow of a length at its base, along its X axis with its Y axis across (Z is +Z; no angle, direction 0).
  struct ArrowSketch {
    Point3D position;
    Vector3D x, y;
    double length = 0.0;
  };
  // A GLText of a style, height and rotation at its insertion point.
  struct TextSketch {
    std::string text;
    Point3D insertion;
    double height = 0.0, rotation = 0.0;
    std::int32_t style = 0;
  };
  using Sketch = std::variant<LineSketch, PickPointSketch, ArrowSketch, TextSketch>;

  // The entity must not be null; `window` is the window that made the adapter (what it keeps is its own).
  RouteSceneEntity(GLEntity* entity, const void* window);
  // The sketch of an entity of the colour, to be made with `tag` (GLEntity::SetTag) as its adapter table's index.
  RouteSceneEntity(Sketch sketch, std::int32_t colour, std::int32_t tag, const void* window);
  ~RouteSceneEntity() = default;
  RouteSceneEntity(const RouteSceneEntity&) = delete;
  RouteSceneEntity& operator=(const RouteSceneEntity&) = delete;

  // The scene entity; made from the sketch (and kept in OutOfScene, as one out of the scene) the first time it is
  // asked for. Null only when a sketch's entity cannot be made (out of memory).
  GLEntity* Entity() const;
  // The scene entity when it was made; null while the adapter holds its sketch.
  GLEntity* Made() const { return entity_; }
  bool IsSketch() const { return entity_ == nullptr; }
  // The entity, made from the sketch when it was not made yet, taken from the adapter (OutOfScene, or made now):
  // the window puts it into its scene. Null when the adapter keeps no entity (it is in a scene already).
  std::unique_ptr<GLEntity> TakeEntity();
  const void* Window() const { return window_; }
  // The entity, owned here on behalf of the window while it is out of the window's scene; null while a scene
  // holds it, or while the adapter holds a sketch not made yet. Made here when Entity is asked for a sketch.
  mutable std::unique_ptr<GLEntity> OutOfScene;
  // Listed among the entities its window holds back for its scene (the window's own mark).
  bool HeldBack = false;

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
  // Makes the entity from the sketch into OutOfScene; nothing when it was made.
  void MakeFromSketch() const;

  mutable GLEntity* entity_;  // borrowed, except while kept in OutOfScene; null while sketched
  const void* window_;
  Shape shape_;
  // While sketched: what the entity is made of, and the state it is made with.
  mutable std::optional<Sketch> sketch_;
  std::int32_t colour_ = 0;
  std::int32_t tag_ = -1;
  std::optional<float> lineWidth_;
  bool hidden_ = false;
  bool suppressed_ = false;
};
