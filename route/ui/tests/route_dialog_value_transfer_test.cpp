// The route dialog's value pipeline: what the pages hand on reaches the selected sections and "QOR.INI", what is
// refused reaches neither; the dimensions and losses pages show the results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/tab_dim.h"
#include "route/tab_loss.h"
#include "route/tab_q.h"
#include "route_pages_fixture.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

class RouteValuesTest : public RoutePagesTest {
 protected:
  // Whether the key of [ROUTEV] exists (empty or not).
  bool IniHas(const std::string& key) const {
    char value[64] = {};
    GetPrivateProfileStringA("ROUTEV", key.c_str(), "<missing>", value, sizeof value, IniPath().c_str());
    return std::string(value) != "<missing>";
  }
  // A sizing route with its three pages and the sections selected; with `firstFlow`, the first section's air
  // terminal takes that flow of its own, carried on along the route in its flow sense.
  void OpenSizing(PagesDialog& dialog, std::vector<std::int32_t> selection, const char* firstFlow = nullptr) {
    dialog.onOpen = [selection, firstFlow](PagesDialog& d) {
      Complete(d);
      if (firstFlow != nullptr) {
        RouteSegment& first = *d.Route.Sections.GetAt(0);
        first.Air->SetOwnFlow(firstFlow);
        first.SetFlowMethod(d.Route.SystemIndex, RouteAirData::kOwnFlow);
      }
      Select(d, selection);
    };
  }
};

// A value typed is the section's whatever the box showed as it got the focus (there another section's value, or
// the same one): the section is sized from it, and given again it stays, answered as taken.
TEST_F(RouteValuesTest, AValueTypedEqualToWhatTheBoxShowsIsTheSections) {
  PagesDialog dialog;
  AddSection(dialog.Route);
  OpenSizing(dialog, {0});
  int taken = -1;
  int takenAgain = -1;
  std::string width;
  std::string widthAgain;
  dialog.whileOpen = [&](PagesDialog& d) {
    // The width is the given side (the pages start each section with the remembered side).
    d.Route.Sections.GetAt(0)->Dimensions->FixedSide = 0;
    d.PageDim->WidthCombo.AddString("500");
    d.PageDim->WidthCombo.SetCurSel(0);
    taken = d.OnValueChanged(1, "500");
    width = d.Route.Sections.GetAt(0)->Dimensions->GetWidth(0);
    takenAgain = d.OnValueChanged(1, "500");
    widthAgain = d.Route.Sections.GetAt(0)->Dimensions->GetWidth(0);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(width, "500");
  EXPECT_EQ(takenAgain, 1);
  EXPECT_EQ(widthAgain, "500");
  EXPECT_EQ(Stored("LAST_WIDTH"), "500");
}

TEST_F(RouteValuesTest, AZeroDiameterIsRefusedAndAZeroExtraLossIsTaken) {
  PagesDialog diameters;
  diameters.Route.DimensionsOnly = true;
  AddSection(diameters.Route, 38, 2);
  diameters.onOpen = [](PagesDialog& d) { Select(d, {0}); };
  int refused = -1;
  diameters.whileOpen = [&](PagesDialog& d) {
    d.PageDim->DiameterCombo.AddString("0");
    refused = d.OnValueChanged(0, "0");
  };
  EXPECT_EQ(Run(diameters), 2) << driver_.TranscriptText();
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The diameter must not be zero."});
  EXPECT_FALSE(IniHas("LAST_DIAM"));

  PagesDialog losses;
  AddSection(losses.Route);
  OpenSizing(losses, {0});
  losses.whileOpen = [](PagesDialog& d) {
    d.ShowPage(CQorRouteV::kPageLoss);
    d.PageLoss->ExtraLossEdits[0].SetWindowText("0");
    d.OnEditKillFocus(18);
  };
  EXPECT_EQ(Run(losses), 2) << driver_.TranscriptText();
  EXPECT_EQ(Stored("LAST_LOSS1"), "0");
  EXPECT_EQ(losses.Route.LastLoss1, "0.00") << "shown again with the totals";
}

// A number handed on by a box of the pages that lies outside what it measures is refused with a message that names it
// and what it must be: nothing is applied or remembered (the twin inside, taken first, stays).
TEST_F(RouteValuesTest, ANumberOutsideWhatItMeasuresIsRefusedAndWritesNothing) {
  const struct {
    const char* name;
    int code;
    const char* key;
    const char* outside;
    const char* inside;
    const char* domain;
  } cases[] = {
      {"width", 1, "LAST_WIDTH", "-500", "500", "a size above 0 that can be drawn"},
      // 1e160 mm is beyond any drawing: its area would be no number, its velocity 0.
      {"width", 1, "LAST_WIDTH", "1e160", "500", "a size above 0 that can be drawn"},
      {"velocity", 14, "LAST_W", "-5", "4", "a velocity above 0"},
      {"temperature", 15, "LAST_T", "-300", "-10", "a temperature above -273.15"},
      {"density", 16, "LAST_RO", "-1.2", "1.1", "a density above 0"},
      {"roughness", 17, "LAST_ROUGH", "-0.5", "0.5", "a roughness of at least 0"},
      {"room area", 8, "LAST_ROOMA", "-20", "20", "a number above 0"},
  };
  for (const auto& c : cases) {
    for (const char* typed : {c.inside, c.outside}) {
      SCOPED_TRACE(std::string(c.name) + " " + typed);
      const std::size_t shownBefore = Messages().size();
      PagesDialog dialog;
      AddSection(dialog.Route);
      OpenSizing(dialog, {0});
      dialog.whileOpen = [&](PagesDialog& d) {
        d.ShowPage(c.code == 15 || c.code == 16 || c.code == 17 ? CQorRouteV::kPageLoss : CQorRouteV::kPageDim);
        CComboBox* boxes[] = {&d.PageDim->WidthCombo,       &d.PageDim->VelocityCombo, &d.PageLoss->TemperatureCombo,
                              &d.PageLoss->DensityCombo,    &d.PageLoss->RoughnessCombo, &d.PageQ->RoomAreaCombo};
        const int box = c.code == 1 ? 0 : c.code == 8 ? 5 : c.code - 13;
        boxes[box]->SetCurSel(-1);
        boxes[box]->AddString(typed);
        d.OnValueChanged(c.code, typed);
      };
      EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
      const bool refused = typed == c.outside;
      const std::vector<std::string> told = {std::string("The text \"") + typed + "\" is not " + c.domain +
                                             ": the value stays as it was."};
      const std::vector<std::string> shown = Messages();
      EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.end()),
                refused ? told : std::vector<std::string>{});
      EXPECT_EQ(Stored(c.key), c.inside);
    }
  }
}

