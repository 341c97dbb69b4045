// The route dialog's life cycle: the settings it starts from, Cancel, and keeping the route over a pick.
#include "route/route_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_api/host_interface.h"
#include "host_api/resbuf.h"
#include "itemdb/database_file.h"
#include "route/resbuf_chain.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "support/temp_dir.h"
#include "win/registry.h"

namespace qor::route::test {
namespace {

// Global because EntMakeRecorded is handed over as a plain function pointer and so has no object
// to write to. It outlives each test, so a test that reads it clears it before its run.
std::vector<std::string> gWritten;
// Notes each entity as "name on layer": the text of the first node, then that of the node with
// code 8, such as "LINE on AXES". Only the layer may be absent; the chain itself and the text in
// its first node are read unchecked, so both must be there.
int EntMakeRecorded(const resbuf_16* chain, int) {
  const resbuf_16* layer = ResbufFindCode(chain, 8);
  gWritten.push_back(std::string(chain->value.text) + " on " +
                     (layer != nullptr && layer->value.text != nullptr ? layer->value.text : "(none)"));
  return 5100;
}

// The dialog as a command runs it; Cancel may stand in for a page's pick button (result 4) and the state of the
// window's controls is noted as it closes.
class TestRouteDialog : public CQorRouteV {
 public:
  // Without a recordset the dialog runs with no catalogue open, which is enough for the tests that
  // don't look at the catalogue's types.
  explicit TestRouteDialog(ItemRecordset* recordset = nullptr) : CQorRouteV(nullptr, recordset, 1000, 1.0, "0") {}
  // False ends the dialog through the real Cancel with result 2; true ends it with result 4 and
  // skips the base class's Cancel, so the route stays in the dialog object.
  bool pickOnCancel = false;
  // Run while the window is still there, before Cancel does its work.
  std::function<void(TestRouteDialog&)> whileOpen;
  // Hands the key straight to PreTranslateMessage instead of posting it, so the answer comes back
  // at once: TRUE means the dialog ate the key. It needs the window, so call it from whileOpen.
  BOOL Key(UINT message, WPARAM key) {
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = key;
    return PreTranslateMessage(&msg);
  }
  // Copies taken in OnCancel, since the controls can no longer be asked once DoModal has returned.
  bool appLayerEnabled = false;
  bool deletePlineEnabled = false;
  bool positionButtonsEnabled = false;
  std::string title;

