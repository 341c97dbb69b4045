// Painting over the windows' own device contexts: one device context per window for its life, sized with its client
// area; BeginPaint clips it to the update area (also for WM_ERASEBKGND) and EndPaint puts it back.
#include <vector>

#include "ui_fixture.h"
#include "win/gdi.h"

namespace qor::test {
namespace {

using PaintTest = UiTest;

// The tests check windows' device contexts by their handles, clip boxes, colours and pixels. They
// invalidate a known rectangle and call UpdateWindow, which sends WM_PAINT at once; BeginPaint in
// the handler then sends WM_ERASEBKGND if an erase is pending. The clip box serves as the measure
// both of a context's size and of the clipping during a paint, so earlier updates must be cleared
// before a test sets its own.
bool Same(const RECT& a, RECT b) { return EqualRect(&a, &b) != FALSE; }

RECT ClipOf(HDC dc) {
  RECT r{};
  GetClipBox(dc, &r);
  return r;
}

TEST_F(PaintTest, AWindowHasOneDeviceContextForItsLifeSizedWithItsClient) {
  HWND top = MakeTop("Painted");
  HDC dc = GetDC(top);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDC(top), dc) << "its own, every time";
  EXPECT_EQ(GetWindowDC(top), dc);
  EXPECT_EQ(WindowFromDC(dc), top);
  EXPECT_EQ(ReleaseDC(top, dc), 1);
  RECT client{};
  GetClientRect(top, &client);
  EXPECT_TRUE(Same(ClipOf(dc), client));

  SetWindowPos(top, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(top, &client);
  // The handle fetched before the resize is used on purpose: it must follow the new size without
  // another GetDC.
  EXPECT_TRUE(Same(ClipOf(dc), client)) << "resized with the client area";
  EXPECT_EQ(GetDC(top), dc);

  HWND child = MakeChild(top, 3, WS_CHILD | WS_VISIBLE, kTestClass, "", {0, 0, 40, 30});
  HDC childDc = GetDC(child);
  EXPECT_NE(childDc, dc);
  EXPECT_TRUE(Same(ClipOf(childDc), {0, 0, 40, 30}));

  DestroyWindow(top);
  // Cleared so that the error checked below can only come from the failing GetDC.
  SetLastError(0);
  EXPECT_EQ(GetDC(top), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(GetDC(child), nullptr) << "children go with their parent";
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_EQ(ReleaseDC(top, dc), 0);

  // The desktop's is the screen's.
  EXPECT_EQ(GetDC(GetDesktopWindow()), GetDC(nullptr));
  EXPECT_EQ(WindowFromDC(GetDC(nullptr)), nullptr);
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateAreaAndEndPaintPutsTheContextBack) {
  HWND top = MakeTop("Painted");
  // Uses up the update area of the newly shown window; otherwise the area seen below would be
  // larger than the one invalidated.
  UpdateWindow(top);  // the first paint
  HDC own = GetDC(top);
  RECT client{};
  GetClientRect(top, &client);

  struct Seen {
    RECT eraseClip{};
    HDC eraseDc = nullptr;
    RECT paintClip{};
    RECT paintArea{};
    BOOL erase = FALSE;
    HDC paintDc = nullptr;
  } seen;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_ERASEBKGND) {
      seen.eraseDc = reinterpret_cast<HDC>(wParam);
      seen.eraseClip = ClipOf(seen.eraseDc);
      // Zero says the background was not erased, which BeginPaint passes on as fErase.
      return 0;  // left to the painting
    }
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps{};
    seen.paintDc = BeginPaint(hwnd, &ps);
    seen.paintClip = ClipOf(ps.hdc);
    seen.paintArea = ps.rcPaint;
    seen.erase = ps.fErase;
    // Changed only to show, after the paint, that EndPaint restores the context's attributes.
    SetTextColor(ps.hdc, RGB(1, 2, 3));
    EndPaint(hwnd, &ps);
    return 0;
  });
  RECT area{10, 10, 50, 40};
  InvalidateRect(top, &area, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(seen.paintDc, own);
  EXPECT_EQ(seen.eraseDc, own);
  EXPECT_TRUE(Same(seen.eraseClip, area));
  EXPECT_TRUE(Same(seen.paintClip, area));
  EXPECT_TRUE(Same(seen.paintArea, area));
  EXPECT_TRUE(seen.erase) << "WM_ERASEBKGND answered 0";
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE)) << "validated";
  EXPECT_TRUE(Same(ClipOf(own), client)) << "EndPaint took the clipping off";
  EXPECT_NE(GetTextColor(own), RGB(1, 2, 3)) << "and what the painting changed";

  // Without an erase pending, none is sent.
  seen = Seen{};
  InvalidateRect(top, &area, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(seen.eraseDc, nullptr);
  EXPECT_FALSE(seen.erase);
}

TEST_F(PaintTest, TheDefaultEraseFillsTheUpdateAreaWithTheClassBackground) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QorWhiteWindow";
  // A class background may be a system colour index plus one instead of a brush; the one keeps
  // index 0 apart from "no brush".
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  // A class stays registered for the process, so a repeated run must not register it again.
  if (!GetClassInfoA(nullptr, wc.lpszClassName, &wc)) {
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  HWND white = CreateWindowExA(0, "QorWhiteWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(white, nullptr);
  HDC dc = GetDC(white);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0)) << "the pixels start black";
  RECT area{0, 0, 20, 20};
  // Drops the update area that showing the window created, leaving only the 20 by 20 corner to
  // erase. The point 5,5 lies inside it, 30,30 outside.
  ValidateRect(white, nullptr);
  InvalidateRect(white, &area, TRUE);
  UpdateWindow(white);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 0)) << "outside the update area";
  DestroyWindow(white);
}

}  // namespace
}  // namespace qor::test
