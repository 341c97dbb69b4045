// What a preview window shows: the drawable entities in drawing order, the lights, cameras and viewports, the
// material library the entities take their colours from, the bounding box of everything added and the model
// matrix every vertex is drawn through. The scene renders into its current viewport, picks the named entity under
// a window point and fits its current camera to its extents.
//
// Ownership: the scene owns every entity, light, camera and viewport added to it (the Add operations take a
// std::unique_ptr) and deletes those still in it when it is destroyed. RemoveEntities detaches every entity
// without deleting it and hands them back to the caller, who owns them from then on; DeleteEntities deletes them.
// Pointers to entities kept elsewhere (GetEntity, or taken before adding) are borrowed and valid only while the
// entity is in the scene.
//
// Contexts: several scenes (previews) may share a thread, each with its own rendering context. Render and Pick
// make the current viewport's context current and give the caller's back when done; the scene's display list,
// and those of its texts and polygons, are made in the scene's context and freed in it, also when an entity is
// deleted while another context is current.
//
// Picking: GLName entities divide the entities into named groups; an entity is picked under the name of the last
// GLName drawn before it (-1 before the first). Pick answers the name of the last group drawn that is under the
// point, whatever the depths.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "scene/gl_display_list.h"
#include "scene/gl_extents.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_object.h"
#include "scene/gl_object_array.h"
#include "scene/matrix4x4.h"

class GLCamera;
class GLEntity;
class GLLight;
class GLTextStyle;
class GLViewport;

class GLScene : public GLObject {
 public:
  // Render modes.
  static constexpr std::int32_t kLines = 0;
  static constexpr std::int32_t kHiddenLines = 1;
  static constexpr std::int32_t kFilledWithOutlines = 2;
  static constexpr std::int32_t kLit = 3;
  // Fog modes.
  static constexpr std::int32_t kFogExp = 0;
  static constexpr std::int32_t kFogExp2 = 1;
  static constexpr std::int32_t kFogLinear = 2;
  // The first size of the selection buffer, in words; it grows when a pick overflows it.
  static constexpr std::int32_t kSelectBufferWords = 100;
  // The largest selection buffer a pick grows to; past it the pick answers from the complete hit records.
  static constexpr std::int32_t kMaxSelectBufferWords = 1 << 20;

  GLScene() = default;
  // Frees the display list (while its viewport still exists), then deletes the entities (their lists too, in the
  // viewport's context), lights, cameras, viewports and text styles in that order.
  ~GLScene() override;
  GLScene(const GLScene&) = delete;
  GLScene& operator=(const GLScene&) = delete;

  GLClass* GetClass() const override;
  // A copy of the scene extents, answered.
  virtual GLExtents& GetExtents(GLExtents& out) const;
  // Empties the extents and unites them with every entity's extents in order.
  virtual void RecomputeExtents();

  // Takes the entity: sets its owner, appends it and unites the extents with its extents; in display-list mode
  // the list becomes not valid. False for null.
  bool AddEntity(std::unique_ptr<GLEntity> entity);
  // Takes the entities as AddEntity takes each, in order, with the entity array opened once for all of them (null
  // entries are left out); `entities` is emptied and the count taken answered. Throws GLException 1002 when the
  // array cannot grow: the entities then stay with the caller and the scene is as it was.
  std::int32_t AddEntities(std::vector<std::unique_ptr<GLEntity>>& entities);
  // Takes the light; false for null.
  bool AddLight(std::unique_ptr<GLLight> light);
  // Takes the camera and answers the new count (0 for null); the first camera becomes current.
  std::int32_t AddCamera(std::unique_ptr<GLCamera> camera);
  // Takes the viewport when it is valid or can be created (GLViewport::Create) and answers the new count; the
  // first becomes current. 0 for null, or when the viewport cannot be created: the viewport then stays with the
  // caller.
  std::int32_t AddViewport(std::unique_ptr<GLViewport>&& viewport);

  // The current camera (borrowed); GLException 1003 when there is none.
  GLCamera* GetCurrentCamera() const;
  // The current viewport (borrowed), or null when there is none; index receives the 1-based current index.
  GLViewport* GetCurrentViewport(std::int32_t* index = nullptr) const;

  std::int32_t GetEntityCount() const { return entities_.GetCount(); }
  // The entity at an index (borrowed); null at the count; GLException 1003 beyond it.
  GLEntity* GetEntity(std::int32_t index) const;
  std::int32_t GetLightCount() const { return lights_.GetCount(); }
  std::int32_t GetCameraCount() const { return cameras_.GetCount(); }
  std::int32_t GetViewportCount() const { return viewports_.GetCount(); }
  // Takes the text style and answers its 0-based index; -1 for null.
  std::int32_t AddTextStyle(std::unique_ptr<GLTextStyle> style);
  // The text style at a 0-based index (borrowed); null at the count; GLException 1003 beyond it.
  GLTextStyle* GetTextStyle(std::int32_t index) const;
  std::int32_t GetTextStyleCount() const { return textStyles_.GetCount(); }

