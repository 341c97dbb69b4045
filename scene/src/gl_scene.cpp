/*
 * Owns a scene's entities, lights, cameras, viewports and text styles, and turns them into frames
 * and picks. Adding hands an object to its array, and a new entity also widens the extents and
 * marks the display list stale. Render and Pick make the current viewport's context current, push
 * the model-view matrix, apply the camera and send the entities through RunPasses and Walk. Pick
 * does so in OpenGL's selection mode and reads a name from the hit records. The current camera and
 * viewport are numbered from 1, with 0 for none.
 */
#include "scene/gl_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/gl_camera.h"
#include "scene/gl_context_scope.h"
#include "scene/gl_entity.h"
#include "scene/gl_exception.h"
#include "scene/gl_light.h"
#include "scene/gl_name.h"
#include "scene/gl_object_init.h"
#include "scene/gl_text_style.h"
#include "scene/gl_viewport.h"
#include "scene/point_functions.h"
#include "win/wgl.h"

namespace {

// The entities at multiples of this index are followed by a deadline check.
constexpr std::int32_t kDeadlineCheckStep = 50;
constexpr double kBoxScale = 1.05;
constexpr double kFarLimit = 999999999999999.0;
// The selection name of entities drawn before the first GLName.
constexpr GLuint kNoName = 0xFFFFFFFFu;

// Answers the selection name from the hit records: the last record's name unless it is -1, else the nearest
// earlier name that is not -1. Only complete records within count words are read.
std::int32_t NameFromHits(const std::vector<GLuint>& buffer, std::size_t words, GLint hits) {
  std::vector<GLuint> names;
  std::size_t at = 0;
  // A record is a name count, two depth values and then the names. For the words 1, z, z, 7 the
  // count is 1, buffer[3] gives the name 7 and the next record starts at 4. A negative hits means
  // the number is unknown, so the words themselves end the walk.
  for (GLint i = 0; (hits < 0 || i < hits) && at + 3 <= words; ++i) {
    const GLuint count = buffer[at];
    // The buffer starts out zero-filled, so a count of 0 marks its unused part.
    if (count == 0 || at + 3 + count > words) break;
    names.push_back(buffer[at + 2 + count]);
    at += 3 + count;
  }
  // Later records belong to entities drawn later; the depth values are not compared.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (*it != kNoName) return static_cast<std::int32_t>(*it);
  }
  return -1;
}

}  // namespace

GLScene::~GLScene() {
  // The lists belong to the viewport's rendering context, which goes with the viewport: free them first, in it.
  {
    GLContextScope scope(GetCurrentViewport());
    DeleteDisplayList();
    entities_.DeleteAll();
  }
  lights_.DeleteAll();
  cameras_.DeleteAll();
  viewports_.DeleteAll();
  textStyles_.DeleteAll();
}

std::int32_t GLScene::AddTextStyle(std::unique_ptr<GLTextStyle> style) {
  if (!style) return -1;
  style->SetOwner(this);
  // Released only after Add has returned, so a throw leaves the style with the unique_ptr. Add
  // answers the new count, which makes the index count - 1: 0 for the first style.
  const std::int32_t count = textStyles_.Add(style.get());
  style.release();
  return count - 1;
}

GLTextStyle* GLScene::GetTextStyle(std::int32_t index) const {
  return static_cast<GLTextStyle*>(textStyles_.GetAt(index));
}

GLClass* GLScene::GetClass() const { return ClassRecord(); }

GLClass* GLScene::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLScene); }

GLExtents& GLScene::GetExtents(GLExtents& out) const {
  out = extents_;
  return out;
}

void GLScene::RecomputeExtents() {
  // Adding only widens the box, so it starts again from empty here and can shrink.
  extents_.SetEmpty();
  GLExtents box;
  const GLObjectArray::ReadView entities(entities_);
  for (std::int32_t i = 0; i < entities.Count(); ++i) {
    extents_.Union(static_cast<GLEntity*>(entities[i])->GetExtents(box));
  }
}

bool GLScene::AddEntity(std::unique_ptr<GLEntity> entity) {
  if (!entity) return false;
  // The compiled list lacks the new entity, so the next Render makes it again. Outside list mode
  // the flag can wait, as SetDisplayListMode(true) clears it anyway.
  if (displayListMode_) listValid_ = false;
  entity->SetOwner(this);
  entities_.Add(entity.get());
  GLEntity* added = entity.release();  // the array holds it now
  GLExtents box;
  extents_.Union(added->GetExtents(box));
  return true;
}

