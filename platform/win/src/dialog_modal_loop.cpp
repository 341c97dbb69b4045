// The modal loop of dialog boxes and of the framework's modal windows.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "dialog_internal.h"
#include "win/control_button.h"
#include "win/dialog.h"
#include "win/message_queue.h"
#include "win/thread.h"
#include "win/ui_driver.h"

namespace qor::win {
namespace {

ModalInfo InfoOf(HWND window) {
  ModalInfo info;
  info.window = window;
  info.templateName = DialogTemplateName(window);
  if (user::WindowPtr w = user::Find(window)) {
    info.caption = w->text;
    info.className = w->cls->name;
  }
  return info;
}

bool Ended(HWND window) {
  user::DialogState* state = user::DialogStateOf(window);
  return state && state->ended;
}

std::string Describe(const ModalInfo& info) {
  return info.templateName.empty() ? "class:" + info.className : info.templateName;
}

std::atomic<DWORD> workerWait{2000};

// A worker thread still alive may yet post to the loop: waits for a message from another thread, within the
// setting, while one is alive. True when one came.
bool AwaitWorkers() {
  using Clock = std::chrono::steady_clock;
  constexpr DWORD kSlice = 20;  // how often a worker's end is noticed
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(workerWait.load());
  while (AliveWorkerThreads() > 0 && Clock::now() < deadline) {
    if (WaitForOtherThreads(kSlice)) return true;
  }
  // The worker's last message may have come just before it ended.
  return WaitForOtherThreads(0);
}

}  // namespace

DWORD SetModalWorkerWait(DWORD milliseconds) { return workerWait.exchange(milliseconds); }

HWND CurrentModalWindow() {
  auto& stack = user::Current().modalStack;
  return stack.empty() ? nullptr : stack.back();
}

INT_PTR RunModalLoop(HWND window, std::function<bool()> keepRunning) {
  if (!IsWindow(window)) return -1;
  user::ThreadState& thread = user::Current();
  thread.modalStack.push_back(window);
  if (!(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE)) ShowWindow(window, SW_SHOWNORMAL);
  ModalInfo info = InfoOf(window);
  CurrentUiDriver().ModalStarted(info);

  INT_PTR result = IDCANCEL;
  bool cancelSent = false;
  bool forced = false;
  for (;;) {
    if (!IsWindow(window) || Ended(window) || forced) break;
    if (keepRunning && !keepRunning()) break;
    MSG msg{};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      PumpOne(msg);
      continue;
    }
    // The queue is empty: the owner hears of it, then the driver acts.
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && IsDialogWindow(window) && !(GetWindowLongA(window, GWL_STYLE) & DS_NOIDLEMSG))
      SendMessageA(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(window));
    if (!IsWindow(window) || Ended(window)) continue;
    if (CurrentUiDriver().Idle(window)) {
      cancelSent = false;
      continue;
    }
    if (!IsWindow(window) || Ended(window)) continue;
    if (!cancelSent && AwaitWorkers()) continue;
    if (!cancelSent) {
      CurrentUiDriver().Note("cancel " + Describe(info));
      cancelSent = true;
      SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
      continue;
    }
    CurrentUiDriver().Note("force end " + Describe(info));
    if (IsDialogWindow(window)) {
      EndDialog(window, IDCANCEL);
    } else {
      forced = true;
    }
  }
  if (user::DialogState* state = user::DialogStateOf(window); state && state->ended) result = state->result;
  CurrentUiDriver().ModalEnded(info, result);
  auto& stack = thread.modalStack;
  if (auto it = std::find(stack.rbegin(), stack.rend(), window); it != stack.rend()) stack.erase(std::next(it).base());
  return result;
}

}  // namespace qor::win
