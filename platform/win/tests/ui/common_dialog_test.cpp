// The common dialogs answered by scripts: file choosers (one file, several files, the checks that ask again, the
// result's layout), the folder chooser and the colour chooser.
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui_fixture.h"
#include "win/ole.h"
#include "win/path.h"

namespace qor::test {
namespace {

// Pairs of a description and its patterns, each ended by a null. The literal's own closing null
// follows the last "\0" and so ends the list. Filter numbers start at 1: drawings 1, lists 2, all
// files 3.
const char kFilter[] = "Drawings (*.dxf)\0*.dxf\0Lists (*.csv;*.txt)\0*.csv;*.txt\0All files\0*.*\0";

class CommonDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    owner_ = MakeTop("Export");
    dir_.Write("a.dxf", "0\r\nEOF\r\n");
    dir_.Write("b.dxf", "0\r\nEOF\r\n");
    dir_.Write("list.csv", "1;2\r\n");
    // The chooser reads this buffer as the name to start with, so it must hold a valid string,
    // here an empty one, before the call.
    std::memset(file_, 0, sizeof file_);
  }
  // The structure points into the fixture's file_, title_ and folder_, so results show up there
  // and it must not outlive the test object. Tests change single fields of the returned copy.
  OPENFILENAMEA Ofn(DWORD flags) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file_;
    ofn.nMaxFile = sizeof file_;
    ofn.lpstrFileTitle = title_;
    ofn.nMaxFileTitle = sizeof title_;
    ofn.lpstrInitialDir = folder_.c_str();
    ofn.lpstrDefExt = "dxf";
    ofn.Flags = flags;
    return ofn;
  }
  void Script(const std::string& text) {
    // A failed ASSERT returns only from this helper, not from the test that called it.
    ASSERT_TRUE(driver_.AppendScript(text));
  }
  // The names of a double-null list after the folder.
  std::vector<std::string> List() const {
    std::vector<std::string> parts;
    // Each step skips a name and its null; an empty string, which is the second null, ends the
    // walk. A single path followed by zeros gives one part.
    for (const char* p = file_; *p; p += std::strlen(p) + 1) parts.emplace_back(p);
    return parts;
  }
  TempDir dir_;
  // Initialised from dir_, so it must stay declared after it.
  std::string folder_ = dir_.path();
  HWND owner_ = nullptr;
  char file_[512];
  char title_[64] = {};
  win::ScriptedDriver driver_;
};

