// Recording device contexts: a drawing's calls as transcript lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/icon.h"
#include "win/imagelist.h"

namespace {

using Lines = std::vector<std::string>;

// Pairs a drawing with the exact lines it must leave behind. The name ends up in the test's name,
// so it has to be unique in the table and use only letters, digits and underscores.
struct Row {
  const char* name;
  std::function<void(HDC)> draw;
  Lines expected;
};

class RecordedDrawing : public ::testing::TestWithParam<Row> {};

// Each row gets a fresh device context, so its default pen, brush and font are known and no lines
// carry over. The whole list is compared at once: a missing, extra or reordered line fails the
// row.
TEST_P(RecordedDrawing, TranscriptListsEveryCall) {
  HDC dc = qor::win::CreateRecordingDC(200, 100);
  ASSERT_NE(dc, nullptr);
  GetParam().draw(dc);
  EXPECT_EQ(qor::win::Transcript(dc), GetParam().expected);
  DeleteDC(dc);
}

// Creating and deleting objects leaves no line, but selecting them does, including the selections
// that put the defaults back. A new row must therefore list its clean-up selections too.
const Row kRows[] = {
    {"PenBrushAndShapes",
     [](HDC dc) {
       HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
       HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
       HGDIOBJ oldPen = SelectObject(dc, pen);
       HGDIOBJ oldBrush = SelectObject(dc, brush);
       Rectangle(dc, 10, 10, 50, 40);
       Ellipse(dc, 0, 0, 20, 10);
       MoveToEx(dc, 1, 2, nullptr);
       LineTo(dc, 30, 2);
       POINT tri[] = {{0, 0}, {10, 0}, {5, 8}};
       Polygon(dc, tri, 3);
       // A count of 2 takes just the first two of the three points, so 5,8 is absent from this
       // line.
       Polyline(dc, tri, 2);
       SelectObject(dc, oldBrush);
       SelectObject(dc, oldPen);
       DeleteObject(pen);
       DeleteObject(brush);
     },
     {"SelectObject pen PS_DASH 1 #FF0000", "SelectObject brush BS_HATCHED HS_CROSS #0000FF",
      "Rectangle 10,10,50,40", "Ellipse 0,0,20,10", "MoveToEx 1,2", "LineTo 30,2", "Polygon 0,0 10,0 5,8",
      "Polyline 0,0 10,0", "SelectObject brush BS_SOLID #FFFFFF", "SelectObject pen PS_SOLID 1 #000000"}},
    {"TextAttributesAndOutput",
     [](HDC dc) {
       HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, TRUE, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Tahoma");
       HGDIOBJ old = SelectObject(dc, font);
       // A COLORREF keeps red in its lowest byte, making this 0x563412, but the transcript writes
       // red first: #123456.
       SetTextColor(dc, RGB(0x12, 0x34, 0x56));
       SetBkMode(dc, TRANSPARENT);
       SetBkColor(dc, RGB(255, 255, 225));
       SetTextAlign(dc, TA_CENTER | TA_BASELINE);
       // The length counts bytes: 11, with each escaped character as one. The transcript keeps the
       // bytes above 0x7F as they are and puts a backslash before each quote.
       TextOutA(dc, 5, 6, "Pr\xF9tok \"m\xB3\"", 11);
       RECT r{0, 0, 100, 20};
       ExtTextOutA(dc, 2, 3, ETO_OPAQUE | ETO_CLIPPED, &r, "ab", 2, nullptr);
       // A missing rectangle is written as a dash and empty text as a pair of quotes, so both
       // fields keep their place in the line.
       ExtTextOutA(dc, 2, 3, ETO_OPAQUE, nullptr, "", 0, nullptr);
       SelectObject(dc, old);
       DeleteObject(font);
     },
     {"SelectObject font \"Tahoma\" -11 700 italic", "SetTextColor #123456", "SetBkMode TRANSPARENT",
      "SetBkColor #FFFFE1", "SetTextAlign TA_CENTER|TA_BASELINE", "TextOutA 5,6 \"Pr\xF9tok \\\"m\xB3\\\"\"",
      "ExtTextOutA 2,3 ETO_OPAQUE|ETO_CLIPPED 0,0,100,20 \"ab\"", "ExtTextOutA 2,3 ETO_OPAQUE - \"\"",
      "SelectObject font \"System\" 16 700"}},
    {"FontWidthAndEscapementWhenSet",
     [](HDC dc) {
       // Escapement is in tenths of a degree, so 900 is a quarter turn. Width and escapement are
       // written here because they are not zero; the System font line has neither. The
       // orientation, also 900, is not shown.
       HFONT turned = CreateFontA(12, 5, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
       HGDIOBJ old = SelectObject(dc, turned);
       SelectObject(dc, old);
       DeleteObject(turned);
     },
     {"SelectObject font \"Courier New\" 12 400 width 5 escapement 900", "SelectObject font \"System\" 16 700"}},
    {"RectanglesEdgesAndFocus",
     [](HDC dc) {
       RECT r{1, 2, 30, 20};
       // A system colour index plus one may stand in for a brush handle. The transcript resolves
       // it to the brush it means, solid white.
       FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
       FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       // BF_ADJUST shrinks r by the two-pixel edge. The line shows the rectangle as passed in,
       // 1,2,30,20, and the focus rectangle after it uses the result, 3,4,28,18.
       DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
       DrawFocusRect(dc, &r);
       PatBlt(dc, 0, 0, 5, 5, PATINVERT);
       SetPixel(dc, 3, 4, RGB(1, 2, 3));
       RECT check{40, 0, 60, 16};
       // Flags are written in a fixed order, not the order of the call: DFCS_CHECKED comes before
       // DFCS_FLAT in the expected line.
       DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED);
       DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK);
     },
     {"FillRect 1,2,30,20 brush BS_SOLID #FFFFFF", "FrameRect 1,2,30,20 brush BS_SOLID #000000",
      "DrawEdge 1,2,30,20 EDGE_SUNKEN BF_RECT|BF_ADJUST", "DrawFocusRect 3,4,28,18", "PatBlt 0,0,5,5 PATINVERT",
      "SetPixel 3,4 #010203", "DrawFrameControl 40,0,60,16 DFC_BUTTON DFCS_BUTTONCHECK|DFCS_CHECKED|DFCS_FLAT",
      "DrawFrameControl 40,0,60,16 DFC_BUTTON DFCS_BUTTONCHECK"}},
    {"StateClippingAndOrigins",
     [](HDC dc) {
       int saved = SaveDC(dc);
       IntersectClipRect(dc, 0, 0, 50, 50);
       HRGN region = CreateRectRgn(5, 5, 15, 15);
       // The device context takes a copy of the region, so the original stays ours to delete. The
       // null call that follows removes the clipping.
       SelectClipRgn(dc, region);
       SelectClipRgn(dc, nullptr);
       DeleteObject(region);
       SetViewportOrgEx(dc, 10, 20, nullptr);
       SetWindowOrgEx(dc, -1, -2, nullptr);
       SetMapMode(dc, MM_TEXT);
       RestoreDC(dc, saved);
     },
     {"SaveDC", "IntersectClipRect 0,0,50,50", "SelectClipRgn region 5,5,15,15", "SelectClipRgn null",
      "SetViewportOrgEx 10,20", "SetWindowOrgEx -1,-2", "SetMapMode 1", "RestoreDC 1"}},
    {"DrawTextShowsWhatIsDrawn",
     [](HDC dc) {
       RECT r{0, 0, 200, 20};
       // The ampersand marks the next letter for underlining and is not drawn, so the line adds
       // the text as shown. With DT_NOPREFIX, in the next call, both texts are equal and that part
       // is left out. DT_LEFT is zero, which is why it is listed even where the call does not pass
       // it.
       DrawTextA(dc, "&File", -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
       DrawTextA(dc, "&File", -1, &r, DT_NOPREFIX | DT_SINGLELINE);
       // Forty pixels are too few for the caption, so what is shown is cut to "A r...". The cut
       // depends on the metrics of the selected font, here the default one.
       RECT narrow{0, 0, 40, 20};
       DrawTextA(dc, "A rather long caption", -1, &narrow, DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOPREFIX);
     },
     {"DrawTextA 0,0,200,20 DT_LEFT|DT_VCENTER|DT_SINGLELINE \"&File\" shown \"File\"",
      "DrawTextA 0,0,200,20 DT_LEFT|DT_SINGLELINE|DT_NOPREFIX \"&File\"",
      "DrawTextA 0,0,40,20 DT_LEFT|DT_SINGLELINE|DT_NOPREFIX|DT_END_ELLIPSIS \"A rather long caption\" shown \"A r...\""}},
    {"PalettesAndBlits",
     [](HDC dc) {
       // LOGPALETTE has room for one entry; the three that follow it make up the four announced in
       // palNumEntries.
       struct {
         LOGPALETTE head;
         PALETTEENTRY more[3];
       } log{};
       log.head.palVersion = 0x300;
       log.head.palNumEntries = 4;
       HPALETTE palette = CreatePalette(&log.head);
       HPALETTE old = SelectPalette(dc, palette, FALSE);
       RealizePalette(dc);
       // The default palette that comes back has 20 entries. Passing TRUE adds the word background
       // to the line.
       SelectPalette(dc, old, TRUE);
       DeleteObject(palette);
       HDC memory = CreateCompatibleDC(dc);
       HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 4);
       // This selection goes to the memory device context and leaves no line in the transcript of
       // dc.
       HGDIOBJ previous = SelectObject(memory, bitmap);
       BitBlt(dc, 1, 2, 8, 4, memory, 0, 0, SRCCOPY);
       StretchBlt(dc, 0, 0, 16, 8, memory, 0, 0, 8, 4, SRCAND);
       // WHITENESS needs no source, so a null one is accepted and the line leaves out the source
       // bitmap and position.
       BitBlt(dc, 0, 0, 3, 3, nullptr, 0, 0, WHITENESS);
       SelectObject(memory, previous);
       DeleteObject(bitmap);
       DeleteDC(memory);
     },
     {"SelectPalette palette 4", "RealizePalette", "SelectPalette palette 20 background",
      "BitBlt 1,2,8,4 bitmap 8x4x32 0,0 SRCCOPY", "StretchBlt 0,0,16,8 bitmap 8x4x32 0,0,8,4 SRCAND",
      "BitBlt 0,0,3,3 WHITENESS"}},
    {"IconsAndImageLists",
     [](HDC dc) {
       HBITMAP color = CreateBitmap(16, 16, 1, 32, nullptr);
       HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
       ICONINFO info{TRUE, 0, 0, mask, color};
       HICON icon = CreateIconIndirect(&info);
       // A width and height of zero without DI_DEFAULTSIZE mean the icon's own size, recorded as
       // 16,16.
       DrawIconEx(dc, 4, 5, icon, 0, 0, 0, nullptr, DI_NORMAL);
       HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
       ImageList_AddIcon(list, icon);
       ImageList_Draw(list, 0, dc, 7, 8, ILD_TRANSPARENT);
       ImageList_DrawEx(list, 0, dc, 1, 1, 8, 8, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);
       ImageList_Destroy(list);
       DestroyIcon(icon);
       DeleteObject(color);
       DeleteObject(mask);
     },
     {"DrawIconEx 4,5 icon 16x16 16,16 DI_NORMAL", "ImageList_Draw 0 7,8 ILD_TRANSPARENT",
      "ImageList_DrawEx 0 1,1,8,8 ILD_NORMAL"}},
};

