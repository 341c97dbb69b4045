// The preview view window on the screen: an offscreen render of drawn entities saved as BMP, the background
// schemes, highlighted parts, the mirror mark and the frame on the parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/gl_entity.h"
#include "scene/gl_material.h"
#include "scene/gl_viewport.h"
#include "scene/matrix4x4.h"
#include "support/temp_dir.h"
#include "view_window_fixture.h"
#include "win/dc_image.h"
#include "win/dc_record.h"
#include "win/gdi_window.h"
#include "win/window.h"

namespace preview_test {
namespace {

using qor::win::Image;

// Checks what the preview view window puts on the screen by painting it for real and counting
// pixels of known colours. The fixture supplies a 200 x 100 view with no pending update; a test
// changes the scene or the scheme, has Paint force a repaint and read the pixels back, and
// compares them with colours from the scene's own material table. Redraw flags are checked through
// the window's update region, which has to be looked at before Paint empties it. The mirror mark
// and the frame on the parent are checked from the recorded calls of a device context.
class PaintTest : public ViewWindowTest {
 protected:
  HWND View() const { return view_->m_hWnd; }
  GLViewport& Viewport() const { return *view_->GetScene()->GetCurrentViewport(); }

  // Paints the whole window now and reads its pixels back.
  Image Paint() const {
    // UpdateWindow sends WM_PAINT only when an update region is pending, so without this call the
    // capture could return the pixels of an earlier paint.
    view_->Invalidate(TRUE);
    view_->UpdateWindow();
    Image image;
    // An EXPECT, since the ASSERT macros return without a value and do not compile in a function
    // that returns an Image.
    EXPECT_TRUE(qor::win::CaptureDC(::GetDC(View()), image));
    return image;
  }
  COLORREF Color(int index) const {
    const GLMaterial* m = view_->GetScene()->GetMatLib().GetAt(index);
    // Adding 0.5 before the cast rounds to the nearest byte: a component of 0.5 gives 127.5 + 0.5
    // = 128, where the bare cast would cut it to 127.
    auto byte = [](float v) { return static_cast<BYTE>(v * 255.0f + 0.5f); };
    return RGB(byte(m->diffuse[0]), byte(m->diffuse[1]), byte(m->diffuse[2]));
  }
  // Two steps of difference per channel are allowed, so a rounding difference between the float
  // colour and the stored pixel does not fail a test.
  static bool Close(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 2;
  }
  static int CountOf(const Image& image, COLORREF color) {
    return static_cast<int>(
        std::count_if(image.pixels.begin(), image.pixels.end(), [&](COLORREF p) { return Close(p, color); }));
  }
  // How many pixels of the colour one column holds.
  static int ColumnCountOf(const Image& image, LONG x, COLORREF color) {
    int n = 0;
    for (LONG y = 0; y < image.height; ++y) n += Close(image.At(x, y), color) ? 1 : 0;
    return n;
  }
  void ClearColor(float& r, float& g, float& b, float& a) const { Viewport().GetClearColor(r, g, b, a); }
};

// ---- an offscreen render ----

TEST_F(PaintTest, DrawnEntitiesRenderOffscreenAndSaveAsBmp) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(100, 0, 0), 1, 0));
  ASSERT_TRUE(view_->AddCircle(Point3D(50, 0, 0), 20, 3, 1));
  ASSERT_TRUE(view_->AddSolid(Point3D(80, 10, 0), Point3D(95, 10, 0), Point3D(80, 25, 0), Point3D(95, 25, 0), 5, 2));
  view_->ZoomExtents(false, 1.25);
  const Image image = Paint();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  const int background = CountOf(image, RGB(0, 0, 0));
  EXPECT_GT(background, kWidth * kHeight / 2) << "mostly the black background";
  EXPECT_GT(CountOf(image, Color(1)), 50) << "the line";
  EXPECT_GT(CountOf(image, Color(3)), 50) << "the circle";
  EXPECT_GT(CountOf(image, Color(5)), 20) << "the solid";
  // The counts reach 20000 only if the pixels each match exactly one of the four colours. A stray
  // blended pixel makes the sum too small, and two colours within the tolerance of each other
  // would make it too large.
  EXPECT_EQ(CountOf(image, Color(1)) + CountOf(image, Color(3)) + CountOf(image, Color(5)) + background,
            kWidth * kHeight)
      << "nothing else is drawn";

  qor::test::TempDir dir;
  const std::string path = dir / "preview.bmp";
  ASSERT_TRUE(qor::win::SaveBmp(image, path));
  const std::string bytes = dir.Read("preview.bmp");
  // 14 bytes of file header and 40 of info header, then 3 x 200 x 100 = 60000 bytes of pixels:
  // 60054 in all. BMP rows are padded to a multiple of 4, which 600 already is.
  ASSERT_EQ(bytes.size(), 54u + 3u * kWidth * kHeight) << "24-bit rows of 600 bytes need no padding";
  EXPECT_EQ(bytes.substr(0, 2), "BM");
}

