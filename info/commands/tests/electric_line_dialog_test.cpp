// The electric line dialog: the table of entries it builds and reads back, its boxes, counts and modes.
#include "info/electric_line_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chain_fixture.h"
#include "dialog_fixture.h"
#include "info/info_module_app.h"
#include "win/control_button.h"
#include "win/control_listbox.h"
#include "win/window.h"

namespace {

using info_test::MakeChain;

// Two items, each a row of id, name and layer. MAT0 and MAT1 name the materials, and DIM0 and DIM1
// list the dimensions offered with each; the empty place in DIM1 is to be skipped. LAYER is the
// layer expected for a table of several rows, where a single row takes its own, such as E_POWER.
const char* kLineData =
    "[MODULE_E]\n"
    "0=ECA0000-0001;Power cable;E_POWER;Cu;3x1.5\n"
    "1=ECA0000-0002;Data cable;E_DATA\n"
    "MAT0=Cu\n"
    "MAT1=Al\n"
    "DIM0=3x1.5;3x2.5\n"
    "DIM1=4x16;;4x25\n"
    "INSUL_0=none\n"
    "LAYER=E_CABLES\n";

// The 1000 strings of a chain after its "QOR_DATA" node.
std::vector<std::string> Strings(const resbuf_16* chain) {
  std::vector<std::string> strings;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    // Nodes of other codes are passed over, so when the item data leads the chain the marker is
    // string 0 and row r of ten columns starts at 1 + 10 x r. The tests below count on these
    // positions.
    if (node->code == 1000) strings.emplace_back(node->value.text);
  }
  return strings;
}

// Gives each test a settings folder holding kLineData and a chain that the dialogs read and write
// through m_itemData. A test runs a dialog by script when the result under OK matters, or creates
// it and sends it messages when its controls and entries are to be looked at while it is open.
class ElectricLineDialogTest : public info_test::InfoDialogTest {
 protected:
  void SetUp() override {
    InfoDialogTest::SetUp();
    // The line data and the discipline letter have to be in place before a test makes its dialog.
    // The letter E goes with the section MODULE_E, the remembered values in PROP_LIN_E_LASTS and
    // the markers that begin with E@.
    profile_.folder().Write("DAT/QOR_LIN.DAT", kLineData);
    app_.m_discipline = 'E';
  }

  // Reads what the list box shows, which is the entries' numbers and not their item names, so a
  // test can see whether the numbers moved or were counted anew.
  std::vector<std::string> ListStrings(CQorLin2Dlg& dialog) {
    std::vector<std::string> strings;
    for (int i = 0; i < dialog.m_entryList.GetCount(); ++i) {
      CString text;
      dialog.m_entryList.GetText(i, text);
      strings.emplace_back(static_cast<LPCSTR>(text));
    }
    return strings;
  }
  // Sends the notification to the dialog itself, as a click on the button would. SendMessage
  // returns once it is handled, so the outcome can be checked on the next line. The button's
  // enabled state is not asked, which lets a test reach the handler behind a disabled button.
  static void Click(CDialog& dialog, int button) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(button)->m_hWnd));
  }

  CInfoModuleApp app_;
  // Outlives the dialogs of a test, so that one dialog can read back what another wrote under OK.
  // It starts empty, which stands for an item without data.
  ResbufChain itemData_;
};

