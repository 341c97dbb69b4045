// The preview view window's mouse: drags by mouse mode, the middle-button pan, the wheel zoom, and the cursor wrap
// that lets a drag go on beyond the screen edge.
#include <cstdlib>

#include "mfc/message_map.h"
#include "preview/preview_view_wnd.h"
#include "scene/gl_camera.h"
#include "win/input.h"
#include "win/window.h"

namespace {

// One degree per pixel.
constexpr double kRadiansPerPixel = 0.017453292519943295;
// What one wheel notch zooms, in pixels.
constexpr double kWheelZoom = 25.0;

// The cursor wrap along one screen axis from `low` to `high` (exclusive). On the first edge the point goes to
// high - 2 and the last point moves with it; on the last edge the point becomes |last - point + low| and the last
// point low. True when the point was moved.
bool WrapAxis(LONG& point, LONG& last, LONG low, LONG high) {
  if (point == low) {
    last = last - point + high - 2;
    point = high - 2;
    return true;
  }
  if (point == high - 1) {
    point = std::labs(last - point + low);
    last = low;
    return true;
  }
  return false;
}

}  // namespace

void PreviewViewWnd::BeginDrag(CPoint point) {
  ClientToScreen(&point);
  lastMousePoint_ = point;
  dragging_ = true;
  previousCapture_ = ::SetCapture(m_hWnd);
}

void PreviewViewWnd::EndDrag() {
  dragging_ = false;
  if (previousCapture_ != nullptr && previousCapture_ != m_hWnd && ::IsWindow(previousCapture_)) {
    ::SetCapture(previousCapture_);
  } else {
    ::ReleaseCapture();
  }
  previousCapture_ = nullptr;
}

void PreviewViewWnd::OnLButtonDown(UINT, CPoint point) {
  if (mouseMode_ != kMouseNone) BeginDrag(point);
  if ((GetStyle() & WS_TABSTOP) != 0 || mouseNavigation_) SetFocus();
}

void PreviewViewWnd::OnLButtonUp(UINT, CPoint) {
  if (dragging_) EndDrag();
}

// Double clicks and keys are swallowed, not handed to the window's own procedure: where the view subclasses a
// dialog's placeholder, a static that notifies its dialog, that procedure would report a double click as its own.
void PreviewViewWnd::OnLButtonDblClk(UINT, CPoint) {}
void PreviewViewWnd::OnKeyDown(UINT, UINT, UINT) {}
void PreviewViewWnd::OnKeyUp(UINT, UINT, UINT) {}

void PreviewViewWnd::OnMButtonDown(UINT, CPoint point) {
  if (!mouseNavigation_) return;
  if (!middlePan_) savedMouseMode_ = mouseMode_;
  middlePan_ = true;
  mouseMode_ = kMousePan;
  BeginDrag(point);
}

// A release whose press this window never saw (pressed elsewhere, released here) leaves the mode alone.
void PreviewViewWnd::OnMButtonUp(UINT, CPoint) {
  if (!mouseNavigation_ || !middlePan_) return;
  middlePan_ = false;
  mouseMode_ = savedMouseMode_;
  savedMouseMode_ = kMouseNone;
  EndDrag();
}

BOOL PreviewViewWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (mouseNavigation_) Zoom(zDelta < 0 ? kWheelZoom : -kWheelZoom);
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void PreviewViewWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (dragging_ && mouseMode_ != kMouseNone) {
    ClientToScreen(&point);
    RECT screen{};
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    LONG lastX = lastMousePoint_.x;
    LONG lastY = lastMousePoint_.y;
    const bool wrappedX = WrapAxis(point.x, lastX, screen.left, screen.right);
    const bool wrappedY = WrapAxis(point.y, lastY, screen.top, screen.bottom);
    if (wrappedX || wrappedY) ::SetCursorPos(point.x, point.y);

    const double dx = static_cast<double>(lastX - point.x);
    const double dy = static_cast<double>(lastY - point.y);
    switch (mouseMode_) {
      case kMousePan:
        Pan(-dx, -dy);
        break;
      case kMouseZoom:
        Zoom(-dy);
        break;
      case kMouseRotate:
        Turn(dx * kRadiansPerPixel);
        Tilt(dy * kRadiansPerPixel);
        UpdateCamera();
        break;
      case kMouseTurn: {
        Turn(dx * kRadiansPerPixel);
        UpdateCamera();
        if (GLCamera* camera = CurrentCamera()) {
          double angle = camera->GetAngleZ();
          TellParent(WM_PREVIEW_TURN, 0, reinterpret_cast<LPARAM>(&angle));
        }
        break;
      }
      default:
        break;
    }
    lastMousePoint_ = point;
  }
  if (!setUpOnSubclass_) {
    if (CWnd* parent = GetParent()) {
      parent->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    }
  }
  CWnd::OnMouseMove(nFlags, point);
}
