// What the route tests' host runs share: the script's first steps and the calculation table's report.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

namespace qor::test {

// The script's pick of a drawing's lines by their handles (0x40 on, in order), no source entities, and the route
// dialog opened.
inline std::string PickedRouteLines(std::size_t count) {
  std::ostringstream out;
  out << "pick handles";
  for (std::size_t k = 0; k < count; ++k) out << " " << std::hex << std::uppercase << 0x40 + k;
  return out.str() + "\npick none\ndialog 1050\n";
}

// The table module's report of one total ("(missing KEY)" when the report has none).
inline std::string TableTotal(const std::string& report, const std::string& key) {
  const std::size_t at = report.find(key + "=");
  if (at == std::string::npos) return "(missing " + key + ")";
  const std::size_t from = at + key.size() + 1;
  return report.substr(from, report.find(';', from) - from);
}

}  // namespace qor::test
