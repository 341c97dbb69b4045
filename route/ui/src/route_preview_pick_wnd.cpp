#include <cstring>
#include <utility>

#include "route/resbuf_chain.h"
#include "mfc/message_map.h"
#include "mfc/module_state.h"
#include "route/route_preview_wnd.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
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

Point3D PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

}  // namespace

IMPLEMENT_DYNAMIC(RoutePreviewPickWnd, RoutePreviewViewWnd)

BEGIN_MESSAGE_MAP(RoutePreviewPickWnd, RoutePreviewViewWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_MESSAGE(qor::win::WM_SCRIPT_PICK_NAME, &RoutePreviewPickWnd::OnScriptPick)
END_MESSAGE_MAP()

RoutePreviewPickWnd::RoutePreviewPickWnd()
    : RoutePreviewViewWnd(false, false, true, kPickLineWidth),
      pickCursor_(static_cast<HCURSOR>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kPickCursorId),
                                                  IMAGE_CURSOR, kPickCursorSize, kPickCursorSize, 0))),
      arrowCursor_(LoadCursorA(nullptr, IDC_ARROW)) {}

RoutePreviewPickWnd::~RoutePreviewPickWnd() = default;

void RoutePreviewPickWnd::SetPanCursors(int dragId, int idleId) {
  panCursors_[0] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(dragId));
  panCursors_[1] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idleId));
}

void RoutePreviewPickWnd::SetZoomCursors(int dragId, int idleId) {
  zoomCursors_[0] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(dragId));
  zoomCursors_[1] = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idleId));
}

HCURSOR RoutePreviewPickWnd::ModeCursor(bool drag) const {
  if (mouseMode_ == kMousePan) return panCursors_[drag ? 0 : 1];
  if (mouseMode_ == kMouseZoom) return zoomCursors_[drag ? 0 : 1];
  return nullptr;
}

bool RoutePreviewPickWnd::PickNear(int x, int y, std::int32_t& name) const {
  if (scene_ == nullptr) return false;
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
  if (withinLimit(n) || (!limitOnly_ && n != 0 && n != -1)) {
    name = n;
    return true;
  }
  return false;
}

void RoutePreviewPickWnd::Clear(bool redraw) {
  ClearScene();
  if (redraw) Redraw();
}

void RoutePreviewPickWnd::ShowEmptyCross() {
  Clear(false);
  GLEntity* line = nullptr;
  AddLine(line, Point3D(-1, 1, 0), Point3D(1, -1, 0), Matrix4x4::Identity, kForeground, 0);
  if (line != nullptr) ownEntities_.push_back(line);
  AddLine(line, Point3D(1, 1, 0), Point3D(-1, -1, 0), Matrix4x4::Identity, kForeground, 0);
  if (line != nullptr) ownEntities_.push_back(line);
  ZoomExtents(true, 1.25);
}

void RoutePreviewPickWnd::LoadEntities(const resbuf_16* chain, bool redraw) {
  Clear(false);
  std::vector<GLEntity*> made;
  const resbuf_16* position = chain;
  ResbufSkipToType(position);
  while (position != nullptr) AddEntity(position, 1, made);
  ownEntities_.insert(ownEntities_.end(), made.begin(), made.end());
  ZoomExtents(redraw, 1.25);
}

void RoutePreviewPickWnd::AddEntity(const resbuf_16*& position, int name, std::vector<GLEntity*>& made) {
  if (position == nullptr) return;
  const char* type = position->value.text != nullptr ? position->value.text : "";
  const bool line = std::strcmp(type, "LINE") == 0;
  const bool circle = std::strcmp(type, "CIRCLE") == 0;
  const bool arc = std::strcmp(type, "ARC") == 0;
  const bool polyline = std::strcmp(type, "LWPOLYLINE") == 0;
  const resbuf_16* node = position->next;
  if (!line && !circle && !arc && !polyline) {
    position = node;
    ResbufSkipToType(position);
    return;
  }

  // The entity's groups, up to the next type node.
  bool onDefpoints = false;
  int colour = kForeground;
  Point3D p10, p11;
  double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
  int flags = 0;
  std::vector<std::pair<Point3D, double>> vertices;  // point and the bulge that follows it
  for (; node != nullptr && node->code != 0; node = node->next) {
    switch (node->code) {
      case 8:
        onDefpoints = node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, "DEFPOINTS");
        break;
      case 62:
        colour = node->value.int16 == 0 || node->value.int16 == kColourByLayer ? kForeground : node->value.int16;
        break;
      case 10:
        if (polyline) vertices.emplace_back(PointOf(node), 0.0);
        p10 = PointOf(node);
        break;
      case 11: p11 = PointOf(node); break;
      case 40: radius = node->value.real; break;
      case 42:
        if (!vertices.empty()) vertices.back().second = node->value.real;
        break;
      case 50: startAngle = node->value.real; break;
      case 51: endAngle = node->value.real; break;
      case 70: flags = node->value.int16; break;
      default: break;
    }
  }
  position = node;
  if (onDefpoints) return;

  GLEntity* entity = nullptr;
  const auto keep = [&made, &entity] {
    if (entity != nullptr) made.push_back(entity);
  };
  if (line) {
    AddLine(entity, p10, p11, Matrix4x4::Identity, colour, name);
    keep();
  } else if (circle) {
    AddCircle(entity, p10, radius, Matrix4x4::Identity, colour, name);
    keep();
  } else if (arc) {
    AddArc(entity, p10, radius, startAngle, endAngle, Matrix4x4::Identity, colour, name);
    keep();
  } else {
    const std::size_t count = vertices.size();
    const std::size_t segments = (flags & 1) != 0 ? count : (count > 0 ? count - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
      const auto& [from, bulge] = vertices[i];
      const Point3D& to = vertices[(i + 1) % count].first;
      if (bulge != 0.0) {
        AddBulgeArc(entity, from, to, bulge, Matrix4x4::Identity, colour, name);
      } else {
        AddLine(entity, from, to, Matrix4x4::Identity, colour, name);
      }
      keep();
    }
  }
}

void RoutePreviewPickWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  if (mouseMode_ != kMouseNone) {
    PreviewViewWnd::OnLButtonDown(nFlags, point);
    if (HCURSOR drag = ModeCursor(true)) ::SetCursor(drag);
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return;
  std::int32_t name = 0;
  if (PickNear(point.x, point.y, name)) TellParent(WM_PREVIEW_PICK, 0, name - 1);
  PreviewViewWnd::OnLButtonDown(nFlags, point);
}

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
  ScreenToClient(&cursor);
  std::int32_t name = 0;
  ::SetCursor(pickCursor_ != nullptr && PickNear(cursor.x, cursor.y, name) ? pickCursor_ : arrowCursor_);
  return TRUE;
}

LRESULT RoutePreviewPickWnd::OnScriptPick(WPARAM wParam, LPARAM) {
  if (scene_ == nullptr) return 0;
  const auto name = static_cast<std::int32_t>(wParam);
  const bool pickable = (name != 0 && static_cast<std::uint32_t>(name) <= pickLimit_) || (!limitOnly_ && name > 0);
  if (!pickable) return 0;
  bool shown = false;
  for (std::int32_t i = 0; i < scene_->GetEntityCount() && !shown; ++i) {
    const auto* entity = dynamic_cast<const GLName*>(scene_->GetEntity(i));
    shown = entity != nullptr && entity->GetName() == name;
  }
  if (!shown) return 0;
  TellParent(WM_PREVIEW_PICK, 0, name - 1);
  return 1;
}
