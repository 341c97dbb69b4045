/*
 * Keeps the last error code separately for each thread, starting at 0.
 */
#include "win/types.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }
