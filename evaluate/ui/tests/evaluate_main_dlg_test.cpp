// The main evaluation dialogs and their entry points, driven by UI scripts: the dialog of each type, the table-style
// rounds, the export targets, the last-settings list and OK through the export.
#include "evaluate/ui/evaluate_main_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/table.h"
#include "evaluate/ui/colour_box.h"
#include "evaluate/ui/page_messages.h"
#include "mfc/app.h"
#include "page_owner.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/message_queue.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using T = QvDatTableType;

// The counters stand outside the fixture because the two free functions below, installed as
// callbacks, have no access to it. SetUp sets them back to zero for each test.
int styleAsked = 0;
int styleDialogs = 0;
const char* CurrentStyle() {
  ++styleAsked;
  return "Standard";
}
void StyleDialog() { ++styleDialogs; }

class MainDialogTest : public ::testing::Test {
 protected:
  // The two callbacks are static members of the evaluation class, so they are shared by all
  // evaluations and are installed before a test creates one.
  void SetUp() override {
    ASSERT_TRUE(owner_.Make());
    styleAsked = styleDialogs = 0;
    CQvDatItemsEvaluate::SetAcadTableStyleActualB = &CurrentStyle;
    CQvDatItemsEvaluate::CallAcadTableStyleDlgB = &StyleDialog;
  }
  // The callbacks are cleared because static members outlast the test. The dialog object goes
  // before the remaining windows are destroyed, and the temporary CWnd maps come last.
  void TearDown() override {
    CQvDatItemsEvaluate::SetAcadTableStyleActualB = nullptr;
    CQvDatItemsEvaluate::CallAcadTableStyleDlgB = nullptr;
    dialog_.reset();
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // The folder as the library writes paths: backslashes and a closing one.
  std::string Folder() const {
    std::string path = folder_.path() + "/";
    for (char& ch : path) {
      if (ch == '/') ch = '\\';
    }
    return path;
  }
  // Builds an evaluation the caller owns. The first table is "Ducts" and further ones are "Pipes";
  // each has one text column and one item, so counts start from 1. The same temporary folder
  // serves as all three paths, which keeps the files written inside it.
  std::unique_ptr<CQvDatItemsEvaluate> Evaluation(T::QvItemsEvaluateType type, int tables = 1) const {
    auto evaluate = std::make_unique<CQvDatItemsEvaluate>(type, "V", "Software\\Norvel\\Velmor lt\\Evaluate\\",
                                                          "Software\\Norvel\\Velmor lt\\List\\", Folder().c_str(),
                                                          Folder().c_str(), Folder().c_str());
    evaluate->m_dialogTitle = "Evaluation of the drawing";
    for (int i = 0; i < tables; ++i) {
      auto table = std::make_unique<CQvDatTable>(i == 0 ? "Ducts" : "Pipes");
      table->m_title = table->m_name;
      auto column = test::FixtureColumn(1, "Name", T::cellText);
      table->AddColumn(std::move(column));
      table->AddItem(std::make_unique<CQvDatTableItem>());
      evaluate->AddTable(std::move(table));
    }
    return evaluate;
  }
  // Steps are appended, so a test can add more later. A text the driver cannot parse fails the
  // test with the driver's own message.
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(text, &error)) << error;
  }
  // The dialogs that opened, by template.
  std::vector<std::string> Opened(size_t from) const {
    // Starting at `from` leaves out dialogs of earlier runs, as the transcript keeps growing.
    std::vector<std::string> opened;
    const auto& lines = driver_.Transcript();
    for (size_t i = from; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // "dialog " has 7 characters, and the word after it is the template number. If no second
      // space follows, find returns npos and substr takes the rest of the line.
      if (line.rfind("dialog ", 0) == 0) opened.push_back(line.substr(7, line.find(' ', 7) - 7));
    }
    return opened;
  }
  // The building-services dialog made modeless, for looking at its controls.
  CEvaluateDlgBase& Make(CQvDatItemsEvaluate& evaluate) {
    // Both building-services types get the main dialog and every other type the room dialog.
    // dialog_ owns the result, so the returned reference ends with the next reset or Make.
    if (evaluate.m_type == T::evalBuildingServices || evaluate.m_type == T::evalBuildingServicesSeparate) {
      dialog_ = std::make_unique<CEvaluateMainDlg>(&evaluate, &owner_);
      EXPECT_TRUE(dialog_->Create(CEvaluateMainDlg::IDD, &owner_));
    } else {
      dialog_ = std::make_unique<CEvaluateRoomMainDlg>(&evaluate, &owner_);
      EXPECT_TRUE(dialog_->Create(CEvaluateRoomMainDlg::IDD, &owner_));
    }
    qor::win::PumpMessages();
    return *dialog_;
  }
  std::vector<std::string> Entries(const CComboBox& box) const {
    std::vector<std::string> entries;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      entries.emplace_back(text.GetString());
    }
    return entries;
  }
  std::string Selected(const CComboBox& box) const {
    CString text;
    // With no selection GetCurSel is negative; the text then stays empty instead of asking the box
    // for entry -1.
    if (box.GetCurSel() >= 0) box.GetLBText(box.GetCurSel(), text);
    return text.GetString();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.path() + "/" + name); }

  // Members are built in this order and destroyed in reverse, so the profile folder is there
  // before the application object and outlasts it, and the driver outlasts the scope that refers
  // to it.
  qor::test::ScopedProfileFolder profile_;
  qor::test::TempDir folder_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  test::RecordingOwner owner_;
  std::unique_ptr<CEvaluateDlgBase> dialog_;
};

