// The table-definition dialog over a fixture table, opened without a modal loop so that a test can look at its
// controls between the user's steps; file choosers and questions are answered by the UI script.
#include "evaluate/ui/table_setup_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "page_owner.h"
#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/control_button.h"
#include "win/control_combobox.h"
#include "win/input.h"
#include "win/message_queue.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using qor::win::input::PressKey;

// Turns the whole table into text, so that one comparison finds a change in anything that is
// saved. It uses EXPECT because an ASSERT cannot stand in a function that returns a value.
std::string Saved(const CQvDatTable& table) {
  std::ostringstream out;
  EXPECT_TRUE(table.SaveObj(out));
  return out.str();
}

// Copies the entry into a std::string, so it can be compared and searched after the box has been
// refilled.
std::string EntryText(CComboBox& box, int index) {
  CString text;
  box.GetLBText(index, text);
  return text.GetString();
}

// A column's place on screen is its m_order, not its index in m_columns. Sorting a list of
// pointers leaves the table untouched, and the stable sort keeps columns of equal order in table
// sequence.
std::vector<std::string> TitlesByOrder(const CQvDatTable& table) {
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : table.m_columns) columns.push_back(column.get());
  std::stable_sort(columns.begin(), columns.end(), [](auto* a, auto* b) { return a->m_order < b->m_order; });
  std::vector<std::string> titles;
  for (const auto* column : columns) titles.push_back(column->m_title);
  return titles;
}

// The dialog works directly on table_ and evaluate_, so tests can check the table after each step
// without closing it. dialog_ is declared last and therefore destroyed before the objects it was
// given; TearDown also resets it before the remaining windows are cleared.
class TableSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The evaluation and the dialog get the folder with a closing backslash, since names are
    // appended directly to it. The tests' own file checks build the same places from
    // profile_.path() with forward slashes.
    folder_ = profile_.path() + "\\";
    evaluate_ = std::make_unique<CQvDatItemsEvaluate>(QvDatTableType::evalBuildingServices, "V",
                                                      "Software\\Norvel\\Velmor lt\\Evaluate\\", "", folder_.c_str(),
                                                      "", "");
    table_.AddColumn(test::FixtureColumn(1, "Length", QvDatTableType::cellReal));
    table_.AddColumn(test::FixtureColumn(2, "Name", QvDatTableType::cellText));
    table_.AddColumn(test::FixtureColumn(3, "Count", QvDatTableType::cellInt));
  }
  void TearDown() override {
    dialog_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // The last folder is the table's name, "Pipes", so templates are kept apart by table.
  std::string TemplateFolder() const { return folder_ + "Template\\Pipes\\"; }
  // A template of the fixture table saved after `change`.
  template <class Change>
  std::string MakeTemplate(const char* name, Change change) {
    // The change is made to a copy, so the fixture table differs from the template until a test
    // chooses it in the dialog.
    CQvDatTable copy(table_);
    change(copy);
    // The folders are created first because a fresh profile has no template folder for
    // SaveTemplate to write into.
    std::filesystem::create_directories(profile_.path() + "/Template/Pipes");
    const std::string path = TemplateFolder() + name + ".ttab";
    EXPECT_TRUE(copy.SaveTemplate(path.c_str()));
    return path;
  }
  // The type is set before the dialog is built, and the two paths before Create, because the
  // controls are filled from them. A second call replaces dialog_, so references from the first
  // call end there, and a test has to destroy the first window itself beforehand.
  CTableSetupDlg& Open(QvDatTableType::QvItemsEvaluateType type = QvDatTableType::evalBuildingServices) {
    evaluate_->m_type = type;
    dialog_ = std::make_unique<CTableSetupDlg>(evaluate_.get(), &table_, nullptr);
    dialog_->m_registryPath = evaluate_->m_registryPath.c_str();
    dialog_->m_filePath = folder_.c_str();
    EXPECT_TRUE(dialog_->Create(CTableSetupDlg::IDD, nullptr));
    dialog_->ShowWindow(SW_SHOW);
    qor::win::PumpMessages();
    return *dialog_;
  }
  // The user's choice in a list: the entry selected and the list's notification.
  void Choose(CComboBox& box, int index) {
    // SetCurSel sends no notification, so without the message that follows the dialog would not
    // learn of the choice.
    box.SetCurSel(index);
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(box.m_hWnd));
    qor::win::PumpMessages();
  }
  // Sends the click straight to the dialog, which also works for a disabled button, so a test that
  // cares has to check the enabled state itself. The control must exist, as its handle is taken
  // without a check.
  void Press(int id) {
    dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog_->GetDlgItem(id)->m_hWnd));
    qor::win::PumpMessages();
  }
  // A real check box has already flipped when its click is reported. The state is therefore
  // changed first, so that the handler reads the new value.
  void Toggle(int id) {
    dialog_->CheckDlgButton(id, dialog_->IsDlgButtonChecked(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Press(id);
  }
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(text, &error)) << error;
  }

  qor::test::ScopedProfileFolder profile_;
  std::string folder_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  std::unique_ptr<CQvDatItemsEvaluate> evaluate_;
  CQvDatTable table_{"Pipes"};
  std::unique_ptr<CTableSetupDlg> dialog_;
};

