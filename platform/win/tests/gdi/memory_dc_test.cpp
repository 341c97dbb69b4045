// Drawing into a memory device context's bitmap, read back with GetPixel.
#include <gtest/gtest.h>

#include <vector>

#include "win/dc_image.h"
#include "win/gdi.h"
#include "win/screen.h"

namespace {

// Draws with GDI calls into small bitmaps and compares the result with pixel positions and counts
// worked out by hand. The MemoryDc fixture gives each of its tests a fresh white 40 x 30 bitmap,
// so whatever is not white was drawn by the test. The tests outside the fixture make their own
// device contexts: two look at the stored bytes of DIB sections, and one changes the screen
// settings and puts them back at the end.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 40 x 30 colour bitmap, white, selected into a memory device context.
class MemoryDc : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    // The bitmap is made for the screen, not for dc_: a new memory device context holds a
    // monochrome bitmap, and one compatible with it would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(qor_screen(), 40, 30);
    previous_ = SelectObject(dc_, bitmap_);
    ASSERT_NE(previous_, nullptr);
    PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  }
  void TearDown() override {
    // The first bitmap goes back in before the deletes, because a bitmap still selected into a
    // device context cannot be deleted properly.
    SelectObject(dc_, previous_);
    EXPECT_TRUE(DeleteObject(bitmap_));
    EXPECT_TRUE(DeleteDC(dc_));
  }
  static HDC qor_screen() { return nullptr; }

  // Counts the pixels of a colour in the bitmap.
  int Count(COLORREF color) {
    // Reads through GetPixel, so the current origins and clipping apply: a clipped pixel reads as
    // CLR_INVALID and is not counted.
    int n = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) n += GetPixel(dc_, x, y) == color ? 1 : 0;
    }
    return n;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  // The bitmap dc_ was created with, kept so that TearDown can select it again.
  HGDIOBJ previous_ = nullptr;
};

TEST_F(MemoryDc, FilledRectangleCoversItsRectangleWithoutRightAndBottomEdges) {
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{5, 6, 15, 10};
  ASSERT_EQ(FillRect(dc_, &r, red), 1);
  // The first two probes are opposite corners inside the rectangle; the other four lie one pixel
  // beyond its right, bottom, left and top edges.
  struct Probe {
    int x, y;
    COLORREF expected;
  } probes[] = {{5, 6, kRed}, {14, 9, kRed}, {15, 9, kWhite}, {14, 10, kWhite}, {4, 6, kWhite}, {5, 5, kWhite}};
  for (const Probe& p : probes) EXPECT_EQ(GetPixel(dc_, p.x, p.y), p.expected) << p.x << "," << p.y;
  EXPECT_EQ(Count(kRed), 10 * 4);
  DeleteObject(red);
}

TEST_F(MemoryDc, LineLeavesOutItsLastPixel) {
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, 2, 3, nullptr);
  ASSERT_TRUE(LineTo(dc_, 12, 3));
  EXPECT_EQ(GetPixel(dc_, 2, 3), kBlue);
  EXPECT_EQ(GetPixel(dc_, 11, 3), kBlue);
  EXPECT_EQ(GetPixel(dc_, 12, 3), kWhite);
  // From x 2 up to but not including 12 makes 10 pixels.
  EXPECT_EQ(Count(kBlue), 10);
  POINT at{};
  GetCurrentPositionEx(dc_, &at);
  // The position moves to the end point although that pixel is not drawn, so a following LineTo
  // would start by drawing it.
  EXPECT_EQ(at.x, 12);
  // A diagonal has one pixel per step.
  MoveToEx(dc_, 0, 10, nullptr);
  LineTo(dc_, 10, 20);
  EXPECT_EQ(GetPixel(dc_, 5, 15), kBlue);
  // The diagonal runs from 0,10 to 9,19 and adds 10 pixels to the 10 of the first line, which it
  // does not cross.
  EXPECT_EQ(Count(kBlue), 20);
  SelectObject(dc_, old);
  DeleteObject(pen);
}

