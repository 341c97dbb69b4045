// The host program's run: a drawing, the host stand-in, a scripted user, one module command, and the report.
#pragma once

#include <iosfwd>

#include "cadhost_options.h"

namespace qor::host {

// Exit statuses.
inline constexpr int kCadHostRan = 0;          // the command ran and the script was followed
inline constexpr int kCadHostFailed = 1;       // the drawing, script, host, module, command or output file could
                                               // not be had, or the drawing could not be saved
inline constexpr int kCadHostUsage = 2;        // the command line is wrong
inline constexpr int kCadHostNotFollowed = 3;  // the command ran but the script was not followed (without --lenient)

// Runs the command as the CAD host runs one and writes the report to `out` and failures to `err`.
int RunCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err);

// --list MODULE: the module's commands to `out`, or the reason there are none to `err`.
int ListCadHostModule(const std::string& module, std::ostream& out, std::ostream& err);

}  // namespace qor::host
