/*
 * Gives the pick window tests a parent, a window and a drawing, and the means to aim clicks and
 * read saved images. SetUp makes the test resources current before it creates the parent, Make
 * then puts a pick window on it, and TearDown undoes this in reverse. Messages sent to the parent
 * end up in its notes, where a test can inspect them. The remaining functions turn world points
 * into client pixels and look up colours in a BMP held in memory.
 */
#include "pick_window_fixture.h"

#include <cmath>
#include <utility>

#include "mfc/module_state.h"
#include "scene/gl_camera.h"
#include "scene/gl_material.h"
#include "scene/gl_scene.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/messages.h"
#include "win/module.h"
#include "win/window.h"

namespace preview_test {

// Notes the messages from WM_PREVIEW_PICK to WM_PREVIEW_RCLICK and returns the answer the test has
// set; the rest go to CWnd. The click point and the menu's item count are read at once through
// lParam, so a test need not follow that pointer later. A menuItems of -1 means that the message
// carried no menu.
BOOL PickParent::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_PREVIEW_PICK || msg->message > WM_PREVIEW_RCLICK) return CWnd::PreTranslateMessage(msg);
  ParentNote note{msg->hwnd, msg->message, msg->wParam, msg->lParam, {}, -1};
  if (msg->message == WM_PREVIEW_RCLICK) note.point = *reinterpret_cast<const POINT*>(msg->lParam);
  if (msg->message == WM_PREVIEW_MENU) {
    note.menuItems = static_cast<int>(reinterpret_cast<CMenu*>(msg->lParam)->GetMenuItemCount());
  }
  notes.push_back(note);
  return answer;
}

void PickWindowTest::SetUp() {
  const std::string path = qor::test::SourceDir() + "/preview/tests/windows/data/pick.vmr";
  resources_ = LoadLibraryA(path.c_str());
  ASSERT_NE(resources_, nullptr);
  previousResources_ = AfxGetResourceHandle();
  AfxSetResourceHandle(resources_);
  ASSERT_TRUE(parent_.CreateEx(0, nullptr, "Item list", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
}

void PickWindowTest::TearDown() {
  // The pick window goes first, while its parent and the resources still exist.
  pick_.reset();
  qor::test::DestroyAllWindows();
  AfxDeleteTempMaps();
  // Restored before the library is freed, so the current handle does not name an unloaded module.
  AfxSetResourceHandle(previousResources_);
  if (resources_ != nullptr) FreeLibrary(resources_);
}

// Replaces the window of an earlier call, so references from that call become invalid. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value.
PreviewPickWnd& PickWindowTest::Make(int mode, int menuId, int subMenuIndex) {
  pick_ = std::make_unique<PreviewPickWnd>(mode, false, menuId, subMenuIndex);
  EXPECT_TRUE(pick_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kSize, 10 + kSize), &parent_,
                            1001));
  EXPECT_NE(pick_->GetScene(), nullptr);
  return *pick_;
}

void PickWindowTest::LoadDefinition(PreviewPickWnd& wnd) {
  // The chain is released when this function returns, after loading and drawing are done.
  const OwnedChain definition = FixtureDefinition();
  wnd.LoadEntities(definition.get(), false);
  wnd.GetScene()->Render();
}

CPoint PickWindowTest::PixelOf(const PreviewPickWnd& wnd, const Point3D& world) {
  GLScene* scene = wnd.GetScene();
  const double pixel = scene->GetPixelSize();
  const Point3D target = scene->GetCurrentCamera()->GetTarget();
  // The camera target sits in the middle of the window, at pixel 50. With a pixel size of 0.5, a
  // point 10 units right of it lands at 50 + 20 = 70. Client y grows downwards, hence the minus
  // below.
  return CPoint(static_cast<int>(std::lround(kSize / 2.0 + (world.x - target.x) / pixel)),
                static_cast<int>(std::lround(kSize / 2.0 - (world.y - target.y) / pixel)));
}

