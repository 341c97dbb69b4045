#include "ezdxf_audit.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace qor::host {
namespace {

// Loads the file in recover mode (which reports what it had to mend while loading), then audits it; prints one
// line per error or fix and exits with 1 when there is any.
const char kScript[] = R"PY(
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

}  // namespace

AuditResult AuditWithEzdxf(const std::string& path) {
  AuditResult result;
  std::string probe;
  if (Run("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null", probe) != 0) return result;
  result.available = true;
  result.exitCode = Run("/usr/bin/python3 -c " + Quoted(kScript) + " " + Quoted(path) + " 2>&1", result.report);
  while (!result.report.empty() && (result.report.back() == '\n')) result.report.pop_back();
  return result;
}

}  // namespace qor::host