// The table read without the dialog: entries as "position:count:value 2", the item's position its text's length, or
// the fault that keeps the table from being read whole (then no entry).
TEST(CableTableTest, RowsMarkerAndCounts) {
  // The lookup passed in answers with the length of the item text instead of a place in an item
  // list, so no settings file is needed: "Power cable" gives 11 and "Data cable" 10.
  const auto read = [](const ResbufChain& chain, long maxCount) {
    const CableTableRead table = ReadCableTable(
        chain.get(), [](const char* text) { return static_cast<int>(std::string(text).size()); }, maxCount);
    std::vector<std::string> entries;
    if (table.fault != CableTableFault::kNone) {
      // A fault must not leave half a table behind. The fault's number and the marker become the
      // one string compared, so a wrong fault fails as plainly as a wrong entry.
      EXPECT_TRUE(table.entries.empty());
      entries.push_back("fault " + std::to_string(static_cast<int>(table.fault)) + " " + table.marker);
    }
    for (const auto& entry : table.entries) {
      entries.push_back(std::to_string(entry->itemPosition) + ":" + entry->count + ":" + entry->values[0]);
    }
    return entries;
  };
  // A row of ten strings: ID, item text, values 2 to 8 (value 2 given), underline.
  const auto row = [](const char* id, const char* item, const char* value2) {
    return std::vector<info_test::Node>{{1000, id}, {1000, item}, {1000, value2}, {1000, ""}, {1000, ""},
                                        {1000, ""}, {1000, ""},   {1000, ""},     {1000, ""}, {1000, ""}};
  };
  // Puts the marker before the rows and a _TYPE pair after them. The pair is made of 1000 strings
  // too, so the reader has to stop by the marker's rows x columns and not at the end of the
  // strings.
  const auto table = [&](const char* marker, const std::vector<std::vector<info_test::Node>>& rows) {
    std::vector<info_test::Node> nodes = {{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, marker}};
    for (const auto& cells : rows) nodes.insert(nodes.end(), cells.begin(), cells.end());
    nodes.push_back({1000, "_TYPE"});
    nodes.push_back({1000, "128"});
    return MakeChain(nodes);
  };
  const std::string fifteen(15, 'x');
  // One case: maxCount is the highest count an entry may reach, and entries is what the read
  // lambda should give, empty where the chain holds no table.
  struct Row {
    const char* what;
    ResbufChain chain;
    long maxCount;
    std::vector<std::string> entries;
  };
  // In the first case E@3x3 announces 3 rows of 3 strings. The two rows E1, ab, x are equal and
  // adjacent and become one entry of count 2 at position 2, the length of "ab"; the row E2 gives
  // 3:1:x. The second case has three equal rows but a maxCount of 2, so the third row opens a new
  // entry, and value 2 is empty because there are only two columns.
  Row rows[] = {
      {"equal rows counted, another row apart",
       MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {70, 1}, {1000, "E@3x3"}, {1000, "E1"}, {1000, "ab"},
                  {1000, "x"}, {1000, "E1"}, {1000, "ab"}, {1000, "x"}, {1000, "E2"}, {1000, "abc"}, {1000, "x"}}),
       9999, {"2:2:x", "3:1:x"}},
      {"a count at its most starts an entry of its own",
       MakeChain({{1001, "QOR_DATA"}, {1000, "E@3x2"}, {1000, "E1"}, {1000, "a"}, {1000, "E1"}, {1000, "a"},
                  {1000, "E1"}, {1000, "a"}}),
       2, {"1:2:", "1:1:"}},
      // Two power cables and a data cable (3 rows of 10 strings), as the dialog writes them.
      {"the dialog's own table",
       table("E@3x10", {row("ECA0000-0001", "Power cable", "A"), row("ECA0000-0001", "Power cable", "A"),
                        row("ECA0000-0002", "Data cable", "A")}),
       9999, {"11:2:A", "10:1:A"}},
      {"rows that differ only in case stay apart, each to be written as read",
       table("E@2x10", {row("ECA0000-0001", "Power cable", "A"), row("ECA0000-0001", "Power cable", "a")}), 9999,
       {"11:1:A", "11:1:a"}},
      {"no marker", MakeChain({{1001, "QOR_DATA"}, {1000, "ECA0000-0001"}, {1000, "a"}}), 9999, {}},
      {"a marker of another letter is no table",
       MakeChain({{1001, "QOR_DATA"}, {1000, "T@1x2"}, {1000, "E1"}, {1000, "a"}}), 9999, {}},
      {"no rows", MakeChain({{1001, "QOR_DATA"}, {1000, "E@0x10"}, {1000, "E1"}}), 9999, {}},
      {"no item data", MakeChain({{0, "LINE"}, {1001, "OTHER"}, {1000, "E@1x1"}, {1000, "E1"}}), 9999, {}},
      // Faults: 1 a marker without rows and columns, 2 fewer strings than announced, 3 more than ten columns,
      // 4 a value longer than its field.
      {"a capital X", table("E@3X10", {row("ECA0000-0001", "Power cable", "A")}), 9999, {"fault 1 E@3X10"}},
      {"a letter O for the zero", table("E@3x1O", {row("ECA0000-0001", "Power cable", "A")}), 9999,
       {"fault 1 E@3x1O"}},
      {"an unfinished last row",
       MakeChain({{1001, "QOR_DATA"}, {1000, "E@2x3"}, {1000, "E1"}, {1000, "ab"}, {1000, "x"}, {1000, "E2"}}), 9999,
       {"fault 2 E@2x3"}},
      {"the rows end at the next application",
       MakeChain({{1001, "QOR_DATA"}, {1000, "E@2x2"}, {1000, "E1"}, {1000, "a"}, {1001, "OTHER"}, {1000, "E2"},
                  {1000, "b"}}),
       9999, {"fault 2 E@2x2"}},
      {"eleven columns", MakeChain({{1001, "QOR_DATA"}, {1000, "E@1x11"}, {1000, "E1"}, {1000, "a"}, {1000, ""},
                                    {1000, ""}, {1000, ""}, {1000, ""}, {1000, ""}, {1000, ""}, {1000, ""},
                                    {1000, ""}, {1000, "the eleventh"}}),
       9999, {"fault 3 E@1x11"}},
      // Values 2 to 7 hold 14 characters: 15 do not fit.
      {"a value longer than its field", table("E@1x10", {row("ECA0000-0001", "Power cable", fifteen.c_str())}),
       9999, {"fault 4 E@1x10"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(read(row.chain, row.maxCount), row.entries);
  }
}

