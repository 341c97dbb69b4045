// The wait window, the name-and-note dialog with the save and add steps of the evaluation file, and the colour
// dialog, driven by UI scripts.
#include "evaluate/ui/small_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../engine/tests/library_resources.h"
#include "evaluate/table.h"
#include "mfc/app.h"
#include "page_owner.h"
#include "settings/reg_key_helper.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui {
namespace {

using T = QvDatTableType;

// The members are built from top to bottom, so the profile folder is in place before the app and
// the driver, and driver_ exists before scoped_ takes its reference to it. TearDown runs while
// they are all still alive, so windows left open by a failed test are destroyed with the scripted
// driver in place. Keep this order when adding a member.
class SmallDialogsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests use the owner's window
  // handle without checking it again.
  void SetUp() override { ASSERT_TRUE(owner_.Make()); }
  // Windows go first, then the temporary window wrappers, so no wrapper is dropped while its
  // window can still receive messages.
  void TearDown() override {
    qor::test::DestroyAllWindows();
    AfxDeleteTempMaps();
  }
  // Steps are appended and wait until a dialog opens, so a test calls this before the modal call
  // that will use them. The ASSERT leaves only this helper: after a text that does not parse, the
  // test is marked failed but its body runs on.
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(text, &error)) << error;
  }
  // Builds an evaluation with one table holding one item, so a later item count of 2 means exactly
  // one item was added. Two results differ in kind only when the profession differs, which the
  // test of adding from a file uses with "V" and "E".
  std::unique_ptr<CQvDatItemsEvaluate> Evaluation(const char* profession = "V") const {
    auto evaluate = std::make_unique<CQvDatItemsEvaluate>(T::evalBuildingServices, profession,
                                                          "Software\\Norvel\\Velmor lt\\Evaluate\\", "",
                                                          "C:\\Tabs\\", "", "");
    evaluate->m_messageTitle = "Evaluation";
    auto table = std::make_unique<CQvDatTable>("Ducts");
    table->AddItem(std::make_unique<CQvDatTableItem>());
    evaluate->AddTable(std::move(table));
    return evaluate;
  }

  qor::test::ScopedProfileFolder profile_;
  qor::test::TempDir folder_;
  CWinApp app_{"Velmor"};
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};
  test::RecordingOwner owner_;
};

// callWait works as a switch on the static m_pDlgWait: with no window it opens one and returns 1,
// with one open it closes it and returns 0. The window outlives the call, so calls have to come in
// pairs.
TEST_F(SmallDialogsTest, TheWaitWindowOpensAndClosesByTurns) {
  EXPECT_EQ(CQvDatItemsEvaluate::callWait(nullptr), 0) << "nothing to close";
  EXPECT_EQ(CQvDatItemsEvaluate::callWait(owner_.m_hWnd), 1);
  ASSERT_NE(CQvDatItemsEvaluate::m_pDlgWait, nullptr);
  // The handle is copied now because the second call sets m_pDlgWait to null, and the last check
  // still has to ask whether that window is gone.
  const HWND wait = CQvDatItemsEvaluate::m_pDlgWait->m_hWnd;
  EXPECT_TRUE(::IsWindow(wait));
  EXPECT_EQ(CQvDatItemsEvaluate::callWait(owner_.m_hWnd), 0) << "a second call closes it";
  EXPECT_EQ(CQvDatItemsEvaluate::m_pDlgWait, nullptr);
  EXPECT_FALSE(::IsWindow(wait));
}

// Both runs type the same texts and differ only in the closing button, so the name "old" surviving
// the first run shows that the edits reach the evaluation through OK alone.
TEST_F(SmallDialogsTest, TheNameDialogSetsNameAndNoteOnlyOnOk) {
  auto evaluate = Evaluation();
  evaluate->m_name = "old";
  Script("dialog 14012\nset 14053 \"Plant room\"\nset 14054 \"Level 2\"\nclick IDCANCEL\n");
  EXPECT_FALSE(evaluate->InputItemsEvaluateDataDlg(owner_.m_hWnd));
  EXPECT_EQ(evaluate->m_name, "old");
  Script("dialog 14012\nset 14053 \"Plant room\"\nset 14054 \"Level 2\"\nclick IDOK\n");
  EXPECT_TRUE(evaluate->InputItemsEvaluateDataDlg(owner_.m_hWnd));
  EXPECT_EQ(evaluate->m_name, "Plant room");
  EXPECT_EQ(evaluate->m_note, "Level 2");
}

// One export call consumes two script answers in order, the path and then the name dialog. The
// script gives "/saved" without an extension, and the file is found as "/saved.itab", so the
// export appends it.
TEST_F(SmallDialogsTest, AnExportToAFileAsksThePathThenTheNameAndNote) {
  auto evaluate = Evaluation();
  const std::string path = folder_.path() + "/saved";
  Script("file \"" + path + "\"\ndialog 14012\nset 14053 Plant\nset 14054 \"Level 2\"\nclick IDOK\n");
  EXPECT_EQ(evaluate->ItemsEvaluateExport(owner_.m_hWnd, T::exportItabOnly), 1);
  // Loading into a fresh evaluation proves that name and note went through the file, not through
  // an object shared with the exporter.
  auto saved = Evaluation();
  ASSERT_TRUE(saved->LoadObj((path + ".itab").c_str()));
  EXPECT_EQ(saved->m_name, "Plant");
  EXPECT_EQ(saved->m_note, "Level 2");
  EXPECT_EQ(evaluate->m_name, "") << "the name belongs to the saved copy";

  // This script serves only the first of the two calls below: it picks a file, then cancels the
  // name dialog. The second call finds no steps left and its file dialog counts as cancelled. Both
  // give -1, and the path already chosen must not leave a file behind.
  Script("file \"" + folder_.path() + "/other\"\ndialog 14012\nclick IDCANCEL\n");
  EXPECT_EQ(evaluate->ItemsEvaluateExport(owner_.m_hWnd, T::exportItabOnly), -1);
  EXPECT_EQ(evaluate->ItemsEvaluateExport(owner_.m_hWnd, T::exportItabOnly), -1) << "the file dialog cancelled";
  EXPECT_FALSE(std::filesystem::exists(folder_.path() + "/other.itab"));
}

