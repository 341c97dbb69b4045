// The preview's drawing window and dialog: painting into a recording device context, the zooms and the mouse, the
// colour table, the dialog's placement, buttons, menu, keys and messages, and the exported preview members.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "evaluate/ui/aci_to_rgb.h"
#include "evaluate/ui/preview_dlg.h"
#include "host_api/host_interface.h"
#include "mfc/dc.h"
#include "preview_fixture.h"
#include "settings/reg_key_helper.h"
#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/messages.h"

namespace qor::evaluate::ui::test {
namespace {

using T = QvDatTableType;
using Lines = std::vector<std::string>;

// Builds one line entity and hands its ownership to the list. The point list may be empty or hold
// a single point, which the painting and zoom tests use as edge cases. The pen style is left as
// the entity sets it; these lines are painted with PS_SOLID.
void AddLine(CPreviewEntList& list, std::vector<std::pair<double, double>> points, int colour = 7) {
  auto line = std::make_unique<CPreviewEnt>();
  line->m_kind = CPreviewEnt::kLine;
  line->m_penWidth = 1.0F;
  line->m_colour = colour;
  for (const auto& [x, y] : points) line->AddPoint(x, y);
  list.AddEnt(std::move(line));
}

// Fixes the width factor at 0.5, so a text is taken to be as long as its characters times half its
// height, and the expected figures in the tests below depend on that. The single point is the
// anchor, which the alignment places at the left, the middle or the right of the text.
void AddText(CPreviewEntList& list, double x, double y, const char* text, double height, int colour = 7,
             T::QvTabAlignment alignment = T::alignLeft) {
  auto entity = std::make_unique<CPreviewEnt>();
  entity->m_kind = CPreviewEnt::kText;
  entity->m_text = text;
  entity->m_textHeight = height;
  entity->m_widthFactor = 0.5;
  entity->m_weight = 400;
  entity->m_penWidth = 1.0F;
  entity->m_colour = colour;
  entity->m_alignment = alignment;
  entity->AddPoint(x, y);
  list.AddEnt(std::move(entity));
}

// Works in drawing units with y pointing up, while pixels count downwards. A pixel is found as ((x
// - originX) * scale, (originY - y) * scale), which is why the tests use negative y values to land
// inside the window.
class PreviewTest : public PreviewDialogFixture {
 protected:
  // The dialog shown, its drawing window 300 x 200 pixels at scale 1 with the drawing's origin at its top left.
  CPreviewDlg& Shown() {
    // A second call in one test returns the same dialog, so its list keeps what was added before.
    // CreatePreview must then also answer true for a window that already exists.
    CPreviewDlg& dialog = dialog_ ? *dialog_ : MakeDialog();
    EXPECT_TRUE(dialog.CreatePreview(&owner_));
    // Sizes the drawing window itself and leaves the dialog around it alone. A later move of the
    // dialog lays the window out again and this size is lost.
    dialog.Preview().SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.Preview().SetView(0, 0, 1);
    return dialog;
  }
  // What painting the list records, without the lines every paint begins with.
  Lines Painted(CPreviewDlg& dialog) {
    // Draws into a recording context instead of waiting for WM_PAINT, so the result can be
    // compared line by line. The transcript is read while the CDC still holds the context.
    HDC recording = qor::win::CreateRecordingDC(300, 200);
    CDC dc;
    dc.Attach(recording);
    dialog.Preview().Draw(dc);
    Lines lines = qor::win::Transcript(recording);
    // Needs at least kPaintStart recorded lines, since the iterator would otherwise start beyond
    // the end. The test that follows pins that number for an empty list.
    return Lines(lines.begin() + kPaintStart, lines.end());
  }
  static constexpr std::ptrdiff_t kPaintStart = 5;  // clip, black fill (three lines), background mode
};

// With nothing in the list the paint records just its opening lines, so this test guards the
// constant that Painted cuts off. If the start of a paint changes, kPaintStart has to change with
// it.
TEST_F(PreviewTest, APaintBeginsWithABlackClientArea) {
  CPreviewDlg& dialog = Shown();
  HDC recording = qor::win::CreateRecordingDC(300, 200);
  CDC dc;
  dc.Attach(recording);
  dialog.Preview().Draw(dc);
  const Lines lines = qor::win::Transcript(recording);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kPaintStart));
  EXPECT_EQ(lines[0], "IntersectClipRect 0,0,300,200");
  // Compares only the beginning of the line, as rfind with position 0 matches a prefix. The whole
  // line is printed if that fails.
  EXPECT_EQ(lines[1].rfind("SetBkColor #000000", 0), 0u) << lines[1];
  // Drawing has to leave the status flag free again, or the next one to take it would wait.
  EXPECT_TRUE(dialog.Preview().Status().IsFree());
}

