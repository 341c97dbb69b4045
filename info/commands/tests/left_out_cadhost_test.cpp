// The module's commands on a pick that holds a curve they do not read, through the host program on the samples: the
// curve is named by kind and handle, and the command does what it does without it, the same as its twin run on the
// same drawing without the curve among the picks. (QOR_DESC_EX refuses a pick of more than the leader and the item
// with its own message.)
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct LeftOutCase {
  const char* name;
  const char* drawing;  // a sample drawing, to which the arc A0 is added
  const char* script;   // the command's sample script
  const char* picked;   // its pick's step
  const char* withArc;  // the same pick with the arc among the entities
  std::vector<std::string> command;
};

const LeftOutCase kCases[] = {
    {"QOR_DESC", "info-sample.dxf", "describe-item.txt", "selected handles 102 3A", "selected handles 102 3A A0",
     {"QOR_DESC", "V", "1000", "50", "VZT_POPIS"}},
    {"QOR_ZLEVEL1", "info-sample.dxf", "height-mark.txt", "selected handles 102 3A", "selected handles 102 3A A0",
     {"QOR_ZLEVEL1", "1000", "50"}},
    // The guide line is the last entity picked.
    {"QOR_FLANGE", "info-sample.dxf", "flange-mark.txt", "selected handles 3A 102", "selected handles 3A A0 102",
     {"QOR_FLANGE", "1000", "50", "VZT_POPIS"}},
    {"QOR_INFO", "info-sample.dxf", "item-info.txt", "selected handles 3A", "selected handles 3A A0", {"QOR_INFO", "0"}},
    {"QOR_RASTR", "entity-kinds.dxf", "room-raster.txt", "selected handles 3A 39", "selected handles 3A 39 A0",
     {"QOR_RASTR", "1000", "50"}},
    {"QOR_CUT", "sewer-sample.dxf", "sewer-cut.txt", "selected handles 32 37 39 3F 45 47 49 4E",
     "selected handles 32 37 39 3F 45 47 49 4E A0", {"QOR_CUT", "Z", "1000", "50", "KAN"}},
};

// The sample with an arc (handle A0, radius 100 about (-5000,-5000), far from everything) as its last entity.
std::string SampleWithArc(const qor::test::TempDir& temp, const std::string& sample) {
  std::string drawing = temp.Read(qor::test::SourceDir() + "/samples/drawings/" + sample);
  const std::string eol = drawing.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::size_t entities = drawing.find("ENTITIES" + eol);
  const std::size_t end = drawing.find(eol + "ENDSEC" + eol, entities);
  if (entities == std::string::npos || end == std::string::npos) return "";
  const std::size_t zero = drawing.rfind(eol, end - 1) + eol.size();  // the "  0" line before ENDSEC
  std::string arc;
  for (const char* line : {"  0", "ARC", "  5", "A0", "100", "AcDbEntity", "  8", "0", "100", "AcDbCircle", " 10",
                           "-5000", " 20", "-5000", " 30", "0", " 40", "100", "100", "AcDbArc", " 50", "0", " 51",
                           "90"}) {
    arc += std::string(line) + eol;
  }
  return drawing.insert(zero, arc);
}

// The script's pick step replaced.
std::string WithPick(const std::string& script, const std::string& from, const std::string& to) {
  std::string out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) out += (line == from ? to : line) + "\n";
  return out;
}

// What the run did to the drawing: its report from "drawing:" on, without the saved file's path.
std::string DrawingReport(const std::string& report) {
  const std::size_t at = report.find("\ndrawing:");
  const std::size_t saved = report.find("\nsaved:");
  if (at == std::string::npos) return "(no drawing report)";
  return report.substr(at, saved == std::string::npos ? std::string::npos : saved - at);
}

void PrintTo(const LeftOutCase& c, std::ostream* out) { *out << c.name; }

class LeftOutCadHostTest : public ::testing::TestWithParam<LeftOutCase> {
 protected:
  LeftOutCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(const std::string& name, const std::string& script) {
    const LeftOutCase& c = GetParam();
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write(name + ".txt", script),
                                     "-o", temp_ / (name + ".dxf"), temp_ / "drawing.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), c.command.begin(), c.command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  qor::test::TempDir temp_;
};

TEST_P(LeftOutCadHostTest, APickedCurveTheCommandDoesNotReadIsNamed) {
  const LeftOutCase& c = GetParam();
  temp_.Write("drawing.dxf", SampleWithArc(temp_, c.drawing));
  const std::string script = temp_.Read(qor::test::SourceDir() + "/samples/scripts/" + c.script);
  // QOR_INFO's sample goes on with the next command: the first alone is run.
  const std::string own = c.name == std::string("QOR_INFO") ? std::string(c.picked) + "\n" : script;

  const qor::test::ProgramRun twin = Run("twin", own);
  ASSERT_EQ(twin.exitCode, 0) << twin.err << twin.out;
  EXPECT_EQ(twin.out.find("Not taken by the command"), std::string::npos) << twin.out;

  const std::string told = "Not taken by the command and left as they are: ARC A0.";
  const qor::test::ProgramRun run =
      Run("with-arc", WithPick(own, c.picked, std::string(c.withArc) + "\nmessagebox OK \"" + told + "\""));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("messagebox \"VELMOR/QOR 2D\" \"" + told + "\""), std::string::npos) << run.out;
  EXPECT_EQ(DrawingReport(run.out), DrawingReport(twin.out));
  const std::size_t result = twin.out.find("result: ");
  ASSERT_NE(result, std::string::npos) << twin.out;
  EXPECT_NE(run.out.find(twin.out.substr(result, twin.out.find('\n', result) - result)), std::string::npos)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Commands, LeftOutCadHostTest, ::testing::ValuesIn(kCases));

}  // namespace
