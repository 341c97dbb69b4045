// The preview view window: set-up, view operations and the drawing interface. The mouse and painting handlers
// are in preview_view_input.cpp and preview_view_paint.cpp.
#include "preview/preview_view_wnd.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "mfc/message_map.h"
#include "scene/gl_arc.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_contour.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_exception.h"
#include "scene/gl_extents.h"
#include "scene/gl_line.h"
#include "scene/gl_material.h"
#include "scene/gl_name.h"
#include "scene/gl_omni_light.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"
#include "scene/gl_viewport_win.h"
#include "scene/matrix4x4.h"
#include "win/message_box.h"
#include "win/wgl.h"

// Owns the preview's scene and offers its set-up, the camera movements and the functions that draw
// into it. InitGL builds a scene with one viewport, camera and light, called from
// PreSubclassWindow or from OnCreate. The view operations work on the current camera and do
// nothing while there is none. The entity makers, such as AddLine, fit the colour to the
// background and pass the entity to Append, which gives it to the scene or, while a SceneBatch is
// open, collects it until the batch ends.
IMPLEMENT_DYNAMIC(PreviewViewWnd, CWnd)

BEGIN_MESSAGE_MAP(PreviewViewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The line width of an entity of the drawing interface while it is highlighted.
constexpr float kHighlightLineWidth = 3.0f;
// Split evenly, a circle of 64 segments turns 5.625 degrees at each one; at radius 100 its chords
// miss the true circle by about 0.12 at most.
constexpr std::int32_t kCircleSegments = 64;
constexpr std::int32_t kArcSegments = 32;
constexpr std::int32_t kEllipseSegments = 64;

}  // namespace

PreviewViewWnd::PreviewViewWnd(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass)
    : mouseNavigation_(mouseNavigation), drawFrame_(drawFrame), setUpOnSubclass_(setUpOnSubclass) {}

PreviewViewWnd::~PreviewViewWnd() {
  // The frame deferred would call into this window.
  if (deferredOn_ != nullptr && m_hWnd != nullptr && ::IsWindow(m_hWnd)) qor::win::DeferFrame(deferredOn_, nullptr);
}

// ---- set-up ----

bool PreviewViewWnd::InitGL() {
  if (GetParent() == nullptr) return false;
  // What is made but not yet in the scene is deleted on every way out that leaves it here; a scene that could not
  // be set up goes too, so that a window without a usable scene has none.
  std::unique_ptr<GLCamera> camera;
  std::unique_ptr<GLViewport> viewport;
  std::unique_ptr<GLOmniLight> light;
  try {
    // The old scene is destroyed before the new one is made; the assignment alone would keep both
    // alive for a moment.
    scene_.reset();
    scene_ = std::make_unique<GLScene>();
    camera = std::make_unique<GLCamera>();
    viewport = std::make_unique<GLViewportWin>(m_hWnd);
    light = std::make_unique<GLOmniLight>(0);

    // A parallel view: the size of the ortho window sets how much is seen, which is why Zoom
    // changes that window and not the distance.
    camera->SetPerspective(false);
    camera->SetAngles(0.0, 0.0, 0.0);
    camera->SetDistance(0.0);
    camera->SetTarget(Point3D(0.0, 0.0, 0.0));
    camera->SetNear(1.0);
    camera->SetFar(99999999.0);
    camera->UpdateViewMatrix();

    GLMaterial colors;
    colors.diffuse[0] = colors.diffuse[1] = colors.diffuse[2] = colors.diffuse[3] = 1.0f;
    light->SetColors(colors);
    light->SetSceneFixed(false);

    scene_->GetMatLib().LoadFromResource();

    // The camera and light follow only when the scene accepted the viewport. A result of 0 falls
    // through to the clean-up below.
    if (scene_->AddViewport(std::move(viewport)) != 0) {
      scene_->AddCamera(std::move(camera));
      scene_->AddLight(std::move(light));
      return true;
    }
  } catch (const GLException& e) {
    e.Show(m_hWnd, MB_ICONWARNING);
  } catch (...) {
  }
  // Whatever was not handed over goes before the scene does.
  camera.reset();
  viewport.reset();
  light.reset();
  scene_.reset();
  return false;
}

void PreviewViewWnd::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  // If the scene is not made here, sceneReady_ becomes false. For a window being created, OnCreate
  // then follows and sets it up.
  if (setUpOnSubclass_ && InitGL()) return;
  sceneReady_ = false;
}

int PreviewViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (sceneReady_ && scene_ != nullptr) return 0;
  // A result of -1 makes Windows destroy the window being created, so no created window is left
  // without a scene.
  if (!InitGL()) return -1;
  sceneReady_ = true;
  return 0;
}

// ---- queries and settings ----

void PreviewViewWnd::GetBackgroundColor(double& red, double& green, double& blue) const {
  switch (backgroundScheme_) {
    case kWhite:
      red = green = blue = 255.0;
      break;
    case kGrey:
      red = green = blue = 192.0;
      break;
    default:
      red = green = blue = 0.0;
      break;
  }
}

void PreviewViewWnd::SetBackgroundScheme(int scheme, bool redraw) {
  backgroundScheme_ = scheme;
  ApplyBackgroundColor();
  if (redraw) Redraw();
}

void PreviewViewWnd::HighlightName(int name, bool redraw) {
  if (scene_ != nullptr) scene_->HighlightName(name, true, true);
  if (redraw) Redraw();
}

// Only stores the axes; the view changes when ApplyViewAxes hands them to the camera.
void PreviewViewWnd::SetViewAxes(const Vector3D& x, const Vector3D& y, const Vector3D& z) {
  viewAxisX_ = x;
  viewAxisY_ = y;
  viewAxisZ_ = z;
}

void PreviewViewWnd::GetCameraAxes(Vector3D& x, Vector3D& y, Vector3D& z) const {
  if (const GLCamera* camera = CurrentCamera()) camera->GetAxes(x, y, z);
}

// A result other than null also proves that scene_ is set, and callers such as ZoomExtents use the
// scene on the strength of it. A scene error counts as having no camera.
GLCamera* PreviewViewWnd::CurrentCamera() const {
  if (scene_ == nullptr || scene_->GetCameraCount() == 0) return nullptr;
  try {
    return scene_->GetCurrentCamera();
  } catch (const GLException&) {
    return nullptr;
  }
}

// This only marks the window for painting, so several calls in a row can end in a single paint.
// Before the window exists it does nothing.
void PreviewViewWnd::Redraw() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) Invalidate(TRUE);
}

// Calls the parent's PreTranslateMessage directly, without the message queue. The call is finished
// on return, so lParam may point to a local variable, and the parent's answer comes back as the
// result. Without a parent the answer is FALSE.
BOOL PreviewViewWnd::TellParent(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return FALSE;
  MSG msg{};
  msg.hwnd = m_hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return parent->PreTranslateMessage(&msg);
}

// ---- view operations ----

void PreviewViewWnd::ApplyViewAxes(bool redraw) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  camera->SetDirection(viewAxisX_, viewAxisY_, viewAxisZ_);
  camera->UpdateViewMatrix();
  if (redraw) Redraw();
}

void PreviewViewWnd::SetStandardView(bool mirrored, bool redraw) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  Vector3D x(1.0, 0.0, 0.0);
  Vector3D z(0.0, 0.0, 1.0);
  if (mirrored) {
    // The drawing seen from behind. X and Z are both turned round so that the axes stay
    // right-handed: (-1, 0, 0) cross (0, 1, 0) is (0, 0, -1).
    x = Vector3D(-1.0, 0.0, 0.0);
    z = Vector3D(0.0, 0.0, -1.0);
  }
  // MakeFrame reads this to decide whether to draw the mirror mark.
  mirrored_ = mirrored;
  camera->SetDirection(x, Vector3D(0.0, 1.0, 0.0), z);
  camera->UpdateViewMatrix();
  if (redraw) Redraw();
}

void PreviewViewWnd::ZoomExtents(bool redraw, double margin) {
  if (CurrentCamera() == nullptr) return;
  // The order matters: the zoom needs the fresh extents, and the clipping has to suit the view the
  // zoom leaves.
  scene_->RecomputeExtents();
  scene_->ZoomExtents(margin);
  scene_->UpdateClipping();
  if (redraw) Redraw();
}