std::int32_t GLScene::AddEntities(std::vector<std::unique_ptr<GLEntity>>& entities) {
  std::vector<GLObject*> taken;
  taken.reserve(entities.size());
  for (const std::unique_ptr<GLEntity>& entity : entities) {
    if (entity != nullptr) taken.push_back(entity.get());
  }
  if (taken.size() > static_cast<std::size_t>(INT32_MAX)) throw GLException(GLException::kNoMemory);
  const auto count = static_cast<std::int32_t>(taken.size());
  if (count == 0) {
    entities.clear();
    return 0;
  }
  if (displayListMode_) listValid_ = false;
  entities_.Append(taken.data(), count);  // first: when it throws, nothing is taken
  for (std::unique_ptr<GLEntity>& entity : entities) static_cast<void>(entity.release());  // the array holds them
  entities.clear();
  GLExtents box;
  for (GLObject* object : taken) {
    auto* added = static_cast<GLEntity*>(object);
    added->SetOwner(this);
    extents_.Union(added->GetExtents(box));
  }
  return count;
}

bool GLScene::AddLight(std::unique_ptr<GLLight> light) {
  if (!light) return false;
  light->SetOwner(this);
  lights_.Add(light.get());
  light.release();
  return true;
}

std::int32_t GLScene::AddCamera(std::unique_ptr<GLCamera> camera) {
  if (!camera) return 0;
  camera->SetOwner(this);
  const std::int32_t count = cameras_.Add(camera.get());
  camera.release();
  if (currentCamera_ == 0) currentCamera_ = 1;
  return count;
}

std::int32_t GLScene::AddViewport(std::unique_ptr<GLViewport>&& viewport) {
  if (!viewport) return 0;
  // On failure the viewport stays with the caller, since nothing has been moved out of the rvalue
  // reference.
  if (!viewport->IsValid() && !viewport->Create()) return 0;
  viewport->SetOwner(this);
  const std::int32_t count = viewports_.Add(viewport.get());
  viewport.release();
  if (currentViewport_ == 0) currentViewport_ = 1;
  return count;
}

// With no camera currentCamera_ is 0, so GetAt is asked for -1 and throws. Render, Pick and
// GetPixelSize therefore test the index before they call this.
GLCamera* GLScene::GetCurrentCamera() const { return static_cast<GLCamera*>(cameras_.GetAt(currentCamera_ - 1)); }

GLViewport* GLScene::GetCurrentViewport(std::int32_t* index) const {
  if (index != nullptr) *index = currentViewport_;
  if (currentViewport_ == 0 || currentViewport_ > viewports_.GetCount()) return nullptr;
  return static_cast<GLViewport*>(viewports_.GetAt(currentViewport_ - 1));
}

GLEntity* GLScene::GetEntity(std::int32_t index) const { return static_cast<GLEntity*>(entities_.GetAt(index)); }

std::vector<std::unique_ptr<GLEntity>> GLScene::RemoveEntities() {
  std::vector<std::unique_ptr<GLEntity>> removed;
  removed.reserve(static_cast<std::size_t>(entities_.GetCount()));
  for (std::int32_t i = 0; i < entities_.GetCount(); ++i) {
    GLEntity* entity = GetEntity(i);
    if (entity != nullptr) entity->SetOwner(nullptr);
    removed.emplace_back(entity);
  }
  // Forgets the pointers without deleting: the vector owns the entities now, and DeleteAll would
  // leave it with dead ones.
  entities_.RemoveAll();
  ++entityClears_;
  return removed;
}

void GLScene::DeleteEntities() {
  GLContextScope scope(GetCurrentViewport());  // one switch for all the entities' lists
  entities_.DeleteAll();
  ++entityClears_;
}

// A GLName covers the entities after it, up to the next GLName. In the order name 5, line, arc,
// name 6, face, a call for 5 changes the line and the arc and stops at name 6. The answer is the
// number of entities, whether or not the name was found.
std::int32_t GLScene::HighlightName(std::int32_t name, bool clearOthers, bool highlight) {
  if (name == -1) return entities_.GetCount();
  // One read open for the walks, not one per entity.
  const GLObjectArray::ReadView entities(entities_);
  const std::int32_t count = entities.Count();
  auto at = [&entities](std::int32_t i) { return static_cast<GLEntity*>(entities[i]); };
  // Done before the search, so the old highlights go even when the name is not found.
  if (clearOthers) {
    for (std::int32_t i = 0; i < count; ++i) at(i)->SetHighlight(false);
  }
  GLClass* nameClass = GLName::ClassRecord();
  auto isName = [nameClass](GLEntity* entity) {
    GLClass* cls = entity->GetClass();
    return cls != nullptr && cls->IsDerivedFrom(nameClass);
  };
  std::int32_t i = 0;
  for (; i < count; ++i) {
    GLEntity* entity = at(i);
    if (isName(entity) && static_cast<GLName*>(entity)->GetName() == name) break;
  }
  if (i == count) return count;
  highlightedName_ = name;
  for (++i; i < count; ++i) {
    GLEntity* entity = at(i);
    if (isName(entity)) break;
    entity->SetHighlight(highlight);
  }
  return count;
}