TEST_F(RouteValuesTest, AnExtraLossTypedWithNothingSelectedIsNeitherAppliedNorStored) {
  PagesDialog dialog;
  AddSection(dialog.Route);
  OpenSizing(dialog, {});
  dialog.whileOpen = [](PagesDialog& d) {
    d.ShowPage(CQorRouteV::kPageLoss);
    d.PageLoss->ExtraLossEdits[2].SetWindowText("12");
    d.OnEditKillFocus(20);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_FALSE(IniHas("LAST_LOSS3"));
  EXPECT_EQ(dialog.Route.LastLoss3, "0.00") << "the remembered loss, as the totals show it";
}

TEST_F(RouteValuesTest, TheVelocityIsRememberedUnderTheRouteKindsKey) {
  struct Case {
    bool kindV;
    const char* key;
    const char* other;
  };
  for (const Case& c : {Case{true, "LAST_W", "LAST_WT"}, Case{false, "LAST_WT", "LAST_W"}}) {
    routeApp.KindIsV = c.kindV;
    ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", nullptr, nullptr, IniPath().c_str()));
    PagesDialog dialog;
    dialog.onOpen = &Complete;
    dialog.whileOpen = [](PagesDialog& d) {
      d.PageDim->VelocityCombo.AddString("7");
      d.ApplyVelocityToAll("7");
    };
    EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
    EXPECT_EQ(dialog.Route.LastW, "7");
    EXPECT_EQ(Stored(c.key), "7") << c.key;
    EXPECT_FALSE(IniHas(c.other)) << c.other;
  }
}

TEST_F(RouteValuesTest, ARoundSideForARectangularSectionPutsThePageBackAndWritesNothing) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  OpenSizing(dialog, {0});
  int side = -1;
  int shown = -1;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.Route.Sections.GetAt(0)->Dimensions->FixedSide = 0;
    d.ApplyFixedSide(2);
    side = d.PageDim->FixedSide;
    shown = d.PageDim->SideCombo.GetCurSel();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(side, 0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 0);
  EXPECT_FALSE(IniHas("LAST_AORB"));
}

TEST_F(RouteValuesTest, TheTemperatureIsTakenOnlyWhileTheLossesPageIsShown) {
  PagesDialog dialog;
  AddSection(dialog.Route);
  OpenSizing(dialog, {0});
  std::string before;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.PageLoss->TemperatureCombo.AddString("25");
    d.OnValueChanged(15, "25");
    before = d.Route.LastT;
    d.ShowPage(CQorRouteV::kPageLoss);
    d.OnValueChanged(15, "25");
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(before, "20");
  EXPECT_EQ(dialog.Route.LastT, "25");
  EXPECT_EQ(Stored("LAST_T"), "25");
}