TEST_F(ElectricLineDialogTest, CountsMakeTheTableAndReadBackAsTheyWere) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  dialog.m_letLayer = 1;
  // Gives the first entry count 2 and value A, moves the focus so that the value is taken, then
  // adds an entry and picks the other item for it. The added entry is expected to carry the A over
  // but to start at count 1.
  const char* script =
      "dialog 3002\nset 1057 2\nset 1056 A\nfocus 1056\nclick 1066\nselect 1058 \"Data cable\"\nclick IDOK\n";
  ASSERT_EQ(Run(dialog, script), IDOK);
  const std::vector<std::string> strings = Strings(itemData_.get());
  // One marker, 3 rows of 10 strings (2 power cables and 1 data cable) and 6 strings of named
  // values after the table.
  ASSERT_EQ(strings.size(), 1u + 30u + 6u);
  EXPECT_EQ(strings[0], "E@3x10");
  const std::vector<std::string> first = {"ECA0000-0001", "Power cable", "A", "", "", "", "", "", "", ""};
  const std::vector<std::string> second = {"ECA0000-0002", "Data cable", "A", "", "", "", "", "", "", ""};
  // An entry of count 2 is written as two equal rows, since the table has no column for the count.
  // The ranges start at 1 because string 0 is the marker.
  EXPECT_EQ(std::vector<std::string>(strings.begin() + 1, strings.begin() + 11), first);
  EXPECT_EQ(std::vector<std::string>(strings.begin() + 11, strings.begin() + 21), first);
  EXPECT_EQ(std::vector<std::string>(strings.begin() + 21, strings.begin() + 31), second);
  EXPECT_EQ(std::vector<std::string>(strings.begin() + 31, strings.end()),
            (std::vector<std::string>{"_HEIGHT", "0", "IZ", "", "_TYPE", "128"}));
  // Three rows have no single layer of their own, so the LAYER entry of the line data is taken and
  // m_letLayer stays as it was set.
  EXPECT_STREQ(app_.m_layer, "E_CABLES");
  EXPECT_EQ(dialog.m_letLayer, 1);

  CQorLin2Dlg reread;
  reread.m_itemData = &itemData_;
  ASSERT_TRUE(reread.Create(CQorLin2Dlg::kTemplateId));
  // The two equal rows fold back into one entry, so 3 rows give 2 entries with counts 2 and 1. The
  // list strings below are the entries' numbers, not these counts.
  ASSERT_EQ(reread.m_entries.size(), 2u);
  EXPECT_EQ(reread.m_entries[0]->count, "2");
  EXPECT_EQ(reread.m_entries[1]->count, "1");
  EXPECT_EQ(reread.m_entries[1]->itemPosition, 1);
  EXPECT_EQ(ListStrings(reread), (std::vector<std::string>{"1", "2"}));
  reread.DestroyWindow();
}