void GLScene::SetDisplayListMode(bool on) {
  displayListMode_ = on;
  if (on) listValid_ = false;
}

void GLScene::SetFogRange(float start, float end) {
  fogStart_ = start;
  fogEnd_ = end;
}

void GLScene::SetFogColor(float r, float g, float b, float a) {
  fogColor_[0] = r;
  fogColor_[1] = g;
  fogColor_[2] = b;
  fogColor_[3] = a;
}

void GLScene::ApplyFog() {
  // Compares OpenGL's own flag with fogOn_ and acts only where the two differ, so a frame with fog
  // already in the wanted state sends nothing.
  const bool glFog = glIsEnabled(GL_FOG) == GL_TRUE;
  if (glFog && !fogOn_) {
    glDisable(GL_FOG);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    if (GLViewport* viewport = GetCurrentViewport()) viewport->ApplyClearColor();
  } else if (!glFog && fogOn_) {
    glEnable(GL_FOG);
    switch (fogMode_) {
      case kFogExp:
        glFogi(GL_FOG_MODE, GL_EXP);
        break;
      case kFogExp2:
        glFogi(GL_FOG_MODE, GL_EXP2);
        break;
      case kFogLinear:
        glFogi(GL_FOG_MODE, GL_LINEAR);
        break;
      default:
        break;  // not a fog mode: OpenGL keeps its own
    }
    glFogfv(GL_FOG_COLOR, fogColor_);
    glFogf(GL_FOG_DENSITY, fogDensity_);
    glFogf(GL_FOG_START, fogStart_);
    glFogf(GL_FOG_END, fogEnd_);
    glHint(GL_FOG_HINT, GL_NICEST);
    // The background takes the fog's colour so that distant objects fade into it; the branch above
    // has the viewport put its own colour back. Render calls glClear after ApplyFog, so the new
    // colour counts in the same frame.
    glClearColor(fogColor_[0], fogColor_[1], fogColor_[2], fogColor_[3]);
  }
}

// Render and Pick call this before and after the camera is applied, because OpenGL transforms a
// light's position by the model-view matrix of that moment. Lights that are not scene-fixed go
// first and so do not follow the camera's transform.
void GLScene::PositionLights(bool sceneFixed) {
  for (std::int32_t i = 0; i < lights_.GetCount(); ++i) {
    auto* light = static_cast<GLLight*>(lights_.GetAt(i));
    if (light != nullptr && light->IsSceneFixed() == sceneFixed) light->SetPosition();
  }
}

void GLScene::Walk(int drawMode, bool forPick) {
  // One read open for the walk, not one per entity.
  const GLObjectArray::ReadView entities(entities_);
  auto at = [&entities](std::int32_t i) { return static_cast<GLEntity*>(entities[i]); };
  const std::int32_t count = entities.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    // Picking skips decimation and deadline, so an entity left out of a quick frame can still be
    // hit.
    if (forPick) {
      at(i)->RenderForPick(drawMode);
      continue;
    }
    if (i % decimation_ != 0) continue;
    at(i)->Render(drawMode);
    // Reached only for drawn entities: with a decimation of 3 and a step of 50 the clock is read
    // at 0, 150 and 300. A deadline of -1 means none.
    if (deadline_ != -1 && i % kDeadlineCheckStep == 0 && deadline_ < std::clock()) break;
  }
}

void GLScene::RunPasses(bool forPick) {
  switch (renderMode_) {
    case kLines:
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      Walk(0, forPick);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      break;
    case kHiddenLines: {
      GLViewport* viewport = GetCurrentViewport();
      if (viewport == nullptr) break;
      float r, g, b, a;
      viewport->GetClearColor(r, g, b, a);
      // The first pass paints the faces in the background colour, so they fill the depth buffer
      // without standing out. With depth testing the lines of the second pass are then hidden
      // behind them, and the negative offset pulls lines towards the viewer so that they win
      // against their own faces.
      glColor4f(r, g, b, a);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      Walk(3, forPick);
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glEnable(GL_POLYGON_OFFSET_LINE);
      glPolygonOffset(-1.0f, 0.0f);
      Walk(0, forPick);
      glDisable(GL_POLYGON_OFFSET_LINE);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      break;
    }
    case kFilledWithOutlines:
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      Walk(1, forPick);
      glColor3ub(0, 0, 0);
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glEnable(GL_POLYGON_OFFSET_LINE);
      glPolygonOffset(-1.0f, 100.0f);
      Walk(3, forPick);
      glDisable(GL_POLYGON_OFFSET_LINE);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      break;
    case kLit:
      Walk(2, forPick);
      break;
    default:
      break;
  }
  // The glColor calls above went past the material library, so what it remembers as sent may no
  // longer hold.
  matLib_.Reset();
}