  // Empties the entity array and hands the entities back in drawing order (their owner is cleared). The extents
  // and the display list stay as they are.
  [[nodiscard]] std::vector<std::unique_ptr<GLEntity>> RemoveEntities();
  // Deletes every entity (their display lists in the scene's context) and empties the array. The extents and the
  // display list stay as they are: callers follow with RecomputeExtents.
  void DeleteEntities();
  // How many times the entity array was emptied (RemoveEntities, DeleteEntities): with the count, what a caller
  // needs to tell that what it read of the entities still stands and only more were appended since.
  std::uint64_t GetEntityClears() const { return entityClears_; }
  // Highlights the group under a name: with clearOthers, every entity is first unhighlighted; then every entity
  // after the first GLName carrying the name, up to the next GLName, gets the highlight flag set (highlight true)
  // or cleared. Name -1 does nothing. Answers the entity count.
  std::int32_t HighlightName(std::int32_t name, bool clearOthers, bool highlight);
  std::int32_t GetHighlightedName() const { return highlightedName_; }

  // Switches OpenGL fog on or off to match the scene's fog (see the fog setters).
  void ApplyFog();
  // Draws one frame into the current viewport, in its context, and swaps its buffers; the caller's context is
  // current again afterwards. Without a viewport, or when its context cannot be made current, nothing is touched;
  // without a camera the frame is cleared only. An entity's GLException (a colour index outside the material
  // library) ends the frame and is passed on, with the matrix stack as it was.
  void Render();
  // Compiles the pass of the render mode into a new display list (compile and execute).
  void CompileDisplayList();
  // The selection name under the window point (x right, y down from the top), or -1; picked in the current
  // viewport's context as Render draws. An entity's GLException is passed on with OpenGL back in render mode.
  std::int32_t Pick(int x, int y);
  // Fits the current camera to the extents with a margin factor; nothing for empty extents.
  void ZoomExtents(const double& margin);
  // Sets the current camera's near and far distances for the extents. An empty scene leaves the camera as it is;
  // an orthographic eye on the very middle of the extents backs away from it by their diagonal first.
  void UpdateClipping();
  // World size of one pixel of the current viewport: the larger side of the camera's orthographic window over the
  // smaller side of the viewport. 1.0 without a current camera or viewport, or for a viewport with no area.
  double GetPixelSize() const;
  // The width and height (x 1.05) of the box with corners a and b carried by the matrix, and the distance from
  // the carried centre to the middle of the carried box's near face (minimum z).
  static void TransformBox(const Matrix4x4& matrix, const Point3D& centre, const Point3D& a, const Point3D& b,
                           double& width, double& height, double& depth);

  GLMatLib& GetMatLib() { return matLib_; }
  const GLMatLib& GetMatLib() const { return matLib_; }

  // Settings; every scene of the system keeps the defaults.
  std::int32_t GetRenderMode() const { return renderMode_; }
  void SetRenderMode(std::int32_t mode) { renderMode_ = mode; }
  void SetDisplayListMode(bool on);
  bool IsDisplayListValid() const { return listValid_; }
  unsigned int GetDisplayList() const { return list_.GetName(); }
  // Only every n-th entity is drawn (values below 1 are taken as 1); picking sees all.
  void SetDecimation(std::int32_t n) { decimation_ = n < 1 ? 1 : n; }
  void SetFog(bool on) { fogOn_ = on; }
  void SetFogMode(std::int32_t mode) { fogMode_ = mode; }
  void SetFogRange(float start, float end);
  void SetFogColor(float r, float g, float b, float a);
  void SetFogDensity(float density) { fogDensity_ = density; }
  // clock() reading after which a drawing pass stops; -1 for no limit.
  void SetDeadline(std::clock_t deadline) { deadline_ = deadline; }
  const Matrix4x4& GetModelMatrix() const { return modelMatrix_; }
  void SetModelMatrix(const Matrix4x4& matrix) { modelMatrix_ = matrix; }

  static GLClass* ClassRecord();

 private:
  // The passes of the render mode, for drawing (decimation and deadline) or picking.
  void RunPasses(bool forPick);
  void Walk(int drawMode, bool forPick);
  void PositionLights(bool sceneFixed);
  void DeleteDisplayList();

  GLObjectArray entities_;   // owns
  std::uint64_t entityClears_ = 0;
  GLObjectArray lights_;     // owns
  GLObjectArray cameras_;    // owns
  GLObjectArray viewports_;  // owns
  GLObjectArray textStyles_;  // owns
  GLMatLib matLib_;
  std::int32_t currentCamera_ = 0;    // 1-based; 0 none
  std::int32_t currentViewport_ = 0;  // 1-based; 0 none
  std::int32_t renderMode_ = kLines;
  bool displayListMode_ = false;
  bool listValid_ = false;
  GLDisplayList list_;
  std::int32_t decimation_ = 1;
  GLExtents extents_;
  bool fogOn_ = false;
  std::int32_t fogMode_ = kFogExp;
  float fogStart_ = 0.0f;
  float fogEnd_ = 1.0f;
  float fogColor_[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity_ = 1.0f;
  std::clock_t deadline_ = -1;
  std::int32_t highlightedName_ = -1;
  Matrix4x4 modelMatrix_;
};
