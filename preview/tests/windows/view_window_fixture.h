// A preview view window as a 200 x 100 child of a framework window that records what the view tells it: the turn
// angles it is handed through PreTranslateMessage, the mouse moves the view passes on and the command notifications
// its children send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mfc/afxwin.h"
#include "preview/preview_view_wnd.h"
#include "scene/gl_camera.h"
#include "scene/gl_scene.h"
#include "support/profile_folder.h"

namespace preview_test {

class RecordingParent : public CWnd {
 public:
  struct Turn {
    HWND from;
    WPARAM wParam;
    double angle;
  };
  struct Move {
    UINT flags;
    CPoint point;
  };

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::vector<Turn> turns;
  std::vector<Move> moves;
  std::vector<WPARAM> commands;  // WM_COMMAND's wParam: the notification code and the child's identifier

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class ViewWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;
  static constexpr int kLeft = 10;
  static constexpr int kTop = 10;

  void SetUp() override;
  void TearDown() override;

  // A new view window created as a child of the parent at (kLeft, kTop), kWidth x kHeight.
  std::unique_ptr<PreviewViewWnd> MakeView(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass,
                                           DWORD extraStyle = 0);
  GLCamera& Camera() const { return *view_->GetScene()->GetCurrentCamera(); }
  // The world point in the camera's eye system (view matrix rebuilt first).
  Point3D EyeOf(const Point3D& world) const;
  // Whether the view has a pending update region.
  bool Invalidated() const;
  // Clears the view's update region.
  void Validate() const;

  qor::test::ScopedProfileFolder profile_;
  CWinApp app_{"Preview"};
  RecordingParent parent_;
  std::unique_ptr<PreviewViewWnd> view_;
};

}  // namespace preview_test
