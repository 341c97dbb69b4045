// A small program of the framework for the start-up tests: it prints what happens to it on its standard output.
// Its command line: "fail" makes InitInstance fail; anything else becomes its main window's caption.
#include <cstdio>
#include <cstring>

#include "mfc/afxwin.h"

namespace {

void Say(const char* what, const char* detail = "") {
  std::printf("%s%s%s\n", what, *detail ? " " : "", detail);
  std::fflush(stdout);
}

class CMainFrame : public CWnd {
 protected:
  afx_msg void OnClose() {
    Say("close");
    CWnd::OnClose();
  }
  afx_msg void OnDestroy() {
    Say("destroy");
    CWnd::OnDestroy();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    char id[16];
    std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(LOWORD(wParam)));
    Say("command", id);
    return CWnd::OnCommand(wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class CStartupApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    Say("init", m_pszExeName);
    Say("command line", m_lpCmdLine);
    if (std::strcmp(m_lpCmdLine, "fail") == 0) return FALSE;
    auto* frame = new CMainFrame;
    if (!frame->CreateEx(0, nullptr, m_lpCmdLine, WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr)) {
      delete frame;
      return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    return TRUE;
  }
  int ExitInstance() override {
    Say("exit", m_pMainWnd == nullptr ? "without a main window" : "with a main window");
    return 3;
  }
};

CStartupApp theApp;

}  // namespace