TEST_F(MainDialogTest, TheTypeChoosesTheDialog) {
  struct Case {
    int type;
    int tables;
    int result;
    std::vector<std::string> opened;
  };
  // 2 is IDCANCEL: the script has no steps for these dialogs, so they are cancelled. -1 is the
  // result for types without a dialog, where the transcript must show none opened.
  const Case cases[] = {{0, 2, 2, {"14000"}}, {12, 2, 2, {"14000"}}, {13, 1, 2, {"14007"}}, {1, 2, -1, {}},
                        {14, 1, -1, {}},      {-1, 1, -1, {}}};
  for (const Case& c : cases) {
    // Marks where this case starts in the transcript, which the cases share.
    const size_t from = driver_.Transcript().size();
    auto evaluate = Evaluation(static_cast<T::QvItemsEvaluateType>(c.type), c.tables);
    EXPECT_EQ(evaluate->RunDialog(owner_.m_hWnd), c.result) << c.type;
    EXPECT_EQ(Opened(from), c.opened) << c.type;
    EXPECT_EQ(CQvDatItemsEvaluate::m_pDlgPreview, nullptr);
  }
}

TEST_F(MainDialogTest, TableStyleRoundsThenOkKeepTheLastSettingsOnce) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  evaluate->m_cadVersion = 2005;
  evaluate->m_exportKind = T::exportDrawingMode4;
  // One round picks an entry and presses the table-style button 14098. That closes the dialog,
  // runs the style dialog and opens the main dialog again, which is why each round starts with its
  // own "dialog 14000".
  const std::string round = "dialog 14000\nselect 14005 #2\nclick 14098\n";
  Script(round + round + "dialog 14000\nselect 14061 \"Evaluation file only\"\nclick IDOK\nfile \"" +
         folder_.path() + "/saved\"\ndialog 14012\nset 14053 Plant\nclick IDOK\n");
  EXPECT_EQ(evaluate->RunDialog(owner_.m_hWnd), 1);
  // Two rounds give two style dialogs. The current style is asked for at each of the three
  // openings: two rounds and the final one ended with OK.
  EXPECT_EQ(styleDialogs, 2);
  EXPECT_EQ(styleAsked, 3);
  // The script typed "saved"; the export added the ending.
  EXPECT_TRUE(Exists("saved.itab"));
  EXPECT_TRUE(Exists("SetingAllTabs/LastSetting.stab"));
  // The target picked in the last opening has replaced the drawing target set above.
  EXPECT_EQ(evaluate->m_exportKind, T::exportItabOnly);

  // Removed so that a write by the cancelled run would show.
  std::filesystem::remove(folder_.path() + "/SetingAllTabs/LastSetting.stab");
  EXPECT_EQ(evaluate->RunDialog(owner_.m_hWnd), 2) << "no step: cancelled";
  EXPECT_FALSE(Exists("SetingAllTabs/LastSetting.stab")) << "Cancel writes nothing";
}

