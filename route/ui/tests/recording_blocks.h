// The host's BlkMake with the names of the blocks begun noted, as the route module named them (the host renames
// anonymous blocks). Install: note the host's BlkMake in RealBlkMake() and put RecordingBlkMake in the copy of the
// host record that the module writes through.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "host_api/host_interface.h"
#include "host_api/resbuf.h"

namespace qor::route::test {

inline std::vector<std::string>& BlockNamesBegun() {
  static std::vector<std::string> names;
  return names;
}

inline HostBlkMakeFn& RealBlkMake() {
  static HostBlkMakeFn real = nullptr;
  return real;
}

inline int RecordingBlkMake(int step, ...) {
  va_list args;
  va_start(args, step);
  int result = 0;
  if (step == 0) {
    const char* name = va_arg(args, const char*);
    const int flag = va_arg(args, int);
    const double x = va_arg(args, double), y = va_arg(args, double), z = va_arg(args, double);
    BlockNamesBegun().emplace_back(name);
    result = RealBlkMake()(0, name, flag, x, y, z);
  } else if (step == 1) {
    result = RealBlkMake()(1, va_arg(args, const resbuf_16*));
  } else {
    result = RealBlkMake()(2, va_arg(args, const char*));
  }
  va_end(args);
  return result;
}

}  // namespace qor::route::test
