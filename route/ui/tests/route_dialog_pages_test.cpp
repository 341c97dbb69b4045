// The route dialog's pages: which pages a route gets and when, OK's state, filling the pages from the selection,
// the flow sense and the refusals of the values the pages hand on.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_api/host_interface.h"
#include "host_api/resbuf.h"
#include "route/route_dialog.h"
#include "route/resbuf_chain.h"
#include "route/route_segment.h"
#include "route/tab_dim.h"
#include "route/tab_loss.h"
#include "route/tab_q.h"
#include "route_pages_fixture.h"
#include "support/temp_dir.h"

namespace qor::route::test {
namespace {

// The host calls a plain function pointer, which can't capture a test's locals, so the record
// lives at namespace scope. It outlasts each test: whoever reads it clears it before running the
// dialog.
std::vector<std::string> gWritten;
// Stands in for the host's entity writer and records only the text of the chain's first item. A
// chain handed to it must therefore start with a text item; the tests' chains start with group 0,
// the entity's type name.
int EntMakeRecorded(const resbuf_16* chain, int) {
  gWritten.push_back(chain->value.text);
  return 5100;
}

// The mode is set on the route before the dialog opens, and the pages are looked at while it is
// open. The result 2 is IDCANCEL, as in the other runs that end by Cancel.
TEST_F(RoutePagesTest, TheFirstPageFollowsTheRoutesMode) {
  struct Case {
    bool dimensionsOnly;
    std::vector<std::string> titles;
    int shown;
  };
  for (const Case& c : {Case{false, {"Air quantity"}, CQorRouteV::kPageQ},
                        Case{true, {"Dimensions"}, CQorRouteV::kPageDim}}) {
    PagesDialog dialog;
    dialog.Route.DimensionsOnly = c.dimensionsOnly;
    std::vector<std::string> titles;
    int shown = -1;
    // Starts as false so that the check fails if whileOpen never ran.
    bool onlyThatPage = false;
    dialog.whileOpen = [&](PagesDialog& d) {
      titles = d.TabTitles();
      shown = d.CurrentTab;
      // Each comparison ties a page's existence to the case: the page of the route's mode must
      // exist and the other must not. The loss page exists in neither case.
      onlyThatPage = (d.PageQ != nullptr) == (c.shown == CQorRouteV::kPageQ) &&
                     (d.PageDim != nullptr) == (c.shown == CQorRouteV::kPageDim) && d.PageLoss == nullptr;
    };
    EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(onlyThatPage);
    // The dialog object outlives its window, so the page pointer can still be read here and must
    // have been reset.
    EXPECT_EQ(dialog.PageQ, nullptr) << "the pages go with the window";
  }
}

// The entities read for the route must not be lost when the dialog gives up. Both lists go back
// through the host's EntMake, the axes before the route's other entities.
TEST_F(RoutePagesTest, PagesThatCannotBeMadeEndTheDialogAndHandTheEntitiesBack) {
  PagesDialog dialog;
  dialog.pagesFail = true;
  // Value-initialised, so EntMake is the only entry set; the dialog must get by with that one.
  Export2D host{};
  host.EntMake = &EntMakeRecorded;
  dialog.Route.Host = &host;
  const ResbufChain axis(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
  const ResbufChain label(BuildResbufs(nullptr, 0, "TEXT", 8, "LABELS", -9));
  dialog.AxisEntities.Add(std::make_unique<EntityData>(axis.get(), true));
  dialog.RouteEntities.Add(std::make_unique<EntityData>(label.get(), true));
  gWritten.clear();
  // The false goes with runs in which the dialog ends by itself, as here, for missing sizes and
  // for the room pick.
  EXPECT_EQ(Run(dialog, "", false), 2) << driver_.TranscriptText();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The dialog pages cannot be created."});
  EXPECT_EQ(gWritten, (std::vector<std::string>{"LINE", "TEXT"}));
}

// Without standard sizes in the profile's "ROUTEV.INI" nor in the module's default settings, nothing is sized: the
// dialog says which lists are missing as it opens and ends as on Cancel, the entities read going back.
TEST_F(RoutePagesTest, StandardSizesFoundNowhereAreToldBeforeSizingAndTheDialogEnds) {
  qor::test::TempDir folder;
  // The profile's file exists and has its section but holds no size lists, so the sizes can come
  // only from the default settings.
  const std::string empty = folder.Write("ROUTEV.INI", "[ROUTEV]\r\n");
  struct Case {
    std::string defaults;
    std::vector<std::string> messages;
  };
  // The first case copies the fixture's own DefaultsPath before the loop starts to overwrite it.
  // The second names a file that is never written in the temporary folder, so neither source has a
  // list.
  const Case cases[] = {
      {routeApp.DefaultsPath, {}},  // the module's own lists
      {folder / "NONE.INI",
       {"The standard duct sizes (Kruhove, Hranate) are in neither ROUTEV.INI of the profile nor the route module's "
        "default settings QOR_ROUTEV.INI: the route cannot be sized."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaults);
    // Both paths are set before the dialog is constructed, and again for each case, since the
    // application object is shared by the whole loop.
    routeApp.RouteIniPath = empty;
    routeApp.DefaultsPath = c.defaults;
    PagesDialog dialog;
    Export2D host{};
    host.EntMake = &EntMakeRecorded;
    dialog.Route.Host = &host;
    const ResbufChain axis(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
    dialog.AxisEntities.Add(std::make_unique<EntityData>(axis.get(), true));
    gWritten.clear();
    // Only the case without messages stays open until it is cancelled; the other ends by itself,
    // yet with the same result 2.
    EXPECT_EQ(Run(dialog, "", c.messages.empty()), 2) << driver_.TranscriptText();
    EXPECT_EQ(Messages(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(gWritten, std::vector<std::string>{"LINE"}) << "the axis read goes back";
      EXPECT_TRUE(dialog.Route.RoundSizes.empty()) << "no size guessed";
    } else {
      EXPECT_EQ(dialog.Route.RoundSizes.size(), 24u) << "80 to 1250";
    }
  }
}

// OK writes ducts only from the route objects that placed fittings made (keys from AutoPositionCount on, shown):
// the dialog says so beside OK while a section has none, naming how many keep their axis only.
TEST_F(RoutePagesTest, TheNoteBesideOkCountsTheSectionsThatKeepTheirAxisOnly) {
  // Two sections, no route objects yet. With AutoPositionCount 5 the keys 0 to 4 are automatic
  // positions, so key 4 is the last one that must not count as a placed fitting.
  PagesDialog dialog;
  AddSection(dialog.Route, 38);
  AddSection(dialog.Route, 38);
  dialog.Route.AutoPositionCount = 5;
  struct Step {
    std::int32_t key;      // a route object added on section 0 (none: 0)
    bool hidden;           // its marker hidden (a duct took it over)
    std::string shown;     // the note; empty: hidden
  };
  // The steps add up, as objects stay on the route. Key 4 is automatic and key 6 is hidden, so
  // both leave the count at 2 of 2. Key 7 is neither, so section 0 has its duct and 1 of 2
  // remains.
  const Step steps[] = {
      {0, false, "OK writes ducts only from placed fittings: 2 of 2 sections without one will keep the axis only."},
      {4, false, "OK writes ducts only from placed fittings: 2 of 2 sections without one will keep the axis only."},
      {6, true, "OK writes ducts only from placed fittings: 2 of 2 sections without one will keep the axis only."},
      {7, false, "OK writes ducts only from placed fittings: 1 of 2 sections without one will keep the axis only."},
  };
  std::vector<std::string> notes;
  dialog.whileOpen = [&](PagesDialog& d) {
    for (const Step& step : steps) {
      if (step.key != 0) {
        auto object = std::make_unique<RouteObject>(0);
        object->Key = step.key;  // 4 is an automatic position, 6 and 7 were made by a fitting
        object->SegmentIndex = 0;
        object->Entity = scene_.Add("object" + std::to_string(step.key), RoutePreviewEntity::Shape::kLine);
        object->Entity->SetHidden(step.hidden);
        d.Route.ObjectLists.Objects.AddTail(std::move(object));
      }
      // Called by hand because the objects are put straight into the route's list.
      d.UpdateDuctNote();
      CWnd* note = d.GetDlgItem(CQorRouteV::kDuctNote);
      CString text;
      if (note != nullptr) note->GetWindowText(text);
      // A hidden note is recorded as an empty string whatever text it still holds, so the expected
      // list needs no separate visibility flag.
      notes.push_back(note != nullptr && note->IsWindowVisible() ? static_cast<const char*>(text) : "");
    }
    // The last section without a duct gets its object, which hides the note. No marker is assigned
    // to this object and it still counts: only a marker that is hidden rules an object out.
    auto other = std::make_unique<RouteObject>(0);
    other->Key = 8;
    other->SegmentIndex = 1;
    d.Route.ObjectLists.Objects.AddTail(std::move(other));
    d.UpdateDuctNote();
    notes.push_back(d.GetDlgItem(CQorRouteV::kDuctNote)->IsWindowVisible() ? "shown" : "");
    d.Route.ObjectLists.Objects.RemoveAll();  // the objects borrow the scene's entities
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  std::vector<std::string> expected;
  for (const Step& step : steps) expected.push_back(step.shown);
  expected.emplace_back("");  // every section has its duct
  EXPECT_EQ(notes, expected);
}

// The second terminal has a flow method in both cases but a flow of 0 in the first, so choosing a
// method alone does not complete the route.
TEST_F(RoutePagesTest, EveryTerminalWithAFlowEnablesOkAndTheTableAndAddsTheTabsOnce) {
  struct Case {
    double secondFlow;
    bool complete;
  };
  for (const Case& c : {Case{0.0, false}, Case{250.0, true}}) {
    PagesDialog dialog;
    for (double flow : {100.0, c.secondFlow}) {
      auto air = std::make_unique<RouteAirData>();
      air->FlowMethod = RouteAirData::kOwnFlow;
      air->SetFlow(flow);
      dialog.Route.ObjectLists.AirData.AddTail(std::move(air));
    }
    bool okBefore = true;
    bool ok = false;
    bool table = false;
    std::vector<std::string> titles;
    dialog.whileOpen = [&](PagesDialog& d) {
      okBefore = d.Enabled(IDOK);
      // Called twice on purpose, after the opening has already worked the state out. If a call
      // added the tabs again, the complete case would show more than three titles.
      d.UpdateOkState();
      d.UpdateOkState();
      ok = d.Enabled(IDOK);
      table = d.Enabled(CQorRouteV::kTableButton);
      titles = d.TabTitles();
    };
    EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
    EXPECT_EQ(okBefore, c.complete) << "worked out as the dialog opens";
    EXPECT_EQ(ok, c.complete);
    EXPECT_EQ(table, c.complete);
    if (c.complete) {
      EXPECT_EQ(titles, (std::vector<std::string>{"Air quantity", "Dimensions", "Losses"}));
    } else {
      EXPECT_EQ(titles, std::vector<std::string>{"Air quantity"});
    }
  }
}

// OK follows the air terminals whatever order they get and lose their flows in: after each change its state is the
// one a look at every terminal gives.
TEST_F(RoutePagesTest, OkFollowsTheTerminalsWhicheverGetsOrLosesItsFlow) {
  PagesDialog dialog;
  for (int k = 0; k < 5; ++k) dialog.Route.ObjectLists.AirData.AddTail(std::make_unique<RouteAirData>());
  // A terminal and the flow it gets (0: it loses its flow and its method).
  struct Step {
    int terminal;
    double flow;
  };
  // Traced through, all five terminals have a flow after the 5th, 7th, 11th, 15th and 17th step.
  // In between, one or two lack theirs, and they regain it in the same or in the other order, so a
  // running count that drifts would show.
  const std::vector<Step> steps = {{0, 100}, {1, 100}, {2, 100}, {3, 100}, {4, 100}, {2, 0},  {2, 50},
                                   {0, 0},   {4, 0},   {0, 80},  {4, 20},  {3, 0},   {1, 0}, {3, 10},
                                   {1, 10},  {4, 0},   {4, 30}};
  std::vector<bool> ok, expected;
  dialog.whileOpen = [&](PagesDialog& d) {
    // Borrowed pointers: the list owns the terminals and is not changed while the steps run. Only
    // RouteAirData nodes were added, so the casts give no null.
    std::vector<RouteAirData*> terminals;
    for (NodeList* node = d.Route.ObjectLists.AirData.GetHead(); node != nullptr; node = node->GetNext()) {
      terminals.push_back(dynamic_cast<RouteAirData*>(node));
    }
    for (const Step& step : steps) {
      RouteAirData& air = *terminals[static_cast<std::size_t>(step.terminal)];
      // Method and flow change together, since a terminal counts as supplied only when it has
      // both.
      air.FlowMethod = step.flow > 0 ? RouteAirData::kOwnFlow : RouteAirData::kNoMethod;
      air.SetFlow(step.flow);
      d.UpdateOkState();
      ok.push_back(d.Enabled(IDOK));
      bool all = true;
      // The expected state is worked out afresh from all terminals and takes nothing from the
      // dialog, so it can't repeat an error in the dialog's own bookkeeping.
      for (const RouteAirData* terminal : terminals) all = all && terminal->FlowMethod != -1 && terminal->Flow() != 0;
      expected.push_back(all);
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(ok, expected);
  // Guards the sequence itself: without it, steps that never completed the route would compare
  // equal and prove nothing about OK being enabled.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), true), 5) << "complete five times in the sequence";
}

TEST_F(RoutePagesTest, EachTabShowsItsPageAlone) {
  for (int tab : {2, 1, 0}) {
    PagesDialog dialog;
    // Completes the route before the script selects a tab. Otherwise only the first page would
    // exist, and the loop over three pages would go through a null pointer.
    dialog.onOpen = &Complete;
    int shown = -1;
    std::vector<bool> visible;
    dialog.whileOpen = [&](PagesDialog& d) {
      shown = d.CurrentTab;
      for (int k = 0; k < 3; ++k) visible.push_back(d.Page(k)->IsWindowVisible() != FALSE);
    };
    EXPECT_EQ(Run(dialog, "select 1131 #" + std::to_string(tab) + "\n"), 2) << driver_.TranscriptText();
    EXPECT_EQ(shown, tab);
    std::vector<bool> expected(3, false);
    expected[tab] = true;
    EXPECT_EQ(visible, expected) << "tab " << tab;
  }
}

TEST_F(RoutePagesTest, TheSameFlowSenseChangesNothingAndTheOtherReversesEverySectionOnce) {
  PagesDialog dialog;
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  // One entry is taken per section, in order: seen[0].firstStart is the start of the first section
  // and seen[1].firstStart that of the second, despite the field's name.
  struct Seen {
    std::int32_t sense;
    double firstStart;
  };
  std::vector<Seen> seen;
  dialog.whileOpen = [&](PagesDialog& d) {
    seen.push_back({d.Route.SystemIndex, d.Route.Sections.GetAt(0)->StartNode.x});
    seen.push_back({d.Route.SystemIndex, d.Route.Sections.GetAt(1)->StartNode.x});
  };
  // Sense 0 is the one the route already has, so the sections must keep their starts at 0 and
  // 1000.
  EXPECT_EQ(Run(dialog, "select 1054 #0\n"), 2) << driver_.TranscriptText();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].sense, 0);
  EXPECT_EQ(seen[0].firstStart, 0.0);
  EXPECT_EQ(seen[1].firstStart, 1000.0);

  // A new route, running from 0 to 1000 and on to 2000. Reversed once, the sections start at 1000
  // and 2000; reversed twice, they would be back at 0 and 1000, which the checks below would
  // catch.
  PagesDialog reversed;
  AddSection(reversed.Route);
  AddSection(reversed.Route);
  // The copied callback still refers to this same vector, so the first run's entries have to go
  // before it is used again.
  seen.clear();
  reversed.whileOpen = dialog.whileOpen;
  EXPECT_EQ(Run(reversed, "select 1054 #1\n"), 2) << driver_.TranscriptText();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].sense, 1);
  EXPECT_EQ(seen[0].firstStart, 1000.0) << "each section reversed once";
  EXPECT_EQ(seen[1].firstStart, 2000.0);
}

TEST_F(RoutePagesTest, TwoSelectedWidthsShowTheNoChoiceEntryAndOneWidthShowsItself) {
  struct Case {
    std::vector<std::int32_t> selection;
    std::string width;
  };
  for (const Case& c : {Case{{0, 1}, "(none)"}, Case{{1}, "500"}}) {
    PagesDialog dialog;
    dialog.onOpen = &Complete;
    AddSection(dialog.Route);
    AddSection(dialog.Route);
    std::string width;
    dialog.whileOpen = [&](PagesDialog& d) {
      for (std::int32_t k = 0; k < 2; ++k) {
        // Section 0 gets width 400 and section 1 gets 500. Selecting both leaves no common value
        // to show, while selecting section 1 alone shows 500.
        d.Route.Sections.GetAt(k)->Dimensions->FixedSide = 0;
        d.Route.Sections.GetAt(k)->Dimensions->SetWidth(k == 0 ? "400" : "500", 0);
      }
      // The selection must be in place first, because SelectionToPageDim fills the page from the
      // selected sections.
      Select(d, c.selection);
      d.SelectionToPageDim();
      width = qor::test::WindowText(d.PageDim->WidthCombo.m_hWnd);
    };
    EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
    EXPECT_EQ(width, c.width);
  }
}

TEST_F(RoutePagesTest, EachRefusedValueShowsItsMessageAndPutsTheRememberedValueBack) {
  struct Case {
    const char* key;
    // Chooses the function under test: true for RejectLastSize, false for RejectLastValue. Width,
    // height and diameter are known to both, and the diameter's message differs between them.
    bool size;
    const char* message;
  };
  const Case cases[] = {
      {"LAST_WIDTH", false, "The width must not be zero."},
      {"LAST_HEIGHT", false, "The height must not be zero."},
      {"LAST_DIAM", false, "The diameter must not be zero."},
      {"LAST_ROUGH", false, "The roughness must not be zero."},
      {"LAST_ROOMA", false, "The room area must not be zero."},
      {"LAST_ROOMH", false, "The room height must not be zero."},
      {"LAST_NEXCH", false, "The number of air changes must not be zero."},
      {"LAST_NPERSON", false, "The number of persons must not be zero."},
      {"LAST_QPERSON", false, "The air per person must not be zero."},
      {"LAST_W", false, "The velocity must not be zero."},
      {"LAST_T", false, "The temperature must not be zero."},
      {"LAST_RO", false, "The density must not be zero."},
      {"LAST_WIDTH", true, "The width must not be zero."},
      {"LAST_HEIGHT", true, "The height must not be zero."},
      {"LAST_DIAM", true, "The standard diameter must not be zero."},
      {"LAST_OWNQ", true, "The air flow must be greater than zero."},
  };
  PagesDialog dialog;
  std::vector<bool> results;
  std::string velocityShown;
  bool unknownPasses = false;
  dialog.whileOpen = [&](PagesDialog& d) {
    d.Route.LastW = "4";
    // One control serves all keys: a refusal puts the remembered value into whichever control it
    // is handed, not into one tied to the key.
    CWnd& control = d.DivideCombo;
    for (const Case& c : cases) {
      results.push_back(c.size ? d.RejectLastSize(control, c.key) : d.RejectLastValue(control, c.key));
      // Read straight after its own refusal, as the later cases write to the same control.
      if (std::string(c.key) == "LAST_W") {
        CString text;
        control.GetWindowText(text);
        velocityShown = static_cast<LPCSTR>(text);
      }
    }
    // Each key is given to the function that has no message for it: the own flow belongs to the
    // size check, the roughness to the value check. True means the value passes, and neither call
    // may add to the messages compared below.
    unknownPasses = d.RejectLastValue(control, "LAST_OWNQ") && d.RejectLastSize(control, "LAST_ROUGH");
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(results, std::vector<bool>(std::size(cases), false));
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.emplace_back(c.message);
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(velocityShown, "4") << "the remembered velocity back in the control";
  EXPECT_TRUE(unknownPasses) << "a key without a message is no refusal";
}

TEST_F(RoutePagesTest, TheLabelLayerAndDivisionGetTheirValueKindsAgainWithTheFocus) {
  PagesDialog dialog;
  std::vector<int> kinds;
  dialog.whileOpen = [&](PagesDialog& d) { kinds = {d.AppLayerCombo.ValueKind, d.DivideCombo.ValueKind}; };
  // Spoils both kinds once the dialog is open, so the 7 and 6 read at the end can only have been
  // set by the focus steps.
  dialog.onOpen = [](PagesDialog& d) {
    d.AppLayerCombo.ValueKind = 99;
    d.DivideCombo.ValueKind = 99;
  };
  EXPECT_EQ(Run(dialog, "focus 1153\nfocus 1112\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(kinds, (std::vector<int>{7, 6}));
}

TEST_F(RoutePagesTest, TheLabelSettingsTakeTheirFlagsBackOnOk) {
  struct Case {
    const char* end;
    std::uint32_t flags;
  };
  for (const Case& c : {Case{"IDCANCEL", 0u}, Case{"IDOK", 2u}}) {
    PagesDialog dialog;
    // The click opens the label settings, and "dialog 105" directs the next steps to that window.
    // After it closes, "dialog 1050" returns to the route dialog, which is then cancelled: the
    // flags accepted by the inner OK stay on the route all the same.
    EXPECT_EQ(Run(dialog, std::string("click 1169\ndialog 105\ncheck 1172\nclick ") + c.end + "\ndialog 1050\n"), 2)
        << driver_.TranscriptText();
    EXPECT_EQ(dialog.Route.DescFlags, c.flags) << c.end;
  }
}

TEST_F(RoutePagesTest, TheRoomPickKeepsTheRouteAndAppliesThePickedAreaToTheSelection) {
  PagesDialog dialog;
  // The second section ends the route (the flow runs toward the start): the first one's end is continued by it and
  // carries no air of its own. The second one is chosen and given the room method with its height and changes.
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  dialog.Route.SystemIndex = 1;
  dialog.onOpen = [](PagesDialog& d) {
    Select(d, {1});
    RouteAirData& air = *d.Route.Sections.GetAt(1)->Air.Get();
    air.FlowMethod = RouteAirData::kRoom;
    air.SetRoomHeight("3");
    air.SetAirChanges("2");
  };
  // The pick button ends the dialog with 4 instead of 2, and PickMode remembers that a pick is
  // pending. The same dialog object is opened again below.
  EXPECT_EQ(Run(dialog, "click 1158\n", false), 4) << driver_.TranscriptText();
  EXPECT_EQ(dialog.PickMode, 1);
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 2) << "kept for the next opening";
  EXPECT_EQ(dialog.Route.Sections.GetAt(1)->RouteEnd.x, 2000.0) << "the route points from the axes";

  // The second opening must find the selection, the room height and the air changes as the first
  // one left them, so nothing may set them again.
  dialog.onOpen = nullptr;
  // Takes the place of the pick in the drawing: the area is stored between the two openings, and
  // the next opening applies it to the selected section and clears PickMode.
  dialog.LastRoomA = "50";
  std::string area;
  double flow = 0.0;
  std::int32_t colour = 0;
  dialog.whileOpen = [&](PagesDialog& d) {
    const RouteSegment& section = *d.Route.Sections.GetAt(1);
    area = section.Air->GetRoomArea();
    flow = section.Air->Flow();
    colour = section.AxisLine->GetColor();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(dialog.PickMode, 0);
  EXPECT_EQ(area, "50");
  EXPECT_DOUBLE_EQ(flow, 300.0) << "50 m2 x 3 m x 2 changes";
  EXPECT_EQ(colour, RouteSegment::kColourSelected);
}
TEST_F(RoutePagesTest, PositionZeroMovesTheSelectedRectangularSectionsAndPositionOneEverySelectedOne) {
  PagesDialog dialog;
  // Sections 0 and 2 are of the rectangular type 2 and section 1 is of type 38. Only 0 and 1 get
  // selected, so section 2 shows whether an unselected section is left alone.
  AddSection(dialog.Route, 2);
  AddSection(dialog.Route, 38, 2);
  AddSection(dialog.Route, 2);
  dialog.EditMode = true;
  dialog.onOpen = [](PagesDialog& d) {
    // Sections read from a drawing take their types from their item data, which these have none of.
    d.Route.Sections.GetAt(1)->Dimensions->PipeType = 38;
    d.Route.Sections.GetAt(1)->Dimensions->FixedSide = 2;
    // All start at 2, which neither button sets, so any move is visible.
    for (std::int32_t k = 0; k < 3; ++k) d.Route.Sections.GetAt(k)->Dimensions->Position = 2;
    Select(d, {0, 1});
  };
  std::vector<std::int32_t> afterZero;
  // Holds two snapshots despite its name: the first three values follow the scripted click on
  // position zero, the last three the click on position one.
  dialog.whileOpen = [&](PagesDialog& d) {
    for (std::int32_t k = 0; k < 3; ++k) afterZero.push_back(d.Route.Sections.GetAt(k)->Dimensions->Position);
    // Sent from here because the first snapshot has to be taken between the two clicks.
    // SendMessage returns only after the command is handled, so the positions can be read at once.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CQorRouteV::kPosition1, BN_CLICKED), 0);
    for (std::int32_t k = 0; k < 3; ++k) afterZero.push_back(d.Route.Sections.GetAt(k)->Dimensions->Position);
  };
  EXPECT_EQ(Run(dialog, "click 1034\n"), 2) << driver_.TranscriptText();
  // Position zero moves section 0 alone, giving 0, 2, 2. Position one then moves both selected
  // sections, giving 1, 1, 2.
  EXPECT_EQ(afterZero, (std::vector<std::int32_t>{0, 2, 2, 1, 1, 2}));
}
}  // namespace
}  // namespace qor::route::test