TEST_F(PreviewTest, TextsOfEightPixelsOrLessAreDottedLinesOfTheirLength) {
  CPreviewDlg& dialog = Shown();
  // Four characters, width factor 0.5, height 8: 16 units long; the anchor (10, -5) is at pixel (10, 5).
  AddText(dialog.List(), 10, -5, "ABCD", 8, 1, T::alignLeft);
  // The alignment moves the start of the 16 pixel line: left runs from 10 to 26, centred from 10 -
  // 8 = 2 to 18, and right from 10 - 16 = -6 to 10. The negative start is recorded as it is,
  // without clipping. After each line a solid black pen is selected again.
  AddText(dialog.List(), 10, -5, "ABCD", 8, 1, T::alignCenter);
  AddText(dialog.List(), 10, -5, "ABCD", 8, 1, T::alignRight);
  EXPECT_EQ(Painted(dialog), (Lines{"SelectObject pen PS_DOT 1 #FF0000", "MoveToEx 10,5", "LineTo 26,5",
                                    "SelectObject pen PS_SOLID 1 #000000", "SelectObject pen PS_DOT 1 #FF0000",
                                    "MoveToEx 2,5", "LineTo 18,5", "SelectObject pen PS_SOLID 1 #000000",
                                    "SelectObject pen PS_DOT 1 #FF0000", "MoveToEx -6,5", "LineTo 10,5",
                                    "SelectObject pen PS_SOLID 1 #000000"}));
}

// Height 9 at scale 1 is the first whole pixel size above the limit of eight. The font width is 9
// * 0.5 = 4.5, cut to 4. The anchor goes to TextOutA unchanged for the three alignments, because
// SetTextAlign does the shifting. Text colour and font are put back after each text, so no entity
// inherits the state of the one before.
TEST_F(PreviewTest, TextsAboveEightPixelsAreWrittenWithTheirFontAndAlignment) {
  CPreviewDlg& dialog = Shown();
  AddText(dialog.List(), 10, -5, "Left", 9, 2, T::alignLeft);
  AddText(dialog.List(), 10, -5, "Centre", 9, 2, T::alignCenter);
  AddText(dialog.List(), 10, -5, "Right", 9, 2, T::alignRight);
  const Lines painted = Painted(dialog);
  const Lines expected = {
      "SetTextAlign TA_LEFT|TA_TOP", "SetTextColor #FFFF00", "SelectObject font \"Courier New\" 9 400 width 4",
      "TextOutA 10,5 \"Left\"", "SetTextColor #000000", "SelectObject font \"System\" 16 700",
      "SetTextAlign TA_CENTER|TA_TOP", "SetTextColor #FFFF00", "SelectObject font \"Courier New\" 9 400 width 4",
      "TextOutA 10,5 \"Centre\"", "SetTextColor #000000", "SelectObject font \"System\" 16 700",
      "SetTextAlign TA_RIGHT|TA_TOP", "SetTextColor #FFFF00", "SelectObject font \"Courier New\" 9 400 width 4",
      "TextOutA 10,5 \"Right\"", "SetTextColor #000000", "SelectObject font \"System\" 16 700"};
  EXPECT_EQ(painted, expected);
}

TEST_F(PreviewTest, ColoursOutsideTheTablePaintWhiteOrBlack) {
  CPreviewDlg& dialog = Shown();
  // Each of these lines leaves four records: pen, move, line and the pen put back. The pens of the
  // three entities are therefore found at 0, 4 and 8 of the 12 records.
  AddLine(dialog.List(), {{0, 0}, {10, 0}}, 256);
  AddLine(dialog.List(), {{0, 0}, {10, 0}}, -1);
  AddLine(dialog.List(), {{0, 0}, {10, 0}}, 300);
  const Lines painted = Painted(dialog);
  // Stops the test here if the number is wrong, as the indexes below would read past the end.
  ASSERT_EQ(painted.size(), 12u);
  EXPECT_EQ(painted[0], "SelectObject pen PS_SOLID 1 #FFFFFF");
  EXPECT_EQ(painted[4], "SelectObject pen PS_SOLID 1 #FFFFFF");
  EXPECT_EQ(painted[8], "SelectObject pen PS_SOLID 1 #000000") << "black on the black background";
}

