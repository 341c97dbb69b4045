// What a cadhost report says of a command that told the user something in the module's message box.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace info_test {

// The report shows the module's message box (caption "VELMOR/QOR 2D") with the text `said`, quoted as the report
// quotes it, and a drawing the command left as it was.
inline void ExpectToldAndUnchanged(const std::string& report, const std::string& said) {
  EXPECT_NE(report.find("messagebox \"VELMOR/QOR 2D\" " + said), std::string::npos) << report;
  EXPECT_NE(report.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << report;
}

}  // namespace info_test
