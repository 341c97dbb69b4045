// The line-description dialog of the disciplines other than E: its lists from the line data file, the item data it
// reads and builds, its histories and its help.
#include "info/line_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chain_fixture.h"
#include "controls/combo_list.h"
#include "dialog_fixture.h"
#include "info/info_module_app.h"
#include "settings/reg_key_helper.h"
#include "win/metrics.h"

namespace {

using info_test::MakeChain;

// DIMn holds one size for each unit, in the order of MJ0 and MJ1: DIM1 is 200 in mm and 8 in in.
// Row numbers jump from 2 to 5, so row 5 is the fourth entry of the list.
const char* kLineData =
    "[MODULE_V]\n"
    "0=VPO0000-0001;Round duct;VZT_ROUND\n"
    "1=VPO0000-0002;Square duct;VZT_SQUARE\n"
    "2=VPO0000-0003;Flat duct;VZT_FLAT\n"
    "5=VPO0000-0005;Flexible duct;VZT_FLEX\n"
    "MAT0=Steel\n"
    "MAT1=Plastic\n"
    "MJ0=mm\n"
    "MJ1=in\n"
    "DIM0=100;4\n"
    "DIM1=200;8\n"
    "INSUL_0=none\n"
    "INSUL_1=Wool 50\n";

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The "QOR_DATA" block as its ID followed by key/value pairs; the ID alone when the count of strings is odd.
Pairs ChainPairs(const resbuf_16* chain) {
  Pairs pairs;
  // A null chain and one that does not start with group 1001 both give no pairs, so a caller that
  // indexes the result has to check its size first.
  if (chain == nullptr || chain->code != 1001) return pairs;
  const resbuf_16* node = chain->next;
  if (node != nullptr) {
    pairs.emplace_back("ID", node->value.text);
    node = node->next;
  }
  // Takes two nodes at a time, key then value, and stops when fewer than two are left; a last key
  // without a value is dropped.
  for (; node != nullptr && node->next != nullptr; node = node->next->next) {
    pairs.emplace_back(node->value.text, node->next->value.text);
  }
  return pairs;
}

// Sets up discipline V with its own line data file in the profile. The dialogs work on itemData_
// through a pointer, so what a dialog builds or removes is seen in the fixture after it closes.
class LineDialogTest : public info_test::InfoDialogTest {
 protected:
  void SetUp() override {
    InfoDialogTest::SetUp();
    profile_.folder().Write("DAT/QOR_LIN.DAT", kLineData);
    app_.m_discipline = 'V';
    // theModuleContext is global and outlives the test, so the units are saved here and put back
    // in TearDown; otherwise later tests would run with 1000. With that value a length of 12345 is
    // shown as 12.345.
    savedUnits_ = theModuleContext.units;
    theModuleContext.units = 1000;
  }
  void TearDown() override {
    theModuleContext.units = savedUnits_;
    InfoDialogTest::TearDown();
  }

  // A line's item data: the ID then the pairs.
  static ResbufChain ItemData(const char* id, const Pairs& pairs) {
    ResbufChain chain = MakeChain({{1001, "QOR_DATA"}, {1000, id}});
    // Starts at the ID node, not at the head, so the first pair is linked behind the ID. After
    // each pair the tail moves two nodes on, to the value just added.
    resbuf_16* tail = chain.get()->next;
    for (const auto& [key, value] : pairs) {
      tail->next = ResbufNewString(1000, key.c_str());
      tail->next->next = ResbufNewString(1000, value.c_str());
      tail = tail->next->next;
    }
    return chain;
  }

  static std::string Registry(const char* name) {
    RegKeyHelper keys(theModuleContext.registryRoot.c_str());
    // The preset text is what comes back when the section cannot be opened, which keeps "nothing
    // stored" apart from a stored empty string.
    char value[64] = "<none>";
    if (keys.Open("CQorLin1Dlg")) keys.ReadString(name, value, sizeof value);
    return value;
  }

  CInfoModuleApp app_;
  ResbufChain itemData_;

