/*
 * Draws chains of drawing entities in a preview window and turns clicks on them into picks
 * reported to the parent. ReadEntityGroups gathers one entity from a chain, and the Add methods
 * make scene entities of it, kept either in the window's own list or in a route part. Each scene
 * entity bears a number as its name; PickNear finds that number under the mouse, and the parent
 * receives it less one. The mouse mode decides whether a click pans, zooms, picks or sets a corner
 * of a selection rectangle. Script messages take the same route by number instead of by place.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "acge/matrix3d.h"
#include "mfc/message_map.h"
#include "mfc/module_state.h"
#include "route/geometry_conversions.h"
#include "route/resbuf_chain.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_preview_wnd.h"
#include "scene/gl_camera.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_viewport.h"
#include "scene/point_functions.h"
#include "win/codepage.h"
#include "win/cursor.h"
#include "win/input.h"
#include "win/resource.h"
#include "win/ui_script.h"

namespace {

// How far beside the mouse the near probes look, in pixels.
constexpr int kProbeDistance = 5;
constexpr float kPickLineWidth = 3.0f;
constexpr int kPickCursorSize = 64;
constexpr int kColourByLayer = 256;
constexpr int kForeground = 7;
// What a placed fitting leaves out: lines, segments and radii shorter than this.
constexpr double kShortest = 0.01;
constexpr double kFitMargin = 1.25;

Point3D PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

// kOther covers every type the previews do not draw, and an entity starts as that until its type
// text matches.
enum class EntityType { kLine, kCircle, kArc, kPolyline, kOther };

// The groups of an entity of a drawing definition that the previews draw.
struct EntityGroups {
  EntityType type = EntityType::kOther;
  // Entities on this layer are read like the others, so that the chain advances, but are not
  // drawn.
  bool onDefpoints = false;
  int colour = kForeground;
  // For a line these are its two ends; for a circle or an arc p10 is the centre. A polyline
  // overwrites p10 with each point and is drawn from its vertices instead.
  Point3D p10, p11;
  double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
  int flags = 0;
  std::vector<std::pair<Point3D, double>> vertices;  // a polyline's points, each with the bulge that follows it

  // A polyline's segments: the closing one too when flag bit 1 is set.
  std::size_t SegmentCount() const {
    const std::size_t count = vertices.size();
    // Four points give 4 segments when closed and 3 when open. The test for zero keeps the
    // unsigned count from wrapping round to a huge number when there are no points.
    return (flags & 1) != 0 ? count : (count > 0 ? count - 1 : 0);
  }
  // The remainder leads the closing segment back to the first point: with 4 points, segment 3 ends
  // at point 0. Valid only for an index below SegmentCount, since an empty list would divide by
  // zero.
  const Point3D& SegmentEnd(std::size_t i) const { return vertices[(i + 1) % vertices.size()].first; }
};

// Reads the entity whose type node `position` stands on (LINE, CIRCLE, ARC and LWPOLYLINE, compared exactly; the
// groups of any other type are skipped) and leaves `position` on the next type node, null at the end.
EntityGroups ReadEntityGroups(const resbuf_16*& position) {
  EntityGroups groups;
  const char* type = position->value.text != nullptr ? position->value.text : "";
  if (std::strcmp(type, "LINE") == 0) groups.type = EntityType::kLine;
  if (std::strcmp(type, "CIRCLE") == 0) groups.type = EntityType::kCircle;
  if (std::strcmp(type, "ARC") == 0) groups.type = EntityType::kArc;
  if (std::strcmp(type, "LWPOLYLINE") == 0) groups.type = EntityType::kPolyline;
  const resbuf_16* node = position->next;
  // The position is moved past unknown types as well, because the callers' loops end only when it
  // reaches null.
  if (groups.type == EntityType::kOther) {
    ResbufSkipToType(node);
    position = node;
    return groups;
  }
  const bool polyline = groups.type == EntityType::kPolyline;
  for (; node != nullptr && node->code != 0; node = node->next) {
    switch (node->code) {
      case 8:
        groups.onDefpoints = node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, "DEFPOINTS");
        break;
      case 62:
        // 0 and 256 mean a colour taken from the block or the layer. Neither is looked up; both
        // are drawn in the foreground colour.
        groups.colour =
            node->value.int16 == 0 || node->value.int16 == kColourByLayer ? kForeground : node->value.int16;
        break;
      case 10:
        // The bulge follows its point in the chain and may be left out, so each point starts as
        // the beginning of a straight segment.
        if (polyline) groups.vertices.emplace_back(PointOf(node), 0.0);
        groups.p10 = PointOf(node);
        break;
      case 11: groups.p11 = PointOf(node); break;
      case 40: groups.radius = node->value.real; break;
      case 42:
        // Belongs to the latest point. A bulge that comes before the first point has nothing to
        // attach to and is dropped.
        if (!groups.vertices.empty()) groups.vertices.back().second = node->value.real;
        break;
      case 50: groups.startAngle = node->value.real; break;
      case 51: groups.endAngle = node->value.real; break;
      case 70: groups.flags = node->value.int16; break;
      default: break;
    }
  }
  position = node;
  return groups;
}

}  // namespace

IMPLEMENT_DYNAMIC(RoutePreviewPickWnd, RoutePreviewViewWnd)

BEGIN_MESSAGE_MAP(RoutePreviewPickWnd, RoutePreviewViewWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_COMMAND(RoutePreviewPickWnd::kCommandPan, &RoutePreviewPickWnd::OnPanMode)
  ON_COMMAND(RoutePreviewPickWnd::kCommandZoom, &RoutePreviewPickWnd::OnZoomMode)
  ON_COMMAND(RoutePreviewPickWnd::kCommandFit, &RoutePreviewPickWnd::OnFit)
  ON_COMMAND(RoutePreviewPickWnd::kCommandNoMode, &RoutePreviewPickWnd::OnNoMode)
  ON_MESSAGE(qor::win::WM_SCRIPT_PICK_NAME, &RoutePreviewPickWnd::OnScriptPick)
  ON_MESSAGE(qor::win::WM_SCRIPT_LIST_NAMES, &RoutePreviewPickWnd::OnScriptListNames)
END_MESSAGE_MAP()

RoutePreviewPickWnd::RoutePreviewPickWnd()
    : RoutePreviewViewWnd(false, false, true, kPickLineWidth),
      pickCursor_(static_cast<HCURSOR>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kPickCursorId),
                                                  IMAGE_CURSOR, kPickCursorSize, kPickCursorSize, 0))),
      arrowCursor_(LoadCursorA(nullptr, IDC_ARROW)) {
  // Loaded once and reused for each right click.
  menu_.LoadMenu(static_cast<UINT>(kMenuId));
}

RoutePreviewPickWnd::~RoutePreviewPickWnd() = default;

// Index 0 is the cursor while dragging and 1 the one at rest, the order ModeCursor relies on.
// LoadCursorA gives shared cursors, which must not be destroyed.
void RoutePreviewPickWnd::SetPanCursors(int dragId, int idleId) {
  panCursors_[0] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(dragId));
  panCursors_[1] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idleId));
}

void RoutePreviewPickWnd::SetZoomCursors(int dragId, int idleId) {
  zoomCursors_[0] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(dragId));
  zoomCursors_[1] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idleId));
}

// Null when the mode has no cursor of its own or the cursor was not loaded. OnLButtonDown then
// leaves the cursor as it is, and OnSetCursor shows the arrow.
HCURSOR RoutePreviewPickWnd::ModeCursor(bool drag) const {
  if (mouseMode_ == kMousePan) return panCursors_[drag ? 0 : 1];
  if (mouseMode_ == kMouseZoom) return zoomCursors_[drag ? 0 : 1];
  return nullptr;
}

// Looks 5 pixels to the left, right, above and below before the exact spot, so a thin line can be
// picked without being hit exactly. The side probes accept only names from 1 to the pick limit, so
// such an entity beside the mouse wins over any other directly under it. When nothing is found,
// the caller's name is left unchanged.
bool RoutePreviewPickWnd::PickNear(int x, int y, std::int32_t& name) const {
  // A pick by place draws the scene to search it: what is seen is brought up to date first.
  BringUpToDate();
  LookedAt();
  if (scene_ == nullptr) return false;
  // The unsigned comparison also turns away negative names: -1 becomes 4294967295, which is above
  // any smaller limit.
  const auto withinLimit = [this](std::int32_t n) { return n != 0 && static_cast<std::uint32_t>(n) <= pickLimit_; };
  const int probes[4][2] = {{-kProbeDistance, 0}, {kProbeDistance, 0}, {0, -kProbeDistance}, {0, kProbeDistance}};
  for (const auto& probe : probes) {
    const std::int32_t n = scene_->Pick(x + probe[0], y + probe[1]);
    if (withinLimit(n)) {
      name = n;
      return true;
    }
  }
  const std::int32_t n = scene_->Pick(x, y);
  // At the exact spot, names beyond the limit count too unless limitOnly_ is set; 0 and -1 stand
  // for no pick.
  if (withinLimit(n) || (!limitOnly_ && n != 0 && n != -1)) {
    name = n;
    return true;
  }
  return false;
}

// The loaders pass false because they refill the scene and finish with ZoomExtents, so the empty
// state need not be drawn in between.
void RoutePreviewPickWnd::Clear(bool redraw) {
  ClearScene();
  if (redraw) Redraw();
}

// The two diagonals of a square from -1 to 1 stand for an empty preview. They bear the name 0,
// which PickNear never reports, so the cross cannot be picked.
void RoutePreviewPickWnd::ShowEmptyCross() {
  Clear(false);
  GLEntity* line = nullptr;
  AddLine(line, Point3D(-1, 1, 0), Point3D(1, -1, 0), Matrix4x4::Identity, kForeground, 0);
  if (line != nullptr) ownEntities_.push_back(line);
  AddLine(line, Point3D(1, 1, 0), Point3D(-1, -1, 0), Matrix4x4::Identity, kForeground, 0);
  if (line != nullptr) ownEntities_.push_back(line);
  ZoomExtents(true, kFitMargin);
}

// Everything loaded gets the name 1, so the whole drawing acts as one object and a pick on any of
// its lines reports 0 to the parent.
void RoutePreviewPickWnd::LoadEntities(const resbuf_16* chain, bool redraw) {
  Clear(false);
  std::vector<GLEntity*> made;
  const resbuf_16* position = chain;
  ResbufSkipToType(position);
  while (position != nullptr) AddEntity(position, 1, made);
  ownEntities_.insert(ownEntities_.end(), made.begin(), made.end());
  ZoomExtents(redraw, kFitMargin);
}

// Moves the position to the next entity even when this one is skipped, which the loop in
// LoadEntities needs in order to end. One polyline can add several scene entities, one for each
// segment.
void RoutePreviewPickWnd::AddEntity(const resbuf_16*& position, int name, std::vector<GLEntity*>& made) {
  if (position == nullptr) return;
  const EntityGroups groups = ReadEntityGroups(position);
  if (groups.type == EntityType::kOther || groups.onDefpoints) return;

  GLEntity* entity = nullptr;
  // Holds the pointer by reference, so each call sees what the Add method just before it made. A
  // null pointer adds nothing.
  const auto keep = [&made, &entity] {
    if (entity != nullptr) made.push_back(entity);
  };
  switch (groups.type) {
    case EntityType::kLine:
      AddLine(entity, groups.p10, groups.p11, Matrix4x4::Identity, groups.colour, name);
      keep();
      break;
    case EntityType::kCircle:
      AddCircle(entity, groups.p10, groups.radius, Matrix4x4::Identity, groups.colour, name);
      keep();
      break;
    case EntityType::kArc:
      AddArc(entity, groups.p10, groups.radius, groups.startAngle, groups.endAngle, Matrix4x4::Identity,
             groups.colour, name);
      keep();
      break;
    case EntityType::kPolyline:
      for (std::size_t i = 0; i < groups.SegmentCount(); ++i) {
        const auto& [from, bulge] = groups.vertices[i];
        const Point3D& to = groups.SegmentEnd(i);
        // A bulge is the tangent of a quarter of the arc's angle: 0 is a straight segment and 1 a
        // half circle.
        if (bulge != 0.0) {
          AddBulgeArc(entity, from, to, bulge, Matrix4x4::Identity, groups.colour, name);
        } else {
          AddLine(entity, from, to, Matrix4x4::Identity, groups.colour, name);
        }
        keep();
      }
      break;
    case EntityType::kOther:
      break;
  }
}

void RoutePreviewPickWnd::AddToPart(RoutePart& part, GLEntity* entity) {
  if (entity != nullptr) part.Entities.push_back(RouteEntity(entity));
}

// True when the middle of the line lies at the start point of a visible object attached to the
// part; AddPartLine then hides the line. Anything that is not a line never meets an object.
bool RoutePreviewPickWnd::MeetsAttachedObject(const RoutePart& part, GLEntity* line) const {
  const auto* drawn = dynamic_cast<const GLLine*>(line);
  if (drawn == nullptr) return false;
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  // Without an app object the default context supplies the tolerance, so the test still works. The
  // reach is a multiple of it.
  const AcGeTol& tolerance = app != nullptr ? app->Context.PointTolerance : RouteContext::Default().PointTolerance;
  const double reach = kAttachedReach * tolerance.equalPoint();
  for (std::int32_t key : part.AttachedKeys) {
    const RouteObject* object = FindRouteObject(key, part.OwnerList);
    // A key whose object is gone or hidden is passed over, so the part's line is drawn again where
    // nothing else is shown.
    if (object == nullptr || object->Entity == nullptr || object->Entity->IsHidden()) continue;
    Point3D middle;
    MidPoint(drawn->GetPoint(0), drawn->GetPoint(1), middle);
    // Heights are made equal so that only the distance in plan counts; a line above or below the
    // object still meets it.
    middle.z = object->StartPoint.z;
    if (Distance(middle, object->StartPoint) < reach) return true;
  }
  return false;
}

void RoutePreviewPickWnd::AddPartLine(RoutePart& part, const Point3D& start, const Point3D& end,
                                      const Matrix4x4& transform, int colour, int name) {
  GLEntity* line = nullptr;
  AddLine(line, start, end, transform, colour, name);
  if (line == nullptr) return;
  // A line that meets an attached object is suppressed and not listed in the part, so code that
  // goes through the part's entities does not come across it.
  if (MeetsAttachedObject(part, line)) {
    line->Suppress(true);
  } else {
    AddToPart(part, line);
  }
}

// Same drawing as AddEntities, with the part's own mirror matrix applied before its placement.
void RoutePreviewPickWnd::AddEntitiesMirrored(RoutePart& part, const resbuf_16* chain, int name, int colour) {
  AddEntities(part, chain, part.MirrorMatrix, name, colour);
}

// Appends to the part and clears nothing first. The given colour and name apply to everything
// drawn; the colours stored in the chain are not used here, unlike in AddEntity.
void RoutePreviewPickWnd::AddEntities(RoutePart& part, const resbuf_16* chain, const Matrix4x4& m, int name,
                                      int colour) {
  // Arcs and polylines are carried by m and the placement at once.
  AcGeMatrix3d product = MatrixFromScene(m);
  // The order of the factors matters: swapped, they would give a different placement as soon as
  // one of them turns or mirrors and the other moves.
  product.postMultBy(MatrixFromScene(part.Placement));
  const Matrix4x4 both = MatrixToScene(product);

  const resbuf_16* position = chain;
  ResbufSkipToType(position);
  while (position != nullptr) {
    const EntityGroups groups = ReadEntityGroups(position);
    // The position already stands on the next entity here, so skipping this one cannot stall the
    // loop.
    if (groups.onDefpoints) continue;
    GLEntity* entity = nullptr;
    switch (groups.type) {
      case EntityType::kLine: {
        // Leaves the switch only; the loop goes on with the next entity.
        if (Distance(groups.p10, groups.p11) < kShortest) break;
        Point3D start = groups.p10, end = groups.p11;
        start.Transform(m);
        end.Transform(m);
        AddPartLine(part, start, end, part.Placement, colour, name);
        break;
      }
      case EntityType::kCircle: {
        if (groups.radius < kShortest) break;
        Point3D centre = groups.p10;
        // The matrix moves only the centre, and the radius is passed on as read. A mirrored circle
        // looks the same, so it needs no combined matrix.
        centre.Transform(m);
        AddCircle(entity, centre, groups.radius, part.Placement, colour, name);
        AddToPart(part, entity);
        break;
      }
      case EntityType::kArc:
        if (groups.radius < kShortest) break;
        // The angles stay as read and the combined matrix carries the whole arc. Moving only the
        // centre, as for a circle, would leave a mirrored arc facing the wrong way.
        AddArc(entity, groups.p10, groups.radius, groups.startAngle, groups.endAngle, both, colour, name);
        AddToPart(part, entity);
        break;
      case EntityType::kPolyline:
        for (std::size_t i = 0; i < groups.SegmentCount(); ++i) {
          const auto& [from, bulge] = groups.vertices[i];
          const Point3D& to = groups.SegmentEnd(i);
          if (Distance(from, to) < kShortest) break;  // the rest of the polyline is not drawn
          // Only straight segments go through AddPartLine and can be suppressed at an attached
          // object; curved ones are added to the part directly.
          if (bulge != 0.0) {
            AddBulgeArc(entity, from, to, bulge, both, colour, name);
            AddToPart(part, entity);
          } else {
            AddPartLine(part, from, to, both, colour, name);
          }
        }
        break;
      case EntityType::kOther:
        break;
    }
  }
}

// The mode is tested first: a pending rectangle is closed by this click, and pan or zoom hands the
// click to the base class. Otherwise the click picks what is near it or, on empty ground, starts a
// rectangle if the parent can take one.
void RoutePreviewPickWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  auto* rectangleTarget = dynamic_cast<RouteRectangleTarget*>(GetParent());
  if (mouseMode_ == kMouseRectangle) {
    // Reset before the parent is told, so the window is already back in its plain mode while the
    // parent selects.
    mouseMode_ = kMouseNone;
    if (rectangleTarget != nullptr) {
      // The corners go out in the order they were clicked, in window pixels. The second can lie
      // left of or above the first, so the receiver must not expect them sorted.
      rectangleTarget->SelectByRectangle(rectangleStart_.x, rectangleStart_.y, point.x, point.y);
    }
    return;
  }
  if (mouseMode_ != kMouseNone) {
    PreviewViewWnd::OnLButtonDown(nFlags, point);
    // Set after the base class has handled the click, so the drag cursor is the one that remains.
    if (HCURSOR drag = ModeCursor(true)) ::SetCursor(drag);
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return;
  std::int32_t name = 0;
  if (PickNear(point.x, point.y, name)) {
    // Names start at 1 because 0 means nothing was hit, while the parent counts from 0: name 1 is
    // reported as 0.
    TellParent(WM_PREVIEW_PICK, 0, name - 1);
  } else if (rectangleTarget != nullptr) {
    // The first corner is only remembered. The base class does not see this click, and the next
    // one completes the rectangle.
    mouseMode_ = kMouseRectangle;
    rectangleStart_ = POINT{point.x, point.y};
    return;
  }
  PreviewViewWnd::OnLButtonDown(nFlags, point);
}

// Works for parallel projection only, and gives false for a perspective camera or when there is no
// camera or viewport. A point outside the view still gives true, with coordinates beyond the
// window's edges.
bool RoutePreviewPickWnd::WorldToWindow(const Point3D& p, POINT& out) const {
  LookedAt();
  GLCamera* camera = CurrentCamera();
  GLViewport* viewport = scene_ != nullptr ? scene_->GetCurrentViewport() : nullptr;
  if (camera == nullptr || viewport == nullptr || camera->IsPerspective()) return false;
  // The matrix has to be brought up to date before it is read, or the result could belong to an
  // earlier view.
  camera->UpdateViewMatrix();
  Point3D eye = p;
  eye.Transform(camera->GetViewMatrix());
  const GLProjection projection = camera->GetProjection(*viewport);
  LONG left = 0, right = 0, top = 0, bottom = 0;
  viewport->GetRect(left, right, top, bottom);
  // An empty projection has no width or height to divide by.
  if (projection.right == projection.left || projection.top == projection.bottom) return false;
  // With a projection from -10 to 10 and a width of 400 pixels, x = 5 gives 15 / 20 * 400 = 300.
  out.x = static_cast<LONG>((eye.x - projection.left) / (projection.right - projection.left) * (right - left));
  // Measured from the top, because window rows count downwards: with top 5, bottom -5 and a height
  // of 200, y = 2.5 gives 2.5 / 10 * 200 = 50.
  out.y = static_cast<LONG>((projection.top - eye.y) / (projection.top - projection.bottom) * (bottom - top));
  return true;
}

// TRUE on every path keeps Windows from setting a cursor of its own afterwards. Outside pan and
// zoom the cursor depends on PickNear, which can search the scene up to five times for one
// message; without a loaded pick cursor that search is skipped.
BOOL RoutePreviewPickWnd::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (nHitTest != HTCLIENT) {
    ::SetCursor(arrowCursor_);
    return TRUE;
  }
  if (mouseMode_ == kMousePan || mouseMode_ == kMouseZoom) {
    HCURSOR idle = ModeCursor(false);
    ::SetCursor(idle != nullptr ? idle : arrowCursor_);
    return TRUE;
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // The cursor position comes in screen pixels, while PickNear expects those of the window.
  ScreenToClient(&cursor);
  std::int32_t name = 0;
  ::SetCursor(pickCursor_ != nullptr && PickNear(cursor.x, cursor.y, name) ? pickCursor_ : arrowCursor_);
  return TRUE;
}

// Picks by number, so the entity need not be under the mouse or inside the visible area. The
// parent gets the same message as from a click. The result is 1 when it was sent, and 0 when the
// name is not allowed or no entity bears it.
LRESULT RoutePreviewPickWnd::OnScriptPick(WPARAM wParam, LPARAM) {
  LookedAt();
  if (scene_ == nullptr) return 0;
  const auto name = static_cast<std::int32_t>(wParam);
  const bool pickable = (name != 0 && static_cast<std::uint32_t>(name) <= pickLimit_) || (!limitOnly_ && name > 0);
  if (!pickable) return 0;
  if (!ShowsName(name)) return 0;
  TellParent(WM_PREVIEW_PICK, 0, name - 1);
  return 1;
}

// The second parameter is the address of a string vector in this process, which must stay alive
// during the call. Lines are added to its end, and what it already holds is kept.
LRESULT RoutePreviewPickWnd::OnScriptListNames(WPARAM, LPARAM names) {
  LookedAt();
  if (scene_ == nullptr) return 0;
  // Called for its side effect: it brings namesShown_ up to date, and the answer for 0 is not
  // needed.
  ShowsName(0);
  std::vector<std::int32_t> shown(namesShown_.begin(), namesShown_.end());
  std::sort(shown.begin(), shown.end());
  auto& lines = *reinterpret_cast<std::vector<std::string>*>(names);
  for (const std::int32_t name : shown) {
    const bool pickable = (name != 0 && static_cast<std::uint32_t>(name) <= pickLimit_) || (!limitOnly_ && name > 0);
    if (!pickable) continue;
    const std::string what = DescribeName ? DescribeName(name) : std::string();
    // Name 3 described as "flange" gives "3 flange"; without a description the line is just "3".
    lines.push_back(std::to_string(name) + (what.empty() ? "" : " " + what));
  }
  return 1;
}

// Keeps the names already seen and reads only entities added since the last call: with 100 read
// and 120 present, 20 are looked at. The callers test for a scene first, since it is used here
// without a check.
bool RoutePreviewPickWnd::ShowsName(std::int32_t name) {
  const std::int32_t count = scene_->GetEntityCount();
  // Another scene, a clearing since the last reading or a smaller count makes the collected names
  // stale, so reading starts again from the first entity. The clear counter catches a scene that
  // was emptied and refilled to the same size or beyond.
  if (scene_.get() != namesOf_ || scene_->GetEntityClears() != namesReadAtClear_ || count < namesRead_) {
    namesOf_ = scene_.get();
    namesShown_.clear();
    namesRead_ = 0;
    namesReadAtClear_ = scene_->GetEntityClears();
  }
  for (; namesRead_ < count; ++namesRead_) {
    if (const auto* entity = dynamic_cast<const GLName*>(scene_->GetEntity(namesRead_))) {
      namesShown_.insert(entity->GetName());
    }
  }
  return namesShown_.count(name) != 0;
}

// The marks are set anew each time, because the menu object is kept between clicks. The entry for
// no mode is also marked while a rectangle is pending, since only pan and zoom have entries of
// their own.
void RoutePreviewPickWnd::OnRButtonDown(UINT, CPoint point) {
  CMenu* sub = menu_.GetSubMenu(0);
  if (sub == nullptr) return;
  const auto check = [sub](UINT id, bool checked) { sub->CheckMenuItem(id, checked ? MF_CHECKED : MF_UNCHECKED); };
  check(kCommandPan, mouseMode_ == kMousePan);
  check(kCommandZoom, mouseMode_ == kMouseZoom);
  check(kCommandFit, false);
  check(kCommandNoMode, mouseMode_ != kMousePan && mouseMode_ != kMouseZoom);
  CPoint screen = point;
  // TrackPopupMenu takes screen coordinates. The chosen entry comes back to this window as a
  // command, which the message map leads to the mode handlers.
  ClientToScreen(&screen);
  sub->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// The same cursor serves for dragging and for rest. It is loaded here on entering the mode, so
// ModeCursor has one to give.
void RoutePreviewPickWnd::OnPanMode() {
  SetMouseMode(kMousePan);
  SetPanCursors(kPanCursorId, kPanCursorId);
}

void RoutePreviewPickWnd::OnZoomMode() {
  SetMouseMode(kMouseZoom);
  SetZoomCursors(kZoomCursorId, kZoomCursorId);
}

// Changes the view only; the mouse mode stays as it was.
void RoutePreviewPickWnd::OnFit() { ZoomExtents(true, kFitMargin); }

void RoutePreviewPickWnd::OnNoMode() { SetMouseMode(kMouseNone); }