TEST_F(PreviewTest, LinesBreakAtPointsBeyondTheScreenLimit) {
  CPreviewDlg& dialog = Shown();
  AddLine(dialog.List(), {{5, -5}});
  // The point at x = 40000 is dropped together with both segments that touch it. The line goes
  // from 0 to 10, then a new MoveToEx at 20 starts the second piece to 30. Drawing straight from
  // 10 to 20 would show a segment the entity does not have.
  AddLine(dialog.List(), {{0, 0}, {10, 0}, {40000, 0}, {20, 0}, {30, 0}});
  AddLine(dialog.List(), {});
  EXPECT_EQ(Painted(dialog), (Lines{"SelectObject pen PS_SOLID 1 #FFFFFF", "MoveToEx 5,5",
                                    "SelectObject pen PS_SOLID 1 #000000", "SelectObject pen PS_SOLID 1 #FFFFFF",
                                    "MoveToEx 0,0", "LineTo 10,0", "MoveToEx 20,0", "LineTo 30,0",
                                    "SelectObject pen PS_SOLID 1 #000000"}))
      << "one point draws no segment; no points make no pen";
}

TEST_F(PreviewTest, ATextWhoseAnchorIsOffTheScreenIsNotWritten) {
  CPreviewDlg& dialog = Shown();
  // A height of 20 pixels is well above the limit for dotted lines, so the text would be written
  // with TextOutA if its anchor were on the screen. The missing record thus comes from the anchor
  // and not from the size.
  AddText(dialog.List(), 32000, 0, "Far", 20);
  for (const std::string& line : Painted(dialog)) EXPECT_EQ(line.find("TextOutA"), std::string::npos) << line;
}

// ---- zoom ----

TEST_F(PreviewTest, ZoomToExtentsTakesTheSmallerScaleAndTheTopLeftCorner) {
  // The line spans 100 by 50 units. In a window of 300 x 200 pixels that gives min(300 / 100, 200
  // / 50) = min(3, 4) = 3, so the whole extent fits. The origin becomes the smallest x and the
  // largest y, here (10, 70), because y points up and the origin is the top left corner.
  CPreviewDlg& dialog = Shown();
  CRect window;
  dialog.Preview().GetWindowRect(&window);
  AddLine(dialog.List(), {{10, 20}, {110, 70}});
  dialog.Preview().ZoomExtents();
  EXPECT_DOUBLE_EQ(dialog.Preview().Scale(), std::min(window.Width() / 100.0, window.Height() / 50.0));
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginX(), 10);
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginY(), 70);
  // The width zoom leaves the height out of the calculation, so a drawing taller than the window
  // may run out at the bottom.
  dialog.Preview().ZoomWidth();
  EXPECT_DOUBLE_EQ(dialog.Preview().Scale(), window.Width() / 100.0);
}

TEST_F(PreviewTest, ZoomToExtentsOfAVerticalLineTakesTheHeight) {
  CPreviewDlg& dialog = Shown();
  CRect window;
  dialog.Preview().GetWindowRect(&window);
  // The extent is 0 wide and 10 high. Dividing by the width would give no usable scale, so the
  // height alone decides: 200 / 10 = 20 for a window 200 pixels high.
  AddLine(dialog.List(), {{5, 0}, {5, 10}});
  dialog.Preview().ZoomExtents();
  EXPECT_DOUBLE_EQ(dialog.Preview().Scale(), window.Height() / 10.0);
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginX(), 5);
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginY(), 10);
}

// Covers the extents from which no scale can be worked out. A vertical line has a height, but the
// width zoom does not use it, so this case keeps its scale too, unlike the extents zoom of the
// same line in the test above.
TEST_F(PreviewTest, ZoomsWithoutAnExtentKeepTheScale) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> points;
    bool width;
  };
  const Case cases[] = {{"empty list, extents", {}, false},
                        {"empty list, width", {}, true},
                        {"one point, extents", {{3, 4}}, false},
                        {"vertical line, width", {{5, 0}, {5, 10}}, true}};
  for (const Case& row : cases) {
    // The loop works on one dialog, so the list is emptied for each row. SetView must come after
    // Shown, which sets the scale back to 1.
    CPreviewDlg& dialog = Shown();
    dialog.List().RemoveAll();
    dialog.Preview().SetView(0, 0, 2.5);
    if (!row.points.empty()) AddLine(dialog.List(), row.points);
    row.width ? dialog.Preview().ZoomWidth() : dialog.Preview().ZoomExtents();
    EXPECT_DOUBLE_EQ(dialog.Preview().Scale(), 2.5) << row.name;
    // An empty list has no smallest or largest point, and its unset limits must not reach the
    // origin as an infinite or undefined value.
    EXPECT_TRUE(std::isfinite(dialog.Preview().OriginX())) << row.name;
  }
}

