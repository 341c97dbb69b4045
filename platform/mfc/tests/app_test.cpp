// The application object of a shared object: registered with the module's own state, started by the module's entry
// point once the module is loaded, ended before it is unloaded.
#include "mfc/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/module.h"

namespace {

// One callback from the test module. The three pointers are a snapshot taken while InitInstance or
// ExitInstance ran; after the module is unloaded the tests only compare them and don't follow
// them.
struct AppView {
  const char* event;
  CWinApp* currentApp;
  AFX_MODULE_STATE* currentState;
  AFX_MODULE_STATE* ownState;
};

// What the test module told its sink, and the sink's answer to InitInstance (1 TRUE, 0 FALSE, -1 throw). The sink
// is a plain function handed out as an export, so its state lives here, reset by the fixture.
struct SinkState {
  std::vector<std::string> events;
  std::vector<AppView> views;
  int initAnswer = 1;
};
SinkState sink;

// Keeps the event name twice: as a std::string copy in events, which stays readable after the
// unload, and as the raw pointer inside the view. Only "init" gets the configured answer; other
// events get 1.
int TestAppEvent(const AppView& view) {
  sink.events.emplace_back(view.event);
  sink.views.push_back(view);
  return std::string(view.event) == "init" ? sink.initAnswer : 1;
}

class ApplicationObject : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before a test loads the module, because the init event already arrives during
    // LoadLibraryA.
    sink = SinkState{};
    sinkModule_ = qor::win::RegisterModule("MfcTestAppSink", "MfcTestAppSink",
                                           {{"TestAppEvent", reinterpret_cast<FARPROC>(&TestAppEvent)}});
  }
  void TearDown() override { qor::win::UnregisterModule(sinkModule_); }

  // F is the complete function pointer type. The cast is unchecked, so F must match the export's
  // real signature, and callers invoke the result at once without a null test.
  template <typename F>
  static F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
  }

 private:
  HMODULE sinkModule_ = nullptr;
};

TEST_F(ApplicationObject, StartsInItsOwnModuleStateOnceTheModuleIsLoaded) {
  AFX_MODULE_STATE* callerState = AfxGetModuleState();
  HMODULE module = LoadLibraryA("MfcTestApp.dll");
  ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
  auto app = Export<CWinApp* (*)()>(module, "TestAppObject")();
  auto ownState = Export<AFX_MODULE_STATE* (*)()>(module, "TestAppOwnState")();

  ASSERT_EQ(sink.events, (std::vector<std::string>{"init"}));
  // This reference points into the vector, which the exit event may reallocate, so it is not used
  // after FreeLibrary below.
  const AppView& init = sink.views.front();
  EXPECT_EQ(init.currentState, ownState) << "InitInstance runs in the module's own state";
  EXPECT_EQ(init.currentApp, app);
  EXPECT_EQ(ownState->m_pCurrentWinApp, app);
  EXPECT_EQ(ownState->m_hCurrentInstanceHandle, module);
  EXPECT_EQ(ownState->m_hCurrentResourceHandle, module);
  EXPECT_EQ(AfxGetModuleState(), callerState) << "the caller's state is back after the load";
  EXPECT_NE(AfxGetApp(), app) << "the caller's application is not the module's";

  EXPECT_EQ(app->m_hInstance, module);
  EXPECT_STREQ(app->m_pszExeName, "MfcTestApp");
  EXPECT_STREQ(app->m_pszAppName, "MfcTestApp");
  EXPECT_STREQ(app->m_pszProfileName, "MfcTestApp.INI");

  EXPECT_TRUE(FreeLibrary(module));
  ASSERT_EQ(sink.events, (std::vector<std::string>{"init", "exit"}));
  EXPECT_EQ(sink.views.back().currentState, ownState) << "ExitInstance runs in the module's own state";
  EXPECT_EQ(sink.views.back().currentApp, app);
}

TEST_F(ApplicationObject, SecondReferenceDoesNotStartItAgain) {
  HMODULE first = LoadLibraryA("MfcTestApp.dll");
  // Another spelling of the same module, differing in case and extension, must give the same
  // handle and not a second copy.
  HMODULE second = LoadLibraryA("mfctestapp.so");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  // Two loads hold two references. The first FreeLibrary leaves one, so no exit event may appear
  // until the second.
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"init"}));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"init", "exit"}));
}

TEST_F(ApplicationObject, FailedStartEndsTheApplicationOnceAndFailsTheLoad) {
  struct Row {
    const char* name;
    int initAnswer;
  } rows[] = {{"InitInstance answers FALSE", 0}, {"InitInstance throws", -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture resets the sink once per test, so each row has to clear the events of the row
    // before.
    sink = SinkState{};
    sink.initAnswer = row.initAnswer;
    // Cleared so that the code read below can only come from this load.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("MfcTestApp.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"init", "exit"})) << "no second ExitInstance at the detach";
    // A failed load leaves nothing registered, so the next row starts from a fresh load.
    EXPECT_EQ(GetModuleHandleA("MfcTestApp.dll"), nullptr);
  }
}

}  // namespace