TEST_F(ElectricLineDialogTest, EqualRowsApartStayEntriesOfTheirOwn) {
  // The first and third rows share their id but have the data cable between them. Merging them
  // would change the order of the rows when the table is written again, so three entries of count
  // 1 are expected.
  itemData_ = MakeChain({{1001, "QOR_DATA"}, {1000, "E@3x2"}, {1000, "ECA0000-0001"}, {1000, "Power cable"},
                         {1000, "ECA0000-0002"}, {1000, "Data cable"}, {1000, "ECA0000-0001"},
                         {1000, "power CABLE"}, {1000, "_HEIGHT"}, {1000, "2500"}});
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  ASSERT_TRUE(dialog.Create(CQorLin2Dlg::kTemplateId));
  ASSERT_EQ(dialog.m_entries.size(), 3u);
  for (const auto& entry : dialog.m_entries) EXPECT_EQ(entry->count, "1");
  EXPECT_EQ(dialog.m_entries[2]->itemPosition, 0) << "item names compare without case";
  // The item data holds the height as 2500 and the box shows it divided by 1000, with three
  // decimals.
  EXPECT_EQ(Text(dialog.m_heightBox), "2.500");
  dialog.DestroyWindow();
}

TEST_F(ElectricLineDialogTest, OneEntryOfCountOneTakesTheRowsLayer) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  dialog.m_letLayer = 1;
  ASSERT_EQ(Run(dialog, "dialog 3002\nclick IDOK\n"), IDOK);
  EXPECT_STREQ(app_.m_layer, "E_POWER");
  // The layer now comes from the item's own row, and m_letLayer, set to 1 before the run, is
  // cleared.
  EXPECT_EQ(dialog.m_letLayer, 0);
  EXPECT_EQ(Strings(itemData_.get()).front(), "E@1x10");
}

// A remembered height that is no number a drawing can hold (an older dialog's "inf") is shown as none; a number as
// it was stored.
TEST_F(ElectricLineDialogTest, ARememberedHeightNoDrawingCanHoldIsNone) {
  // 1e400 is beyond the largest double, about 1.8e308. The comma in "2,5" must not be taken for a
  // fault, and the text is shown unchanged rather than rewritten with a point.
  for (const auto& [stored, shown] : {std::pair<const char*, const char*>{"inf", ""}, {"1e400", ""}, {"nan", ""},
                                      {"abc", ""}, {"2,5", "2,5"}}) {
    // Stored before Create, because the dialog fills its boxes while it is being created. With
    // itemData_ empty, the height can come only from the remembered values.
    WriteIni("PROP_LIN_E_LASTS", "VAL11", stored);
    CQorLin2Dlg dialog;
    dialog.m_itemData = &itemData_;
    ASSERT_TRUE(dialog.Create(CQorLin2Dlg::kTemplateId));
    EXPECT_EQ(Text(dialog.m_heightBox), shown) << stored;
    dialog.DestroyWindow();
  }
}

