// Keyboard accelerator tables and their translation (see win/accelerator.h).
#include "win/accelerator.h"

#include <cstring>
#include <optional>
#include <vector>

#include "win/input.h"
#include "win/menu.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/resource.h"
#include "win/window.h"
#include "live_handles.h"

namespace {

// Kept in the high bit of an entry's flag word, so it is masked off before the flags are stored.
constexpr WORD kLastEntry = 0x80;  // the resource's mark on its last entry

qor::win::user::LiveHandles<HACCEL, std::vector<ACCEL>>& Tables() {
  static qor::win::user::LiveHandles<HACCEL, std::vector<ACCEL>> tables;
  return tables;
}

bool Down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// A virtual-key entry needs a key-down message and exactly its own modifiers. With FVIRTKEY and
// FCONTROL (8) set, Ctrl+Shift gives held = 12, which differs from 8, so the entry does not match.
// Flags outside kModifiers have no part in the comparison.
bool Matches(const ACCEL& entry, const MSG& msg) {
  constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
  if (entry.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.wParam != entry.key) return false;
    BYTE held = (Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) | (Down(VK_MENU) ? FALT : 0);
    return held == (entry.fVirt & kModifiers);
  }
  // A character entry ignores Shift and Control, because the character in wParam already reflects
  // them. 'a' and 'A' are therefore different keys.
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
  // Stops at the marked entry or when fewer than 8 bytes remain. A 20-byte resource without the
  // mark yields two entries, then 16 + 8 > 20 ends the loop and the table is refused below.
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
  return Tables().Add(std::move(entries));
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Tables().Add(std::vector<ACCEL>(entries, entries + count));
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
  std::optional<std::vector<ACCEL>> held = Tables().Get(table);
  if (!held) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!entries) return static_cast<int>(held->size());
  int copied = count < static_cast<int>(held->size()) ? count : static_cast<int>(held->size());
  for (int i = 0; i < copied; ++i) entries[i] = (*held)[i];
  // A negative count copies nothing and reports 0.
  return copied < 0 ? 0 : copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().Remove(table) ? TRUE : FALSE; }

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg) {
  // The loop runs on this local vector, so entry.cmd can still be read after SendMessageA has run
  // window code that may destroy the table.
  std::optional<std::vector<ACCEL>> entries = msg ? Tables().Get(table) : std::nullopt;
  if (!entries) return 0;
  for (const ACCEL& entry : *entries) {
    if (!Matches(entry, *msg)) continue;
    if (HMENU menu = GetMenu(window)) {
      // Sent before the state is read, so that the window can enable or gray its items first.
      SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
      UINT state = GetMenuState(menu, entry.cmd, MF_BYCOMMAND);
      // A command absent from the menu gives -1, whose bits would all read as set, so it is ruled
      // out first and still sent. A grayed or disabled one returns 1: the key is used up without a
      // command.
      if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // The 1 in the high word tells the window that the command came from an accelerator.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