// Each mouse move multiplies the current scale by 1 + (old y - new y) / client height, measured
// from the previous position and not from where the button went down. With a client height of 200,
// moving down 50 takes 20 to 15, and moving back up gives 15 * 1.25 = 18.75, not 20.
TEST_F(PreviewTest, DraggingInZoomModeScalesAboutTheTopLeftCorner) {
  CPreviewDlg& dialog = Shown();
  CPreview& preview = dialog.Preview();
  CRect client;
  preview.GetClientRect(&client);
  // Mouse positions are whole pixels, so height / 4 is an integer division both in the message and
  // in the expected value. Working it out as a double would differ for heights that 4 does not
  // divide.
  const int height = client.Height();
  preview.SetMode(CPreview::kZoom);
  preview.SetView(7, 8, 20);
  preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50 + height / 4));
  EXPECT_DOUBLE_EQ(preview.Scale(), 20 * (1 - (height / 4) / static_cast<double>(height))) << "down shrinks";
  const double shrunk = preview.Scale();
  preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
  EXPECT_DOUBLE_EQ(preview.Scale(), shrunk * (1 + (height / 4) / static_cast<double>(height))) << "up enlarges";
  EXPECT_DOUBLE_EQ(preview.OriginX(), 7);
  EXPECT_DOUBLE_EQ(preview.OriginY(), 8);
  // Far down: the scale stops at its minimum, and panning afterwards stays finite.
  preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50 + 3 * height));
  EXPECT_DOUBLE_EQ(preview.Scale(), CPreview::kMinScale);
  // Ends the left drag first, so that the next move is a pan alone. The middle button pans
  // although the mode is still kZoom.
  preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50 + 3 * height));
  preview.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
  preview.SendMessage(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(20, 10));
  EXPECT_TRUE(std::isfinite(preview.OriginX()));
  // Moving 10 pixels to the right takes 10 / kMinScale units off the origin, which is still the 7
  // set at the start because zooming by dragging leaves the corner alone.
  EXPECT_DOUBLE_EQ(preview.OriginX(), 7 - 10 / CPreview::kMinScale);
}

// The mouse moves 20 pixels right and 40 down at scale 4, so the origin goes from (100, 200) to
// (95, 210). The signs differ because y grows downwards in pixels and upwards in the drawing. No
// mode is set here, so this also shows that a left drag pans in a new window.
TEST_F(PreviewTest, PanningMovesTheOriginAgainstTheMouse) {
  CPreviewDlg& dialog = Shown();
  CPreview& preview = dialog.Preview();
  preview.SetView(100, 200, 4);
  preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 50));
  EXPECT_DOUBLE_EQ(preview.OriginX(), 100 - 20 / 4.0);
  EXPECT_DOUBLE_EQ(preview.OriginY(), 200 + 40 / 4.0);
  EXPECT_DOUBLE_EQ(preview.Scale(), 4);
}

TEST_F(PreviewTest, TheWheelScalesBySixClientHeightsPerUnit) {
  CPreviewDlg& dialog = Shown();
  CPreview& preview = dialog.Preview();
  CRect client;
  preview.GetClientRect(&client);
  // With a client height of 200, one notch of 120 changes the scale by 120 / (6 * 200) = 0.1, from
  // 10 to 11. A notch back gives 11 * 0.9 = 9.9, so the two steps do not cancel out.
  preview.SetView(0, 0, 10);
  preview.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
  EXPECT_DOUBLE_EQ(preview.Scale(), 10 * (1 + WHEEL_DELTA / (6.0 * client.Height())));
  const double enlarged = preview.Scale();
  // The wheel distance is a signed number in the high word of wParam, so the negative value is cut
  // to a WORD to keep its sign bit there.
  preview.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(5, 5));
  EXPECT_DOUBLE_EQ(preview.Scale(), enlarged * (1 - WHEEL_DELTA / (6.0 * client.Height())));
}