TEST_F(ElectricLineDialogTest, WithoutDataOrLastValuesOneEntryOfTheFirstItem) {
  WriteIni("PROP_LIN_E_LASTS", "VAL10", "0");
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  ASSERT_TRUE(dialog.Create(CQorLin2Dlg::kTemplateId));
  ASSERT_EQ(dialog.m_entries.size(), 1u);
  EXPECT_EQ(Text(dialog.m_countBox), "1");
  EXPECT_EQ(dialog.m_itemBox.GetCurSel(), 0);
  EXPECT_EQ(ReadIni("PROP_LIN_E_LASTS", "VAL10"), "1") << "\"0\" is read as 1 and written back";
  EXPECT_FALSE(dialog.GetDlgItem(CQorLin2Dlg::kRemoveButton)->IsWindowEnabled());
  EXPECT_EQ(dialog.GetStyle() & WS_VISIBLE, 0u);
  // The box's own style bit is tested because the dialog itself is not shown here, and a child of
  // a hidden window never counts as visible.
  EXPECT_EQ(dialog.m_value9Box.GetStyle() & WS_VISIBLE, 0u) << "shown only without geometry";

  // The template's hidden button 1062, clicked, changes nothing.
  Click(dialog, 1062);
  EXPECT_EQ(dialog.m_entries.size(), 1u);

  // Two entries: one is removed, and the numbers stay 1 to n.
  Click(dialog, CQorLin2Dlg::kAddButton);
  Click(dialog, CQorLin2Dlg::kAddButton);
  ASSERT_EQ(dialog.m_entries.size(), 3u);
  EXPECT_TRUE(dialog.GetDlgItem(CQorLin2Dlg::kRemoveButton)->IsWindowEnabled());
  // SetCurSel sends no LBN_SELCHANGE, so the message is sent by hand; without it the dialog would
  // not learn that the selection moved.
  dialog.m_entryList.SetCurSel(1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQorLin2Dlg::kEntryList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dialog.m_entryList.m_hWnd));
  Click(dialog, CQorLin2Dlg::kRemoveButton);
  // Of the entries 1, 2 and 3 the middle one is gone, and the list is numbered 1 and 2 without a
  // gap. The selection stays at index 1, where the former third entry now stands.
  EXPECT_EQ(ListStrings(dialog), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(dialog.m_entryList.GetCurSel(), 1);
  Click(dialog, CQorLin2Dlg::kRemoveButton);
  EXPECT_EQ(ListStrings(dialog), (std::vector<std::string>{"1"}));
  // One entry has to remain, so the button is disabled as soon as the list is down to one.
  EXPECT_FALSE(dialog.GetDlgItem(CQorLin2Dlg::kRemoveButton)->IsWindowEnabled());
  dialog.DestroyWindow();
}

TEST_F(ElectricLineDialogTest, WithoutGeometryTheLengthBoxTakesItsPlace) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  dialog.m_noGeometry = true;
  // The length box has the focus: what is typed goes there.
  ASSERT_EQ(Run(dialog, "dialog 3002\ntype focus 2.5\nclick IDOK\n"), IDOK);
  const std::vector<std::string> strings = Strings(itemData_.get());
  // The 2.5 typed is stored times 1000 as 2500. The last four strings show a _LENGTH pair and type
  // 197, where an item with geometry ends in type 128.
  EXPECT_EQ(std::vector<std::string>(strings.end() - 4, strings.end()),
            (std::vector<std::string>{"_LENGTH", "2500", "_TYPE", "197"}));

  // A run dialog is closed by the time Run returns, so a second one is only created, to look at
  // its controls: the length box has to be visible and the length display in its place hidden.
  CQorLin2Dlg shown;
  shown.m_itemData = &itemData_;
  shown.m_noGeometry = true;
  ASSERT_TRUE(shown.Create(CQorLin2Dlg::kTemplateId));
  EXPECT_NE(shown.m_value9Box.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(shown.GetDlgItem(CQorLin2Dlg::kLengthDisplay)->GetStyle() & WS_VISIBLE, 0u);
  shown.DestroyWindow();
}

