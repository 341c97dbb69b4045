// The pick window: loading a drawing definition, parts, picking, the popup menu and the cursors. The converters
// of the single entity types are in preview_pick_convert.cpp.
#include "preview/preview_pick_wnd.h"

#include <new>
#include <utility>

#include "mfc/message_map.h"
#include "mfc/module_state.h"
#include "preview/preview_part.h"
#include "scene/gl_arrow.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "win/cursor.h"
#include "win/resource.h"

// Loads a drawing into the scene, keeps the pick parts found in it and turns mouse input into
// picks, cursors and a popup menu. LoadEntities clears the earlier state, lets AddEntity fill the
// scene and parts_, then moves the markers and arrows prepared for the parts into the scene. A
// GLName with the part's number goes in before a marker and one with -1 after it, which ties a
// picked marker to its part. A click runs from Pick through SelectPart to the parent window. The
// parts, arrow_ and hiddenEntity_ hold plain pointers to entities the scene owns, so Clear drops
// them together with the scene's entities.
IMPLEMENT_DYNAMIC(PreviewPickWnd, PreviewViewWnd)

BEGIN_MESSAGE_MAP(PreviewPickWnd, PreviewViewWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_MBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr double kMargin = 1.25;

// The selected part's arrow lies just above the drawing so that it is drawn over it.
Point3D Raised(const Point3D& p) { return Point3D(p.x, p.y, 1.0); }

}  // namespace

PreviewPickWnd::PreviewPickWnd(int displayMode, bool setUpOnSubclass, int menuId, int subMenuIndex)
    : PreviewViewWnd(false, false, setUpOnSubclass),
      displayMode_(displayMode),
      menuId_(menuId),
      subMenuIndex_(subMenuIndex),
      arrowCursor_(LoadCursorA(nullptr, IDC_ARROW)) {
  // With menu id 0 no menu is loaded, and OnRButtonDown hands the right click to the parent
  // instead.
  if (menuId_ != 0) LoadMenuResource(menuId_);
}

PreviewPickWnd::~PreviewPickWnd() {
  menu_.DestroyMenu();
  parts_.RemoveAll();
}

// ---- loading ----

void PreviewPickWnd::LoadEntities(const resbuf_16* chain, bool redraw) {
  Clear(false);
  std::int32_t partCounter = 1;
  const resbuf_16* position = chain;
  while (position != nullptr) {
    // An entity without a layer group must not inherit the layer of the one before, which could
    // put it on DEFPOINTS by mistake.
    layer_.clear();
    AddEntity(position, partCounter);
  }
  if (scene_ == nullptr) return;

  const bool hasParts = parts_.GetCount() > 0;
  if (displayMode_ == 1 && hasParts) {
    ZoomExtents(redraw, kMargin);
    for (NodeList* node = parts_.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* part = static_cast<PreviewPart*>(node);
      if (part->newMarker == nullptr) continue;
      // The name holds for what is added after it. The -1 below ends it, so that later entities do
      // not answer to this part's number.
      AddSceneEntity(std::make_unique<GLName>(part->number));
      // The pointer is taken before the move empties newMarker, and cleared again if the scene
      // refuses the marker.
      part->marker = part->newMarker.get();
      if (!AddSceneEntity(std::move(part->newMarker))) part->marker = nullptr;
      AddSceneEntity(std::make_unique<GLName>(-1));
    }
    selectedPart_ = 1;
    const auto* first = static_cast<const PreviewPart*>(parts_.GetHead());
    auto arrow = std::unique_ptr<GLArrow>(new (std::nothrow) GLArrow(
        Raised(first->point), kArrowColor, kArrowLength, Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis, 0.0, 1));
    if (arrow != nullptr) {
      GLArrow* added = arrow.get();
      AddSceneEntity(std::make_unique<GLName>(-1));
      if (AddSceneEntity(std::move(arrow))) {
        // arrow_ must be set before SelectPart, which gives the arrow its real angle; it was made
        // with angle 0.
        arrow_ = added;
        arrow_->SetFlag(1);
        SelectPart(1);
      }
    }
    // A single part keeps the view fitted before its marker and arrow were added. With more parts
    // the zoom at the end is made again with them in the scene.
    if (parts_.GetCount() == 1) return;
  } else if ((displayMode_ == 3 || displayMode_ == 4) && hasParts) {
    ZoomExtents(redraw, kMargin);
    for (NodeList* node = parts_.GetHead(); node != nullptr; node = node->GetNext()) {
      auto* part = static_cast<PreviewPart*>(node);
      // The arrow goes in outside the pair of names, so only the marker carries the part's number.
      if (part->newArrow != nullptr) {
        part->newArrow->SetFlag(1);
        part->arrow = part->newArrow.get();
        if (!AddSceneEntity(std::move(part->newArrow))) part->arrow = nullptr;
      }
      if (part->newMarker != nullptr) {
        AddSceneEntity(std::make_unique<GLName>(part->number));
        part->marker = part->newMarker.get();
        if (!AddSceneEntity(std::move(part->newMarker))) part->marker = nullptr;
        AddSceneEntity(std::make_unique<GLName>(-1));
      }
    }
  }
  ZoomExtents(redraw, kMargin);
}

