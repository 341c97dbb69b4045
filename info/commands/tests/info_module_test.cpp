// The module as the host loads it, and its question dialog.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "info/info_module_app.h"
#include "info/question_dialog.h"
#include "mfc/module_state.h"
#include "support/temp_dir.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace {

using info_test::FakeHost;

// Runs the whole load and unload twice, once per host program name, so the second pass also shows
// that the module can be loaded again after FreeLibrary.
TEST(InfoModuleTest, LoadsBesideItsResourceLibraryUnderEitherHost) {
  for (unsigned char lt : {1, 0}) {
    FakeHost host(lt != 0 ? "VELMORLT.EXE" : "VELMOR2D.ARX");
    // The flag is static, so it must be set for each pass before LoadLibraryA; it always agrees
    // with the program name given above.
    FakeHost::isLT = lt;
    HMODULE module = LoadLibraryA("QOR_INFO.CRX");
    ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
    // The export is a variable, not a function: GetProcAddress gives its address, which is read as
    // a const int and is valid only until FreeLibrary.
    const auto* cancel = reinterpret_cast<const int*>(GetProcAddress(module, "bReturnOnCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(*cancel, 1);
    EXPECT_EQ(GetProcAddress(module, "theModuleContext"), nullptr) << "the module's state stays inside";
    EXPECT_TRUE(FreeLibrary(module));
  }
}

// No FakeHost is created here. The second check makes sure that the refused load leaves no module
// behind under its name.
TEST(InfoModuleTest, WithoutAHostTheModuleRefusesToLoad) {
  EXPECT_EQ(LoadLibraryA("QOR_INFO.CRX"), nullptr);
  EXPECT_EQ(GetModuleHandleA("QOR_INFO.CRX"), nullptr);
}

// The folder and base name are kept. The five-character path "A.CRX" gives an empty string, not
// "A.VMR".
TEST(InfoModuleTest, ResourceLibraryPathReplacesTheExtension) {
  EXPECT_EQ(CInfoModuleApp::ResourceLibraryPath("/opt/qor/QOR_INFO.CRX"), "/opt/qor/QOR_INFO.VMR");
  EXPECT_EQ(CInfoModuleApp::ResourceLibraryPath("A.CRX"), "");
}

// The question dialog from the module's own resource library.
class QuestionTest : public ::testing::Test {
 protected:
  QuestionTest() : library_(LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str())) {
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(library_);
  }
  // The previous resource handle goes back first, so the global handle does not name a library
  // that has been freed.
  ~QuestionTest() override {
    AfxSetResourceHandle(previous_);
    FreeLibrary(library_);
  }
  // The driver must be installed before AskYesNo runs, since the scripted steps answer the dialog.
  // The transcript is copied out because the driver ends with this call.
  int Ask(bool focusNo, const char* script) {
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    qor::win::ScopedUiDriver scoped(driver);
    const int answer = AskYesNo(nullptr, "Replace?", "Question", focusNo);
    transcript_ = driver.TranscriptText();
    return answer;
  }
  std::string transcript_;

 private:
  HMODULE library_;
  HINSTANCE previous_ = nullptr;
};

TEST_F(QuestionTest, EscapeKeepsTheAnswerThatHadTheFocus) {
  struct Row {
    const char* what;
    bool focusNo;
    const char* script;
    int answer;
  } rows[] = {
      {"Escape with No focused", true, "dialog 1011\nkey focus ESC\n", 7},
      {"Escape with Yes focused", false, "dialog 1011\nkey focus ESC\n", 6},
      {"Yes clicked", true, "dialog 1011\nclick IDYES\n", 6},
      {"No clicked", false, "dialog 1011\nclick IDNO\n", 7},
      {"no steps: cancelled", true, "", 7},
  };
  // The answers are the Windows codes IDYES (6) and IDNO (7). Escape therefore never yields
  // IDCANCEL: with No focused it gives 7, with Yes focused 6.
  for (const Row& row : rows) {
    EXPECT_EQ(Ask(row.focusNo, row.script), row.answer) << row.what << "\n" << transcript_;
  }
}

}  // namespace