TEST_F(PaintTest, TheForegroundColourIsBlackOnWhite) {
  view_->SetBackgroundScheme(PreviewViewWnd::kWhite, false);
  // Both lines ask for colour 7 while the scheme is already white, and the counts below find them
  // in colour 0 instead.
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(100, 0, 0), 7, 0));
  ASSERT_TRUE(view_->AddLine(Point3D(0, 10, 0), Point3D(100, 10, 0), 7, 0));
  view_->ZoomExtents(false, 1.25);
  const Image image = Paint();
  EXPECT_TRUE(Close(image.At(0, 0), RGB(255, 255, 255))) << "the white background";
  EXPECT_GT(CountOf(image, Color(0)), 100) << "both lines in colour 0";
  EXPECT_EQ(CountOf(image, Color(0)) + CountOf(image, RGB(255, 255, 255)), kWidth * kHeight);
}

// ---- background schemes ----

struct SchemeRow {
  int scheme;
  double component;
};

// Components are on the 0 to 255 scale of GetBackgroundColor. The row with -1 shows that an index
// without a colour of its own is still kept and read back, with black as its colour.
const SchemeRow kSchemeRows[] = {{0, 0}, {1, 255}, {2, 192}, {3, 0}, {-1, 0}};

TEST_F(PaintTest, EachSchemeHasItsColour) {
  for (const SchemeRow& row : kSchemeRows) {
    view_->SetBackgroundScheme(row.scheme, false);
    EXPECT_EQ(view_->GetBackgroundScheme(), row.scheme);
    // Starting from -1, a value no row expects, makes an output that is left unwritten fail the
    // comparison.
    double r = -1, g = -1, b = -1;
    view_->GetBackgroundColor(r, g, b);
    EXPECT_EQ(r, row.component) << "scheme " << row.scheme;
    EXPECT_EQ(g, row.component) << "scheme " << row.scheme;
    EXPECT_EQ(b, row.component) << "scheme " << row.scheme;
    float cr = -1, cg = -1, cb = -1, ca = -1;
    ClearColor(cr, cg, cb, ca);
    // The viewport holds the same colour on a scale of 0 to 1: for scheme 2, 192 / 255 is about
    // 0.753.
    EXPECT_FLOAT_EQ(cr, static_cast<float>(row.component / 255.0)) << "scheme " << row.scheme;
    EXPECT_FLOAT_EQ(cb, static_cast<float>(row.component / 255.0)) << "scheme " << row.scheme;
    EXPECT_EQ(ca, 1.0f);
  }
}

TEST_F(PaintTest, TheSchemeAlreadyShownLeavesTheClearColourButUpdatesTheViewport) {
  view_->SetBackgroundScheme(PreviewViewWnd::kGrey, false);
  const float grey = 192.0f / 255.0f;
  Viewport().SetClearColor(grey, grey, grey, 0.5f);  // the same colour with an alpha of its own
  // Uses up any change flag left from earlier calls, so that the check below can only see one
  // raised by the second SetBackgroundScheme.
  Viewport().TakeSizeChanged();
  view_->SetBackgroundScheme(PreviewViewWnd::kGrey, false);
  float r = 0, g = 0, b = 0, a = 0;
  ClearColor(r, g, b, a);
  EXPECT_EQ(a, 0.5f) << "not set again";
  EXPECT_TRUE(Viewport().TakeSizeChanged()) << "the viewport is updated all the same";
  // SetUp validated the window and nothing has painted since, so a pending region here could only
  // come from the calls in this test.
  EXPECT_FALSE(Invalidated()) << "redraw false";
}

