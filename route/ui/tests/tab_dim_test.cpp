// The dimensions page: its start values, the side combo and its no-choice entry, the two layouts, Enter in the
// standard-size edits, the fitting positions button, and the route kind's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/tab_dim.h"
#include "route_pages_fixture.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

using Ids = std::vector<int>;

// Helpers that read the page's real windows. The results keep the order of `ids`, so expected
// lists have to follow that order too. Every identifier has to name a control of the page, as the
// result of GetDlgItem is used directly.
class TabDimTest : public RoutePagesTest {
 protected:
  // The identifiers among `ids` whose controls on the page are visible (or enabled).
  static Ids Visible(CWnd& page, const Ids& ids) {
    Ids visible;
    for (int id : ids) {
      // IsWindowVisible also asks for visible parents, so the page itself has to be showing or the
      // list comes out empty.
      if (page.GetDlgItem(id)->IsWindowVisible()) visible.push_back(id);
    }
    return visible;
  }
  static Ids Enabled(CWnd& page, const Ids& ids) {
    Ids enabled;
    for (int id : ids) {
      // This looks at the control's own state; a hidden control can still count as enabled.
      if (page.GetDlgItem(id)->IsWindowEnabled()) enabled.push_back(id);
    }
    return enabled;
  }
  static CPoint Corner(CWnd& page, int id) {
    CRect rect;
    page.GetDlgItem(id)->GetWindowRect(&rect);
    // Screen coordinates become the page's own, so corners of two controls can be compared
    // wherever the dialog stands.
    page.ScreenToClient(&rect);
    return rect.TopLeft();
  }
};

TEST_F(TabDimTest, AHeatingRouteStartsFromItsOwnRememberedValues) {
  // A route of this kind uses keys with a T added: LAST_T is stored as LAST_TT and LAST_RO as
  // LAST_ROT. The values are stored before the dialog opens, because the page reads its start
  // values from them.
  routeApp.KindIsV = false;
  Store("HIST_WIDTHT1", "500");
  Store("LAST_WIDTHT", "777");
  PagesDialog dialog;
  // The start values differ from the expected ones, so a callback that did not run makes the test
  // fail.
  int side = -1;
  int sideShown = -1;
  std::vector<std::string> widths;
  int widthShown = -1;
  std::string widthText;
  // The page's values are copied out here, while its windows exist, and checked after the run.
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabDim& page = *d.PageDim;
    side = page.FixedSide;
    sideShown = page.SideCombo.GetCurSel();
    widths = qor::test::Entries(page.WidthCombo);
    widthShown = page.WidthCombo.GetCurSel();
    widthText = static_cast<LPCSTR>(page.WidthText);
    // The air state's and the extra losses' keys of a heating route.
    page.VelocityCombo.AddString("25");
    page.VelocityCombo.SetCurSel(page.VelocityCombo.GetCount() - 1);
    // The velocity combo serves for both keys, so its 25 lands under each of them. It also enters
    // that combo's history, once although it is applied twice.
    d.ApplyComboValue(page.VelocityCombo, nullptr, "LAST_T", nullptr);
    d.ApplyComboValue(page.VelocityCombo, nullptr, "LAST_RO", nullptr);
    RouteSegment section(&d.Route, 0, nullptr);
    page.StdWidthEdit.SetWindowText("3");
    d.ApplyEditValue(page.StdWidthEdit, section, "LAST_LOSS1");
  };
  // 2 is IDCANCEL: the dialog is closed by Cancel, and what was applied earlier is stored all the
  // same.
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(side, 1) << "no LAST_AORBT: the height is given";
  EXPECT_EQ(sideShown, 1);
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths[0], "777") << "an unlisted last width goes to the top";
  EXPECT_EQ(widthShown, 0);
  EXPECT_EQ(widthText, "777");
  EXPECT_EQ(Stored("LAST_TT"), "25");
  EXPECT_EQ(Stored("LAST_ROT"), "25");
  EXPECT_EQ(Stored("LAST_LOSS1T"), "3");
  for (int k = 1; k <= 5; ++k) {
    char value[16] = {};
    const std::string key = "HIST_WT" + std::to_string(k);
    // The default "<missing>" tells an absent key from an empty one: an absent key would return
    // that text and fail. So HIST_WT2 to HIST_WT5 have to be present with empty values, while
    // HIST_WT1 holds 25.
    EXPECT_EQ(GetPrivateProfileStringA("ROUTEV", key.c_str(), "<missing>", value, sizeof value, IniPath().c_str()) > 0
                  ? std::string(value)
                  : std::string(),
              k == 1 ? "25" : "")
        << key;
  }
  // The keys without the added T belong to the other kind of route and have to stay untouched.
  for (const char* key : {"LAST_T", "LAST_RO", "LAST_LOSS1", "HIST_W1"}) EXPECT_EQ(Stored(key), "") << key;
}

