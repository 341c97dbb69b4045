// A pick window on a parent that records what the window tells it, with the test resource library current.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chain_builder.h"
#include "mfc/wnd.h"
#include "preview/preview_pick_wnd.h"
#include "support/profile_folder.h"

namespace preview_test {

// What the pick window told its parent.
struct ParentNote {
  HWND from;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  POINT point;      // WM_PREVIEW_RCLICK: the click point
  int menuItems;    // WM_PREVIEW_MENU: the submenu's item count
};

class PickParent : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;

  std::vector<ParentNote> notes;
  BOOL answer = FALSE;  // what the parent answers to the pick window's messages
};

class PickWindowTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override;
  void TearDown() override;

  // A pick window of kSize x kSize as a child of the parent.
  PreviewPickWnd& Make(int mode, int menuId = 0, int subMenuIndex = 0);
  // Loads the definition every display mode is checked with, and draws it once.
  void LoadDefinition(PreviewPickWnd& wnd);
  // The client pixel of a world point in the plan view, of the test's window or of another one.
  CPoint PixelOf(const Point3D& world) const { return PixelOf(*pick_, world); }
  static CPoint PixelOf(const PreviewPickWnd& wnd, const Point3D& world);
  // A client point where a left click picks `name`, found around the world point; false when there is none.
  bool FindPickPoint(const Point3D& world, int name, CPoint& point) { return FindPickPoint(*pick_, world, name, point); }
  static bool FindPickPoint(PreviewPickWnd& wnd, const Point3D& world, int name, CPoint& point);
  void Click(UINT message, CPoint point, UINT keys = 0);

  qor::test::ScopedProfileFolder profile_;
  HMODULE resources_ = nullptr;
  HINSTANCE previousResources_ = nullptr;
  PickParent parent_;
  std::unique_ptr<PreviewPickWnd> pick_;
};

// A 24-bit BMP as SaveBmp writes it: 54 bytes of headers, rows bottom first, padded to 4 bytes.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::string bytes;

  // The pixel at (x, y), y from the top.
  COLORREF At(int x, int y) const;
};
// The bytes of a BMP file; width and height stay 0 when they are not one ("BM" and both headers).
Bitmap ReadBmp(std::string bytes);
// Whether the colour is within one pixel of the point.
bool Near(const Bitmap& image, POINT p, COLORREF color);
// The diffuse colour of a colour index of the window's material library, as drawn.
COLORREF MaterialColor(const PreviewPickWnd& wnd, std::int32_t index);

// The definition: three DEFPOINTS lines of colour 7 (absent, 0, 256), DEFPOINTS circles of colour 3 and 7, a
// closed bulged polyline, an empty and a rotated text, and a line on another layer.
OwnedChain FixtureDefinition();

}  // namespace preview_test