TEST_F(MainDialogTest, AFailedExportKeepsTheDialogOpen) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  evaluate->m_exportKind = T::exportItabOnly;
  // One entry is there beforehand, so a failed export that added to or emptied the list would be
  // noticed.
  evaluate->m_lastTemp.m_paths = {"C:\\a.stab"};
  // The cancelled file dialog makes the export fail, and the main dialog then opens a second time.
  // The closing IDCANCEL is meant for that second opening and gives the result 2.
  Script("dialog 14000\nclick IDOK\nfile cancel\ndialog 14000\nclick IDCANCEL\n");
  EXPECT_EQ(evaluate->RunDialog(owner_.m_hWnd), 2);
  EXPECT_EQ(evaluate->m_lastTemp.m_paths, (std::vector<std::string>{"C:\\a.stab"}));
}

TEST_F(MainDialogTest, ExportTargetsFollowTheTypeAndTheCadVersion) {
  auto services = Evaluation(T::evalBuildingServicesSeparate);
  services->m_exportKind = T::exportDrawing;  // not offered: the first entry is chosen
  auto& separate = Make(*services);
  EXPECT_EQ(separate.ExportTargets().front(), T::exportExcel);
  EXPECT_EQ(Selected(separate.m_exportBox), "Excel");
  EXPECT_FALSE(separate.GetDlgItem(14067)->IsWindowEnabled()) << "no preview without a drawing";
  // The first dialog is removed before the next evaluation gets its own.
  dialog_.reset();

  auto older = Evaluation(T::evalBuildingServices);
  older->m_cadVersion = 2004;
  older->m_exportKind = T::exportItabOnly;
  auto& dialog = Make(*older);
  // With version 2004 the list has no exportDrawingMode4. With 2005, checked further down, that
  // target is the second entry.
  EXPECT_EQ(dialog.ExportTargets(),
            (std::vector<T::QvTabExport>{T::exportDrawing, T::exportExcel, T::exportWord, T::exportOpenOffice,
                                         T::exportText, T::exportTextMode1, T::exportItabOnly}));
  EXPECT_EQ(Selected(dialog.m_exportBox), "Evaluation file only");
  EXPECT_FALSE(dialog.GetDlgItem(14043)->IsWindowEnabled()) << "saving the file is the export itself";
  EXPECT_TRUE(dialog.GetDlgItem(14067)->IsWindowEnabled());
  dialog_.reset();

  auto newer = Evaluation(T::evalRooms);
  newer->m_cadVersion = 2005;
  auto& rooms = Make(*newer);
  EXPECT_EQ(rooms.ExportTargets()[1], T::exportDrawingMode4);
  EXPECT_TRUE(rooms.GetDlgItem(14043)->IsWindowEnabled());
  // The page has no colour dialog of its own; the main dialog must supply the callback.
  EXPECT_TRUE(static_cast<bool>(rooms.m_pageOption->m_askOtherColour)) << "the other colour is asked";
}