TEST_F(TabDimTest, TheNoChoiceSideIsNeverChosenAndGoesOnceAnotherSideIs) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  AddSection(dialog.Route, 2, 1);
  dialog.EditMode = true;  // the sections keep their sides
  dialog.onOpen = [](PagesDialog& d) {
    Complete(d);
    Select(d, {0, 1});
  };
  std::vector<int> seen;
  std::vector<std::string> entries;
  std::vector<std::int32_t> sides;
  int refusedShown = -1;
  // The callback runs after the script's selections and before the closing Cancel, so it sees the
  // side already chosen.
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabDim& page = *d.PageDim;
    seen.push_back(page.FixedSide);
    entries = qor::test::Entries(page.SideCombo);
    // The sides are read before the refused choice below, so they show what the script's selection
    // did to both selected sections.
    for (std::int32_t k = 0; k < 2; ++k) sides.push_back(d.Route.Sections.GetAt(k)->Dimensions->FixedSide);
    // The no-choice entry cannot be chosen: the side shown before comes back.
    d.SelectNoChoice(page.SideCombo, nullptr);
    // Selecting an entry from code sends no notification, so the CBN_SELCHANGE a user's choice
    // would cause is sent by hand. The page answers it by going back to entry 1.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CTabDim::kSideCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(page.SideCombo.m_hWnd));
    refusedShown = page.SideCombo.GetCurSel();
  };
  EXPECT_EQ(Run(dialog, "select 1131 #1\nselect 1107 #1\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(entries, (std::vector<std::string>{"Side A", "Side B", "Round"})) << "the no-choice entry is gone";
  EXPECT_EQ(sides, (std::vector<std::int32_t>{1, 1}));
  // Here the key has no added T, unlike the heating route's LAST_AORBT.
  EXPECT_EQ(Stored("LAST_AORB"), "1");
  EXPECT_EQ(refusedShown, 1);
}

TEST_F(TabDimTest, EnterInAStandardSizeAppliesItAndKeepsItsTextSelected) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  dialog.EditMode = true;
  dialog.onOpen = [](PagesDialog& d) {
    Complete(d);
    Select(d, {0});
  };
  std::string height;
  int start = -1;
  int end = -1;
  dialog.whileOpen = [&](PagesDialog& d) {
    height = d.Route.Sections.GetAt(0)->GetHeight(1);
    d.PageDim->StdHeightEdit.GetSel(start, end);
  };
  // The script types 450 in the height edit and presses Enter there. Enter applies the size
  // without closing the dialog, so the run still ends with Cancel's 2 and not with OK's 1.
  EXPECT_EQ(Run(dialog, "select 1131 #1\nfocus 1125\nset 1125 450\nkey 1125 enter\n"), 2)
      << driver_.TranscriptText();
  EXPECT_EQ(height, "450");
  EXPECT_TRUE(dialog.Route.Sections.GetSize() == 0) << "the dialog went on until Cancel";
  // 0 to 3 covers the three characters of "450", so the next typing replaces the whole size.
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(Stored("LAST_HEIGHT"), "") << "typed sizes are not remembered";
}

TEST_F(TabDimTest, TheFittingPositionsButtonDoesNothingWhenPositionsExist) {
  PagesDialog dialog;
  dialog.Route.DimensionsOnly = true;
  AddSection(dialog.Route);
  // One object already in the list is what makes the button's click do nothing.
  dialog.Route.ObjectLists.Objects.AddTail(std::make_unique<RouteObject>(RouteDesign::kNodeOpenEnd));
  bool enabled = false;
  dialog.whileOpen = [&](PagesDialog& d) {
    // The button's state is recorded because a disabled button would also leave the count at 0;
    // the test has to show that the click reached an enabled one.
    enabled = d.PageDim->GetDlgItem(CTabDim::kFittingPositions)->IsWindowEnabled() != FALSE;
  };
  EXPECT_EQ(Run(dialog, "click 1166\n"), 2) << driver_.TranscriptText();
  EXPECT_TRUE(enabled);
  EXPECT_EQ(dialog.Route.AutoPositionCount, 0);
  EXPECT_EQ(dialog.Route.ObjectLists.Objects.GetCount(), 0u) << "freed with the window";
}

