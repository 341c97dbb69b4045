// Frames made when looked at: a surface keeps the frame deferred on it and makes it once, before its pixels are
// next read or drawn into by GDI on the deferring thread; another deferral replaces it, a null one drops it, and
// reads on other threads see the pixels last published.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "gl_fixture.h"
#include "win/dc_image.h"
#include "win/gdi.h"
#include "win/wgl.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The frames made here capture this fixture and all raise the same made_, so the count covers
// every frame a test defers. gtest builds a new fixture for each test, so it starts at 0.
class DeferredFrameTest : public qor::test::GlSurfaceTest {
 protected:
  // A frame cleared to the colour and published, counting how often it is made.
  std::function<void()> Frame(COLORREF colour) {
    // The colour is captured by value because the frame runs long after Frame has returned.
    return [this, colour] {
      ++made_;
      glClearColor(GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      // The swap belongs to the frame: a look reads published pixels, so a frame that only cleared
      // would leave the old ones to be read.
      SwapBuffers(dc_);
    };
  }
  // This is itself a look: on the deferring thread CaptureDC first makes a waiting frame, so a
  // call can raise made_.
  COLORREF Corner() {
    qor::win::Image image;
    EXPECT_TRUE(qor::win::CaptureDC(dc_, image));
    return image.At(0, 0);
  }

  int made_ = 0;
};

// Each way of looking at the pixels makes the frame first.
struct LookCase {
  const char* name;
  std::function<COLORREF(HDC)> look;
};

class DeferredFrameLooks : public DeferredFrameTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DeferredFrameLooks, MakeTheFrameOnceBeforeReading) {
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  EXPECT_EQ(made_, 0) << "nothing made before a look";
  EXPECT_TRUE(qor::test::Near(GetParam().look(dc_), kRed));
  EXPECT_EQ(made_, 1);
  // The second look must find the pixels already published. A frame that stayed deferred would
  // raise made_ to 2 here.
  EXPECT_TRUE(qor::test::Near(GetParam().look(dc_), kRed));
  EXPECT_EQ(made_, 1) << "made once";
}

INSTANTIATE_TEST_SUITE_P(
    Gl, DeferredFrameLooks,
    ::testing::Values(LookCase{"CaptureDC",
                               [](HDC dc) {
                                 qor::win::Image image;
                                 // A failed capture cannot pass for red: CLR_INVALID has 255 in
                                 // its green byte, where kRed has 0, far beyond the tolerance of 2
                                 // in Near.
                                 return qor::win::CaptureDC(dc, image) ? image.At(0, 0) : CLR_INVALID;
                               }},
                      LookCase{"GetPixel", [](HDC dc) { return GetPixel(dc, 3, 3); }},
                      LookCase{"BitBltIntoAMemoryBitmap",
                               [](HDC dc) {
                                 HDC memory = CreateCompatibleDC(nullptr);
                                 // Compatible with the surface, not with the new memory DC, whose
                                 // initial bitmap is monochrome and would give a bitmap without
                                 // colour.
                                 HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
                                 HGDIOBJ old = SelectObject(memory, bitmap);
                                 BitBlt(memory, 0, 0, 8, 8, dc, 0, 0, SRCCOPY);
                                 const COLORREF pixel = GetPixel(memory, 1, 1);
                                 // The bitmap has to leave the DC before it is deleted, since GDI
                                 // does not delete a bitmap that is still selected.
                                 SelectObject(memory, old);
                                 DeleteObject(bitmap);
                                 DeleteDC(memory);
                                 return pixel;
                               }}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST_F(DeferredFrameTest, GdiDrawsOverTheFrameItFollows) {
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT corner{0, 0, 4, 4};
  // The fill covers pixels 0 to 3 both ways, as the right and bottom edges are exclusive. Were the
  // frame made after it, the clear would wipe out the blue at (1, 1).
  FillRect(dc_, &corner, blue);
  DeleteObject(blue);
  EXPECT_EQ(made_, 1) << "made before the drawing";
  qor::win::Image image;
  ASSERT_TRUE(qor::win::CaptureDC(dc_, image));
  EXPECT_EQ(image.At(1, 1), kBlue) << "the fill lies over the frame";
  EXPECT_TRUE(qor::test::Near(image.At(20, 20), kRed));
}

TEST_F(DeferredFrameTest, ALaterDeferralReplacesTheFrameAndANullOneDropsIt) {
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kBlue)));
  EXPECT_TRUE(qor::test::Near(Corner(), kBlue));
  // Both frames share the counter, so 1 proves that the red one was replaced without ever running.
  EXPECT_EQ(made_, 1) << "only the last one";

  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  ASSERT_TRUE(qor::win::DeferFrame(dc_, nullptr));
  EXPECT_FALSE(qor::win::MakeDeferredFrame(dc_));
  EXPECT_TRUE(qor::test::Near(Corner(), kBlue)) << "the pixels last published";
  EXPECT_EQ(made_, 1);
}

TEST_F(DeferredFrameTest, MakeDeferredFrameMakesItNow) {
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  EXPECT_TRUE(qor::win::MakeDeferredFrame(dc_));
  EXPECT_EQ(made_, 1);
  EXPECT_FALSE(qor::win::MakeDeferredFrame(dc_)) << "nothing left to make";
  EXPECT_TRUE(qor::test::Near(Corner(), kRed));
}

TEST_F(DeferredFrameTest, AReadOnAnotherThreadSeesThePixelsLastPublished) {
  ASSERT_TRUE(qor::win::DeferFrame(dc_, Frame(kRed)));
  COLORREF seen = CLR_INVALID;
  // An OpenGL context is current on one thread at a time, here the test's, so the frame could not
  // draw from this thread.
  std::thread other([this, &seen] {
    qor::win::Image image;
    if (qor::win::CaptureDC(dc_, image)) seen = image.At(0, 0);
  });
  // Joining before seen is read keeps the two threads from touching it at once.
  other.join();
  EXPECT_EQ(seen, RGB(0, 0, 0)) << "nothing published yet";
  EXPECT_EQ(made_, 0) << "the frame waits for its own thread";
  EXPECT_TRUE(qor::test::Near(Corner(), kRed));
}

TEST(DeferredFrame, NeedsASurface) {
  HDC memory = CreateCompatibleDC(nullptr);
  // Cleared first, so that the code checked below can only come from DeferFrame.
  SetLastError(0);
  EXPECT_FALSE(qor::win::DeferFrame(memory, [] {}));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(qor::win::MakeDeferredFrame(memory));
  DeleteDC(memory);
}

}  // namespace
