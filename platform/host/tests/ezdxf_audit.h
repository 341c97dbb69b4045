// Runs ezdxf's recover loader and audit on a drawing file (ezdxf loads only in the system's /usr/bin/python3).
#pragma once

#include <string>

namespace qor::host {

struct AuditResult {
  bool available = false;  // python3 with ezdxf is installed
  int exitCode = 0;
  std::string report;  // the problems found, one per line; empty for a clean file
};

AuditResult AuditWithEzdxf(const std::string& path);

}  // namespace qor::host
