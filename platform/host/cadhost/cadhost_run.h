// The host program's run: a drawing, the host stand-in, a scripted user, one module command, and the report.
#pragma once

#include <iosfwd>

#include "cadhost_options.h"

namespace qor::host {

// Exit codes.
inline constexpr int kCadHostRan = 0;     // the command ran, whatever it returned
inline constexpr int kCadHostFailed = 1;  // the drawing, script, host, module or command could not be had, or the
                                          // drawing could not be saved
inline constexpr int kCadHostUsage = 2;   // the command line is wrong

// Runs the command as the CAD host runs one and writes the report to `out` and failures to `err`.
int RunCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qor::host