TEST_F(PaintTest, RedrawInvalidatesTheWholeWindow) {
  view_->SetBackgroundScheme(PreviewViewWnd::kWhite, true);
  RECT update{};
  ASSERT_TRUE(::GetUpdateRect(View(), &update, FALSE));
  EXPECT_EQ(update.right - update.left, kWidth);
  EXPECT_EQ(update.bottom - update.top, kHeight);
}

TEST_F(PaintTest, ErasingPutsTheSchemeColourBack) {
  view_->SetBackgroundScheme(PreviewViewWnd::kWhite, false);
  // A colour that belongs to no scheme, so finding white afterwards proves that the erase message
  // set it again.
  Viewport().SetClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  EXPECT_NE(::SendMessageA(View(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(::GetDC(View())), 0), 0)
      << "the background counts as erased";
  float r = 0, g = 0, b = 0, a = 0;
  ClearColor(r, g, b, a);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 1.0f);
  EXPECT_EQ(b, 1.0f);
  const Image image = Paint();
  EXPECT_EQ(CountOf(image, RGB(255, 255, 255)), kWidth * kHeight);
}

// ---- resizing ----

TEST_F(PaintTest, ResizingKeepsTheViewportAndTheCameraInStep) {
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(100, 0, 0), 1, 0));
  view_->ZoomExtents(false, 1.25);
  Viewport().TakeSizeChanged();
  // Changes the angles without rebuilding the view matrix. The comparison below reads the matrix
  // directly, so it passes only if resizing the window rebuilt it.
  Camera().SetAngles(0, 0, 0.5);
  view_->MoveWindow(kLeft, kTop, 120, 60);
  EXPECT_TRUE(Viewport().TakeSizeChanged()) << "the viewport was updated";
  Matrix4x4 turned;
  turned.SetRotationZ(0.5);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(Camera().GetViewMatrix().At(r, c), turned.At(r, c), 1e-9) << r << c;
  }
  // Turns the line back to horizontal before painting; here the matrix is rebuilt by hand, as no
  // resize follows.
  Camera().SetAngles(0, 0, 0);
  Camera().UpdateViewMatrix();
  const Image image = Paint();
  ASSERT_EQ(image.width, 120);
  ASSERT_EQ(image.height, 60);
  EXPECT_GT(ColumnCountOf(image, 60, Color(1)), 0) << "the line crosses the middle of the smaller picture";
}

// ---- highlighted parts ----

TEST_F(PaintTest, HighlightingAPartDrawsItWithTheThickerLine) {
  // The last argument is the name that HighlightName looks for. The three lines are then found at
  // the indexes 1, 3 and 5, because the scene holds another entity ahead of each of them.
  ASSERT_TRUE(view_->AddLine(Point3D(0, 0, 0), Point3D(100, 0, 0), 1, 1));
  ASSERT_TRUE(view_->AddLine(Point3D(0, 20, 0), Point3D(100, 20, 0), 3, 2));
  ASSERT_TRUE(view_->AddLine(Point3D(0, 40, 0), Point3D(100, 40, 0), 5, -1));
  view_->ZoomExtents(false, 1.25);
  GLScene& scene = *view_->GetScene();

  view_->HighlightName(2, false);
  EXPECT_FALSE(Invalidated());
  EXPECT_EQ(scene.GetHighlightedName(), 2);
  EXPECT_FALSE(scene.GetEntity(1)->IsHighlighted());
  EXPECT_TRUE(scene.GetEntity(3)->IsHighlighted());
  EXPECT_FALSE(scene.GetEntity(5)->IsHighlighted()) << "the group ended before it";
  Image image = Paint();
  // The lines run horizontally, so the pixels of a colour in one column give the thickness of its
  // line: 1 when plain, 3 when highlighted. The redraw flag was false, yet the next paint shows
  // the highlight.
  EXPECT_EQ(ColumnCountOf(image, kWidth / 2, Color(1)), 1);
  EXPECT_EQ(ColumnCountOf(image, kWidth / 2, Color(3)), 3);

  view_->HighlightName(1, true);
  EXPECT_TRUE(Invalidated());
  EXPECT_TRUE(scene.GetEntity(1)->IsHighlighted());
  EXPECT_FALSE(scene.GetEntity(3)->IsHighlighted()) << "the other highlights are cleared";
  image = Paint();
  EXPECT_EQ(ColumnCountOf(image, kWidth / 2, Color(1)), 3);
  EXPECT_EQ(ColumnCountOf(image, kWidth / 2, Color(3)), 1);
}

