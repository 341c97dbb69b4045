// The WH_CBT hook of a thread.
#include <algorithm>
#include <atomic>

#include "user_internal.h"

namespace qor::win::user {
namespace {

// Keeps a chain of CBT hooks for each thread and runs it from the newest to the oldest. Installing
// appends to the calling thread's list, CallCbtHooks calls only the last entry, and an older one
// runs when a newer procedure calls CallNextHookEx. The handle counter is atomic because all
// threads share it.
std::atomic<std::uintptr_t> nextHook{0x48000};

LRESULT CallFrom(std::vector<CbtHook>::reverse_iterator from, int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& t = Current();
  if (from == t.cbtHooks.rend()) return 0;
  return from->proc(code, wParam, lParam);
}

}  // namespace

// True means a hook objected; focus and activation code then drops the change. Without hooks
// nothing is blocked.
bool CallCbtHooks(int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& t = Current();
  if (t.cbtHooks.empty()) return false;
  return CallFrom(t.cbtHooks.rbegin(), code, wParam, lParam) != 0;
}

}  // namespace qor::win::user

using namespace qor::win::user;

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  if (idHook != WH_CBT) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  HHOOK handle = reinterpret_cast<HHOOK>(nextHook.fetch_add(1));
  Current().cbtHooks.push_back({handle, proc});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = Current().cbtHooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [&](const CbtHook& h) { return h.handle == hook; });
  if (it == hooks.end()) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = Current().cbtHooks;
  auto it = std::find_if(hooks.rbegin(), hooks.rend(), [&](const CbtHook& h) { return h.handle == hook; });
  if (it == hooks.rend()) return 0;
  // On a reverse iterator, +1 is the hook installed before. With A, B and C installed, B leads to
  // A, and A leads to the end, which answers 0.
  return CallFrom(it + 1, code, wParam, lParam);
}