INSTANTIATE_TEST_SUITE_P(Drawings, RecordedDrawing, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Recording starts switched off, so the MoveToEx made before SetRecording leaves no line and only
// LineTo is found.
TEST(Recording, MemoryDeviceContextsRecordOnlyWhenAsked) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(qor::win::IsRecording(dc));
  MoveToEx(dc, 1, 1, nullptr);
  qor::win::SetRecording(dc, true);
  LineTo(dc, 2, 2);
  EXPECT_EQ(qor::win::TakeTranscript(dc), Lines{"LineTo 2,2"});
  EXPECT_TRUE(qor::win::Transcript(dc).empty()) << "taking empties the transcript";
  DeleteDC(dc);
}

TEST(Recording, DrawTextComputesTheRectangleWithRealMetrics) {
  HDC dc = qor::win::CreateRecordingDC(200, 100);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // Measuring is not recorded, which is why two lines are expected below: the font selection and
  // DrawTextA.
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "Item", 4, &extent));
  // Starts as an empty rectangle at 10,20. DT_CALCRECT draws nothing and moves right and bottom
  // out by the measured extent; the line gives the rectangle before and, after the arrow, the
  // result.
  RECT r{10, 20, 10, 20};
  int height = DrawTextA(dc, "Item", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(height, extent.cy);
  EXPECT_EQ(r.right, 10 + extent.cx);
  EXPECT_EQ(r.bottom, 20 + extent.cy);
  Lines lines = qor::win::Transcript(dc);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "DrawTextA 10,20,10,20 DT_LEFT|DT_SINGLELINE|DT_CALCRECT|DT_NOPREFIX \"Item\" -> 10,20," +
                          std::to_string(10 + extent.cx) + "," + std::to_string(20 + extent.cy));
  SelectObject(dc, old);
  DeleteDC(dc);
}

}  // namespace
