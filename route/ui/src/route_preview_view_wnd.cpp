/*
 * Draws a route's preview into a GL scene, but puts off the placing until something looks at the
 * result. While holdBack_ is set, drawing calls only queue in heldBack_; MakeFrame, GetScene,
 * GetFittedWindow, Pan and Zoom go through LookedAt, which moves the queue into the scene in drawn
 * order, with a pending fit at its place. Callers handle entities through adapters in adapters_.
 * ClearScene keeps entities not listed in ownEntities_ alive, so ReturnToScene can place them
 * again until ReleaseCleared or DiscardEntities lets them go.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <optional>
#include <typeinfo>
#include <utility>

#include "mfc/dc.h"
#include "mfc/message_map.h"
#include "mfc/module_state.h"
#include "route/route_preview_wnd.h"
#include "route/route_scene_entity.h"
#include "scene/gl_arc.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_context_scope.h"
#include "scene/gl_exception.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"
#include "scene/gl_viewport.h"
#include "win/wgl.h"

namespace {

constexpr std::int32_t kCircleSegments = 64;
constexpr std::int32_t kArcSegments = 32;

}  // namespace

IMPLEMENT_DYNAMIC(RoutePreviewViewWnd, PreviewViewWnd)

BEGIN_MESSAGE_MAP(RoutePreviewViewWnd, PreviewViewWnd)
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

RoutePreviewViewWnd::RoutePreviewViewWnd(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass,
                                         float lineWidth)
    : PreviewViewWnd(drawFrame, mouseNavigation, setUpOnSubclass), LineWidth(lineWidth) {}

RoutePreviewViewWnd::~RoutePreviewViewWnd() = default;

void RoutePreviewViewWnd::MakeFrame() {
  if (scene_ == nullptr) return;
  BringUpToDate();
  // Comes after BringUpToDate, so that whatever that call queues is in the scene before Render.
  LookedAt();
  try {
    GLContextScope scope(scene_->GetCurrentViewport());
    scene_->Render();
  } catch (...) {
    // Nothing painted and nothing shown, as a failed paint of the route's preview.
  }
}

// Deferred only when holding back with entries queued or a fit already pending; otherwise there is
// nothing to wait for and the fit runs at once. A second deferred fit replaces the first, margin
// and position both.
void RoutePreviewViewWnd::ZoomExtents(bool redraw, double margin) {
  if (CurrentCamera() == nullptr) return;
  if (holdBack_ && (!heldBack_.empty() || fitMargin_)) {
    // Made at the next look, over what was drawn before it.
    fitMargin_ = margin;
    // Marks how much of the queue the fit covers. With 3 entries queued now and 2 drawn later, the
    // flush places entries 0 to 2, fits, then places 3 and 4, which do not influence the fit.
    fitAfter_ = heldBack_.size();
    if (redraw) Redraw();
    return;
  }
  FitNow(redraw, margin);
}

void RoutePreviewViewWnd::FitNow(bool redraw, double margin) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  BringUpToDate();
  if (scene_->GetCurrentViewport() != nullptr) {
    scene_->GetCurrentViewport()->MakeCurrent();
    scene_->GetCurrentViewport()->UpdateViewport();
  }
  // Passes false so that the single redraw comes below, after the fitted size has been recorded.
  PreviewViewWnd::ZoomExtents(false, margin);
  // Zoom scales its steps by this size and GetFittedWindow reports it.
  camera->GetOrthoWindow(fittedWidth_, fittedHeight_);
  if (redraw) Redraw();
}

// Empties the scene without deleting what callers may still hold: only entities in ownEntities_
// die here, the others go to KeepCleared. The view also returns to its unrotated axes and zero
// camera angles.
void RoutePreviewViewWnd::ClearScene() {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  const std::unordered_set<const GLEntity*> own(ownEntities_.begin(), ownEntities_.end());
  const auto takeOut = [&](std::unique_ptr<GLEntity> entity) {
    if (own.count(entity.get()) != 0) {
      // The entity is destroyed when the lambda's parameter goes, so the adapter pointing to it
      // has to go first.
      DropAdapter(entity.get());
    } else {
      KeepCleared(std::move(entity));
    }
  };
  for (std::unique_ptr<GLEntity>& entity : scene_->RemoveEntities()) takeOut(std::move(entity));
  // What was held back stays out of the scene as well: an adapter keeps what it held, a fit waiting for it goes.
  for (HeldBack& held : heldBack_) {
    if (held.adapter != nullptr) {
      // The adapter still owns its sketch or entity; clearing the flag lets ReturnToScene accept
      // it again and ReleaseCleared erase it.
      held.adapter->HeldBack = false;
    } else {
      takeOut(std::move(held.entity));
    }
  }
  heldBack_.clear();
  fitMargin_.reset();
  ownEntities_.clear();
  scene_->RecomputeExtents();
  viewAxisX_ = Vector3D(1.0, 0.0, 0.0);
  viewAxisY_ = Vector3D(0.0, 1.0, 0.0);
  viewAxisZ_ = Vector3D(0.0, 0.0, 1.0);
  camera->SetAngles(0.0, 0.0, 0.0);
  camera->UpdateViewMatrix();
  Redraw();
}

// Ownership goes to the entity's adapter if it has one; otherwise the entity waits in
// clearedUnseen_, where ReturnToScene looks for it should an adapter be asked for later.
void RoutePreviewViewWnd::KeepCleared(std::unique_ptr<GLEntity> entity) {
  if (RouteSceneEntity* adapter = adapters_.Find(entity.get())) {
    adapter->OutOfScene = std::move(entity);
  } else {
    clearedUnseen_.push_back(std::move(entity));
  }
}

void RoutePreviewViewWnd::ReleaseCleared() {
  // An adapter may have been made after its entity was cleared, so it is dropped before the entity
  // it points to is deleted.
  for (const std::unique_ptr<GLEntity>& entity : clearedUnseen_) DropAdapter(entity.get());
  clearedUnseen_.clear();
  adapters_.EraseIf([](const RouteSceneEntity& adapter) {
    // Queued adapters stay, because heldBack_ refers to them by plain pointer. Of the rest, those
    // that own an entity outside the scene or are still a sketch go; adapters of entities in the
    // scene remain.
    return !adapter.HeldBack && (adapter.OutOfScene != nullptr || adapter.IsSketch());
  });
}

void RoutePreviewViewWnd::DiscardEntities() {
  // The base version is named explicitly because this class's ClearScene would keep the entities
  // instead. Queue entries are dropped before the adapters they point to.
  PreviewViewWnd::ClearScene();
  heldBack_.clear();
  fitMargin_.reset();
  ownEntities_.clear();
  clearedUnseen_.clear();
  adapters_.Clear();
}

// The returned adapter owns the entity until ReturnToScene places it.
RoutePreviewEntity* RoutePreviewViewWnd::KeepOutOfScene(std::unique_ptr<GLEntity> entity) {
  if (entity == nullptr) return nullptr;
  GLEntity* kept = entity.get();
  RouteSceneEntity& adapter = adapters_.Get(kept, this);
  adapter.OutOfScene = std::move(entity);
  return &adapter;
}

RoutePreviewEntity* RoutePreviewViewWnd::KeepSketch(RouteSceneEntity::Sketch sketch, int colour) {
  try {
    return &adapters_.Sketch(std::move(sketch), colour, this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Name 0 means no name. Hidden is set on the adapter before placing, so it is carried over when
// the sketch is made into its entity.
RoutePreviewEntity* RoutePreviewViewWnd::AddSketch(RouteSceneEntity::Sketch sketch, int colour, int name,
                                                   bool hidden) {
  if (scene_ == nullptr) return nullptr;
  try {
    RouteSceneEntity& adapter = adapters_.Sketch(std::move(sketch), PreviewColor(colour), this);
    adapter.SetHidden(hidden);
    const bool placed = holdBack_ ? HoldBack(adapter, name != 0, name) : PlaceNow(adapter, name != 0, name);
    return placed ? &adapter : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool RoutePreviewViewWnd::ReturnToScene(RoutePreviewEntity* entity, bool named, int name) {
  // The adapter class is final: its exact type answers as the cast would, without walking the class tree.
  auto* view = entity != nullptr && typeid(*entity) == typeid(RouteSceneEntity) ? static_cast<RouteSceneEntity*>(entity)
                                                                                : nullptr;
  // An adapter of another window is refused, and so is one already queued, which would otherwise
  // be queued twice.
  if (scene_ == nullptr || view == nullptr || view->Window() != this || view->HeldBack) return false;
  if (!view->IsSketch() && view->OutOfScene == nullptr) {
    // In the scene, or cleared before anything asked for its adapter: then the adapter keeps it from now on.
    const auto unseen =
        std::find_if(clearedUnseen_.begin(), clearedUnseen_.end(),
                     [view](const std::unique_ptr<GLEntity>& e) { return e.get() == view->Made(); });
    // Neither a sketch, nor kept by its adapter, nor cleared: the entity is taken to be in the
    // scene still, and nothing is added a second time.
    if (unseen == clearedUnseen_.end()) return false;
    view->OutOfScene = std::move(*unseen);
    clearedUnseen_.erase(unseen);
  }
  return holdBack_ ? HoldBack(*view, named, name) : PlaceNow(*view, named, name);
}

bool RoutePreviewViewWnd::HoldBack(RouteSceneEntity& adapter, bool named, std::int32_t name) {
  try {
    heldBack_.push_back(HeldBack{&adapter, nullptr, named, name});
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only once the entry is in the queue, so a failed push_back leaves the adapter free to be
  // returned later.
  adapter.HeldBack = true;
  return true;
}

bool RoutePreviewViewWnd::PlaceNow(RouteSceneEntity& adapter, bool named, std::int32_t name) {
  try {
    if (adapter.Entity() == nullptr) return false;  // a sketch is made first: what fails leaves it out of the scene
    // The name goes in directly ahead of the entity it belongs to. Making the sketch first keeps a
    // failure there from leaving a name with no entity after it.
    if (named && !Append(std::make_unique<GLName>(name))) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Append(adapter.TakeEntity());
}

// While holding back, the entity is queued as an entry without adapter. A named entity from Place
// thus takes two entries, its GLName and itself, whereas a named adapter takes one entry carrying
// the name.
bool RoutePreviewViewWnd::Append(std::unique_ptr<GLEntity> entity) {
  if (!holdBack_) return PreviewViewWnd::Append(std::move(entity));
  if (entity == nullptr) return false;
  heldBack_.push_back(HeldBack{nullptr, std::move(entity), false, 0});
  return true;
}

void RoutePreviewViewWnd::LookedAt() const {
  if (scene_ == nullptr || (heldBack_.empty() && !fitMargin_)) return;
  // A window is never a const object: only the queries that look are const.
  const_cast<RoutePreviewViewWnd*>(this)->PutHeldBackIntoScene();
}

void RoutePreviewViewWnd::PutHeldBackIntoScene() {
  // Queue and pending fit are emptied before anything is placed, so a nested LookedAt finds
  // nothing to do and returns.
  std::vector<HeldBack> held = std::move(heldBack_);
  heldBack_.clear();
  const std::optional<double> fit = std::exchange(fitMargin_, std::nullopt);
  // fitAfter_ keeps its old value when no fit is pending. If it is still 5 and only 2 entries are
  // held, the limit gives 2, so the first call places both and the second places none.
  const std::size_t fitAfter = std::min(fitAfter_, held.size());
  // Into the scene in the order drawn, through batches (each opens the scene's array once), with the fit between
  // what was drawn before it and after it.
  holdBack_ = false;
  const auto place = [&](std::size_t from, std::size_t to) {
    std::size_t count = to - from;
    // A named adapter adds a GLName as well as its entity: three entries, two of them named, need
    // room for 5.
    for (std::size_t k = from; k < to; ++k) count += held[k].named ? 1 : 0;
    const SceneBatch batch(*this, count);
    for (std::size_t k = from; k < to; ++k) {
      HeldBack& entry = held[k];
      if (entry.adapter != nullptr) {
        entry.adapter->HeldBack = false;
        PlaceNow(*entry.adapter, entry.named, entry.name);
      } else {
        Append(std::move(entry.entity));
      }
    }
  };
  place(0, fitAfter);
  if (fit) FitNow(false, *fit);
  place(fitAfter, held.size());
  holdBack_ = true;
}

// The flush covers what was drawn up to this call; later drawing queues again until the next look.
GLScene* RoutePreviewViewWnd::GetScene() const {
  BringUpToDate();
  LookedAt();
  return scene_.get();
}

// Styles are not part of the queue, so this and GetTextStyle answer without flushing it.
int RoutePreviewViewWnd::GetTextStyleCount() const { return scene_ != nullptr ? scene_->GetTextStyleCount() : 0; }

GLTextStyle* RoutePreviewViewWnd::GetTextStyle(int index) const {
  return scene_ != nullptr ? scene_->GetTextStyle(index) : nullptr;
}

void RoutePreviewViewWnd::KeepUntaken(std::vector<std::unique_ptr<GLEntity>>& entities) noexcept {
  try {
    // Reserving for the worst case, no entity having an adapter, means push_back in KeepCleared
    // cannot run out of memory halfway. If the reserve itself fails, no entity has been moved yet.
    clearedUnseen_.reserve(clearedUnseen_.size() + entities.size());
    for (std::unique_ptr<GLEntity>& entity : entities) KeepCleared(std::move(entity));
  } catch (const std::bad_alloc&) {
    // Nowhere to keep them: an entity an adapter may still point to is never deleted.
    for (std::unique_ptr<GLEntity>& entity : entities) static_cast<void>(entity.release());
  }
  entities.clear();
}

void RoutePreviewViewWnd::DropAdapter(const GLEntity* entity) { adapters_.Erase(entity); }

RoutePreviewEntity* RoutePreviewViewWnd::RouteEntity(GLEntity* entity) {
  if (entity == nullptr) return nullptr;
  return &adapters_.Get(entity, this);
}

void RoutePreviewViewWnd::Pan(double dx, double dy) {
  // A fit still pending would otherwise run after the pan and replace the view it gave.
  LookedAt();
  PreviewViewWnd::Pan(dx, dy);
}

void RoutePreviewViewWnd::GetFittedWindow(double& width, double& height) const {
  // A pending fit has yet to write these sizes, so it is carried out first.
  LookedAt();
  width = fittedWidth_;
  height = fittedHeight_;
}

// Adds the same amount to both sides of the camera's window, scaled by the fitted size so that
// steps stay equal at any zoom. For a 200 by 100 fit in an 800 by 400 client area, d = -120 gives
// 2 * 200 * -120 / 400 = -120: the width goes from 200 to 80, the height from 100 through -20 to
// 20, if the minimum is not larger.
void RoutePreviewViewWnd::Zoom(double d) {
  LookedAt();
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr || m_hWnd == nullptr) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const double m = std::min(client.right - client.left, client.bottom - client.top);
  // A client area with no width or height would make the division below fail.
  if (m <= 0.0) return;
  double w = 0.0, h = 0.0;
  camera->GetOrthoWindow(w, h);
  // Before any fit has been recorded, the larger side of the current window serves as the scale.
  const double big = fittedWidth_ > 0.0 || fittedHeight_ > 0.0 ? std::max(fittedWidth_, fittedHeight_)
                                                               : std::max(w, h);
  const double grow = 2.0 * big * d / m;
  // Each side stays positive: a side driven through zero turns round, and none gets thinner than the minimum.
  const auto side = [](double s) { return std::max(std::fabs(s), kMinimumOrthoSide); };
  camera->SetOrthoWindow(side(w + grow), side(h + grow));
  Redraw();
}

BOOL RoutePreviewViewWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!mouseNavigation_) return FALSE;
  // The sign is turned because a negative amount shrinks the camera's window: rolling the wheel
  // forward zooms in.
  Zoom(-zDelta);
  return TRUE;
}

// Common path of the Add calls: optional name first, then colour and width, then Append. The
// returned pointer does not own; the entity belongs to the scene or, while holding back, to the
// queue. Null means it was not placed.
GLEntity* RoutePreviewViewWnd::Place(std::unique_ptr<GLEntity> entity, int colour, bool named, int name,
                                     bool widthToo) {
  if (scene_ == nullptr || entity == nullptr) return nullptr;
  try {
    if (named && !Append(std::make_unique<GLName>(name))) return nullptr;
    entity->SetColor(PreviewColor(colour));
    if (widthToo) entity->SetLineWidth(LineWidth);
    GLEntity* placed = entity.get();
    return Append(std::move(entity)) ? placed : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const GLException&) {
    return nullptr;
  }
}

// Lines and AddArc's arcs always get a GLName, even for name 0; the other Add calls take 0 as
// unnamed.
void RoutePreviewViewWnd::AddLine(GLEntity*& entity, const Point3D& start, const Point3D& end,
                                  const Matrix4x4& transform, int colour, int name) {
  auto line = std::make_unique<GLLine>(start, end, colour);
  line->Transform(transform);
  entity = Place(std::move(line), colour, true, name, true);
}

void RoutePreviewViewWnd::AddCircle(GLEntity*& entity, const Point3D& centre, double radius,
                                    const Matrix4x4& transform, int colour, int name) {
  entity = Place(std::make_unique<GLCircle>(centre, Vector3D(0.0, 0.0, 1.0), radius, colour, kCircleSegments),
                 colour, name != 0, name, true);
  // Place returns a pointer that is valid in the queue as well as in the scene, so the transform
  // can follow the placing.
  if (entity != nullptr) entity->Transform(transform);
}

void RoutePreviewViewWnd::AddArc(GLEntity*& entity, const Point3D& centre, double radius, double startAngle,
                                 double endAngle, const Matrix4x4& transform, int colour, int name) {
  entity = Place(std::make_unique<GLArc>(centre, radius, startAngle, endAngle, colour, kArcSegments), colour, true,
                 name, true);
  if (entity != nullptr) entity->Transform(transform);
}

void RoutePreviewViewWnd::AddBulgeArc(GLEntity*& entity, const Point3D& start, const Point3D& end, double bulge,
                                      const Matrix4x4& transform, int colour, int name) {
  entity = Place(std::make_unique<GLArc>(start, end, bulge, colour, kArcSegments), colour, name != 0, name, true);
  if (entity != nullptr) entity->Transform(transform);
}

GLSelectPoint* RoutePreviewViewWnd::AddSelectPoint(const Point3D& point, int colour, int size, int name, int kind,
                                                   bool hidden) {
  auto marker = std::make_unique<GLSelectPoint>(point, colour, size, kind, Vector3D(1.0, 0.0, 0.0),
                                                Vector3D(0.0, 1.0, 0.0), Vector3D(0.0, 0.0, 1.0));
  marker->SetHidden(hidden);
  // The cast holds because Place returns either null or the very marker it was given.
  return static_cast<GLSelectPoint*>(Place(std::move(marker), colour, name != 0, name, false));
}

// A null text makes a new one and hands it back through the reference, or null if placing fails.
// An existing text is updated in place: colour, style, height, position and rotation change, while
// value is read only for a new text.
void RoutePreviewViewWnd::AddText(GLText*& text, int styleIndex, const char* value, const Point3D& insertion,
                                  int colour, double rotation, double height, int name) {
  std::unique_ptr<GLText> made;
  GLText* entity = text;
  if (entity != nullptr) {
    entity->SetColor(PreviewColor(colour));
  } else {
    made = std::make_unique<GLText>(value != nullptr ? value : "", PreviewColor(colour));
    entity = made.get();
  }
  entity->SetStyleIndex(styleIndex);
  entity->height = height;
  entity->insertionPoint = insertion;
  entity->rotation = rotation;
  if (made == nullptr) return;  // an existing text is in its scene already
  text = static_cast<GLText*>(Place(std::move(made), colour, name != 0, name, false));
}

GLEntity* RoutePreviewViewWnd::AddSceneEntity(std::unique_ptr<GLEntity> entity, int name) {
  if (entity == nullptr) return nullptr;
  // Read before the call, since the entity is moved away in the same argument list.
  const int colour = entity->GetColor();
  return Place(std::move(entity), colour, name != 0, name, true);
}