// ---- the mirror mark and the frame ----

// The lines after the first selection of the pen in a transcript, up to the next selection.
std::vector<std::string> LinesWithPen(const std::vector<std::string>& transcript, const std::string& pen) {
  std::vector<std::string> lines;
  // The whole record must match, width and colour included. A pen that was never selected gives an
  // empty list, which the tests use to show that nothing was drawn with it.
  auto it = std::find(transcript.begin(), transcript.end(), "SelectObject " + pen);
  if (it == transcript.end()) return lines;
  // rfind with position 0 looks only at the start of the record, so it serves as a prefix test and
  // any later selection ends the list.
  for (++it; it != transcript.end() && it->rfind("SelectObject", 0) != 0; ++it) lines.push_back(*it);
  return lines;
}

TEST_F(PaintTest, TheMirroredViewShowsTheMirrorMarkUntilCleared) {
  // Two triangles, 8 wide and 6 high, on either side of a vertical line at x = 16. The first spans
  // x 5 to 13 and the second 19 to 27, which leaves a gap of 3 on both sides of the line; y runs
  // from 5 to 11. The divisions are integer ones.
  const std::vector<std::string> kMark = {
      // w = 200 / 25 = 8, h = 100 / 15 = 6
      "MoveToEx 5,11", "LineTo 13,5",  "LineTo 13,11", "LineTo 5,11", "MoveToEx 16,11",
      "LineTo 16,5",   "MoveToEx 19,5", "LineTo 19,11", "LineTo 27,11", "LineTo 19,5",
  };
  const HDC dc = ::GetDC(View());
  // Drops what was recorded so far, so that the next transcript holds just the calls of the paint
  // under test.
  qor::win::TakeTranscript(dc);
  view_->SetStandardView(true, false);
  Image image = Paint();
  EXPECT_EQ(LinesWithPen(qor::win::TakeTranscript(dc), "pen PS_SOLID 1 #FFFFFF"), kMark);
  // The point (13, 8) lies on the upright edge of the first triangle, which runs from y = 5 to y =
  // 11 at x = 13.
  EXPECT_TRUE(Close(image.At(13, 8), RGB(255, 255, 255))) << "the mark is on the picture";

  view_->ClearScene();
  image = Paint();
  EXPECT_TRUE(LinesWithPen(qor::win::TakeTranscript(dc), "pen PS_SOLID 1 #FFFFFF").empty());
  EXPECT_TRUE(Close(image.At(13, 8), RGB(0, 0, 0)));
}

TEST_F(PaintTest, AFramedViewDrawsItsFrameOnTheParent) {
  auto framed = MakeView(true, true, false);
  ASSERT_NE(framed, nullptr);
  const HDC parentDC = ::GetDC(parent_.m_hWnd);
  qor::win::TakeTranscript(parentDC);
  framed->Invalidate(TRUE);
  framed->UpdateWindow();
  // The view covers 10 to 210 across and 10 to 110 down in the parent, and the frame runs one
  // pixel outside it: 9 to 211 and 9 to 111.
  const std::vector<std::string> kFrame = {"MoveToEx 9,9", "LineTo 211,9", "LineTo 211,111", "LineTo 9,111",
                                           "LineTo 9,9"};
  EXPECT_EQ(LinesWithPen(qor::win::TakeTranscript(parentDC), "pen PS_SOLID 2 #D4D0C8"), kFrame);

  // The view without a frame leaves the parent alone.
  Paint();
  // The transcript was emptied by the check before, so a frame drawn by this second paint would
  // show up here.
  EXPECT_TRUE(LinesWithPen(qor::win::TakeTranscript(parentDC), "pen PS_SOLID 2 #D4D0C8").empty());
}

}  // namespace
}  // namespace preview_test