TEST_F(PreviewTest, ADoubleClickZoomsToTheExtents) {
  CPreviewDlg& dialog = Shown();
  // The extent of one unit each way gives a scale far from 1 and a top edge at y = 1, so both
  // checks differ from the view that Shown set.
  AddLine(dialog.List(), {{0, 0}, {1, 1}});
  dialog.Preview().SendMessage(WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(dialog.Preview().OriginY(), 1);
  EXPECT_NE(dialog.Preview().Scale(), 1);
}

// ---- the colour table ----

TEST(AciToRgb, SpotChecksAcrossTheTable) {
  struct Case {
    int index;
    COLORREF colour;
  };
  // Indexes 0 to 255 lie in the table. Just outside it, 256 and -1 are answered with white, while
  // values further out such as 300 and -2 give black. The rows cover both ends of the table and
  // both sides of these two special values.
  const Case cases[] = {{0, RGB(255, 255, 255)},   {1, RGB(255, 0, 0)},     {7, RGB(255, 255, 255)},
                        {8, RGB(106, 106, 106)},   {9, RGB(196, 196, 196)}, {250, RGB(55, 55, 55)},
                        {255, RGB(255, 255, 255)}, {256, RGB(255, 255, 255)}, {-1, RGB(255, 255, 255)},
                        {300, RGB(0, 0, 0)},       {-2, RGB(0, 0, 0)},      {143, RGB(113, 197, 225)}};
  for (const Case& row : cases) EXPECT_EQ(AciToRgb(row.index), row.colour) << row.index;
}

// ---- the dialog ----

TEST_F(PreviewTest, PlacementIsReadWithDefaultsAndWrittenOnDestroy) {
  CPreviewDlg& dialog = MakeDialog();
  ASSERT_TRUE(dialog.CreatePreview(&owner_));
  CRect rect;
  dialog.GetWindowRect(&rect);
  // No placement has been stored at this point, so the defaults decide: the corner at (0, 0) and a
  // size of 400 x 200.
  EXPECT_EQ(rect, CRect(0, 0, 400, 200));
  dialog.MoveWindow(30, 40, 500, 300);
  // Destroying the window is what writes the placement, so the values are looked for after this
  // call. The dialog object lives on without a window and can make a new one.
  dialog.DestroyPreview();
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  // Reads the key with a helper of its own, so the test sees what was stored and not what the
  // dialog object may still remember.
  RegKeyHelper keys(kRegistryPath, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open(""));
  DWORD values[4] = {};
  const char* names[4] = {"posX", "posY", "width", "height"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(keys.ReadDword(names[i], &values[i])) << names[i];
  EXPECT_EQ(values[0], 30u);
  EXPECT_EQ(values[1], 40u);
  EXPECT_EQ(values[2], 500u);
  EXPECT_EQ(values[3], 300u);
  keys.Close();
  ASSERT_TRUE(dialog.CreatePreview(&owner_));
  dialog.GetWindowRect(&rect);
  // A CRect holds edges, not sizes: 30 + 500 = 530 on the right and 40 + 300 = 340 at the bottom.
  EXPECT_EQ(rect, CRect(30, 40, 530, 340));
}

TEST_F(PreviewTest, WithoutARegistryKeyOnlyTheSizeIsSet) {
  CPreviewDlg& dialog = MakeDialog(nullptr, "");
  ASSERT_TRUE(dialog.CreatePreview(&owner_));
  CRect rect;
  dialog.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 400);
  EXPECT_EQ(rect.Height(), 200);
}

TEST_F(PreviewTest, TheWindowIsNeverSmallerThanTwoHundredByOneHundred) {
  CPreviewDlg& dialog = Shown();
  // The limit also holds for a size set by code, not just for dragging the border: 50 x 20 comes
  // out as 200 x 100.
  dialog.MoveWindow(0, 0, 50, 20);
  CRect rect;
  dialog.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 200);
  EXPECT_EQ(rect.Height(), 100);
}

TEST_F(PreviewTest, TheDrawingWindowFillsTheDialogBelowTheButtons) {
  CPreviewDlg& dialog = Shown();
  // Resizing the dialog lays out its children again, which replaces the 300 x 200 pixels from
  // Shown. Only widths and heights are compared below, so it does not matter that window
  // rectangles are in screen coordinates. The 2 is the gap that the layout adds to the button
  // height.
  dialog.MoveWindow(0, 0, 500, 300);
  CRect client, preview, button;
  dialog.GetClientRect(&client);
  dialog.Preview().GetWindowRect(&preview);
  dialog.GetDlgItem(CPreviewDlg::kIdPan)->GetWindowRect(&button);
  EXPECT_EQ(preview.Width(), client.Width());
  EXPECT_EQ(preview.Height(), client.Height() - (button.Height() + 2));
}

