// The route dialog writing the sample route through the host program, unattended: the straight ducts that cover each
// section, divided, on the route's own level; read back from the saved drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
  qor::test::ExpectCleanAudit(written);
}

}  // namespace

namespace {

struct CommandRun {
  int exitCode = -1;
  std::string out;
};

// Runs a command of the route module on the drawing with the script, in the profile; saves to `written`.
CommandRun RouteCommand(const qor::test::TempDir& temp, const std::string& profile, const std::string& script,
                 const std::string& drawing, const std::string& written, const char* command) {
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", script, "-o", written, drawing, "QOR_ROUTEV.crx", command}, temp);
  return {run.exitCode, run.out + run.err};
}

// The report's lines of block references added (+) or removed (-), without their handles, their "L" read as a
// number (the reading keeps two decimals, the editor writes three), sorted.
std::vector<std::string> InsertLines(const std::string& report, char sign) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  const std::string head = std::string("  ") + sign + " INSERT ";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, head.size(), head) != 0) continue;
    std::istringstream words(line.substr(head.size()));
    std::string word, previous, kept;
    words >> word;  // the handle
    while (words >> word) {
      if (previous == "L") word = std::to_string(std::stod(word));
      kept += word + " ";
      previous = word;
    }
    lines.push_back(kept);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string IniValue(const std::string& profile, const char* key) {
  std::istringstream in(ReadText(profile + "/DAT/QOR.INI"));
  const std::string head = std::string(key) + "=";
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  }
  return "<missing>";
}

// The route editor on what RouteV wrote from the sample L: a round route (⌀200, bend radius 200, straights 3800 and
// 2300) and the same route with rectangular ducts, each section of height 300 (the height chosen on the dimensions
// page: a route is written with its sizes). One drawing of each for the whole table.
class EditorSizeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new qor::test::TempDir;
    const std::string samples = qor::test::SourceDir() + "/samples/";
    const std::string script = ReadText(samples + "scripts/route-v.txt");
    std::string rectangular;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line == "select 1113 #1") line = "select 1113 #0";
      if (line == "select 1131 #1") line += "\nselect 1053 300\npickname 1020 2\nselect 1053 300";
      rectangular += line + "\n";
    }
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"round", script}, {"rectangular", rectangular}}) {
      const std::string profile = *temp_ / (name + "-profile");
      std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
      std::ofstream(profile + "/DAT/QOR.INI", std::ios::app) << "HIST_HEIGHT1=300\n";
      const CommandRun run = RouteCommand(*temp_, profile, temp_->Write(name + ".txt", text), samples + "drawings/route-sample.dxf",
                                   *temp_ / (name + ".dxf"), "RouteV");
      ASSERT_EQ(run.exitCode, 0) << run.out;
    }
  }
  static void TearDownTestSuite() {
    delete temp_;
    temp_ = nullptr;
  }
  // The editor on the drawing: every piece read with the axes and the texts RouteV wrote (the size texts at the
  // route's ends, the section labels: velocities, flows and the totals), the layer chosen, the text typed into the
  // box and the focus moved on (which hands the text over), the message answered when one is expected, then the last
  // button.
  CommandRun Edit(const std::string& drawing, int box, const std::string& typed, const char* message, const char* button,
           const std::string& profile) {
    const std::string handles = drawing == "round" ? "109 111 119 11A 11B 11C 11D 11E 11F 120 121"
                                                   : "109 111 119 11A 11B 11C 11D 11E 11F 120 121 122 123";
    std::string script = "pick handles " + handles + "\npick none\ndialog 1041\nselect 1032 #0\nset " +
                         std::to_string(box) + " \"" + typed + "\"\nfocus 1051\n";
    if (message != nullptr) script += std::string("messagebox OK \"") + message + "\"\n";
    script += std::string("click ") + button + "\n";
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", profile,
                          std::filesystem::copy_options::recursive);
    return RouteCommand(*temp_, profile, temp_->Write("edit.txt", script), *temp_ / (drawing + ".dxf"),
                        *temp_ / "edited.dxf", "EditRouteV");
  }
  static qor::test::TempDir* temp_;
};
qor::test::TempDir* EditorSizeTest::temp_ = nullptr;

