// Kernel handles: files, find handles, events, mutexes and threads all live in one process-wide table and are
// closed with CloseHandle.
//
// A handle keeps its object alive; an object lives until its last handle is closed (and, for a thread, until the
// thread has ended). A closed, unknown or null handle, or INVALID_HANDLE_VALUE, fails with ERROR_INVALID_HANDLE.
// Handle values are never reused within a process, so a stale handle cannot reach a newer object.
//
// Not done: inheritance into child processes, handle information flags, duplication into another process.
#pragma once

#include "win/types.h"

constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x1;
constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;

BOOL CloseHandle(HANDLE object);

// The pseudo handle of the calling process; valid only as the process argument of DuplicateHandle.
HANDLE GetCurrentProcess();

// Within this process only: both process handles must be GetCurrentProcess(). The new handle names the same
// object (a duplicated file handle shares the file pointer). Access is always the source's: DUPLICATE_SAME_ACCESS
// is implied, `desiredAccess` and `inheritHandle` are ignored. DUPLICATE_CLOSE_SOURCE closes the source handle,
// also when the duplication fails.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD desiredAccess, BOOL inheritHandle, DWORD options);