TEST_F(PreviewTest, ToolButtonsAndMenuCommandsSetTheModeAndZoom) {
  CPreviewDlg& dialog = Shown();
  CPreview& preview = dialog.Preview();
  AddLine(dialog.List(), {{0, 0}, {100, 10}});
  struct Case {
    int command;
    int mode;
  };
  // The modes alternate, so a command that did nothing would leave the mode of the row before and
  // fail.
  const Case modes[] = {{CPreviewDlg::kIdZoom, CPreview::kZoom},
                        {CPreviewDlg::kIdPan, CPreview::kPan},
                        {CPreviewDlg::kMenuZoom, CPreview::kZoom},
                        {CPreviewDlg::kMenuPan, CPreview::kPan}};
  for (const Case& row : modes) {
    // Moves the focus away before each command. Otherwise the check below could pass on the focus
    // left by the previous row. The drawing window needs it back to receive the keys after a click
    // on a button.
    owner_.SetFocus();
    // BN_CLICKED is 0, the same notification code a menu command carries, so one form of the
    // message serves buttons and menu entries. The zoom loops below leave it out for that reason.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(row.command, BN_CLICKED), 0);
    EXPECT_EQ(preview.GetMode(), row.mode) << row.command;
    EXPECT_EQ(::GetFocus(), preview.GetSafeHwnd()) << row.command;
  }
  CRect window;
  preview.GetWindowRect(&window);
  for (int command : {CPreviewDlg::kIdZoomWidth, CPreviewDlg::kMenuZoomWidth}) {
    // Starts from scale 1 each time, so that the menu command cannot pass on the result of the
    // button. For a width of 300 pixels the expected scale is 300 / 100 = 3.
    preview.SetView(0, 0, 1);
    dialog.SendMessage(WM_COMMAND, command, 0);
    EXPECT_DOUBLE_EQ(preview.Scale(), window.Width() / 100.0) << command;
  }
  for (int command : {CPreviewDlg::kIdZoomExtents, CPreviewDlg::kMenuZoomExtents}) {
    preview.SetView(0, 0, 1);
    dialog.SendMessage(WM_COMMAND, command, 0);
    EXPECT_DOUBLE_EQ(preview.Scale(), std::min(window.Width() / 100.0, window.Height() / 10.0)) << command;
  }
}

TEST_F(PreviewTest, TheContextMenuReachesTheDialog) {
  CPreviewDlg& dialog = Shown();
  // The choice has to be scripted before the right button goes down, so that it is there when the
  // menu opens. Pumping afterwards delivers what is still queued before the mode is read.
  driver_.AppendScript("menu \"Zoom\"\n");
  dialog.Preview().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  qor::win::PumpMessages();
  EXPECT_EQ(dialog.Preview().GetMode(), CPreview::kZoom);
}

// Both ways of closing just notify the owner with kPreviewClosed, and the window stays. Whoever
// owns the preview has to call DestroyPreview, which also stores the placement and stops the
// worker.
TEST_F(PreviewTest, ClosingOnlyAsksTheOwner) {
  CPreviewDlg& dialog = Shown();
  dialog.SendMessage(WM_CLOSE, 0, 0);
  dialog.SendMessage(WM_COMMAND, CPreviewDlg::kMenuClose, 0);
  using Seen = OwnerWindow::Seen;
  EXPECT_EQ(owner_.seen, (std::vector<Seen>{{CPreviewDlg::kPreviewClosed, 0}, {CPreviewDlg::kPreviewClosed, 0}}));
  EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
  EXPECT_EQ(dialog.SendMessage(WM_HOST_KEEPFOCUS, 0, 0), 1);
}

TEST_F(PreviewTest, EscIsSwallowedAndF5AsksTheOwnerToRefresh) {
  CPreviewDlg& dialog = Shown();
  // Keys go to the window with the focus, so this tests the way from the drawing window to the
  // dialog.
  dialog.Preview().SetFocus();
  EXPECT_TRUE(qor::win::input::PressKey(VK_ESCAPE));
  qor::win::PumpMessages();
  EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
  // A dialog normally ends on Esc through IDCANCEL. Here neither the window may vanish nor a close
  // request reach the owner, and the empty list also lets the F5 check below expect a single
  // entry.
  EXPECT_TRUE(owner_.seen.empty());
  EXPECT_TRUE(qor::win::input::PressKey(VK_F5));
  qor::win::PumpMessages();
  using Seen = OwnerWindow::Seen;
  EXPECT_EQ(owner_.seen, (std::vector<Seen>{{CPreviewDlg::kOwnerEvalChanged, 0}}));
}