 protected:
  void OnCancel() override {
    // Runs first so that whatever it changes shows in the states noted below.
    if (whileOpen) whileOpen(*this);
    appLayerEnabled = GetDlgItem(kAppLayerCombo)->IsWindowEnabled() != FALSE;
    deletePlineEnabled = GetDlgItem(kDeletePline)->IsWindowEnabled() != FALSE;
    positionButtonsEnabled = GetDlgItem(kPosition0)->IsWindowEnabled() != FALSE;
    CString text;
    GetWindowText(text);
    title = static_cast<LPCSTR>(text);
    if (!pickOnCancel) return CQorRouteV::OnCancel();
    // Leaves as a pick does: the mode is set and the placement saved while the window still
    // exists, and 4 becomes DoModal's result.
    PickMode = 1;
    SavePlacement();
    EndDialog(4);
  }
};

class QorRouteVTest : public RouteControlsTest {
 protected:
  // The whole script is queued before DoModal, which blocks until the dialog closes. Steps must
  // each end in a newline, or the last would run into the closing click: "click 1037\n" gives
  // "dialog 1050", "click 1037", "click IDCANCEL". They must not close the dialog themselves.
  int Run(TestRouteDialog& dialog, const char* steps = "") {
    std::string error;
    EXPECT_TRUE(driver_.AppendScript(std::string("dialog 1050\n") + steps + "click IDCANCEL\n", &error)) << error;
    return static_cast<int>(dialog.DoModal());
  }
  // The size is read before the section is added, so it is the new section's zero-based index.
  // Sections share type 2 unless told otherwise, which lets them be selected together.
  static void AddSection(RouteDesign& design, std::int32_t pipeType = 2) {
    design.Sections.Emplace(&design, design.Sections.GetSize(), nullptr).Dimensions->PipeType = pipeType;
  }
  // Asks only for the value's size, by passing no buffer, and compares it with the structure's;
  // the content is not checked. A test deletes the key first, so that a value left by an earlier
  // run can't satisfy it.
  static bool PlacementWritten() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CQorRouteV::kPlacementKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    const bool found = RegQueryValueExA(key, "Placement", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found && size == sizeof(WINDOWPLACEMENT);
  }
};

// The last values are compared as texts, so their form counts too: "300.0" would not match "300".
TEST_F(QorRouteVTest, AnEmptySettingsFileGivesTheDefaults) {
  TestRouteDialog dialog;
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(dialog.Route.LastW, "5");
  EXPECT_EQ(dialog.Route.LastT, "20");
  EXPECT_EQ(dialog.Route.LastRo, "1.2");
  EXPECT_EQ(dialog.Route.LastRough, "0.15");
  EXPECT_EQ(dialog.Route.LastOwnQ, "300.0");
  for (const std::string* loss : {&dialog.Route.LastLoss1, &dialog.Route.LastLoss2, &dialog.Route.LastLoss3,
                                  &dialog.Route.LastLoss4, &dialog.Route.LastLoss5}) {
    EXPECT_EQ(*loss, "0.0");
  }
  EXPECT_EQ(dialog.LayerKey, "ROUTE_V") << "string 25";
  EXPECT_EQ(dialog.title, "Air duct route");
  EXPECT_TRUE(dialog.appLayerEnabled);
  EXPECT_FALSE(dialog.deletePlineEnabled);
  EXPECT_EQ(dialog.NoChoiceText, "(none)");
  EXPECT_EQ(dialog.Route.DescFlags, 0u);
}

TEST_F(QorRouteVTest, AHeatingRouteReadsNoLastValuesAndDisablesTheLabelLayer) {
  // Set before the dialog is made, so that its constructor and its opening both see a heating
  // route.
  routeApp.KindIsV = false;
  // (The dimensions page reads its own velocity, LAST_WT; the settings read none of these.)
  for (const char* key : {"LAST_TT", "LAST_T", "LAST_OWNQT", "LAST_OWNQ"}) Store(key, "9");
  TestRouteDialog dialog;
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // The stored "9" is a marker: finding anything else shows the key was not read, without fixing
  // what the value is instead.
  EXPECT_NE(dialog.Route.LastT, "9");
  EXPECT_NE(dialog.Route.LastOwnQ, "9");
  EXPECT_EQ(dialog.LayerKey, "ROUTE_T") << "string 49";
  EXPECT_FALSE(dialog.appLayerEnabled);
  EXPECT_TRUE(dialog.deletePlineEnabled);
  EXPECT_EQ(dialog.title, "Heating pipe route") << "string 48";
}

TEST_F(QorRouteVTest, TheLabelOptionsAreTheBitsRead) {
  Store("DESC_CHECK2", "1");
  Store("DESC_CHECK5", "1");
  TestRouteDialog dialog;
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // 18 is 2 + 16: DESC_CHECK2 gives bit 1 and DESC_CHECK5 bit 4, so key n stands for 1 << (n - 1).
  EXPECT_EQ(dialog.Route.DescFlags, 18u);
}

// The dialog ends in Cancel, yet the new values are in the settings: the switches do not wait for
// OK. DRAW_DIM is stored as "1" first so that switching it off is a real change.
TEST_F(QorRouteVTest, TheSwitchesAreRememberedAsTheyChange) {
  Store("DRAW_DIM", "1");
  TestRouteDialog dialog;
  dialog.Route.DimensionsOnly = true;  // DELETE_PLINE is offered
  EXPECT_EQ(Run(dialog, "check 1046 off\ncheck 1084\ncheck 1052\n"), 2) << driver_.TranscriptText();
  EXPECT_FALSE(dialog.Route.DrawDim);
  EXPECT_TRUE(dialog.Route.BaseColor);
  EXPECT_TRUE(dialog.Route.DeletePline);
  EXPECT_EQ(Stored("DRAW_DIM"), "0");
  EXPECT_EQ(Stored("BASE_COLOR"), "1");
  EXPECT_EQ(Stored("DELETE_PLINE"), "1");
}

TEST_F(QorRouteVTest, CancelHandsTheAxisAndRouteEntitiesBackUnchangedAndWritesThePlacement) {
  RegDeleteKeyA(HKEY_CURRENT_USER, CQorRouteV::kPlacementKey);
  TestRouteDialog dialog;
  Export2D host{};
  host.EntMake = &EntMakeRecorded;
  dialog.Route.Host = &host;
  // Code and value pairs, closed by -9: code 0 names the entity and code 8 its layer, the two
  // nodes EntMakeRecorded reads.
  const ResbufChain axis(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
  const ResbufChain label(BuildResbufs(nullptr, 0, "TEXT", 8, "LABELS", -9));
  const ResbufChain block(BuildResbufs(nullptr, 0, "INSERT", 8, "PARTS", -9));
  dialog.AxisEntities.Add(std::make_unique<EntityData>(axis.get(), true));
  dialog.RouteEntities.Add(std::make_unique<EntityData>(label.get(), true));
  dialog.RouteEntities.Add(std::make_unique<EntityData>(block.get(), true));
  gWritten.clear();
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // The order matters here: the axis entities come first, then the route entities as they were
  // added.
  EXPECT_EQ(gWritten, (std::vector<std::string>{"LINE on AXES", "TEXT on LABELS", "INSERT on PARTS"}));
  EXPECT_TRUE(PlacementWritten());
  EXPECT_EQ(dialog.AxisEntities.GetSize(), 0) << "freed with the window";
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 0);
}

// One dialog object is run twice. The first run ends as a pick with 4 and must leave sections,
// selection and axis entities in place; the second ends in a plain Cancel, which must empty them
// all.
TEST_F(QorRouteVTest, APickKeepsTheRouteForTheNextRunAndTheEndFreesIt) {
  RegDeleteKeyA(HKEY_CURRENT_USER, CQorRouteV::kPlacementKey);
  TestRouteDialog dialog;
  AddSection(dialog.Route);
  AddSection(dialog.Route);
  // The first opening selects the first section with an air input of its own; the user then picks another.
  dialog.whileOpen = [](TestRouteDialog& d) { d.SelectSection(1); };
  const ResbufChain axis(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
  dialog.AxisEntities.Add(std::make_unique<EntityData>(axis.get(), true));
  dialog.pickOnCancel = true;
  EXPECT_EQ(Run(dialog), 4) << driver_.TranscriptText();
  EXPECT_TRUE(PlacementWritten()) << "before the pick";
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 2);
  EXPECT_EQ(dialog.SelectedSections, std::vector<std::int32_t>{1});
  EXPECT_EQ(dialog.AxisEntities.GetSize(), 1);

  dialog.pickOnCancel = false;
  // Otherwise the second run would select section 1 again by itself.
  dialog.whileOpen = nullptr;
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // The first run left this at 1.
  EXPECT_EQ(dialog.PickMode, 0) << "the next opening applies the pick";
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 0);
  EXPECT_TRUE(dialog.SelectedSections.empty());
  EXPECT_EQ(dialog.AxisEntities.GetSize(), 0);
}

TEST_F(QorRouteVTest, CtrlTogglesSectionsInAndOutOfTheSelectionAndOtherKeysSelectNothing) {
  TestRouteDialog dialog;
  for (int k = 0; k < 3; ++k) AddSection(dialog.Route);
  // Section 3 is the odd one out: 0 to 2 have type 2, so only this one can be refused for its
  // type.
  AddSection(dialog.Route, 38);
  using Selection = std::vector<std::int32_t>;
  // Copies of the selection and the current section after each step, as the dialog empties its
  // selection when it closes.
  struct Seen {
    Selection selection;
    std::int32_t current;
  };
  std::vector<Seen> seen;
  // The steps give {0}; with Ctrl down {0, 2}; still {0, 2} after section 3 is refused; {2} once 0
  // is toggled off; and with Ctrl up again {1}, as a plain selection replaces the old one even
  // while Shift is held.
  dialog.whileOpen = [&seen](TestRouteDialog& d) {
    const auto note = [&] { seen.push_back({d.SelectedSections, d.CurrentSection}); };
    d.SelectSection(0);
    note();
    EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_CONTROL)) << "eaten";
    d.SelectSection(2);
    note();
    d.SelectSection(3);  // another pipe type: refused
    note();
    d.SelectSection(0);
    note();
    EXPECT_TRUE(d.Key(WM_KEYUP, VK_CONTROL));
    EXPECT_FALSE(d.CtrlDown);
    d.Key(WM_KEYDOWN, VK_SHIFT);
    EXPECT_FALSE(d.CtrlDown) << "only Ctrl selects more";
    d.SelectSection(1);
    note();
    d.Key(WM_KEYUP, VK_SHIFT);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // Fatal on purpose: the lines below index five entries.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].selection, Selection{0});
  EXPECT_EQ(seen[0].current, 0);
  EXPECT_EQ(seen[1].selection, (Selection{0, 2}));
  EXPECT_EQ(seen[1].current, -1) << "two sections: none is current";
  EXPECT_EQ(seen[2].selection, (Selection{0, 2}));
  EXPECT_EQ(seen[3].selection, Selection{2});
  EXPECT_EQ(seen[3].current, 2) << "the last one left becomes current";
  EXPECT_EQ(seen[4].selection, Selection{1});
  EXPECT_EQ(seen[4].current, 1);
}