TEST_F(TabDimTest, TheSideControlsFollowTheModeAndTheSides) {
  struct Case {
    bool dimensionsOnly;
    int flags;
    Ids expected;  // visible in sizing mode, enabled in dimensions-only mode
  };
  // The expected lists below name their controls in the order of these two, since vectors compare
  // element by element.
  const Ids sizing = {CTabDim::kWidthCombo,    CTabDim::kHeightCombo,     CTabDim::kComputedWidth,
                      CTabDim::kComputedHeight, CTabDim::kStdWidth,       CTabDim::kStdHeight,
                      CTabDim::kComputedDiameter, CTabDim::kStdDiameter};
  const Ids sizes = {CTabDim::kDiameterCombo, CTabDim::kWidthCombo, CTabDim::kHeightCombo};
  // The flags mean different things in the two modes. When sizing, 1 gives the width and computes
  // the height, 2 the reverse, 3 computes both without a standard size, and 4 is round. With
  // dimensions only, 1 is rectangular, 2 is round, 3 enables both sets and 4 none.
  const Case cases[] = {
      {false, 1, {CTabDim::kWidthCombo, CTabDim::kComputedHeight, CTabDim::kStdHeight}},
      {false, 2, {CTabDim::kHeightCombo, CTabDim::kComputedWidth, CTabDim::kStdWidth}},
      {false, 3, {CTabDim::kComputedWidth, CTabDim::kComputedHeight}},
      {false, 4, {CTabDim::kComputedDiameter, CTabDim::kStdDiameter}},
      {true, 1, {CTabDim::kWidthCombo, CTabDim::kHeightCombo}},
      {true, 2, {CTabDim::kDiameterCombo}},
      {true, 3, {CTabDim::kDiameterCombo, CTabDim::kWidthCombo, CTabDim::kHeightCombo}},
      {true, 4, {}},
  };
  PagesDialog dialog;
  std::vector<Ids> seen;
  std::string mixed;
  dialog.onOpen = &Complete;
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabDim& page = *d.PageDim;
    // The page has to be the one showing, or Visible would find none of its controls.
    d.ShowPage(CQorRouteV::kPageDim);
    for (const Case& c : cases) {
      // The cases run on one page in turn, so each call also has to undo the one before: flags 2
      // must hide the width combo that flags 1 showed.
      page.ShowSideControls(c.dimensionsOnly, c.flags);
      seen.push_back(c.dimensionsOnly ? Enabled(page, sizes) : Visible(page, sizing));
      if (!c.dimensionsOnly && c.flags == 3) mixed = qor::test::WindowText(page.GetDlgItem(CTabDim::kVelocity)->m_hWnd);
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // The loop indexes `seen` by case, so a short list has to stop the test first.
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(seen[k], cases[k].expected) << "dimensions only " << cases[k].dimensionsOnly << ", flags "
                                          << cases[k].flags;
  }
  EXPECT_EQ(mixed, "(none)");
}

TEST_F(TabDimTest, TheDimensionsOnlyLayoutIsBuiltFromTheTemplatesRowsAndColumns) {
  PagesDialog dialog;
  dialog.onOpen = &Complete;
  CPoint velocity;
  CPoint side;
  CPoint diameter;
  // Both flags start at the opposite of what is expected, so they fail unless the callback sets
  // them.
  bool diameterShownInSizing = true;
  bool diameterShown = false;
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabDim& page = *d.PageDim;
    d.ShowPage(CQorRouteV::kPageDim);
    // The corners are taken in the sizing layout, before the second call rearranges the page. The
    // diameter combo then takes the side combo's column and the velocity combo's row: with these
    // at (150, 60) and (10, 20), it would go to (150, 20).
    page.ArrangeForMode(false);
    velocity = Corner(page, CTabDim::kVelocityCombo);  // P1
    side = Corner(page, CTabDim::kSideCombo);          // P3
    diameterShownInSizing = page.GetDlgItem(CTabDim::kDiameterCombo)->IsWindowVisible() != FALSE;
    page.ArrangeForMode(true);
    diameter = Corner(page, CTabDim::kDiameterCombo);
    diameterShown = page.GetDlgItem(CTabDim::kDiameterCombo)->IsWindowVisible() != FALSE;
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(diameter.x, side.x);
  EXPECT_EQ(diameter.y, velocity.y);
  EXPECT_FALSE(diameterShownInSizing);
  EXPECT_TRUE(diameterShown);
}

}  // namespace
}  // namespace qor::route::test