TEST_F(PreviewTest, OnlyTheFirstReadyMessageZoomsAndTheViewSurvivesReopening) {
  CPreviewDlg& dialog = Shown();
  AddLine(dialog.List(), {{0, 0}, {100, 10}});
  dialog.SendMessage(CPreviewDlg::kPreviewReady, 0, 0);
  // The line is 10 high, so the extents zoom puts the top edge at y = 10.
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginY(), 10) << "zoomed to the extents";
  dialog.Preview().SetView(3, 4, 5);
  dialog.DestroyPreview();
  ASSERT_TRUE(dialog.CreatePreview(&owner_));
  // The message is still answered with 1 but no longer zooms. The view and the note that the first
  // zoom is done belong to the dialog object and outlive its window, so a user gets back the
  // section last looked at.
  EXPECT_EQ(dialog.SendMessage(CPreviewDlg::kPreviewReady, 0, 0), 1);
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginX(), 3);
  EXPECT_DOUBLE_EQ(dialog.Preview().OriginY(), 4);
  EXPECT_DOUBLE_EQ(dialog.Preview().Scale(), 5);
}

TEST_F(PreviewTest, TheWindowStartsTheWorkerForItsParentAndItsDestructionStopsIt) {
  CPreviewDlg& dialog = Shown();
  EXPECT_TRUE(dialog.Worker().IsRunning());
  // The worker is told the window that owns the preview, not the preview's own handle.
  EXPECT_EQ(dialog.Worker().Owner(), owner_.GetSafeHwnd());
  dialog.DestroyPreview();
  // Checked directly after the call without pumping, so the worker has to be stopped by the time
  // DestroyPreview returns.
  EXPECT_FALSE(dialog.Worker().IsRunning());
}

// ---- the exported members ----

class PreviewStaticsTest : public PreviewDialogFixture {
 protected:
  // The static pointer refers to a dialog that the fixture made. It is cleared before the base
  // class tears down, so it cannot outlast the dialog and reach into the next test.
  void TearDown() override {
    CQvDatItemsEvaluate::m_pDlgPreview = nullptr;
    PreviewDialogFixture::TearDown();
  }
};

TEST_F(PreviewStaticsTest, WithoutAPreviewObjectEveryMemberDoesNothing) {
  CQvDatItemsEvaluate::m_pDlgPreview = nullptr;
  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, "", "", "", "");
  CQvDatItemsEvaluate::removeAllEntPreviewDialog();
  CQvDatItemsEvaluate::addLineToPreviewDialog(0, 0, 1, 1, 0, 1.0F, 7);
  CQvDatItemsEvaluate::addTextToPreviewDialog(0, 0, "A", 1, 1, 0, 1.0F, 7, T::alignLeft);
  CQvDatItemsEvaluate::setStatusPreviewDialog(false);
  // A status of true means free. Without a preview object the answer is false, so a caller that
  // waits for a free preview does not start drawing into nothing.
  EXPECT_FALSE(CQvDatItemsEvaluate::statusPreviewDialog());
  CQvDatItemsEvaluate::showPreviewDialog(owner_.GetSafeHwnd(), true);
  EXPECT_EQ(::GetWindow(owner_.GetSafeHwnd(), GW_ENABLEDPOPUP), nullptr);
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(&evaluation), -1);
}