// Choosing a template changes the table at once, before OK, so Cancel has to restore all of it.
// The comparison of the saved texts covers the caption, the option and anything else that is
// stored.
TEST_F(TableSetupTest, AnotherTemplateThenCancelLeavesTheTableAsItWas) {
  const std::string other = MakeTemplate("other", [](CQvDatTable& t) {
    t.GetColumn(0)->m_caption = "Pipe length";
    t.m_optionFlag = false;
  });
  table_.m_lastTemp.AddPath(other.c_str());
  // Taken after the recent template is added, so that entry is part of the state Cancel must bring
  // back.
  const std::string before = Saved(table_);
  auto& dialog = Open();
  ASSERT_EQ(dialog.m_templateBox.GetCount(), 3) << "the recent template, the table's own (none) and browse";
  EXPECT_EQ(EntryText(dialog.m_templateBox, 0), "other");
  EXPECT_EQ(EntryText(dialog.m_templateBox, 2), "Browse...");
  Choose(dialog.m_templateBox, 0);
  EXPECT_EQ(table_.GetColumn(0)->m_caption, "Pipe length");
  EXPECT_EQ(dialog.IsDlgButtonChecked(14068), BST_UNCHECKED);
  EXPECT_TRUE(dialog.m_templateChanged);
  Press(IDCANCEL);
  EXPECT_EQ(Saved(table_), before);
}

// The marker is an extra entry at the top of the template box. The first change adds and selects
// it, a second change must not add another, and saving replaces it with the name of the new
// template.
TEST_F(TableSetupTest, AChangeMarksTheTemplateAndSavingRemovesTheMark) {
  auto& dialog = Open();
  Toggle(14068);
  EXPECT_FALSE(table_.m_optionFlag);
  EXPECT_TRUE(table_.m_templateModified);
  EXPECT_EQ(EntryText(dialog.m_templateBox, 0), "(modified)");
  EXPECT_EQ(dialog.m_templateBox.GetCurSel(), 0);
  Toggle(14069);
  EXPECT_EQ(dialog.m_templateBox.GetCount(), 3) << "one marker at most, the table's own (none) and browse";

  // The chooser returns a bare "x". The dialog completes it with the table's template folder and
  // the extension, giving x.ttab there.
  Script("file x\n");
  Press(14017);
  const std::string saved = TemplateFolder() + "x.ttab";
  EXPECT_TRUE(std::filesystem::exists(profile_.path() + "/Template/Pipes/x.ttab"));
  EXPECT_FALSE(table_.m_templateModified);
  EXPECT_EQ(table_.m_templatePath, saved);
  EXPECT_EQ(EntryText(dialog.m_templateBox, dialog.m_templateBox.GetCurSel()), "x");
  // Checks every entry, not just the selected one, because a marker could be left behind further
  // down the list.
  for (int i = 0; i < dialog.m_templateBox.GetCount(); ++i) {
    EXPECT_EQ(EntryText(dialog.m_templateBox, i).find("(modified)"), std::string::npos) << i;
  }

  // The extension is compared with case: "z.TTAB" does not count as having one, so the file
  // becomes z.TTAB.ttab.
  Script("file z.TTAB\n");
  Press(14017);
  EXPECT_TRUE(std::filesystem::exists(profile_.path() + "/Template/Pipes/z.TTAB.ttab"));
}

TEST_F(TableSetupTest, OKStoresTheTemplateListAndTheInitialTemplate) {
  const std::string other = MakeTemplate("other", [](CQvDatTable&) {});
  table_.m_lastTemp.AddPath(other.c_str());
  // The table's own template is also in the recent list and must appear once: marker, other and
  // browse make 3 entries.
  table_.m_templatePath = other;
  auto& dialog = Open();
  Toggle(14068);
  ASSERT_EQ(dialog.m_templateBox.GetCount(), 3) << "marker, other, browse";
  Press(IDOK);
  // The marker and the browse entry are not templates, so of the three entries only the path of
  // "other" may reach the stored list.
  ASSERT_EQ(table_.m_lastTemp.GetPathCount(), 1);
  EXPECT_STREQ(table_.m_lastTemp.GetPath(0), other.c_str());
  EXPECT_TRUE(std::filesystem::exists(profile_.path() + "/Template/templateInital.ini"));
}

