// The process's window table and the per-thread state of the window layer.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include "desktop_transport.h"
#include "user_internal.h"
#include "win/thread.h"

static_assert(sizeof(void*) == 8, "window handles carry the process id in their upper half");

namespace qor::win::user {
namespace {

constexpr std::uintptr_t kDesktopValue = 0x10010;
constexpr std::uint32_t kFirstSerial = 0x100;

struct Table {
  std::recursive_mutex mutex;
  std::unordered_map<std::uintptr_t, WindowPtr> windows;
  std::vector<HWND> topLevels;  // z-order, top first
  std::uint32_t nextSerial = kFirstSerial;
  // Counts the windows taken out, each under the lock. Handles are never used twice, so a window a thread found
  // is still the table's while no window was taken out since.
  std::atomic<std::uint64_t> erased{0};
};

Table& TheTable() {
  static Table* table = new Table;  // lives to the end of the process: windows may outlive static destructors
  return *table;
}

std::atomic<std::uint64_t> threadSerial{0};

struct ThreadHolder {
  std::shared_ptr<ThreadState> state;
  ThreadHolder() : state(std::make_shared<ThreadState>()) {
    state->serial = ++threadSerial;
    state->systemId = GetCurrentThreadId();
  }
};

thread_local ThreadHolder threadHolder;

// A thread's last window found: the window procedures of a window and the layer under them look its handle up a
// few times for each message, and the next message mostly goes to the same window. Held weakly, so that a window
// taken out of the table goes when its last user lets it go.
struct LastFound {
  HWND hwnd = nullptr;
  std::uint64_t erased = 0;
  std::weak_ptr<Window> window;
};
thread_local LastFound lastFound;

}  // namespace

std::recursive_mutex& TableMutex() { return TheTable().mutex; }

DWORD CurrentProcessId() {
  static const DWORD pid = static_cast<DWORD>(::getpid());
  return pid;
}

bool IsDesktop(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd) == kDesktopValue; }
HWND Desktop() { return reinterpret_cast<HWND>(kDesktopValue); }

bool IsForeign(HWND hwnd) {
  auto value = reinterpret_cast<std::uintptr_t>(hwnd);
  DWORD pid = static_cast<DWORD>(value >> 32);
  return pid != 0 && pid != CurrentProcessId();
}

WindowPtr Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  Table& t = TheTable();
  LastFound& last = lastFound;
  if (last.hwnd == hwnd && last.erased == t.erased.load(std::memory_order_acquire)) {
    if (WindowPtr window = last.window.lock()) return window;
  }
  std::lock_guard lock(t.mutex);
  auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  if (it == t.windows.end()) return nullptr;
  last.hwnd = hwnd;
  last.erased = t.erased.load(std::memory_order_relaxed);
  last.window = it->second;
  return it->second;
}

WindowPtr Require(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

HWND Insert(const WindowPtr& window) {
  Table& t = TheTable();
  {
    std::lock_guard lock(t.mutex);
    std::uintptr_t value = (static_cast<std::uintptr_t>(CurrentProcessId()) << 32) | t.nextSerial++;
    window->handle = reinterpret_cast<HWND>(value);
    t.windows.emplace(value, window);
  }
  EnsureDesktopTransport();  // a process with windows is reached by its peers
  return window->handle;
}

void Erase(HWND hwnd) {
  Table& t = TheTable();
  WindowPtr doomed;  // released outside the lock: its extensions' destructors may call back
  {
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (it == t.windows.end()) return;
    doomed = std::move(it->second);
    t.windows.erase(it);
    t.erased.fetch_add(1, std::memory_order_release);
  }
}

std::vector<HWND> TopLevelWindows() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.topLevels;
}

std::vector<HWND> ChildrenOf(HWND hwnd) {
  if (!hwnd || IsDesktop(hwnd)) return TopLevelWindows();
  std::lock_guard lock(TableMutex());
  WindowPtr w = Find(hwnd);
  return w ? w->children : std::vector<HWND>{};
}

void Link(Window& window, HWND insertAfter) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<HWND>* list = &t.topLevels;
  WindowPtr parent;
  if (window.parent) {
    parent = Find(window.parent);
    if (!parent) return;
    list = &parent->children;
  }
  std::erase(*list, window.handle);
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    list->insert(list->begin(), window.handle);
  } else if (insertAfter == HWND_BOTTOM) {
    list->push_back(window.handle);
  } else {
    auto it = std::find(list->begin(), list->end(), insertAfter);
    list->insert(it == list->end() ? list->end() : it + 1, window.handle);
  }
}

void Unlink(Window& window) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (window.parent) {
    if (WindowPtr parent = Find(window.parent)) std::erase(parent->children, window.handle);
  } else {
    std::erase(t.topLevels, window.handle);
  }
}

ThreadState& Current() { return *threadHolder.state; }
std::shared_ptr<ThreadState> CurrentShared() { return threadHolder.state; }
bool OnCurrentThread(const Window& window) { return window.thread.get() == threadHolder.state.get(); }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long half = (denominator < 0 ? -denominator : denominator) / 2;
  // Rounds half away from zero, as the system's MulDiv does.
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (product < 0 ? -product : product) + half;
  long long result = magnitude / (denominator < 0 ? -denominator : denominator);
  return static_cast<int>(negative ? -result : result);
}

bool IsAtomName(LPCSTR name) { return name && IS_INTRESOURCE(name); }

LPCSTR AtomOrName(LPCSTR nameOrAtom, std::string* storage) {
  if (IsAtomName(nameOrAtom)) {
    *storage = "#" + std::to_string(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    return storage->c_str();
  }
  return nameOrAtom;
}

int CopyOut(std::string_view text, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(maxCount - 1)));
  std::memcpy(buffer, text.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

bool IsFilterMatch(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return hwnd == nullptr;
  if (hwnd == filter) return true;
  return hwnd && ::IsChild(filter, hwnd);
}

}  // namespace qor::win::user
