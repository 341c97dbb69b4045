// A test module with an application object. Its InitInstance and ExitInstance tell the test what they saw through
// the export "TestAppEvent" of the module the test registers as "MfcTestAppSink"; the sink's answer decides what
// InitInstance does: 1 succeed, 0 fail, -1 throw a framework exception.
#include "mfc/afx.h"
#include "mfc/app.h"
#include "win/module.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// What the application sees when it is called.
struct AppView {
  const char* event;
  CWinApp* currentApp;             // AfxGetApp()
  AFX_MODULE_STATE* currentState;  // AfxGetModuleState()
  AFX_MODULE_STATE* ownState;      // AfxGetStaticModuleState()
};

using EventSink = int (*)(const AppView& view);

int Tell(const char* event) {
  HMODULE sinkModule = GetModuleHandleA("MfcTestAppSink");
  auto sink = sinkModule ? reinterpret_cast<EventSink>(GetProcAddress(sinkModule, "TestAppEvent")) : nullptr;
  AppView view{event, AfxGetApp(), AfxGetModuleState(), AfxGetStaticModuleState()};
  return sink != nullptr ? sink(view) : 1;
}

class CTestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    int answer = Tell("init");
    if (answer < 0) throw new CInvalidArgException();
    return answer != 0 && CWinApp::InitInstance();
  }
  int ExitInstance() override {
    Tell("exit");
    return CWinApp::ExitInstance();
  }
};

CTestApp theApp;

}  // namespace

TEST_MODULE_EXPORT CWinApp* TestAppObject() { return &theApp; }

TEST_MODULE_EXPORT AFX_MODULE_STATE* TestAppOwnState() { return AfxGetStaticModuleState(); }
