// The pick window's mouse: picks told to the parent, the right button's menu or notification, and the cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pick_window_fixture.h"
#include "scene/gl_entity.h"
#include "scene/gl_scene.h"
#include "scene_dump.h"
#include "win/cursor.h"
#include "win/messages.h"
#include "win/resource.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace preview_test {
namespace {

using Dump = std::vector<std::string>;

// Loading leaves part 1 selected with its marker hidden. The click on marker 3 therefore has to do
// three things at once: show marker 1 again, hide marker 3 and move the arrow from (0,0,1) to
// (30,10,1).
TEST_F(PickWindowTest, ClickingThirdMarkerSelectsItAndTellsTheParent) {
  PreviewPickWnd& wnd = Make(1);
  LoadDefinition(wnd);
  CPoint point;
  // The marker is drawn at z 1, one above the part's own point, so the raised point is the one to
  // search around.
  ASSERT_TRUE(FindPickPoint(Point3D(30, 10, 1), 3, point));
  Click(WM_LBUTTONDOWN, point, MK_LBUTTON);

  EXPECT_EQ(wnd.GetSelectedPart(), 3);
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].from, wnd.GetSafeHwnd());
  EXPECT_EQ(parent_.notes[0].message, WM_PREVIEW_PICK);
  EXPECT_EQ(parent_.notes[0].wParam, 0u) << "modes 1 and 2 carry no key flags";
  EXPECT_EQ(parent_.notes[0].lParam, 3);
  const Dump dump = DumpScene(*wnd.GetScene());
  // The last 11 entities are three groups of name, marker and "name -1", then one more "name -1"
  // and the arrow: 3 * 3 + 2 = 11.
  const Dump tail(dump.end() - 11, dump.end());
  EXPECT_EQ(tail, (Dump{"name 1", "marker (0,0,1) c4", "name -1", "name 2", "marker (20,0,1) c4", "name -1",
                        "name 3", "marker (30,10,1) c4 hidden", "name -1", "name -1", "arrow (30,10,1) c1"}));
}

TEST_F(PickWindowTest, ClickOnNothingChangesNothingAndTellsNobody) {
  PreviewPickWnd& wnd = Make(1);
  LoadDefinition(wnd);
  const Dump before = DumpScene(*wnd.GetScene());
  // Makes sure the top right corner really is empty; otherwise the checks below would say nothing
  // about a miss.
  ASSERT_EQ(wnd.GetScene()->Pick(kSize - 1, 0), -1);
  Click(WM_LBUTTONDOWN, CPoint(kSize - 1, 0));
  EXPECT_TRUE(parent_.notes.empty());
  EXPECT_EQ(wnd.GetSelectedPart(), 1);
  EXPECT_EQ(DumpScene(*wnd.GetScene()), before);
}

TEST_F(PickWindowTest, ModesThreeAndFourIgnoreTheLeftButton) {
  PreviewPickWnd& wnd = Make(3);
  LoadDefinition(wnd);
  // In pan mode a left press could start a drag as well as a pick, so both are ruled out below: no
  // note to the parent and no mouse capture.
  wnd.SetMouseMode(PreviewViewWnd::kMousePan);
  // The presses run down the diagonal in steps of 5 pixels, so the result does not hang on one
  // chosen pixel.
  for (int x = 0; x < kSize; x += 5) Click(WM_LBUTTONDOWN, CPoint(x, x));
  EXPECT_TRUE(parent_.notes.empty());
  EXPECT_EQ(::GetCapture(), nullptr) << "no drag starts";
}

// Mode 0 groups come from names the definition cannot give, so the test adds one named group of its own.
TEST_F(PickWindowTest, ModeZeroHighlightsThePickedGroupOnlyWhenTheParentAgrees) {
  PreviewPickWnd& wnd = Make(0);
  LoadDefinition(wnd);
  // The last argument, 7, is the group name that a pick on this line returns and that the parent
  // receives as lParam.
  ASSERT_TRUE(wnd.AddLine(Point3D(0, 50, 0), Point3D(30, 50, 0), 2, 7));
  // The line at y 50 was added after the load, so the view is fitted again before a pixel on it is
  // looked for.
  wnd.ZoomExtents(false, 1.25);
  CPoint point;
  ASSERT_TRUE(FindPickPoint(Point3D(15, 50, 0), 7, point));
  // The added line was appended to the scene, which makes it the last entity.
  GLEntity* line = wnd.GetScene()->GetEntity(wnd.GetScene()->GetEntityCount() - 1);

  // When the parent answers FALSE the pick still becomes the selected part; only the highlight is
  // withheld.
  parent_.answer = FALSE;
  Click(WM_LBUTTONDOWN, point, MK_LBUTTON | MK_SHIFT);
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].message, WM_PREVIEW_PICK);
  EXPECT_EQ(parent_.notes[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(parent_.notes[0].lParam, 7);
  EXPECT_EQ(wnd.GetSelectedPart(), 7);
  EXPECT_FALSE(line->IsHighlighted());

  // The view has not changed, so the same pixel picks group 7 again and only the parent's answer
  // differs.
  parent_.answer = TRUE;
  Click(WM_LBUTTONDOWN, point, MK_LBUTTON);
  EXPECT_TRUE(line->IsHighlighted());
  EXPECT_EQ(wnd.GetScene()->GetHighlightedName(), 7);
}

TEST_F(PickWindowTest, ModeTwoHighlightsThePickedGroup) {
  PreviewPickWnd& wnd = Make(2);
  LoadDefinition(wnd);
  ASSERT_TRUE(wnd.AddCircle(Point3D(15, 50, 0), 3.0, 2, 4));
  wnd.ZoomExtents(false, 1.25);
  CPoint point;
  // The circle has its centre at (15,50) and radius 3, so (18,50) lies on its rim.
  ASSERT_TRUE(FindPickPoint(Point3D(18, 50, 0), 4, point));
  Click(WM_LBUTTONDOWN, point);
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].lParam, 4);
  EXPECT_TRUE(wnd.GetScene()->GetEntity(wnd.GetScene()->GetEntityCount() - 1)->IsHighlighted());
}