TEST_F(RouteValuesTest, AGivenWidthShowsTheComputedHeightAndItsStandardSize) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  OpenSizing(dialog, {0}, "3600");
  std::string computed;
  std::string standard;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.Route.RectSizes = {"300", "400", "450", "500"};
    d.Route.Sections.GetAt(0)->Dimensions->FixedSide = 0;
    d.Route.LastW = "5";
    d.ShowPage(CQorRouteV::kPageDim);
    d.PageDim->WidthCombo.AddString("500");
    d.OnValueChanged(1, "500");
    computed = qor::test::WindowText(d.PageDim->GetDlgItem(CTabDim::kComputedHeight)->m_hWnd);
    standard = qor::test::WindowText(d.PageDim->StdHeightEdit.m_hWnd);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(computed, "400") << "3600 m3/h at 5 m/s through a width of 500 mm";
  EXPECT_EQ(standard, "400");
}

TEST_F(RouteValuesTest, TheLossesPageShowsTheSectionsHydraulicsAndTheRoutesTotals) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  AddSection(dialog.Route, 2, 0);
  OpenSizing(dialog, {0}, "3600");
  std::vector<std::string> shown;
  bool lossPage = false;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.ShowPage(CQorRouteV::kPageLoss);
    RouteSegment& a = *d.Route.Sections.GetAt(0);
    RouteSegment& b = *d.Route.Sections.GetAt(1);
    for (RouteSegment* s : {&a, &b}) {
      s->Dimensions->FixedSide = 0;
      s->Dimensions->SetWidth("500", 0);
      s->Dimensions->SetHeight("400", 1);
      s->SetRoughness("0.15");
      s->Dimensions->LengthSum = 2000.0;
    }
    b.SetLossPerMetreText("2.00");
    d.Route.LongestPath.RemoveAll();  // the path as the test sets it
    d.Route.LongestPath.Add(&a);
    d.Route.LastT = "20";
    d.Route.LastRo = "1.2";
    d.Route.LastLoss1 = "10";
    lossPage = d.LossPage() == static_cast<RouteLossPage*>(d.PageLoss.get());
    a.ComputeVelocity(nullptr);
    a.ComputeHydraulicDiameter(nullptr);
    d.Route.FillLossTotals(&a);
    for (int id : {RouteLossPage::kViscosity, RouteLossPage::kReynolds, RouteLossPage::kLambda,
                   RouteLossPage::kLambdaCorrected, RouteLossPage::kLossPerMetre, RouteLossPage::kFrictionPath,
                   RouteLossPage::kFrictionRoute, RouteLossPage::kExtraLoss1, RouteLossPage::kTotalPath,
                   RouteLossPage::kTotalRoute}) {
      shown.push_back(qor::test::WindowText(d.PageLoss->GetDlgItem(id)->m_hWnd));
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_TRUE(lossPage);
  // 3600 m3/h through 500 x 400 mm: 5 m/s, dh 444.44 mm; at 20 C and 1.2 kg/m3 nu = 18.14e-6 / 1.2; path 2 m at
  // 0.64 Pa/m, the route adds 2 m at 2.00 Pa/m; the extra loss 10 Pa.
  EXPECT_EQ(shown, (std::vector<std::string>{"0.00001512", "147004.78", "0.01857300", "0.01894446", "0.64", "1.28",
                                             "5.28", "10.00", "11.28", "15.28"}));
}

// While the losses page is not shown its totals wait for it: shown, it shows what working them out at once shows.
TEST_F(RouteValuesTest, TheLossesTotalsWaitForTheirPageToBeShown) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  AddSection(dialog.Route, 2, 0);
  OpenSizing(dialog, {0}, "3600");
  std::vector<std::string> hidden, waited, atOnce;
  const int ids[] = {RouteLossPage::kFrictionPath, RouteLossPage::kFrictionRoute, RouteLossPage::kExtraLoss1,
                     RouteLossPage::kTotalPath, RouteLossPage::kTotalRoute};
  dialog.whileOpen = [&](PagesDialog& d) {
    const auto read = [&](std::vector<std::string>& texts) {
      for (int id : ids) texts.push_back(qor::test::WindowText(d.PageLoss->GetDlgItem(id)->m_hWnd));
    };
    ASSERT_NE(d.LossPage(), nullptr);
    ASSERT_EQ(d.CurrentTab, CQorRouteV::kPageQ);
    RouteSegment& a = *d.Route.Sections.GetAt(0);
    for (RouteSegment* s : {&a, d.Route.Sections.GetAt(1)}) {
      s->Dimensions->LengthSum = 2000.0;
      s->SetLossPerMetreText("2.00");
    }
    d.Route.LastLoss1 = "10";
    d.ShowLossTotals(&a);
    read(hidden);
    d.ShowPage(CQorRouteV::kPageLoss);
    read(waited);
    d.ShowLossTotals(&a);
    read(atOnce);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_NE(hidden, waited) << "nothing shown while the page is hidden";
  EXPECT_EQ(waited, atOnce);
  ASSERT_EQ(waited.size(), 5u);
  EXPECT_EQ(waited[2], "10.00");
  EXPECT_EQ(waited[4], "18.00") << "two sections of 2 m at 2.00 Pa/m, and the extra 10 Pa";
}