namespace {

// Pops the model-view matrix a frame or a pick pushed, also when an entity throws; a pick's selection mode ends
// with it. The material library forgets what was sent.
class PushedFrame {
 public:
  PushedFrame(GLMatLib& matLib, bool select) : matLib_(matLib), selecting_(select) { glPushMatrix(); }
  ~PushedFrame() {
    // After EndPick the matrix is already popped, and a second pop would take one that this frame
    // did not push.
    if (!popped_) Pop();
    if (selecting_) glRenderMode(GL_RENDER);
  }
  PushedFrame(const PushedFrame&) = delete;
  PushedFrame& operator=(const PushedFrame&) = delete;

  void Pop() {
    glPopMatrix();
    matLib_.Reset();
    popped_ = true;
  }
  // Pops and goes back to render mode: the hit count of a pick.
  GLint EndPick() {
    Pop();
    selecting_ = false;
    // glRenderMode answers for the mode being left: the number of hit records, or a negative value
    // when the buffer was too small.
    return glRenderMode(GL_RENDER);
  }

 private:
  GLMatLib& matLib_;
  bool selecting_;
  bool popped_ = false;
};

}  // namespace

void GLScene::Render() {
  GLViewport* viewport = GetCurrentViewport();
  if (viewport == nullptr) return;
  GLContextScope scope(viewport);
  // A viewport whose context cannot be made current draws nothing, rather than into another window's context.
  if (viewport->GetRenderingContext() != nullptr && !scope.IsCurrent()) return;
  ApplyFog();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  {
    PushedFrame frame(matLib_, false);
    if (renderMode_ == kLit) PositionLights(false);
    if (currentCamera_ == 0) return;
    GetCurrentCamera()->Apply(*viewport, modelMatrix_);
    if (renderMode_ == kLit) PositionLights(true);
    if (displayListMode_) {
      if (!listValid_ || !list_.Call()) CompileDisplayList();
    } else {
      RunPasses(false);
    }
  }
  glFlush();
  SwapBuffers(viewport->GetDeviceContext());
  matLib_.Reset();
}

void GLScene::DeleteDisplayList() {
  list_.Delete();
  listValid_ = false;
}

void GLScene::CompileDisplayList() {
  listValid_ = list_.BeginCompile();
  if (!listValid_) {
    RunPasses(false);  // no list to be had: draw directly
    return;
  }
  // An open list would go on recording later OpenGL commands, so it is closed before the exception
  // travels on, and the half-made list is dropped.
  try {
    RunPasses(false);
  } catch (...) {
    list_.EndCompile();
    DeleteDisplayList();
    throw;
  }
  list_.EndCompile();
}

std::int32_t GLScene::Pick(int x, int y) {
  GLViewport* viewport = GetCurrentViewport();
  if (viewport == nullptr) return -1;
  GLContextScope scope(viewport);
  if (viewport->GetRenderingContext() != nullptr && !scope.IsCurrent()) return -1;
  std::vector<GLuint> buffer(static_cast<std::size_t>(kSelectBufferWords));
  // A pick whose hit records do not fit the buffer is made again with a larger one.
  for (;;) {
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    // Gives the name stack one entry that later names can replace, as glLoadName is an error on an
    // empty stack.
    glPushName(kNoName);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PushedFrame frame(matLib_, true);
    if (renderMode_ == kLit) PositionLights(false);
    if (currentCamera_ == 0) return -1;
    GetCurrentCamera()->ApplyForPick(*viewport, x, y, modelMatrix_);
    if (renderMode_ == kLit) PositionLights(true);
    RunPasses(true);
    const GLint hits = frame.EndPick();
    if (hits >= 0) return hits == 0 ? -1 : NameFromHits(buffer, buffer.size(), hits);
    if (buffer.size() * 4 > static_cast<std::size_t>(kMaxSelectBufferWords)) {
      return NameFromHits(buffer, buffer.size(), -1);  // the complete records that fitted
    }
    buffer.assign(buffer.size() * 4, 0);
  }
}