// With no menu set the right button gives the parent WM_PREVIEW_RCLICK, with the key flags in
// wParam and the click point as it came in.
TEST_F(PickWindowTest, RightClickWithoutMenuSendsThePoint) {
  Make(1);
  Click(WM_RBUTTONDOWN, CPoint(12, 34), MK_RBUTTON);
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].message, WM_PREVIEW_RCLICK);
  EXPECT_EQ(parent_.notes[0].wParam, static_cast<WPARAM>(MK_RBUTTON));
  EXPECT_EQ(parent_.notes[0].point.x, 12);
  EXPECT_EQ(parent_.notes[0].point.y, 34);
}


TEST_F(PickWindowTest, RightClickWithMenuTellsTheParentThenTracksTheSubmenu) {
  // Menu 132 with submenu index 1. That submenu has two items and submenu 0 has one, so the item
  // count noted by the parent tells which of them was used.
  PreviewPickWnd& wnd = Make(1, 132, 1);
  qor::win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("menu \"Next part\"\n"));
  {
    // The driver answers prompts only inside this block. A tracked popup menu waits for a choice,
    // and here the script makes it.
    qor::win::ScopedUiDriver scoped(driver);
    Click(WM_RBUTTONDOWN, CPoint(20, 30), MK_RBUTTON);
  }
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].message, WM_PREVIEW_MENU);
  EXPECT_EQ(parent_.notes[0].menuItems, 2) << "the submenu at the index";
  EXPECT_EQ(driver.TranscriptText(), "prompt menu \"Item list\" -> \"Next part\"\n") << "the parent owns the menu";

  // Another menu by id; submenu 0 has one item.
  wnd.SetPopupMenu(132, 0);
  qor::win::ScriptedDriver second;
  {
    qor::win::ScopedUiDriver scoped(second);
    Click(WM_RBUTTONDOWN, CPoint(20, 30), MK_RBUTTON);
  }
  ASSERT_EQ(parent_.notes.size(), 2u);
  EXPECT_EQ(parent_.notes[1].menuItems, 1);

  // Id 0 keeps the loaded menu.
  wnd.SetPopupMenu(0, 1);
  EXPECT_NE(wnd.GetPopupMenu().GetSafeHmenu(), nullptr);
}

TEST_F(PickWindowTest, RightClickWithAMenuButNoSuchSubmenuShowsNothing) {
  // Index 5 names no submenu. Since a menu is set, the press does not fall back to
  // WM_PREVIEW_RCLICK either, so the parent hears nothing.
  Make(1, 132, 5);
  qor::win::ScriptedDriver driver;
  {
    qor::win::ScopedUiDriver scoped(driver);
    Click(WM_RBUTTONDOWN, CPoint(20, 30), MK_RBUTTON);
  }
  EXPECT_TRUE(parent_.notes.empty());
  EXPECT_EQ(driver.TranscriptText(), "");
}

TEST_F(PickWindowTest, AMenuCanBeSetOnAWindowMadeWithout) {
  PreviewPickWnd& wnd = Make(1);
  EXPECT_EQ(wnd.GetPopupMenu().GetSafeHmenu(), nullptr);
  // Setting the menu on a live window is enough: the next right click sends WM_PREVIEW_MENU, not
  // WM_PREVIEW_RCLICK.
  wnd.SetPopupMenu(132, 1);
  ASSERT_NE(wnd.GetPopupMenu().GetSafeHmenu(), nullptr);
  qor::win::ScriptedDriver driver;
  {
    qor::win::ScopedUiDriver scoped(driver);
    Click(WM_RBUTTONDOWN, CPoint(20, 30), MK_RBUTTON);
  }
  ASSERT_EQ(parent_.notes.size(), 1u);
  EXPECT_EQ(parent_.notes[0].message, WM_PREVIEW_MENU);
}

