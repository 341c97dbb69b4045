// The device contexts of windows and the screen, as the window layer hands them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/dc_image.h"
#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/gdi_window.h"

namespace {

// Checks that a window keeps one device context, which records calls and also draws into pixels,
// and that the screen's context only records. The window test follows a context from creation
// through drawing, resizing and destruction, using an invented handle value as the key.
TEST(WindowDc, RecordsAndDrawsIntoTheWindowsPixels) {
  HWND window = reinterpret_cast<HWND>(0x4242);
  HDC dc = qor::win::CreateWindowDC(window, 20, 10);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(qor::win::CreateWindowDC(window, 20, 10), dc) << "one device context per window";
  EXPECT_EQ(GetDC(window), dc);
  EXPECT_TRUE(qor::win::IsRecording(dc));
  RECT r{0, 0, 5, 5};
  // A system colour index plus one serves as a brush handle; the transcript shows the colour it
  // resolves to.
  FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(qor::win::TakeTranscript(dc), std::vector<std::string>{"FillRect 0,0,5,5 brush BS_SOLID #D4D0C8"});
  qor::win::Image image;
  ASSERT_TRUE(qor::win::CaptureDC(dc, image));
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.At(4, 4), GetSysColor(COLOR_BTNFACE));
  // The fill leaves out its right and bottom edges, so (4, 4) is its last pixel.
  EXPECT_EQ(image.At(5, 5), RGB(0, 0, 0));
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 20);

  ASSERT_TRUE(qor::win::ResizeWindowDC(window, 30, 12));
  ASSERT_TRUE(qor::win::CaptureDC(dc, image));
  EXPECT_EQ(image.width, 30);
  EXPECT_EQ(image.At(4, 4), RGB(0, 0, 0)) << "a new size starts cleared";
  EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(0x4343), dc), 0) << "not that window's";
  qor::win::DestroyWindowDC(window);
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_FALSE(qor::win::ResizeWindowDC(window, 1, 1));
}

TEST(WindowDc, TheScreensRecordsAndHasNoPixels) {
  HDC screen = GetDC(nullptr);
  ASSERT_EQ(screen, qor::win::ScreenDC());
  EXPECT_EQ(WindowFromDC(screen), nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The refused deletion and the release both leave the screen's handle valid.
  EXPECT_EQ(GetObjectType(screen), OBJ_DC);
}

}  // namespace