 private:
  int savedUnits_ = 1;
};

// Uses Create instead of a script, so the boxes can be read and changed while the dialog is open.
TEST_F(LineDialogTest, OpensWithTheLinesItemDataAndTheRowOfItsLayer) {
  itemData_ = ItemData("VPO0000-0005", {{"_NAME", "Flexible duct"}, {"_MATERIAL", "Plastic"}, {"_MJ", "in"},
                                        {"IZ", "Wool 50"}, {"_DIM", "8"}, {"_HEIGHT", "2500"}, {"_BRANCH", "B2"},
                                        {"_UNDERLINE_DESC", "U1"}});
  CQorLin1Dlg dialog;
  dialog.m_itemData = &itemData_;
  // Written in lower case although the file has VZT_FLAT: the layer is matched without regard to
  // case. It points to row 2 while the item data names row 5, so the two sources disagree on
  // purpose.
  dialog.m_lineLayer = "vzt_flat";
  dialog.m_totalLength = 12345.0;
  ASSERT_TRUE(dialog.Create(CQorLin1Dlg::kTemplateId));
  EXPECT_EQ(dialog.m_itemBox.GetCurSel(), 2) << "the line's layer wins over the item's name";
  EXPECT_EQ(Text(dialog.m_materialBox), "Plastic");
  EXPECT_EQ(Text(dialog.m_unitBox), "in");
  // The state follows the position of the chosen unit: 1 for "in" here, and 0 once "mm" is chosen
  // below.
  EXPECT_EQ(app_.m_lineState, 1);
  EXPECT_EQ(Text(dialog.m_insulationBox), "Wool 50");
  // "(none)" plus one size from each of DIM0 and DIM1. With "in" chosen these are 4 and 8, the
  // second parts.
  ASSERT_EQ(dialog.m_dimensionBox.GetCount(), 3);
  CString entry;
  dialog.m_dimensionBox.GetLBText(0, entry);
  EXPECT_STREQ(entry, "(none)");
  EXPECT_EQ(Text(dialog.m_dimensionBox), "8");
  EXPECT_EQ(Text(dialog.m_heightBox), "2.500");
  EXPECT_EQ(Text(dialog.m_branchBox), "B2");
  EXPECT_EQ(Text(*dialog.GetDlgItem(CQorLin1Dlg::kLengthText)), "12.345");
  EXPECT_EQ(Text(dialog.m_underlineBox), "U1");
  EXPECT_EQ(dialog.SendMessage(WM_HOST_KEEPFOCUS), 1);

  // A unit change refills the dimensions for the new unit.
  dialog.m_unitBox.SetCurSel(0);
  // SetCurSel does not make Windows send CBN_SELCHANGE, so the test sends it; without the message
  // the dimensions would still be those of the old unit.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQorLin1Dlg::kUnitBox, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dialog.m_unitBox.m_hWnd));
  ASSERT_EQ(dialog.m_dimensionBox.GetCount(), 3);
  dialog.m_dimensionBox.GetLBText(2, entry);
  EXPECT_STREQ(entry, "200");
  EXPECT_EQ(app_.m_lineState, 0);

  // A decimal comma at OK: the box shows the height in metres, the data stores millimetres.
  dialog.m_heightBox.SetWindowText("2,5");
  dialog.BuildItemData();
  EXPECT_EQ(Text(dialog.m_heightBox), "2.500");
  const Pairs built = ChainPairs(itemData_.get());
  // Guards the fixed indexes below. The order is ID, _NAME, _MATERIAL, _MJ, IZ, _DIM, _TYPE,
  // _HEIGHT, _BRANCH, which puts the height at 7.
  ASSERT_GE(built.size(), 9u);
  // The new ID is that of the row selected by layer, row 2, so OK replaces the ID VPO0000-0005 the
  // line came with.
  EXPECT_EQ(built[0].second, "VPO0000-0003");
  EXPECT_EQ(built[7], (std::pair<std::string, std::string>("_HEIGHT", "2500")));
  EXPECT_STREQ(app_.m_itemId, "VPO0000-0003");
  EXPECT_STREQ(app_.m_layer, "VZT_FLAT");
  dialog.DestroyWindow();
}

TEST_F(LineDialogTest, OkBuildsTheItemDataInItsOrder) {
  CQorLin1Dlg dialog;
  dialog.m_itemData = &itemData_;
  // No row has this layer and there is no item data yet, so what is built comes from the script's
  // choices.
  dialog.m_lineLayer = "OTHER";
  // The unit (3007) is chosen before the dimension (3005) because a unit change refills the
  // dimension list; #2 is then 8, after "(none)" and 4. Moving the focus to 3001 makes the height
  // box lose it, and that is when 2.5 is formatted and put into its history.
  const char* script =
      "dialog 3000\n"
      "select 3001 \"Round duct\"\nselect 3003 Steel\nselect 3007 #1\nselect 3005 #2\nset 1045 \"Wool 50\"\n"
      "set 3009 2.5\nfocus 3001\nset 3011 B1\nclick IDOK\n";
  EXPECT_EQ(Run(dialog, script), IDOK);
  const Pairs expected = {{"ID", "VPO0000-0001"}, {"_NAME", "Round duct"}, {"_MATERIAL", "Steel"},
                          {"_MJ", "in"},          {"IZ", "Wool 50"},       {"_DIM", "8"},
                          {"_TYPE", "128"},       {"_HEIGHT", "2500"},     {"_BRANCH", "B1"}};
  EXPECT_EQ(ChainPairs(itemData_.get()), expected) << "an empty underline writes no pair";
  EXPECT_STREQ(app_.m_itemId, "VPO0000-0001");
  EXPECT_STREQ(app_.m_layer, "VZT_ROUND");

  EXPECT_EQ(ReadIni("LIN1", "HIST1_"), "Round duct");
  EXPECT_EQ(ReadIni("LIN1", "HIST2_"), "Steel");
  EXPECT_EQ(ReadIni("LIN1", "HIST4_"), "in");
  EXPECT_EQ(ReadIni("LIN1", "HIST3_"), "8");
  EXPECT_EQ(ReadIni("LIN1", "HISTINSUL_"), "Wool 50");
  EXPECT_EQ(ReadIni("LIN1", "HIST6_1"), "B1");
  EXPECT_EQ(Registry("ComboHeight0"), "2.500") << "2.5 typed and left goes to the top of the list";
}

TEST_F(LineDialogTest, TheHeightAndUnderlineHistories) {
  {
    RegKeyHelper keys(theModuleContext.registryRoot.c_str());
    // Fills the height history to its limit with 1.000 to 4.000, newest first, so that the next
    // height has to push one out. The block ends this helper before the dialog uses the same
    // section.
    ASSERT_TRUE(keys.Open("CQorLin1Dlg"));
    EXPECT_TRUE(keys.WriteDword("ComboHeightCount", 4));
    for (int i = 0; i < 4; ++i) {
      const std::string height = std::to_string(i + 1) + ".000";
      EXPECT_TRUE(keys.WriteString(("ComboHeight" + std::to_string(i)).c_str(), height.c_str()));
    }
  }
  CQorLin1Dlg dialog;
  dialog.m_itemData = &itemData_;
  // Enter in the height box formats it and moves on without closing the dialog.
  EXPECT_EQ(Run(dialog, "dialog 3000\nselect 3001 #0\nset 3009 7\nkey 3009 ENTER\nset 3013 Under\nclick IDOK\n"),
            IDOK);
  const Pairs built = ChainPairs(itemData_.get());
  // Nine pairs and the underline. The script sets only the row, the height and the underline, yet
  // the pairs in between are written too, so their indexes hold; only the underline's pair depends
  // on its text.
  ASSERT_EQ(built.size(), 10u);
  EXPECT_EQ(built[7].second, "7000");
  EXPECT_EQ(built[9], (std::pair<std::string, std::string>("_UNDERLINE_DESC", "Under")));
  DWORD count = 0;
  RegKeyHelper keys(theModuleContext.registryRoot.c_str());
  ASSERT_TRUE(keys.Open("CQorLin1Dlg"));
  ASSERT_TRUE(keys.ReadDword("ComboHeightCount", &count));
  EXPECT_EQ(count, 4u) << "at most 4 heights";
  EXPECT_EQ(Registry("ComboHeight0"), "7.000");
  // 7.000 went in at the front and moved the others down by one: 7, 1, 2, 3. The oldest, 4.000,
  // fell out.
  EXPECT_EQ(Registry("ComboHeight3"), "3.000");
  EXPECT_NE(ReadIni("DIM_DESC_V", "UNDERLINE_DESC_SL").find("Under"), std::string::npos);

  // Cancel keeps the boxes' own histories, not the height's or the underline's.
  CQorLin1Dlg cancelled;
  cancelled.m_itemData = &itemData_;
  // The height is typed and left just as in the OK case, so leaving the box is not enough to store
  // it; 7.000 must still be first.
  EXPECT_EQ(Run(cancelled, "dialog 3000\nset 3011 B9\nset 3009 9\nfocus 3001\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(ReadIni("LIN1", "HIST6_"), "B9");
  EXPECT_EQ(Registry("ComboHeight0"), "7.000");
}

TEST_F(LineDialogTest, NoChosenRowOrARemovedDescription) {
  // Neither this ID nor this name is in the data file and no layer is given, so the dialog opens
  // with no row selected.
  itemData_ = ItemData("VPO0000-0009", {{"_NAME", "Unknown"}});
  // Kept only to compare addresses: the same pointer afterwards shows that the chain was not
  // rebuilt, even with equal contents.
  const resbuf_16* before = itemData_.get();
  CQorLin1Dlg unchosen;
  unchosen.m_itemData = &itemData_;
  EXPECT_EQ(Run(unchosen, "dialog 3000\nclick IDOK\n"), IDOK);
  EXPECT_EQ(itemData_.get(), before) << "no row chosen: the item data stays";

  CQorLin1Dlg kept;
  kept.m_itemData = &itemData_;
  // A double click on the dialog itself asks, in dialog 1011, whether to remove the description.
  // No leads back to dialog 3000, which is still open and has to be closed by the script.
  EXPECT_EQ(Run(kept, "dialog 3000\ndblclick self 10 10\ndialog 1011\nclick IDNO\ndialog 3000\nclick IDCANCEL\n"),
            IDCANCEL);
  EXPECT_EQ(itemData_.get(), before);

  CQorLin1Dlg removed;
  removed.m_itemData = &itemData_;
  // A row is selected here, so an ordinary OK would have built new item data. Yes also ends the
  // dialog with IDOK, which means a caller must expect IDOK together with an empty chain.
  EXPECT_EQ(Run(removed, "dialog 3000\nselect 3001 #1\ndblclick self 10 10\ndialog 1011\nclick IDYES\n"), IDOK);
  EXPECT_EQ(itemData_.get(), nullptr) << "Yes removes the item data and builds none";
  EXPECT_NE(transcript_.find("dialog 1011"), std::string::npos) << "the question was asked\n" << transcript_;
}

TEST_F(LineDialogTest, TheDroppedListIsWideEnoughForItsEntries) {
  // Replaces the file from SetUp, and has to do so before Create, which fills the boxes from it.
  // One unit is far longer than the other, so the width must come from the longest entry.
  profile_.folder().Write("DAT/QOR_LIN.DAT", "[MODULE_V]\nMJ0=m\nMJ1=running metres of pipe\n");
  CQorLin1Dlg dialog;
  dialog.m_itemData = &itemData_;
  ASSERT_TRUE(dialog.Create(CQorLin1Dlg::kTemplateId));
  // The width is set when the list drops down, so the test sends that notification instead of
  // opening the list.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CQorLin1Dlg::kUnitBox, CBN_DROPDOWN),
                     reinterpret_cast<LPARAM>(dialog.m_unitBox.m_hWnd));
  const int widest = qor::controls::WidestEntryWidth(dialog.m_unitBox);
  EXPECT_GT(widest, 0);
  // The expected width is worked out from the system metrics, so it holds on machines with other
  // border or scroll bar sizes.
  EXPECT_EQ(dialog.m_unitBox.GetDroppedWidth(),
            widest + 5 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL) + 18);
  dialog.DestroyWindow();
}

TEST_F(LineDialogTest, HelpForBothKindsOfHelpFile) {
  // Eight requests for help: the button 1003 and F1 in seven boxes. They match the eight texts
  // expected below: one topic, the contexts 60 to 65, and 66.
  const char* script =
      "dialog 3000\nclick 1003\nkey 3001 F1\nkey 3003 F1\nkey 3005 F1\nkey 3009 F1\nkey 3007 F1\nkey 3011 F1\n"
      "key 3013 F1\nclick IDCANCEL\n";
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.CHM";
  CQorLin1Dlg html;
  html.m_itemData = &itemData_;
  EXPECT_EQ(Run(html, script), IDCANCEL);
  // The blank after each number keeps "id=60" from also matching a longer number such as 600.
  for (const char* line : {"QOR2D.CHM::/zdroje\\potrubi-prirazeni_vlastnosti.htm HH_DISPLAY_TOPIC", "id=60 ",
                           "id=61 ", "id=62 ", "id=63 ", "id=64 ", "id=65 ", "HH_HELP_CONTEXT 66"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }
  // Only the extension differs from the first run: the same script now has to go to WinHelp
  // instead of HTML Help.
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  CQorLin1Dlg winHelp;
  winHelp.m_itemData = &itemData_;
  EXPECT_EQ(Run(winHelp, script), IDCANCEL);
  for (const char* line : {"HELP_CONTEXTPOPUP 60 ", "HELP_CONTEXTPOPUP 63 ", "HELP_CONTEXTPOPUP 65 ",
                           "HELP_CONTEXT 66 window=none"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }
}

}  // namespace