TEST_F(QorRouteVTest, SelectAllAndNoneRebuildTheSelectionOfAHeatingRoute) {
  routeApp.KindIsV = false;
  TestRouteDialog dialog;
  for (int k = 0; k < 3; ++k) AddSection(dialog.Route);
  std::vector<std::vector<std::int32_t>> seen;
  // Reads the selection after the click but before Cancel does its work, which would empty it.
  dialog.whileOpen = [&seen](TestRouteDialog& d) { seen.push_back(d.SelectedSections); };
  EXPECT_EQ(Run(dialog, "click 1037\n"), 2) << driver_.TranscriptText();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(QorRouteVTest, HelpShowsTheRouteTopic) {
  routeApp.HelpPath = "/q/HELP\\QOR2D.CHM";
  TestRouteDialog dialog;
  EXPECT_EQ(Run(dialog, "click IDHELP\n"), 2);
  // The topic follows the help file after "::", and the path is passed on as it was set, with both
  // kinds of slash.
  EXPECT_NE(driver_.TranscriptText().find("help HtmlHelp /q/HELP\\QOR2D.CHM::/zdroje/vzt-trasa.htm"),
            std::string::npos)
      << driver_.TranscriptText();
}

// The type combo's entries with their item data, as the dialog closes.
using TypeEntries = std::vector<std::pair<std::string, DWORD_PTR>>;
// Takes the dialog's whileOpen for itself and holds the list by reference, so the list must live
// until the run is over. Each run appends, so a second run would list the entries twice.
void NoteTypes(TestRouteDialog& dialog, TypeEntries& entries) {
  dialog.whileOpen = [&entries](TestRouteDialog& d) {
    for (int k = 0; k < d.TypeCombo.GetCount(); ++k) {
      CString text;
      d.TypeCombo.GetLBText(k, text);
      entries.emplace_back(static_cast<LPCSTR>(text), d.TypeCombo.GetItemData(k));
    }
  };
}

TEST_F(QorRouteVTest, TheTypeComboNamesTheCataloguesTypesWithTheirItemTypes) {
  // Declared before the dialog so that it outlives it, as the dialog is given only the bare
  // pointer.
  auto db = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadOnly);
  ASSERT_NE(db, nullptr);
  Store("LAST_TYPE", "Flexible ducts");
  TestRouteDialog dialog(db.get());
  TypeEntries entries;
  NoteTypes(dialog, entries);
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(entries, (TypeEntries{{"Rectangular ducts", 2}, {"Round ducts", 38}, {"Spiral ducts", 54},
                                  {"Flexible ducts", 70}}));
  // The setting holds the type's name, and the dialog turns it into the item type of the matching
  // entry: "Flexible ducts" gives 70.
  EXPECT_EQ(dialog.CurrentItemType, 70) << "the remembered type";
  EXPECT_FALSE(dialog.positionButtonsEnabled) << "positions are for rectangular ducts";
}

TEST_F(QorRouteVTest, AHeatingRouteHasThePipeTypeAlone) {
  routeApp.KindIsV = false;
  TestRouteDialog dialog;
  TypeEntries entries;
  NoteTypes(dialog, entries);
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  // 54 is also the number of spiral ducts in an air route's list, so an item type says what it is
  // only together with the kind of route.
  EXPECT_EQ(entries, (TypeEntries{{"Pipe", 54}}));
}

// The dialog is never run, so this covers what the constructor alone sets up and that the hooks
// answer null, not fail, while there is no window. The cast matters: the hooks are a base of the
// dialog and their address may differ from its own.
TEST_F(QorRouteVTest, TheDialogIsItsDesignsWindowSide) {
  TestRouteDialog dialog;
  EXPECT_EQ(dialog.Route.Hooks, static_cast<RouteDialogHooks*>(&dialog));
  EXPECT_EQ(dialog.AddPositionMarker(Point3D{}), nullptr) << "no preview without a window";
  EXPECT_EQ(dialog.LossPage(), nullptr);
}

}  // namespace
}  // namespace qor::route::test
