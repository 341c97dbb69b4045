// Keyboard accelerators: tables of keys that stand for commands, loaded from a resource library's ACCELERATORS
// resource, and the translation of a key message into the command it stands for.
//
// An entry is either a virtual key (FVIRTKEY) pressed with exactly the modifiers its FSHIFT / FCONTROL / FALT flags
// name (the key state at the message, GetKeyState), matched against WM_KEYDOWN and WM_SYSKEYDOWN; or a character
// (no FVIRTKEY), matched against WM_CHAR, and with FALT against WM_SYSCHAR ("^O" in a script is the character
// 0x0F that Ctrl+O types). Entries are tried in the table's order; the first that matches wins.
//
// TranslateAcceleratorA, for a key message that an entry matches: when `window` has a menu bar, sends it
// WM_INITMENU (the menu) so that the program can bring its items up to date, and when the entry's command is an
// item of that menu which is disabled or greyed, sends nothing more. Otherwise sends `window` WM_COMMAND with
// MAKEWPARAM(command, 1) and lParam 0. Either way the message is translated: the answer is nonzero and the caller
// does not dispatch it. Messages no entry matches answer 0.
//
// A table's handle is the caller's to destroy (DestroyAcceleratorTable); handles are never reused.
#pragma once

#include "win/types.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

// The entry flags of an accelerator resource and of ACCEL::fVirt.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct MSG;

// The table of the module's ACCELERATORS resource of that name; null when there is none (FindResourceA's error)
// or it is empty or malformed (ERROR_INVALID_DATA).
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR tableName);
// A table of the entries given (count of them, at least one); null with ERROR_INVALID_PARAMETER otherwise.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
// Copies up to `count` entries into `entries` and answers how many were copied; with null entries, answers the
// table's size. 0 for an unknown handle.
int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// See above. 0 for a null or unknown table, a null message or a message that is not a key or character.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);