TEST_F(MainDialogTest, SettingsFilesAreSavedWithTheirEndingAndChangesMarkedOnce) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  auto& dialog = Make(*evaluate);
  const std::string folder = folder_.path() + "/SetingAllTabs/";
  // Each save command takes the next file line. The third save meets the x.stab written by the
  // first, and the YES answers the question about it.
  Script("file \"" + folder + "x\"\nfile \"" + folder + "y.STAB\"\nfile \"" + folder + "x.stab\"\nmessagebox YES\n");
  dialog.SendMessage(WM_COMMAND, 14082, 0);
  EXPECT_TRUE(Exists("SetingAllTabs/x.stab"));
  dialog.SendMessage(WM_COMMAND, 14082, 0);
  // The ending is compared with its case: ".STAB" does not count and gets ".stab" added, while
  // "x.stab" is taken as it is.
  EXPECT_TRUE(Exists("SetingAllTabs/y.STAB.stab"));
  dialog.SendMessage(WM_COMMAND, 14082, 0);
  // The newest file stands first, so y.STAB is above x. Saving x again only selects it, without
  // moving it or listing it twice. The blank line and "Browse..." stay at the end.
  EXPECT_EQ(Entries(dialog.m_settingsBox), (std::vector<std::string>{"y.STAB", "x", "", "Browse..."}))
      << "saving over a listed file selects it";
  EXPECT_EQ(Selected(dialog.m_settingsBox), "x");
  EXPECT_FALSE(evaluate->m_lastTemp.m_saveLast);

  dialog.SendMessage(WM_EVAL_CHANGED, 0, 0);
  dialog.SendMessage(WM_EVAL_CHANGED, 0, 0);
  // The second change message adds nothing, because the "(modified)" entry is already there. It
  // carries the name of the settings that were selected, here x.
  EXPECT_EQ(Entries(dialog.m_settingsBox), (std::vector<std::string>{"x (modified)", "y.STAB", "x", "", "Browse..."}));
  EXPECT_TRUE(evaluate->m_lastTemp.m_saveLast);
}

TEST_F(MainDialogTest, AddingAnEvaluationFileAddsItsItems) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  // Both files come from the same helper, so each holds one table with one item.
  ASSERT_TRUE(Evaluation(T::evalBuildingServices)->SaveObj((folder_.path() + "/more.itab").c_str()));
  ASSERT_TRUE(Evaluation(T::evalRooms)->SaveObj((folder_.path() + "/rooms.itab").c_str()));
  auto& dialog = Make(*evaluate);
  Script("file \"" + folder_.path() + "/more.itab\"\nfile \"" + folder_.path() + "/rooms.itab\"\n");
  dialog.SendMessage(WM_COMMAND, 14015, 0);
  // One item of its own and one from the file make 2. The rooms file is refused as a whole, so the
  // count stays 2 after the second command.
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 2);
  dialog.SendMessage(WM_COMMAND, 14015, 0);
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 2);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The evaluation in this file is of another kind and cannot be added.");
}

TEST_F(MainDialogTest, ADrawingPagesOtherColourEntryAsksTheColourDialog) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  evaluate->m_exportKind = T::exportDrawing;
  auto& dialog = Make(*evaluate);
  CPageOptionDwg& page = *dialog.m_pageOption;
  CComboBoxEx& box = page.m_colourBoxes[0];
  ASSERT_GE(FindColourEntry(box, kColourOther), 0);
  Script("dialog 2011\nset 2004 42\nclick IDOK\n");
  // SetCurSel sends no notification, so the test sends CBN_SELCHANGE itself.
  box.SetCurSel(FindColourEntry(box, kColourOther));
  page.SendMessage(WM_COMMAND, MAKEWPARAM(14039, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.m_hWnd));
  // The number entered in dialog 2011 comes back as the box's selected colour.
  EXPECT_EQ(GetSelectedColour(box), 42);
  EXPECT_NE(driver_.TranscriptText().find("dialog 2011"), std::string::npos) << driver_.TranscriptText();
}

