// Runs Python scripts with ezdxf, the independent DXF library the drawing tests check files with (Debian's
// python3-ezdxf, which loads only in the system's /usr/bin/python3).
//
// Where ezdxf is missing, a run is unavailable and the tests that need it skip, except under continuous
// integration (the environment variable CI is "true"): there a missing checker is a failure, so that a check can
// never pass by not running.
#pragma once

#include <string>
#include <vector>

namespace qor::test {

struct EzdxfRun {
  bool available = false;  // ezdxf ran (always true under CI, where a missing ezdxf gives exit code 127)
  int exitCode = 0;
  std::string output;  // standard output and error, without the final line break
};

// Runs `script` with the arguments (sys.argv[1:]).
EzdxfRun RunEzdxf(const std::string& script, const std::vector<std::string>& arguments);

struct AuditResult {
  bool available = false;  // as EzdxfRun::available
  int exitCode = 0;
  std::string report;  // the problems found, one per line; empty for a clean file
};

// Loads a drawing file with ezdxf's recover loader and audits it.
AuditResult AuditWithEzdxf(const std::string& path);

// The check of a written drawing file: ezdxf loads it without mending anything and its audit finds nothing (exit
// code 0, an empty report). Where ezdxf is missing the running test is marked skipped; the test's own checks before
// and after this call run all the same.
void ExpectCleanAudit(const std::string& path);

}  // namespace qor::test
