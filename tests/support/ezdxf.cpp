#include "support/ezdxf.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

constexpr int kMissing = 127;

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
  std::string probe;
  if (Run("/usr/bin/python3 -c 'import ezdxf' 2>&1", probe) != 0) {
    if (!InContinuousIntegration()) return run;
    run.available = true;
    run.exitCode = kMissing;
    run.output = "python3-ezdxf is missing, and CI=true needs it (scripts/install-deps.sh installs it): " + probe;
  } else {
    run.available = true;
    std::string command = "/usr/bin/python3 -c " + Quoted(script);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    run.exitCode = Run(command + " 2>&1", run.output);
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