void PreviewViewWnd::ClearScene() {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  scene_->DeleteEntities();
  scene_->RecomputeExtents();
  // The stored axes go back together with the camera's angles; otherwise the next ApplyViewAxes
  // would bring back the view of the previous drawing.
  viewAxisX_ = Vector3D(1.0, 0.0, 0.0);
  viewAxisY_ = Vector3D(0.0, 1.0, 0.0);
  viewAxisZ_ = Vector3D(0.0, 0.0, 1.0);
  camera->SetAngles(0.0, 0.0, 0.0);
  camera->UpdateViewMatrix();
  mirrored_ = false;
  Redraw();
}

// Undoes the camera's three rotations by applying their negated angles, which turns a direction on
// the screen into one in the drawing. Pan and Tilt both rely on it.
Matrix4x4 PreviewViewWnd::ViewToWorld(const GLCamera& camera) {
  // Each rotation on a fresh matrix: a rotation setter writes only its own four elements.
  Matrix4x4 r;
  r.SetRotationZ(-camera.GetAngleZ());
  r.Multiply(Matrix4x4().SetRotationY(-camera.GetAngleY()));
  r.Multiply(Matrix4x4().SetRotationX(-camera.GetAngleX()));
  return r;
}

namespace {

// The smaller side of a window's client area; 0 for a window without area (or none).
double SmallerClientSide(HWND window) {
  RECT client{};
  if (window == nullptr || !::GetClientRect(window, &client)) return 0.0;
  return static_cast<double>(std::min(client.right - client.left, client.bottom - client.top));
}

}  // namespace

void PreviewViewWnd::Pan(double dx, double dy) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  const double m = SmallerClientSide(m_hWnd);
  // A minimised window has no client area, and the divisions below need a side above 0.
  if (m <= 0.0) return;
  double w = 0.0, h = 0.0;
  camera->GetOrthoWindow(w, h);
  const double big = std::max(w, h);
  // Pixels become drawing units: with an ortho window of 200 by 100 and a smaller client side of
  // 400, a dx of 10 gives 200 * 10 / 400 = 5 units. The target moves against dx, so the drawing
  // follows the mouse; y has the other sign because screen y runs downwards.
  Point3D offset(-big * dx / m, big * dy / m, 0.0);
  // The offset is still in screen directions. Added without this turn, it would move a rotated
  // view the wrong way.
  offset.Transform(ViewToWorld(*camera));
  Point3D target = camera->GetTarget();
  target += offset;
  camera->SetTarget(target);
  camera->UpdateViewMatrix();
  Redraw();
}

void PreviewViewWnd::Zoom(double d) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  const double m = SmallerClientSide(m_hWnd);
  if (m <= 0.0) return;
  const double f = d / m;
  double w = 0.0, h = 0.0;
  camera->GetOrthoWindow(w, h);
  const double big = std::max(w, h);
  // A positive d shows more of the drawing. With an ortho window of 200 by 100, a smaller client
  // side of 400 and d = 25, f is 0.0625 and both sides grow by 25, to 225 by 125.
  const double grow = 2.0 * big * f;
  // The lower limit keeps a strong zoom in from reaching zero or less: in the same window, d =
  // -250 would take the 200 to -50.
  camera->SetOrthoWindow(std::max(w + grow, kMinimumOrthoSide), std::max(h + grow, kMinimumOrthoSide));
  Redraw();
}

// Turns the camera's axes about the Z axis of the drawing. It neither updates the view matrix nor
// redraws; the caller ends with UpdateCamera, so a Turn and a Tilt together need just one update.
void PreviewViewWnd::Turn(double angle) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  Vector3D x, y, z;
  camera->GetAxes(x, y, z);
  Matrix4x4 rotation;
  rotation.SetRotationZ(angle);
  x.Transform(rotation);
  y.Transform(rotation);
  z.Transform(rotation);
  camera->SetDirection(x, y, z);
}

void PreviewViewWnd::Tilt(double angle) {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  Vector3D x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0), z(0.0, 0.0, 1.0);
  Matrix4x4 tilt;
  tilt.SetRotationX(angle);
  const Matrix4x4 toWorld = ViewToWorld(*camera);
  // The tilt is applied to the plain unit axes first and only then taken into the drawing, so it
  // goes about the screen's horizontal axis. In the reverse order it would go about the drawing's
  // X axis. As with Turn, UpdateCamera must follow.
  for (Vector3D* axis : {&x, &y, &z}) {
    axis->Transform(tilt);
    axis->Transform(toWorld);
  }
  camera->SetDirection(x, y, z);
}

