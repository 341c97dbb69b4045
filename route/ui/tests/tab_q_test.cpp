// The air quantity page: its flow method and what each method enables, the flow shown, and what a section read
// from the drawing keeps when the page applies itself to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route/tab_q.h"
#include "route_pages_fixture.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

using Ids = std::vector<int>;

// The tests read the page inside whileOpen, while the dialog is open, and copy what they need into
// locals that are checked after Run has returned.
class TabQTest : public RoutePagesTest {};

TEST_F(TabQTest, WithoutARememberedMethodTheRoomIsChosen) {
  PagesDialog dialog;
  int method = -1;
  // Both start at -1, so a callback that never ran cannot pass for the expected index 0.
  int shown = -1;
  dialog.whileOpen = [&](PagesDialog& d) {
    method = d.PageQ->MethodIndex;
    shown = d.PageQ->MethodCombo.GetCurSel();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(method, 0);
  EXPECT_EQ(shown, 0);
}

TEST_F(TabQTest, EachMethodEnablesItsInputsAndTheOwnFlowTakesTheFlowDisplaysPlace) {
  struct Case {
    int flags;
    Ids enabled;
    bool ownFlowShown;
  };
  // The enabled controls are gathered by walking this list and then compared as a vector. The ids
  // in each case below must therefore stand in this same order.
  const Ids inputs = {CTabQ::kMethodCombo, CTabQ::kRoomAreaCombo, CTabQ::kPickRoomArea, CTabQ::kRoomHeightCombo,
                      CTabQ::kPickRoomHeight, CTabQ::kAirChangesCombo, CTabQ::kPersonsCombo,
                      CTabQ::kPersonFlowCombo, CTabQ::kTypeList};
  // Each case passes a single bit. 1, 2 and 4 each enable a group of inputs next to the method
  // combo, while 8 and 16 enable none and differ only in whether the own flow edit is shown.
  const Case cases[] = {
      {1,
       {CTabQ::kMethodCombo, CTabQ::kRoomAreaCombo, CTabQ::kPickRoomArea, CTabQ::kRoomHeightCombo,
        CTabQ::kPickRoomHeight, CTabQ::kAirChangesCombo},
       false},
      {2, {CTabQ::kMethodCombo, CTabQ::kPersonsCombo, CTabQ::kPersonFlowCombo}, false},
      {4, {CTabQ::kMethodCombo, CTabQ::kTypeList}, false},
      {8, {CTabQ::kMethodCombo}, true},
      {16, {CTabQ::kMethodCombo}, false},
  };
  PagesDialog dialog;
  std::vector<Ids> enabled;
  std::vector<std::pair<bool, bool>> shown;  // own-flow edit, flow display
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabQ& page = *d.PageQ;
    // The cases run one after another on the same page, so each also proves that the previous
    // method's inputs are switched off again. Case 16 follows 8 and needs the flow display to come
    // back.
    for (const Case& c : cases) {
      page.EnableMethodControls(c.flags);
      Ids now;
      for (int id : inputs) {
        if (page.GetDlgItem(id)->IsWindowEnabled()) now.push_back(id);
      }
      enabled.push_back(now);
      // IsWindowVisible also looks at the parent windows, so this works only while the page itself
      // is shown.
      shown.emplace_back(page.GetDlgItem(CTabQ::kOwnFlowEdit)->IsWindowVisible() != FALSE,
                         page.GetDlgItem(CTabQ::kFlow)->IsWindowVisible() != FALSE);
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // This has to be fatal: if the callback had not run, the loop below would index empty vectors.
  ASSERT_EQ(enabled.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(enabled[k], cases[k].enabled) << "flags " << cases[k].flags;
    // The second half of the pair is the negation of the first: exactly one of the two controls is
    // visible at any time.
    EXPECT_EQ(shown[k], std::make_pair(cases[k].ownFlowShown, !cases[k].ownFlowShown)) << "flags " << cases[k].flags;
  }
}

TEST_F(TabQTest, TheFlowIsShownPerHourAndPerSecond) {
  PagesDialog dialog;
  AddSection(dialog.Route);
  // The preview gives the first section the page's method as the dialog opens: the own flow is typed after.
  dialog.onOpen = [](PagesDialog& d) {
    RouteAirData& air = *d.Route.Sections.GetAt(0)->Air.Get();
    air.FlowMethod = RouteAirData::kOwnFlow;
    air.SetOwnFlow("5400");
  };
  std::string perHour;
  std::string perSecond;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.PageQ->ShowFlow(*d.Route.Sections.GetAt(0));
    perHour = qor::test::WindowText(d.PageQ->GetDlgItem(CTabQ::kFlow)->m_hWnd);
    perSecond = qor::test::WindowText(d.PageQ->GetDlgItem(CTabQ::kFlowPerSecond)->m_hWnd);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(perHour, "5400");
  // 5400 per hour divided by 3600 seconds gives 1.5, shown with six decimals, while the hourly
  // figure keeps the text without any.
  EXPECT_EQ(perSecond, "1.500000");
}

TEST_F(TabQTest, TheNoChoiceMethodCannotBeChosen) {
  PagesDialog dialog;
  int restored = -1;
  int method = -1;
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabQ& page = *d.PageQ;
    d.SelectNoChoice(page.MethodCombo, nullptr);
    // Windows sends CBN_SELCHANGE for a user's choice, not for one made by code. The test
    // therefore sends the notification itself, with the control id and the code packed into wParam
    // and the combo's window in lParam.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CTabQ::kMethodCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(page.MethodCombo.m_hWnd));
    restored = page.MethodCombo.GetCurSel();
    method = page.MethodIndex;
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(restored, 0) << "the previous method comes back";
  EXPECT_EQ(method, 0);
}

TEST_F(TabQTest, ASectionReadFromTheDrawingKeepsTheInputsOfItsOwnMethod) {
  // The remembered 9 persons contradict the section's own 4, so the result shows which of the two
  // wins. The remembered room area of 40 meets no such value in the section.
  Store("HIST_NPERSON1", "9");
  Store("LAST_NPERSON", "9");
  Store("HIST_ROOMA1", "40");
  Store("LAST_ROOMA", "40");
  PagesDialog dialog;
  dialog.EditMode = true;
  RouteSegment& section = AddSection(dialog.Route);
  section.Air->FlowMethod = RouteAirData::kPersons;
  section.Air->SetPersons("4");
  section.Air->SetFlowPerPerson("30");
  // Its data stands on its drawn line: the dialog reads the section from there as it opens.
  section.EntityChain = section.WriteXdata();
  std::vector<std::string> values;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.PageQ->OwnFlowEdit.SetWindowText("700");
    RouteSegment& s = *d.Route.Sections.GetAt(0);
    d.PageQ->ApplyToSection(s);
    const RouteAirData& air = *s.Air.Get();
    values = {air.GetPersons(), air.GetFlowPerPerson(), air.GetRoomArea(), air.GetOwnFlow()};
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // The section's method is kPersons, so its 4 persons and 30 per person survive. The area of 40
  // and the typed 700 belong to other methods and come from the page.
  EXPECT_EQ(values, (std::vector<std::string>{"4", "30", "40", "700"}));
}

TEST_F(TabQTest, ThePersonTypeRowsGoToASectionAndComeBackFromIt) {
  routeApp.RouteIniPath = folder_.path() + "/ROUTEV.INI";
  ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", "Value.0", "office;2;50", routeApp.RouteIniPath.c_str()));
  // The key exists but names no type, which makes row 1 the first free row.
  ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", "Value.1", "", routeApp.RouteIniPath.c_str()));
  PagesDialog dialog;
  AddSection(dialog.Route);
  AddSection(dialog.Route).Air->FlowMethod = RouteAirData::kPersonTypes;
  int firstFree = -1;
  double flow = 0.0;
  std::vector<std::string> rebuilt;
  dialog.whileOpen = [&](PagesDialog& d) {
    CTabQ& page = *d.PageQ;
    firstFree = page.FirstFreeRow;
    RouteSegment& first = *d.Route.Sections.GetAt(0);
    page.ApplyTypeRows(first);
    // The method is passed explicitly because the test does not set this section's FlowMethod to
    // the person types, as it does for the second one.
    first.Air->ComputeFlow(RouteAirData::kPersonTypes);
    flow = first.Air->Flow();
    RouteSegment& second = *d.Route.Sections.GetAt(1);
    // This row is not in the profile. After ShowSection the page holds it alone, so the rows read
    // from the profile were replaced and not added to.
    second.Air->AppendListEntry("lab", "3", "80");
    page.ShowSection(second);
    for (const TypeRow& row : page.PersonTypes.Rows) {
      rebuilt.push_back(row.Texts[0] + "/" + row.Texts[1] + "/" + row.Texts[2]);
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(firstFree, 1);
  EXPECT_DOUBLE_EQ(flow, 100.0) << "2 persons of 50 m3/h";
  EXPECT_EQ(rebuilt, std::vector<std::string>{"lab/3/80"});
}
}  // namespace
}  // namespace qor::route::test
