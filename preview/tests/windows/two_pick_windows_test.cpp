// Two pick windows in one dialog, each with its own rendering context on the one thread: painting, clearing and
// picking in one leaves the other's picture, display lists and picks alone. Both pictures are saved as BMP files
// and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pick_window_fixture.h"
#include "scene/gl_scene.h"
#include "scene/gl_viewport.h"
#include "support/temp_dir.h"

namespace preview_test {
namespace {

constexpr COLORREF kBackground = RGB(0, 0, 0);

// The fixture's definition with a hatch (a square of 20 with a square hole of 8) beside it.
OwnedChain HatchedDefinition() {
  ChainBuilder b;
  b.Type("HATCH").Text(8, "0").Int(62, 2).Int(91, 2);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 50, 0).Point(10, 70, 0).Point(10, 70, 20).Point(10, 50, 20).Int(97, 0);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 56, 6).Point(10, 64, 6).Point(10, 64, 14).Point(10, 56, 14).Int(97, 0);
  OwnedChain chain = b.Take();
  OwnedChain definition = FixtureDefinition();
  resbuf_16* last = chain.get();
  while (last->next != nullptr) last = last->next;
  last->next = definition.release();
  return chain;
}

class TwoPickWindows : public PickWindowTest {
 protected:
  void SetUp() override {
    PickWindowTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      windows_[i] = std::make_unique<PreviewPickWnd>(1, false, 0, 0);
      const int left = 10 + i * (kSize + 20);
      ASSERT_TRUE(windows_[i]->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(left, 10, left + kSize, 10 + kSize),
                                      &parent_, 1001 + i));
      ASSERT_NE(windows_[i]->GetScene(), nullptr);
      const OwnedChain chain = HatchedDefinition();
      windows_[i]->LoadEntities(chain.get(), false);
    }
  }
  void TearDown() override {
    for (auto& window : windows_) window.reset();
    PickWindowTest::TearDown();
  }

  PreviewPickWnd& Window(int i) { return *windows_[i]; }
  // Paints the window as the system does: erase, then paint.
  void Paint(int i) {
    Window(i).Invalidate(TRUE);
    Window(i).UpdateWindow();
  }
  // Clicks the window where the marker of part 2 (at (20, 0)) or 3 (at (30, 10)) is picked; the part the window
  // then has selected. The selected part's marker is hidden, so it is picked no more.
  int ClickPart(int i, int part) {
    const Point3D marker = part == 2 ? Point3D(20, 0, 1) : Point3D(30, 10, 1);
    CPoint point;
    if (!FindPickPoint(Window(i), marker, part, point)) return -1;
    Window(i).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    return Window(i).GetSelectedPart();
  }
  // The window's picture as its viewport saves it, read back from the file.
  Bitmap Picture(int i) {
    const std::string path = folder_ / ("preview" + std::to_string(i) + ".bmp");
    EXPECT_TRUE(Window(i).GetScene()->GetCurrentViewport()->SaveImage(0, kSize, 0, kSize, path.c_str()));
    return ReadBmp(folder_.Read("preview" + std::to_string(i) + ".bmp"));
  }
  POINT Pixel(int i, double x, double y) { return PixelOf(Window(i), Point3D(x, y, 0.0)); }

  std::unique_ptr<PreviewPickWnd> windows_[2];
  qor::test::TempDir folder_;
};

TEST_F(TwoPickWindows, EachPaintsClearsAndPicksInItsOwnContext) {
  Paint(0);
  Paint(1);
  // A pick in the first window after the second was painted.
  EXPECT_EQ(ClickPart(0, 3), 3);
  EXPECT_EQ(ClickPart(1, 3), 3);
  Paint(0);
  Paint(1);

  Window(0).Clear(true);
  Paint(0);
  Paint(1);
  EXPECT_EQ(Window(0).GetScene()->Pick(kSize / 2, kSize / 2), -1) << "the cleared window has nothing to pick";
  EXPECT_EQ(ClickPart(1, 2), 2) << "the other window still picks";
  Paint(1);

  const Bitmap cleared = Picture(0);
  const Bitmap kept = Picture(1);
  ASSERT_EQ(cleared.width, kSize);
  ASSERT_EQ(kept.width, kSize);
  int drawn = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) drawn += cleared.At(x, y) != kBackground ? 1 : 0;
  }
  EXPECT_EQ(drawn, 0) << "the cleared window shows nothing";

  const POINT inside = Pixel(1, 52, 2);
  const POINT hole = Pixel(1, 60, 10);
  EXPECT_EQ(kept.At(inside.x, inside.y), MaterialColor(Window(1), 2)) << "the other window's hatch";
  EXPECT_EQ(kept.At(hole.x, hole.y), kBackground) << "its hole";
  EXPECT_TRUE(Near(kept, Pixel(1, 15, -5), MaterialColor(Window(1), 1))) << "its wall line";
  EXPECT_TRUE(Near(kept, Pixel(1, 30, 10), MaterialColor(Window(1), 4))) << "the marker of part 3, shown again";
}

}  // namespace
}  // namespace preview_test
