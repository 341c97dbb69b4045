// Drawing objects: stock objects, selection, deletion and description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/gdi.h"

namespace {

// Checks drawing objects through the public calls: objects are fetched or created, read back with
// GetObjectA, GetObjectType or GetCurrentObject, and compared with fixed values. The tests share
// no variables; device contexts and created objects are local to the test that makes them. Order
// matters around selection: an object has to leave its device context, and any saved state, before
// DeleteObject accepts it, so the earlier object is kept and put back first. Refusals show in the
// return value and, for some, in GetLastError read straight after the call.
TEST(StockObjects, DescribeThemselves) {
  LOGBRUSH brush{};
  ASSERT_EQ(GetObjectA(GetStockObject(WHITE_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));
  EXPECT_EQ(brush.lbStyle, BS_SOLID);
  EXPECT_EQ(brush.lbColor, RGB(255, 255, 255));
  GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof brush, &brush);
  EXPECT_EQ(brush.lbColor, RGB(192, 192, 192));
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof brush, &brush);
  EXPECT_EQ(brush.lbStyle, BS_NULL);
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));

  LOGPEN pen{};
  GetObjectA(GetStockObject(BLACK_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
  GetObjectA(GetStockObject(NULL_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));

  // In a LOGFONT a negative height is a character height and a positive one a cell height, so -11
  // and 13 do not measure the same thing.
  struct FontRow {
    int which;
    const char* face;
    LONG height;
    LONG weight;
  } fonts[] = {{SYSTEM_FONT, "System", 16, FW_BOLD},
               {DEFAULT_GUI_FONT, "MS Shell Dlg", -11, FW_NORMAL},
               {ANSI_VAR_FONT, "MS Sans Serif", 13, FW_NORMAL},
               {ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL}};
  for (const FontRow& row : fonts) {
    LOGFONTA font{};
    ASSERT_EQ(GetObjectA(GetStockObject(row.which), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, row.face);
    EXPECT_EQ(font.lfHeight, row.height) << row.face;
    EXPECT_EQ(font.lfWeight, row.weight) << row.face;
    EXPECT_EQ(font.lfCharSet, EASTEUROPE_CHARSET) << row.face;
  }
  // An index outside the stock set answers null, not some default object.
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(GetObjectA(GetStockObject(BLACK_PEN), 0, nullptr), static_cast<int>(sizeof(LOGPEN)))
      << "a null buffer asks for the size";
}

// Deleting a stock object reports success but does nothing: the handle keeps its type and is
// handed out again. Code that deletes whatever it selected out therefore cannot lose a shared
// object.
TEST(StockObjects, SurviveDeletion) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
}

TEST(Selection, AnswersThePreviousObjectOfEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  // A null initial means the default is not compared; the bitmap row only requires that some
  // previous object comes back.
  struct Row {
    const char* kind;
    HGDIOBJ mine;
    HGDIOBJ initial;
    UINT type;
  } rows[] = {
      {"pen", pen, GetStockObject(BLACK_PEN), OBJ_PEN},
      {"brush", brush, GetStockObject(WHITE_BRUSH), OBJ_BRUSH},
      {"font", font, GetStockObject(SYSTEM_FONT), OBJ_FONT},
      {"bitmap", bitmap, nullptr, OBJ_BITMAP},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    HGDIOBJ first = SelectObject(dc, row.mine);
    // Stops here on null, because first is needed below to get the object out of the device
    // context again.
    ASSERT_NE(first, nullptr);
    if (row.initial != nullptr) {
      EXPECT_EQ(first, row.initial);
    }
    EXPECT_EQ(GetCurrentObject(dc, row.type), row.mine);
    EXPECT_FALSE(DeleteObject(row.mine)) << "selected objects cannot be deleted";
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    // SelectObject answers the outgoing object, so this call both proves that mine was still
    // selected after the refused deletion and releases it for the next one.
    EXPECT_EQ(SelectObject(dc, first), row.mine);
    EXPECT_TRUE(DeleteObject(row.mine));
    EXPECT_EQ(GetObjectType(row.mine), 0u) << "the handle is gone";
    EXPECT_EQ(SelectObject(dc, row.mine), nullptr) << "a deleted object cannot be selected";
  }
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  DeleteDC(dc);
}

TEST(Selection, ABitmapLivesInOneMemoryDeviceContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(a, bitmap);
  // The previous bitmap is what later frees this one from a, so the test cannot go on without it.
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  SelectObject(a, previous);
  EXPECT_NE(SelectObject(b, bitmap), nullptr) << "free again once deselected";
  DeleteDC(b);  // deleting the device context lets the bitmap go too
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
}

// Saves stack up: level 1 holds red and text colour 1,1,1, level 2 holds blue and 2,2,2. Restoring
// level 1 skips over level 2 and discards both.
TEST(SavedStates, RestoreObjectsAndAttributes) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ original = SelectObject(dc, red);
  SetTextColor(dc, RGB(1, 1, 1));
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, blue);
  SetTextColor(dc, RGB(2, 2, 2));
  EXPECT_EQ(SaveDC(dc), 2);
  // With the white pen current, the save at level 2 is the only thing left holding blue, so the
  // refusal below must come from there.
  SelectObject(dc, GetStockObject(WHITE_PEN));
  EXPECT_FALSE(DeleteObject(blue)) << "a saved state still holds it";
  ASSERT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  // A negative argument counts back from the newest save, and none is left.
  EXPECT_FALSE(RestoreDC(dc, -1)) << "both saves were used up";
  EXPECT_TRUE(DeleteObject(blue));
  // The restore made red current again, so it has to be selected out before it can be deleted.
  SelectObject(dc, original);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_FALSE(RestoreDC(dc, 0));
  DeleteDC(dc);
}