TEST_F(MainDialogTest, TheRoomDialogsNameBoxFollowsTheJoinChoice) {
  auto evaluate = Evaluation(T::evalRooms);
  evaluate->GetTable(0)->m_title = "Rooms list";
  evaluate->m_tabManager.m_name = "Common";
  // The cast to a reference throws if Make built the other dialog, so the test cannot go on with
  // the wrong type.
  auto& dialog = dynamic_cast<CEvaluateRoomMainDlg&>(Make(*evaluate));
  CPageFormRoom& form = *dialog.m_pageForm;
  auto text = [](CWnd& page, int id) {
    CString value;
    page.GetDlgItemText(id, value);
    return std::string(value.GetString());
  };
  EXPECT_TRUE(form.m_commonNameMode) << "the tables are joined: the box edits the common name";
  EXPECT_EQ(text(form, 14013), "Common");
  EXPECT_EQ(text(form, 14068), "Table name:");

  CPageTabManagerRoom& manager = *dialog.m_pageManager;
  // CheckRadioButton only sets the marks. The form page learns of the new choice when ShowPage(0)
  // brings it up, and its box then changes from the common name to the table's title.
  manager.CheckRadioButton(14049, 14050, 14049);
  dialog.ShowPage(0);
  EXPECT_FALSE(form.m_commonNameMode);
  EXPECT_EQ(text(form, 14013), "Rooms list");

  form.SetDlgItemText(14013, "Ground floor rooms");
  // Leaving the form page carries the typed name into the first row of the manager's list, while
  // the evaluation gets it only with ApplyControls.
  dialog.ShowPage(3);
  EXPECT_EQ(manager.m_list.GetItemText(0, 1), "Ground floor rooms");
  dialog.ApplyControls();
  EXPECT_EQ(evaluate->GetTable(0)->m_title, "Ground floor rooms");
  // The name was typed while the box stood for the table's title, so the common name must be
  // untouched.
  EXPECT_EQ(evaluate->m_tabManager.m_name, "Common");

  // With the only table unchecked, the form page has its control 14046 disabled the next time it
  // is shown.
  manager.m_list.SetCheck(0, FALSE);
  dialog.ShowPage(0);
  EXPECT_FALSE(form.GetDlgItem(14046)->IsWindowEnabled()) << "the floor belongs to the own evaluation";
}

// A new export target shows its own number on the drawing-options page at once: the spreadsheet's rows per sheet,
// the drawing's scale, 1 for the others.
TEST_F(MainDialogTest, TheOptionsPageShowsTheNumberOfTheChosenTarget) {
  auto evaluate = Evaluation(T::evalBuildingServices);
  evaluate->m_exportKind = T::exportExcel;
  // A is the drawing's number and B the one Excel and OpenOffice share. The values differ from
  // each other and from 1, so a mix-up shows.
  evaluate->m_dwgNumberA = 2;
  evaluate->m_dwgNumberB = 50;
  CEvaluateDlgBase& dialog = Make(*evaluate);
  CString shown;
  dialog.m_pageOption->GetDlgItemText(14078, shown);
  EXPECT_EQ(shown, "50");
  struct Case {
    T::QvTabExport kind;
    const char* number;
  };
  // Word comes between the two others so that OpenOffice has to bring the 50 back instead of
  // finding it still displayed.
  for (const Case& c : {Case{T::exportDrawing, "2"}, Case{T::exportWord, "1"}, Case{T::exportOpenOffice, "50"}}) {
    for (int i = 0; i < dialog.m_exportBox.GetCount(); ++i) {
      // The entry is found by its item data, since its position depends on the type and the CAD
      // version.
      if (static_cast<T::QvTabExport>(dialog.m_exportBox.GetItemData(i)) == c.kind) dialog.m_exportBox.SetCurSel(i);
    }
    // SetCurSel does not notify the dialog, so the change is sent by hand.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(14061, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog.m_exportBox.m_hWnd));
    qor::win::PumpMessages();
    dialog.m_pageOption->GetDlgItemText(14078, shown);
    EXPECT_EQ(shown, c.number) << c.kind;
  }
}

}  // namespace
}  // namespace qor::evaluate::ui
