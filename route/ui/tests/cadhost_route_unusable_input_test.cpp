// What the route commands cannot use, told through the host program: a drawing whose scale ($DIMSCALE) is 0 or below
// is refused before anything is picked, each beside its twin at a sound scale; picked curves the route reads no axis
// from are named and left out, beside the same leg drawn as a lightweight polyline, which is read.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The route sample with its $DIMSCALE (50.0 in the sample) replaced.
std::string SampleAtScale(const qor::test::TempDir& temp, const std::string& scale) {
  std::string drawing = temp.Read(qor::test::SourceDir() + "/samples/drawings/route-sample.dxf");
  const std::string sampleScale = "$DIMSCALE\r\n 40\r\n50.0\r\n";
  const std::size_t at = drawing.find(sampleScale);
  if (at == std::string::npos) return "";
  return drawing.replace(at, sampleScale.size(), "$DIMSCALE\r\n 40\r\n" + scale + "\r\n");
}

struct CommandOutcome {
  qor::test::ProgramRun program;
  std::string written;  // the drawing the run saved
};

CommandOutcome RunCommand(const qor::test::TempDir& temp, const std::string& name, const std::string& drawing,
               const std::string& script, const std::string& command) {
  const std::string profile = temp / (name + "-profile");
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                        std::filesystem::copy_options::recursive);
  const std::string in = temp.Write(name + ".dxf", drawing);
  const std::string steps = temp.Write(name + ".txt", script);
  const std::string out = temp / (name + "-out.dxf");
  return {qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                {"--profile", profile, "--script", steps, "-o", out, in, "QOR_ROUTEV.crx", command},
                                temp),
          out};
}

// The heights of the texts in the drawing, one a line ("TEXT <height>"), in the drawing's order.
constexpr char kTextHeightLinesScript[] = R"PY(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):
    print('TEXT %g' % e.dxf.height)
)PY";

std::vector<std::string> TextHeightLines(const std::string& drawing) {
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(kTextHeightLinesScript, {drawing});
  std::vector<std::string> heights;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) heights.push_back(line);
  return heights;
}

// The sample's RouteV run (samples/scripts/route-v.txt: the L with a bend, the section labels and the size texts)
// at a sound scale. Its labels are [DESC] HEIGHT (2.5 in the sample profile) paper millimetres high, times the scale
// and the drawing's units per metre (1000) / 1000: 2.5 x 50 = 125 at 1:50, 2.5 x 20 = 50 at 1:20. The sample's own
// three texts come first and stay as they were; the six written (two size texts, two velocities, two flows) follow.
TEST(CadHostRouteScale, TheLabelsAreSizedByTheDrawingsScale) {
  qor::test::TempDir temp;
  const std::string script = temp.Read(qor::test::SourceDir() + "/samples/scripts/route-v.txt");
  const std::vector<std::string> sample = TextHeightLines(qor::test::SourceDir() + "/samples/drawings/route-sample.dxf");
  if (sample.empty()) GTEST_SKIP() << "ezdxf is not installed";
  for (const auto& [scale, height] : {std::pair<std::string, std::string>{"50.0", "TEXT 125"}, {"20.0", "TEXT 50"}}) {
    SCOPED_TRACE("scale " + scale);
    const CommandOutcome run = RunCommand(temp, "sound-" + scale, SampleAtScale(temp, scale), script, "RouteV");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.err << run.program.out;
    ASSERT_NE(run.program.out.find("result: 1 "), std::string::npos) << run.program.out;
    std::vector<std::string> heights = TextHeightLines(run.written);
    ASSERT_EQ(heights.size(), sample.size() + 6);
    EXPECT_EQ(std::vector<std::string>(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(sample.size())),
              sample);
    heights.erase(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(sample.size()));
    EXPECT_EQ(heights, std::vector<std::string>(6, height));
  }
}