void PreviewPickWnd::Clear(bool redraw) {
  ClearScene();
  parts_.RemoveAll();
  // These two point to entities of the scene just emptied. Left set, the next SelectPart would
  // call into a deleted entity.
  arrow_ = nullptr;
  hiddenEntity_ = nullptr;
  selectedPart_ = 0;
  if (redraw) Redraw();
}

// ---- parts ----

int PreviewPickWnd::GetPartCount(int& count) const {
  count = static_cast<int>(parts_.GetCount());
  return count;
}

// Null for a number that no part has, such as 0 or -1, since the parts count from 1.
PreviewPart* PreviewPickWnd::FindPart(int number) const {
  for (const NodeList* node = parts_.GetHead(); node != nullptr; node = node->GetNext()) {
    const auto* part = static_cast<const PreviewPart*>(node);
    if (part->number == number) return const_cast<PreviewPart*>(part);
  }
  return nullptr;
}

// The arrow takes the place of the part's marker: the marker hidden before is shown again, then
// the new one is hidden. That order also works when the same part is selected twice. An unknown
// number changes nothing. Setting selectedPart_ and redrawing are left to the caller.
void PreviewPickWnd::SelectPart(int number) {
  PreviewPart* part = FindPart(number);
  if (part == nullptr) return;
  if (hiddenEntity_ != nullptr) hiddenEntity_->SetHidden(false);
  hiddenEntity_ = part->marker;
  if (hiddenEntity_ != nullptr) hiddenEntity_->SetHidden(true);
  if (arrow_ != nullptr) {
    arrow_->SetPosition(Raised(part->point));
    arrow_->SetAngle(part->angle);
    arrow_->SetHidden(false);
  }
}

void PreviewPickWnd::SelectPartAndRedraw(int number) {
  if (number == 0) return;
  SelectPart(number);
  selectedPart_ = number;
  Redraw();
}

// On false the point is left as it was.
bool PreviewPickWnd::GetSelectedPartPoint(Point3D& point) const {
  if (selectedPart_ == 0) return false;
  const PreviewPart* part = FindPart(selectedPart_);
  if (part == nullptr) return false;
  point = part->point;
  return true;
}

// ---- cursors and menu ----