void PreviewViewWnd::UpdateCamera() {
  GLCamera* camera = CurrentCamera();
  if (camera == nullptr) return;
  camera->UpdateViewMatrix();
  Redraw();
}

// ---- drawing interface ----

int PreviewViewWnd::PreviewColor(int color) const {
  // The range test comes first so that its result also gets the swap for white: 256 becomes 7 and
  // on white then 0, while on the other schemes it stays 7.
  if (color < 1 || color > 255) color = 7;
  if (backgroundScheme_ == kWhite && color == 7) color = 0;
  return color;
}

// While a batch is open, true means only that the entity was collected; whether the scene takes it
// is settled in EndBatch. Outside a batch scene_ must be set, which the callers check first.
bool PreviewViewWnd::Append(std::unique_ptr<GLEntity> entity) {
  if (!batchOpen_) return scene_->AddEntity(std::move(entity));
  if (entity == nullptr) return false;
  batched_.push_back(std::move(entity));
  return true;
}

PreviewViewWnd::SceneBatch::SceneBatch(PreviewViewWnd& window, std::size_t expected) : window_(window) {
  // Batches may be nested. Only the outermost one opens, and an inner one leaves opened_ unset, so
  // its destructor does not close the batch early.
  if (window_.batchOpen_) return;
  // Reserved before the flag is set: if the memory is refused here, no batch is left open, as the
  // destructor does not run for an object whose constructor failed.
  window_.batched_.reserve(expected);
  window_.batchOpen_ = true;
  opened_ = true;
}

PreviewViewWnd::SceneBatch::~SceneBatch() {
  if (opened_) window_.EndBatch();
}

// Runs from the destructor of SceneBatch, so no exception may leave it. The flag is cleared first,
// which sends any later entity straight to the scene.
void PreviewViewWnd::EndBatch() noexcept {
  batchOpen_ = false;
  if (batched_.empty()) return;
  try {
    if (scene_ != nullptr) {
      scene_->AddEntities(batched_);
      batched_.clear();
      return;
    }
  } catch (...) {
    // The scene took none of them and is as it was before the batch.
  }
  // Reached when there is no scene or when adding failed.
  KeepUntaken(batched_);
  batched_.clear();
}

// Nothing is retained here: the entities are deleted.
void PreviewViewWnd::KeepUntaken(std::vector<std::unique_ptr<GLEntity>>& entities) noexcept { entities.clear(); }

// Part 0 adds no name, a positive part adds its number, and a negative one adds -1, which ends the
// name before it. It must run before the entity is appended, because a name holds for what follows
// it.
bool PreviewViewWnd::AddPartName(int part) {
  if (part == 0) return true;
  return Append(std::make_unique<GLName>(part > 0 ? part : -1));
}

namespace {

// Runs a maker of one entity of the drawing interface: false, and nothing added, when an allocation fails.
template <typename Make>
bool Guarded(Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const GLException&) {
    return false;
  }
}

}  // namespace

bool PreviewViewWnd::AddLine(const Point3D& start, const Point3D& end, int color, int part) {
  // Append uses the scene without a test of its own, so each maker checks for it first.
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    auto line = std::make_unique<GLLine>(start, end, PreviewColor(color));
    line->SetHighlightLineWidth(kHighlightLineWidth);
    return Append(std::move(line));
  });
}

bool PreviewViewWnd::AddCircle(const Point3D& centre, double radius, int color, int part) {
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    // The normal is fixed to Z, so a circle made here lies parallel to the XY plane.
    auto circle =
        std::make_unique<GLCircle>(centre, Vector3D(0.0, 0.0, 1.0), radius, PreviewColor(color), kCircleSegments);
    circle->SetHighlightLineWidth(kHighlightLineWidth);
    return Append(std::move(circle));
  });
}

bool PreviewViewWnd::AddArc(const Point3D& centre, double radius, double startAngle, double endAngle, int color,
                            int part) {
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    auto arc = std::make_unique<GLArc>(centre, radius, startAngle, endAngle, PreviewColor(color), kArcSegments);
    arc->SetHighlightLineWidth(kHighlightLineWidth);
    return Append(std::move(arc));
  });
}

