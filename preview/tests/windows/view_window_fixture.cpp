/*
 * Builds and clears away the windows the view tests share, and records what the view reports to
 * its parent. SetUp creates the parent before the view that needs it, and TearDown deletes the
 * view before destroying the remaining windows.
 */
#include "view_window_fixture.h"

#include "mfc/message_map.h"
#include "support/window_cleanup.h"
#include "win/window.h"

namespace preview_test {

BEGIN_MESSAGE_MAP(RecordingParent, CWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL RecordingParent::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_PREVIEW_TURN) {
    // lParam carries the address of a double, so the angle is copied now and the pointer is not
    // kept.
    turns.push_back({msg->hwnd, msg->wParam, *reinterpret_cast<const double*>(msg->lParam)});
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL RecordingParent::OnCommand(WPARAM wParam, LPARAM) {
  commands.push_back(wParam);
  return TRUE;
}

void RecordingParent::OnMouseMove(UINT flags, CPoint point) { moves.push_back({flags, point}); }

void ViewWindowTest::SetUp() {
  ASSERT_TRUE(parent_.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               nullptr));
  view_ = MakeView(false, true, false);
  ASSERT_NE(view_, nullptr);
  ASSERT_NE(view_->GetScene(), nullptr);
  // Clears the region left by creation, so tests can tell their own invalidations apart.
  Validate();
}

void ViewWindowTest::TearDown() {
  ::ReleaseCapture();
  ::SetFocus(nullptr);
  view_.reset();
  qor::test::DestroyAllWindows();
  AfxDeleteTempMaps();
}

std::unique_ptr<PreviewViewWnd> ViewWindowTest::MakeView(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass,
                                                         DWORD extraStyle) {
  auto view = std::make_unique<PreviewViewWnd>(drawFrame, mouseNavigation, setUpOnSubclass);
  const CRect rect(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
  // A failed creation gives null, and the view object is deleted on return.
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | extraStyle, rect, &parent_, 1)) return nullptr;
  return view;
}

Point3D ViewWindowTest::EyeOf(const Point3D& world) const {
  Camera().UpdateViewMatrix();
  Point3D eye = world;
  eye.Transform(Camera().GetViewMatrix());
  return eye;
}

// FALSE keeps the query from sending WM_ERASEBKGND, which would reset the clear colour.
bool ViewWindowTest::Invalidated() const { return ::GetUpdateRect(view_->m_hWnd, nullptr, FALSE) != FALSE; }

void ViewWindowTest::Validate() const { ::ValidateRect(view_->m_hWnd, nullptr); }

}  // namespace preview_test
