// Keyboard accelerator tables and their translation (see win/accelerator.h).
#include "win/accelerator.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "win/input.h"
#include "win/menu.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/resource.h"
#include "win/window.h"

namespace {

constexpr WORD kLastEntry = 0x80;  // the resource's mark on its last entry

// Every live table of the process, by handle. Handles are never reused, so a stale handle is simply not a table.
class AcceleratorTables {
 public:
  static AcceleratorTables& Instance() {
    static AcceleratorTables tables;
    return tables;
  }

  HACCEL Add(std::vector<ACCEL> entries) {
    std::lock_guard<std::mutex> hold(mutex_);
    HACCEL handle = reinterpret_cast<HACCEL>(next_++);
    tables_.emplace(handle, std::move(entries));
    return handle;
  }
  // A copy, so that no lock is held while commands run; false for an unknown handle.
  bool Get(HACCEL handle, std::vector<ACCEL>* entries) const {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = tables_.find(handle);
    if (found == tables_.end()) return false;
    *entries = found->second;
    return true;
  }
  bool Remove(HACCEL handle) {
    std::lock_guard<std::mutex> hold(mutex_);
    return tables_.erase(handle) == 1;
  }

 private:
  mutable std::mutex mutex_;
  std::map<HACCEL, std::vector<ACCEL>> tables_;
  std::uintptr_t next_ = 1;
};

bool Down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

bool Matches(const ACCEL& entry, const MSG& msg) {
  constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
  if (entry.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.wParam != entry.key) return false;
    BYTE held = (Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) | (Down(VK_MENU) ? FALT : 0);
    return held == (entry.fVirt & kModifiers);
  }
  UINT wanted = (entry.fVirt & FALT) ? WM_SYSCHAR : WM_CHAR;
  return msg.message == wanted && msg.wParam == entry.key;
}

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR tableName) {
  HRSRC found = FindResourceA(instance, tableName, RT_ACCELERATOR);
  if (!found) return nullptr;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  DWORD size = SizeofResource(instance, found);
  constexpr DWORD kEntrySize = 8;  // flags, key, command, padding: four 16-bit words
  std::vector<ACCEL> entries;
  bool last = false;
  for (DWORD at = 0; data && !last && at + kEntrySize <= size; at += kEntrySize) {
    WORD words[4];
    std::memcpy(words, data + at, sizeof words);
    last = (words[0] & kLastEntry) != 0;
    entries.push_back(ACCEL{static_cast<BYTE>(words[0] & ~kLastEntry), words[1], words[2]});
  }
  if (entries.empty() || !last) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return AcceleratorTables::Instance().Add(std::move(entries));
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AcceleratorTables::Instance().Add(std::vector<ACCEL>(entries, entries + count));
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
  std::vector<ACCEL> held;
  if (!AcceleratorTables::Instance().Get(table, &held)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!entries) return static_cast<int>(held.size());
  int copied = count < static_cast<int>(held.size()) ? count : static_cast<int>(held.size());
  for (int i = 0; i < copied; ++i) entries[i] = held[i];
  return copied < 0 ? 0 : copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return AcceleratorTables::Instance().Remove(table) ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg) {
  std::vector<ACCEL> entries;
  if (!msg || !AcceleratorTables::Instance().Get(table, &entries)) return 0;
  for (const ACCEL& entry : entries) {
    if (!Matches(entry, *msg)) continue;
    if (HMENU menu = GetMenu(window)) {
      SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
      UINT state = GetMenuState(menu, entry.cmd, MF_BYCOMMAND);
      if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
