/*
 * Critical sections kept as a recursive mutex on the heap: the owning thread may enter again and
 * must leave as often, with InitializeCriticalSection called first and DeleteCriticalSection last.
 */
#include "win/critical_section.h"

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->lock = std::make_unique<std::recursive_mutex>(); }

void DeleteCriticalSection(LPCRITICAL_SECTION section) { section->lock.reset(); }

void EnterCriticalSection(LPCRITICAL_SECTION section) { section->lock->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return section->lock->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { section->lock->unlock(); }