// The cursor the window sets for a mouse mode, over the client area or the caption.
HCURSOR CursorFor(PreviewPickWnd& wnd, int mouseMode, LRESULT hitTest = HTCLIENT) {
  wnd.SetMouseMode(mouseMode);
  ::SetCursor(nullptr);
  // WM_SETCURSOR carries the hit test in the low word of lParam and the mouse message in the high
  // word. The cursor was cleared just before, so GetCursor below returns what this message set and
  // not a leftover.
  const LRESULT handled =
      wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.GetSafeHwnd()), MAKELPARAM(hitTest, WM_MOUSEMOVE));
  EXPECT_TRUE(handled);
  return ::GetCursor();
}

TEST_F(PickWindowTest, CursorsFollowTheMouseMode) {
  PreviewPickWnd& wnd = Make(1);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // LoadCursor gives the same handle for a resource that is already loaded, which is why handles
  // can be compared here and below.
  HCURSOR navigation = LoadCursorA(resources_, MAKEINTRESOURCEA(163));
  ASSERT_NE(navigation, nullptr);
  ASSERT_NE(navigation, arrow);
  EXPECT_EQ(CursorFor(wnd, 1), arrow) << "no cursors set yet";
  // The first id is the cursor at rest, the second the one shown during a drag.
  wnd.SetPanCursors(163, 163);
  wnd.SetZoomCursors(162, 162);
  EXPECT_EQ(CursorFor(wnd, 1), navigation);
  EXPECT_EQ(CursorFor(wnd, 2), LoadCursorA(resources_, MAKEINTRESOURCEA(162)));
  EXPECT_EQ(CursorFor(wnd, 3), arrow) << "rotate has none";
  EXPECT_EQ(CursorFor(wnd, 4), arrow) << "mouse mode 4 without a cursor";
  EXPECT_EQ(CursorFor(wnd, 0), arrow);
  EXPECT_EQ(CursorFor(wnd, 1, HTCAPTION), arrow);

  // The default cursor replaces the arrow only over the client area; the caption keeps the arrow,
  // as the last check shows.
  wnd.SetDefaultCursor(170);
  HCURSOR pointer = LoadCursorA(resources_, MAKEINTRESOURCEA(170));
  EXPECT_EQ(CursorFor(wnd, 0), pointer) << "the default cursor stands in for the arrow";
  EXPECT_EQ(CursorFor(wnd, 4), pointer);
  EXPECT_EQ(CursorFor(wnd, 1), navigation);
  EXPECT_EQ(CursorFor(wnd, 0, HTCAPTION), arrow);
}

TEST_F(PickWindowTest, DragsShowTheDragCursor) {
  PreviewPickWnd& wnd = Make(1);
  // Two different ids, so the check can tell the drag cursor (161) from the one at rest (170).
  wnd.SetRotateCursors(170, 161);
  wnd.SetMouseMode(PreviewViewWnd::kMouseRotate);
  ::SetCursor(nullptr);
  Click(WM_LBUTTONDOWN, CPoint(50, 50), MK_LBUTTON);
  EXPECT_EQ(::GetCursor(), LoadCursorA(resources_, MAKEINTRESOURCEA(161)));
  EXPECT_TRUE(parent_.notes.empty()) << "a drag picks nothing";
  // Ends the drag before the next mouse mode is set.
  Click(WM_LBUTTONUP, CPoint(50, 50));

  wnd.SetMouseMode(PreviewViewWnd::kMouseZoom);
  ::SetCursor(nullptr);
  Click(WM_LBUTTONDOWN, CPoint(50, 50), MK_LBUTTON);
  EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_ARROW)) << "zoom has no drag cursor";
  Click(WM_LBUTTONUP, CPoint(50, 50));
}

TEST_F(PickWindowTest, MiddleButtonPanShowsThePanDragCursorOnlyWithNavigation) {
  PreviewPickWnd& wnd = Make(1);
  wnd.SetPanCursors(170, 163);
  ::SetCursor(nullptr);
  Click(WM_MBUTTONDOWN, CPoint(50, 50), MK_MBUTTON);
  // The cursor is still null because the middle button did nothing at all.
  EXPECT_EQ(::GetCursor(), nullptr) << "the pick window is made without mouse navigation";
  wnd.EnableMouseNavigation(true);
  Click(WM_MBUTTONDOWN, CPoint(50, 50), MK_MBUTTON);
  EXPECT_EQ(::GetCursor(), LoadCursorA(resources_, MAKEINTRESOURCEA(163)));
  Click(WM_MBUTTONUP, CPoint(50, 50));
  // The start value of -1 is no mouse mode, so the result must have been written by the call.
  int mode = -1;
  wnd.GetMouseMode(mode);
  EXPECT_EQ(mode, PreviewViewWnd::kMouseNone);
}

}  // namespace
}  // namespace preview_test