TEST_F(ElectricLineDialogTest, AMaterialChangeKeepsTheDimensionHistory) {
  WriteIni("LIN2", "HIST4_1", "HX");
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  ASSERT_TRUE(dialog.Create(CQorLin2Dlg::kTemplateId));
  // Picks the second material, Al, whose dimensions are in DIM1. SetCurSel sends no CBN_SELCHANGE,
  // so the notification follows by hand.
  dialog.m_materialBox.SetCurSel(1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQorLin2Dlg::kMaterialBox, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dialog.m_materialBox.m_hWnd));
  std::vector<std::string> entries;
  for (int i = 0; i < dialog.m_dimensionBox.GetCount(); ++i) {
    CString text;
    dialog.m_dimensionBox.GetLBText(i, text);
    entries.emplace_back(static_cast<LPCSTR>(text));
  }
  // The history entry stays first and the material's dimensions follow it. DIM1=4x16;;4x25 gives
  // two entries, as the empty one between the semicolons is dropped.
  EXPECT_EQ(entries, (std::vector<std::string>{"HX", "4x16", "4x25"}));
  dialog.DestroyWindow();
  // Read after the window is destroyed, so that anything written while closing would show. Had the
  // box's whole content been saved, 4x16 would appear as HIST4_2.
  EXPECT_EQ(ReadIni("LIN2", "HIST4_1"), "HX") << "the material's entries are not history";
  EXPECT_EQ(ReadIni("LIN2", "HIST4_2"), "");
}

TEST_F(ElectricLineDialogTest, CountsOutsideTheBoundsAreRefused) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  // Each count is judged when the focus leaves its box. 5 is taken; 0 and 10000 lie just outside 1
  // to 9999 and leave the 5 standing, which OK then writes as five rows and remembers.
  const char* script =
      "dialog 3002\nset 1057 5\nfocus 1056\nset 1057 0\nfocus 1056\nset 1057 10000\nfocus 1056\nclick IDOK\n";
  ASSERT_EQ(Run(dialog, script), IDOK);
  EXPECT_EQ(Strings(itemData_.get()).front(), "E@5x10");
  EXPECT_EQ(ReadIni("PROP_LIN_E_LASTS", "VAL10"), "5");
}

