// The route module's wait window and its single instance.
#include <memory>

#include "host_api/host_binding.h"
#include "route/route_commands.h"
#include "route/route_module_app.h"

namespace {

// Where the window goes from its template's place.
constexpr int kOffsetX = 300;
constexpr int kOffsetY = 200;

// The module's one wait window, while shown.
std::unique_ptr<CWaitDlg>& WaitWindow() {
  // Made on first use and empty while no window is shown, which is how ShowWaitWindow knows
  // whether one exists.
  static std::unique_ptr<CWaitDlg> window;
  return window;
}

}  // namespace

BOOL CWaitDlg::Create(CWnd* owner) { return CDialog::Create(kTemplateId, owner); }

BOOL CWaitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT rect{};
  GetWindowRect(&rect);
  MoveWindow(rect.left + kOffsetX, rect.top + kOffsetY, rect.right - rect.left, rect.bottom - rect.top);
  SetDlgItemText(kText, LoadResString(kTextId));
  return TRUE;
}

// The children see the message first, and the first one to take it ends the search.
BOOL CWaitDlg::PreTranslateMessage(MSG* message) {
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    if (child->PreTranslateMessage(message)) return TRUE;
  }
  return CDialog::PreTranslateMessage(message);
}

// The host is asked for its window only when a new wait window has to be made; hiding or repeating
// a show needs no owner.
int ShowWaitWindow(int show) {
  if (show == 0 || WaitWindow() != nullptr) return ShowWaitWindow(show, nullptr);
  const Export2D* host = GetHostExports();
  return ShowWaitWindow(show, host != nullptr && host->HostWindow != nullptr ? host->HostWindow() : nullptr);
}

// Hiding returns 5100 even when nothing was shown. Showing returns 1, also for a window already
// up, and -1 when creation fails.
int ShowWaitWindow(int show, HWND owner) {
  std::unique_ptr<CWaitDlg>& window = WaitWindow();
  if (show == 0) {
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    window.reset();
    return 5100;
  }
  if (window != nullptr) return 1;
  auto made = std::make_unique<CWaitDlg>();
  if (!made->Create(owner != nullptr ? CWnd::FromHandle(owner) : nullptr)) return -1;
  made->ShowWindow(SW_SHOW);
  // Kept only after Create succeeded, so a later call can try again after a failure.
  window = std::move(made);
  return 1;
}
