#include "support/ezdxf.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace qor::test {
namespace {

// Loads the file in recover mode (which reports what it had to mend while loading), then audits it; prints one
// line per error or fix and exits with 1 when there is any.
const char kAuditScript[] = R"PY(
import sys
from ezdxf import recover
doc, loading = recover.readfile(sys.argv[1])
audit = doc.audit()
problems = []
for source in (loading, audit):
    for entry in list(source.errors) + list(source.fixes):
        problems.append("%s: %s" % (entry.code, entry.message))
print("\n".join(problems))
sys.exit(1 if problems else 0)
)PY";

// The exit code of a run whose python3 or ezdxf is missing. Every script starts by importing
// ezdxf, so that one process both finds out whether the checker is there and runs the check (an import of ezdxf
// takes about a third of a CPU-second; the drawing tests run some thousand checks).
constexpr int kMissing = 127;
const char kImportEzdxf[] = R"PY(import sys
try:
    import ezdxf
except ImportError as error:
    print("python3-ezdxf is missing: %s" % error)
    sys.exit(127)
)PY";

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

int Run(const std::string& command, std::string& output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace

EzdxfRun RunEzdxf(const std::string& script, const std::vector<std::string>& arguments) {
  EzdxfRun run;
  std::string command = "/usr/bin/python3 -c " + Quoted(kImportEzdxf + script);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  std::string output;
  const int exitCode = Run(command + " 2>&1", output);
  // The shell answers 127 too where /usr/bin/python3 is not there; no check exits with it.
  if (exitCode == kMissing) {
    if (!InContinuousIntegration()) return run;
    run.available = true;
    run.exitCode = kMissing;
    run.output = "python3-ezdxf is missing, and CI=true needs it (scripts/install-deps.sh installs it): " + output;
  } else {
    run.available = true;
    run.exitCode = exitCode;
    run.output = std::move(output);
  }
  while (!run.output.empty() && run.output.back() == '\n') run.output.pop_back();
  return run;
}

AuditResult AuditWithEzdxf(const std::string& path) {
  EzdxfRun run = RunEzdxf(kAuditScript, {path});
  return {run.available, run.exitCode, run.output};
}

void ExpectCleanAudit(const std::string& path) {
  const AuditResult audit = AuditWithEzdxf(path);
  if (!audit.available) GTEST_SKIP() << "python3-ezdxf is not installed: the audit is skipped";
  EXPECT_EQ(audit.exitCode, 0) << path << ":\n" << audit.report;
  EXPECT_EQ(audit.report, "") << path;
}

}  // namespace qor::test
