// Runs a program of the build as a user runs it from a shell, and keeps what it printed.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qor::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not end by exiting (a signal)
  std::string out;
  std::string err;
};

// Runs `program` (a path) with the arguments, each passed as it stands; its standard output and error go through
// files in `scratch`.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& scratch);

}  // namespace qor::test