void GLScene::TransformBox(const Matrix4x4& matrix, const Point3D& centre, const Point3D& a, const Point3D& b,
                           double& width, double& height, double& depth) {
  Point3D lo(kFarLimit, kFarLimit, kFarLimit);
  Point3D hi(-kFarLimit, -kFarLimit, -kFarLimit);
  // The three bits of corner choose between a and b for x, y and z: corner 5 is b.x, a.y, b.z. So
  // a and b may be opposite corners in either order.
  for (int corner = 0; corner < 8; ++corner) {
    Point3D p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
    p.Transform(matrix);
    for (std::size_t k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  Point3D c = centre;
  c.Transform(matrix);
  width = (hi.x - lo.x) * kBoxScale;
  height = (hi.y - lo.y) * kBoxScale;
  // Measured from the middle of the box to its face at the lowest z. For an affine matrix and z
  // from -20 to -10 this is 5, without the scale used above.
  depth = Distance(c, Point3D((hi.x + lo.x) / 2, (hi.y + lo.y) / 2, lo.z));
}

void GLScene::ZoomExtents(const double& margin) {
  const GLExtents box = extents_;
  if (box == GLExtents()) return;
  Point3D hi, lo, centre;
  box.GetMax(hi);
  box.GetMin(lo);
  MidPoint(hi, lo, centre);
  GLCamera* camera = GetCurrentCamera();
  if (!camera->IsProjectionValid()) camera->UpdateViewMatrix();
  double w = 0, h = 0, d = 0;
  TransformBox(camera->GetViewMatrix(), centre, hi, lo, w, h, d);
  if (camera->IsPerspective()) {
    // Half the larger side over the tangent is the distance at which that side fills the view, and
    // d allows for the depth. Width 10, height 6, margin 1, tangent 0.5 and d = 3 give 5 / 0.5 + 3
    // = 13.
    camera->SetDistance(std::max(w, h) * 0.5 * margin / std::tan(camera->GetFieldOfView() / 2) + d);
  }
  camera->SetTarget(centre);
  camera->UpdateViewMatrix();
  camera->SetOrthoWindow(w * margin, h * margin);
}

void GLScene::UpdateClipping() {
  GLCamera* camera = GetCurrentCamera();
  // Nothing to clip: the empty box's corners lie at infinity either way.
  if (extents_ == GLExtents()) return;
  Point3D hi, lo, mid;
  extents_.GetMax(hi);
  extents_.GetMin(lo);
  const double s = Distance(lo, hi);
  if (!camera->IsPerspective()) camera->SetDistance(2 * s);
  MidPoint(hi, lo, mid);
  double d = Distance(camera->GetEye(), mid);
  double nearDistance = 0.0;
  if (d < s) {
    if (camera->IsPerspective()) {
      nearDistance = 1.0;
      // Takes the largest step that neither s nor the gap d - s / 2 falls below: s = 3000 and d =
      // 2600 leave a gap of 1100, so near becomes 1000. A near plane further out keeps more depth
      // precision.
      for (double step : {100.0, 1000.0, 10000.0, 100000.0}) {
        if (s >= step && d - s / 2 >= step) nearDistance = step;
      }
    } else {
      // An eye on the very middle backs away from it by the diagonal, where s * s / d has no value.
      camera->SetDistance(d > 0.0 ? s * s / d : camera->GetDistance() + s);
      d = Distance(camera->GetEye(), mid);
      nearDistance = (d - s / 2) * 0.1;
    }
  } else {
    // Here d is at least s, so the gap is at least half the diagonal: s = 10 and d = 12 give a
    // near of 0.7 and a far of 112.
    nearDistance = (d - s / 2) * 0.1;
  }
  camera->SetNear(nearDistance);
  camera->SetFar(10 * s + d);
  camera->UpdateViewMatrix();
}

double GLScene::GetPixelSize() const {
  GLViewport* viewport = GetCurrentViewport();
  if (currentCamera_ == 0 || currentCamera_ > cameras_.GetCount() || viewport == nullptr) return 1.0;
  double w = 0, h = 0;
  GetCurrentCamera()->GetOrthoWindow(w, h);
  LONG vw = 0, vh = 0;
  viewport->GetSize(vw, vh);
  const LONG pixels = std::min(vw, vh);
  if (pixels <= 0) return 1.0;
  // Sets the longer window side against the shorter viewport side: 20 by 10 units on 800 by 400
  // pixels give 20 / 400 = 0.05 units a pixel.
  return std::max(w, h) / static_cast<double>(pixels);
}
