// cadhost's desktop forms, run as a user runs them: the registry values of an installed host, and one DDE
// conversation of the CAD's service with a client of this process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "cadhost_desktop.h"
#include "support/background_program.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/dde.h"
#include "win/registry.h"

namespace qor::host {
namespace {

// Runs the cadhost program in temporary folders and checks what it leaves behind: the registry
// values written by its register option, and the report it prints while serving DDE. In the
// registry test the child writes and this process reads back, so both must use the same profile
// folder. In the DDE tests the client side lives here, and it connects after the server is ready.
// The last test serves the conversation inside this process, on a second thread.
std::string Value(HKEY root, const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  // The buffer is zeroed and one byte is held back from the size, so the text stays terminated
  // even if the stored value has no NUL. A value over 511 bytes fails the query and reads as "-".
  char text[512] = {};
  DWORD size = sizeof text - 1;
  LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "-";
}

bool KeyExists(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Members are built in the order declared, so both folders exist before the variables that take
// their paths.
class CadHostDesktopTest : public ::testing::Test {
 protected:
  test::TempDir temp;
  test::TempDir runtime;
  test::ScopedVariable profile{"QOR_PROFILE", (temp / "profile").c_str()};
  test::ScopedVariable runtimeFolder{"QOR_RUNTIME_DIR", runtime.path().c_str()};
};

TEST_F(CadHostDesktopTest, RegisterWritesTheValuesOfAnInstalledHost) {
  test::ProgramRun run = test::RunProgram(test::BinDir() + "/cadhost", {"--register", "--profile", temp / "profile"}, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Value(HKEY_LOCAL_MACHINE, "Software\\Norvel\\Velmor LT", "VMLTDir"), "-");
  // This must be checked before the second run, which adds VM2DDir to the same profile.
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, "Software\\Norvel\\Velmor LT", "VM2DDir"), "-");
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Norvel\\Velmor LT\\MakroEditor"));
  // The values form a chain under both roots: CurVer gives R9, and CurVer under R9 gives Profile1,
  // the names that make up the key path checked after the loop.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    EXPECT_EQ(Value(root, "Software\\Autodesk\\AutoCAD LT", "CurVer"), "R9");
    EXPECT_EQ(Value(root, "Software\\Autodesk\\AutoCAD LT\\R9", "CurVer"), "Profile1");
  }
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Autodesk\\AutoCAD LT\\R9\\Profile1\\FixedProfile\\General"));

  // No profile option is passed here, so the folder comes from the fixture's QOR_PROFILE.
  run = test::RunProgram(test::BinDir() + "/cadhost", {"--register", "--full-host"}, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Value(HKEY_LOCAL_MACHINE, "Software\\Norvel\\Velmor LT", "VM2DDir"), "-");
}