struct RefusedSize {
  const char* drawing;
  int box;            // 1043 diameter, 1044 width, 1045 height
  const char* typed;
  const char* message;  // what the message says of it
  const char* key;      // the settings key a taken size would be stored under
};

class EditorRefusedSizeTest : public EditorSizeTest, public ::testing::WithParamInterface<RefusedSize> {};

// The texts RouteV stamped, as "text @x,y" (their alignment point), sorted.
const char kStampedTexts[] = R"PY(
import sys, ezdxf
texts = ['%s @%.1f,%.1f' % (e.dxf.text, e.dxf.align_point.x + 0.0, e.dxf.align_point.y + 0.0)
         for e in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT') if e.has_xdata('VM_LT_ALTITUDEPARS')]
print('\n'.join(sorted(texts)))
)PY";

// A refused size: its message, the route written back as it was read (the same pieces with the same sizes and
// lengths), its texts as they were (the section labels kept, the size texts at the route's ends written again where
// they were), no settings key.
TEST_P(EditorRefusedSizeTest, TheRouteStaysAsItWasAndNothingIsStored) {
  const RefusedSize& c = GetParam();
  const std::string profile = *temp_ / (std::string("refused-") + std::to_string(c.box) + c.typed);
  const CommandRun run = Edit(c.drawing, c.box, c.typed, c.message, "IDOK", profile);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  const std::vector<std::string> read = InsertLines(run.out, '-');
  ASSERT_EQ(read.size(), 3u) << run.out;
  EXPECT_EQ(InsertLines(run.out, '+'), read) << run.out;
  EXPECT_EQ(IniValue(profile, c.key), "<missing>");

  const qor::test::EzdxfRun before = qor::test::RunEzdxf(kStampedTexts, {*temp_ / (std::string(c.drawing) + ".dxf")});
  if (!before.available) GTEST_SKIP() << "ezdxf is not installed";
  const qor::test::EzdxfRun after = qor::test::RunEzdxf(kStampedTexts, {*temp_ / "edited.dxf"});
  ASSERT_EQ(after.exitCode, 0) << after.output;
  EXPECT_NE(before.output.find(" m/s @"), std::string::npos) << before.output;
  EXPECT_EQ(after.output, before.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorRefusedSizeTest,
    ::testing::Values(
        // A text that is no number, typed or pasted, is named as it stands: neither read as 0 nor as its leading
        // digits ("1 60" is no 1, "16O" no 16).
        RefusedSize{"round", 1043, "abc", "The size abc is not a positive number", "LAST_DIAM"},
        RefusedSize{"round", 1043, "1 60", "The size 1 60 is not a positive number", "LAST_DIAM"},
        RefusedSize{"round", 1043, "16O", "The size 16O is not a positive number", "LAST_DIAM"},
        RefusedSize{"round", 1043, "nan", "The size nan is not a positive number", "LAST_DIAM"},
        RefusedSize{"round", 1043, "-50", "The size -50 is not a positive number", "LAST_DIAM"},
        RefusedSize{"round", 1043, "0", "The size 0 is not a positive number", "LAST_DIAM"},
        // 1e300 mm is beyond any drawing.
        RefusedSize{"round", 1043, "1e300", "The size 1e300 cannot be drawn", "LAST_DIAM"},
        // The bend takes diameters of 80 to 1250 (its item's sizes): 1e9 and 2500 are none it can take.
        RefusedSize{"round", 1043, "1e9", "The size 1e9 is one a fitting it reaches cannot take", "LAST_DIAM"},
        RefusedSize{"round", 1043, "2500", "The size 2500 is one a fitting it reaches cannot take", "LAST_DIAM"},
        RefusedSize{"rectangular", 1044, "abc", "The size abc is not a positive number", "LAST_WIDTH"},
        RefusedSize{"rectangular", 1044, "1 60", "The size 1 60 is not a positive number", "LAST_WIDTH"},
        RefusedSize{"rectangular", 1044, "-50", "The size -50 is not a positive number", "LAST_WIDTH"},
        RefusedSize{"rectangular", 1045, "abc", "The size abc is not a positive number", "LAST_HEIGHT"},
        RefusedSize{"rectangular", 1045, "16O", "The size 16O is not a positive number", "LAST_HEIGHT"},
        RefusedSize{"rectangular", 1045, "0", "The size 0 is not a positive number", "LAST_HEIGHT"}),
    [](const ::testing::TestParamInfo<RefusedSize>& info) {
      std::string name = std::to_string(info.param.box) + "_" + info.param.typed;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// 250 is taken: the picked straight and the bend become ⌀250, the bend's radius 250, and each straight gives the
// bend the 50 its radius grew by: 3800 - 50 = 3750 and 2300 - 50 = 2250. The size is stored as LAST_DIAM. The
// section labels are the route's as written: 500 m3/h is 0.138889 m3/s, over pi/4 x 0.25^2 = 0.049087 m2 (⌀250)
// 2.83 m/s, over pi/4 x 0.2^2 = 0.031416 m2 (⌀200) 4.42 m/s; each once.
TEST_F(EditorSizeTest, ASensibleSizeReshapesTheRouteAndIsStored) {
  const std::string profile = *temp_ / "taken";
  const CommandRun run = Edit("round", 1043, "250", nullptr, "IDOK", profile);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  for (const char* line : {"_TYPE 387 d 250 L 3750.00", "_TYPE 387 d 200 L 2250.00", "_TYPE 899 d 250 r 250.0"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  EXPECT_EQ(IniValue(profile, "LAST_DIAM"), "250");
  const qor::test::EzdxfRun after = qor::test::RunEzdxf(kStampedTexts, {*temp_ / "edited.dxf"});
  if (!after.available) GTEST_SKIP() << "ezdxf is not installed";
  std::vector<std::string> velocities;
  std::istringstream lines(after.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" m/s @") != std::string::npos) velocities.push_back(line.substr(0, line.find(" @")));
  }
  EXPECT_EQ(velocities, (std::vector<std::string>{"2.83 m/s", "4.42 m/s"})) << after.output;
}

// Cancel: the command says so (2), and the drawing is as it was.
TEST_F(EditorSizeTest, CancelIsTheCommandsResult) {
  const std::string profile = *temp_ / "cancelled";
  const CommandRun run = Edit("round", 1043, "250", nullptr, "IDCANCEL", profile);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("ended 1041 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("result: 2 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
}

}  // namespace

namespace {

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out = text;
  const std::size_t at = out.find(from);
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

// A LINE of the route layer with its handle, in a drawing file.
std::string DxfLine(const char* handle, double x1, double y1, double z1, double x2, double y2, double z2) {
  std::ostringstream out;
  out << "  0\nLINE\n  5\n" << handle << "\n  8\nVZT_POTRUBI\n 10\n" << x1 << "\n 20\n" << y1 << "\n 30\n" << z1
      << "\n 11\n" << x2 << "\n 21\n" << y2 << "\n 31\n" << z2 << "\n";
  return out.str();
}

// The sample's L (lines 33 and 34) picked with three lines and polylines that give no section: a closed polyline
// (35), a line of no length (36) and a riser, no length in plan (37). They are named as left out of the route; the
// route is designed and written as the sample's; the three stay in the drawing as they were: neither removed nor
// written again.
TEST(CadHostRouteWriting, SelectedEntitiesThatGiveNoSectionStayAsTheyWere) {
  constexpr char kNoSection[] =
      "Left out of the route, as they give no section of it (closed, of no length in plan, or with two arcs in a row "
      "at the start): LWPOLYLINE 35, LINE 36, LINE 37.";
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string drawing = temp.Write(
      "extra.dxf", "  0\nSECTION\n  2\nENTITIES\n" + DxfLine("33", 0, 0, 0, 4000, 0, 0) +
                       DxfLine("34", 4000, 0, 0, 4000, 2500, 0) +
                       "  0\nLWPOLYLINE\n  5\n35\n  8\nVZT_POTRUBI\n 90\n3\n 70\n1\n 10\n0\n 20\n5000\n 10\n1000\n"
                       " 20\n5000\n 10\n1000\n 20\n6000\n" +
                       DxfLine("36", 500, 500, 0, 500, 500, 0) + DxfLine("37", 2000, -500, 0, 2000, -500, 3000) +
                       "  0\nENDSEC\n  0\nEOF\n");
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const std::string script = temp.Write(
      "script.txt", Replaced(ReadText(samples + "scripts/route-v.txt"), "pick handles 33 34\n",
                             "pick handles 33 34 35 36 37\nmessagebox OK \"" + std::string(kNoSection) + "\"\n"));
  const CommandRun run = RouteCommand(temp, profile, script, drawing, temp / "written.dxf", "RouteV");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kNoSection), std::string::npos) << run.out;
  // What the sample's design writes (the bend, two ducts, two axes, six texts); only the two route lines go.
  EXPECT_NE(run.out.find("drawing: 11 added, 2 removed, 0 changed"), std::string::npos) << run.out;
  const std::string changes = run.out.substr(std::min(run.out.find("drawing: "), run.out.size()));
  for (const char* kept : {"LWPOLYLINE 35", "LINE 36", "LINE 37"}) {
    EXPECT_EQ(changes.find(kept), std::string::npos) << kept << " is not in the drawing's changes\n" << run.out;
  }
}

// On a profile that has no "ROUTEV.INI" and no "QOR.INI" the standard sizes, the velocity and the roughness come
// from the module's default settings: 500 m3/h at 5 m/s need d = sqrt(4 x 500 / 3600 / pi / 5) = 188 mm, and the
// first standard diameter not below it is 200 (not the single size 80 a missing list once gave: 27.6 m/s).
TEST(CadHostRouteWriting, AFreshProfileSizesFromTheModulesDefaultSettings) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "fresh-profile";
  std::filesystem::create_directories(profile);
  const CommandRun run = RouteCommand(temp, profile, samples + "scripts/route-v.txt",
                                      samples + "drawings/route-sample.dxf", temp / "written.dxf", "RouteV");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("COLUMN_NR_SEC=1; COLUMN_TYPE=Round ducts; COLUMN_WS=4.420970641; COLUMN_DW=200;"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("_SPEED 5 _TEMPORARY 20 _DENSITY 1.2 _QSEGMENT 500 _QBY 3 _OWNQ 500 _TYPEMATCH VPS* "
                         "_ROUGHNESS 0.15 _TYPEPIPE 38 _SET_VDIAM 0 _DIAM 200"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("_TYPE 387 d 200 L 3800.00"), std::string::npos) << run.out;
}

// EditRouteV on the sample of a route to edit, read back whole with its flows: OK, the calculation table and the
// other pages are there as the dialog opens, before any section is picked. The circle picked with the route is named
// as left out of it.
TEST(CadHostRouteWriting, ARouteReadBackWholeCanBeConfirmedAtOnce) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const std::string script = temp.Write(
      "script.txt", "pick handles 34 35 36 37 38 39 3A 3B\nmessagebox OK \"lightweight polylines: CIRCLE 3B.\"\n"
                    "pick none\ndialog 1050\nselect 1131 #2\nclick 1168\nmessagebox OK\nclick IDOK\n");
  const CommandRun run =
      RouteCommand(temp, profile, script, samples + "drawings/route-edit.dxf", temp / "written.dxf", "EditRouteV");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("COLUMN_NR_SEC=1;"), std::string::npos) << "the table shown\n" << run.out;
  EXPECT_NE(run.out.find("ended 1050 1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("_QSEGMENT 500 _QBY 3 _OWNQ 500"), std::string::npos) << "the route written\n" << run.out;
}

}  // namespace
