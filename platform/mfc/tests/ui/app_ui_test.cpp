// The application's window side: settings in the registry or the settings file, the framework's message boxes,
// the main window, the executable's message loop and the wait cursor.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "mfc_ui_fixture.h"
#include "support/temp_dir.h"

namespace qor::test {
namespace {

// The profile folder (registry files and settings files) is a fresh folder for each test.
class ScopedProfile {
 public:
  ScopedProfile() {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. An
    // empty optional records that the variable was not set at all.
    if (const char* old = std::getenv("QOR_PROFILE")) previous_ = old;
    setenv("QOR_PROFILE", folder_.path().c_str(), 1);
  }
  ~ScopedProfile() {
    // Runs before the members are destroyed, so the variable stops pointing at the temporary
    // folder while that folder still exists. A variable that was unset before is unset again
    // rather than left empty.
    if (previous_) {
      setenv("QOR_PROFILE", previous_->c_str(), 1);
    } else {
      unsetenv("QOR_PROFILE");
    }
  }
  const TempDir& folder() const { return folder_; }

 private:
  TempDir folder_;
  std::optional<std::string> previous_;
};

class ApplicationWindowTest : public MfcUiTest {
 protected:
  // Built with the fixture object, thus before SetUp and the test body, so settings are redirected
  // before a test touches them.
  ScopedProfile profile_;
};

// The raw registry value, to see where the settings went.
std::optional<std::pair<DWORD, std::string>> RegistryValue(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  // Values longer than 256 bytes make the query fail and read as missing, which is enough for the
  // short settings used here.
  char data[256] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  // Built with the size the query reported, so the terminating zero of a REG_SZ value stays in the
  // result and can be checked.
  return std::make_pair(type, std::string(data, size));
}

bool KeyExists(const char* path) {
  HKEY key = nullptr;
  // Opening, unlike creating, does not add the key, so the check itself cannot make a later one
  // succeed.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST_F(ApplicationWindowTest, SettingsGoToTheCurrentUsersRegistryUnderTheRegistryKey) {
  app_.SetRegistryKey("Norvel");
  EXPECT_STREQ(app_.m_pszProfileName, "Pipe Designer");

  // Nothing is stored yet, so the defaults come back.
  EXPECT_EQ(app_.GetProfileInt("Route", "Count", 5), 5u);
  EXPECT_EQ(app_.GetProfileString("Route", "Layer", "PIPES"), "PIPES");
  EXPECT_FALSE(KeyExists("Software\\Norvel")) << "reading creates nothing";

  EXPECT_TRUE(app_.WriteProfileInt("Route", "Count", -3));
  EXPECT_TRUE(app_.WriteProfileString("Route", "Layer", "DUCTS \x8A"));
  // GetProfileInt returns an unsigned number; the cast brings back the -3 that was stored as
  // 0xFFFFFFFD.
  EXPECT_EQ(static_cast<int>(app_.GetProfileInt("Route", "Count", 5)), -3);
  EXPECT_EQ(app_.GetProfileString("Route", "Layer"), "DUCTS \x8A");

  const char* section = "Software\\Norvel\\Pipe Designer\\Route";
  auto count = RegistryValue(section, "Count");
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(count->first, REG_DWORD);
  // REG_DWORD data is little-endian, so 0xFFFFFFFD is stored with its low byte FD first.
  EXPECT_EQ(count->second, std::string("\xFD\xFF\xFF\xFF", 4));
  auto layer = RegistryValue(section, "Layer");
  ASSERT_TRUE(layer.has_value());
  EXPECT_EQ(layer->first, REG_SZ);
  // Six bytes of "DUCTS " with its blank, one for 0x8A and the stored terminator make 8.
  EXPECT_EQ(layer->second, std::string("DUCTS \x8A\0", 8));

  // A value of the other kind reads as missing.
  EXPECT_EQ(app_.GetProfileInt("Route", "Layer", 11), 11u);
  EXPECT_EQ(app_.GetProfileString("Route", "Count", "none"), "none");

  // A null value removes the entry, and a null entry name, further down, removes the whole
  // section. The application's own key above the section stays.
  EXPECT_TRUE(app_.WriteProfileString("Route", "Layer", nullptr));
  EXPECT_FALSE(RegistryValue(section, "Layer").has_value());
  EXPECT_TRUE(app_.WriteProfileString("Route", "Missing", nullptr)) << "removing nothing is no failure";
  EXPECT_TRUE(app_.WriteProfileString("Route", nullptr, nullptr));
  EXPECT_FALSE(KeyExists(section));
  EXPECT_TRUE(KeyExists("Software\\Norvel\\Pipe Designer"));
}

TEST_F(ApplicationWindowTest, WithoutARegistryKeySettingsGoToTheSettingsFile) {
  // The name is a heap string, so it is released with free and replaced by one from strdup; a
  // literal must not take its place where free may be called on it.
  std::free(const_cast<char*>(app_.m_pszProfileName));
  app_.m_pszProfileName = strdup("PIPES.INI");
  EXPECT_TRUE(app_.WriteProfileInt("Route", "Count", 12));
  EXPECT_TRUE(app_.WriteProfileString("Route", "Layer", "DUCTS"));
  EXPECT_EQ(app_.GetProfileInt("Route", "Count", 0), 12u);
  EXPECT_EQ(app_.GetProfileString("Route", "Layer", ""), "DUCTS");
  EXPECT_EQ(app_.GetProfileString("Route", "Missing", "fallback"), "fallback");
  // The file has one section header, entries in the order they were written, and CR LF line ends.
  EXPECT_EQ(profile_.folder().Read("PIPES.INI"), "[Route]\r\nCount=12\r\nLayer=DUCTS\r\n");
  EXPECT_EQ(app_.GetAppRegistryKey(), nullptr);
}

TEST_F(ApplicationWindowTest, TheFrameworksMessageBoxIsCaptionedWithTheApplicationsName) {
  CWnd frame;
  MakeFrame(frame);
  win::ScriptedDriver driver;
  // One answer is scripted, for the first box. The later two boxes get their default button, which
  // the transcript marks with "(default)".
  ASSERT_TRUE(driver.AppendScript("messagebox NO\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(AfxMessageBox("Replace the route?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox(2u), IDOK) << "a string resource of the resource handle";
  EXPECT_EQ(frame.MessageBox("Owned"), IDOK);
  EXPECT_EQ(driver.TranscriptText(),
            "messagebox \"Pipe Designer\" \"Replace the route?\" [YES,NO] question default=YES -> NO\n"
            "messagebox \"Pipe Designer\" \"The settings were saved.\" [OK] default=OK -> OK (default)\n"
            "messagebox \"Pipe Designer\" Owned [OK] default=OK -> OK (default)\n");
}

TEST_F(ApplicationWindowTest, TheEndOfTheExecutablesMainWindowEndsItsLoop) {
  CWnd frame;
  MakeFrame(frame);
  app_.m_pMainWnd = &frame;
  EXPECT_EQ(AfxGetMainWnd(), &frame);
  // Destroying the window that m_pMainWnd names must clear that pointer and post WM_QUIT, which is
  // what ends a running loop.
  frame.DestroyWindow();
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  MSG msg{};
  // Takes the quit message out of the queue, so besides being checked it cannot end a later loop
  // on this thread.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

// Lies in the range from WM_APP that Windows leaves to applications, so it does not clash with
// system messages.
constexpr UINT kHello = WM_APP + 70;

class CMainFrame : public CWnd {
 public:
  std::vector<std::string> events;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == kHello) events.push_back("pre-translated hello");
    // Passing the message to the base class lets it go on to dispatch; answering TRUE here would
    // swallow it and OnHello would not run.
    return CWnd::PreTranslateMessage(pMsg);
  }

 protected:
  afx_msg LRESULT OnHello(WPARAM, LPARAM) {
    events.push_back("hello");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
  ON_MESSAGE(kHello, &CMainFrame::OnHello)
END_MESSAGE_MAP()

class CLoopApp : public CWinApp {
 public:
  CLoopApp() : CWinApp("Loop") {}
  int idles = 0;
  BOOL OnIdle(LONG lCount) override {
    // Counts the pass and leaves the answer, whether more idle work is wanted, to the base class,
    // so the loop behaves as it would without the counter.
    ++idles;
    return CWinApp::OnIdle(lCount);
  }
  int ExitInstance() override { return 7; }
};

TEST_F(ApplicationWindowTest, TheMessageLoopPumpsThroughPreTranslationUntilNothingIsLeft) {
  CLoopApp app;  // the current application while it lives
  CMainFrame frame;
  MakeFrame(frame);
  app.m_pMainWnd = &frame;
  // Posted before Run, so it waits in the queue and the loop is what retrieves, pre-translates and
  // dispatches it.
  frame.PostMessage(kHello);
  win::ScriptedDriver driver;
  // The driver has no script, so once the queue is empty no further input can come and the loop
  // ends instead of waiting forever.
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(app.Run(), 7) << "the loop answers ExitInstance";
  EXPECT_EQ(frame.events, (std::vector<std::string>{"pre-translated hello", "hello"}));
  EXPECT_GE(app.idles, 1);
  EXPECT_EQ(driver.TranscriptText(), "main loop ended: nothing left to do\n");
  EXPECT_EQ(frame.GetSafeHwnd(), nullptr) << "the main window left open is closed before ExitInstance";
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// A window that idle processing invalidates, as a toolbar whose buttons are updated: its repaint is no reason for
// more idle processing, so the loop comes to rest and ends.
class CRepaintedFrame : public CWnd {
 public:
  int paints = 0;

 protected:
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Marks the window for repainting on each idle update, which is the situation that could make
    // idle work and painting feed each other.
    Invalidate(FALSE);
    return 0;
  }
  afx_msg void OnPaint() {
    // The constructor calls BeginPaint, which validates the window. Without it WM_PAINT would keep
    // coming back.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRepaintedFrame, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRepaintedFrame::OnIdleUpdateCmdUI)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ApplicationWindowTest, ARepaintDoesNotStartIdleProcessingAgain) {
  CLoopApp app;
  CRepaintedFrame frame;
  MakeFrame(frame);
  app.m_pMainWnd = &frame;
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  // The two commands are input that gives the loop reason for idle work again. The number of
  // paints must stay tied to them, hence the small upper bound below.
  ASSERT_TRUE(driver.AppendScript("command 100\ncommand 101\n"));
  EXPECT_EQ(app.Run(), 7);
  EXPECT_GE(frame.paints, 1);
  EXPECT_LE(frame.paints, 4) << "one repaint after each idle pass, not one after each repaint";
}

TEST_F(ApplicationWindowTest, TheWaitCursorCountsItsUsers) {
  {
    CWaitCursor outer;
    EXPECT_EQ(app_.m_nWaitCursorCount, 1);
    {
      CWaitCursor inner;
      // Restore sets the cursor again without registering another user: the count of 2 comes from
      // the two live objects. Each destructor takes one off, so the count returns to 0 through the
      // nested scopes.
      inner.Restore();
      EXPECT_EQ(app_.m_nWaitCursorCount, 2);
    }
    EXPECT_EQ(app_.m_nWaitCursorCount, 1);
  }
  EXPECT_EQ(app_.m_nWaitCursorCount, 0);
}

}  // namespace
}  // namespace qor::test
