// The route dialog writing the sample route through the host program, unattended: the straight ducts that cover each
// section, divided, on the route's own level; read back from the saved drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Every block reference of the drawing: its insertion point, rotation and "L" (empty when none), one a line.
const char kInserts[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('INSERT'):
    data = [t[1] for t in (e.get_xdata('QOR_DATA') if e.has_xdata('QOR_DATA') else [])]
    length = data[data.index('L') + 1] if 'L' in data else ''
    kind = data[data.index('_TYPE') + 1] if '_TYPE' in data else ''
    print('%s %.1f %.1f %.1f %.0f %s' % (kind, e.dxf.insert.x, e.dxf.insert.y, e.dxf.insert.z, e.dxf.rotation, length))
)PY";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample script with the division combo set before the fitting positions are made.
std::string WithDivision(const std::string& script, const std::string& division) {
  std::string out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line == "click 1166") out += "set 1112 " + division + "\n";
    out += line + "\n";
  }
  return out;
}

// RouteV on the sample L (0,0)-(4000,0)-(4000,2500) with a bend of radius 200 at the elbow, divided by 1000. The
// bend takes 200 of each section: 3800 and 2300 are left. Section 1's duct starts at the bend and runs back (against
// the section): the rest 800 (3800 - 3 x 1000) first, at 3800, then 1000 at 3000, 2000 and 1000. Section 2's runs
// along it from (4000, 200): 1000, 1000 and the rest 300. Every part lies at z 0, as the axes do.
TEST(CadHostRouteWriting, TheSampleRouteDividedCoversEachSectionEndToEnd) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const std::string script = temp.Write("route-v-divided.txt", WithDivision(ReadText(samples + "scripts/route-v.txt"),
                                                                          "1000"));
  const std::string written = temp / "route-v-divided.dxf";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", script, "-o", written, samples + "drawings/route-sample.dxf",
       "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  // The bend, seven duct pieces, two dimension texts, two axes with two labels each.
  EXPECT_NE(run.out.find("drawing: 16 added, 2 removed, 0 changed"), std::string::npos) << run.out;

  const qor::test::EzdxfRun inserts = qor::test::RunEzdxf(kInserts, {written});
  if (!inserts.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(inserts.exitCode, 0) << inserts.output;
  EXPECT_EQ(inserts.output,
            "12 2000.0 0.0 0.0 0 \n"  // the damper the sample holds
            "899 3800.0 0.0 0.0 0 \n"
            "387 3800.0 0.0 0.0 180 800.00\n"
            "387 3000.0 0.0 0.0 180 1000.00\n"
            "387 2000.0 0.0 0.0 180 1000.00\n"
            "387 1000.0 0.0 0.0 180 1000.00\n"
            "387 4000.0 200.0 0.0 90 1000.00\n"
            "387 4000.0 1200.0 0.0 90 1000.00\n"
            "387 4000.0 2200.0 0.0 90 300.00");
  const qor::test::AuditResult audit = qor::test::AuditWithEzdxf(written);
  EXPECT_EQ(audit.report, "");
}

}  // namespace