// The return value is true for an added file, a refused one and a cancelled choice alike, so the
// test tells them apart by the item count (1 + 1 = 2, then still 2) and by the message box.
TEST_F(SmallDialogsTest, AddingFromAFileIncrementsOrRefusesAnotherKind) {
  auto evaluate = Evaluation();
  const std::string same = folder_.path() + "/same.itab";
  const std::string other = folder_.path() + "/other.itab";
  ASSERT_TRUE(Evaluation()->SaveObj(same.c_str()));
  // Only the profession differs from the file above; type, table and item are the same, so the
  // refusal must come from the profession.
  ASSERT_TRUE(Evaluation("E")->SaveObj(other.c_str()));
  Script("file \"" + same + "\"\n");
  EXPECT_TRUE(evaluate->AddItemsEvaluateFromTemp(owner_.m_hWnd));
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 2);
  Script("file \"" + other + "\"\n");
  EXPECT_TRUE(evaluate->AddItemsEvaluateFromTemp(owner_.m_hWnd));
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 2);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The evaluation in this file is of another kind and cannot be added.");
  EXPECT_TRUE(evaluate->AddItemsEvaluateFromTemp(owner_.m_hWnd)) << "cancelled";
}

// Text below the range gives -1 and text above it gives 257, one step outside 0 to 256 on each
// side, so a caller needs only a range check. The 23-digit case shows that an overflowing number
// also ends at 257 and does not wrap into the valid range. Empty or non-numeric text gives 0.
TEST_F(SmallDialogsTest, ColourNumbersAreReadWithARangeCheck) {
  struct Case {
    const char* text;
    int number;
  };
  const Case cases[] = {{"0", 0}, {"256", 256}, {"257", 257}, {"", 0}, {"x", 0}, {"-3", -1},
                        {"99999999999999999999999", 257}};
  for (const Case& c : cases) EXPECT_EQ(COtherColorDlg::ColourNumber(c.text), c.number) << c.text;
}

TEST_F(SmallDialogsTest, TheColourDialogRefusesNumbersOutOfRangeAndKeepsItsHistory) {
  auto evaluate = Evaluation();
  // Starts outside the valid range, so the 0 expected below cannot be a value the dialog left
  // untouched.
  int colour = -5;
  OtherColourAsk ask = AskOtherColour(evaluate.get());
  // After 257 and the message the dialog stays open, so the same script can correct the box and
  // press OK again.
  Script("dialog 2011\nset 2004 257\nclick IDOK\nmessagebox OK\nset 2004 \"\"\nclick IDOK\n");
  ASSERT_TRUE(ask(&owner_, colour));
  EXPECT_EQ(colour, 0) << "an empty box is colour 0";
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Colour");
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The colour number must lie between 0 and 256.");

  // The letters are dropped while typing: of 2, a, 5, b, 6 the digits 2, 5 and 6 remain, giving
  // 256, the highest number allowed.
  Script("dialog 2011\ntype 2004 \"2a5b6\"\nclick IDOK\n");
  ASSERT_TRUE(ask(&owner_, colour));
  EXPECT_EQ(colour, 256) << "the box takes digits only";
  RegKeyHelper keys(evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  std::string text;
  ASSERT_TRUE(keys.ReadString("ComboIndex_LastVal", text, 200));
  // The last value and history entry 0 are stored apart. Both hold 256 here, as the empty box
  // accepted earlier does not occupy entry 0.
  EXPECT_EQ(text, "256");
  ASSERT_TRUE(keys.ReadString("ComboIndex0", text, 256));
  EXPECT_EQ(text, "256");
  keys.Close();

  Script("dialog 2011\nclick IDCANCEL\n");
  EXPECT_FALSE(ask(&owner_, colour));
}

// The last value "1" is also the beginning of the listed "12", so a box that picked its entry by
// prefix would open with 12. The script presses OK without touching the box, so the resulting
// colour is exactly what was preset.
TEST_F(SmallDialogsTest, TheColourDialogOpensWithTheLastColourAsItWas) {
  auto evaluate = Evaluation();
  RegKeyHelper keys(evaluate->m_registryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(keys.Open("COtherColorDlg"));
  EXPECT_TRUE(keys.WriteDword("ComboIndexCount", 1));
  EXPECT_TRUE(keys.WriteString("ComboIndex0", "12"));
  EXPECT_TRUE(keys.WriteString("ComboIndex_LastVal", "1"));
  keys.Close();
  int colour = -5;
  Script("dialog 2011\nclick IDOK\n");
  ASSERT_TRUE(AskOtherColour(evaluate.get())(&owner_, colour));
  EXPECT_EQ(colour, 1) << "the last colour 1, not the listed 12";
}

}  // namespace
}  // namespace qor::evaluate::ui
