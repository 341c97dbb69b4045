// The item description dialog from the module's resource library, beside the host stand-in (the drawing's current
// layer, the layer-settings module and the part wizard's mask presets lie beside it).
#include "info/item_desc_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desc_fixture.h"
#include "dialog_fixture.h"
#include "fake_host.h"
#include "support/temp_dir.h"

namespace {

using info_test::DescItem;
using info_test::FakeHost;

// Fixes the settings section to "DESC" for the tests below; the two helpers hide the base class's
// versions, which take the section as well.
class ItemDescDialogTest : public info_test::InfoDialogTest {
 protected:
  static void WriteIni(const char* key, const char* value) { InfoDialogTest::WriteIni("DESC", key, value); }
  static std::string ReadIni(const char* key) { return InfoDialogTest::ReadIni("DESC", key); }
};

TEST_F(ItemDescDialogTest, OpensWithTheVariantsTheOfferedHeightsAndTheStoredHeight) {
  LoadHost();
  // The offered heights have numbered keys, and a refused value does not end the list: after 0,
  // the empty one and -1, the value under "19" is still found. So the box holds "2.5" and "3,5".
  WriteSet("TEXT_HEIGHTS", "0", "2.5");
  WriteSet("TEXT_HEIGHTS", "1", "0");
  WriteSet("TEXT_HEIGHTS", "2", "");
  WriteSet("TEXT_HEIGHTS", "3", "-1");
  WriteSet("TEXT_HEIGHTS", "19", "3,5");
  WriteIni("HEIGHT", "5");
  CItemDescDlg dialog;
  dialog.m_text = "first\nsecond\nthird";
  // Created without a modal loop so that the controls can be examined directly; each such dialog
  // therefore has to be destroyed by hand.
  ASSERT_TRUE(dialog.Create(CItemDescDlg::kTemplateId));
  EXPECT_EQ(dialog.m_textBox.GetCount(), 3);
  // The text is split at its line breaks into entries, and the box starts on the last one.
  EXPECT_EQ(Text(dialog.m_textBox), "third");
  ASSERT_EQ(dialog.m_heightBox.GetCount(), 2) << "values of 0, empty and negative are not offered";
  CString entry;
  dialog.m_heightBox.GetLBText(1, entry);
  EXPECT_STREQ(entry, "3,5");
  // The stored height is shown even though it is not among the offered ones.
  EXPECT_EQ(Text(dialog.m_heightBox), "5");
  EXPECT_TRUE(dialog.m_ok.IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(CItemDescDlg::kPresetButton)->IsWindowEnabled()) << "neither record nor chains";
  EXPECT_EQ(dialog.SendMessage(WM_HOST_KEEPFOCUS), 1);
  dialog.DestroyWindow();

  WriteIni("HEIGHT", nullptr);
  CItemDescDlg empty;
  ASSERT_TRUE(empty.Create(CItemDescDlg::kTemplateId));
  EXPECT_FALSE(empty.m_ok.IsWindowEnabled()) << "no text";
  // With no stored height the box shows 2.5, which is also the first offered height here.
  EXPECT_EQ(Text(empty.m_heightBox), "2.5");
  empty.DestroyWindow();
}

// One run of the dialog: the stored height, the steps, then the text expected in HEIGHT and the
// number in m_height. The number is the text divided by 1000, so "3.5" gives 0.0035.
struct HeightCase {
  const char* what;
  const char* stored;  // HEIGHT before
  const char* script;
  const char* written;
  double height;
};

// Control 3001 is the height box, and moving the focus to 3003 makes it check what was typed. A
// refused entry must bring back the earlier height before OK can store it. An accepted one is
// rewritten with a decimal, "4" as "4.0", whereas a stored "3,5" that nobody touches is written
// back unchanged and still read as 3.5.
TEST_F(ItemDescDialogTest, TheHeightBoxKeepsANumber) {
  LoadHost();
  const HeightCase cases[] = {
      {"letters are refused and give the previous height back", "3.5",
       "focus 3001\nset 3001 abc\nfocus 3003\nmessagebox OK \"is not a number\"\nclick IDOK\n", "3.5", 0.0035},
      {"no previous height gives 2.5", "0",
       "focus 3001\nset 3001 abc\nfocus 3003\nmessagebox OK \"is not a number\"\nclick IDOK\n", "2.5", 0.0025},
      {"a number beyond a double is refused", "3.5",
       "focus 3001\nset 3001 1e400\nfocus 3003\nmessagebox OK \"is too large\"\nclick IDOK\n", "3.5", 0.0035},
      {"0 gives the previous height back, quietly", "3.5", "focus 3001\nset 3001 0\nfocus 3003\nclick IDOK\n", "3.5",
       0.0035},
      {"a number is reformatted", "3.5", "focus 3001\nset 3001 4\nfocus 3003\nclick IDOK\n", "4.0", 0.004},
      {"Enter reformats and stays", "3.5", "focus 3001\nset 3001 7\nkey 3001 ENTER\nclick IDOK\n", "7.0", 0.007},
      {"a typed comma becomes a point", "3.5", "set 3001 2,5\nclick IDOK\n", "2.5", 0.0025},
      {"OK keeps the text as it stands", "3,5", "click IDOK\n", "3,5", 0.0035},
  };
  for (const HeightCase& c : cases) {
    // Needed for each case, because OK in the case before has written its own height.
    WriteIni("HEIGHT", c.stored);
    CItemDescDlg dialog;
    // OK is disabled while the text is empty, so even cases about the height need some text.
    dialog.m_text = "label";
    EXPECT_EQ(Run(dialog, std::string("dialog 1004\n") + c.script), IDOK) << c.what;
    EXPECT_EQ(ReadIni("HEIGHT"), c.written) << c.what;
    EXPECT_DOUBLE_EQ(dialog.m_height, c.height) << c.what;
  }
}

// Each row stores a layer, changes it or not and presses OK. The layer must then be the same in
// m_layer and in the settings. The entry "<current layer>" is never stored as such: it is resolved
// to the name of the drawing's current layer, "AKT".
TEST_F(ItemDescDialogTest, OkStoresTheLayerTheHeightAndTheHistory) {
  LoadHost();
  WriteSet("DESC_LAYERS", "0", "AKT");
  struct Row {
    const char* what;
    const char* stored;
    const char* script;
    const char* layer;
    const char* dialogKey;
  } rows[] = {
      {"the stored layer", "TEXTS", "click IDOK\n", "TEXTS", "<none>"},
      {"the current-layer entry", "TEXTS", "select 3002 \"<current layer>\"\nclick IDOK\n", "AKT", "<none>"},
      {"the current-layer name selects its entry", "AKT", "check 5009\nclick IDOK\n", "AKT", "0"},
      {"a typed layer", "TEXTS", "set 3002 DUCTS\nclick IDOK\n", "DUCTS", "<none>"},
      {"a layer typed in the box and left", "TEXTS", "focus 3002\nset 3002 DUCTS\nfocus 3003\nclick IDOK\n", "DUCTS",
       "<none>"},
  };
  for (const Row& row : rows) {
    WriteIni("LAYER", row.stored);
    WriteIni("DIALOG", nullptr);
    CItemDescDlg dialog;
    dialog.m_text = "label";
    EXPECT_EQ(Run(dialog, std::string("dialog 1004\n") + row.script), IDOK) << row.what;
    EXPECT_STREQ(dialog.m_layer, row.layer) << row.what;
    EXPECT_EQ(ReadIni("LAYER"), row.layer) << row.what;
    EXPECT_EQ(ReadIni("DIALOG"), row.dialogKey) << row.what;
    EXPECT_EQ(ReadIni("HEIGHT"), "2.5") << row.what;
    EXPECT_NE(ReadIni("LAYERHISTORY"), "<none>") << row.what;
    EXPECT_STREQ(dialog.m_text, "label") << row.what;
  }
  EXPECT_NE(ReadIni("LAYERHISTORY").find("54455854"), std::string::npos) << "TEXTS is kept in the history";
}

TEST_F(ItemDescDialogTest, OkFollowsTheText) {
  LoadHost();
  CItemDescDlg dialog;
  dialog.m_text = "first\nsecond";
  // Clearing the text disables OK (the dialog's controls listed then say so); choosing an entry enables it again.
  EXPECT_EQ(Run(dialog, "dialog 1004\nset 3003 \"\"\ncontrols\nselect 3003 #0\nclick IDOK\n"), IDOK);
  // Only the chosen entry is returned, not the two lines the dialog was opened with.
  EXPECT_STREQ(dialog.m_text, "first");
  EXPECT_NE(transcript_.find("control 1 BUTTON OK disabled\n"), std::string::npos) << transcript_;
}

// Choosing a preset stores its mask and builds the text anew from the item's values. The mask "#2
// #4" gives "A1 DN100", the label and the dimension, and leaves the name out. Item and chain are
// declared ahead of the dialogs because those hold only their addresses.
TEST_F(ItemDescDialogTest, APresetRebuildsTheTextFromTheNewMask) {
  LoadHost();
  const DescItem item{"VPH0000-0001", "INSERT", {{"_LABEL", "A1"}, {"_DIM", "DN100"}, {"_NAME", "Pipe"}}};
  ResbufChain chain = item.Chain();
  // The dialog 1004 is named twice: once to press the preset button, and again after the preset
  // dialog has closed and the first one goes on.
  const char* script =
      "dialog 1004\nclick 1068\ndialog caption:\"Mask presets\"\nselect 1001 #1\nclick IDOK\n"
      "dialog 1004\nclick IDOK\n";
  // The values can come from a record or from entity chains. Both are made from the same item
  // here, so both must give the same text.
  for (bool record : {true, false}) {
    // Without clearing it, the second pass would find the mask written by the first and prove
    // nothing.
    WriteIni("MASK_VZDUCH", nullptr);
    CItemDescDlg dialog;
    dialog.m_text = "old";
    dialog.m_letter = 'V';
    if (record) {
      dialog.m_record = &item;
    } else {
      dialog.m_typeEntity = chain.get();
      dialog.m_valueEntity = chain.get();
    }
    EXPECT_EQ(Run(dialog, script), IDOK);
    EXPECT_STREQ(dialog.m_text, "A1 DN100") << (record ? "record" : "chains");
    EXPECT_EQ(ReadIni("MASK_VZDUCH"), "#2 #4");
  }

  // Cancelling the preset dialog returns to the description dialog with the old text in place.
  CItemDescDlg cancelled;
  cancelled.m_text = "old";
  cancelled.m_record = &item;
  EXPECT_EQ(Run(cancelled, "dialog 1004\nclick 1068\ndialog caption:\"Mask presets\"\nclick IDCANCEL\n"
                           "dialog 1004\nclick IDOK\n"),
            IDOK);
  EXPECT_STREQ(cancelled.m_text, "old");
}

// Without the part wizard beside the host, or with a library of its name that lacks the presets, the preset button
// says which, and the text stays.
TEST_F(ItemDescDialogTest, WithoutThePartWizardThePresetButtonSaysSo) {
  const struct {
    const char* what;
    const char* instead;  // the built library that stands beside the host as the wizard; none: no wizard
    const char* told;
  } rows[] = {
      {"no wizard", nullptr,
       "The part wizard Wizard.dll cannot be loaded: it holds the mask presets, none can be chosen."},
      {"a wizard without the presets", "QORroom.so",
       "The part wizard Wizard.dll has no export maskDefPreset: no mask preset can be chosen."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A plain FakeHost takes the place of LoadHost, so that the row alone decides what stands
    // beside the host as the wizard.
    FakeHost host("VELMORLT.EXE");
    if (row.instead != nullptr) {
      // The link lets a real library load under the wizard's name. Loading succeeds and only the
      // search for the export fails, which must lead to the second message and not the first.
      std::filesystem::create_symlink(qor::test::BinDir() + "/" + row.instead, host.folderPath() + "Wizard.so");
    }
    const DescItem item{"VPH0000-0001", "INSERT", {{"_LABEL", "A1"}}};
    CItemDescDlg dialog;
    dialog.m_text = "old";
    dialog.m_record = &item;
    // After the message box the dialog must still work: a layer is typed and OK closes it as
    // usual.
    EXPECT_EQ(Run(dialog, "dialog 1004\nclick 1068\nmessagebox OK\nset 3002 TEXTS\nclick IDOK\n"), IDOK);
    EXPECT_STREQ(dialog.m_text, "old");
    EXPECT_EQ(transcript_.find("Mask presets"), std::string::npos) << transcript_;
    EXPECT_NE(transcript_.find(std::string("\"") + row.told + "\""), std::string::npos) << transcript_;
  }
}

TEST_F(ItemDescDialogTest, HelpForBothKindsOfHelpFile) {
  LoadHost();
  const char* script =
      "dialog 1004\nclick 1003\nkey 3003 F1\nkey 3001 F1\nkey 3002 F1\nkey 5009 F1\nkey IDCANCEL F1\nclick IDCANCEL\n";
  // Set before the dialog runs, since the path belongs to the module's shared state and not to the
  // dialog.
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.CHM";
  CItemDescDlg html;
  EXPECT_EQ(Run(html, script), IDCANCEL);
  // Each call is searched for in the whole transcript, so its presence is checked but not its
  // order.
  for (const char* line : {"HtmlHelp C:\\QOR\\HELP\\QOR2D.CHM::/zdroje\\popis-prvku.htm HH_DISPLAY_TOPIC",
                           "HH_DISPLAY_TEXT_POPUP id=311", "HH_DISPLAY_TEXT_POPUP id=312",
                           "HH_DISPLAY_TEXT_POPUP id=313", "HH_DISPLAY_TEXT_POPUP id=314",
                           "HtmlHelp C:\\QOR\\HELP\\QOR2D.CHM HH_DISPLAY_TOPIC"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }

  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  CItemDescDlg winHelp;
  EXPECT_EQ(Run(winHelp, script), IDCANCEL);
  for (const char* line : {"HELP_CONTEXTPOPUP 311", "HELP_CONTEXTPOPUP 312", "HELP_CONTEXTPOPUP 313",
                           "HELP_CONTEXTPOPUP 314", "HELP_CONTEXT 310"}) {
    EXPECT_NE(transcript_.find(line), std::string::npos) << line << "\n" << transcript_;
  }
}

}  // namespace