// At a scale of 0 (dimensions scaled to the layout) or below, every route command is refused with the message
// naming the scale before it asks for anything: nothing is picked, nothing written (no text 0 high).
TEST(CadHostRouteScale, AScaleOfZeroOrBelowIsRefusedBeforeAnythingIsPicked) {
  qor::test::TempDir temp;
  const std::string sampleTexts = [&] {
    const std::vector<std::string> heights =
        TextHeightLines(qor::test::SourceDir() + "/samples/drawings/route-sample.dxf");
    std::string joined;
    for (const std::string& h : heights) joined += h + "\n";
    return joined;
  }();
  for (const char* command : {"RouteV", "RouteT", "EditRouteV", "EditRouteT"}) {
    for (const char* scale : {"0.0", "-50"}) {
      SCOPED_TRACE(std::string(command) + " at " + scale);
      const std::string told = std::string("The drawing's scale is ") + (scale[0] == '-' ? "-50" : "0") +
                               ": labels, size texts and line types are sized by the scale";
      const CommandOutcome run = RunCommand(temp, std::string(command) + (scale[0] == '-' ? "-minus" : "-zero"),
                                 SampleAtScale(temp, scale), "messagebox OK \"" + told + "\"\n", command);
      ASSERT_EQ(run.program.exitCode, 0) << run.program.err << run.program.out;
      EXPECT_NE(run.program.out.find("result: -1"), std::string::npos) << run.program.out;
      EXPECT_NE(run.program.out.find(told), std::string::npos) << run.program.out;
      EXPECT_EQ(run.program.out.find("prompt "), std::string::npos) << run.program.out;
      EXPECT_NE(run.program.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.program.out;
      std::string written;
      for (const std::string& h : TextHeightLines(run.written)) written += h + "\n";
      EXPECT_EQ(written, sampleTexts);
    }
  }
}

std::string LayerLine(const char* handle, int x1, int y1, int x2, int y2) {
  std::ostringstream out;
  out << "0\nLINE\n5\n" << handle << "\n8\nVZT\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n"
      << y2 << "\n31\n0\n";
  return out.str();
}

// The third leg (4000,2500)-(7000,2500), handle 42, drawn as each kind.
struct ThirdLeg {
  const char* kind;
  const char* entities;
  const char* named;  // the name the message gives it; null when the route reads it
};

const ThirdLeg kThirdLegs[] = {
    {"a lightweight polyline", "0\nLWPOLYLINE\n5\n42\n8\nVZT\n90\n2\n70\n0\n10\n4000\n20\n2500\n10\n7000\n20\n2500\n",
     nullptr},
    {"an old-style 2D polyline",
     "0\nPOLYLINE\n5\n42\n8\nVZT\n66\n1\n70\n0\n0\nVERTEX\n5\n43\n8\nVZT\n10\n4000\n20\n2500\n30\n0\n0\nVERTEX\n5\n44\n"
     "8\nVZT\n10\n7000\n20\n2500\n30\n0\n0\nSEQEND\n5\n45\n8\nVZT\n",
     "POLYLINE 42"},
    {"a 3D polyline",
     "0\nPOLYLINE\n5\n42\n8\nVZT\n66\n1\n70\n8\n0\nVERTEX\n5\n43\n8\nVZT\n10\n4000\n20\n2500\n30\n0\n70\n32\n0\nVERTEX\n"
     "5\n44\n8\nVZT\n10\n7000\n20\n2500\n30\n0\n70\n32\n0\nSEQEND\n5\n45\n8\nVZT\n",
     "3D POLYLINE 42"},
    {"a spline",
     "0\nSPLINE\n5\n42\n8\nVZT\n70\n8\n71\n1\n72\n4\n73\n2\n74\n0\n40\n0\n40\n0\n40\n1\n40\n1\n10\n4000\n20\n2500\n30\n0\n"
     "10\n7000\n20\n2500\n30\n0\n",
     "SPLINE 42"},
    // An arc of radius 1500 about (5500,2500) from (7000,2500) to (4000,2500) over the top.
    {"an arc", "0\nARC\n5\n42\n8\nVZT\n10\n5500\n20\n2500\n30\n0\n40\n1500\n50\n0\n51\n180\n", "ARC 42"},
};

// Two LINE legs (0,0)-(4000,0) and (4000,0)-(4000,2500), 4 m and 2.5 m, and a third of 3 m, all picked. Every section
// a round duct, 500 m3/h at the open end of section 1: d 200 at R 1.34 Pa/m (the hydraulic figures of the sample L).
// Read, the third leg makes the route 9.5 m: friction 1.34 x 9.5 = 12.73 Pa. Left out, it is named, and the route
// is the two lines: 1.34 x 6.5 = 8.71 Pa.
TEST(CadHostRouteAxes, APickedCurveTheRouteDoesNotReadIsNamedAndLeftOut) {
  qor::test::TempDir temp;
  for (const ThirdLeg& leg : kThirdLegs) {
    SCOPED_TRACE(leg.kind);
    const std::string drawing = "0\nSECTION\n2\nENTITIES\n" + LayerLine("40", 0, 0, 4000, 0) +
                                LayerLine("41", 4000, 0, 4000, 2500) + leg.entities + "0\nENDSEC\n0\nEOF\n";
    const int sections = leg.named != nullptr ? 2 : 3;
    std::string script = "pick handles 40 41 42\n";
    const std::string told =
        leg.named != nullptr
            ? std::string("Left out of the route, whose axes are read from lines and lightweight polylines: ") +
                  leg.named + "."
            : "";
    if (!told.empty()) script += "messagebox OK \"" + told + "\"\n";
    script += "pick none\ndialog 1050\n";
    for (int section = sections; section >= 1; --section) {
      script += "pickname 1020 " + std::to_string(section) + "\nselect 1113 #1\n";
    }
    script += "select 1129 #3\nfocus 1173\nset 1173 500\nfocus 1129\nclick 1168\nmessagebox OK\nclick IDOK\n";
    std::string name = leg.kind;
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const CommandOutcome run = RunCommand(temp, name, drawing, script, "RouteV");
    ASSERT_EQ(run.program.exitCode, 0) << run.program.err << run.program.out;
    EXPECT_NE(run.program.out.find("result: 1 "), std::string::npos) << run.program.out;
    if (leg.named != nullptr) {
      EXPECT_NE(run.program.out.find(told), std::string::npos) << run.program.out;
      EXPECT_NE(run.program.out.find("COLUMN_PL_ALL_2=8.71"), std::string::npos) << run.program.out;
    } else {
      EXPECT_EQ(run.program.out.find("left out"), std::string::npos) << run.program.out;
      EXPECT_NE(run.program.out.find("COLUMN_PL_ALL_2=12.73"), std::string::npos) << run.program.out;
    }
  }
}

}  // namespace