TEST_F(CommonDialogTest, SeveralFilesComeAsAFolderAndNamesEndedByTwoNulls) {
  Script("files \"" + folder_ + "\" a.dxf b.dxf\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(List(), (std::vector<std::string>{folder_, "a.dxf", "b.dxf"}));
  // The folder and its null, then "a.dxf" and "b.dxf" with a null each. For a folder of 10
  // characters end is 23: index 22 closes "b.dxf" and 23 closes the list.
  size_t end = folder_.size() + 1 + 6 + 6;
  EXPECT_EQ(file_[end - 1], '\0');
  EXPECT_EQ(file_[end], '\0');  // the second null that ends the list
  EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
  // With several files there is no single extension to point at, so the offset is 0, while
  // nFileOffset points at the first name.
  EXPECT_EQ(ofn.nFileExtension, 0);
  EXPECT_STREQ(title_, "a.dxf");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(driver_.TranscriptText(), "prompt files Open -> " + folder_ + " a.dxf b.dxf\n");
}

TEST_F(CommonDialogTest, OneFileOfAMultipleChooserIsAFullPath) {
  Script("files \"" + folder_ + "/a.dxf\"\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(List(), (std::vector<std::string>{folder_ + "/a.dxf"}));
  EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
  // The name starts after the folder and one separator; "a." takes two more characters, so the
  // extension is at size + 3.
  EXPECT_EQ(ofn.nFileExtension, folder_.size() + 3);
}

TEST_F(CommonDialogTest, WithoutExplorerSeveralNamesAreSeparatedByBlanks) {
  Script("files \"" + folder_ + "\" a.dxf b.dxf\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_ALLOWMULTISELECT);
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  // Without OFN_EXPLORER the result is one string, and List would see it as a single part.
  EXPECT_EQ(std::string(file_), folder_ + " a.dxf b.dxf");
}

TEST_F(CommonDialogTest, AMissingFileIsReportedAndTheChooserAsksAgain) {
  // The first name fails the check, the second step answers the message box, and the third gives
  // the chooser a name that exists.
  Script("file missing\nmessagebox OK\nfile a\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  // A relative name is taken in the initial folder; the default extension is added.
  EXPECT_EQ(std::string(file_), folder_ + "\\a.dxf");
  EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
  EXPECT_EQ(ofn.nFileExtension, folder_.size() + 3);
  // The prompt lines show the step's text as written, while the message box names the full path
  // with the default extension added.
  EXPECT_EQ(driver_.TranscriptText(),
            "prompt file Open -> missing\n"
            "messagebox Open \"" + folder_ + "\\missing.dxf\nFile not found.\nCheck the file name and try again.\" "
            "[OK] warning default=OK -> OK\n"
            "prompt file Open -> a\n");
}

TEST_F(CommonDialogTest, SavingOverAFileAsksFirst) {
  // Answering NO leads back to the chooser instead of ending the call. The second name does not
  // exist yet, so no further box appears; it is quoted because it contains a blank.
  Script("file a.dxf\nmessagebox NO\nfile \"new drawing\"\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  ofn.lpstrTitle = "Export drawing";
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  EXPECT_EQ(std::string(file_), folder_ + "\\new drawing.dxf");
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Confirm Save As");
  EXPECT_EQ(driver_.MessageBoxes()[0].text, folder_ + "\\a.dxf already exists.\nDo you want to replace it?");
  EXPECT_EQ(driver_.MessageBoxes()[0].type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
}

TEST_F(CommonDialogTest, WithoutAnAnswerNothingIsReplaced) {
  Script("file a.dxf\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_OVERWRITEPROMPT);
  EXPECT_FALSE(GetSaveFileNameA(&ofn));
  // The box has no step of its own and gets No, its default button. The chooser then finds no step
  // left either, and the call fails as if cancelled.
  EXPECT_EQ(driver_.MessageBoxes().at(0).answer, IDNO);
}

TEST_F(CommonDialogTest, TheFilterFollowsTheNameAndTheExtensionIsCompared) {
  Script("file list.csv\n");
  win::ScopedUiDriver scoped(driver_);
  OPENFILENAMEA ofn = Ofn(OFN_FILEMUSTEXIST);
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  // The call began with filter 1; "list.csv" fits the patterns of the second pair, and the index
  // is changed to say so.
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  // The flag compares the chosen extension with lpstrDefExt, here "csv" with "dxf".
  EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
  EXPECT_STREQ(title_, "list.csv");
}

TEST_F(CommonDialogTest, CancelsAndFailures) {
  // An error of 0 marks a cancelled chooser; a code other than 0 marks a call that failed. Both
  // return FALSE, so only CommDlgExtendedError tells them apart.
  struct Case {
    const char* name;
    std::string script;
    DWORD structSize;
    DWORD maxFile;
    DWORD error;
  };
  // The case with the small buffer must stay last, because the check after the loop reads what it
  // left in file_.
  const Case cases[] = {
      {"no step", "", sizeof(OPENFILENAMEA), 512, 0},
      {"cancel", "file cancel\n", sizeof(OPENFILENAMEA), 512, 0},
      {"a folder is no file, and then nothing", "file \"" + folder_ + "\"\nmessagebox OK\n", sizeof(OPENFILENAMEA),
       512, 0},
      {"wrong size", "file a.dxf\n", 12, 512, CDERR_STRUCTSIZE},
      {"no buffer", "file a.dxf\n", sizeof(OPENFILENAMEA), 0, CDERR_INITIALIZATION},
      {"buffer too small", "file a.dxf\n", sizeof(OPENFILENAMEA), 8, FNERR_BUFFERTOOSMALL},
  };
  for (const Case& c : cases) {
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(c.script)) << c.name;
    // Each case has its own driver, so steps a failed call did not use cannot leak into the next
    // case. The scope is declared after the driver and therefore ends before it.
    win::ScopedUiDriver scoped(driver);
    OPENFILENAMEA ofn = Ofn(0);
    ofn.lStructSize = c.structSize;
    ofn.nMaxFile = c.maxFile;
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.name;
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
  }
  // The size needed is in the buffer's first two bytes.
  WORD needed = 0;
  std::memcpy(&needed, file_, sizeof needed);
  // Folder, separator, the five characters of "a.dxf" and the null: 17 for a folder of 10
  // characters.
  EXPECT_EQ(needed, folder_.size() + 1 + 5 + 1);
}

TEST_F(CommonDialogTest, TheFolderChooserAnswersAnItemList) {
  // The first step names no existing folder, so it is recorded as an error and the same call goes
  // on to the second step.
  Script("folder nowhere\nfolder \"" + folder_ + "\"\n");
  win::ScopedUiDriver scoped(driver_);
  char name[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = owner_;
  bi.pszDisplayName = name;
  bi.lpszTitle = "Folder of the drawings";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListA(pidl, path));
  EXPECT_EQ(std::string(path), folder_);
  EXPECT_EQ(std::string(name), std::string(win::FileNameOf(folder_)));
  // The item list belongs to the caller and is freed with the COM allocator.
  CoTaskMemFree(pidl);
  EXPECT_EQ(driver_.TranscriptText(),
            "prompt folder \"Folder of the drawings\" -> nowhere\n"
            "error folder nowhere: no such folder\n"
            "prompt folder \"Folder of the drawings\" -> " + folder_ + "\n");
  // The step that named a folder no one could choose did not do what it says: the run was not as scripted.
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{"line 1: folder nowhere: no such folder"});
  EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);  // no step left
  // These bytes are no item list. path still holds the folder from above, so the empty string
  // shows that a failure clears it.
  char other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(other), path));
  EXPECT_STREQ(path, "");
}

TEST_F(CommonDialogTest, TheColourChooser) {
  // Four steps serve three calls: the third call uses up both the bad colour and the cancel.
  Script("color 255 128 0\ncolor #00FF7F\ncolor 300 0 0\ncolor cancel\n");
  win::ScopedUiDriver scoped(driver_);
  COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_;
  cc.lpCustColors = custom;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
  ASSERT_TRUE(ChooseColorA(&cc));
  // The script writes red, green, blue, so #00FF7F is 0, 255, 127. A COLORREF keeps red in its
  // lowest byte; RGB does the conversion.
  EXPECT_EQ(cc.rgbResult, RGB(0, 255, 127));
  EXPECT_FALSE(ChooseColorA(&cc));  // a colour out of range fails its step; then the cancel
  EXPECT_EQ(cc.rgbResult, RGB(0, 255, 127));
  // Entries 0 to 2 are the prompts of the three calls, and the error follows the third. Errors()
  // names the script's line instead, counted from 1.
  EXPECT_EQ(driver_.Transcript()[3], "error color 300 0 0: not a colour (red green blue, 0..255, or #RRGGBB)");
  EXPECT_EQ(driver_.Errors(),
            std::vector<std::string>{"line 3: color 300 0 0: not a colour (red green blue, 0..255, or #RRGGBB)"});
  // The array of custom colours is required; without it the call fails before any step is asked
  // for.
  cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

// Only the form of a step is checked when a script is added. "color 300 0 0" is accepted by the
// test above and fails when it runs, but a fourth number or a missing folder name is refused here
// at once.
TEST_F(CommonDialogTest, StepsOfTheChoosersParse) {
  win::ScriptedDriver driver;
  std::string error;
  EXPECT_TRUE(driver.AppendScript("file a\nfiles a b c\nfolder x\ncolor 1 2 3\ncolor #010203\n", &error)) << error;
  EXPECT_FALSE(driver.AppendScript("color 1 2 3 4\n", &error));
  EXPECT_FALSE(driver.AppendScript("folder\n", &error));
}

}  // namespace
}  // namespace qor::test
