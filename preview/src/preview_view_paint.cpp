// The preview view window's painting: the scene, the frame on the parent, the mirror mark; the background colour
// of the scheme; keeping the viewport and camera in step with the window's size.
#include "mfc/dc.h"
#include "mfc/gdi_object.h"
#include "mfc/message_map.h"
#include "preview/preview_view_wnd.h"
#include "scene/gl_camera.h"
#include "scene/gl_context_scope.h"
#include "scene/gl_exception.h"
#include "scene/gl_scene.h"
#include "scene/gl_viewport.h"
#include "win/gdi_objects.h"
#include "win/message_box.h"
#include "win/wgl.h"

// Paints the scene and adds two GDI drawings, the frame on the parent and the mirror mark over the
// scene. OnPaint draws the frame at once and offers the rest to DeferFrame; if that accepts,
// deferredOn_ remembers the device context so that the destructor can withdraw the callback,
// otherwise MakeFrame runs directly. The background reaches the viewport when the window is
// erased, and OnSize brings viewport and camera to the new size.
void PreviewViewWnd::OnPaint() {
  CPaintDC dc(this);
  if (drawFrame_) DrawFrame();
  if (qor::win::DeferFrame(dc.m_hDC, [this] { MakeFrame(); })) {
    deferredOn_ = dc.m_hDC;
  } else {
    MakeFrame();
  }
}

void PreviewViewWnd::MakeFrame() {
  if (scene_ != nullptr) {
    try {
      GLContextScope scope(scene_->GetCurrentViewport());
      scene_->Render();
    } catch (const GLException& e) {
      e.Show(m_hWnd, MB_ICONWARNING);
    }
  }
  if (!mirrored_) return;
  // The mark comes after the scene so that it lies on top. It takes a device context of its own,
  // because the one in OnPaint is gone when a deferred frame runs later.
  CClientDC dc(this);
  DrawMirrorMark(dc);
}

void PreviewViewWnd::DrawFrame() const {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect rect;
  GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  CDC* dc = parent->GetDC();
  if (dc == nullptr) return;
  CPen pen;
  if (pen.CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNFACE))) {
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rect.left - 1, rect.top - 1);
    dc->LineTo(rect.right + 1, rect.top - 1);
    dc->LineTo(rect.right + 1, rect.bottom + 1);
    dc->LineTo(rect.left - 1, rect.bottom + 1);
    dc->LineTo(rect.left - 1, rect.top - 1);
    // The pen must be out of the device context before its destructor deletes it.
    if (old != nullptr) dc->SelectObject(old);
  }
  parent->ReleaseDC(dc);
}

void PreviewViewWnd::DrawMirrorMark(CDC& dc) const {
  CRect client;
  GetClientRect(&client);
  // The mark grows with the window. A client area of 500 by 300 gives w = 20 and h = 20: a
  // triangle from x 5 to 25, a line at x 28 and the mirrored triangle from x 31 to 51.
  const int w = client.Width() / 25;
  const int h = client.Height() / 15;
  CPen pen;
  if (!pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255))) return;
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(5, h + 5);
  dc.LineTo(w + 5, 5);
  dc.LineTo(w + 5, h + 5);
  dc.LineTo(5, h + 5);
  dc.MoveTo(w + 8, h + 5);
  dc.LineTo(w + 8, 5);
  dc.MoveTo(w + 11, 5);
  dc.LineTo(w + 11, h + 5);
  dc.LineTo(2 * w + 11, h + 5);
  dc.LineTo(w + 11, 5);
  if (old != nullptr) dc.SelectObject(old);
}

void PreviewViewWnd::ApplyBackgroundColor() {
  GLViewport* viewport = scene_ != nullptr ? scene_->GetCurrentViewport() : nullptr;
  if (viewport == nullptr) return;
  double red = 0.0, green = 0.0, blue = 0.0;
  GetBackgroundColor(red, green, blue);
  // The scheme's colours run from 0 to 255, the viewport's from 0 to 1, so grey 192 becomes about
  // 0.753.
  const float r = static_cast<float>(red / 255.0);
  const float g = static_cast<float>(green / 255.0);
  const float b = static_cast<float>(blue / 255.0);
  float cr = 0.0f, cg = 0.0f, cb = 0.0f, ca = 0.0f;
  viewport->GetClearColor(cr, cg, cb, ca);
  if (cr != r || cg != g || cb != b) viewport->SetClearColor(r, g, b, 1.0f);
  viewport->UpdateViewport();
}

BOOL PreviewViewWnd::OnEraseBkgnd(CDC*) {
  ApplyBackgroundColor();
  // TRUE tells Windows that the background is done, so it is not marked for erasing again.
  return TRUE;
}

void PreviewViewWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (scene_ == nullptr) return;
  if (GLViewport* viewport = scene_->GetCurrentViewport()) viewport->UpdateViewport();
  if (GLCamera* camera = CurrentCamera()) camera->UpdateViewMatrix();
}
