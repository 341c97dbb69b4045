// Runs a program of the build beside a test (a peer process the test talks to), keeping what it prints.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qor::test {

class BackgroundProgram {
 public:
  // Starts `program` with the arguments as they stand and the test's environment; its standard output and error
  // go to files in `scratch` (named after `name`).
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& scratch,
                    const std::string& name = "background");
  // Ends the program (SIGTERM) when it still runs.
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits (real time, at most `ms`) until the standard output holds the text.
  bool WaitForOutput(const std::string& text, int ms);
  // Waits at most `ms` for the program to end: its exit status, -1 when it ended by a signal, -2 when it still
  // runs.
  int Wait(int ms);
  std::string Out() const;
  std::string Err() const;
  // Sends the program a signal (SIGKILL: it ends at once, as a killed process does); false when it has ended.
  bool Signal(int signal);

 private:
  pid_t pid_ = -1;
  int status_ = -2;
  std::string out_;
  std::string err_;
  const TempDir& scratch_;
};

}  // namespace qor::test