// Box 14109 is clear exactly when the separator is a line break. Choosing the template must clear
// it, and OK with the clear box must write the line break back.
TEST_F(TableSetupTest, ATemplateWithTheNewlineSeparatorClearsItsBox) {
  // Set before the template is made, so fixture and template both have a merge name and only the
  // separator differs between them.
  table_.GetColumn(1)->m_mergeName = "Names";
  const std::string lines = MakeTemplate("lines", [](CQvDatTable& t) { t.m_separator = "\n"; });
  table_.m_lastTemp.AddPath(lines.c_str());
  auto& dialog = Open();
  EXPECT_EQ(dialog.IsDlgButtonChecked(14109), BST_CHECKED);
  EXPECT_TRUE(dialog.GetDlgItem(14109)->IsWindowEnabled()) << "a column has a merge name";
  Choose(dialog.m_templateBox, 0);
  EXPECT_EQ(dialog.IsDlgButtonChecked(14109), BST_UNCHECKED);
  Press(IDOK);
  EXPECT_EQ(table_.m_separator, "\n");
}

// With two of three columns disabled, one is left and there is nothing to reorder. The drop
// message is sent directly, and the table must not be marked as modified.
TEST_F(TableSetupTest, DropsNeedMoreThanOneEnabledColumn) {
  table_.GetColumn(1)->m_enabled = false;
  table_.GetColumn(2)->m_enabled = false;
  Open();
  dialog_->SendMessage(kOrderChanged);
  EXPECT_FALSE(table_.m_templateModified);
}

// Name follows Length, so grid and bar show only Length and Count. When the bar's order is written
// back, the follower has no position of its own and is put after the visible columns: Count,
// Length, Name.
TEST_F(TableSetupTest, MergeFollowersStayOutOfGridAndBarAndGoLast) {
  table_.m_mergeByLeader = true;
  table_.GetColumn(1)->m_mergeLeaderID = 1;  // Name joins Length
  auto& dialog = Open();
  ASSERT_EQ(dialog.m_grid.GetItemCount(), 2);
  EXPECT_EQ(dialog.m_grid.GetItemText(1, 0), "Count");
  CUIntArray order;
  dialog.m_bar.GetOrder(order);
  ASSERT_EQ(order.GetSize(), 2);
  // Count dragged before Length: the bar's order becomes 1, 0.
  CRect first;
  CRect second;
  CWnd* bar = &dialog.m_bar;
  // The bar's children are addressed by their index in the bar, so 0 is Length and 1 is Count.
  // Their rectangles come in screen coordinates, while the drag takes points relative to the bar,
  // hence the conversion below.
  bar->GetDlgItem(0)->GetWindowRect(&first);
  bar->GetDlgItem(1)->GetWindowRect(&second);
  bar->ScreenToClient(&first);
  bar->ScreenToClient(&second);
  // The drop point lies 2 pixels inside the left edge of Length, so that it falls before that
  // column and not after it.
  ASSERT_TRUE(qor::win::input::Drag(bar->m_hWnd, second.CenterPoint(), CPoint(first.left + 2, first.CenterPoint().y)));
  qor::win::PumpMessages();
  EXPECT_EQ(TitlesByOrder(table_), (std::vector<std::string>{"Count", "Length", "Name"}));
  EXPECT_TRUE(table_.m_templateModified);
}

// A choice in the kind list is written to the table at once. For lintels it is stored as text,
// entry 0 being QV_LINTEL_ALL and entry 2 QV_LINTEL_PREFA. For ceilings it is a number, the
// entry's index plus 100, so 102 opens on entry 2 and entry 0 stores 100.
TEST_F(TableSetupTest, KindListsOfLintelAndCeilingTables) {
  table_.m_lintelFilter = "QV_LINTEL_ALL";
  auto& lintels = Open(QvDatTableType::evalLintels);
  EXPECT_EQ(lintels.m_kindBox.GetCount(), 4);
  EXPECT_EQ(lintels.m_kindBox.GetCurSel(), 0);
  Choose(lintels.m_kindBox, 2);
  EXPECT_EQ(table_.m_lintelFilter, "QV_LINTEL_PREFA");
  // The first window must go before Open is called again, since that call builds the second dialog
  // before it lets go of the first.
  dialog_->DestroyWindow();

  table_.m_kindFilter = 102;
  auto& ceilings = Open(QvDatTableType::evalCeiling9);
  EXPECT_EQ(ceilings.m_kindBox.GetCurSel(), 2);
  EXPECT_EQ(ceilings.m_label, "Ceiling kind:");
  Choose(ceilings.m_kindBox, 0);
  EXPECT_EQ(table_.m_kindFilter, 100);
}