// In drawing data a bulge is the tangent of a quarter of the arc's angle. A bulge of 1 is a half
// circle, so from (0, 0) to (2, 0) the radius is 1.
bool PreviewViewWnd::AddBulgeArc(const Point3D& start, const Point3D& end, double bulge, int color, int part) {
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    auto arc = std::make_unique<GLArc>(start, end, bulge, PreviewColor(color), kArcSegments);
    arc->SetHighlightLineWidth(kHighlightLineWidth);
    return Append(std::move(arc));
  });
}

bool PreviewViewWnd::AddEllipse(const Point3D& centre, const Vector3D& majorAxis, const Vector3D& normal,
                                double ratio, double startAngle, double endAngle, int color, int part) {
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    // The colour comes before the angles here, whereas GLArc takes it after them.
    auto ellipse = std::make_unique<GLEllipse>(centre, majorAxis, normal, ratio, PreviewColor(color), startAngle,
                                               endAngle, kEllipseSegments);
    ellipse->SetHighlightLineWidth(kHighlightLineWidth);
    return Append(std::move(ellipse));
  });
}

bool PreviewViewWnd::AddSolid(const Point3D& p1, const Point3D& p2, const Point3D& p3, const Point3D& p4, int color,
                              int part) {
  if (scene_ == nullptr) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    auto contour = std::make_unique<GLContour>();
    contour->AddPoint(p1);
    contour->AddPoint(p2);
    // The fourth point goes before the third, because a solid's corners come in zigzag order. For
    // (0, 0), (1, 0), (0, 1), (1, 1) the order as given would cross itself; p1, p2, p4, p3 goes
    // round the square.
    contour->AddPoint(p4);
    contour->AddPoint(p3);
    auto polygon = std::make_unique<GLPolygon>(PreviewColor(color));
    polygon->AddContour(std::move(contour));
    return Append(std::move(polygon));
  });
}

bool PreviewViewWnd::AddText(int styleIndex, const char* text, const Point3D& insertion, int color, double rotation,
                             double height, int part) {
  if (scene_ == nullptr) return false;
  // A text needs its style in the scene: the scene measures and draws it with that style.
  if (styleIndex < 0 || styleIndex >= scene_->GetTextStyleCount()) return false;
  return Guarded([&] {
    if (!AddPartName(part)) return false;
    auto entity = std::make_unique<GLText>(text, PreviewColor(color));
    entity->SetStyleIndex(styleIndex);
    entity->height = height;
    entity->rotation = rotation;
    entity->insertionPoint = insertion;
    return Append(std::move(entity));
  });
}

// For entities made by the caller. Unlike the makers above it keeps every colour from 0 to 255, so
// a 7 on white stays 7 and the swap is up to the caller, as AddHatchEntity does it.
bool PreviewViewWnd::AddSceneEntity(std::unique_ptr<GLEntity> entity) {
  if (scene_ == nullptr) return false;
  // A colour that is no colour index would fail every frame the scene draws.
  if (entity != nullptr && (entity->GetColor() < 0 || entity->GetColor() > 255)) {
    entity->SetColor(PreviewColor(entity->GetColor()));
  }
  return Append(std::move(entity));
}

// Raises the height by the ratio of the face's metric height to the height of its capital B. With
// a height of 10, a metric height of 10 and a B 8 high the result is 10 * 10 / 8 = 12.5, at which
// the B itself comes out 10 high.
double PreviewViewWnd::CapitalHeight(GLTextStyle& style, double height) {
  GLTextMetrics metrics;
  style.GetTextMetrics(height, metrics);
  GLExtents glyph;
  style.GetGlyphExtents(height, 'B', glyph);
  Point3D low, high;
  glyph.GetMin(low);
  glyph.GetMax(high);
  // A face without an outline for "B" leaves the height as asked rather than dividing by nothing.
  const double glyphHeight = high.y - low.y;
  return glyphHeight > 0.0 ? height * metrics.height / glyphHeight : height;
}

// The height goes in as asked and comes back adjusted, and the caller must pass the new value on
// to AddText. The result 0 is the index of the first style and also the answer on failure; the
// four unnamed numbers are ignored.
int PreviewViewWnd::AddFont(double& height, const char* face, int, int, int, int) {
  if (scene_ == nullptr) return 0;
  try {
    auto style = std::make_unique<GLTextStyle>();
    style->SetFaceName(face);
    height = CapitalHeight(*style, height);
    const std::int32_t index = scene_->AddTextStyle(std::move(style));
    return index < 0 ? 0 : index;
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const GLException&) {
    return 0;
  }
}