TEST(Objects, BadArgumentsAreRefused) {
  EXPECT_EQ(CreatePenIndirect(nullptr), nullptr);
  LOGPEN badPen{99, {1, 0}, 0};
  EXPECT_EQ(CreatePenIndirect(&badPen), nullptr);
  EXPECT_EQ(CreateHatchBrush(17, 0), nullptr);
  LOGBRUSH pattern{3, 0, 0};
  EXPECT_EQ(CreateBrushIndirect(&pattern), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // A depth of 8 bits is refused, while 24 and 32 are accepted elsewhere in these tests.
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
  // At 4 bytes a pixel this is 40,000,000,000 bytes. A 32-bit product would wrap to 1,345,294,336
  // and could look like a possible size.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr) << "too large to allocate";
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x1234)));
  LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
  EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
}

TEST(Objects, BitmapsAndRegionsDescribeThemselves) {
  HBITMAP bitmap = CreateBitmap(5, 3, 1, 24, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  // Five pixels of 3 bytes make 15, rounded up to the next 2-byte boundary: 16.
  EXPECT_EQ(bm.bmWidthBytes, 16) << "rows of whole words";
  EXPECT_EQ(bm.bmBits, nullptr);
  DeleteObject(bitmap);
  HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 7);
  GetObjectA(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1) << "a size of zero gives a 1 x 1 monochrome bitmap";
  DeleteObject(empty);

  // The corners are given in reverse, and the box comes back ordered: left is the smaller of 10
  // and 0, bottom the larger of 20 and 5.
  HRGN region = CreateRectRgn(10, 20, 0, 5);
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.bottom, 20);
  DeleteObject(region);
  // Left equals right, so the region is empty although it is 6 high.
  HRGN none = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(GetRgnBox(none, &box), NULLREGION);
  DeleteObject(none);
}

TEST(SystemColours, ComeFromTheFixedTable) {
  struct Row {
    int index;
    COLORREF color;
  } rows[] = {
      {COLOR_WINDOW, RGB(255, 255, 255)},    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_BTNFACE, RGB(212, 208, 200)},   {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_HIGHLIGHT, RGB(10, 36, 106)},   {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},  {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
      {COLOR_INFOBK, RGB(255, 255, 225)},    {COLOR_INACTIVEBORDER, RGB(212, 208, 200)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GetSysColor(row.index), row.color) << row.index;
    HBRUSH brush = GetSysColorBrush(row.index);
    LOGBRUSH log{};
    GetObjectA(brush, sizeof log, &log);
    EXPECT_EQ(log.lbColor, row.color) << row.index;
    // A repeated request must return the same handle; the loop deletes none of these brushes.
    EXPECT_EQ(GetSysColorBrush(row.index), brush) << "one brush per colour";
  }
  // Zero is also the value of black, as the COLOR_WINDOWTEXT row shows, so this result alone does
  // not reveal a bad index.
  EXPECT_EQ(GetSysColor(31), 0u);
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

}  // namespace