TEST_F(MemoryDc, RectangleFramesWithThePenAndFillsWithTheBrush) {
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  Rectangle(dc_, 10, 10, 20, 16);
  EXPECT_EQ(GetPixel(dc_, 10, 10), kBlue);
  EXPECT_EQ(GetPixel(dc_, 19, 15), kBlue);
  EXPECT_EQ(GetPixel(dc_, 20, 15), kWhite);
  EXPECT_EQ(GetPixel(dc_, 15, 13), kRed);
  // The figure spans x 10 to 19 and y 10 to 15. Its frame is two rows of 10 and two columns of the
  // 4 rows between them, 28 pixels, leaving 8 x 4 for the brush.
  EXPECT_EQ(Count(kBlue), 2 * 10 + 2 * 4);
  EXPECT_EQ(Count(kRed), 8 * 4);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  Rectangle(dc_, 0, 0, 4, 4);
  // Without a pen the 4 x 4 rectangle fills only 0 to 2 both ways.
  EXPECT_EQ(GetPixel(dc_, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc_, 3, 3), kWhite) << "without a pen the figure is one pixel smaller";
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST_F(MemoryDc, PolygonAndEllipseFillTheirInsides) {
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
  POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  Polygon(dc_, triangle, 3);
  EXPECT_EQ(GetPixel(dc_, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc_, 15, 15), kWhite);
  // Half of 20 x 20 is 200; the tolerance leaves room for how pixels on the slanted edge are
  // decided.
  EXPECT_NEAR(Count(kRed), 200, 12);
  PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  Ellipse(dc_, 10, 5, 31, 26);  // a circle of diameter 20 without its pen
  EXPECT_EQ(GetPixel(dc_, 20, 15), kRed);
  EXPECT_EQ(GetPixel(dc_, 10, 5), kWhite);
  // Radius 10 gives an area of about 314. The pixel at 10,5 is the corner of the bounding box and
  // lies outside the circle.
  EXPECT_NEAR(Count(kRed), 314, 16);
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  DeleteObject(brush);
}

TEST_F(MemoryDc, ClippingAndOriginsApply) {
  HBRUSH red = CreateSolidBrush(kRed);
  int saved = SaveDC(dc_);
  EXPECT_EQ(IntersectClipRect(dc_, 0, 0, 10, 10), SIMPLEREGION);
  RECT all{0, 0, 40, 30};
  // The rectangle asks for the whole bitmap, so the 100 red pixels are exactly the 10 x 10 clip.
  FillRect(dc_, &all, red);
  EXPECT_EQ(Count(kRed), 100);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(GetPixel(dc_, 12, 3), CLR_INVALID) << "outside the clipping";
  ASSERT_TRUE(RestoreDC(dc_, saved));
  PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  // Had the clipping stayed, both the fill and the count would have stopped at 100 pixels.
  EXPECT_EQ(Count(kWhite), 40 * 30) << "the clipping went with the restored state";

  // Logical 0,0 now falls on device 10,5, so the 2 x 2 rectangle lands there. The origin is reset
  // before reading so that the probes are in device coordinates.
  SetViewportOrgEx(dc_, 10, 5, nullptr);
  RECT r{0, 0, 2, 2};
  FillRect(dc_, &r, red);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc_, 10, 5), kRed);
  EXPECT_EQ(GetPixel(dc_, 0, 0), kWhite);
  // The window origin is subtracted: 13 - 3 = 10 and 8 - 3 = 5, the corner filled above.
  SetWindowOrgEx(dc_, 3, 3, nullptr);
  EXPECT_EQ(GetPixel(dc_, 13, 8), kRed) << "logical (13, 8) is device (10, 5)";
  DeleteObject(red);
}

TEST_F(MemoryDc, PixelsOutsideTheBitmapAreInvalid) {
  EXPECT_EQ(SetPixel(dc_, 3, 4, kBlue), kBlue);
  EXPECT_EQ(GetPixel(dc_, 3, 4), kBlue);
  EXPECT_EQ(GetPixel(dc_, 40, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc_, -1, 0, kBlue), CLR_INVALID);
  // A handle that belongs to no device context must give the same error value, not a crash.
  EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(0x999), 0, 0), CLR_INVALID);
}