HCURSOR PreviewPickWnd::LoadResourceCursor(int id) const {
  return LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

// The drag cursor lies in the slot right after the idle one, and ModeCursor counts on that when it
// adds 1.
void PreviewPickWnd::SetCursors(CursorSlot idle, int idleId, int dragId) {
  cursors_[idle] = LoadResourceCursor(idleId);
  cursors_[idle + 1] = LoadResourceCursor(dragId);
}

void PreviewPickWnd::SetPanCursors(int idleId, int dragId) { SetCursors(kPanIdle, idleId, dragId); }
void PreviewPickWnd::SetZoomCursors(int idleId, int dragId) { SetCursors(kZoomIdle, idleId, dragId); }
void PreviewPickWnd::SetRotateCursors(int idleId, int dragId) { SetCursors(kRotateIdle, idleId, dragId); }
void PreviewPickWnd::SetDefaultCursor(int cursorId) { defaultCursor_ = LoadResourceCursor(cursorId); }

void PreviewPickWnd::LoadMenuResource(int menuId) { menu_.LoadMenu(static_cast<UINT>(menuId)); }

void PreviewPickWnd::SetPopupMenu(int menuId, int subMenuIndex) {
  menuId_ = menuId;
  subMenuIndex_ = subMenuIndex;
  if (menuId_ == 0) return;
  menu_.DestroyMenu();
  LoadMenuResource(menuId_);
}

// Null for a mode without a cursor pair, such as kMouseTurn; DragCursor and OnSetCursor each have
// a fallback.
HCURSOR PreviewPickWnd::ModeCursor(bool drag) const {
  int idle = 0;
  switch (mouseMode_) {
    case kMousePan: idle = kPanIdle; break;
    case kMouseZoom: idle = kZoomIdle; break;
    case kMouseRotate: idle = kRotateIdle; break;
    default: return nullptr;
  }
  return cursors_[idle + (drag ? 1 : 0)];
}

HCURSOR PreviewPickWnd::DragCursor() const {
  HCURSOR cursor = ModeCursor(true);
  return cursor != nullptr ? cursor : arrowCursor_;
}

// ---- message handlers ----

void PreviewPickWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  // This leaves before the base class handler, so in these modes a left click neither picks, nor
  // starts a drag, nor takes the focus.
  if (displayMode_ == 3 || displayMode_ == 4) return;
  PreviewViewWnd::OnLButtonDown(nFlags, point);
  // In a mouse mode the click belongs to the drag the base class has just begun, not to picking.
  if (mouseMode_ != kMouseNone) {
    ::SetCursor(DragCursor());
    return;
  }
  if (scene_ == nullptr) return;
  const int name = scene_->Pick(point.x, point.y);
  if (name == -1) return;
  switch (displayMode_) {
    case 0:
      selectedPart_ = name;
      // In mode 0 the parent decides: the name is highlighted only when it answers with a nonzero
      // result.
      if (TellParent(WM_PREVIEW_PICK, nFlags, name)) scene_->HighlightName(name, true, true);
      Redraw();
      break;
    case 1:
      SelectPart(name);
      Redraw();
      // Set before the parent is told, so that a parent calling GetSelectedPartPoint from its
      // handler gets the new part.
      selectedPart_ = name;
      TellParent(WM_PREVIEW_PICK, 0, name);
      break;
    case 2:
      SelectPart(name);
      scene_->HighlightName(name, true, true);
      Redraw();
      TellParent(WM_PREVIEW_PICK, 0, name);
      break;
    default:
      break;
  }
}

void PreviewPickWnd::OnSize(UINT nType, int cx, int cy) {
  PreviewViewWnd::OnSize(nType, cx, cy);
  // The base class has already updated the viewport, so the drawing is fitted to the new size.
  ZoomExtents(true, kMargin);
}

BOOL PreviewPickWnd::OnEraseBkgnd(CDC* pDC) { return PreviewViewWnd::OnEraseBkgnd(pDC); }

void PreviewPickWnd::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  if (menu_.GetSafeHmenu() == nullptr) {
    // The parent gets the address of this local in client coordinates. It may be read only during
    // the call.
    POINT click = point;
    TellParent(WM_PREVIEW_RCLICK, nFlags, reinterpret_cast<LPARAM>(&click));
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  CMenu* sub = menu_.GetSubMenu(subMenuIndex_);
  if (sub == nullptr) return;
  // The parent is told before the menu opens, and TellParent returns only when it is done, so
  // changes it makes to the submenu are seen in the popup.
  TellParent(WM_PREVIEW_MENU, 0, reinterpret_cast<LPARAM>(sub));
  sub->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, GetParent());
}

BOOL PreviewPickWnd::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
  if (nHitTest == HTCAPTION) {
    ::SetCursor(arrowCursor_);
    return TRUE;
  }
  HCURSOR cursor = ModeCursor(false);
  if (cursor == nullptr) cursor = defaultCursor_ != nullptr ? defaultCursor_ : arrowCursor_;
  ::SetCursor(cursor);
  // TRUE ends the handling of the message; otherwise the default handling could replace the cursor
  // just set.
  return TRUE;
}

void PreviewPickWnd::OnMButtonDown(UINT nFlags, CPoint point) {
  PreviewViewWnd::OnMButtonDown(nFlags, point);
  // The base class has switched to panning by now, so this gives the pan drag cursor.
  if (mouseNavigation_) ::SetCursor(DragCursor());
}