// The box shows "(all)" but the table stores "*", while any other mask such as "A*" is stored as
// typed. Return applies the filter and leaves the dialog open; the history file is checked after
// OK.
TEST_F(TableSetupTest, TheAllFilterIsStoredAsAStarAndTheHistoryOnOK) {
  auto& dialog = Open(QvDatTableType::evalBubbles);
  EXPECT_TRUE(dialog.m_filterBox.IsWindowVisible());
  dialog.m_filterBox.SetWindowText("(all)");
  // The simulated key goes to the window with the focus, so the box must have it before each
  // Return.
  dialog.m_filterBox.SetFocus();
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  EXPECT_EQ(table_.m_filterMask, "*");
  dialog.m_filterBox.SetWindowText("A*");
  dialog.m_filterBox.SetFocus();
  ASSERT_TRUE(PressKey(VK_RETURN));
  qor::win::PumpMessages();
  EXPECT_EQ(table_.m_filterMask, "A*");
  Press(IDOK);
  EXPECT_TRUE(std::filesystem::exists(profile_.path() + "/TabsBubble.ini"));
}

// Delete on row 0, a column the table came with, is ignored without a question. The button 14100
// adds a user column as the fourth row, and only that one can be deleted.
TEST_F(TableSetupTest, OnlyUserColumnsAreDeletedAfterAsking) {
  auto& dialog = Open();
  dialog.m_grid.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dialog.m_grid.SetFocus();
  ASSERT_TRUE(PressKey(VK_DELETE));
  qor::win::PumpMessages();
  EXPECT_EQ(table_.GetColumnCount(), 3);
  EXPECT_TRUE(driver_.MessageBoxes().empty());

  Press(14100);
  ASSERT_EQ(table_.GetColumnCount(), 4);
  ASSERT_EQ(dialog.m_grid.GetItemCount(), 4);
  // No comes first and must leave the column in place. If it deleted it, row 3 would be gone, the
  // second round would ask nothing and the count of two questions below would fail.
  for (int answer : {IDNO, IDYES}) {
    Script(answer == IDYES ? "messagebox YES\n" : "messagebox NO\n");
    dialog.m_grid.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dialog.m_grid.SetFocus();
    ASSERT_TRUE(PressKey(VK_DELETE));
    qor::win::PumpMessages();
  }
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u);
  // Searching backwards from position 0 matches only at the start, so the text may go on with the
  // column's name.
  EXPECT_EQ(driver_.MessageBoxes()[0].text.rfind("Delete the user column ", 0), 0u);
  EXPECT_EQ(table_.GetColumnCount(), 3);
  EXPECT_EQ(dialog.m_grid.GetItemCount(), 3);
}

// A lambda used as a plain function pointer cannot capture, so the callback finds the test's list
// through this variable.
std::vector<int>* g_help = nullptr;

// The help button and the WM_HELP message must each lead to one callback. Help and type are packed
// into one number as help * 100 + type, so 210 is help 2 for type 10.
TEST_F(TableSetupTest, HelpAsksTheTableModuleForTheTableDefinition) {
  std::vector<int> calls;
  g_help = &calls;
  auto& dialog = Open(QvDatTableType::evalBlocks);
  Press(9);
  EXPECT_TRUE(calls.empty()) << "no callback, no help";
  CQvDatItemsEvaluate::CallBackHelp = [](HWND, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type) {
    g_help->push_back(help * 100 + type);
  };
  Press(9);
  EXPECT_TRUE(dialog.SendMessage(WM_HELP) != 0);
  // This fixture's TearDown does not clear the static callback, so the test does it before its
  // list goes out of scope. The checks between setting and clearing are EXPECTs, which do not
  // leave the test early.
  CQvDatItemsEvaluate::CallBackHelp = nullptr;
  g_help = nullptr;
  EXPECT_EQ(calls, (std::vector<int>{210, 210}));
}

}  // namespace
}  // namespace qor::evaluate::ui
