// Threads: creating them, their exit codes and identifiers, and sleeping.
//
// A thread handle is signalled when the thread's function has returned (see win/sync.h); the thread runs on
// when its handle is closed. Thread identifiers are the operating system's thread ids, unique among the threads
// alive in the system; process identifiers are the operating system's.
//
// Thread priorities are kept per thread and answered by GetThreadPriority, but change nothing in how threads run.
//
// Not done: ExitThread / _endthreadex, TerminateThread, SuspendThread (a thread can only start suspended),
// affinity, security attributes. A C++ exception leaving a thread's
// function ends the process, as an unhandled exception does on Windows.
#pragma once

#include <cstdint>

#include "win/handle.h"
#include "win/types.h"

#ifndef WINAPI
#define WINAPI
#endif

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x4;
constexpr DWORD STILL_ACTIVE = 259;

// `stackSize` 0 takes the default; a smaller size than the default is raised to it. With CREATE_SUSPENDED the
// thread waits for ResumeThread before running its function; other flags fail with ERROR_INVALID_PARAMETER.
// *threadId (when given) receives the new thread's identifier. NULL on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// The C run-time's variant: the handle as an integer, 0 on failure (errno set).
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* startAddress)(void*),
                              void* argList, unsigned initFlag, unsigned* threadAddress);
// Lowers the suspend count of a thread started suspended and starts it at 0. Returns the previous count, or
// 0xFFFFFFFF on failure.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs, then the value its function returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

DWORD GetCurrentThreadId();
// The calling thread's pseudo handle ((HANDLE)-2): names whichever thread uses it; never closed.
HANDLE GetCurrentThread();

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
// Keeps the priority of the thread (its handle or the pseudo handle); other values fail with
// ERROR_INVALID_PARAMETER, an unknown handle with ERROR_INVALID_HANDLE. Threads start at THREAD_PRIORITY_NORMAL.
BOOL SetThreadPriority(HANDLE thread, int priority);
// THREAD_PRIORITY_ERROR_RETURN for an unknown handle.
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentProcessId();

// Sleep(0) gives up the rest of the time slice; INFINITE sleeps for good.
void Sleep(DWORD milliseconds);

namespace qor::win {

// Threads made by CreateThread or _beginthreadex whose function has not returned yet, the calling thread not
// counted.
int AliveWorkerThreads();

}  // namespace qor::win
