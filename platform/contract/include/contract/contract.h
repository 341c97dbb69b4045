// Internal contracts: conditions that only a programming error can break (an index inside its list, a divisor that
// the caller has made non-zero, a pointer no caller passes null). QOR_EXPECTS(condition) checks one in every build,
// the optimised one (NDEBUG) included: a broken contract prints its file, line and condition to stderr and aborts.
// What a user can cause (a drawing, a script, a dialog value, a stored file) is never checked here: the code that
// meets it refuses it or tells the user.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qor::contract {

[[noreturn]] inline void Broken(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: internal contract broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace qor::contract

#define QOR_EXPECTS(condition) \
  ((condition) ? static_cast<void>(0) : ::qor::contract::Broken(__FILE__, __LINE__, #condition))