TEST_F(RouteValuesTest, ApplyToSelectionWalksTheGroupsLastFirstEachAgainstTheFlow) {
  PagesDialog dialog;
  for (int k = 0; k < 4; ++k) AddSection(dialog.Route, 2, 1);
  dialog.onOpen = [](PagesDialog& d) {
    Complete(d);
    Select(d, {0, 1, 2, 3});
    d.GetDlgItem(CQorRouteV::kApplyToSelection)->EnableWindow(TRUE);
    d.Route.SectionGroups = {{0, 1}, {2, 3}};
    d.CurrentSection = 0;
    d.PageDim->HeightCombo.AddString("300");
    d.PageDim->HeightCombo.SetCurSel(0);
    d.PageDim->FixedSide = 1;
    d.recalculated.clear();
  };
  EXPECT_EQ(Run(dialog, "click 1015\n"), 2) << driver_.TranscriptText();
  // Each section as it takes the height and with its linked sections, the group's last one once more: group
  // {2, 3} first, each group against the flow in flow sense 0.
  EXPECT_EQ(dialog.recalculated, (std::vector<std::int32_t>{3, 3, 2, 2, 2, 1, 1, 0, 0, 0}));
}

TEST_F(RouteValuesTest, AWidthTypedOnThePageReachesTheSelectedSectionAsTheBoxIsLeft) {
  PagesDialog dialog;
  AddSection(dialog.Route, 2, 0);
  AddSection(dialog.Route, 2, 0);
  dialog.EditMode = true;
  dialog.onOpen = [](PagesDialog& d) {
    Complete(d);
    d.SelectSection(1);
  };
  std::vector<std::string> widths;
  std::vector<std::string> entries;
  dialog.whileOpen = [&](PagesDialog& d) {
    for (std::int32_t k = 0; k < 2; ++k) widths.push_back(d.Route.Sections.GetAt(k)->GetWidth(0));
    entries = qor::test::Entries(d.PageDim->WidthCombo);
  };
  EXPECT_EQ(Run(dialog, "select 1131 #1\nfocus 1110\ntype 1110 630\nfocus 1108\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(widths, (std::vector<std::string>{"", "630"})) << driver_.TranscriptText();
  EXPECT_EQ(entries, std::vector<std::string>{"630"}) << "kept in the box's history";
  EXPECT_EQ(Stored("LAST_WIDTH"), "630");
  EXPECT_EQ(Stored("HIST_WIDTH1"), "630");
}
}  // namespace
}  // namespace qor::route::test

namespace qor::route::test {
namespace {

// The user gives the only terminal without a flow its flow on the air page, by an own flow or by the values of a
// method: OK comes as the flow is taken.
TEST_F(RouteValuesTest, TheLastTerminalsFlowTypedOnTheAirPageEnablesOk) {
  struct Case {
    const char* name;
    std::string steps;
    double flow;
  };
  const Case cases[] = {
      {"OwnFlow", "select 1129 #3\nfocus 1173\nset 1173 500\nfocus 1129\n", 500.0},
      {"Persons", "select 1129 #1\nselect 1104 4\nselect 1106 30\n", 120.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("HIST_NPERSON1", "4");
    Store("HIST_QPERSON1", "30");
    PagesDialog dialog;
    AddSection(dialog.Route);
    bool okAtOpening = true;
    dialog.onOpen = [&](PagesDialog& d) { okAtOpening = d.Enabled(IDOK); };
    bool ok = false;
    double flow = 0.0;
    dialog.whileOpen = [&](PagesDialog& d) {
      ok = d.Enabled(IDOK);
      flow = d.Route.Sections.GetAt(0)->Air->Flow();
    };
    EXPECT_EQ(Run(dialog, c.steps), 2) << driver_.TranscriptText();
    EXPECT_FALSE(okAtOpening);
    EXPECT_EQ(flow, c.flow) << driver_.TranscriptText();
    EXPECT_TRUE(ok) << driver_.TranscriptText();
  }
}
}  // namespace
}  // namespace qor::route::test