TEST_F(MemoryDc, TextInksWithinItsExtent) {
  HGDIOBJ old = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc_, kBlack);
  SetBkMode(dc_, TRANSPARENT);
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "Hi", 2, &extent));
  ASSERT_TRUE(TextOutA(dc_, 2, 2, "Hi", 2));
  int inked = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Any shade other than white counts as ink, so the bounds check also covers partly covered
      // edge pixels.
      if (GetPixel(dc_, x, y) == kWhite) continue;
      ++inked;
      EXPECT_TRUE(x >= 2 && x < 2 + extent.cx && y >= 2 && y < 2 + extent.cy) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 10);
  // Opaque text fills its cell with the background colour.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, kBlue);
  // A space has no ink of its own, so blue here can only be the cell's background.
  TextOutA(dc_, 20, 10, " ", 1);
  EXPECT_EQ(GetPixel(dc_, 20, 10), kBlue);
  SelectObject(dc_, old);
}

TEST_F(MemoryDc, MonochromeBitmapsBlitInTextAndBackgroundColours) {
  // 8 x 1 monochrome: bits 1010 0000.
  const BYTE bits[2] = {0xA0, 0x00};
  // Rows of a monochrome bitmap are padded to 16 bits, hence the second byte.
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(source, mono);
  SetTextColor(dc_, kRed);
  SetBkColor(dc_, kBlue);
  // The colours used are those of the destination, dc_, which is why they were set there and not
  // on the source.
  ASSERT_TRUE(BitBlt(dc_, 0, 0, 8, 1, source, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc_, 0, 0), kBlue) << "a set bit takes the background colour";
  EXPECT_EQ(GetPixel(dc_, 1, 0), kRed) << "a clear bit takes the text colour";
  EXPECT_EQ(GetPixel(dc_, 2, 0), kBlue);

  // Colour to monochrome: the source's background colour becomes white, every other colour black.
  HBITMAP mask = CreateCompatibleBitmap(source, 8, 1);  // compatible with a monochrome device context
  BITMAP info{};
  GetObjectA(mask, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // Selecting the mask also takes mono out. The device context that was the source of the first
  // blit is the destination of the next.
  SelectObject(source, mask);
  SetBkColor(dc_, kBlue);
  // dc_ is now the source, so its blue background colour decides: pixel 0 is blue and turns white,
  // pixel 1 is red and turns black.
  ASSERT_TRUE(BitBlt(source, 0, 0, 8, 1, dc_, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(source, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(source, 1, 0), kBlack);
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(mono);
  DeleteObject(mask);
}

TEST_F(MemoryDc, RasterOperationsCombineSourceAndDestination) {
  SetPixel(dc_, 0, 0, RGB(0xF0, 0x0F, 0x33));
  HDC other = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 1, 1);
  HGDIOBJ previous = SelectObject(other, bitmap);
  struct Row {
    DWORD rop;
    COLORREF source, dest, expected;
  } rows[] = {
      {SRCCOPY, RGB(1, 2, 3), RGB(9, 9, 9), RGB(1, 2, 3)},
      {SRCAND, RGB(0xF0, 0xFF, 0x0F), RGB(0x3C, 0x0F, 0xFF), RGB(0x30, 0x0F, 0x0F)},
      {SRCPAINT, RGB(0xF0, 0x00, 0x0F), RGB(0x0F, 0x00, 0x30), RGB(0xFF, 0x00, 0x3F)},
      {SRCINVERT, RGB(0xFF, 0x00, 0xAA), RGB(0x0F, 0xF0, 0xAA), RGB(0xF0, 0xF0, 0x00)},
      {NOTSRCCOPY, RGB(0xFF, 0x00, 0x0F), RGB(1, 1, 1), RGB(0x00, 0xFF, 0xF0)},
      {DSTINVERT, RGB(0, 0, 0), RGB(0x0F, 0xF0, 0x00), RGB(0xF0, 0x0F, 0xFF)},
      {BLACKNESS, RGB(1, 1, 1), RGB(2, 2, 2), RGB(0, 0, 0)},
  };
  // Both pixels are set anew for each row, since the blit before it overwrote the destination. For
  // SRCAND, red is 0xF0 & 0x3C = 0x30; for SRCINVERT, blue is 0xAA ^ 0xAA = 0. DSTINVERT and
  // BLACKNESS do not depend on the source.
  for (const Row& row : rows) {
    SetPixel(other, 0, 0, row.source);
    SetPixel(dc_, 0, 0, row.dest);
    ASSERT_TRUE(BitBlt(dc_, 0, 0, 1, 1, other, 0, 0, row.rop));
    EXPECT_EQ(GetPixel(dc_, 0, 0), row.expected) << std::hex << row.rop;
  }
  SelectObject(other, previous);
  DeleteObject(bitmap);
  DeleteDC(other);
}

TEST_F(MemoryDc, StretchBltScalesAndMirrors) {
  HDC other = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 2, 1);
  HGDIOBJ previous = SelectObject(other, bitmap);
  SetPixel(other, 0, 0, kRed);
  SetPixel(other, 1, 0, kBlue);
  // Two columns stretched to eight give four each: 0 to 3 red, 4 to 7 blue. The probes sit on both
  // sides of that border.
  ASSERT_TRUE(StretchBlt(dc_, 0, 0, 8, 2, other, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(dc_, 3, 1), kRed);
  EXPECT_EQ(GetPixel(dc_, 4, 0), kBlue);
  // A negative source width reads leftwards from x 2, which is itself left out: pixel 1 (blue)
  // comes first, then pixel 0 (red).
  ASSERT_TRUE(StretchBlt(dc_, 0, 5, 2, 1, other, 2, 0, -2, 1, SRCCOPY));
  EXPECT_EQ(GetPixel(dc_, 0, 5), kBlue);
  EXPECT_EQ(GetPixel(dc_, 1, 5), kRed);
  SelectObject(other, previous);
  DeleteObject(bitmap);
  DeleteDC(other);
}

TEST_F(MemoryDc, DashedPenGapsTakeTheBackgroundOnlyWhenOpaque) {
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  HPEN dash = CreatePen(PS_DASH, 1, kBlue);
  HGDIOBJ old = SelectObject(dc_, dash);
  SetBkColor(dc_, kGreen);
  SetBkMode(dc_, OPAQUE);
  MoveToEx(dc_, 0, 1, nullptr);
  LineTo(dc_, 30, 1);  // 18 on, 6 off, then on again
  // The first dash covers 0 to 17, the gap 18 to 23, and the next dash starts at 24; the probes
  // are the ends of each run.
  EXPECT_EQ(GetPixel(dc_, 17, 1), kBlue);
  EXPECT_EQ(GetPixel(dc_, 18, 1), kGreen);
  EXPECT_EQ(GetPixel(dc_, 23, 1), kGreen);
  EXPECT_EQ(GetPixel(dc_, 24, 1), kBlue);
  SetBkMode(dc_, TRANSPARENT);
  MoveToEx(dc_, 0, 3, nullptr);
  // The second line uses row 3, still white, so an untouched gap can be told from one filled green
  // on row 1.
  LineTo(dc_, 30, 3);
  EXPECT_EQ(GetPixel(dc_, 20, 3), kWhite);
  SelectObject(dc_, old);
  DeleteObject(dash);
}

TEST_F(MemoryDc, HatchedBrushesDrawTheirPattern) {
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
  SetBkMode(dc_, TRANSPARENT);
  RECT r{0, 0, 16, 16};
  FillRect(dc_, &r, hatch);
  EXPECT_EQ(GetPixel(dc_, 3, 0), kRed);
  EXPECT_EQ(GetPixel(dc_, 3, 8), kRed);
  EXPECT_EQ(GetPixel(dc_, 3, 4), kWhite) << "between the lines the background stays";
  // The pattern repeats every 8 rows, so 16 rows hold two lines, at 0 and 8, each 16 pixels wide.
  EXPECT_EQ(Count(kRed), 2 * 16);
  DeleteObject(hatch);
}

TEST_F(MemoryDc, FlatCheckBoxesAreCentredSquaresWithAMarkWhenChecked) {
  const COLORREF frame = GetSysColor(COLOR_3DSHADOW);
  const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
  // The side of the box is the smaller side of the cell, 14, and it is centred across: (30 - 14) /
  // 2 = 8, so it covers columns 8 to 21.
  RECT cell{0, 0, 30, 14};  // the box: 14 x 14 at x 8
  ASSERT_TRUE(DrawFrameControl(dc_, &cell, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT));
  EXPECT_EQ(GetPixel(dc_, 7, 5), kWhite) << "left of the box";
  EXPECT_EQ(GetPixel(dc_, 8, 5), frame);
  EXPECT_EQ(GetPixel(dc_, 21, 5), frame);
  EXPECT_EQ(GetPixel(dc_, 22, 5), kWhite);
  EXPECT_EQ(GetPixel(dc_, 15, 0), frame);
  EXPECT_EQ(Count(mark), 0) << "unchecked: no mark";
  PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  ASSERT_TRUE(DrawFrameControl(dc_, &cell, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED));
  // Only a minimum is asked for, so the exact shape of the mark is free to change.
  EXPECT_GT(Count(mark), 10);
  EXPECT_EQ(GetPixel(dc_, 8, 5), frame) << "the mark stays inside the frame";
  RECT other{0, 0, 10, 10};
  EXPECT_FALSE(DrawFrameControl(dc_, &other, DFC_CAPTION, 0)) << "only check boxes are drawn";
}

TEST_F(MemoryDc, EdgesAndFocusRectangles) {
  RECT r{2, 2, 12, 10};
  // A sunken edge is two pixels thick: the right side uses columns 11 and 10, and adjusting moves
  // left from 2 to 4 and bottom from 10 to 8.
  ASSERT_TRUE(DrawEdge(dc_, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(GetPixel(dc_, 5, 2), GetSysColor(COLOR_3DSHADOW)) << "outer top";
  EXPECT_EQ(GetPixel(dc_, 5, 3), GetSysColor(COLOR_3DDKSHADOW)) << "inner top";
  EXPECT_EQ(GetPixel(dc_, 11, 5), GetSysColor(COLOR_3DHIGHLIGHT)) << "outer right";
  EXPECT_EQ(GetPixel(dc_, 10, 5), GetSysColor(COLOR_3DLIGHT)) << "inner right";
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.bottom, 8) << "BF_ADJUST leaves the inside";

  PatBlt(dc_, 0, 0, 40, 30, WHITENESS);
  RECT focus{5, 5, 15, 12};
  DrawFocusRect(dc_, &focus);
  // Counts whatever is no longer white, without fixing the dot pattern or its colour.
  int dotted = 40 * 30 - Count(kWhite);
  EXPECT_GT(dotted, 10);
  EXPECT_EQ(GetPixel(dc_, 8, 8), kWhite) << "only the border";
  // The rectangle is drawn with exclusive or, so the same call twice restores the pixels.
  DrawFocusRect(dc_, &focus);
  EXPECT_EQ(Count(kWhite), 40 * 30) << "drawing it again removes it";
}

TEST(DibSection, DrawingShowsInItsBitsBottomRowFirst) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = 2;  // bottom up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, dib);
  SetPixel(dc, 0, 1, RGB(10, 20, 30));  // bottom row, left
  SetPixel(dc, 2, 0, RGB(40, 50, 60));  // top row, right
  const BYTE* p = static_cast<const BYTE*>(bits);
  EXPECT_EQ(p[0], 30);  // rows of 12 bytes (9 padded to 4), bottom first, blue first
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
  // The top row is stored second, at byte 12, and pixel 2 starts 2 * 3 = 6 bytes into it: blue at
  // 18, red at 20.
  EXPECT_EQ(p[12 + 6], 60);
  EXPECT_EQ(p[12 + 8], 40);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectA(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);

  // Only the depth changes, so the refusal is due to it. The variable still holds the first
  // section's address before the call, and the null check below shows that a failure clears it.
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(bits, nullptr);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(DeviceCaps, ComeFromTheScreenSettings) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The settings are shared beyond this device context, so they are kept here and put back at the
  // end for the tests that follow.
  qor::win::ScreenSettings original = qor::win::GetScreenSettings();
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
  // The device context already exists at this point: its capabilities must follow the current
  // settings, not those from when it was created.
  ASSERT_TRUE(qor::win::SetScreenSettings({800, 600, 120}));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
  EXPECT_FALSE(qor::win::SetScreenSettings({0, 600, 96}));
  EXPECT_FALSE(qor::win::SetScreenSettings({800, 600, -1}));
  // The work area reaches x 900 on a screen 800 wide.
  EXPECT_FALSE(qor::win::SetScreenSettings({800, 600, 96, {0, 0, 900, 560}})) << "a work area off the screen";
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800) << "a refused setting changes nothing";
  ASSERT_TRUE(qor::win::SetScreenSettings(original));
  DeleteDC(dc);
}

// A solid brush filling a DIB sets blue, green and red of each pixel inside the rectangle and the bitmap, leaves the
// fourth byte of a 32-bit pixel and every other pixel as they were; bottom-up and top-down rows alike.
TEST(FillRect, SolidBrushSetsTheColourOfEachPixelInsideAndNothingElse) {
  // The rectangles cover the edge cases on a bitmap 9 wide and 7 high: an ordinary one, one
  // reaching past several edges, one past the right edge, a single pixel, an empty one (left
  // equals right) and one wholly to the right.
  struct Case {
    int bits;
    LONG height;  // negative: top-down rows
    RECT rect;
  } cases[] = {
      {32, 7, {2, 1, 9, 5}},    {32, -7, {-3, -2, 4, 20}}, {24, 7, {1, 0, 10, 7}},
      {24, -7, {5, 3, 6, 4}},   {32, 7, {4, 4, 4, 6}},     {24, 7, {12, 2, 15, 5}},
  };
  const COLORREF colour = RGB(11, 22, 33);
  for (const Case& c : cases) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 9;
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(c.bits);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    const LONG rows = c.height < 0 ? -c.height : c.height;
    // Rows are padded to 4 bytes: at 24 bits 9 * 24 = 216 bits become 28 bytes for 27 of pixels,
    // at 32 bits the row is 36 bytes.
    const std::size_t stride = (static_cast<std::size_t>(9 * c.bits) + 31) / 32 * 4;
    BYTE* p = static_cast<BYTE*>(bits);
    // The pattern gives neighbouring bytes different values, so a write that is shifted or goes
    // too far shows up.
    for (std::size_t i = 0; i < stride * static_cast<std::size_t>(rows); ++i) p[i] = static_cast<BYTE>(i * 7 + 3);
    // A copy is needed because the fill changes the bytes p points to.
    const std::vector<BYTE> before(p, p + stride * static_cast<std::size_t>(rows));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &c.rect, brush);
    for (LONG y = 0; y < rows; ++y) {
      // Row y from the top is stored at y (top-down) or at rows - 1 - y (bottom-up).
      const std::size_t row = static_cast<std::size_t>(c.height < 0 ? y : rows - 1 - y) * stride;
      for (LONG x = 0; x < 9; ++x) {
        const std::size_t at = row + static_cast<std::size_t>(x * c.bits / 8);
        // Right and bottom are exclusive. The loops visit only pixels of the bitmap, so the parts
        // of a rectangle outside it need no case of their own.
        const bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
        // Stored order is blue, green, red, the reverse of the RGB(11, 22, 33) arguments. At 24
        // bits the fourth entry is a filler that the loop below does not reach.
        const BYTE expected[4] = {inside ? BYTE{33} : before[at], inside ? BYTE{22} : before[at + 1],
                                  inside ? BYTE{11} : before[at + 2], c.bits == 32 ? before[at + 3] : BYTE{0}};
        for (int b = 0; b < c.bits / 8; ++b) {
          EXPECT_EQ(p[at + static_cast<std::size_t>(b)], expected[b])
              << c.bits << " bits, " << x << "," << y << " byte " << b;
        }
      }
    }
    DeleteObject(brush);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
  }
}

}  // namespace
