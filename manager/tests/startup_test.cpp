// The manager's start-up and exit: libraries and exports it refuses to start without, the help path, the exit
// chain, and the help call.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "help_path.h"
#include "manager_fixture.h"
#include "win/module.h"

namespace qor::test {
namespace {

using StartupTest = ManagerTest;

TEST_F(StartupTest, MissingLibraryOrExportRefusesTheStartWithItsMessage) {
  struct Case {
    const char* what;
    std::string resources;
    std::string database;
    const char* message;
  };
  const std::string fakes = BinDir() + "/fake_qorDBase_without_";
  // A row changes one of the two library names and leaves the other usable, so the message can
  // come only from the library under test. An export that is never called is required like the
  // others.
  const Case cases[] = {
      {"resource library", "/nowhere/qormgr.vmr", "qorDBase.dll",
       "Can`t load resource library. Check out for qormgr.vmr"},
      {"database library", "qormgr.vmr", "/nowhere/qorDBase.dll", "Can`t load the item database library"},
      {"SmallImageList", "qormgr.vmr", fakes + "SmallImageList.so", "lacks a function"},
      {"LargeImageList", "qormgr.vmr", fakes + "LargeImageList.so", "lacks a function"},
      {"qor7rs_delete", "qormgr.vmr", fakes + "qor7rs_delete.so", "lacks a function"},
      {"qor7rs_new_c", "qormgr.vmr", fakes + "qor7rs_new_c.so", "lacks a function"},
      {"qor7rs_new_b", "qormgr.vmr", fakes + "qor7rs_new_b.so", "lacks a function"},
      {"qor7rs_new_a, never called", "qormgr.vmr", fakes + "qor7rs_new_a.so", "lacks a function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a driver of its own, so its transcript holds the messages of this start alone
    // and an earlier row's message cannot satisfy the checks.
    win::ScriptedDriver driver;
    win::ScopedUiDriver installed(driver);
    app_.m_resourceLibraryName = c.resources;
    app_.m_databaseLibraryName = c.database;
    EXPECT_FALSE(app_.InitInstance());
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
    std::string transcript = driver.TranscriptText();
    EXPECT_NE(transcript.find("messagebox qorMGR"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find(c.message), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("error"), std::string::npos) << transcript;  // MB_ICONHAND
    // The exit has to succeed after a refused start too, whichever libraries were loaded by then;
    // the next row starts again with the same app_.
    EXPECT_EQ(app_.ExitInstance(), 0);
  }
  // The stand-in with all six exports starts as far as the command line: no database chosen ends it.
  app_.m_resourceLibraryName = "qormgr.vmr";
  // InitInstance answers false here as well, so the result alone does not tell this from a
  // refusal. The cancelled file prompt in the transcript does.
  app_.m_databaseLibraryName = fakes + "none.so";
  EXPECT_FALSE(app_.InitInstance());
  EXPECT_NE(driver_.TranscriptText().find("prompt file Open -> cancel"), std::string::npos)
      << driver_.TranscriptText();
  EXPECT_EQ(app_.ExitInstance(), 0);
}

TEST(HelpPath, IsTheProgramsFolderWithTheHelpFile) {
  struct Case {
    const char* program;
    const char* help;
  };
  const Case cases[] = {
      {"C:\\QOR\\BIN\\qorMGR.exe", "C:\\QOR\\BIN\\HELP\\qor2d.chm"},
      {"/opt/qor/bin/qorMGR", "/opt/qor/bin\\HELP\\qor2d.chm"},
      {"qorMGR.exe", ""},
      {"\\qorMGR.exe", ""},
      {"/qorMGR", ""},
      {"", ""},
  };
  // The path is cut at its last separator, either slash, and "\HELP\qor2d.chm" is added, so
  // "/opt/qor/bin/qorMGR" ends with mixed separators. With no separator, or with the only one at
  // the very start, there is no folder and the result is empty.
  for (const Case& c : cases) EXPECT_EQ(manager::HelpPathFor(c.program), c.help) << c.program;
}

TEST_F(StartupTest, ExitFreesTheDatabaseLibraryThenTheResourceLibraryThenTheFrameworks) {
  LoadResources();
  // The handle moves from the fixture to the application, so only one of them holds it when
  // ExitInstance frees it.
  app_.m_hResourceLibrary = std::exchange(resources_, nullptr);
  // A database library that cannot be freed stops the chain: the resource library stays.
  app_.m_hDatabaseLibrary = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5bad));
  EXPECT_NE(app_.ExitInstance(), 0);
  EXPECT_NE(app_.m_hResourceLibrary, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), app_.m_hResourceLibrary);

  // With a library that can be freed in place of the false handle, a second ExitInstance goes
  // through the whole chain: both handles become null and resources are looked up in the program's
  // own module again.
  app_.m_hDatabaseLibrary = ::LoadLibraryA("qorDBase.dll");
  ASSERT_NE(app_.m_hDatabaseLibrary, nullptr);
  EXPECT_EQ(app_.ExitInstance(), 0);
  EXPECT_EQ(app_.m_hDatabaseLibrary, nullptr);
  EXPECT_EQ(app_.m_hResourceLibrary, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

TEST_F(StartupTest, HelpOpensTheTopicWithoutLookingForTheFile) {
  // The folder does not exist, yet the call goes out with the topic appended to the path. With the
  // path cleared, the topic is sent alone, beginning with "::".
  app_.m_helpPath = "/nowhere/HELP\\qor2d.chm";
  HELPINFO info{};
  EXPECT_TRUE(HelpOnDialog(&info));
  app_.m_helpPath.clear();
  EXPECT_TRUE(HelpOnWindow(&info));
  std::string transcript = driver_.TranscriptText();
  EXPECT_NE(transcript.find("help HtmlHelp /nowhere/HELP\\qor2d.chm::/zdroje\\sd.htm"), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("help HtmlHelp ::/zdroje\\sd.htm"), std::string::npos) << transcript;
}

TEST(ServerMessage, IsRegisteredBeforeTheProgramStarts) {
  EXPECT_NE(RM_IS_SERVER_WINDOW, 0u);
  // Registering once more has to give the number already held.
  EXPECT_EQ(RM_IS_SERVER_WINDOW, RegisterServerMessage());
}

}  // namespace
}  // namespace qor::test
