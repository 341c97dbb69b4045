// Critical sections: a lock within the process that its owning thread may enter again (each enter needs its
// leave).
//
// The structure owns its lock behind a pointer: InitializeCriticalSection makes it, DeleteCriticalSection
// releases it (and so does the structure's destruction, so a forgotten delete leaks nothing). Entering a section
// that was not initialised, leaving one the thread does not hold, or deleting one that is held are the caller's
// faults, as on Windows.
//
// Not done: spin counts, InitializeCriticalSectionAndSpinCount, the debugging fields of the Windows structure.
#pragma once

#include <memory>
#include <mutex>

#include "win/types.h"

struct CRITICAL_SECTION {
  std::unique_ptr<std::recursive_mutex> lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
// Enters when no other thread holds the section; never waits.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