TEST_F(PreviewStaticsTest, TheDrawingMembersFillTheListAndTheStatusIsTakenAndGivenBack) {
  CPreviewDlg& dialog = MakeDialog();
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  // Puts in an entity that removeAllEntPreviewDialog has to take out again. If it stayed, the list
  // would hold four entities and the numbering below would be off by one.
  AddLine(dialog.List(), {{0, 0}});
  EXPECT_TRUE(CQvDatItemsEvaluate::statusPreviewDialog());
  // false takes the status and true gives it back, so the calls up to the matching true form one
  // drawing pass.
  CQvDatItemsEvaluate::setStatusPreviewDialog(false);
  EXPECT_FALSE(CQvDatItemsEvaluate::statusPreviewDialog());
  CQvDatItemsEvaluate::removeAllEntPreviewDialog();
  CQvDatItemsEvaluate::addLineToPreviewDialog(1, 2, 3, 4, PS_DASH, 2.5F, 5);
  CQvDatItemsEvaluate::addTextToPreviewDialog(5, 6, "Pipe", 2.5, 0.8, PS_SOLID, 1.0F, 3, T::alignRight);
  // A null text still adds an entity, with an empty string, instead of being dropped or read
  // through.
  CQvDatItemsEvaluate::addTextToPreviewDialog(5, 6, nullptr, 2.5, 0.8, PS_SOLID, 1.0F, 3, T::alignLeft);
  CQvDatItemsEvaluate::setStatusPreviewDialog(true);
  EXPECT_TRUE(CQvDatItemsEvaluate::statusPreviewDialog());
  const auto& entities = dialog.List().Entities();
  ASSERT_EQ(entities.size(), 3u);
  const CPreviewEnt& line = *entities[0];
  // Entities and points are numbered from 1 while the vectors count from 0, so points[1] carries
  // the number 2.
  EXPECT_EQ(line.m_number, 1);
  EXPECT_EQ(line.m_kind, CPreviewEnt::kLine);
  EXPECT_EQ(line.m_penStyle, PS_DASH);
  EXPECT_FLOAT_EQ(line.m_penWidth, 2.5F);
  EXPECT_EQ(line.m_colour, 5);
  ASSERT_EQ(line.GetPointCount(), 2);
  EXPECT_EQ(line.m_points[1].m_number, 2);
  EXPECT_DOUBLE_EQ(line.m_points[1].m_x, 3);
  EXPECT_DOUBLE_EQ(line.m_points[1].m_y, 4);
  const CPreviewEnt& text = *entities[1];
  EXPECT_EQ(text.m_number, 2);
  EXPECT_EQ(text.m_kind, CPreviewEnt::kText);
  EXPECT_EQ(text.m_text, "Pipe");
  // The weight is not among the arguments; the member fills in 400 itself.
  EXPECT_EQ(text.m_weight, 400);
  EXPECT_DOUBLE_EQ(text.m_textHeight, 2.5);
  EXPECT_DOUBLE_EQ(text.m_widthFactor, 0.8);
  EXPECT_EQ(text.m_alignment, T::alignRight);
  EXPECT_EQ(text.GetPointCount(), 1);
  EXPECT_EQ(entities[2]->m_text, "");
}

TEST_F(PreviewStaticsTest, ShowingMakesAndDestroysTheWindowAndAReloadQueuesAMergedCopy) {
  CPreviewDlg& dialog = MakeDialog();
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  CQvDatItemsEvaluate::showPreviewDialog(owner_.GetSafeHwnd(), true);
  ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(dialog.GetSafeHwnd()), owner_.GetSafeHwnd());
  CQvDatItemsEvaluate::showPreviewDialog(owner_.GetSafeHwnd(), false);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(dialog.Worker().IsRunning());

  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, "", "", "", "");
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(&evaluation), 1);
  // The exact count can be read without a race because hiding the window has stopped the worker.
  EXPECT_EQ(dialog.Worker().QueuedCount(), 1) << "no window, no worker: the copy waits";
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(nullptr), -1);
  // A type outside the enumeration yields no merged copy, so the call reports -1. The count below
  // stays at 1, as nothing may be queued for a failed reload.
  evaluation.m_type = static_cast<T::QvItemsEvaluateType>(99);
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(&evaluation), -1) << "no merged copy";
  EXPECT_EQ(dialog.Worker().QueuedCount(), 1);
}

TEST_F(PreviewStaticsTest, ThePreviewRunPostsReadyToThePreviewWindow) {
  CPreviewDlg& dialog = MakeDialog();
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  ASSERT_TRUE(dialog.CreatePreview(&owner_));
  // Clears what the creation of the window has queued, so that a ready message found below comes
  // from the run itself.
  qor::win::PumpMessages();
  CQvDatItemsEvaluate evaluation(T::evalBuildingServices, "V", kRegistryPath, "", "", "", "");
  CQvDatItemsEvaluate::reloadPreviewDlg(&evaluation, owner_.GetSafeHwnd());
  MSG msg;
  // PM_REMOVE takes the message out. Without it the second look would find the same message and
  // could not show that a run without an evaluation posts nothing.
  EXPECT_TRUE(PeekMessageA(&msg, dialog.GetSafeHwnd(), CPreviewDlg::kPreviewReady, CPreviewDlg::kPreviewReady,
                           PM_REMOVE));
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(nullptr, nullptr), -1);
  EXPECT_FALSE(PeekMessageA(&msg, dialog.GetSafeHwnd(), CPreviewDlg::kPreviewReady, CPreviewDlg::kPreviewReady,
                            PM_REMOVE));
}

}  // namespace
}  // namespace qor::evaluate::ui::test
