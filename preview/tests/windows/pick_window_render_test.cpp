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

// A 24-bit BMP as SaveBmp writes it: 54 bytes of headers, rows bottom first, padded to 4 bytes.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::string bytes;

  COLORREF At(int x, int y) const {
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * row + static_cast<std::size_t>(x) * 3;
    auto byte = [&](std::size_t i) { return static_cast<BYTE>(bytes[at + i]); };
    return RGB(byte(2), byte(1), byte(0));
  }
};

std::int32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<std::int32_t>(v);
}

class PickWindowRender : public PickWindowTest {
 protected:
  COLORREF Color(std::int32_t index) const {
    const GLMaterial* m = pick_->GetScene()->GetMatLib().GetAt(index);
    auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
    return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
  }
  // The window pixel of a world point in the plan view.
  POINT Pixel(double x, double y) const { return PixelOf(Point3D(x, y, 0.0)); }
  // Whether the colour is within one pixel of the world point.
  static bool Near(const Bitmap& image, POINT p, COLORREF color) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = p.x + dx, y = p.y + dy;
        if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y) == color) return true;
      }
    }
    return false;
  }
};

TEST_F(PickWindowRender, DefinitionRendersIntoABmpFile) {
  PreviewPickWnd& wnd = Make(1);
  ChainBuilder b;
  // A hatch with a hole beside the definition's entities.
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
  wnd.LoadEntities(chain.get(), false);
  wnd.GetScene()->Render();

  qor::win::Image frame;
  ASSERT_TRUE(qor::win::CaptureDC(wnd.GetScene()->GetCurrentViewport()->GetDeviceContext(), frame));
  qor::test::TempDir folder;
  const std::string path = folder / "preview.bmp";
  ASSERT_TRUE(qor::win::SaveBmp(frame, path));

  Bitmap image;
  image.bytes = folder.Read("preview.bmp");
  ASSERT_GE(image.bytes.size(), 54u);
  ASSERT_EQ(image.bytes.substr(0, 2), "BM");
  image.width = Le32(image.bytes, 18);
  image.height = Le32(image.bytes, 22);
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  ASSERT_EQ(image.bytes.size(), 54u + kSize * kSize * 3u);

  int drawn = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) drawn += image.At(x, y) != kBackground ? 1 : 0;
  }
  EXPECT_GT(drawn, 100) << "the hatch alone fills more";
  EXPECT_LT(drawn, kSize * kSize / 2);

  EXPECT_EQ(image.At(Pixel(52, 2).x, Pixel(52, 2).y), Color(2)) << "inside the hatch";
  EXPECT_EQ(image.At(Pixel(60, 10).x, Pixel(60, 10).y), kBackground) << "the hatch's hole";
  EXPECT_TRUE(Near(image, Pixel(15, -5), Color(1))) << "the wall line";
  EXPECT_TRUE(Near(image, Pixel(20, 5), kBackground)) << "the DEFPOINTS lines are parts, not lines";
  EXPECT_TRUE(Near(image, Pixel(20, 0), Color(4))) << "the marker of part 2";
  EXPECT_TRUE(Near(image, Pixel(-2.5, 25), Color(5))) << "the polyline's closing arc bulges out left";
}

}  // namespace
}  // namespace preview_test