bool PickWindowTest::FindPickPoint(PreviewPickWnd& wnd, const Point3D& world, int name, CPoint& point) {
  GLScene* scene = wnd.GetScene();
  const CPoint centre = PixelOf(wnd, world);
  const int cx = centre.x;
  const int cy = centre.y;
  for (int r = 0; r <= 6; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Visits only the rim of each square, as the inside was tried with smaller r. The hit is
        // thus on the innermost ring that has one, and point stays untouched when all 169 pixels
        // fail.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (scene->Pick(cx + dx, cy + dy) == name) {
          point = CPoint(cx + dx, cy + dy);
          return true;
        }
      }
    }
  }
  return false;
}

void PickWindowTest::Click(UINT message, CPoint point, UINT keys) {
  // SendMessage returns after the window has handled the click, so its effects can be checked
  // right away.
  pick_->SendMessage(message, keys, MAKELPARAM(point.x, point.y));
}

COLORREF Bitmap::At(int x, int y) const {
  // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16. The
  // coordinates are not checked here, so the caller must keep them inside the image.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * row + static_cast<std::size_t>(x) * 3;
  auto byte = [&](std::size_t i) { return static_cast<BYTE>(bytes[at + i]); };
  // The file stores blue, green, red, so the bytes are taken in reverse.
  return RGB(byte(2), byte(1), byte(0));
}

Bitmap ReadBmp(std::string bytes) {
  auto le32 = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
  };
  Bitmap image;
  // The length is tested before the header fields at 18 and 22 are read.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return image;
  const int width = le32(18);
  const int height = le32(22);
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // Demands the exact size, so each pixel inside the image has its bytes. Files with a negative
  // height are refused too.
  if (width <= 0 || height <= 0 || bytes.size() != 54 + row * static_cast<std::size_t>(height)) return image;
  image.width = width;
  image.height = height;
  image.bytes = std::move(bytes);
  return image;
}

bool Near(const Bitmap& image, POINT p, COLORREF color) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = p.x + dx, y = p.y + dy;
      // The bounds come first, because At does not check them; a point on the border just has
      // fewer neighbours.
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && image.At(x, y) == color) return true;
    }
  }
  return false;
}

COLORREF MaterialColor(const PreviewPickWnd& wnd, std::int32_t index) {
  const GLMaterial* m = wnd.GetScene()->GetMatLib().GetAt(index);
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 and then 128.
  auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
  return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
}

OwnedChain FixtureDefinition() {
  ChainBuilder b;
  b.Type("LINE").Text(8, "DEFPOINTS").Point(10, 0, 0).Point(11, 10, 0);
  b.Type("LINE").Text(8, "defpoints").Int(62, 0).Point(10, 20, 0).Point(11, 20, 10);
  b.Type("LINE").Text(8, "DEFPOINTS").Int(62, 256).Point(10, 30, 10).Point(11, 20, 10);
  b.Type("CIRCLE").Text(8, "DEFPOINTS").Int(62, 3).Point(10, 40, 0).Real(40, 2.0);
  b.Type("CIRCLE").Text(8, "DEFPOINTS").Int(62, 7).Point(10, 40, 10).Real(40, 1.0);
  b.Type("LWPOLYLINE").Text(8, "0").Int(62, 5).Int(90, 4).Int(70, 1);
  // The bulge of 1 arcs from (10, 20) to (10, 30) and reaches x = 15. The last vertex's 0.5 bends
  // the closing segment by 2.5, out to x = -2.5.
  b.Point(10, 0, 20).Real(42, 0.0).Point(10, 10, 20).Real(42, 1.0).Point(10, 10, 30).Real(42, 0.0);
  b.Point(10, 0, 30).Real(42, 0.5);
  b.Type("TEXT").Text(8, "0").Point(10, 0, 40).Real(40, 2.5).Text(1, "");
  b.Type("TEXT").Text(8, "0").Point(10, 10, 40).Real(40, 2.5).Text(1, "Pump").Real(50, 0.5);
  b.Type("LINE").Text(8, "WALLS").Int(62, 1).Point(10, 0, -5).Point(11, 30, -5);
  return b.Take();
}

}  // namespace preview_test
