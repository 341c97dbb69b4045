// An offscreen render of a converted definition, saved as a BMP file and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "pick_window_fixture.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_material.h"
#include "scene/gl_scene.h"
#include "scene/gl_viewport.h"
#include "support/temp_dir.h"
#include "win/dc_image.h"

namespace preview_test {
namespace {

constexpr COLORREF kBackground = RGB(0, 0, 0);

// Gives the expected colours and pixels from the window itself, so the checks follow its materials
// and its view.
class PickWindowRender : public PickWindowTest {
 protected:
  COLORREF Color(std::int32_t index) const { return MaterialColor(*pick_, index); }
  // The window pixel of a world point in the plan view.
  POINT Pixel(double x, double y) const { return PixelOf(Point3D(x, y, 0.0)); }
};

TEST_F(PickWindowRender, DefinitionRendersIntoABmpFile) {
  PreviewPickWnd& wnd = Make(1);
  ChainBuilder b;
  // A hatch with a hole beside the definition's entities.
  b.Type("HATCH").Text(8, "0").Int(62, 2).Int(91, 2);
  // The outer path is the square from (50,0) to (70,20); the second path, the hole, runs from
  // (56,6) to (64,14).
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 50, 0).Point(10, 70, 0).Point(10, 70, 20).Point(10, 50, 20).Int(97, 0);
  b.Int(92, 2).Int(72, 0).Int(73, 1).Int(93, 4);
  b.Point(10, 56, 6).Point(10, 64, 6).Point(10, 64, 14).Point(10, 56, 14).Int(97, 0);
  OwnedChain chain = b.Take();
  OwnedChain definition = FixtureDefinition();
  resbuf_16* last = chain.get();
  while (last->next != nullptr) last = last->next;
  // release gives up the definition's nodes, so the joined chain is their one owner and they are
  // not freed twice.
  last->next = definition.release();
  wnd.LoadEntities(chain.get(), false);
  wnd.GetScene()->Render();

  qor::win::Image frame;
  ASSERT_TRUE(qor::win::CaptureDC(wnd.GetScene()->GetCurrentViewport()->GetDeviceContext(), frame));
  qor::test::TempDir folder;
  const std::string path = folder / "preview.bmp";
  ASSERT_TRUE(qor::win::SaveBmp(frame, path));

  const Bitmap image = ReadBmp(folder.Read("preview.bmp"));
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  // 54 bytes are the two BMP headers, 14 + 40. Rows are padded to 4 bytes, so the sum holds only
  // while kSize * 3 is a multiple of 4.
  ASSERT_EQ(image.bytes.size(), 54u + kSize * kSize * 3u);

  int drawn = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) drawn += image.At(x, y) != kBackground ? 1 : 0;
  }
  EXPECT_GT(drawn, 100) << "the hatch alone fills more";
  EXPECT_LT(drawn, kSize * kSize / 2);

  // (52,2) lies in the ring between the outer edge at 50 and the hole's edge at 56; (60,10) is the
  // middle of the hole.
  EXPECT_EQ(image.At(Pixel(52, 2).x, Pixel(52, 2).y), Color(2)) << "inside the hatch";
  EXPECT_EQ(image.At(Pixel(60, 10).x, Pixel(60, 10).y), kBackground) << "the hatch's hole";
  EXPECT_TRUE(Near(image, Pixel(15, -5), Color(1))) << "the wall line";
  EXPECT_TRUE(Near(image, Pixel(20, 5), kBackground)) << "the DEFPOINTS lines are parts, not lines";
  EXPECT_TRUE(Near(image, Pixel(20, 0), Color(4))) << "the marker of part 2";
  // The arc has its centre at (3.75,25) and radius 6.25, so its leftmost point is 3.75 - 6.25 =
  // -2.5.
  EXPECT_TRUE(Near(image, Pixel(-2.5, 25), Color(5))) << "the polyline's closing arc bulges out left";
}

}  // namespace
}  // namespace preview_test
