/*
 * Builds one shell command line from a program and its arguments, waits for it to end, and reads
 * its output back from two files in the scratch folder.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace qor::test {
namespace {

// A word for the shell, in single quotes.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const TempDir& scratch) {
  std::string command = Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  // Both files are truncated by each run.
  command += " >" + Quoted(scratch / "program.stdout") + " 2>" + Quoted(scratch / "program.stderr");
  ProgramRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = scratch.Read("program.stdout");
  run.err = scratch.Read("program.stderr");
  return run;
}

}  // namespace qor::test
