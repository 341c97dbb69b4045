// The process's map of windows bound to objects, the threads' temporary window objects, the hook that binds a
// window the moment it is created, and the framework's pre-translation of the pumps.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "mfc/wnd.h"
#include "temp_map.h"
#include "wnd_internal.h"

namespace qor::mfc {
namespace {

struct WindowTable {
  std::mutex mutex;
  std::unordered_map<HWND, WindowRecord> records;
  // Counts the changes of the records, each made under the lock: a thread's last look-up stands while it is the same.
  std::atomic<std::uint64_t> changes{0};
};

// A thread's last look-up: a window's messages look it up a few times each (the framework's procedure, its default
// procedure), and the next message mostly goes to the same window.
struct LastLookup {
  HWND hwnd = nullptr;
  std::uint64_t changes = 0;
  WindowRecord record;
};
thread_local LastLookup lastLookup;

// The table once made, else null: a look-up needs no table where no window was ever bound.
std::atomic<WindowTable*> madeTable{nullptr};

// Made once and never freed, so that objects destroyed late at exit still find it.
WindowTable& Table() {
  static WindowTable* table = [] {
    auto* made = new WindowTable;
    madeTable.store(made);
    return made;
  }();
  return *table;
}

void ReleaseWindow(CWnd& wnd) { wnd.m_hWnd = nullptr; }

TempMap<HWND, CWnd>& TemporaryWindows() {
  thread_local TempMap<HWND, CWnd> map(&ReleaseWindow);
  return map;
}

WNDPROC CurrentProcedure(HWND hwnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)); }

LRESULT CreationFilter(int code, WPARAM wParam, LPARAM lParam) {
  ThreadState& thread = CurrentThreadState();
  HHOOK hook = thread.cbtHook;
  if (code == HCBT_CREATEWND && thread.creating != nullptr) {
    CWnd* wnd = thread.creating;
    thread.creating = nullptr;
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    if (wnd->Attach(hwnd)) {
      wnd->PreSubclassWindow();
      SubclassWithFramework(hwnd);
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// The framework's pre-translation, in front of whatever hook the thread had before.
struct FrameworkPreTranslate {
  win::PreTranslateHook previous;

  bool operator()(MSG& msg) const {
    if (msg.hwnd != nullptr && IsWindow(msg.hwnd)) {
      HWND stop = GetAncestor(msg.hwnd, GA_ROOT);
      if (CWnd::WalkPreTranslateTree(stop, &msg)) return true;
    }
    return previous ? previous(msg) : false;
  }
};

}  // namespace

// Without making the table: the framework's own window objects (wndTop and the like) are destroyed when it is
// unloaded, and a table made then would be lost with it.
WindowRecord LookupWindow(HWND hwnd) {
  WindowTable* table = madeTable.load();
  if (table == nullptr) return {};
  LastLookup& last = lastLookup;
  if (last.hwnd == hwnd && last.changes == table->changes.load(std::memory_order_acquire)) return last.record;
  std::lock_guard lock(table->mutex);
  auto it = table->records.find(hwnd);
  last = {hwnd, table->changes.load(std::memory_order_relaxed),
          it == table->records.end() ? WindowRecord{} : it->second};
  return last.record;
}

bool BindWindow(HWND hwnd, CWnd* wnd) {
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  WindowRecord& record = table.records[hwnd];
  if (record.wnd != nullptr) return false;
  record.wnd = wnd;
  table.changes.fetch_add(1, std::memory_order_release);
  return true;
}

void UnbindWindow(HWND hwnd, CWnd* wnd) {
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.records.find(hwnd);
  if (it == table.records.end() || it->second.wnd != wnd) return;
  it->second.wnd = nullptr;
  if (it->second.super == nullptr) table.records.erase(it);
  table.changes.fetch_add(1, std::memory_order_release);
}

void SubclassWithFramework(HWND hwnd) {
  WNDPROC own = CurrentProcedure(hwnd);
  if (own == nullptr || own == &AfxWndProc) return;
  {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.records[hwnd].super = own;
    table.changes.fetch_add(1, std::memory_order_release);
  }
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
}

void RestoreOwnProcedure(HWND hwnd) {
  WNDPROC own = LookupWindow(hwnd).super;
  if (own != nullptr && CurrentProcedure(hwnd) == &AfxWndProc)
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.records.find(hwnd);
  if (it != table.records.end()) it->second.super = nullptr;
  table.changes.fetch_add(1, std::memory_order_release);
}

void ForgetWindow(HWND hwnd) {
  WindowTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.records.erase(hwnd);
  table.changes.fetch_add(1, std::memory_order_release);
}

ThreadState& CurrentThreadState() {
  thread_local ThreadState state;
  return state;
}

void EnsurePreTranslateHook() {
  win::PreTranslateHook current = win::SetPreTranslateHook(nullptr);
  if (current && current.target<FrameworkPreTranslate>() != nullptr) {
    win::SetPreTranslateHook(std::move(current));
    return;
  }
  win::SetPreTranslateHook(FrameworkPreTranslate{std::move(current)});
}

}  // namespace qor::mfc

using namespace qor::mfc;

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  return LookupWindow(hWnd).wnd;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
  return TemporaryWindows().Get(hWnd, [hWnd] {
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hWnd;
    return wnd;
  });
}

void CWnd::DeleteTempMap() { TemporaryWindows().Clear(); }

void AfxHookWindowCreate(CWnd* pWnd) {
  ThreadState& thread = CurrentThreadState();
  if (thread.cbtHook == nullptr) thread.cbtHook = SetWindowsHookExA(WH_CBT, &CreationFilter, nullptr, 0);
  thread.creating = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  ThreadState& thread = CurrentThreadState();
  bool made = thread.creating == nullptr;
  thread.creating = nullptr;
  if (thread.cbtHook != nullptr) {
    UnhookWindowsHookEx(thread.cbtHook);
    thread.cbtHook = nullptr;
  }
  return made ? TRUE : FALSE;
}