TEST_F(ElectricLineDialogTest, MovedEntriesTakeTheirNumbersAlongAndBuildTheTableInTheirNewOrder) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  ASSERT_TRUE(dialog.Create(CQorLin2Dlg::kTemplateId));
  Click(dialog, CQorLin2Dlg::kAddButton);
  // Gives the two entries different items, so that their order can be told from itemPosition: 0
  // for the power cable, 1 for the data cable.
  dialog.m_itemBox.SetCurSel(1);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQorLin2Dlg::kItemBox, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dialog.m_itemBox.m_hWnd));
  auto enabled = [&dialog](int button) { return dialog.GetDlgItem(button)->IsWindowEnabled() != FALSE; };
  ASSERT_EQ(dialog.m_entryList.GetCurSel(), 1);
  EXPECT_TRUE(enabled(CQorLin2Dlg::kUpButton));
  EXPECT_FALSE(enabled(CQorLin2Dlg::kDownButton)) << "the last entry goes no lower";

  Click(dialog, CQorLin2Dlg::kUpButton);
  EXPECT_EQ(ListStrings(dialog), (std::vector<std::string>{"2", "1"})) << "the string moves with its entry";
  EXPECT_EQ(dialog.m_entryList.GetCurSel(), 0);
  EXPECT_EQ(dialog.m_current, 0);
  EXPECT_EQ(dialog.m_entries[0]->itemPosition, 1) << "the entry shown was stored before it moved";
  EXPECT_EQ(dialog.m_entries[1]->itemPosition, 0);
  EXPECT_FALSE(enabled(CQorLin2Dlg::kUpButton)) << "the first entry goes no higher";
  EXPECT_TRUE(enabled(CQorLin2Dlg::kDownButton));
  // The button is disabled by now, but Click reaches its handler all the same, which must leave
  // the first entry where it is.
  Click(dialog, CQorLin2Dlg::kUpButton);
  EXPECT_EQ(ListStrings(dialog), (std::vector<std::string>{"2", "1"})) << "nothing above the first";

  Click(dialog, CQorLin2Dlg::kDownButton);
  EXPECT_EQ(ListStrings(dialog), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(dialog.m_entryList.GetCurSel(), 1);
  EXPECT_EQ(dialog.m_entries[1]->itemPosition, 1);
  dialog.DestroyWindow();

  // Under OK the moved entry's rows come first (the item box's history offers the data cable first now).
  CQorLin2Dlg ordered;
  ordered.m_itemData = &itemData_;
  // Both items are picked by name, so the script does not depend on which one the box offers
  // first. The click on 1049 moves the second entry, the data cable, above the power cable.
  ASSERT_EQ(Run(ordered,
                "dialog 3002\nselect 1058 \"Power cable\"\nclick 1066\nselect 1058 \"Data cable\"\nclick 1049\n"
                "click IDOK\n"),
            IDOK);
  const std::vector<std::string> strings = Strings(itemData_.get());
  // Two rows of ten after the marker make 21 strings; stopping here on fewer keeps the reads at 1
  // and 11, the ids that open the two rows, inside the vector.
  ASSERT_GE(strings.size(), 21u);
  EXPECT_EQ(strings[0], "E@2x10");
  EXPECT_EQ(strings[1], "ECA0000-0002");
  EXPECT_EQ(strings[11], "ECA0000-0001");
}

TEST_F(ElectricLineDialogTest, HelpForBothKindsOfHelpFile) {
  // F1 on the entry list, a value box, the height box, the add button and the underline box (no context of its
  // own: the dialog's), then the help button.
  const char* script =
      "dialog 3002\nkey 1000 F1\nkey 1056 F1\nkey 3024 F1\nkey 1066 F1\nkey 3013 F1\nclick 9\nclick IDCANCEL\n";
  // The ending of the help path decides the kind of help call: .CHM leads to HTML Help and .HLP to
  // WinHelp. The same script runs against both, so the context numbers 300, 301, 303 and 304 have
  // to agree.
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.CHM";
  CQorLin2Dlg html;
  html.m_itemData = &itemData_;
  EXPECT_EQ(Run(html, script), IDCANCEL);
  for (const char* line : {"id=304 ", "id=301 ", "id=303 ", "HH_HELP_CONTEXT 300",
                           "QOR2D.CHM::/zdroje\\potrubi-prirazeni_vlastnosti.htm HH_DISPLAY_TOPIC"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  CQorLin2Dlg winHelp;
  winHelp.m_itemData = &itemData_;
  EXPECT_EQ(Run(winHelp, script), IDCANCEL);
  for (const char* line : {"HELP_CONTEXTPOPUP 304 ", "HELP_CONTEXTPOPUP 301 ", "HELP_CONTEXTPOPUP 303 ",
                           "HELP_CONTEXT 300 window=none"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }
}

TEST_F(ElectricLineDialogTest, CancelKeepsTheBoxHistoriesOnly) {
  CQorLin2Dlg dialog;
  dialog.m_itemData = &itemData_;
  // Moving the focus away from 1056 puts V2 into that box's history at once, so it survives the
  // cancel. The remembered values and the item's table are left to OK, and the chain stays empty.
  ASSERT_EQ(Run(dialog, "dialog 3002\nset 1056 V2\nfocus 1053\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(ReadIni("LIN2", "HIST2_1"), "V2");
  EXPECT_EQ(ReadIni("PROP_LIN_E_LASTS", "VAL2"), "<none>");
  EXPECT_FALSE(itemData_);
}

}  // namespace