// A topic other than "System" is refused; on "System" each execute string is shown as it came.
TEST_F(CadHostDesktopTest, DdeServeShowsTheExecuteStringsOfOneConversation) {
  test::BackgroundProgram host(test::BinDir() + "/cadhost", {"--dde-serve", "AutoCAD.LT.DDE"}, temp, "cadhost");
  ASSERT_TRUE(host.WaitForOutput("dde: serving", 20000)) << host.Err();
  DWORD instance = 0;
  ASSERT_EQ(DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
  HSZ service = DdeCreateStringHandleA(instance, "autocad.lt.dde", CP_WINANSI);  // names compare without case
  HSZ topic = DdeCreateStringHandleA(instance, "System", CP_WINANSI);
  HCONV conv = DdeConnect(instance, service, topic, nullptr);
  ASSERT_NE(conv, nullptr);
  // The array's size counts its closing NUL, so seven bytes are sent, and the report shows that
  // last one as \0.
  char text[] = "\x1bME_Z\n";
  EXPECT_NE(DdeClientTransaction(reinterpret_cast<LPBYTE>(text), sizeof text, conv, nullptr, 0, XTYP_EXECUTE,
                                 TIMEOUT_ASYNC, nullptr),
            nullptr);
  EXPECT_EQ(DdeClientTransaction(reinterpret_cast<LPBYTE>(text), sizeof text, conv, nullptr, 0, 0x20B0, 1000,
                                 nullptr),
            nullptr)
      << "only execute transactions";
  // The host serves one conversation and then exits, so the disconnect has to come before the
  // wait.
  EXPECT_TRUE(DdeDisconnect(conv));
  ASSERT_EQ(host.Wait(20000), 0) << host.Err();
  // The whole output is compared, which also proves that the refused transaction left no line.
  EXPECT_EQ(host.Out(),
            "dde: serving AutoCAD.LT.DDE\n"
            "dde: conversation on topic \"System\"\n"
            "command input: \"\\eME_Z\\n\\0\"\n"
            "ItemID: (no key)\n"
            "dde: conversation ended\n");
  // No server now: no conversation.
  EXPECT_EQ(DdeConnect(instance, service, topic, nullptr), nullptr);
  // The error is read right after the failed connect, before another DDE call can replace it.
  EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_CONV_ESTABLISHED);
  DdeFreeStringHandle(instance, service);
  DdeFreeStringHandle(instance, topic);
  EXPECT_TRUE(DdeUninitialize(instance));
}

TEST_F(CadHostDesktopTest, DdeServeRefusesAnotherTopic) {
  test::BackgroundProgram host(test::BinDir() + "/cadhost", {"--dde-serve", "AutoCAD.r16.DDE"}, temp, "cadhost");
  ASSERT_TRUE(host.WaitForOutput("dde: serving", 20000)) << host.Err();
  DWORD instance = 0;
  ASSERT_EQ(DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
  HSZ service = DdeCreateStringHandleA(instance, "AutoCAD.r16.DDE", CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(instance, "Drawing", CP_WINANSI);
  EXPECT_EQ(DdeConnect(instance, service, topic, nullptr), nullptr);
  // The refused connect is enough to end the host with code 0; there is no conversation to
  // disconnect.
  ASSERT_EQ(host.Wait(20000), 0) << host.Err();
  EXPECT_NE(host.Out().find("dde: conversation on topic \"Drawing\" refused\n"), std::string::npos) << host.Out();
  DdeUninitialize(instance);
}

// A topic that another program sends is shown as the execute strings are, so that the report stays one line per
// event whatever the topic holds.
TEST_F(CadHostDesktopTest, DdeTopicsAreShownOnOneLine) {
  struct Row {
    const char* topic;
    const char* shown;
  };
  // The escape literal is split because the D of Drawing would otherwise be read as another hex
  // digit.
  const Row rows[] = {{"Sys\ntem", "dde: conversation on topic \"Sys\\ntem\" refused\n"},
                      {"\x1b" "Drawing\n", "dde: conversation on topic \"\\eDrawing\\n\" refused\n"}};
  win::DdeServer server;
  std::string error;
  ASSERT_TRUE(server.Open("Topic.Test", &error)) << error;
  DWORD instance = 0;
  ASSERT_EQ(DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
  HSZ service = DdeCreateStringHandleA(instance, "Topic.Test", CP_WINANSI);
  for (const Row& row : rows) {
    std::ostringstream out;
    // DdeConnect waits for the server's answer, so the serving runs on its own thread.
    std::thread conversation([&] { ServeCadDdeConversation(server, out); });
    HSZ topic = DdeCreateStringHandleA(instance, row.topic, CP_WINANSI);
    EXPECT_EQ(DdeConnect(instance, service, topic, nullptr), nullptr);
    // The thread writes to the stream by reference, so it must finish before the text is read and
    // the stream goes out of scope.
    conversation.join();
    EXPECT_EQ(out.str(), std::string(row.shown) + "dde: conversation ended\n");
    DdeFreeStringHandle(instance, topic);
  }
  DdeUninitialize(instance);
}

}  // namespace
}  // namespace qor::host
