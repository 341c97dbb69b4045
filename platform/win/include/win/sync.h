// Kernel synchronisation objects: events and mutexes, and waiting on them (and on threads, which are signalled
// when they end).
//
// Named events and mutexes are shared within the process only; events and mutexes share one name space (names
// compare case-sensitively). Creating an object under a name that exists returns a new handle to the existing
// object and sets ERROR_ALREADY_EXISTS (the other arguments are then ignored); a name held by an object of the
// other kind fails with ERROR_INVALID_HANDLE. A new object sets the last error to 0. A name is free again once
// every handle to its object is closed.
//
// A mutex is owned by a thread and may be taken again by its owner (each take needs its release). When a thread
// ends while owning a mutex, the mutex is abandoned: the next wait that takes it returns WAIT_ABANDONED (or
// WAIT_ABANDONED_0 + index) and owns it.
//
// Waits accept event, mutex and thread handles; any other handle fails with WAIT_FAILED and ERROR_INVALID_HANDLE.
//
// Not done: names across processes, OpenEventA / OpenMutexA, PulseEvent, semaphores, waitable timers, alertable
// and message waits (MsgWaitForMultipleObjects), security attributes.
#pragma once

#include "win/handle.h"
#include "win/types.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_ABANDONED_0 = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A manual-reset event stays signalled until ResetEvent and releases every waiter; an auto-reset event releases
// one waiter and resets itself. NULL on failure.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// With `initialOwner` the calling thread owns the new mutex. NULL on failure.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
// Gives up one take of the mutex; a thread that does not own it fails with ERROR_NOT_OWNER.
BOOL ReleaseMutex(HANDLE mutex);

// Waits until the object is signalled or `milliseconds` pass (INFINITE: no limit; 0: only a look). Returns
// WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED. A satisfied wait takes a mutex and resets an
// auto-reset event.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// 1..MAXIMUM_WAIT_OBJECTS handles. Any: the first signalled object in array order (WAIT_OBJECT_0 + index); all:
// only when every object is signalled at once, taking them together (the same object twice fails with
// ERROR_INVALID_PARAMETER). WAIT_FAILED with ERROR_INVALID_PARAMETER for a bad count or null array.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
