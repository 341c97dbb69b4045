// The peak memory of the running program, as a benchmark's measuring run in a fresh process reports it.
#pragma once

#include <cstdio>

namespace qor::bench {

// The peak resident memory of this process image in bytes (VmHWM), -1 when it cannot be read. Unlike the peak the
// system keeps for a process (getrusage, wait4), it does not count the pages of the process it was forked from.
inline long PeakOfThisProcess() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes < 0 ? -1 : kilobytes * 1024L;
}

}  // namespace qor::bench
